// The place of a thing that stands on the adventure map: its centre tile, in tile
// coordinates. Towns, heroes and captains carry one. (-1, -1) is nowhere.
//
// The index forms read the running world's size. Saved games keep each coordinate in
// 16 bits, so a position round-trips for every map the game can load.
#pragma once

#include <cstdint>
#include <type_traits>

#include "math_base.h"

class StreamBase;

class MapPosition
{
public:
    explicit MapPosition( const norvane::Point & center = norvane::Point( -1, -1 ) ) : _center( center ) {}
    MapPosition( const MapPosition & ) = default;
    MapPosition & operator=( const MapPosition & ) = default;
    virtual ~MapPosition() = default;

    const norvane::Point & GetCenter() const { return _center; }
    void SetCenter( const norvane::Point & center ) { _center = center; }

    // The map index of the centre; -1 while either coordinate is negative.
    int32_t GetIndex() const;
    // Nowhere, (-1, -1), for an index outside the map.
    void SetIndex( const int32_t index );

    // Towns answer for every tile they cover; everything else only for its centre.
    virtual bool isPosition( const norvane::Point & point ) const { return point == _center; }

    // The saved record: x, then y, each as a signed 16-bit value; reading sign-extends
    // them.
    void writePosition( StreamBase & stream ) const;
    void readPosition( StreamBase & stream );

protected:
    norvane::Point _center;
};

// Only a MapPosition itself streams through these: heroes and towns are built on
// several streamable bases and write their position inside their own records, so a
// derived type must not pick these up (or find two equally good operators).
template <typename Position, std::enable_if_t<std::is_same_v<Position, MapPosition>, int> = 0>
StreamBase & operator<<( StreamBase & stream, const Position & position )
{
    position.writePosition( stream );
    return stream;
}

template <typename Position, std::enable_if_t<std::is_same_v<Position, MapPosition>, int> = 0>
StreamBase & operator>>( StreamBase & stream, Position & position )
{
    position.readPosition( stream );
    return stream;
}
