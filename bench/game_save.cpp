// Saving and loading the largest game (144 x 144, six kingdoms, 72 towns, 48 heroes):
// Game::Save into a temporary folder beside writing the same game data as a compressed
// block file there by hand (zlib's compress, a temporary file, a rename, once without
// and once with the flush to the disk a save makes before the rename), which is what a
// save must cost at least; and Game::Load of that file beside zlib's uncompress of its
// block. Budgets: a save within 1.3 times its baseline and 60 ms, a load within 5 times
// and 40 ms.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <unistd.h>

#include "bench_large_world.h"
#include "game.h"
#include "game_io.h"
#include "game_mode.h"
#include "game_over.h"
#include "kit_bytes.h"
#include "kit_files.h"
#include "kit_sav_header.h"
#include "serialize.h"
#include "settings.h"
#include "world.h"

namespace {
    const kit::TempDir & gameSaveBenchFolder()
    {
        static const kit::TempDir folder;
        return folder;
    }

    // The game data a saved game's block holds, as the program lays it out.
    std::vector<uint8_t> gameSaveBenchData()
    {
        StreamBuf stream;
        stream.setbigendian( true );
        stream << Game::SAVE_FORMAT_VERSION << world << Settings::Get() << GameOver::Result::Get() << Game::SAVE_FILE_MARKER;
        return stream.getRaw();
    }

    // The container written without the program: the block's three sizes and zlib's data, through a temporary file
    // renamed over the target.
    bool writeBlockByHand( const std::string & path, const std::vector<uint8_t> & raw, const bool synced )
    {
        uLongf produced = compressBound( static_cast<uLong>( raw.size() ) );
        std::vector<uint8_t> file( 12 + produced );
        if ( compress( file.data() + 12, &produced, raw.data(), static_cast<uLong>( raw.size() ) ) != Z_OK ) {
            return false;
        }
        file.resize( 12 + produced );
        std::vector<uint8_t> sizes;
        kit::appendBE32( sizes, static_cast<uint32_t>( raw.size() ) );
        kit::appendBE32( sizes, static_cast<uint32_t>( produced ) );
        kit::appendBE32( sizes, 0 );
        std::copy( sizes.begin(), sizes.end(), file.begin() );

        const std::string temporary = path + ".tmp";
        std::FILE * out = std::fopen( temporary.c_str(), "wb" );
        if ( out == nullptr ) {
            return false;
        }
        bool written = std::fwrite( file.data(), 1, file.size(), out ) == file.size();
        // A save puts its contents on the disk before their name; the synced baseline pays for that too.
        written = written && ( !synced || ( std::fflush( out ) == 0 && ::fsync( ::fileno( out ) ) == 0 ) );
        return std::fclose( out ) == 0 && written && std::rename( temporary.c_str(), path.c_str() ) == 0;
    }

    void BM_GameSave( benchmark::State & state )
    {
        bench::buildLargeGame();
        const std::string path = gameSaveBenchFolder().file( "large.sav" );
        for ( auto _ : state ) {
            if ( !Game::Save( path ) ) {
                state.SkipWithError( "the game could not be saved" );
                break;
            }
        }
        state.counters["bytes"] = static_cast<double>( kit::readFile( path ).size() );
        world.Reset();
    }

    void runBlockFileBaseline( benchmark::State & state, const bool synced )
    {
        bench::buildLargeGame();
        const std::string path = gameSaveBenchFolder().file( "large.block" );
        for ( auto _ : state ) {
            // The same game data is laid out each time, as a save does.
            if ( !writeBlockByHand( path, gameSaveBenchData(), synced ) ) {
                state.SkipWithError( "the block could not be written" );
                break;
            }
        }
        world.Reset();
    }

    void BM_GameSaveBaselineBlockFile( benchmark::State & state )
    {
        runBlockFileBaseline( state, false );
    }

    void BM_GameSaveBaselineSyncedBlockFile( benchmark::State & state )
    {
        runBlockFileBaseline( state, true );
    }

    void BM_GameLoad( benchmark::State & state )
    {
        bench::buildLargeGame();
        const std::string path = gameSaveBenchFolder().file( "load.sav" );
        if ( !Game::Save( path ) ) {
            state.SkipWithError( "the game could not be saved" );
            return;
        }
        for ( auto _ : state ) {
            Settings::Get().SetGameType( Settings::TYPE_STANDARD );
            if ( Game::Load( path ) != norvane::GAME_START_GAME ) {
                state.SkipWithError( "the saved game was refused" );
                break;
            }
        }
        world.Reset();
    }

    void BM_GameLoadBaselineUncompress( benchmark::State & state )
    {
        bench::buildLargeGame();
        const std::string path = gameSaveBenchFolder().file( "uncompress.sav" );
        kit::SavedGameParts parts;
        if ( !Game::Save( path ) || !kit::splitSavedGame( kit::readFile( path ), parts ) ) {
            state.SkipWithError( "the game could not be saved" );
            return;
        }
        world.Reset();
        const std::vector<uint8_t> file = kit::readFile( path );
        const size_t blockAt = parts.header.size();
        const uLong compressedSize = static_cast<uLong>( file.size() - blockAt - 12 );
        std::vector<uint8_t> output( parts.game.size() );
        for ( auto _ : state ) {
            uLongf produced = static_cast<uLongf>( output.size() );
            uncompress( output.data(), &produced, file.data() + blockAt + 12, compressedSize );
            benchmark::DoNotOptimize( output.data() );
            benchmark::ClobberMemory();
        }
    }
} // namespace

BENCHMARK( BM_GameSave )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_GameSaveBaselineBlockFile )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_GameSaveBaselineSyncedBlockFile )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_GameLoad )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_GameLoadBaselineUncompress )->Unit( benchmark::kMillisecond );
