// Writer of tile sets (TIL entries): a little-endian u16 tile count, tile width
// and tile height, then the tiles' colour indices one tile after another, each
// row after row from the top. Nothing is checked, so that a test can announce
// more or fewer tiles than it writes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace kit {
    // The set of the tiles, each width x height colours; `count` instead of the number of tiles.
    std::vector<uint8_t> tilSet( uint16_t width, uint16_t height, const std::vector<std::vector<uint8_t>> & tiles,
                                 std::optional<uint16_t> count = {} );

    // The colours of a tile in which every pixel of every tile of a set has its own colour as far as 256 colours
    // allow: pixel (x, y) of tile `index` is 1 + (index x 53 + y x width + x) mod 255, never 0.
    std::vector<uint8_t> tilSampleTile( uint16_t width, uint16_t height, uint32_t index );

    // A set of `count` sample tiles.
    std::vector<uint8_t> tilSampleSet( uint16_t width, uint16_t height, uint16_t count );
} // namespace kit
