// Sprite sheets of the data archives (ICN entries) and the decoder of their
// run-coded sprites.
//
// An entry starts with a little-endian u16 sprite count and a u32 body size,
// followed by one 13-byte header per sprite (x and y drawing offset, width,
// height, a type byte, the offset of the sprite's runs counted from entry byte 6)
// and the runs of all sprites. A sprite's runs end where the next sprite's begin;
// the last sprite's at the end of the body.
//
// Decoding never reads outside the bytes it is given and never writes outside
// the sprite: runs are clipped at the end of their row, rows past the last are
// dropped, an instruction whose operands the data do not hold ends the sprite.
// A sheet whose header table the entry cannot hold, or whose sprites together
// are larger than the largest picture, gives no sprites. A sprite whose runs
// start outside the entry, end before they start (offsets that decrease, a body
// size below the last sprite's offset) or end beyond the entry (a body size past
// it), or whose size no picture of the game can have, is left empty: never drawn
// from another sprite's bytes. Both are reported as damage, never fixed up.
//
// Pure functions: any thread may call them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image.h"
#include "serialize.h"

namespace norvane {
    struct ICNHeader
    {
        int16_t offsetX{ 0 };
        int16_t offsetY{ 0 };
        uint16_t width{ 0 };
        uint16_t height{ 0 };
        // Kept as read; nothing decodes differently by it.
        uint8_t type{ 0 };
        // Counted from byte 6 of the entry, the first byte after the count and the body size.
        uint32_t offsetData{ 0 };
    };

    constexpr size_t icnSheetHeaderSize = 6;
    constexpr size_t icnSpriteHeaderSize = 13;

    // Little-endian whatever the stream's byte order.
    StreamBase & operator>>( StreamBase & stream, ICNHeader & header );

    // A width x height sprite at (offsetX, offsetY) drawn by the `size` bytes of runs at `data`. Pixels no run
    // reaches stay transparent.
    Sprite decodeICNSprite( const uint8_t * data, uint32_t size, int32_t width, int32_t height, int16_t offsetX, int16_t offsetY );

    struct ICNSheet
    {
        std::vector<Sprite> sprites;
        // What is wrong with the entry, for one error line; empty when nothing is.
        std::string damage;
    };

    // Every sprite of an entry. No sprites and no damage for an entry whose count or body size is 0.
    ICNSheet decodeICNSheet( const uint8_t * data, size_t size );
} // namespace norvane
