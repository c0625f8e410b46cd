// Texts and effects: a 1,000-character message laid out and drawn in a box 244
// pixels wide, by the newer text system (balanced rows, so the bisection lays it
// out about eight more times) and by the legacy word-wrapped box, nothing cached
// between draws, reported per character; and one step of a full-screen fade
// (every pixel darkened through a colour table) and of a palette fade. Each beside
// the memcpy of a 640 x 480 screen.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "agg_font.h"
#include "icn.h"
#include "image.h"
#include "kit_font.h"
#include "kit_icn_modified.h"
#include "text.h"
#include "ui_text.h"

namespace {
    constexpr int32_t textScreenWidth = 640;
    constexpr int32_t textScreenHeight = 480;
    constexpr int32_t boxWidth = 244;

    kit::SheetDataSet & textFonts()
    {
        static kit::SheetDataSet dataSet(
            { kit::sheetEntry( ICN::FONT, kit::fontSheet( false ) ), kit::sheetEntry( ICN::SMALFONT, kit::fontSheet( true ) ) } );
        return dataSet;
    }

    // Words of 2 to 9 letters with a blank after each, cut to 1,000 characters.
    const std::string & message()
    {
        static const std::string text = [] {
            std::string result;
            uint32_t seed = 7;
            while ( result.size() < 1000 ) {
                seed = seed * 1103515245U + 12345U;
                const uint32_t length = 2 + ( seed >> 16 ) % 8;
                for ( uint32_t i = 0; i < length; ++i ) {
                    result.push_back( static_cast<char>( 'a' + ( seed >> ( 3 + i ) ) % 26 ) );
                }
                result.push_back( ' ' );
            }
            result.resize( 1000 );
            return result;
        }();
        return text;
    }

    norvane::Image & textScreen()
    {
        static norvane::Image image = [] {
            norvane::Image result( textScreenWidth, textScreenHeight );
            for ( int32_t y = 0; y < textScreenHeight; ++y ) {
                norvane::Fill( result, 0, y, textScreenWidth, 1, static_cast<uint8_t>( y ) );
            }
            return result;
        }();
        return image;
    }

    bool fontsLoaded( benchmark::State & state )
    {
        textFonts();
        if ( norvane::AGG::getCharacterLimit( norvane::FontSize::NORMAL ) != 127 ) {
            state.SkipWithError( "the fonts did not load" );
            return false;
        }
        return true;
    }

    void BM_TextMemcpyScreen( benchmark::State & state )
    {
        const size_t bytes = static_cast<size_t>( textScreenWidth ) * textScreenHeight;
        std::vector<uint8_t> from( bytes, 7 );
        std::vector<uint8_t> to( bytes, 0 );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( from.data() );
            std::memcpy( to.data(), from.data(), bytes );
            benchmark::DoNotOptimize( to.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( bytes ) );
    }
    BENCHMARK( BM_TextMemcpyScreen );

    void BM_DrawMessageBalanced( benchmark::State & state )
    {
        if ( !fontsLoaded( state ) ) {
            return;
        }
        const norvane::Text text( message(), { norvane::FontSize::NORMAL, norvane::FontColor::WHITE } );
        norvane::Image & output = textScreen();
        for ( auto _ : state ) {
            text.draw( 20, 10, boxWidth, output );
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( message().size() ) );
        state.counters["ns_per_char"] =
            benchmark::Counter( static_cast<double>( message().size() ) * static_cast<double>( state.iterations() ),
                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert );
    }
    BENCHMARK( BM_DrawMessageBalanced );

    void BM_DrawMessageLegacyBox( benchmark::State & state )
    {
        if ( !fontsLoaded( state ) ) {
            return;
        }
        norvane::Image & output = textScreen();
        for ( auto _ : state ) {
            TextBox box( message(), LegacyFont::NORMAL, boxWidth );
            box.Blit( 20, 10, output );
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( message().size() ) );
        state.counters["ns_per_char"] =
            benchmark::Counter( static_cast<double>( message().size() ) * static_cast<double>( state.iterations() ),
                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert );
    }
    BENCHMARK( BM_DrawMessageLegacyBox );

    // One step of FadeDisplay: the saved screen darkened into the shown one.
    void BM_FadeStep( benchmark::State & state )
    {
        const norvane::Image saved = textScreen();
        norvane::Image shown( textScreenWidth, textScreenHeight );
        // The first darkening builds the nearest-colour cache once for the whole run.
        norvane::ApplyAlpha( saved, shown, 128 );
        uint8_t alpha = 255;
        for ( auto _ : state ) {
            norvane::ApplyAlpha( saved, shown, alpha );
            alpha = alpha > 35 ? static_cast<uint8_t>( alpha - 10 ) : 255;
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * textScreenWidth * textScreenHeight );
    }
    BENCHMARK( BM_FadeStep );

    // One step of a palette fade or of the inverted darkening: the screen recoloured in place through a table.
    void BM_PaletteFadeStep( benchmark::State & state )
    {
        norvane::Image shown = textScreen();
        for ( auto _ : state ) {
            norvane::ApplyTransform( shown, 0, 0, textScreenWidth, textScreenHeight, 5 );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * textScreenWidth * textScreenHeight );
    }
    BENCHMARK( BM_PaletteFadeStep );
} // namespace
