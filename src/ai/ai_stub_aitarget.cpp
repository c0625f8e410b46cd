// TEMPORARY (aitarget): stand-ins for what the other computer-opponent helpers build,
// just enough for the hero turn to run. Deleted at merge.
#include "ai.h"
#include "ai_hero_move.h"
#include "ai_object_values.h"
#include "heroes.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "world.h"

bool HeroesValidObject( const Heroes & hero, const int32_t index, const AIWorldPathfinder & /* pathfinder */ )
{
    const MP2::MapObjectType type = world.GetTiles( index ).GetObject( true );
    if ( type == MP2::OBJ_TREASURE_CHEST || type == MP2::OBJ_CAMPFIRE || type == MP2::OBJ_RESOURCE ) {
        return !hero.isShipMaster();
    }
    if ( type == MP2::OBJ_GAZEBO ) {
        return !hero.isVisited( world.GetTiles( index ) );
    }
    return false;
}

bool AIShouldVisitCastle( const Heroes & /* hero */, const int32_t /* index */ )
{
    return false;
}

double AI::Normal::getObjectValue( const Heroes & hero, const int index, const double /* ignoreValue */,
                                   const uint32_t /* distance */ ) const
{
    const MP2::MapObjectType type = world.GetTiles( index ).GetObject( true );
    if ( MP2::isPickupObject( type ) ) {
        return hero.getAIRole() == 0 ? 850 : 100;
    }
    if ( type == MP2::OBJ_GAZEBO ) {
        return hero.getAIRole() == 0 ? 500 : 750;
    }
    return 0;
}

// Moved here from the kingdom turn's stand-ins: the hero turn's tests need heroes that walk.
void AI::HeroesMove( Heroes & hero )
{
    if ( !hero.GetPath().isValid() ) {
        if ( !hero.GetPath().empty() && MP2::isActionObject( hero.GetMapsObject(), hero.isShipMaster() ) ) {
            hero.Action( hero.GetIndex(), true );
        }
        return;
    }
    hero.SetMove( true );
    while ( !hero.isFreeman() && hero.isMoveEnabled() ) {
        hero.Move( true );
    }
    hero.SetMove( false );
}
