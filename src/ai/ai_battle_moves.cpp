/*
 * Decides what one battle unit does with its turn: shoot, strike, approach, guard, retreat or run
 * berserk. The helpers weigh the cells around a target and compare the outcomes; the planner
 * methods build on them and return either finished actions or a pair of cell and target, where a
 * null target means walking only. Cell qualities and move distances are read here but not
 * computed, so the board and the arena must have been prepared for the unit in question first.
 * Ties are broken by seeded shuffles, which makes the order of calls part of the result.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "ai.h"
#include "ai_battle_planner.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_command.h"
#include "battle_troop.h"
#include "monster_info.h"
#include "rand.h"

namespace {
    // Qualities are written as signed values into the cells' unsigned field.
    double cellQuality( const int32_t index )
    {
        const Battle::Cell * cell = Battle::Board::GetCell( index );
        // The inner cast brings the sign back: a stored 4294967295 reads as -1 and not as a huge
        // bonus. An index without a cell counts as 0, like a cell without a quality.
        return cell == nullptr ? 0.0 : static_cast<double>( static_cast<int32_t>( cell->GetQuality() ) );
    }

    // The steps from the cell to the nearest cell of the unit.
    uint32_t distanceToUnit( const int32_t index, const Battle::Unit & unit )
    {
        uint32_t distance = Battle::Board::GetDistance( index, unit.GetHeadIndex() );
        const int32_t tail = unit.GetTailIndex();
        // Only a unit that covers two cells has a tail; for the others the distance to the head is
        // the answer.
        if ( tail != -1 ) {
            distance = std::min( distance, Battle::Board::GetDistance( index, tail ) );
        }
        return distance;
    }

    // The colour is that of the side asking, not of the enemies wanted.
    Battle::Units livingEnemies( const Battle::Arena & arena, const int color )
    {
        return Battle::Units( arena.getEnemyForce( color ), true );
    }

    // The unit's score against the target; the board's quality pass has mostly scored the
    // enemies of the unit it plans for already.
    double scoreAgainst( const Battle::Unit & attacker, const Battle::Unit & target )
    {
        const Battle::Board * board = Battle::Arena::GetBoard();
        const std::optional<int32_t> scored = board != nullptr ? board->GetScoredQuality( attacker, target ) : std::nullopt;
        // Without a board, or for a pair the board has not scored, the attacker works the score
        // out itself.
        return static_cast<double>( scored ? *scored : attacker.GetScoreQuality( target ) );
    }

    // A plain strike is worth the same from every cell; only one that reaches past the target
    // depends on where it comes from.
    bool strikeValueDependsOnCell( const Battle::Unit & attacker )
    {
        return attacker.isDoubleCellAttack() || attacker.isAllAdjacentCellsAttack();
    }

    // Whether the outcome wins against the empty start and every other candidate whichever
    // comes first, and none of them wins against it: then every order picks it.
    bool beatsEveryOther( const AI::MeleeAttackOutcome & winner, const std::vector<AI::MeleeAttackOutcome> & candidates )
    {
        // pickInOrder starts from an empty outcome, so a candidate that does not improve on that
        // is never picked, however it compares with the rest.
        if ( !AI::IsOutcomeImproved( winner, AI::MeleeAttackOutcome() ) ) {
            return false;
        }
        // Both directions are checked because equal cells win neither way: two cells with position
        // 10 and attack value 5 leave the matter open, and the order has to decide.
        return std::all_of( candidates.begin(), candidates.end(), [&winner]( const AI::MeleeAttackOutcome & other ) {
            return other.fromIndex == winner.fromIndex ||
                   ( AI::IsOutcomeImproved( winner, other ) && !AI::IsOutcomeImproved( other, winner ) );
        } );
    }

    // The pick keeps the first of equals among the cells in the order given.
    AI::MeleeAttackOutcome pickInOrder( const std::vector<AI::MeleeAttackOutcome> & candidates, const Battle::Indexes & order )
    {
        // Cells of the order without a candidate are passed over. If no candidate improves on the
        // empty outcome, that outcome is returned, with -1 as its cell.
        AI::MeleeAttackOutcome best;
        for ( const int32_t index : order ) {
            const auto candidate = std::find_if( candidates.begin(), candidates.end(),
                                                 [index]( const AI::MeleeAttackOutcome & outcome ) { return outcome.fromIndex == index; } );
            if ( candidate != candidates.end() && AI::IsOutcomeImproved( *candidate, best ) ) {
                best = *candidate;
            }
        }
        return best;
    }

    // The cells around one target as the planner weighs them, before a shuffle breaks ties.
    struct AttackCells
    {
        // Holds the impassable cells as well, unlike the candidates. The shuffle runs over this
        // whole list, so leaving cells out would change the order a given seed produces.
        Battle::Indexes around;
        std::vector<AI::MeleeAttackOutcome> candidates;
        // The seed of the shuffle.
        uint32_t seed{ 0 };
        // The pick, when the order of the cells cannot change it.
        std::optional<AI::MeleeAttackOutcome> settled;
    };

    // Collects an outcome for every passable cell around the target and settles the pick at once
    // if the order of the cells cannot matter. Otherwise the caller has to shuffle the cells with
    // the stored seed and pick again.
    AttackCells weighAttackCells( const Battle::Arena & arena, const Battle::Unit & attacker, const Battle::Unit & target,
                                  Rand::DeterministicRandomGenerator & randomGenerator )
    {
        // Cells of equal worth are told apart by the battle's own generator, so the choice repeats.
        AttackCells cells;
        cells.around = Battle::Board::GetAroundIndexes( target );
        // The seed moves on for every target, whether or not its shuffle is needed later. From
        // seed 100, three targets get 101, 102 and 103, so a settled target does not shift the
        // seeds of those after it.
        randomGenerator.UpdateSeed( randomGenerator.GetSeed() + 1 );
        cells.seed = randomGenerator.GetSeed();

        const bool valueDependsOnCell = strikeValueDependsOnCell( attacker );
        std::optional<double> plainValue;
        cells.candidates.reserve( cells.around.size() );
        for ( const int32_t index : cells.around ) {
            if ( !arena.hexIsPassable( index ) ) {
                continue;
            }
            // Worked out once, at the first passable cell, and shared by the rest; a target with
            // no passable cell around it costs no scoring.
            if ( !valueDependsOnCell && !plainValue ) {
                plainValue = scoreAgainst( attacker, target );
            }
            AI::MeleeAttackOutcome candidate;
            candidate.fromIndex = index;
            candidate.positionValue = cellQuality( index );
            candidate.attackValue = valueDependsOnCell ? Battle::Board::OptimalAttackValue( attacker, target, index ) : *plainValue;
            candidate.canAttackNow = Battle::Board::CanAttackUnitFromPosition( attacker, target, index );
            cells.candidates.push_back( candidate );
        }

        // The order of the cells only counts when no cell beats every other outright; the
        // shuffle is left out otherwise, as it would change nothing (it draws from a
        // generator of its own).
        const AI::MeleeAttackOutcome unshuffled = pickInOrder( cells.candidates, cells.around );
        // A cell of -1 means that no candidate improved on the empty outcome. No other order could
        // change that, so the empty outcome is final too.
        if ( unshuffled.fromIndex == -1 || beatsEveryOther( unshuffled, cells.candidates ) ) {
            cells.settled = unshuffled;
        }
        return cells;
    }

    int32_t uidOf( const Battle::Unit & unit )
    {
        return static_cast<int32_t>( unit.GetUID() );
    }

    // The move towards the cell, unless the unit already stands as near as it can get.
    void addMoveTowards( const Battle::Arena & arena, const Battle::Unit & unit, const int32_t cell, Battle::Actions & actions )
    {
        // Adds nothing when no cell can be reached, so callers may end up with an empty list of
        // actions.
        const int32_t reachable = arena.GetNearestReachableCell( unit, cell );
        if ( reachable != -1 && reachable != unit.GetHeadIndex() ) {
            actions.emplace_back( Battle::CommandType::MOVE, uidOf( unit ), reachable, -1, -1 );
        }
    }
} // namespace

bool AI::ValueHasImproved( const double primary, const double bestPrimary, const double secondary, const double bestSecondary )
{
    // The secondary value counts once the primaries are within the margin, even if the new primary
    // is slightly lower: 9.9995 with 5 improves on 10 with 3. In reverse, 10 with 3 also improves
    // on 9.9995 with 5, as its primary is higher, so for such close values the order of comparison
    // decides.
    return primary > bestPrimary || ( std::fabs( bestPrimary - primary ) < AI::equalityMargin && secondary > bestSecondary );
}

bool AI::IsOutcomeImproved( const MeleeAttackOutcome & newOutcome, const MeleeAttackOutcome & previous )
{
    // Being able to strike this turn outranks any value: a cell of quality 0 that allows it beats
    // one of quality 50 that does not.
    if ( newOutcome.canAttackNow != previous.canAttackNow ) {
        return newOutcome.canAttackNow;
    }
    return ValueHasImproved( newOutcome.positionValue, previous.positionValue, newOutcome.attackValue, previous.attackValue );
}

// Moves the generator's seed on by one even when no shuffle follows. An added, dropped or
// reordered call therefore changes how later ties are broken in the same battle.
AI::MeleeAttackOutcome AI::BestAttackOutcome( const Battle::Arena & arena, const Battle::Unit & attacker, const Battle::Unit & target,
                                              Rand::DeterministicRandomGenerator & randomGenerator )
{
    AttackCells cells = weighAttackCells( arena, attacker, target, randomGenerator );
    if ( cells.settled ) {
        return *cells.settled;
    }
    Rand::ShuffleWithSeed( cells.around, cells.seed );
    return pickInOrder( cells.candidates, cells.around );
}

// Returns one outcome per target in the same order, so outcomes[i] belongs to targets[i]; a target
// without a usable cell keeps its place with an empty outcome. The seeds are handed out in target
// order, as single calls would do, and only the open shuffles are gathered to run together.
std::vector<AI::MeleeAttackOutcome> AI::BestAttackOutcomes( const Battle::Arena & arena, const Battle::Unit & attacker,
                                                            const Battle::Units & targets,
                                                            Rand::DeterministicRandomGenerator & randomGenerator )
{
    // Room for every target at once: the shuffles point into it.
    std::vector<AttackCells> weighed;
    weighed.reserve( targets.size() );
    std::vector<std::pair<Battle::Indexes *, uint32_t>> shuffles;
    for ( const Battle::Unit * target : targets ) {
        AttackCells & cells = weighed.emplace_back( weighAttackCells( arena, attacker, *target, randomGenerator ) );
        if ( !cells.settled ) {
            shuffles.emplace_back( &cells.around, cells.seed );
        }
    }
    Rand::ShuffleWithSeeds( shuffles );

    std::vector<MeleeAttackOutcome> outcomes;
    outcomes.reserve( weighed.size() );
    for ( const AttackCells & cells : weighed ) {
        outcomes.push_back( cells.settled ? *cells.settled : pickInOrder( cells.candidates, cells.around ) );
    }
    return outcomes;
}

// Finds the cell where the enemies' summed threat is lowest. Returns -1 if there are no moves or
// every cell has a quality; between equal cells the first in the list is kept.
int32_t AI::FindMoveToRetreat( const Battle::Indexes & moves, const Battle::Unit & unit, const Battle::Units & enemies )
{
    int32_t safest = -1;
    double lowestThreat = std::numeric_limits<double>::max();

    for ( const int32_t index : moves ) {
        // A cell with a quality lies next to an enemy: no place to withdraw to.
        if ( cellQuality( index ) != 0.0 ) {
            continue;
        }
        double threat = 0;
        for ( const Battle::Unit * enemy : enemies ) {
            const uint32_t range = enemy->GetMoveRange();
            // A range of 0 would divide by zero below, so such an enemy is treated as moving one
            // cell.
            const double moveRange = range == 0 ? 1.0 : static_cast<double>( range );
            const double distance = distanceToUnit( index, *enemy );
            // Threat shrinks with distance and turns negative beyond the enemy's range. An enemy
            // scored 100 with range 5 adds 40 at distance 3 and takes off 100 at distance 10, so
            // far cells keep getting better.
            threat += ( 1.0 - distance / moveRange ) * unit.GetScoreQuality( *enemy );
        }
        if ( threat < lowestThreat ) {
            lowestThreat = threat;
            safest = index;
        }
    }
    return safest;
}

// Picks the stop for this turn on the way to a later attack. The cells must be ordered towards the
// target, since the choice between threat-free cells relies on it. Returns -1 only for an empty
// list.
int32_t AI::FindNextTurnAttackMove( const Battle::Indexes & moves, const Battle::Unit & unit, const Battle::Units & enemies )
{
    int32_t chosen = -1;
    double lowestThreat = std::numeric_limits<double>::max();

    for ( const int32_t index : moves ) {
        double threat = 0;
        for ( const Battle::Unit * enemy : enemies ) {
            // Flyers reach anything anyway, and a shooter that is free shoots from where it stands.
            if ( enemy->isFlying() || ( enemy->isArchers() && !enemy->isHandFighting() ) ) {
                continue;
            }
            // The extra 1 is the strike itself: an enemy with range 3 walks three cells and hits a
            // unit at distance 4.
            if ( enemy->GetMoveRange() + 1 >= Battle::Board::GetDistance( index, enemy->GetHeadIndex() ) ) {
                threat += unit.GetScoreQuality( *enemy );
            }
        }
        // Among cells free of threats the last, nearest the target, wins.
        if ( chosen == -1 || threat < lowestThreat || std::fabs( threat ) < AI::equalityMargin ) {
            lowestThreat = threat;
            chosen = index;
        }
    }
    return chosen;
}

// A shooter with an enemy beside it looks for the best exchange of blows and otherwise withdraws;
// a free one shoots at the enemy worth most. An empty list means that it found nothing to do.
Battle::Actions AI::BattlePlanner::archerDecision( Battle::Arena & arena, const Battle::Unit & currentUnit ) const
{
    Battle::Actions actions;
    const Battle::Units enemies = livingEnemies( arena, _myColor );

    if ( currentUnit.isHandFighting() ) {
        // Outnumbered, a shooter strikes even at a loss rather than take the enemy's best blow for nothing.
        const double bar = _enemyArmyStrength > _myArmyStrength ? -static_cast<double>( highestDamageExpected( arena, currentUnit ) ) : 0.0;

        double bestOutcome = bar;
        const Battle::Unit * target = nullptr;
        int32_t targetCell = -1;
        for ( const int32_t index : Battle::Board::GetAdjacentEnemies( currentUnit ) ) {
            const Battle::Unit * enemy = arena.GetTroopBoard( index );
            if ( enemy == nullptr ) {
                continue;
            }
            const uint64_t damage = currentUnit.GetDamage( *enemy );
            // Both figures become doubles before the subtraction, so a bad exchange comes out
            // negative instead of wrapping around: 30 dealt for 50 taken is -20. With a bar of -40
            // that strike is made; with a bar of 0 it is refused.
            const double outcome = static_cast<double>( damage ) - static_cast<double>( enemy->CalculateRetaliationDamage( damage ) );
            if ( outcome > bestOutcome ) {
                bestOutcome = outcome;
                target = enemy;
                // This is the cell the enemy stands on, not one to strike from: the shooter is
                // already next to it.
                targetCell = index;
            }
        }

        if ( target != nullptr ) {
            actions.emplace_back( Battle::CommandType::ATTACK, uidOf( currentUnit ), uidOf( *target ), targetCell, -1 );
            return actions;
        }

        // Reached when no exchange passed the bar. Without a cell to withdraw to, the list stays
        // empty.
        const int32_t retreatCell = FindMoveToRetreat( arena.getAllAvailableMoves( currentUnit.GetMoveRange() ), currentUnit, enemies );
        if ( retreatCell != -1 ) {
            addMoveTowards( arena, currentUnit, retreatCell, actions );
        }
        return actions;
    }

    const bool cloudAttack = currentUnit.isAbilityPresent( norvane::MonsterAbilityType::CLOUD_ATTACK );

    // Starts below zero so that an enemy worth exactly 0 is still shot at when there is nothing
    // better.
    double bestValue = -1.0;
    const Battle::Unit * target = nullptr;
    for ( const Battle::Unit * enemy : enemies ) {
        double value = currentUnit.GetScoreQuality( *enemy );
        if ( cloudAttack ) {
            // The cloud strikes everything around the target, own units too.
            std::set<const Battle::Unit *> counted{ enemy };
            // The set already holds the target and takes each unit once, so a unit covering two of
            // these cells is not added twice.
            for ( const int32_t index : Battle::Board::GetAroundIndexes( enemy->GetHeadIndex() ) ) {
                const Battle::Unit * other = arena.GetTroopBoard( index );
                if ( other != nullptr && counted.insert( other ).second ) {
                    value += currentUnit.GetScoreQuality( *other );
                }
            }
        }
        if ( value > bestValue ) {
            bestValue = value;
            target = enemy;
        }
    }
    if ( target != nullptr ) {
        actions.emplace_back( Battle::CommandType::ATTACK, uidOf( currentUnit ), uidOf( *target ), -1, 0 );
    }
    return actions;
}

// Returns the cell to go to and the enemy to strike from there. A null enemy means an approach
// without a strike this turn, and a cell of -1 that no goal was found.
std::pair<int32_t, const Battle::Unit *> AI::BattlePlanner::meleeUnitOffense( Battle::Arena & arena,
                                                                              const Battle::Unit & currentUnit ) const
{
    std::pair<int32_t, const Battle::Unit *> result{ -1, nullptr };
    const Battle::Units enemies = livingEnemies( arena, _myColor );
    Rand::DeterministicRandomGenerator & generator = _randomGenerator != nullptr ? *_randomGenerator : arena.GetRandomGenerator();

    // Strike now, from the best cell there is.
    double bestPosition = -_enemyArmyStrength;
    // Both bars start below zero, so poor cells still qualify: against an enemy army of strength
    // 1000, a position worth -200 is accepted.
    double bestAttack = -_enemyArmyStrength;
    const std::vector<MeleeAttackOutcome> outcomes = BestAttackOutcomes( arena, currentUnit, enemies, generator );
    for ( size_t i = 0; i < enemies.size(); ++i ) {
        const Battle::Unit * enemy = enemies[i];
        const MeleeAttackOutcome & outcome = outcomes[i];
        if ( outcome.canAttackNow && ValueHasImproved( outcome.positionValue, bestPosition, outcome.attackValue, bestAttack ) ) {
            bestPosition = outcome.positionValue;
            bestAttack = outcome.attackValue;
            result = { outcome.fromIndex, enemy };
        }
    }
    if ( result.first != -1 ) {
        return result;
    }

    // Approach the most valuable enemy, each cell of the way costing a fifth of the enemy's strength.
    const uint32_t moveRange = currentUnit.GetMoveRange();
    // With an enemy army of strength 1000 each cell costs 200. An enemy worth 900 at four cells
    // then scores 100 and loses to one worth 500 at one cell, which scores 300.
    const double costOfCell = _enemyArmyStrength / 5;
    // The price of a walk as long as the board has cells. It is low enough for a poor or distant
    // enemy to be approached rather than nobody.
    double bestValue = -( costOfCell * Battle::Board::widthInCells * Battle::Board::heightInCells );
    for ( const Battle::Unit * enemy : enemies ) {
        const Battle::MoveToUnit move = arena.CalculateMoveToUnit( *enemy );
        if ( move.cell == -1 ) {
            continue;
        }
        double distance = move.cost;
        // A faster melee enemy comes to us anyway: chasing it is worth less.
        if ( !enemy->isArchers() && isUnitFaster( *enemy, currentUnit ) ) {
            // Twenty cells amount to four times the enemy army's strength, so such an enemy is
            // normally chosen only when the others are out of reach or just as fast.
            distance += 20;
        }
        const double value = scoreAgainst( currentUnit, *enemy ) - distance * costOfCell;
        if ( value > bestValue ) {
            bestValue = value;
            const Battle::Indexes overlap = arena.CalculateTwoMoveOverlap( move.cell, moveRange );
            // The target stays null, as the strike has to wait. If the two moves share no cell,
            // the cell beside the enemy serves as the goal itself.
            result.first = overlap.empty() ? move.cell : FindNextTurnAttackMove( overlap, currentUnit, enemies );
        }
    }

    // Besiegers with nothing better to do gather at the foot of the wall.
    if ( result.first == -1 && _attackingCastle ) {
        uint32_t shortest = std::numeric_limits<uint32_t>::max();
        // Of the passable cells the one with the shortest walk wins, and the first listed if
        // several are equal.
        for ( const int32_t index : underWallsIndicies ) {
            if ( !arena.hexIsPassable( index ) ) {
                continue;
            }
            const uint32_t distance = arena.CalculateMoveDistance( index );
            if ( distance < shortest ) {
                shortest = distance;
                result.first = index;
            }
        }
    }
    return result;
}

// Looks for a strike or a post inside the own zone first, then for own shooters in need of cover.
// The pair reads as in meleeUnitOffense.
std::pair<int32_t, const Battle::Unit *> AI::BattlePlanner::meleeUnitDefense( Battle::Arena & arena,
                                                                              const Battle::Unit & currentUnit ) const
{
    std::pair<int32_t, const Battle::Unit *> result{ -1, nullptr };
    const Battle::Units enemies = livingEnemies( arena, _myColor );
    Rand::DeterministicRandomGenerator & generator = _randomGenerator != nullptr ? *_randomGenerator : arena.GetRandomGenerator();
    // Measured by the own army here, while the offence uses the enemy's: the distance is weighed
    // against the strength of an own shooter.
    const double costOfCell = _myArmyStrength / 5;

    // Strike only inside the own zone: the castle, or the own half of the field.
    MeleeAttackOutcome best;
    const std::vector<MeleeAttackOutcome> outcomes = BestAttackOutcomes( arena, currentUnit, enemies, generator );
    for ( size_t i = 0; i < enemies.size(); ++i ) {
        const Battle::Unit * enemy = enemies[i];
        const MeleeAttackOutcome & outcome = outcomes[i];
        // In the open field the zone is the first six columns, 0 to 5, counted from the unit's own
        // side; a reflected unit counts from the other edge.
        const bool inZone = _defendingCastle ? Battle::Board::isCastleIndex( outcome.fromIndex )
                                             : Battle::Board::DistanceFromOriginX( outcome.fromIndex, currentUnit.isReflect() ) <= 5;
        if ( inZone && IsOutcomeImproved( outcome, best ) ) {
            best = outcome;
            // A cell the unit cannot strike from this turn is still kept as a place to walk to,
            // with no target.
            result = { outcome.fromIndex, outcome.canAttackNow ? enemy : nullptr };
        }
    }

    // Guard the own shooters: strike the enemies that engage them, or walk towards them.
    MeleeAttackOutcome guard;
    for ( const Battle::Unit * shooter : Battle::Units( arena.getForce( _myColor ), true ) ) {
        if ( shooter == &currentUnit || !shooter->isArchers() ) {
            continue;
        }
        const Battle::MoveToUnit move = arena.CalculateMoveToUnit( *shooter );
        // Without a path the plain board distance stands in, so that the shooter can still be
        // valued and the enemies around it considered.
        const uint32_t distance =
            move.cell == -1 ? Battle::Board::GetDistance( currentUnit.GetHeadIndex(), shooter->GetHeadIndex() ) : move.cost;
        // With an own army of strength 500 a cell costs 100: a shooter of strength 300 is worth
        // 100 at two cells and -100 at four.
        const double guardValue = shooter->GetStrength() - distance * costOfCell;

        for ( const int32_t index : Battle::Board::GetAdjacentEnemies( *shooter ) ) {
            const Battle::Unit * enemy = arena.GetTroopBoard( index );
            if ( enemy == nullptr ) {
                continue;
            }
            const MeleeAttackOutcome outcome = BestAttackOutcome( arena, currentUnit, *enemy, generator );
            // The rule of IsOutcomeImproved with the shooter's worth in place of the cell's
            // quality: a possible strike comes first, then the more valuable shooter, then the
            // better blow. The comparison runs against earlier guard outcomes only, so a strike
            // chosen here replaces the one found in the zone.
            const bool improved = outcome.canAttackNow != guard.canAttackNow
                                      ? outcome.canAttackNow
                                      : ValueHasImproved( guardValue, guard.positionValue, outcome.attackValue, guard.attackValue );
            if ( improved ) {
                result = { outcome.fromIndex, outcome.canAttackNow ? enemy : nullptr };
                guard.canAttackNow = outcome.canAttackNow;
                guard.positionValue = guardValue;
                guard.attackValue = outcome.attackValue;
            }
        }

        // Walking to a shooter is considered only while no strike is planned. Raising the guard
        // value makes later shooters outbid this one.
        if ( result.second == nullptr && guardValue > guard.positionValue ) {
            result.first = move.cell;
            guard.positionValue = guardValue;
        }
    }
    return result;
}

// Turns the unit on whatever is closest, friend or foe. Without any other troop the list of
// actions stays empty.
Battle::Actions AI::BattlePlanner::berserkTurn( Battle::Arena & arena, const Battle::Unit & currentUnit ) const
{
    Battle::Actions actions;
    const Battle::Units nearest = Battle::Arena::GetBoard()->GetNearestTroops( currentUnit, Battle::Units() );
    if ( nearest.empty() ) {
        return actions;
    }

    const int32_t uid = uidOf( currentUnit );
    if ( currentUnit.isArchers() && !currentUnit.isHandFighting() ) {
        // Takes the front of the list, which relies on the troops being ordered nearest first.
        actions.emplace_back( Battle::CommandType::ATTACK, uid, uidOf( *nearest.front() ), -1, 0 );
        return actions;
    }

    // The nearest unit that can be struck this turn, whichever side it is on.
    const Battle::Unit * target = nullptr;
    int32_t cell = -1;
    for ( const Battle::Unit * unit : nearest ) {
        for ( const int32_t index : Battle::Board::GetAroundIndexes( *unit ) ) {
            // The first cell that allows a strike ends both loops, so a nearer unit wins even if a
            // farther one offers a better cell.
            if ( arena.hexIsPassable( index ) && Battle::Board::CanAttackUnitFromPosition( currentUnit, *unit, index ) ) {
                target = unit;
                cell = index;
                break;
            }
        }
        if ( target != nullptr ) {
            break;
        }
    }

    // Nobody can be struck this turn, so the unit heads for the passable cell next to any troop
    // that takes the shortest walk.
    if ( target == nullptr ) {
        uint32_t shortest = std::numeric_limits<uint32_t>::max();
        for ( const Battle::Unit * unit : nearest ) {
            for ( const int32_t index : Battle::Board::GetAroundIndexes( *unit ) ) {
                if ( !arena.hexIsPassable( index ) ) {
                    continue;
                }
                const uint32_t distance = arena.CalculateMoveDistance( index );
                if ( distance < shortest ) {
                    shortest = distance;
                    cell = index;
                }
            }
        }
        // No troop has a passable cell around it: the unit skips its turn instead of being sent to
        // cell -1.
        if ( cell == -1 ) {
            actions.emplace_back( Battle::CommandType::SKIP, uid, 1, -1, -1 );
            return actions;
        }
    }

    // The move has to come before the attack, which counts on the unit standing at the chosen
    // cell. A unit already there gets the attack alone.
    addMoveTowards( arena, currentUnit, cell, actions );
    if ( target != nullptr ) {
        actions.emplace_back( Battle::CommandType::ATTACK, uid, uidOf( *target ), -1, -1 );
    }
    return actions;
}
