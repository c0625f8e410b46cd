// The place of a thing that stands on the adventure map: its centre tile, in tile
// coordinates. Towns, heroes and captains carry one. (-1, -1) is nowhere.
//
// The index forms read the running world's size. Saved games keep each coordinate in
// 16 bits, so a position round-trips for every map the game can load.
#pragma once

#include <cstdint>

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

protected:
    norvane::Point _center;
};

// x, then y, each as a signed 16-bit value; the reader sign-extends them.
StreamBase & operator<<( StreamBase & stream, const MapPosition & position );
StreamBase & operator>>( StreamBase & stream, MapPosition & position );
