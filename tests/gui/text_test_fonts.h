// Fonts of block letters for the text tests: every letter of a sheet is a solid
// rectangle of one size whose colour tells the letter apart (100 + its index), so
// that widths are plain multiples and a drawn line can be told from the codes it
// was made of. Normal letters are 8 x 12, small ones 5 x 8, each one row below the
// line's top. The store serves only these two sheets while the object lives.
#pragma once

#include <cstdint>
#include <string>

#include "image.h"
#include "kit_icn_modified.h"

namespace textkit {
    constexpr int32_t normalWidth = 8;
    constexpr int32_t smallWidth = 5;
    constexpr uint8_t background = 7;

    norvane::Sprite blockLetter( uint32_t index, bool small );

    class BlockFonts
    {
    public:
        BlockFonts();

    private:
        kit::SheetDataSet _sheets;
    };

    // A picture of the background colour.
    norvane::Image canvas( int32_t width, int32_t height );

    bool sameImage( const norvane::Image & first, const norvane::Image & second );

    // Columns x .. x + width - 1 of a row, one character per pixel: '.' for the background, else 'a' + (colour - 100)
    // for the letters 'a' to 'z', '?' for
    // the question mark, '#' for anything else.
    std::string rowText( const norvane::Image & image, int32_t y, int32_t x = 0, int32_t width = -1 );
} // namespace textkit
