// Sheets for the tests of the sheets the program mends and builds: a set of
// archive entries served as the data set's base archive, with the whole sprite
// store emptied when it starts and when it ends, so that every test sees its
// sheets loaded, corrected and built afresh from its own entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"
#include "kit_agg.h"
#include "kit_files.h"

namespace kit {
    class SheetDataSet
    {
    public:
        explicit SheetDataSet( const std::vector<AggEntry> & entries );
        SheetDataSet( const SheetDataSet & ) = delete;
        SheetDataSet & operator=( const SheetDataSet & ) = delete;
        ~SheetDataSet();

        // Serves other entries from now on; the store keeps what it holds.
        void replace( const std::vector<AggEntry> & entries );

    private:
        TempDir _dir;
        int _version{ 0 };
    };

    // Every list of the store emptied.
    void emptySpriteStore();

    // The archive entry of the sheet of an id: its entry name and the coded sprites.
    AggEntry sheetEntry( int icnId, const std::vector<norvane::Sprite> & sprites );

    // The sprite as the store decodes it from its coded form: colours under pixels that are not opaque become 0.
    norvane::Sprite decodedSprite( const norvane::Sprite & sprite );

    // A fully transparent sprite of the size at the offset.
    norvane::Sprite transparentSprite( int32_t width, int32_t height, int32_t x = 0, int32_t y = 0 );

    // kit::icnSamplePicture at the offset: every kind of pixel, the same seed the same picture.
    norvane::Sprite samplePicture( int32_t width, int32_t height, uint32_t seed, int32_t x = 0, int32_t y = 0 );

    // The bytes followed by four more that give the whole the CRC-32.
    std::vector<uint8_t> withCrc32( std::vector<uint8_t> bytes, uint32_t crc );
} // namespace kit
