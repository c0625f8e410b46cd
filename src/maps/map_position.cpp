/*
 * Converts the centre tile to a map index and back through Maps and streams it as two 16-bit
 * numbers.
 */
#include "map_position.h"

#include "maps.h"
#include "serialize.h"

int32_t MapPosition::GetIndex() const
{
    return Maps::GetIndexFromAbsPoint( _center );
}

void MapPosition::SetIndex( const int32_t index )
{
    _center = Maps::isValidAbsIndex( index ) ? Maps::GetPoint( index ) : norvane::Point( -1, -1 );
}

void MapPosition::writePosition( StreamBase & stream ) const
{
    // Coordinates outside 16 bits keep their low 16 bits.
    stream << static_cast<int16_t>( _center.x ) << static_cast<int16_t>( _center.y );
}

void MapPosition::readPosition( StreamBase & stream )
{
    // Sixteen-bit variables make the stream read exactly what writePosition wrote.
    int16_t x = 0;
    int16_t y = 0;
    stream >> x >> y;
    _center = norvane::Point( x, y );
}
