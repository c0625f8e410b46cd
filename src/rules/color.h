// Player colours. Each of the six colours is one bit, so that a set of colours (the
// players of a game, a player's allies) is one int mask; bits above PURPLE carry no
// colour. Every per-colour table has seven slots: one per colour and a seventh for
// no colour (the neutral kingdom), which every other value maps to.
#pragma once

#include <cstdint>
#include <vector>

namespace Color {
    enum : int
    {
        NONE = 0,
        BLUE = 1,
        GREEN = 2,
        RED = 4,
        YELLOW = 8,
        ORANGE = 16,
        PURPLE = 32,
        // A town that lost its owner keeps this value.
        UNUSED = 128,
        ALL = BLUE | GREEN | RED | YELLOW | ORANGE | PURPLE
    };

    // The translated name of a single colour bit; "Unknown" for UNUSED and "None"
    // for anything else, both untranslated.
    const char * String( int color );

    // The slot of a colour in per-colour tables: 0 to 5 for the six colour bits, 6
    // for any other value.
    int GetIndex( int color );

    // The number of colours in a mask; bits above PURPLE are not counted.
    int Count( int mask );

    // The value when it is a single colour bit, NONE otherwise.
    int FromInt( int value );

    // The lowest colour bit of a mask, NONE when it holds none.
    int GetFirst( int mask );
} // namespace Color

// The colours of a mask in rising order, the usual way to walk over them.
class Colors : public std::vector<int32_t>
{
public:
    explicit Colors( int mask );
};

namespace norvane {
    // The translated names of the colour codes 1 to 8 of map barriers and of the
    // travellers' tents that open them; "None", untranslated, for any other code.
    // These codes are not player colours.
    const char * getBarrierColorName( int code );
    const char * getTentColorName( int code );
} // namespace norvane
