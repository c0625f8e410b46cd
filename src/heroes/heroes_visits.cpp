// What a hero remembers from one step or day to the next: visited objects, meetings,
// what expires with the calendar, and its move points on the map.
#include <algorithm>
#include <cstdint>

#include "ground.h"
#include "heroes.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "skill.h"
#include "world.h"

bool Heroes::isVisited( const Maps::Tiles & tile, const Visit::type_t /* type */ ) const
{
    const IndexObject visit( tile.GetIndex(), tile.GetObject( false ) );
    return std::find( _visitedObjects.begin(), _visitedObjects.end(), visit ) != _visitedObjects.end();
}

bool Heroes::isObjectTypeVisited( const MP2::MapObjectType object, const Visit::type_t /* type */ ) const
{
    return std::any_of( _visitedObjects.begin(), _visitedObjects.end(),
                        [object]( const IndexObject & visit ) { return visit.object == object; } );
}

void Heroes::SetVisited( const int32_t tileIndex, const Visit::type_t type )
{
    if ( !Maps::isValidAbsIndex( tileIndex ) ) {
        return;
    }
    const Maps::Tiles & tile = world.GetTiles( tileIndex );
    const MP2::MapObjectType object = tile.GetObject( false );
    if ( object == MP2::OBJ_NONE || isVisited( tile, type ) ) {
        return;
    }
    _visitedObjects.emplace_front( tileIndex, object );
}

void Heroes::SetVisitedWideTile( const int32_t tileIndex, const MP2::MapObjectType object, const Visit::type_t type )
{
    if ( !Maps::isValidAbsIndex( tileIndex ) ) {
        return;
    }

    int32_t width = 0;
    switch ( object ) {
        case MP2::OBJ_SKELETON:
        case MP2::OBJ_OASIS:
        case MP2::OBJ_STANDING_STONES:
        case MP2::OBJ_ARTESIAN_SPRING:
            width = 1;
            break;
        case MP2::OBJ_WATERING_HOLE:
            width = 3;
            break;
        default:
            return;
    }

    const Maps::Tiles & tile = world.GetTiles( tileIndex );
    if ( tile.GetObject( false ) != object ) {
        return;
    }
    const uint32_t uid = tile.GetObjectUID();
    // Plain index order, so that the tiles on both sides of the given one are marked.
    for ( int32_t index = tileIndex - width; index <= tileIndex + width; ++index ) {
        if ( Maps::isValidAbsIndex( index ) && world.GetTiles( index ).GetObjectUID() == uid ) {
            SetVisited( index, type );
        }
    }
}

void Heroes::markHeroMeeting( const int heroId )
{
    if ( heroId >= UNKNOWN || hasMetWithHero( heroId ) ) {
        return;
    }
    _visitedObjects.emplace_front( heroId, MP2::OBJ_HEROES );
}

bool Heroes::hasMetWithHero( const int heroId ) const
{
    const IndexObject meeting( heroId, MP2::OBJ_HEROES );
    return std::find( _visitedObjects.begin(), _visitedObjects.end(), meeting ) != _visitedObjects.end();
}

void Heroes::ActionNewWeek()
{
    _visitedObjects.remove_if( Visit::isWeekLife );
}

void Heroes::ActionNewMonth()
{
    _visitedObjects.remove_if( Visit::isMonthLife );
}

void Heroes::ApplyPenaltyMovement( const uint32_t penalty )
{
    _movePoints = _movePoints > penalty ? _movePoints - penalty : 0;
}

bool Heroes::CanMove() const
{
    const int32_t index = GetIndex();
    if ( !Maps::isValidAbsIndex( index ) ) {
        return false;
    }
    const Maps::Tiles & tile = world.GetTiles( index );
    const uint32_t cost =
        tile.isRoad() ? 75 : static_cast<uint32_t>( Maps::Ground::GetPenalty( tile, GetLevelSkill( Skill::Secondary::PATHFINDING ) ) );
    return _movePoints >= cost;
}

void Heroes::Move2Dest( const int32_t destinationIndex )
{
    const int32_t current = GetIndex();
    if ( destinationIndex == current || !Maps::isValidAbsIndex( destinationIndex ) ) {
        return;
    }

    // A town's guardian stands above the entrance without marking that tile; only a
    // tile that shows this hero is given back.
    if ( Maps::isValidAbsIndex( current ) && world.GetTiles( current ).GetHeroes() == this ) {
        world.GetTiles( current ).SetHeroes( nullptr );
    }
    SetIndex( destinationIndex );
    Scoute( destinationIndex );
    world.GetTiles( destinationIndex ).SetHeroes( this );
}
