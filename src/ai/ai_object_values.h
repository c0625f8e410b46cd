// What a computer hero thinks of one object of the map: whether it may and should visit
// it now, and the parts of its worth that other choices share. The worth itself is
// AI::Normal::getObjectValue (ai.h), which picks the hunter's or the fighter's view by
// the hero's AI role.
//
// Everything here only reads the world; nothing is kept between calls. Main thread only.
#pragma once

#include <cstdint>

class AIWorldPathfinder;
class Army;
class Heroes;

// Whether the hero may and should visit the object whose action tile is at the index.
// The pathfinder is the one the hero's targets are chosen with; the stables read the
// way there from it.
bool HeroesValidObject( const Heroes & hero, int32_t index, const AIWorldPathfinder & pathfinder );

// Whether the hero should head for the town whose entrance is at the index: an own town
// with a free entrance, or an enemy town the hero's army can take.
bool AIShouldVisitCastle( const Heroes & hero, int32_t index );

// How much stronger the army grows when all its creatures of that monster are upgraded;
// 0 when it has none or they cannot be upgraded.
double getMonsterUpgradeValue( const Army & army, int monsterId );

namespace AI {
    // What an own town is worth to a hero who would visit it: what the town has to give
    // him, or the ignore value when that is too little to be worth the walk. Fighters
    // count half of it.
    double ownTownValue( double visitValue, double ignoreValue, bool isFighter );
} // namespace AI
