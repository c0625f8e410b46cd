// The palette-level facilities every picture shares.
//
// The game palette: 256 colours of red, green and blue, 6 bits each (0 to 63), as
// the data set stores them. It starts as a built-in default that serves the
// screens shown before the data set is read; setGamePalette replaces it. The
// display shows a new palette only after it is told to.
//
// The remap tables: fixed 256-entry tables (entry i = the index that replaces
// index i) for text colours, hue variants, darkening, the mirror-image tint and
// frozen cycling colours. They never change and are returned by reference.
//
// Colour cycling: a few index ranges (water, fire, glowing colours) rotate step by
// step; GetCyclingPalette gives the remap table of any step. Image pixels are never
// rewritten for it: the screen applies the table when it builds its colours.
//
// Main thread only; nothing here is locked.
#pragma once

#include <cstdint>
#include <vector>

namespace PAL {
    enum class PaletteType : uint8_t
    {
        STANDARD = 0,
        YELLOW_TEXT = 1,
        WHITE_TEXT = 2,
        GRAY_TEXT = 3,
        RED = 4,
        GRAY = 5,
        BROWN = 6,
        TAN = 7,
        NO_CYCLE = 8,
        MIRROR_IMAGE = 9,
        DARKENING = 10
    };

    // The remap table of the type; values beyond the list give the standard (identity) table.
    const std::vector<uint8_t> & GetPalette( PaletteType type );

    // Entry i = second[first[i]]: first applied, then second. Empty unless both have 256 entries.
    std::vector<uint8_t> CombinePalettes( const std::vector<uint8_t> & first, const std::vector<uint8_t> & second );

    // The remap table of cycling step `step`; step 0 is the identity and every 20 steps repeat.
    std::vector<uint8_t> GetCyclingPalette( uint32_t step );
} // namespace PAL

namespace norvane {
    // 768 bytes: red, green, blue of each of the 256 colours, 0 to 63.
    const uint8_t * getGamePalette();

    // Takes a palette of exactly 768 bytes (any other size is ignored); components above 63 keep their low six bits.
    void setGamePalette( const std::vector<uint8_t> & palette );
} // namespace norvane
