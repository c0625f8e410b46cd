// Fonts: the letter lookup the text layer makes for every character it measures or
// draws, beside the memcpy of the line's bytes, and a whole alphabet switch (the
// data set's letters put back and the Russian letters built) beside the memcpy of
// the letter pixels it leaves in both sheets.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "agg_font.h"
#include "agg_image.h"
#include "icn.h"
#include "kit_font.h"
#include "kit_icn_modified.h"

namespace {
    // A line of every letter of the Latin part, twice over: 190 characters.
    const std::string & textLine()
    {
        // Built by the lambda on the first call and then shared, so the timed loops never pay for
        // building the string.
        static const std::string line = [] {
            std::string text;
            for ( int round = 0; round < 2; ++round ) {
                // Codes 33 to 126, 94 a round and 188 in the line; the space (32) is left out. The
                // end value 127 still fits a signed char, so the loop ends without overflow.
                for ( char c = 33; c < 127; ++c ) {
                    text.push_back( c );
                }
            }
            return text;
        }();
        return line;
    }

    // The data set is built on the first call and lives until the program ends, so callers use it
    // for its effect and may drop the returned reference.
    kit::SheetDataSet & fontSheets()
    {
        static kit::SheetDataSet dataSet(
            { kit::sheetEntry( ICN::FONT, kit::fontSheet( false ) ), kit::sheetEntry( ICN::SMALFONT, kit::fontSheet( true ) ) } );
        return dataSet;
    }

    // Counts two bytes for each pixel of each letter in the sheet: a 10 x 12 letter adds 240. The
    // result depends on the alphabet in place at the time of the call.
    size_t letterBytes( const int icnId )
    {
        size_t bytes = 0;
        for ( const norvane::Sprite & letter : norvane::AGG::icnSheet( icnId ) ) {
            bytes += 2 * static_cast<size_t>( letter.width() ) * static_cast<size_t>( letter.height() );
        }
        return bytes;
    }

    void BM_MemcpyLine( benchmark::State & state )
    {
        const std::string & line = textLine();
        std::vector<char> to( line.size() );
        for ( auto _ : state ) {
            // Both pointers escape and memory is clobbered, so the compiler can't drop a copy
            // whose result is never read.
            benchmark::DoNotOptimize( line.data() );
            std::memcpy( to.data(), line.data(), line.size() );
            benchmark::DoNotOptimize( to.data() );
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( line.size() ) );
    }
    BENCHMARK( BM_MemcpyLine );

    // The width of the line in the normal white font, letter by letter.
    void BM_MeasureLine( benchmark::State & state )
    {
        // Has to precede the limit check and the lookups, which read the font sheets.
        fontSheets();
        const std::string & line = textLine();
        const norvane::FontType font( norvane::FontSize::NORMAL, norvane::FontColor::WHITE );
        // The line's highest code is 126, so any limit other than 127 means a different set of
        // letters, and the run is skipped instead of timed.
        if ( norvane::AGG::getCharacterLimit( font.size ) != 127 ) {
            state.SkipWithError( "the fonts did not load" );
            return;
        }
        for ( auto _ : state ) {
            int32_t width = 0;
            for ( const char c : line ) {
                const norvane::Sprite & letter = norvane::AGG::getChar( static_cast<uint8_t>( c ), font );
                width += letter.x() + letter.width();
            }
            benchmark::DoNotOptimize( width );
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( line.size() ) );
    }
    BENCHMARK( BM_MeasureLine );

    // The order matters: sheets first, then the switch, then the count over both fonts. The
    // Russian letters stay in place afterwards.
    size_t russianLetterBytes()
    {
        fontSheets();
        norvane::AGG::updateAlphabet( norvane::SupportedLanguage::Russian, false );
        return letterBytes( ICN::FONT ) + letterBytes( ICN::SMALFONT );
    }

    void BM_MemcpyAlphabet( benchmark::State & state )
    {
        const size_t bytes = russianLetterBytes();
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
    BENCHMARK( BM_MemcpyAlphabet );

    // The setup call has already switched once, so every timed switch starts from Russian letters,
    // the first included. Reporting the same byte count as BM_MemcpyAlphabet makes the two
    // throughputs comparable.
    void BM_SwitchToRussian( benchmark::State & state )
    {
        const size_t bytes = russianLetterBytes();
        for ( auto _ : state ) {
            norvane::AGG::updateAlphabet( norvane::SupportedLanguage::Russian, false );
            benchmark::DoNotOptimize( norvane::AGG::icnSheet( ICN::FONT ).data() );
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( bytes ) );
    }
    BENCHMARK( BM_SwitchToRussian );
} // namespace
