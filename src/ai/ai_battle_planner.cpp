#include "ai_battle_planner.h"

#include <algorithm>
#include <cstdint>

#include "ai.h"
#include "artifact.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_command.h"
#include "battle_tower.h"
#include "battle_troop.h"
#include "castle.h"
#include "difficulty.h"
#include "game.h"
#include "heroes.h"
#include "heroes_base.h"
#include "settings.h"

namespace {
    // A side this much stronger than its enemy never turns defensive; flyers reach the
    // enemy at once and so hold back only against closer odds.
    double defensiveStrengthFactor( const bool defendingCastle, const bool flying )
    {
        if ( defendingCastle ) {
            return flying ? 3.0 : 5.0;
        }
        return flying ? 6.0 : 10.0;
    }

    // Every speed of the analysis ignores whether the unit has moved this round, so that a
    // side's figures stay the same from the first unit's turn to the last.
    double unitSpeed( const Battle::Unit & unit )
    {
        return unit.GetSpeed( false, true );
    }
} // namespace

void AI::Normal::BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions )
{
    Battle::Board & board = *Battle::Arena::GetBoard();
    board.Reset();
    board.SetScanPassability( unit );

    Battle::Actions plan = _battlePlanner.planUnitTurn( arena, unit );

    // A lone spell leaves the unit's turn open: the arena asks again once the spell is
    // cast, and the unit then moves or strikes.
    const bool loneSpell = plan.size() == 1 && plan.front().GetType() == Battle::CommandType::SPELLCAST;
    actions.splice( actions.end(), plan );
    if ( !loneSpell ) {
        actions.emplace_back( Battle::CommandType::END_TURN, static_cast<int32_t>( unit.GetUID() ), -1, -1, -1 );
    }
}

void AI::Normal::HeroesPreBattle( HeroBase & hero, const bool isAttacking )
{
    if ( isAttacking ) {
        OptimizeTroopsOrder( hero.GetArmy() );
    }
}

Battle::Actions AI::BattlePlanner::planUnitTurn( Battle::Arena & arena, const Battle::Unit & currentUnit )
{
    if ( currentUnit.Modes( Battle::SPELL_BERSERKER ) ) {
        return berserkTurn( arena, currentUnit );
    }

    analyzeBattleState( arena, currentUnit );

    Battle::Actions actions;

    // A valuable hero that is outmatched flees, with one last spell when it may cast.
    if ( _commander != nullptr && _commander->isHeroes() && arena.CanRetreatOpponent( _myColor ) && checkRetreatCondition( *_commander ) ) {
        if ( isCommanderCanSpellcast( arena, _commander ) ) {
            const SpellChoice bestSpell = selectBestSpell( arena, currentUnit, true );
            if ( bestSpell.spellId != -1 ) {
                actions.emplace_back( Battle::CommandType::SPELLCAST, bestSpell.spellId, bestSpell.cell, -1, -1 );
            }
        }
        actions.emplace_back( Battle::CommandType::RETREAT, -1, -1, -1, -1 );
        return actions;
    }

    if ( isCommanderCanSpellcast( arena, _commander ) ) {
        const SpellChoice bestSpell = selectBestSpell( arena, currentUnit, false );
        if ( bestSpell.spellId != -1 ) {
            actions.emplace_back( Battle::CommandType::SPELLCAST, bestSpell.spellId, bestSpell.cell, -1, -1 );
            return actions;
        }
    }

    const size_t commandsBefore = actions.size();
    Battle::Arena::GetBoard()->SetPositionQuality( currentUnit );

    if ( currentUnit.isArchers() ) {
        actions.splice( actions.end(), archerDecision( arena, currentUnit ) );
    }
    else {
        const std::pair<int32_t, const Battle::Unit *> move =
            _defensiveTactics ? meleeUnitDefense( arena, currentUnit ) : meleeUnitOffense( arena, currentUnit );
        const int32_t uid = static_cast<int32_t>( currentUnit.GetUID() );
        const int32_t cell = move.first;
        const Battle::Unit * target = move.second;
        if ( cell != -1 ) {
            const int32_t reachable = arena.GetNearestReachableCell( currentUnit, cell );
            // A cell the unit cannot get nearer to gives no move at all.
            if ( reachable != -1 && reachable != currentUnit.GetHeadIndex() ) {
                actions.emplace_back( Battle::CommandType::MOVE, uid, reachable, -1, -1 );
            }
            if ( target != nullptr ) {
                const int32_t struckCell = Battle::Board::OptimalAttackTarget( currentUnit, *target, cell );
                actions.emplace_back( Battle::CommandType::ATTACK, uid, static_cast<int32_t>( target->GetUID() ), struckCell,
                                      Battle::Board::GetDirection( cell, struckCell ) );
            }
        }
    }

    if ( actions.size() == commandsBefore ) {
        actions.emplace_back( Battle::CommandType::SKIP, static_cast<int32_t>( currentUnit.GetUID() ), 1, -1, -1 );
    }
    return actions;
}

void AI::BattlePlanner::analyzeBattleState( const Battle::Arena & arena, const Battle::Unit & currentUnit )
{
    _myColor = currentUnit.GetCurrentColor();
    _commander = arena.getCommander( _myColor );
    const Battle::Force & friendlyForce = arena.getForce( _myColor );
    const Battle::Force & enemyForce = arena.getEnemyForce( _myColor );
    _randomGenerator = &arena.GetRandomGenerator();

    _considerRetreat = false;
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
        if ( enemy == nullptr || !enemy->isValid() ) {
            continue;
        }
        const double strength = enemy->GetStrength();
        _enemyArmyStrength += strength;
        if ( enemy->isArchers() ) {
            _enemyShooterStr += strength;
        }
        sumEnemySpeed += unitSpeed( *enemy ) * strength;
        enemyWeight += strength;
    }
    if ( enemyWeight > 0 ) {
        _enemyAverageSpeed = sumEnemySpeed / enemyWeight;
    }

    double sumSpeed = 0;
    double weight = 0;
    uint32_t unitsCounted = 0;
    for ( const Battle::Unit * unit : friendlyForce ) {
        if ( unit == nullptr || ( unit->GetCount() == 0 && unit->GetDead() == 0 ) ) {
            continue;
        }
        ++unitsCounted;
        const double strength = unit->GetStrength();
        sumSpeed += unitSpeed( *unit ) * strength;
        weight += strength;

        if ( unit->GetCount() == 0 ) {
            // A whole stack lost already: the battle is going badly enough to think of leaving.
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
    if ( unitsCounted < 4 ) {
        _considerRetreat = true;
    }

    // Standing towers shoot for the town's side every round; the walls halve the
    // attackers' shots unless their commander's artifact lifts the penalty.
    _attackingCastle = false;
    _defendingCastle = false;
    const Castle * castle = Battle::Arena::GetCastle();
    if ( castle != nullptr && Battle::Arena::isAnyTowerPresent() ) {
        double towersValue = 0;
        for ( const int type : { 2, 1, 4 } ) {
            const Battle::Tower * tower = Battle::Arena::GetTower( type );
            if ( tower != nullptr && tower->isValid() ) {
                // The tower as the striker: its value stays positive for its own side.
                towersValue += tower->GetScoreQuality( currentUnit );
            }
        }

        const HeroBase * siegeCommander = arena.GetForce1().GetCommander();
        const bool wallsHalveShots = siegeCommander == nullptr || !siegeCommander->hasArtifact( Artifact( Artifact::GOLDEN_BOW ) );

        if ( castle->GetColor() == _myColor ) {
            _defendingCastle = true;
            _myShooterStr += towersValue;
            if ( wallsHalveShots ) {
                _enemyShooterStr *= 0.5;
            }
        }
        else {
            _attackingCastle = true;
            _enemyShooterStr += towersValue;
            if ( wallsHalveShots ) {
                _myShooterStr *= 0.5;
            }
        }
    }

    // Spells hit from afar like shots, so the commanders' spell power counts as shooting.
    if ( _commander != nullptr && _myShooterStr > 1.0 ) {
        _myShooterStr += _commander->GetSpellcastStrength( _myArmyStrength );
    }
    const HeroBase * enemyCommander = arena.getEnemyCommander( _myColor );
    if ( enemyCommander != nullptr ) {
        _enemySpellStrength = enemyCommander->GetSpellcastStrength( _enemyArmyStrength );
        _enemyShooterStr += _enemySpellStrength;
    }

    // Holding back pays only against an enemy that cannot wear the side down from afar.
    _defensiveTactics = false;
    if ( _enemyArmyStrength > 0 ) {
        const double enemyShooterRatio = _enemyShooterStr / _enemyArmyStrength;
        const double factor = defensiveStrengthFactor( _defendingCastle, currentUnit.isFlying() );
        if ( _defendingCastle ) {
            _defensiveTactics = enemyShooterRatio < 0.375 && _myArmyStrength <= factor * _enemyArmyStrength;
        }
        else {
            _defensiveTactics =
                enemyShooterRatio < 0.75 && _enemyShooterStr < _myShooterStr && _myArmyStrength <= factor * _enemyArmyStrength;
        }
    }
}

uint64_t AI::BattlePlanner::highestDamageExpected( const Battle::Arena & arena, const Battle::Unit & currentUnit ) const
{
    uint64_t highest = 0;
    for ( const Battle::Unit * enemy : arena.getEnemyForce( _myColor ) ) {
        if ( enemy != nullptr && enemy->isValid() ) {
            highest = std::max( highest, enemy->CalculateMaxDamage( currentUnit ) );
        }
    }
    return highest;
}

bool AI::BattlePlanner::isHeroWorthSaving( const HeroBase & hero )
{
    if ( hero.isHeroes() && static_cast<const Heroes &>( hero ).GetLevel() > 2 ) {
        return true;
    }
    // Any artifact counts, the magic book included.
    return hero.GetBagArtifacts().CountArtifacts() > 0;
}

bool AI::BattlePlanner::isCommanderCanSpellcast( const Battle::Arena & arena, const HeroBase * commander ) const
{
    if ( commander == nullptr ) {
        return false;
    }
    if ( commander->isControlHuman() && !Settings::Get().BattleAutoSpellcast() ) {
        return false;
    }
    return commander->HaveSpellBook() && !commander->Modes( HeroBase::SPELL_CAST_THIS_ROUND ) && !arena.isSpellcastDisabled();
}

bool AI::BattlePlanner::checkRetreatCondition( const HeroBase & hero ) const
{
    // Only a hero may leave the battle; a captain stays with its town.
    if ( !hero.isHeroes() || hero.isControlHuman() ) {
        return false;
    }
    if ( static_cast<const Heroes &>( hero ).isLosingGame() ) {
        return false;
    }
    if ( !_considerRetreat ) {
        return false;
    }
    const double ratio = Difficulty::GetAIRetreatRatio( Game::getDifficulty() );
    return _enemyArmyStrength > ratio * _myArmyStrength && isHeroWorthSaving( hero );
}

bool AI::BattlePlanner::isUnitFaster( const Battle::Unit & currentUnit, const Battle::Unit & target )
{
    if ( currentUnit.isFlying() != target.isFlying() ) {
        return currentUnit.isFlying();
    }
    return target.GetSpeed() < currentUnit.GetSpeed();
}
