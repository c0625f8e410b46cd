// What happens when a hero reaches a tile with something to act on: Heroes::Action picks
// the handler of the tile's object below, and BattleLose ends a hero beaten in any of
// them. Handlers are free functions; they run on the main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialog.h"
#include "localevent.h"
#include "mp2.h"

class Army;
class BagArtifacts;
class Castle;
class Funds;
class Heroes;
class Monster;
class Troop;

namespace Maps {
    class Tiles;
}

namespace norvane {
    class DialogElement;
}

namespace norvane {
    class Image;
}

namespace Battle {
    struct Result;
}

// The handler the dispatcher runs for an object code, by name; null when the code has
// none (parts of objects, random objects replaced on loading, non-action twins). A
// whirlpool's handler runs only when the hero ends its move on it.
const char * ObjectActionHandlerName( MP2::MapObjectType objectType );

// Held by a handler from the battle it starts to the experience the battle brings: a window close at any moment of
// the fight, its windows and the level-up after it included, waits for the adventure screen, which asks it once the
// player is back there. Meanwhile the battle stays in its players' hands. A computer's turn keeps closes already.
class HeroFightScope : public KeepCloseScope
{
public:
    HeroFightScope() : KeepCloseScope( true ) {}
};

// The hero fights the guards the tile stands for; the tile's own contents do not change. True when the hero won (and
// gained the battle's experience); a lost hero is gone.
bool FightTileGuards( Heroes & hero, const Maps::Tiles & tile, int32_t tileIndex );

// Frees a hero that lost a battle, with the loser's outcome bits of its side, and records
// the colour that beat it (0 for neutral monsters).
void BattleLose( Heroes & hero, const Battle::Result & result, bool isAttacker, int killerColor );

// The state changes of visits that a computer hero's visit makes too, without the boxes,
// sounds and fades around them.
// Frees the beaten hero with the outcome bits of its side and records who beat it.
void ReleaseBeatenHero( Heroes & hero, const Battle::Result & result, bool isAttacker, int killerColor );
// The town goes over to the hero's kingdom and is recorded as its capture.
void CaptureTown( const Heroes & hero, Castle & town, int32_t tileIndex );
// A wandering stack that beat the hero stays with its survivors, and no longer for free.
void KeepMonsterSurvivors( Maps::Tiles & tile, const Army & monsters, const Monster & monster );
// The guards of a capturable object that survived a fight stay on guard.
void KeepCaptureGuardSurvivors( int32_t tileIndex, const Army & guards );
// The object takes the hero's colour; an abandoned mine is a working mine again.
void CaptureObjectForHero( Heroes & hero, MP2::MapObjectType type, Maps::Tiles & tile );
// A guarded dwelling whose guards were beaten belongs to the hero's kingdom and opens.
void ConquerDwelling( const Heroes & hero, Maps::Tiles & tile );
// The experience a chest's gold buys when it goes to the peasants.
uint32_t TreasureChestExperience( uint32_t gold );
// The experience that takes the hero to its next level; 0 past the last reachable one.
uint32_t ExperienceToNextLevel( const Heroes & hero );
bool IsAdmittedToXanadu( const Heroes & hero );
// The primary skill a skill school teaches; 0 for any other object.
int PrimarySkillOfObject( MP2::MapObjectType type );
// The move points a morale object adds besides its morale.
uint32_t MovePointsOfMoraleObject( MP2::MapObjectType type );
// The creatures an upgrade site upgrades; empty for any other object.
std::vector<Monster> MonstersUpgradedAt( MP2::MapObjectType type );
// The artifacts of the bag that the alchemist's tower takes, and their removal.
uint32_t CountAlchemistArtifacts( const BagArtifacts & bag );
void RemoveAlchemistArtifacts( BagArtifacts & bag );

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

// The message boxes of object visits, with the object's name (`MP2::StringObject(type, 1)`)
// as their usual header. The plain box shows the text in the normal font; the boxes with
// pictures show the header in yellow and the text in white above their elements, or above
// one picture per resource of the funds. Each returns the button pressed.
int ShowObjectMessage( const std::string & header, const std::string & text, int buttons = Dialog::BUTTONS_OK );
int ShowObjectMessage( const std::string & header, const std::string & text, const std::vector<const norvane::DialogElement *> & elements,
                       int buttons = Dialog::BUTTONS_OK );
int ShowObjectMessage( const std::string & header, const std::string & text, const Funds & funds, int buttons = Dialog::BUTTONS_OK );
// A question with YES and NO; true for YES.
bool AskObjectQuestion( const std::string & header, const std::string & text );

// Removes the tile's object the way every visit does: the object fades out over the map
// before the tile is drawn empty, with its quantities cleared unless told to keep them.
void RemoveObjectWithFade( Maps::Tiles & tile, bool clearQuantities = true );

// Monsters, dwellings, the genie lamp, the jail and the army upgrade sites.
void ActionToMonster( Heroes & hero, int32_t tileIndex );
void RecruitMonsterFromTile( Heroes & hero, Maps::Tiles & tile, const std::string & header, const Troop & troop, bool removeWhenEmpty );
void ActionToDwellingJoinMonster( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToDwellingRecruitMonster( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToDwellingBattleMonster( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToAncientLamp( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToJail( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
bool ActionToUpgradeArmy( Army & army, const Monster & monster, std::string & names, std::string & upgradedNames, bool isLast );
void ActionToUpgradeArmyObject( Heroes & hero, MP2::MapObjectType type, const std::string & text );
// The picture of an upgrade site's message: one framed cell per upgraded creature on its
// race's backdrop, two cells a row; empty without the frame sprite.
norvane::Image BuildUpgradedMonstersPicture( const std::vector<Monster> & monsters );

// Signs, towers, maps, obelisks, the oracle, the magi, barriers, tents and the alchemist.
void ActionToSign( Heroes & hero, int32_t tileIndex );
void ActionToObservationTower( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToMagellanMaps( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToObelisk( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToOracle( Heroes & hero, MP2::MapObjectType type );
void ActionToHutMagi( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToEyeMagi( Heroes & hero, MP2::MapObjectType type );
void ActionToBarrier( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToTravellersTent( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToAlchemistsTower( Heroes & hero );

// Mines, sawmills, labs, lighthouses and abandoned mines.
void ActionToCaptureObject( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToAbandoneMine( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );

// Treasures and pickups.
void ActionToPickupResource( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToSkeleton( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToWagon( Heroes & hero, int32_t tileIndex );
void ActionToFlotSam( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToShipwreckSurvivor( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToArtifact( Heroes & hero, int32_t tileIndex );
void ActionToTreasureChest( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToObjectResource( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );

// Objects that bless a hero: morale, luck, experience, skills, spells and spell points.
void ActionToGoodMoraleObject( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToGoodLuckObject( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToExperienceObject( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToPrimarySkillObject( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToShrine( Heroes & hero, int32_t tileIndex );
void ActionToWitchsHut( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToTreeKnowledge( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToMagicWell( Heroes & hero, int32_t tileIndex );
void ActionToArtesianSpring( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToXanadu( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToArena( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToStables( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToSirens( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );

// Guarded sites, map events and the sphinx.
void ActionToPoorMoraleObject( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToDaemonCave( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToPyramid( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
void ActionToEvent( Heroes & hero, int32_t tileIndex );
void ActionToSphinx( Heroes & hero, MP2::MapObjectType type, int32_t tileIndex );
