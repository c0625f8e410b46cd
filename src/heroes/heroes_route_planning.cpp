/*
 * Estimates the days a hero needs to reach a tile and plans the route there.
 */
#include <cstdint>
#include <list>

#include "heroes.h"
#include "route.h"
#include "world.h"

int Heroes::GetRangeRouteDays( const int32_t tileIndex ) const
{
    const uint32_t maxMovePoints = GetMaxMovePoints();
    const uint32_t distance = world.getDistance( *this, tileIndex );
    if ( distance == 0 ) {
        return 0;
    }

    const uint32_t movePoints = GetMovePoints();
    if ( movePoints >= distance ) {
        return 1;
    }

    // Every further day brings a full day's points; 64 bits so that no product wraps.
    const uint64_t rest = distance - movePoints;
    for ( int days = 2; days <= 7; ++days ) {
        // With 500 points left, 1000 a day and a distance of 1800, the rest is 1300: too much for
        // day 2, within 2000 on day 3.
        if ( rest <= static_cast<uint64_t>( days - 1 ) * maxMovePoints ) {
            return days;
        }
    }
    // Stands for anything beyond seven days.
    return 8;
}

bool Heroes::calculatePath( int destinationIdx )
{
    if ( destinationIdx < 0 ) {
        // A negative index replans to the current destination, read before Reset can drop it.
        destinationIdx = _path.GetDestinationIndex( false );
    }
    if ( !_path.isValid() ) {
        _path.Reset();
    }
    if ( destinationIdx < 0 ) {
        return false;
    }

    _path.setPath( world.getPath( *this, destinationIdx ), destinationIdx );
    if ( !_path.isValid() ) {
        _path.Reset();
        return false;
    }
    return true;
}
