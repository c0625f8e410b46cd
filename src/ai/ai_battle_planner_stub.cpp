// TEMPORARY: the planner's analysis, enough for the spell valuation and its tests until
// the full planner lands; delete this file when ai_battle_planner.cpp defines it.
#include "ai_battle_planner.h"

#include <algorithm>
#include <cstdint>

#include "artifact.h"
#include "battle_arena.h"
#include "battle_tower.h"
#include "battle_troop.h"
#include "castle.h"
#include "heroes_base.h"

// Sizes up both sides for the unit about to act and leaves the figures in the planner's fields,
// where the spell valuation and the choice of tactics read them. Army strengths and raw shooter
// strengths are summed first, then the castle shifts the shooter figures, then the commanders'
// spell strength is added. The defensive choice comes last because it rests on all of these. Run
// it before asking the planner for a valuation, and again once the battle has changed.
void AI::BattlePlanner::analyzeBattleState( const Battle::Arena & arena, const Battle::Unit & currentUnit )
{
    _myColor = currentUnit.GetCurrentColor();
    _commander = arena.getCommander( _myColor );
    const Battle::Force & friendlyForce = arena.getForce( _myColor );
    const Battle::Force & enemyForce = arena.getEnemyForce( _myColor );
    _randomGenerator = &arena.GetRandomGenerator();

    _highestDamageExpected = 0;
    _considerRetreat = false;
    // The loops below add to these sums, so a figure left from an earlier turn would be counted
    // twice.
    _myArmyStrength = 0;
    _enemyArmyStrength = 0;
    _myShooterStr = 0;
    _enemyShooterStr = 0;
    _myArmyAverageSpeed = 0;
    _enemyAverageSpeed = 0;
    _enemySpellStrength = 0;

    double sumEnemySpeed = 0;
    double enemyWeight = 0;
    for ( const Battle::Unit * enemy : enemyForce ) {
        if ( !enemy->isValid() ) {
            continue;
        }
        const double strength = enemy->GetStrength();
        _enemyArmyStrength += strength;
        if ( enemy->isArchers() ) {
            _enemyShooterStr += strength;
        }
        // Capped while still 64 bits wide: cast directly, a damage of 4294967296 would wrap to 0.
        _highestDamageExpected = std::max<uint32_t>(
            _highestDamageExpected, static_cast<uint32_t>( std::min<uint64_t>( enemy->CalculateMaxDamage( currentUnit ), UINT32_MAX ) ) );
        // Speeds are weighted by strength: 100 at speed 4 and 300 at speed 6 average 2200 / 400 =
        // 5.5.
        sumEnemySpeed += enemy->GetSpeed( false, true ) * strength;
        enemyWeight += strength;
    }
    if ( enemyWeight > 0 ) {
        _enemyAverageSpeed = sumEnemySpeed / enemyWeight;
    }

    double sumSpeed = 0;
    double weight = 0;
    uint32_t counted = 0;
    for ( const Battle::Unit * unit : friendlyForce ) {
        if ( unit->GetCount() == 0 && unit->GetDead() == 0 ) {
            _myArmyStrength += unit->GetStrength();
            continue;
        }
        ++counted;
        const double strength = unit->GetStrength();
        sumSpeed += unit->GetSpeed( false, true ) * strength;
        weight += strength;
        // A stack wiped out still counts towards the four below, but adds nothing to army or
        // shooter strength.
        if ( unit->GetCount() == 0 ) {
            _considerRetreat = true;
            continue;
        }
        _myArmyStrength += strength;
        if ( unit->isArchers() ) {
            _myShooterStr += strength;
        }
    }
    if ( weight > 0 ) {
        _myArmyAverageSpeed = sumSpeed / weight;
    }
    if ( counted < 4 ) {
        _considerRetreat = true;
    }

    _attackingCastle = false;
    _defendingCastle = false;
    const Castle * castle = Battle::Arena::GetCastle();
    // With no tower present both castle flags stay false, and the open-field limits below apply.
    if ( castle != nullptr && Battle::Arena::isAnyTowerPresent() ) {
        double towers = 0;
        for ( const int type : { Battle::TOWER_MAIN, Battle::TOWER_LEFT, Battle::TOWER_RIGHT } ) {
            const Battle::Tower * tower = Battle::Arena::GetTower( type );
            if ( tower != nullptr && tower->isValid() ) {
                towers += tower->GetScoreQuality( currentUnit );
            }
        }
        const HeroBase * attackerCommander = arena.GetForce1().GetCommander();
        const bool goldenBow = attackerCommander != nullptr && attackerCommander->hasArtifact( Artifact( Artifact::GOLDEN_BOW ) );
        // Force 1 is the attacker, and without a commander it has no bow to lift the penalty.
        const double penalty = goldenBow ? 1.0 : 0.5;
        if ( castle->GetColor() == _myColor ) {
            _defendingCastle = true;
            _myShooterStr += towers;
            _enemyShooterStr *= penalty;
        }
        else {
            _attackingCastle = true;
            _enemyShooterStr += towers;
            _myShooterStr *= penalty;
        }
    }

    // Tested after the halving: shooters worth 1.6 before the walls count 0.8 here and bring no
    // spell strength. The enemy's is added without such a test.
    if ( _commander != nullptr && _myShooterStr > 1.0 ) {
        _myShooterStr += _commander->GetSpellcastStrength( _myArmyStrength );
    }
    if ( const HeroBase * enemyCommander = arena.getEnemyCommander( _myColor ); enemyCommander != nullptr ) {
        _enemySpellStrength = enemyCommander->GetSpellcastStrength( _enemyArmyStrength );
        _enemyShooterStr += _enemySpellStrength;
    }

    _defensiveTactics = false;
    if ( _enemyArmyStrength > 0 ) {
        const double enemyShooterShare = _enemyShooterStr / _enemyArmyStrength;
        const bool flying = currentUnit.isFlying();
        if ( _defendingCastle ) {
            // Enemy shooters of 300 in an army of 1000 give 0.3, so a walker holds back until its
            // own side exceeds 5000, a flyer 3000.
            _defensiveTactics = enemyShooterShare < 0.375 && _myArmyStrength <= ( flying ? 3 : 5 ) * _enemyArmyStrength;
        }
        else {
            _defensiveTactics =
                enemyShooterShare < 0.75 && _enemyShooterStr < _myShooterStr && _myArmyStrength <= ( flying ? 6 : 10 ) * _enemyArmyStrength;
        }
    }
}
