// The eight neighbours of a map tile and the tile itself, one bit each, so that a
// set of directions is one int mask. Going clockwise the ring runs top-left, top,
// top-right, right, bottom-right, bottom, bottom-left, left and back to top-left.
// Plain functions over constant data.
#pragma once

#include <string>
#include <vector>

namespace Direction {
    enum : int
    {
        UNKNOWN = 0,
        TOP_LEFT = 1,
        TOP = 2,
        TOP_RIGHT = 4,
        RIGHT = 8,
        BOTTOM_RIGHT = 16,
        BOTTOM = 32,
        BOTTOM_LEFT = 64,
        LEFT = 128,
        CENTER = 256
    };

    // The names of the bits present, joined by ", ", centre first and then clockwise
    // from the top; "unknown" when no direction bit is present.
    std::string String( int mask );

    // Any of the four diagonal bits is present.
    bool isDiagonal( int mask );

    // The opposite direction; the centre stays the centre; 0 for anything that is not
    // a single direction.
    int Reflect( int direction );

    // Whether turning from one facing to the other is shorter clockwise. The opposite
    // facing counts as clockwise for every facing but the bottom one; anything that is
    // not one of the eight directions gives false.
    bool ShortDistanceClockWise( int from, int to );

    // The eight directions in clockwise order from the top-left, the centre left out.
    const std::vector<int> & All();
} // namespace Direction
