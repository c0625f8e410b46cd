#include "world_pathfinding.h"

#include <cmath>

#include "direction.h"
#include "maps.h"
#include "world.h"

void WorldPathfinder::checkWorldSize()
{
    const size_t worldSize = static_cast<size_t>( world.getSize() );
    if ( _cache.size() == worldSize ) {
        return;
    }

    _cache.clear();
    _cache.resize( worldSize );

    _mapOffset.clear();
    for ( const int direction : Direction::All() ) {
        _mapOffset.push_back( Maps::GetDirectionIndex( 0, direction ) );
    }
}

uint32_t WorldPathfinder::substractMovePoints( const uint32_t movePoints, const uint32_t subtractedMovePoints ) const
{
    if ( _maxMovePoints == 0 ) {
        return 0;
    }
    if ( movePoints >= subtractedMovePoints ) {
        return movePoints - subtractedMovePoints;
    }
    // The step runs into the next day, which starts with a full day's points.
    return _maxMovePoints - subtractedMovePoints;
}

void WorldPathfinder::forgetSearch()
{
    if ( _pathStart != -1 ) {
        _pathStart = -1;
        _pathfindingSkill = 3;
        _currentColor = 0;
        _remainingMovePoints = 0;
        _maxMovePoints = 0;
    }
}

void PlayerWorldPathfinder::reset()
{
    WorldPathfinder::checkWorldSize();
    forgetSearch();
}

void AIWorldPathfinder::reset()
{
    WorldPathfinder::checkWorldSize();
    forgetSearch();
    _armyStrength = -1;
}

void AIWorldPathfinder::setArmyStrengthMultiplier( const double multiplier )
{
    if ( multiplier > 0 && std::fabs( _advantage - multiplier ) > 0.001 ) {
        _advantage = multiplier;
        reset();
    }
}
