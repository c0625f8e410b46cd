// Which bottom sprites of a neighbouring tile a walking hero may leave undrawn. The
// drawing members themselves are in maps_tiles.h (the "Drawing" block of Maps::Tiles).
#pragma once

#include <cstdint>

namespace Interface {
    // True when the bottom sprite (tileset byte, index) of a tile with this passability needs no redraw over a
    // hero passing by: shadows, roads, streams, the flat parts of objects and the sprites of no sheet.
    bool SkipRedrawTileBottom4Hero( uint8_t tileset, uint8_t index, int passable );
} // namespace Interface
