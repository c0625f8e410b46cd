// Source sheets for the tests of the sheets the program builds from the data
// set's sheets: sprites whose every pixel tells where it came from, and a set of
// sheets served to the sprite store through a base archive for the lifetime of
// an object.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"
#include "kit_files.h"

namespace kit {
    // Opaque; pixel (x, y) has the colour patternColour( seed, x, y ), which lies in 100 .. 199.
    uint8_t patternColour( uint32_t seed, int32_t x, int32_t y );
    norvane::Sprite patternSprite( int32_t width, int32_t height, uint32_t seed, int32_t x = 0, int32_t y = 0 );

    // Sprite `index` of the sheet of ICN id `sheet`.
    struct SheetSprite
    {
        int sheet;
        uint32_t index;
        norvane::Sprite sprite;
    };

    // Writes the sheets into a base archive (sprite indexes not given are empty sprites), opens it with no expansion
    // archive, and puts the sheets into the store as the archive holds them, uncorrected, replacing what the store
    // held. `missing` sheets are emptied in the store and left out of the archive. At the end the store's lists of all
    // these sheets are emptied and both archive handles are left without entries.
    class ServedSheets
    {
    public:
        explicit ServedSheets( const std::vector<SheetSprite> & sprites, const std::vector<int> & missing = {} );
        ServedSheets( const ServedSheets & ) = delete;
        ServedSheets & operator=( const ServedSheets & ) = delete;
        ~ServedSheets();

    private:
        TempDir _dir;
        std::vector<int> _sheets;
    };

    // Both layers, size and offset.
    bool sameSprite( const norvane::Sprite & first, const norvane::Sprite & second );

    // Draws nothing: empty, or every pixel transparent.
    bool drawsNothing( const norvane::Image & image );
} // namespace kit
