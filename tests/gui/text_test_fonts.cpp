/*
 * Makes glyph sheets of solid rectangles, installs them as the two font sheets through BlockFonts,
 * and reads drawn pixels back as text. The colour is the only link between drawing and reading, so
 * blockLetter and rowText have to use the same base of 100.
 */
#include "text_test_fonts.h"

#include <cstring>
#include <vector>

#include "icn.h"
#include "kit_image.h"

namespace {
    std::vector<norvane::Sprite> blockSheet( const bool small )
    {
        std::vector<norvane::Sprite> sheet;
        for ( uint32_t i = 0; i < 96; ++i ) {
            sheet.push_back( textkit::blockLetter( i, small ) );
        }
        return sheet;
    }
} // namespace

namespace textkit {
    norvane::Sprite blockLetter( const uint32_t index, const bool small )
    {
        norvane::Sprite letter( small ? smallWidth : normalWidth, small ? 8 : 12, 0, 1 );
        letter.fill( static_cast<uint8_t>( 100 + index ) );
        return letter;
    }

    // The member holds both sheet entries, so a fixture keeps a BlockFonts as a field to have them
    // in place for its whole test.
    BlockFonts::BlockFonts()
        : _sheets( { kit::sheetEntry( ICN::FONT, blockSheet( false ) ), kit::sheetEntry( ICN::SMALFONT, blockSheet( true ) ) } )
    {}

    norvane::Image canvas( const int32_t width, const int32_t height )
    {
        norvane::Image image( width, height );
        image.fill( background );
        return image;
    }

    bool sameImage( const norvane::Image & first, const norvane::Image & second )
    {
        return first.width() == second.width() && first.height() == second.height() &&
               kit::imageLayer( first ) == kit::imageLayer( second ) && kit::transformLayer( first ) == kit::transformLayer( second );
    }

    std::string rowText( const norvane::Image & image, const int32_t y, const int32_t x, const int32_t width )
    {
        // A negative width reads up to the image's right edge, starting from x.
        const int32_t end = width < 0 ? image.width() : x + width;
        std::string text;
        for ( int32_t column = x; column < end; ++column ) {
            const uint8_t colour =
                image.image()[static_cast<size_t>( y ) * static_cast<size_t>( image.width() ) + static_cast<size_t>( column )];
            // The background is 7 and letter colours run from 100 to 195, so the two cannot be
            // confused.
            if ( colour == background ) {
                text += '.';
            }
            else if ( colour >= 100 + 65 && colour < 100 + 65 + 26 ) {
                // Letter 'a' has index 97 - 32 = 65 and colour 165, so a pixel of 167 reads back
                // as 'c'.
                text += static_cast<char>( 'a' + ( colour - 100 - 65 ) );
            }
            else if ( colour == 100 + '?' - 32 ) {
                text += '?';
            }
            else {
                text += '#';
            }
        }
        return text;
    }
} // namespace textkit
