// TEMPORARY (aitarget): stand-ins for what the other computer-opponent helpers build,
// just enough for the hero turn to run. Deleted at merge.
#include "ai.h"
#include "ai_hero_move.h"
#include "heroes.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "world.h"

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
