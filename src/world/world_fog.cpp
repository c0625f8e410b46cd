// The world's flat copy of the tiles' fog colours. The map view asks two fog questions
// of every visible tile on every redraw; reading them from the tiles themselves touches
// up to 24 tiles of several dozen bytes each, the copy holds one byte per tile. The
// frame of fully fogged bytes around the map makes a neighbour off the map read as
// fogged without a bounds test, and the spare bytes at the end let the all-around test
// read a whole machine word for each of its five rows.
#include <algorithm>
#include <cstring>

#include "color.h"
#include "direction.h"
#include "maps_tiles.h"
#include "world.h"

namespace {
    constexpr int32_t fogCopyFrame = 2;
    constexpr uint8_t fogCopyFrameByte = 255;
    constexpr size_t fogCopySpareBytes = 8;

    // The word whose bytes lie in memory in this order, whatever the machine's byte order.
    uint64_t fogCopyWord( const uint8_t b0, const uint8_t b1, const uint8_t b2, const uint8_t b3, const uint8_t b4 )
    {
        const uint8_t bytes[8] = { b0, b1, b2, b3, b4, 0, 0, 0 };
        uint64_t word = 0;
        std::memcpy( &word, bytes, sizeof( word ) );
        return word;
    }

    uint64_t fogCopyLoad( const uint8_t * at )
    {
        uint64_t word = 0;
        std::memcpy( &word, at, sizeof( word ) );
        return word;
    }

    // Colours a fog byte can hold: any other bit makes every tile of the map unfogged.
    bool fogColorsFitByte( const int colors )
    {
        return ( colors & ~0xFF ) == 0;
    }
} // namespace

void World::rebuildFogCopy()
{
    if ( _width <= 0 || _height <= 0 || _tiles.size() != static_cast<size_t>( _width ) * static_cast<size_t>( _height ) ) {
        _fogCopy.clear();
        _fogStride = 0;
        _fogRowReciprocal = 0;
        _fogTileCount = 0;
        return;
    }

    // With m = 2^32 / width rounded up, (i * m) >> 32 is i / width rounded down while i * (width - 1) < 2^32.
    const uint64_t width = static_cast<uint64_t>( _width );
    const uint64_t reciprocal = ( ( uint64_t{ 1 } << 32 ) + width - 1 ) / width;
    _fogRowReciprocal =
        static_cast<uint64_t>( _tiles.size() ) * ( width - 1 ) < ( uint64_t{ 1 } << 32 ) && reciprocal <= 0xFFFFFFFFULL ? reciprocal : 0;

    _fogStride = _width + 2 * fogCopyFrame;
    _fogTileCount = static_cast<uint32_t>( _tiles.size() );
    const size_t rows = static_cast<size_t>( _height ) + 2 * fogCopyFrame;
    _fogCopy.assign( rows * static_cast<size_t>( _fogStride ) + fogCopySpareBytes, fogCopyFrameByte );
    for ( int32_t y = 0; y < _height; ++y ) {
        uint8_t * row = &_fogCopy[static_cast<size_t>( y + fogCopyFrame ) * static_cast<size_t>( _fogStride ) + fogCopyFrame];
        const Maps::Tiles * tiles = &_tiles[static_cast<size_t>( y ) * static_cast<size_t>( _width )];
        for ( int32_t x = 0; x < _width; ++x ) {
            row[x] = tiles[x].GetFogColors();
        }
    }
}

size_t World::fogCopyPosition( const int32_t index ) const
{
    // The row by a multiplication with the width's reciprocal where that is exact for every index of the map: a
    // division would cost as much as the rest of a query.
    const uint32_t y = _fogRowReciprocal != 0 ? static_cast<uint32_t>( ( static_cast<uint64_t>( index ) * _fogRowReciprocal ) >> 32 )
                                              : static_cast<uint32_t>( index / _width );
    const uint32_t x = static_cast<uint32_t>( index ) - y * static_cast<uint32_t>( _width );
    return ( static_cast<size_t>( y ) + fogCopyFrame ) * static_cast<size_t>( _fogStride ) + x + fogCopyFrame;
}

void World::updateTileFog( const Maps::Tiles & tile )
{
    // Tiles outside the world (copies, tiles being built) have no byte to keep.
    const int32_t index = tile.GetIndex();
    // A saved game being read may hold other tiles than the copy was made for.
    if ( static_cast<uint32_t>( index ) >= _fogTileCount || index >= getSize() || &_tiles[static_cast<size_t>( index )] != &tile ) {
        return;
    }
    _fogCopy[fogCopyPosition( index )] = tile.GetFogColors();
}

uint8_t World::getFogColorsCopy( const int32_t index ) const
{
    if ( static_cast<uint32_t>( index ) >= _fogTileCount ) {
        return Color::ALL;
    }
    return _fogCopy[fogCopyPosition( index )];
}

bool World::isFogAllAround( const int32_t index, const int colors ) const
{
    if ( static_cast<uint32_t>( index ) >= _fogTileCount ) {
        return false;
    }
    if ( !fogColorsFitByte( colors ) ) {
        // No tile of the map is fogged for such colours: true only when the map has no other tile that near.
        return _width == 1 && _height == 1;
    }

    // The top-left corner of the 5 x 5 square: the frame keeps it inside the copy.
    const uint8_t * corner =
        &_fogCopy[fogCopyPosition( index ) - static_cast<size_t>( fogCopyFrame ) * static_cast<size_t>( _fogStride + 1 )];

    // A byte is fogged for the colours when none of their bits is missing from it. Eight bytes are read per row; the
    // masks keep the five of the square, and of the middle row all but the tile itself.
    const uint64_t wanted = 0x0101010101010101ULL * static_cast<uint8_t>( colors );
    const uint64_t fullRow = fogCopyWord( 255, 255, 255, 255, 255 ) & wanted;
    const uint64_t middleRow = fogCopyWord( 255, 255, 0, 255, 255 ) & wanted;
    uint64_t missing = ~fogCopyLoad( corner ) & fullRow;
    missing |= ~fogCopyLoad( corner + _fogStride ) & fullRow;
    missing |= ~fogCopyLoad( corner + 2 * _fogStride ) & middleRow;
    missing |= ~fogCopyLoad( corner + 3 * _fogStride ) & fullRow;
    missing |= ~fogCopyLoad( corner + 4 * _fogStride ) & fullRow;
    return missing == 0;
}

int World::getFogNeighbours( const int32_t index, const int colors ) const
{
    if ( static_cast<uint32_t>( index ) >= _fogTileCount ) {
        return 0;
    }
    if ( !fogColorsFitByte( colors ) ) {
        // Only the neighbours off the map count as fogged for such colours.
        int mask = 0;
        for ( const int direction : Direction::All() ) {
            if ( !Maps::isValidDirection( index, direction ) ) {
                mask |= direction;
            }
        }
        return mask;
    }

    const uint8_t * center = &_fogCopy[fogCopyPosition( index )];
    const ptrdiff_t stride = _fogStride;
    // Each row of the 3 x 3 square as the three low bytes of a word, the left one lowest.
    const auto row = []( const uint8_t * left ) {
        uint32_t bytes = 0;
        std::memcpy( &bytes, left, sizeof( bytes ) );
#if defined( __BYTE_ORDER__ ) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        bytes = __builtin_bswap32( bytes );
#endif
        return bytes & 0xFFFFFFU;
    };
    // Bit 7 of each byte for a byte fogged for the colours: no bit of the colours is missing from it.
    const uint32_t wanted = 0x010101U * static_cast<uint8_t>( colors );
    const auto fogged = [wanted]( const uint32_t bytes ) {
        const uint32_t missing = ~bytes & wanted;
        const uint32_t anyMissing = ( missing | ( ( missing & 0x7F7F7FU ) + 0x7F7F7FU ) ) & 0x808080U;
        return ~anyMissing & 0x808080U;
    };
    const uint32_t top = fogged( row( center - stride - 1 ) );
    const uint32_t middle = fogged( row( center - 1 ) );
    const uint32_t bottom = fogged( row( center + stride - 1 ) );
    return static_cast<int>( ( ( top >> 7 ) & Direction::TOP_LEFT ) | ( ( top >> 14 ) & Direction::TOP ) |
                             ( ( top >> 21 ) & Direction::TOP_RIGHT ) | ( ( middle >> 20 ) & Direction::RIGHT ) |
                             ( ( bottom >> 19 ) & Direction::BOTTOM_RIGHT ) | ( ( bottom >> 10 ) & Direction::BOTTOM ) |
                             ( ( bottom >> 1 ) & Direction::BOTTOM_LEFT ) | ( middle & Direction::LEFT ) );
}

// The tiles' own fog queries live here, beside the copy they read, so that the copy's
// arithmetic is inlined into them: they run for every visible tile on every redraw.
bool Maps::Tiles::isFogAllAround( const int colors ) const
{
    return world.isFogAllAround( _tileIndex, colors );
}

int Maps::Tiles::GetFogDirections( const int colors ) const
{
    return world.getFogNeighbours( _tileIndex, colors ) | ( isFog( colors ) ? Direction::CENTER : 0 );
}
