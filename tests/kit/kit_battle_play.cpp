/*
 * Plays a battle by calling the units' own rules directly, round by round. playBattle starts the
 * round of both forces, lets each commander cast through castSpell, then sorts the living units
 * once and gives them their turns through playUnitTurn, which picks the nearest enemy, moves the
 * unit if needed and strikes through strikeOnce. checkAfterAction runs after each of these steps
 * and ends the battle at the first broken rule. One pathfinder and one record of gained creatures
 * serve the whole battle; the pathfinder is calculated afresh for a unit before its nodes are
 * read.
 */
#include "kit_battle_play.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "battle_arena.h"
#include "battle_army.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_pathfinding.h"
#include "battle_target.h"
#include "battle_troop.h"
#include "heroes_base.h"
#include "kit_battle.h"
#include "spell.h"

namespace {
    std::vector<Battle::Unit *> unitsOfBoth( const Battle::Arena & arena )
    {
        std::vector<Battle::Unit *> units( arena.GetForce1().begin(), arena.GetForce1().end() );
        units.insert( units.end(), arena.GetForce2().begin(), arena.GetForce2().end() );
        return units;
    }

    std::vector<int32_t> cellsOfUnit( const Battle::Unit & unit )
    {
        std::vector<int32_t> cells;
        for ( const int32_t index : { unit.GetHeadIndex(), unit.GetTailIndex() } ) {
            if ( index >= 0 ) {
                cells.push_back( index );
            }
        }
        return cells;
    }

    uint32_t distanceBetween( const Battle::Unit & first, const Battle::Unit & second )
    {
        // This largest value is what comes back when either unit has no cell; nearestEnemy wants a
        // strictly smaller distance and so never picks such a pair.
        uint32_t nearest = std::numeric_limits<uint32_t>::max();
        for ( const int32_t from : cellsOfUnit( first ) ) {
            for ( const int32_t to : cellsOfUnit( second ) ) {
                nearest = std::min( nearest, Battle::Board::GetDistance( from, to ) );
            }
        }
        return nearest;
    }

    // One strike as the arena makes it, without the units beside the target and creature spells.
    void strikeProcess( Battle::Unit & attacker, Battle::Unit & defender )
    {
        // Luck is settled before the damage is worked out, and the bookkeeping follows the hit.
        // Another order could change the draws, and with them the outcome for a given seed.
        attacker.SetRandomLuck();
        const uint64_t damage = attacker.GetDamage( defender );
        defender.ApplyDamage( attacker, damage );
        attacker.PostAttackAction();
    }

    // Whether every cell of the position is free, or the unit's own.
    bool isFreeFor( const Battle::Position & position, const Battle::Unit & unit )
    {
        for ( const Battle::Cell * cell : { position.GetHead(), position.GetTail() } ) {
            if ( cell != nullptr &&
                 ( cell->GetObject() != Battle::OBJECT_NONE || ( cell->GetUnit() != nullptr && cell->GetUnit() != &unit ) ) ) {
                return false;
            }
        }
        return position.GetHead() != nullptr && ( !unit.isWide() || position.GetTail() != nullptr );
    }

    // The head on the cell: a walker faces as the pathfinder reached it, a flyer lands as a
    // move command lands it (a wide one with its tail ahead of the cell when the cell
    // behind is taken).
    void moveTo( Battle::Unit & unit, const Battle::AIBattlePathfinder & pathfinder, const int32_t index )
    {
        Battle::Position position;
        if ( unit.isFlying() ) {
            position = Battle::Position::GetPositionWhenMoved( unit, index );
        }
        else {
            // The node holds the direction in which the path arrives, which decides the side a
            // two-cell walker's tail lies on; a one-cell unit keeps its facing.
            position.Set( index, unit.isWide(), unit.isWide() ? pathfinder.getNode( index )._isLeftDirection : unit.isReflect() );
        }
        if ( !isFreeFor( position, unit ) ) {
            return;
        }
        unit.SetPosition( position );
        unit.UpdateDirection();
    }

    // The enemy next to the unit that it should strike: the target when it is next to it, else
    // the first enemy next to it.
    Battle::Unit * enemyInReach( const Battle::Arena & arena, const Battle::Unit & unit, Battle::Unit & target )
    {
        if ( Battle::Unit::isHandFighting( unit, target ) ) {
            return &target;
        }
        for ( Battle::Unit * other : unitsOfBoth( arena ) ) {
            // The unit's current colour is compared, so a unit whose side has changed for now
            // strikes its former friends.
            if ( other != &unit && other->isValid() && other->GetColor() != unit.GetCurrentColor() &&
                 Battle::Unit::isHandFighting( unit, *other ) ) {
                return other;
            }
        }
        return nullptr;
    }

    void approach( Battle::Unit & unit, Battle::AIBattlePathfinder & pathfinder, const Battle::Unit & target )
    {
        pathfinder.calculate( unit );
        const uint32_t range = unit.GetMoveRange();

        // The cheaper of the target's cells; the cell next to it from which a strike goes is its from.
        int32_t goal = -1;
        for ( const int32_t index : cellsOfUnit( target ) ) {
            // A _from of -1 marks a cell the search did not reach. At equal cost the first of the
            // target's cells stays.
            if ( pathfinder.getNode( index )._from != -1 &&
                 ( goal < 0 || pathfinder.getDistance( index ) < pathfinder.getDistance( goal ) ) ) {
                goal = index;
            }
        }
        if ( goal < 0 ) {
            return;
        }

        const int32_t strikeFrom = pathfinder.getNode( goal )._from;
        if ( pathfinder.getDistance( goal ) <= range && Battle::AIBattlePathfinder::nodeIsPassable( pathfinder.getNode( strikeFrom ) ) ) {
            if ( unit.GetHeadIndex() != strikeFrom ) {
                moveTo( unit, pathfinder, strikeFrom );
            }
            return;
        }

        // Out of reach this turn: as far along the way as the move allows.
        const Battle::Indexes path = pathfinder.buildPath( goal );
        // The way is read from the goal back: with costs 1 to 5 and a range of 3, the cells at 5
        // and 4 are refused and the one at 3 is taken. Cost 0 is the unit's own place. Only one
        // cell is tried, so if moveTo refuses it the unit stays where it is.
        for ( auto it = path.rbegin(); it != path.rend(); ++it ) {
            const Battle::BattleNode & node = pathfinder.getNode( *it );
            if ( node._isOpen && node._cost <= range && Battle::AIBattlePathfinder::nodeIsPassable( node ) && node._cost > 0 ) {
                moveTo( unit, pathfinder, *it );
                return;
            }
        }
    }

    // Board reset and the invariants; false, with the errors and the board written, when any breaks.
    bool checkAfterAction( Battle::Arena & arena, kit::GainedCreatures & gained, const std::string & action,
                           std::vector<std::string> & errors )
    {
        Battle::Arena::GetBoard()->Reset();
        gained.note( arena );
        const std::vector<std::string> broken = kit::checkBattleInvariants( arena, true, gained.byUid() );
        if ( broken.empty() ) {
            return true;
        }
        errors.push_back( "after " + action + ":" );
        errors.insert( errors.end(), broken.begin(), broken.end() );
        errors.push_back( kit::printBoard( arena ) );
        return false;
    }
} // namespace

bool kit::isCastByTheKit( const Spell & spell )
{
    switch ( spell.GetID() ) {
        case Spell::TELEPORT:
        case Spell::MIRROR_IMAGE:
        case Spell::EARTHQUAKE:
            return false;
        default:
            return spell.isCombat() && !spell.isSummon();
    }
}

Battle::Unit * kit::nearestEnemy( const Battle::Arena & arena, const Battle::Unit & unit )
{
    Battle::Unit * nearest = nullptr;
    uint32_t nearestDistance = std::numeric_limits<uint32_t>::max();
    for ( Battle::Unit * other : unitsOfBoth( arena ) ) {
        if ( other == &unit || !other->isValid() || other->GetColor() == unit.GetCurrentColor() || other->GetHeadIndex() < 0 ) {
            continue;
        }
        const uint32_t distance = distanceBetween( unit, *other );
        if ( distance < nearestDistance ) {
            nearest = other;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void kit::strikeOnce( Battle::Unit & attacker, Battle::Unit & defender )
{
    if ( !attacker.isValid() || !defender.isValid() || attacker.GetCurrentColor() == defender.GetColor() ) {
        return;
    }
    const bool hand = Battle::Unit::isHandFighting( attacker, defender );
    if ( !attacker.isArchers() && !hand ) {
        return;
    }

    // The blindness is read before the strike, so the answer follows the state the defender was
    // hit in.
    defender.SetBlindAnswer( defender.Modes( Battle::SPELL_BLIND ) );
    strikeProcess( attacker, defender );
    if ( !defender.isValid() ) {
        return;
    }
    // A shot from a distance gets no answer. The answer is marked as used only after it has been
    // made, since AllowResponse is asked first.
    if ( hand && !attacker.ignoreRetaliation() && defender.AllowResponse() ) {
        strikeProcess( defender, attacker );
        defender.SetResponse();
    }
    defender.SetBlindAnswer( false );

    // The answer may have killed or disabled the attacker. The defender needs no new check,
    // because only the attacker was hit since the last one. This second strike gets no answer.
    if ( attacker.isValid() && attacker.isTwiceAttack() && !attacker.Modes( Battle::MASK_DISABLED ) ) {
        strikeProcess( attacker, defender );
    }
}

bool kit::playUnitTurn( Battle::Arena & arena, Battle::AIBattlePathfinder & pathfinder, Battle::Unit & unit )
{
    // The speed counts only until the unit has moved, so the mark comes last.
    const bool struck = [&arena, &pathfinder, &unit]() {
        Battle::Unit * target = nearestEnemy( arena, unit );
        if ( target == nullptr ) {
            return false;
        }
        // A shooter with an enemy beside it does not shoot but goes on to the hand-to-hand part
        // below.
        if ( unit.isArchers() && !unit.isHandFighting() ) {
            strikeOnce( unit, *target );
            return true;
        }
        // Reach is asked twice: a unit that already has an enemy beside it stays put, and one that
        // moved may have ended beside another enemy than its target, or beside none.
        if ( enemyInReach( arena, unit, *target ) == nullptr ) {
            approach( unit, pathfinder, *target );
        }
        Battle::Unit * struckUnit = enemyInReach( arena, unit, *target );
        if ( struckUnit == nullptr ) {
            return false;
        }
        strikeOnce( unit, *struckUnit );
        return true;
    }();
    unit.SetModes( Battle::MODE_MOVED );
    return struck;
}

bool kit::castSpell( Battle::Arena & arena, HeroBase & hero, const Spell & spell )
{
    if ( !isCastByTheKit( spell ) ) {
        return false;
    }

    const bool everyone = spell.isApplyWithoutFocusObject();
    const bool ownSide = spell.isApplyToFriends() || spell.isResurrect();
    const Battle::Force & own = arena.getForce( hero.GetColor() );

    bool cast = false;
    for ( Battle::Unit * unit : unitsOfBoth( arena ) ) {
        // Sides go by the force a unit belongs to, not by its current colour, so a unit fighting
        // for the other side for now still counts as its own commander's.
        const bool isOwn = own.FindUID( unit->GetUID() ) == unit;
        if ( !everyone && isOwn != ownSide ) {
            continue;
        }
        if ( !unit->isValid() ) {
            // Only the resurrection spells raise the dead, and only where nothing stands now.
            if ( !spell.isResurrect() || unit->GetHeadIndex() < 0 || !isFreeFor( unit->GetPosition(), *unit ) ) {
                continue;
            }
        }
        if ( !unit->AllowApplySpell( spell, &hero ) ) {
            continue;
        }
        Battle::TargetInfo target( unit );
        // ApplySpell stands left of the ||, so it runs for each unit that gets here; the other way
        // round, a mass spell would stop working after the first unit that took it.
        cast = unit->ApplySpell( spell, &hero, target ) || cast;
        if ( cast && !everyone ) {
            break;
        }
    }

    // The round's cast is used up even when no unit took the spell, while a spell the kit refuses
    // has returned above without marking anything.
    hero.SetModes( HeroBase::SPELL_CAST_THIS_ROUND );
    return cast;
}

uint32_t kit::playBattle( Battle::Arena & arena, const uint32_t maximumRounds, std::vector<std::string> & errors )
{
    Battle::AIBattlePathfinder pathfinder;
    Battle::Force & attackers = arena.GetForce1();
    Battle::Force & defenders = arena.GetForce2();
    kit::GainedCreatures gained;
    // A battle broken before its first round returns 0; a later break returns the round it
    // happened in, counted as played.
    if ( !checkAfterAction( arena, gained, "the start", errors ) ) {
        return 0;
    }

    uint32_t round = 0;
    while ( round < maximumRounds && attackers.isValid() && defenders.isValid() ) {
        ++round;
        attackers.NewTurn();
        defenders.NewTurn();
        if ( !checkAfterAction( arena, gained, "the start of round " + std::to_string( round ), errors ) ) {
            return round;
        }

        // One spell of each commander's book per round, in the order of the book.
        for ( HeroBase * hero : { arena.GetCommander1(), arena.GetCommander2() } ) {
            if ( hero == nullptr || hero->GetSpells().empty() ) {
                continue;
            }
            const std::vector<Spell> spells = hero->GetSpells();
            // The book is gone through in a circle: with 3 spells, rounds 1, 2, 3 and 4 take
            // entries 0, 1, 2 and 0. A refused spell still uses its round, as the next one is not
            // tried instead.
            const Spell spell = spells[( round - 1 ) % spells.size()];
            castSpell( arena, *hero, spell );
            if ( !checkAfterAction( arena, gained, std::string( "casting " ) + spell.GetName() + " in round " + std::to_string( round ),
                                    errors ) ) {
                return round;
            }
        }

        // The order is made after the spells and once a round, so a unit they raised takes part,
        // while a later change of speed does not move a unit within it.
        Battle::Units order( attackers, true );
        const Battle::Units livingDefenders( defenders, true );
        order.insert( order.end(), livingDefenders.begin(), livingDefenders.end() );
        order.SortFastest();
        for ( Battle::Unit * unit : order ) {
            if ( !attackers.isValid() || !defenders.isValid() ) {
                break;
            }
            // The list is older than the turns already played this round, so a unit in it may have
            // been killed or disabled since.
            if ( !unit->isValid() || unit->Modes( Battle::MODE_MOVED | Battle::MASK_DISABLED ) ) {
                continue;
            }
            const std::string name = unit->String();
            playUnitTurn( arena, pathfinder, *unit );
            if ( !checkAfterAction( arena, gained, "the turn of " + name + " in round " + std::to_string( round ), errors ) ) {
                return round;
            }
        }
    }
    return round;
}
