#include "kit_battle_policy.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <utility>

#include "battle_arena.h"
#include "battle_army.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_troop.h"
#include "heroes_base.h"
#include "kit_battle_play.h"
#include "spell.h"
#include "spell_storage.h"

// A named namespace inside the unnamed one: the kit builds as one unity source, and the
// other kit units keep helpers of the same names.
namespace {
    namespace policyRules {
        uint32_t distanceBetween( const Battle::Unit & first, const Battle::Unit & second )
        {
            uint32_t nearest = std::numeric_limits<uint32_t>::max();
            for ( const int32_t from : { first.GetHeadIndex(), first.GetTailIndex() } ) {
                for ( const int32_t to : { second.GetHeadIndex(), second.GetTailIndex() } ) {
                    if ( from >= 0 && to >= 0 ) {
                        nearest = std::min( nearest, Battle::Board::GetDistance( from, to ) );
                    }
                }
            }
            return nearest;
        }

        // The living units the unit fights on its current side, nearest first; the attacker's
        // force before the defender's and force order among equals, so the choice never
        // depends on anything but the board.
        std::vector<Battle::Unit *> enemiesNearestFirst( Battle::Arena & arena, const Battle::Unit & unit )
        {
            std::vector<std::pair<uint32_t, Battle::Unit *>> byDistance;
            for ( Battle::Force * force : { &arena.GetForce1(), &arena.GetForce2() } ) {
                for ( Battle::Unit * other : *force ) {
                    if ( other != &unit && other->isValid() && other->GetHeadIndex() >= 0 && other->GetColor() != unit.GetCurrentColor() ) {
                        byDistance.emplace_back( distanceBetween( unit, *other ), other );
                    }
                }
            }
            // Each distance worked out once, and a stable insertion sort: a handful of enemies,
            // sorted at every unit's turn.
            for ( size_t i = 1; i < byDistance.size(); ++i ) {
                const std::pair<uint32_t, Battle::Unit *> moving = byDistance[i];
                size_t j = i;
                for ( ; j > 0 && moving.first < byDistance[j - 1].first; --j ) {
                    byDistance[j] = byDistance[j - 1];
                }
                byDistance[j] = moving;
            }
            std::vector<Battle::Unit *> enemies;
            enemies.reserve( byDistance.size() );
            for ( const std::pair<uint32_t, Battle::Unit *> & enemy : byDistance ) {
                enemies.push_back( enemy.second );
            }
            return enemies;
        }

        int32_t uidOf( const Battle::Unit & unit )
        {
            return static_cast<int32_t>( unit.GetUID() );
        }

        bool acceptsAnew( const Battle::Unit & unit, const Spell & spell, const HeroBase & commander )
        {
            return unit.AllowApplySpell( spell, &commander ) && !unit.isUnderSpellEffect( spell );
        }

        // The cell a spell is aimed at, when the policy can name one; nothing for a spell it leaves alone.
        std::optional<int32_t> spellTarget( const Spell & spell, const HeroBase & commander, const Battle::Unit & unit,
                                            const std::vector<Battle::Unit *> & enemies )
        {
            if ( spell.isApplyWithoutFocusObject() ) {
                return -1;
            }
            if ( spell.isApplyToFriends() || spell.isResurrect() ) {
                if ( acceptsAnew( unit, spell, commander ) ) {
                    return unit.GetHeadIndex();
                }
                return std::nullopt;
            }
            if ( spell.isApplyToEnemies() || spell.isDamage() ) {
                for ( const Battle::Unit * enemy : enemies ) {
                    if ( acceptsAnew( *enemy, spell, commander ) ) {
                        return enemy->GetHeadIndex();
                    }
                }
            }
            return std::nullopt;
        }

        // One spell of the acting side's commander, at most one a round.
        void planSpell( Battle::Arena & arena, const Battle::Unit & unit, const std::vector<Battle::Unit *> & enemies,
                        Battle::Actions & actions )
        {
            // A berserk or hypnotized unit does not act for its own commander.
            if ( unit.GetCurrentColor() != unit.GetArmyColor() || arena.GetCurrentColor() != unit.GetArmyColor() ) {
                return;
            }
            const HeroBase * commander = arena.GetCurrentCommander();
            if ( commander == nullptr || !commander->HaveSpellBook() || commander->Modes( HeroBase::SPELL_CAST_THIS_ROUND ) ) {
                return;
            }
            for ( const Spell & spell : commander->GetSpells() ) {
                if ( !kit::isCastByTheKit( spell ) || !commander->CanCastSpell( spell ) || arena.isDisableCastSpell( spell ) ) {
                    continue;
                }
                const std::optional<int32_t> target = spellTarget( spell, *commander, unit, enemies );
                if ( target ) {
                    actions.emplace_back( Battle::CommandType::SPELLCAST, spell.GetID(), *target, -1, -1 );
                    return;
                }
            }
        }

        // The head cell from which the unit strikes the enemy after a move this turn, cheapest
        // first; heads that touch the enemy themselves before positions where only the tail does,
        // since a walker's tail ends where its path makes it. -1 without one.
        int32_t strikeCell( const Battle::Arena & arena, const Battle::Unit & unit, const Battle::Unit & enemy )
        {
            int32_t best = -1;
            bool bestByHead = false;
            uint32_t bestCost = std::numeric_limits<uint32_t>::max();
            for ( const int32_t index : Battle::Board::GetAroundIndexes( enemy ) ) {
                if ( !Battle::Board::CanAttackUnitFromPosition( unit, enemy, index ) ) {
                    continue;
                }
                const Battle::Position position = Battle::Position::GetReachable( unit, index );
                if ( position.GetHead() == nullptr ) {
                    continue;
                }
                const int32_t head = position.GetHead()->GetIndex();
                const bool byHead = head == index;
                const uint32_t cost = arena.CalculateMoveDistance( head );
                if ( best < 0 || ( byHead && !bestByHead ) || ( byHead == bestByHead && cost < bestCost ) ) {
                    best = head;
                    bestByHead = byHead;
                    bestCost = cost;
                }
            }
            return best;
        }

        // The reachable head nearest to the enemy by board distance, when it is nearer than the
        // unit stands now; -1 otherwise. Walls and moats keep a siege's attackers at the foot of
        // the walls until a breach or the gate opens the way.
        int32_t cellTowards( const Battle::Arena & arena, const Battle::Unit & unit, const Battle::Unit & enemy )
        {
            uint32_t bestDistance = distanceBetween( unit, enemy );
            uint32_t bestCost = 0;
            int32_t best = -1;
            for ( const int32_t index : arena.getAllAvailableMoves( unit.GetMoveRange() ) ) {
                const Battle::Position position = Battle::Position::GetReachable( unit, index );
                if ( position.GetHead() == nullptr || position.GetHead()->GetIndex() != index ) {
                    continue;
                }
                uint32_t distance = std::numeric_limits<uint32_t>::max();
                for ( const int32_t to : { enemy.GetHeadIndex(), enemy.GetTailIndex() } ) {
                    if ( to >= 0 ) {
                        distance = std::min( distance, Battle::Board::GetDistance( index, to ) );
                    }
                }
                const uint32_t cost = arena.CalculateMoveDistance( index );
                if ( distance < bestDistance || ( best >= 0 && distance == bestDistance && cost < bestCost ) ) {
                    best = index;
                    bestDistance = distance;
                    bestCost = cost;
                }
            }
            return best;
        }

        void addMove( const Battle::Unit & unit, const int32_t cell, Battle::Actions & actions )
        {
            if ( cell >= 0 && cell != unit.GetHeadIndex() ) {
                actions.emplace_back( Battle::CommandType::MOVE, uidOf( unit ), cell, -1, -1 );
            }
        }

        void planStrike( Battle::Arena & arena, const Battle::Unit & unit, const std::vector<Battle::Unit *> & enemies,
                         Battle::Actions & actions )
        {
            if ( enemies.empty() ) {
                return;
            }
            const int32_t uid = uidOf( unit );

            if ( unit.isArchers() && !unit.isHandFighting() ) {
                const Battle::Unit & target = *enemies.front();
                actions.emplace_back( Battle::CommandType::ATTACK, uid, uidOf( target ), target.GetHeadIndex(), 0 );
                return;
            }
            for ( const Battle::Unit * enemy : enemies ) {
                if ( Battle::Unit::isHandFighting( unit, *enemy ) ) {
                    actions.emplace_back( Battle::CommandType::ATTACK, uid, uidOf( *enemy ), -1, -1 );
                    return;
                }
            }

            // The arena calculated the pathfinder for the unit; the board's marks of what it
            // reaches this turn are the producer's to set. No board reset here: it would lay
            // out units a tower killed before this turn earlier than a replay of the
            // same commands does.
            Battle::Arena::GetBoard()->SetScanPassability( unit );

            const uint32_t range = unit.GetMoveRange();
            const Battle::Unit * approached = nullptr;
            Battle::MoveToUnit approach;
            for ( const Battle::Unit * enemy : enemies ) {
                const Battle::MoveToUnit move = arena.CalculateMoveToUnit( *enemy );
                if ( move.cell < 0 ) {
                    continue;
                }
                if ( move.cost <= range ) {
                    const int32_t from = strikeCell( arena, unit, *enemy );
                    if ( from >= 0 ) {
                        addMove( unit, from, actions );
                        actions.emplace_back( Battle::CommandType::ATTACK, uid, uidOf( *enemy ), -1, -1 );
                        return;
                    }
                }
                if ( move.cost < approach.cost ) {
                    approach = move;
                    approached = enemy;
                }
            }

            if ( approached != nullptr ) {
                addMove( unit, arena.GetNearestReachableCell( unit, approach.cell ), actions );
                return;
            }
            addMove( unit, cellTowards( arena, unit, *enemies.front() ), actions );
        }
    } // namespace policyRules
} // namespace

void kit::PolicyOpponent::BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions )
{
    const std::vector<Battle::Unit *> enemies = policyRules::enemiesNearestFirst( arena, unit );
    policyRules::planSpell( arena, unit, enemies, actions );
    policyRules::planStrike( arena, unit, enemies, actions );
    actions.emplace_back( Battle::CommandType::END_TURN, policyRules::uidOf( unit ), -1, -1, -1 );
}

void kit::RecordingOpponent::BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions )
{
    Battle::Actions own;
    _inner.BattleTurn( arena, unit, own );
    _batches.push_back( { unit.GetUID(), std::vector<Battle::Command>( own.begin(), own.end() ) } );
    actions.splice( actions.end(), own );
}

void kit::ReplayOpponent::BattleTurn( Battle::Arena & /* arena */, const Battle::Unit & unit, Battle::Actions & actions )
{
    const auto endTurn = [&unit, &actions]() {
        actions.emplace_back( Battle::CommandType::END_TURN, policyRules::uidOf( unit ), -1, -1, -1 );
    };

    if ( _next >= _batches.size() ) {
        std::ostringstream error;
        error << "turn " << _next << " of unit " << unit.GetUID() << " asked after the " << _batches.size() << " recorded batches";
        _errors.push_back( error.str() );
        ++_next;
        endTurn();
        return;
    }

    const RecordedBatch & batch = _batches[_next];
    if ( batch.uid != unit.GetUID() ) {
        std::ostringstream error;
        error << "turn " << _next << " asked for unit " << unit.GetUID() << ", recorded for unit " << batch.uid;
        _errors.push_back( error.str() );
        ++_next;
        endTurn();
        return;
    }
    ++_next;
    actions.insert( actions.end(), batch.commands.begin(), batch.commands.end() );
}
