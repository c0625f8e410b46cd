// The computer's commander weighs every combat spell it can pay for before each unit acts.
// Most of that time goes into the target lists of the area spells: one per board cell for
// each ring spell, one per enemy for Chain Lightning, each making the resistance draws a
// cast would. For a commander with 20 combat spells, every damage spell among them, and
// mana for all, the choice must stay within 5 ms and within twice the same target-list
// calls replayed alone with the same arguments, the generator's seed put back before each
// replay, on three 5-against-5 boards: spread armies, grouped armies in contact, and armies
// mixed in the middle of the board. A copy of the board's bytes is the physical baseline.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "ai_battle_planner.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_troop.h"
#include "heroes_base.h"
#include "kit_battle.h"
#include "monster.h"
#include "rand.h"
#include "spell.h"

namespace {
    enum SpellBoard : int64_t
    {
        SPREAD_ARMIES = 0,
        GROUPED_IN_CONTACT = 1,
        MIXED_IN_THE_MIDDLE = 2
    };

    constexpr size_t spellCount = 20;

    // Every damage spell, then the first other combat spells in id order up to 20.
    std::vector<int> benchSpells()
    {
        std::vector<int> spells;
        for ( int id = Spell::FIREBALL; id < Spell::PETRIFICATION; ++id ) {
            const Spell spell( id );
            if ( spell.isCombat() && spell.isDamage() ) {
                spells.push_back( id );
            }
        }
        for ( int id = Spell::FIREBALL; id < Spell::PETRIFICATION && spells.size() < spellCount; ++id ) {
            const Spell spell( id );
            if ( spell.isCombat() && !spell.isDamage() ) {
                spells.push_back( id );
            }
        }
        return spells;
    }

    std::unique_ptr<kit::TestBattle> buildSpellBattle( const SpellBoard board )
    {
        kit::CommanderSpec caster;
        caster.power = 4;
        caster.knowledge = 255;
        caster.spells = benchSpells();

        const int attackers[] = { Monster::ARCHER, Monster::SWORDSMAN, Monster::GRIFFIN, Monster::PIKEMAN, Monster::CAVALRY };
        const int defenders[] = { Monster::ORC, Monster::GOBLIN, Monster::WOLF, Monster::OGRE, Monster::TROLL };
        const uint32_t counts[] = { 30, 20, 8, 40, 12 };
        // Heads for the mixed board: the two armies interleaved over the middle columns.
        const int32_t mixedAttackers[] = { 13, 36, 48, 58, 80 };
        const int32_t mixedDefenders[] = { 17, 38, 50, 62, 84 };
        // Grouped armies moved to face each other across one column.
        const int32_t contactAttackers[] = { 4, 26, 48, 70, 92 };
        const int32_t contactDefenders[] = { 5, 27, 49, 71, 93 };

        kit::BattleBuilder builder;
        builder.attackerCommander( caster ).seed( 7 );
        for ( size_t i = 0; i < 5; ++i ) {
            int32_t attackerHead = -1;
            int32_t defenderHead = -1;
            if ( board == MIXED_IN_THE_MIDDLE ) {
                attackerHead = mixedAttackers[i];
                defenderHead = mixedDefenders[i];
            }
            else if ( board == GROUPED_IN_CONTACT ) {
                attackerHead = contactAttackers[i];
                defenderHead = contactDefenders[i];
            }
            builder.attacker( attackers[i], counts[i], attackerHead ).defender( defenders[i], counts[i] * 2, defenderHead );
        }
        if ( board == GROUPED_IN_CONTACT ) {
            builder.attackerGrouped().defenderGrouped();
        }
        return builder.build();
    }

    // The target-list calls the choice makes, in its order: Chain Lightning from every enemy
    // that accepts it, every other area spell at every cell.
    struct TargetCall
    {
        int spell;
        int32_t cell;
    };

    std::vector<TargetCall> targetCallsOfTheChoice( Battle::Arena & arena, const HeroBase & commander, const int ownColor )
    {
        std::vector<TargetCall> calls;
        const Battle::Units enemies( arena.getEnemyForce( ownColor ), true );
        for ( const Spell & spell : commander.GetSpells( -1 ) ) {
            if ( !commander.HaveSpellPoints( spell ) || !spell.isCombat() || !spell.isDamage() || spell.isSingleTarget() ||
                 spell.isApplyWithoutFocusObject() ) {
                continue;
            }
            if ( spell.GetID() == Spell::CHAIN_LIGHTNING ) {
                for ( const Battle::Unit * enemy : enemies ) {
                    if ( enemy->AllowApplySpell( spell, &commander, nullptr, false ) ) {
                        calls.push_back( { spell.GetID(), enemy->GetHeadIndex() } );
                    }
                }
                continue;
            }
            for ( int32_t cell = 0; cell < Battle::Board::sizeInCells; ++cell ) {
                calls.push_back( { spell.GetID(), cell } );
            }
        }
        return calls;
    }

    // The board's battle with the planner's view of it for the attacker's first unit, and the
    // generator's seed after that view: every measured pass starts again from it.
    struct PlannedBoard
    {
        explicit PlannedBoard( const SpellBoard board ) : battle( buildSpellBattle( board ) ), actor( battle->attacker( 0 ) )
        {
            planner.analyzeBattleState( battle->arena(), actor );
            seed = battle->generator().GetSeed();
        }

        std::vector<TargetCall> targetCalls() const
        {
            return targetCallsOfTheChoice( battle->arena(), *planner.commander(), planner.myColor() );
        }

        std::unique_ptr<kit::TestBattle> battle;
        Battle::Unit & actor;
        AI::BattlePlanner planner;
        uint32_t seed{ 0 };
    };

    void BM_SelectBestSpell( benchmark::State & state )
    {
        PlannedBoard planned( static_cast<SpellBoard>( state.range( 0 ) ) );
        Battle::Arena & arena = planned.battle->arena();
        Rand::DeterministicRandomGenerator & generator = planned.battle->generator();

        AI::SpellChoice choice;
        for ( auto _ : state ) {
            generator.UpdateSeed( planned.seed );
            choice = planned.planner.selectBestSpell( arena, planned.actor, false );
            benchmark::DoNotOptimize( choice );
        }
        const uint32_t seedAfterChoice = generator.GetSeed();

        // The replay below must make the very draws of the choice, or it measures something else.
        generator.UpdateSeed( planned.seed );
        const std::vector<TargetCall> calls = planned.targetCalls();
        for ( const TargetCall & call : calls ) {
            arena.GetTargetsForSpells( planned.planner.commander(), Spell( call.spell ), call.cell, nullptr );
        }
        if ( generator.GetSeed() != seedAfterChoice ) {
            state.SkipWithError( "the replayed target lists draw differently from the choice" );
        }
        state.counters["target_lists"] = static_cast<double>( calls.size() );
        state.counters["spell"] = choice.spellId;
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) );
    }

    void BM_TargetListsReplayed( benchmark::State & state )
    {
        const PlannedBoard planned( static_cast<SpellBoard>( state.range( 0 ) ) );
        Battle::Arena & arena = planned.battle->arena();
        Rand::DeterministicRandomGenerator & generator = planned.battle->generator();
        const HeroBase * commander = planned.planner.commander();
        const std::vector<TargetCall> calls = planned.targetCalls();
        std::vector<Spell> spells;
        for ( const TargetCall & call : calls ) {
            spells.emplace_back( call.spell );
        }

        for ( auto _ : state ) {
            generator.UpdateSeed( planned.seed );
            for ( size_t i = 0; i < calls.size(); ++i ) {
                benchmark::DoNotOptimize( arena.GetTargetsForSpells( commander, spells[i], calls[i].cell, nullptr ) );
            }
        }
        state.counters["target_lists"] = static_cast<double>( calls.size() );
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) );
    }

    void BM_BoardMemcpyBaseline( benchmark::State & state )
    {
        const std::vector<uint8_t> board( sizeof( Battle::Cell ) * Battle::Board::sizeInCells, 7 );
        std::vector<uint8_t> copy( board.size() );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( board.data() );
            benchmark::DoNotOptimize( copy.data() );
            std::memcpy( copy.data(), board.data(), board.size() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * board.size() ) );
    }
} // namespace

BENCHMARK( BM_SelectBestSpell )
    ->Arg( SPREAD_ARMIES )
    ->Arg( GROUPED_IN_CONTACT )
    ->Arg( MIXED_IN_THE_MIDDLE )
    ->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_TargetListsReplayed )
    ->Arg( SPREAD_ARMIES )
    ->Arg( GROUPED_IN_CONTACT )
    ->Arg( MIXED_IN_THE_MIDDLE )
    ->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_BoardMemcpyBaseline );
