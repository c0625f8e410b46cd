// The place of a thing that stands on the adventure map: its centre tile, in tile
// coordinates. Towns, heroes and captains carry one. (-1, -1) is nowhere.
#pragma once

#include "math_base.h"

class MapPosition
{
public:
    explicit MapPosition( const norvane::Point & center = norvane::Point( -1, -1 ) ) : _center( center ) {}
    MapPosition( const MapPosition & ) = default;
    MapPosition & operator=( const MapPosition & ) = default;
    virtual ~MapPosition() = default;

    const norvane::Point & GetCenter() const { return _center; }
    void SetCenter( const norvane::Point & center ) { _center = center; }

    // Towns answer for every tile they cover; everything else only for its centre.
    virtual bool isPosition( const norvane::Point & point ) const { return point == _center; }

protected:
    norvane::Point _center;
};
