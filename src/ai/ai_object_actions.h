// The visits of computer heroes. AI::HeroesAction (ai.h) picks the handler of the object a
// hero reached; each handler changes the world as the human visit of the object does, with
// the computer's own choice made in advance and without any message, sound or wait. Fades
// and view changes happen only where a human observer could see the hero.
//
// Main thread only. Every handler takes a hero of a computer kingdom standing on or next to
// the object at the map index.
#pragma once

#include <cstdint>

#include "math_base.h"
#include "mp2.h"

class Heroes;

namespace Battle {
    struct Result;
}

namespace AI {
    // The beaten hero leaves the map: freed with the outcome bits of its side, with the colour
    // that beat it recorded. Shown (centred view, the sound when asked, a fade in place) only
    // to a human observer who sees the hero.
    void AIBattleLose( Heroes & hero, const Battle::Result & result, bool attacker, int killerColor, const norvane::Point * centre,
                       bool playSound );

    // Two heroes of one kingdom meet: the one with the higher stats value takes the other's
    // strongest troops and the better artifacts; equal values favour the second.
    void AIMeeting( Heroes & hero1, Heroes & hero2 );

    // The primary skill (1 attack to 4 knowledge) an arena teaches a computer hero when any
    // skill may be chosen: what the hero's race needs most, else a random one.
    int AISelectPrimarySkill( const Heroes & hero );

    // A whirlpool's toll on the army: one time in three its weakest troop loses half of its
    // hit points (a lone creature is lost); an army of one single creature is spared.
    void AIWhirlpoolTroopLoseEffect( Heroes & hero );

    // Object handlers, by the objects they serve.
    void AIToCoast( Heroes & hero, int32_t index );
    void AIToBoat( Heroes & hero, int32_t index );
    void AIToTeleports( Heroes & hero, int32_t index );
    void AIToWhirlpools( Heroes & hero, int32_t index );
    void AIToHeroes( Heroes & hero, int32_t index );
    void AIToCastle( Heroes & hero, int32_t index );

    void AIToTreasureChest( Heroes & hero, MP2::MapObjectType type, int32_t index );
    void AIToPickupResource( Heroes & hero, MP2::MapObjectType type, int32_t index );
    void AIToSkeleton( Heroes & hero, MP2::MapObjectType type, int32_t index );
    void AIToWagon( Heroes & hero, int32_t index );
    void AIToObjectResource( Heroes & hero, MP2::MapObjectType type, int32_t index );
    void AIToFlotSam( Heroes & hero, int32_t index );
    void AIToShipwreckSurvivor( Heroes & hero, MP2::MapObjectType type, int32_t index );
    void AIToArtifact( Heroes & hero, int32_t index );

    void AIToCaptureObject( Heroes & hero, MP2::MapObjectType type, int32_t index );
    void AIToMonster( Heroes & hero, int32_t index );
    void AIToDwellingJoinMonster( Heroes & hero, int32_t index );
    void AIToDwellingRecruitMonster( Heroes & hero, MP2::MapObjectType type, int32_t index );
    void AIToDwellingBattleMonster( Heroes & hero, int32_t index );
    void AIToPoorMoraleObject( Heroes & hero, MP2::MapObjectType type, int32_t index );
    void AIToPyramid( Heroes & hero, int32_t index );
    void AIToDaemonCave( Heroes & hero, int32_t index );
    void AIToUpgradeArmyObject( Heroes & hero, MP2::MapObjectType type );
    void AIToJail( Heroes & hero, int32_t index );

    void AIToSign( Heroes & hero, int32_t index );
    void AIToGoodMoraleObject( Heroes & hero, MP2::MapObjectType type, int32_t index );
    void AIToGoodLuckObject( Heroes & hero, int32_t index );
    void AIToExperienceObject( Heroes & hero, int32_t index );
    void AIToPrimarySkillObject( Heroes & hero, MP2::MapObjectType type, int32_t index );
    void AIToShrine( Heroes & hero, int32_t index );
    void AIToXanadu( Heroes & hero, int32_t index );
    void AIToTreeKnowledge( Heroes & hero, int32_t index );
    void AIToArtesianSpring( Heroes & hero, MP2::MapObjectType type, int32_t index );
    void AIToWitchsHut( Heroes & hero, int32_t index );
    void AIToMagicWell( Heroes & hero, int32_t index );
    void AIToStables( Heroes & hero, MP2::MapObjectType type, int32_t index );
    void AIToSirens( Heroes & hero, MP2::MapObjectType type, int32_t index );

    void AIToObelisk( Heroes & hero, int32_t index );
    void AIToMagellanMaps( Heroes & hero, MP2::MapObjectType type, int32_t index );
    void AIToObservationTower( Heroes & hero, int32_t index );
    void AIToHutMagi( Heroes & hero, MP2::MapObjectType type, int32_t index );
    void AIToAlchemistTower( Heroes & hero );
    void AIToBarrier( Heroes & hero, int32_t index );
    void AIToTravellersTent( Heroes & hero, int32_t index );
    void AIToEvent( Heroes & hero, int32_t index );
} // namespace AI
