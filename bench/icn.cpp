// Sprite sheets: decoding a full-screen kit-made sheet beside the memcpy of the
// bytes it decodes to, and the sprite request every drawing call makes on a
// sheet already in the store.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "agg.h"
#include "agg_image.h"
#include "icn.h"
#include "icn_decoder.h"
#include "kit_agg.h"
#include "kit_files.h"
#include "kit_icn.h"

namespace {
    constexpr int32_t sheetWidth = 640;
    constexpr int32_t sheetHeight = 480;
    // Both layers of the decoded picture.
    constexpr size_t decodedBytes = 2 * static_cast<size_t>( sheetWidth ) * sheetHeight;

    const std::vector<uint8_t> & screenSheet()
    {
        static const std::vector<uint8_t> sheet = kit::icnSheetOf( { kit::icnSamplePicture( sheetWidth, sheetHeight, 1 ) } );
        return sheet;
    }

    // Mostly literal runs, as in drawn artwork: random colours with a transparent gap now and then.
    const std::vector<uint8_t> & artworkSheet()
    {
        static const std::vector<uint8_t> sheet = [] {
            norvane::Sprite picture( sheetWidth, sheetHeight );
            std::mt19937 random( 2 );
            for ( size_t i = 0; i < decodedBytes / 2; ++i ) {
                const bool gap = random() % 16 == 0;
                picture.image()[i] = gap ? 0 : static_cast<uint8_t>( random() );
                picture.transform()[i] = gap ? 1 : 0;
            }
            return kit::icnSheetOf( { picture } );
        }();
        return sheet;
    }

    void decodeSheet( benchmark::State & state, const std::vector<uint8_t> & sheet )
    {
        for ( auto _ : state ) {
            norvane::ICNSheet decoded = norvane::decodeICNSheet( sheet.data(), sheet.size() );
            benchmark::DoNotOptimize( decoded.sprites.data() );
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( decodedBytes ) );
        state.counters["runBytes"] = static_cast<double>( sheet.size() );
    }

    void BM_DecodeScreenSheetMemcpy( benchmark::State & state )
    {
        std::vector<uint8_t> from( decodedBytes, 7 );
        std::vector<uint8_t> to( decodedBytes, 0 );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( from.data() );
            std::memcpy( to.data(), from.data(), decodedBytes );
            benchmark::DoNotOptimize( to.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( decodedBytes ) );
    }
    BENCHMARK( BM_DecodeScreenSheetMemcpy );

    // Long fills, gaps and shadows of the kit's sample picture.
    void BM_DecodeScreenSheet( benchmark::State & state )
    {
        decodeSheet( state, screenSheet() );
    }
    BENCHMARK( BM_DecodeScreenSheet );

    void BM_DecodeArtworkSheet( benchmark::State & state )
    {
        decodeSheet( state, artworkSheet() );
    }
    BENCHMARK( BM_DecodeArtworkSheet );

    // A sheet of 64 sprites served from a one-entry archive, loaded before the timing starts.
    void BM_GetICN( benchmark::State & state )
    {
        static const kit::TempDir dir;
        std::vector<norvane::Sprite> sprites;
        for ( uint32_t i = 0; i < 64; ++i ) {
            sprites.push_back( kit::icnSamplePicture( 24, 24, i ) );
        }
        const std::string path = dir.file( "bench.agg" );
        if ( !kit::writeAgg( path, { { "ADVBORDE.ICN", kit::icnSheetOf( sprites ) } } ) || !AGG::valdrath_agg.open( path ) ||
             norvane::AGG::GetICNCount( ICN::ADVBORDE ) != 64 ) {
            state.SkipWithError( "the sheet did not load" );
            return;
        }

        uint32_t index = 0;
        for ( auto _ : state ) {
            const norvane::Sprite & sprite = norvane::AGG::GetICN( ICN::ADVBORDE, index );
            benchmark::DoNotOptimize( &sprite );
            index = ( index + 1 ) & 63;
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) );
    }
    BENCHMARK( BM_GetICN );
} // namespace
