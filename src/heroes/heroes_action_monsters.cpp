#include "heroes_action.h"

#include "army.h"
#include "heroes.h"
#include "maps_tiles.h"
#include "monster.h"
#include "troop.h"

// Placeholders until the visits of these objects are written.
void ActionToMonster( Heroes & /* hero */, int32_t /* tileIndex */ ) {}

void RecruitMonsterFromTile( Heroes & /* hero */, Maps::Tiles & /* tile */, const std::string & /* header */, const Troop & /* troop */,
                             bool /* removeWhenEmpty */ )
{}

void ActionToDwellingJoinMonster( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToDwellingRecruitMonster( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToDwellingBattleMonster( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToAncientLamp( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToJail( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

bool ActionToUpgradeArmy( Army & /* army */, const Monster & /* monster */, std::string & /* names */, std::string & /* upgradedNames */,
                          bool /* isLast */ )
{
    return false;
}

void ActionToUpgradeArmyObject( Heroes & /* hero */, MP2::MapObjectType /* type */, const std::string & /* text */ ) {}
