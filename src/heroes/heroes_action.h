// What happens when a hero reaches a tile with something to act on: Heroes::Action picks
// the handler of the tile's object below, and BattleLose ends a hero beaten in any of
// them. Handlers are free functions; they run on the main thread only.
#pragma once

#include <cstdint>

#include "math_base.h"
#include "mp2.h"

class Heroes;
class Troop;

namespace Battle {
    struct Result;
}

// The handler the dispatcher runs for an object code, by name; null when the code has
// none (parts of objects, random objects replaced on loading, non-action twins). A
// whirlpool's handler runs only when the hero ends its move on it.
const char * ObjectActionHandlerName( MP2::MapObjectType objectType );

// Frees a hero that lost a battle, with the loser's outcome bits of its side, and records
// the colour that beat it (0 for neutral monsters).
void BattleLose( Heroes & hero, const Battle::Result & result, bool isAttacker, int killerColor );

// The hero's fade on the map, sliding by the pixel offset, and the checks of a hero put
// on a new tile (guards, events). Both are recorded on the adventure screen for now;
// the hero's animated fades and new-position checks take their place.
void FadeHeroOnMap( Heroes & hero, bool fadeOut, const norvane::Point & offset );
void HeroNewPositionChecks( Heroes & hero, bool allowMonsterAttack );

// Towns, heroes, boats, coasts, stone liths and whirlpools.
void ActionToCastle( Heroes & hero, int32_t tileIndex );
void ActionToHeroes( Heroes & hero, int32_t tileIndex );
void ActionToBoat( Heroes & hero, int32_t tileIndex );
void ActionToCoast( Heroes & hero, int32_t tileIndex );
void ActionToTeleports( Heroes & hero, int32_t tileIndex );
void ActionToWhirlpools( Heroes & hero, int32_t tileIndex );
void ActionToTradingPost( Heroes & hero );

// The weakest troop's loss when a whirlpool engulfs the ship: half of its hit points,
// a lone creature whole.
void ApplyWhirlpoolLoss( Troop & troop );
