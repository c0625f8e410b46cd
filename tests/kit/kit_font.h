// A tiny legible pixel font in the shape of the data set's two font sheets, for
// tests that read, switch and draw letters.
//
// Letter i stands for character code 32 + i, i from 0 to 95 (codes 32 to 127).
// Every glyph is drawn on a grid of 7 rows above the baseline and 2 below (capitals
// 7 rows tall, lower case 5, descenders 2 more), cropped to its own columns. The
// small font draws each grid pixel once, the normal font as a 2 x 2 block; both
// carry the font's shadow (transform value 2) one column to the left and one
// (small) or two (normal) rows down, and a free column on the left that holds it.
// Letter 0 (the space slot) is a hollow box, so that codes drawn from it show.
//
// Offsets: x 0; y is the glyph's top grid row (times 2 for the normal font) plus
// one, so that every letter of a line shares one baseline.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace kit {
    constexpr uint32_t fontLetterCount = 96;

    // The colour of the letters' ink.
    constexpr uint8_t fontInkColour = 214;

    norvane::Sprite fontLetter( uint32_t index, bool small );

    // Letters 0 to count - 1 of the font; letters past 95 are copies of letter 0.
    std::vector<norvane::Sprite> fontSheet( bool small, uint32_t count = fontLetterCount );

    // Same size, offset, colours and transform values.
    bool sameLetter( const norvane::Sprite & first, const norvane::Sprite & second );

    // Whether any pixel is ink (transform value 0).
    bool hasInk( const norvane::Image & image );

    // The pixels of a glyph as rows of '#' (ink) and '.' (none), cropped to its columns: what fontLetter draws before
    // scaling and shadowing. Empty for an index past 95.
    std::vector<std::string> fontGlyphRows( uint32_t index );
} // namespace kit
