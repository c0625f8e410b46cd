// Texts of any bytes (translated texts come from catalogue files) laid out and drawn
// by both text systems at any width: the first two bytes are a signed width, the
// third picks the fonts, the rest is the text. Every layout must end, give the row
// count its height says, and keep each box line of more than one byte narrower
// than the box.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "fuzz_target.h"
#include "icn.h"
#include "image.h"
#include "kit_font.h"
#include "kit_icn_modified.h"
#include "text.h"
#include "ui_text.h"

namespace fuzz_text_layout {
    namespace {
        // Longer texts only make each run slow.
        constexpr size_t longestText = 2048;

        void loadFonts()
        {
            static const kit::SheetDataSet fonts(
                { kit::sheetEntry( ICN::FONT, kit::fontSheet( false ) ), kit::sheetEntry( ICN::SMALFONT, kit::fontSheet( true ) ) } );
        }

        std::vector<uint8_t> seed( const int16_t width, const uint8_t fonts, const std::string & text )
        {
            // Copied into place: GCC 12 at -O3 warns, wrongly, of an append to a vector this small.
            std::vector<uint8_t> bytes( 3 + text.size() );
            bytes[0] = static_cast<uint8_t>( width & 0xFF );
            bytes[1] = static_cast<uint8_t>( ( width >> 8 ) & 0xFF );
            bytes[2] = fonts;
            std::copy( text.begin(), text.end(), bytes.begin() + 3 );
            return bytes;
        }
    } // namespace

    FuzzSeeds seeds()
    {
        return {
            seed( 244, 1, "A message of a few words that wraps in a box of the standard width.\nA second piece." ),
            seed( 40, 0x12, "aaaa  aaaaaa\n\n\t\r\x80\xFF long-long-long-word" ),
            seed( 0, 2, "ab c" ),
            seed( -5, 0x40, "x" ),
        };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size < 3 || size - 3 > longestText ) {
            return 0;
        }
        loadFonts();

        const auto width = static_cast<int16_t>( data[0] | ( data[1] << 8 ) );
        const uint8_t fonts = data[2];
        const std::string bytes( reinterpret_cast<const char *>( data + 3 ), size - 3 );

        // Sizes 0 to 3 (3 has no letters) in the three colours, and a legacy flag of any value.
        const norvane::FontType font( static_cast<norvane::FontSize>( fonts & 3 ), static_cast<norvane::FontColor>( ( fonts >> 2 ) % 3 ) );
        const norvane::Text text( bytes, font );
        const int32_t rows = text.rows( width );
        if ( bytes.empty() != ( rows == 0 ) || text.height( width ) != ( rows == 0 ? 0 : rows * text.height() ) ) {
            std::abort();
        }

        norvane::Image canvas( 320, 240 );
        canvas.fill( 0 );
        text.draw( 10, 10, width, canvas );

        norvane::MultiFontText multi;
        const size_t half = bytes.size() / 2;
        multi.add( norvane::Text( bytes.substr( 0, half ), font ) );
        multi.add( norvane::Text( bytes.substr( half ), { norvane::FontSize::SMALL, norvane::FontColor::WHITE } ) );
        if ( multi.rows( width ) < 0 || multi.height( width ) < 0 ) {
            std::abort();
        }
        multi.draw( 10, 10, width, canvas );

        const int legacyFont = fonts >> 1;
        const TextBox box( bytes, legacyFont, static_cast<uint16_t>( width ) );
        if ( box.lineCount() > bytes.size() ) {
            std::abort();
        }
        for ( const Text & line : box.lines() ) {
            if ( line.Size() > 1 && line.w() >= box.w() ) {
                std::abort();
            }
        }
        TextBox( box ).Blit( 0, 0, canvas );
        return 0;
    }
} // namespace fuzz_text_layout
