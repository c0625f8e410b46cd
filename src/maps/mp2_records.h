// The tile and addon records of a map file as they are held in memory once read.
// In the file both are little-endian: a tile record takes 20 bytes, an addon record
// 15, with the fields in the order and widths below. The addon's level-1 tileset
// byte is stored halved in the file; here it is already doubled.
#pragma once

#include <cstdint>

class StreamBase;

namespace MP2 {
    struct mp2tile_t
    {
        // The ground picture; 14 bits used.
        uint16_t groundSprite{ 0 };
        uint8_t level1Tileset{ 0 };
        // 255 is no sprite.
        uint8_t level1Index{ 255 };
        // Object contents; the two low bits of quantity1 are the level-1 object's layer.
        uint8_t quantity1{ 0 };
        uint8_t quantity2{ 0 };
        uint8_t level2Tileset{ 0 };
        uint8_t level2Index{ 255 };
        // The ground picture's mirror shape (0-3), kept above its 14-bit index.
        uint8_t flipFlags{ 0 };
        uint8_t objectType{ 0 };
        // Number of the tile's first addon record, 0 for none.
        uint16_t nextAddon{ 0 };
        uint32_t level1Uid{ 0 };
        uint32_t level2Uid{ 0 };
    };

    struct mp2addon_t
    {
        // Number of the next addon record of the same tile, 0 at the end.
        uint16_t nextAddon{ 0 };
        uint8_t level1Tileset{ 0 };
        uint8_t level1Index{ 255 };
        // The two low bits are the layer of both halves.
        uint8_t quantity{ 0 };
        uint8_t level2Tileset{ 0 };
        uint8_t level2Index{ 255 };
        uint32_t level1Uid{ 0 };
        uint32_t level2Uid{ 0 };
    };

    constexpr uint32_t mp2tileRecordSize = 20;
    constexpr uint32_t mp2addonRecordSize = 15;

    // One record from the stream's current position, in the file's little-endian order
    // whatever the stream's own byte order; the addon's level-1 tileset comes back doubled.
    void loadTile( StreamBase & stream, mp2tile_t & record );
    void loadAddon( StreamBase & stream, mp2addon_t & record );
} // namespace MP2
