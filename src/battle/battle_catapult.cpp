/*
 * Turns the commander's ballistics skill and artifact into a number of shots, a chance of double
 * damage and the ability to miss, then draws targets, damage and hits. The constructor settles the
 * three values and nothing here changes them later. The generator is held by reference, so even
 * the const methods advance the battle's random sequence, and adding or reordering calls changes
 * the shots that follow.
 */
#include "battle_catapult.h"

#include <vector>

#include "artifact.h"
#include "battle_arena.h"
#include "heroes_base.h"
#include "rand.h"
#include "skill.h"

Battle::Catapult::Catapult( const HeroBase & commander, Rand::DeterministicRandomGenerator & randomGenerator )
    : _randomGenerator( randomGenerator )
{
    switch ( commander.GetLevelSkill( Skill::Secondary::BALLISTICS ) ) {
        case Skill::Level::BASIC:
            _doubleDamageChance = 50;
            _canMiss = false;
            break;
        case Skill::Level::ADVANCED:
            _shots = 2;
            _doubleDamageChance = 50;
            _canMiss = false;
            break;
        case Skill::Level::EXPERT:
            _shots = 2;
            _doubleDamageChance = 100;
            _canMiss = false;
            break;
        // Any other level keeps the member defaults: one shot, a 25 in 100 chance of double
        // damage, and shots that can miss.
        default:
            break;
    }

    const Artifact ballista( Artifact::BALLISTA_OF_QUICKNESS );
    if ( commander.hasArtifact( ballista ) ) {
        _shots += ballista.ExtraValue();
    }
}

uint32_t Battle::Catapult::GetDamage() const
{
    // Returning before the draw leaves the generator where it was, unlike at the other skill
    // levels.
    if ( _doubleDamageChance == 100 ) {
        return 2;
    }
    // With a chance of 25, draws of 1 to 25 do 2 damage and 26 to 100 do 1.
    return _randomGenerator.Get( 1, 100 ) <= _doubleDamageChance ? 2 : 1;
}

bool Battle::Catapult::IsNextShotHit() const
{
    // A miss one time in four.
    return !_canMiss || _randomGenerator.Get( 1, 20 ) > 5;
}

int Battle::Catapult::GetTarget( const CastleTargetValues & values ) const
{
    std::vector<int> targets;
    targets.reserve( 4 );

    for ( const int wall : { CAT_WALL1, CAT_WALL2, CAT_WALL3, CAT_WALL4 } ) {
        if ( values[wall] != 0 ) {
            targets.push_back( wall );
        }
    }
    // Each group is looked at only when the one before it gave no target, so a single standing
    // wall keeps the turrets, bridge and main tower from being chosen.
    if ( targets.empty() ) {
        for ( const int turret : { CAT_TOWER1, CAT_TOWER2 } ) {
            if ( values[turret] != 0 ) {
                targets.push_back( turret );
            }
        }
    }
    if ( targets.empty() ) {
        if ( values[CAT_BRIDGE] != 0 ) {
            targets.push_back( CAT_BRIDGE );
        }
        else if ( values[CAT_CENTRAL_TOWER] != 0 ) {
            targets.push_back( CAT_CENTRAL_TOWER );
        }
    }

    // A single target still takes its draw, so that the generator moves on the same way.
    return targets.empty() ? 0 : _randomGenerator.Get( targets );
}

norvane::Point Battle::Catapult::GetTargetPosition( const int target, const bool hit )
{
    struct Landing
    {
        norvane::Point hit;
        norvane::Point miss;
    };
    // The rows follow the target numbers from CAT_WALL1 to CAT_CENTRAL_TOWER, because the target
    // minus CAT_WALL1 is the row index; the two must change together.
    static const Landing landings[] = {
        { { 475, 45 }, { 495, 105 } },  // first wall
        { { 420, 115 }, { 460, 175 } }, // second wall
        { { 415, 280 }, { 455, 280 } }, // third wall
        { { 490, 390 }, { 530, 390 } }, // fourth wall
        { { 430, 40 }, { 490, 120 } },  // left turret
        { { 430, 300 }, { 490, 340 } }, // right turret
        { { 400, 195 }, { 450, 235 } }, // bridge
        { { 580, 160 }, { 610, 320 } }, // main tower
    };
    if ( target < CAT_WALL1 || target > CAT_CENTRAL_TOWER ) {
        return {};
    }
    const Landing & landing = landings[target - CAT_WALL1];
    return hit ? landing.hit : landing.miss;
}
