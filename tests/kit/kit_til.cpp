/*
 * Builds tile sets as bytes. tilSampleSet() collects the tiles that tilSampleTile() colours and
 * passes them to tilSet(), which puts a header of six bytes in front.
 */
#include "kit_til.h"

#include "kit_bytes.h"

namespace kit {
    std::vector<uint8_t> tilSet( const uint16_t width, const uint16_t height, const std::vector<std::vector<uint8_t>> & tiles,
                                 const std::optional<uint16_t> count )
    {
        std::vector<uint8_t> bytes;
        // The size is cut to 16 bits, so the header matches the list up to 65535 tiles.
        appendLE16( bytes, count.value_or( static_cast<uint16_t>( tiles.size() ) ) );
        appendLE16( bytes, width );
        appendLE16( bytes, height );
        for ( const std::vector<uint8_t> & tile : tiles ) {
            bytes.insert( bytes.end(), tile.begin(), tile.end() );
        }
        return bytes;
    }

    std::vector<uint8_t> tilSampleTile( const uint16_t width, const uint16_t height, const uint32_t index )
    {
        std::vector<uint8_t> tile( static_cast<size_t>( width ) * height );
        for ( uint32_t y = 0; y < height; ++y ) {
            for ( uint32_t x = 0; x < width; ++x ) {
                // The remainder is 0 to 254, so adding 1 keeps the colour within a byte. In a tile
                // 32 wide, pixel (2, 1) of tile 1 gets 1 + (53 + 32 + 2) = 88.
                tile[static_cast<size_t>( y ) * width + x] = static_cast<uint8_t>( 1 + ( index * 53 + y * width + x ) % 255 );
            }
        }
        return tile;
    }

    std::vector<uint8_t> tilSampleSet( const uint16_t width, const uint16_t height, const uint16_t count )
    {
        std::vector<std::vector<uint8_t>> tiles;
        for ( uint32_t i = 0; i < count; ++i ) {
            tiles.push_back( tilSampleTile( width, height, i ) );
        }
        return tilSet( width, height, tiles );
    }
} // namespace kit
