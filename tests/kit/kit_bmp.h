// BMP files for tests: 8-bit (grey palette), 24-bit and 32-bit pictures, the
// 32-bit ones with an explicit alpha channel in either of the two usual byte
// orders. Damaged files are made by cutting or patching the returned bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit {
    struct Bmp
    {
        int32_t width{ 0 };
        int32_t height{ 0 };
        // 8, 24 or 32.
        uint16_t bitsPerPixel{ 32 };
        // width x height colours 0xAARRGGBB, top row first; an 8-bit picture stores the low byte as its index.
        std::vector<uint32_t> pixels;
        // Rows stored top row first (a negative height in the header) instead of bottom row first.
        bool topDown{ false };
        // 32-bit: the bytes of a pixel are red, green, blue, alpha (and the header's masks say so) instead of blue,
        // green, red, alpha.
        bool redFirst{ false };
    };

    std::vector<uint8_t> makeBmp( const Bmp & bmp );

    // The offsets of the size fields in the header makeBmp writes.
    constexpr size_t bmpWidthOffset = 18;
    constexpr size_t bmpHeightOffset = 22;

    void putLE32( std::vector<uint8_t> & bytes, size_t offset, uint32_t value );
} // namespace kit
