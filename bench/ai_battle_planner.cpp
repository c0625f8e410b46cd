// The computer's battle planner, timed two ways.
//
// One unit's turn: AI::Normal::BattleTurn for a melee unit whose commander has no spell
// book, so no spell is valued, at the moment the arena asks for it, on an open field, a field with
// obstacles and a siege. Most of the turn is the board's own work, marking the unit's
// reachable cells and the attack qualities around the enemies; the same board calls
// (Reset, SetScanPassability, SetPositionQuality) replayed alone on the same board are
// measured in the same run, the generator's seed put back before every turn. A turn should
// stay within 200 µs (median) and within twice its board calls.
//
// Whole battles: the soak corpus' first 1,000 seeds shaped as five stacks against five,
// both led by heroes holding ten combat spells each, fought through Battle::Loader by the
// computer opponent on both sides. The median battle should stay within 50 ms, the 99th
// percentile within 500 ms, and a battle within 1.5 times the time of its BattleTurn calls
// (measured in the same runs): the arena's own work stays small beside the planner's.
// Counters also give the spell valuations per battle: the selectBestSpell calls and the
// spells they value.
//
// A memset of the board's cells is the physical baseline of the run.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "ai.h"
#include "ai_battle_planner.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_command.h"
#include "battle_loader.h"
#include "battle_troop.h"
#include "bench_timing.h"
#include "castle.h"
#include "color.h"
#include "heroes_base.h"
#include "kit_battle.h"
#include "kit_battle_policy.h"
#include "kit_battle_soak.h"
#include "kit_hero.h"
#include "monster.h"
#include "rand.h"
#include "spell.h"

namespace {
    enum PlannerBoard : int64_t
    {
        OPEN_FIELD = 0,
        OBSTACLES = 1,
        SIEGE = 2
    };

    constexpr uint32_t battleSeeds = 1000;
    // Turns timed per board: enough for a steady median.
    constexpr size_t turnsPerBoard = 2000;

    using Clock = std::chrono::steady_clock;

    double percentile( std::vector<double> values, const double share )
    {
        if ( values.empty() ) {
            return 0;
        }
        std::sort( values.begin(), values.end() );
        const size_t index = std::min( values.size() - 1, static_cast<size_t>( share * static_cast<double>( values.size() ) ) );
        return values[index];
    }

    // The first map seed from 1 up whose field holds obstacles on at least five cells.
    uint32_t obstacleMapSeed()
    {
        for ( uint32_t mapSeed = 1;; ++mapSeed ) {
            auto battle = kit::BattleBuilder().scenery( mapSeed ).attacker( Monster::PEASANT, 1 ).defender( Monster::PEASANT, 1 ).build();
            const Battle::Board & board = *Battle::Arena::GetBoard();
            int blocked = 0;
            for ( int32_t cell = 0; cell < Battle::Board::sizeInCells; ++cell ) {
                blocked += board.cellAt( cell )->GetObject() != 0 ? 1 : 0;
            }
            if ( blocked >= 5 ) {
                return mapSeed;
            }
        }
    }

    // Commanders the computer plays, without a spell book: nothing to value.
    struct Bookless
    {
        Bookless()
        {
            attacker.control = CONTROL_AI;
            attacker.color = Color::BLUE;
            defender.control = CONTROL_AI;
            defender.color = Color::RED;
        }

        kit::HeroStub attacker;
        kit::HeroStub defender;
    };

    std::unique_ptr<kit::TestBattle> buildTurnBattle( const PlannerBoard board, Bookless & commanders )
    {
        kit::BattleBuilder builder;
        builder.seed( 7 ).attackerCommander( commanders.attacker ).defenderCommander( commanders.defender );
        const int attackers[] = { Monster::SWORDSMAN, Monster::ARCHER, Monster::GRIFFIN, Monster::PIKEMAN, Monster::CAVALRY };
        const int defenders[] = { Monster::ORC, Monster::GOBLIN, Monster::WOLF, Monster::OGRE, Monster::TROLL };
        const uint32_t counts[] = { 30, 20, 8, 40, 12 };
        for ( size_t i = 0; i < 5; ++i ) {
            builder.attacker( attackers[i], counts[i] ).defender( defenders[i], counts[i] * 2 );
        }
        if ( board == OBSTACLES ) {
            builder.scenery( obstacleMapSeed() );
        }
        if ( board == SIEGE ) {
            kit::SiegeSpec siege;
            siege.buildings = BUILD_MOAT | BUILD_LEFTTURRET | BUILD_RIGHTTURRET;
            builder.siege( siege );
        }
        return builder.build();
    }

    // Stops the battle at the unit's first turn to let the benchmark run there, with the
    // arena as it is when it asks; every unit then only ends its turn.
    class TurnStop : public AI::Base
    {
    public:
        using Work = std::function<void( Battle::Arena &, const Battle::Unit & )>;

        TurnStop( const uint32_t uid, Work work ) : _uid( uid ), _work( std::move( work ) ) { AI::SetBattleOpponent( this ); }
        TurnStop( const TurnStop & ) = delete;
        TurnStop & operator=( const TurnStop & ) = delete;
        ~TurnStop() override { AI::SetBattleOpponent( nullptr ); }

        void BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) override
        {
            if ( !stopped && unit.GetUID() == _uid ) {
                stopped = true;
                _work( arena, unit );
            }
            actions.emplace_back( Battle::CommandType::END_TURN, static_cast<int32_t>( unit.GetUID() ), -1, -1, -1 );
        }
        void resetPathfinder() override {}

        bool stopped{ false };

    private:
        uint32_t _uid;
        Work _work;
    };

    void BM_BattleTurnBesideItsBoardCalls( benchmark::State & state )
    {
        Bookless commanders;
        auto battle = buildTurnBattle( static_cast<PlannerBoard>( state.range( 0 ) ), commanders );
        Rand::DeterministicRandomGenerator & generator = battle->generator();
        std::vector<double> turnTimes;
        std::vector<double> boardTimes;
        size_t commands = 0;
        TurnStop stop( battle->attacker( 0 ).GetUID(), [&]( Battle::Arena & arena, const Battle::Unit & unit ) {
            AI::Normal ai;
            Battle::Board & board = *Battle::Arena::GetBoard();
            const uint32_t seed = generator.GetSeed();
            for ( auto _ : state ) {
                double total = 0;
                for ( size_t turn = 0; turn < turnsPerBoard; ++turn ) {
                    generator.UpdateSeed( seed );
                    Battle::Actions actions;
                    const Clock::time_point start = Clock::now();
                    ai.BattleTurn( arena, unit, actions );
                    const double elapsed = bench::microsecondsSince( start );
                    turnTimes.push_back( elapsed );
                    total += elapsed;
                    commands = actions.size();

                    generator.UpdateSeed( seed );
                    const Clock::time_point boardStart = Clock::now();
                    board.Reset();
                    board.SetScanPassability( unit );
                    board.SetPositionQuality( unit );
                    boardTimes.push_back( bench::microsecondsSince( boardStart ) );
                    benchmark::DoNotOptimize( board );
                }
                state.SetIterationTime( total / 1e6 );
            }
        } );
        battle->arena().Turns();
        if ( !stop.stopped ) {
            state.SkipWithError( "the unit's turn never came" );
            return;
        }
        const double turnMedian = percentile( turnTimes, 0.5 );
        const double boardMedian = percentile( boardTimes, 0.5 );
        state.counters["turn_median_us"] = turnMedian;
        state.counters["board_calls_median_us"] = boardMedian;
        state.counters["ratio"] = boardMedian > 0 ? turnMedian / boardMedian : 0;
        state.counters["commands"] = static_cast<double>( commands );
    }

    // Plays both sides with the computer opponent, timing its BattleTurn calls and counting
    // the spell valuations they make.
    class TimedPlanner : public AI::Base
    {
    public:
        void BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) override
        {
            const HeroBase * commander = arena.getCommander( unit.GetCurrentColor() );
            // The planner values spells when the commander may cast, unless the unit rages.
            const bool values = !unit.Modes( Battle::SPELL_BERSERKER ) && _planner.isCommanderCanSpellcast( arena, commander );

            const Clock::time_point start = Clock::now();
            AI::Get().BattleTurn( arena, unit, actions );
            turnTime += bench::microsecondsSince( start );

            if ( !values ) {
                return;
            }
            const bool retreating = std::any_of( actions.begin(), actions.end(), []( const Battle::Command & command ) {
                return command.GetType() == Battle::CommandType::RETREAT;
            } );
            ++choices;
            for ( const Spell & spell : commander->GetSpells( -1 ) ) {
                if ( spell.isCombat() && commander->HaveSpellPoints( spell ) && ( spell.isDamage() || !retreating ) ) {
                    ++spellsValued;
                }
            }
        }
        void resetPathfinder() override {}

        double turnTime{ 0 };
        uint64_t choices{ 0 };
        uint64_t spellsValued{ 0 };

    private:
        const AI::BattlePlanner _planner{};
    };

    void BM_WholeBattlesBesideTheirTurns( benchmark::State & state )
    {
        const kit::DeterministicBattleResults deterministic;
        std::vector<double> battleTimes;
        std::vector<double> ratios;
        uint64_t choices = 0;
        uint64_t spellsValued = 0;
        double battleTotal = 0;
        double turnTotal = 0;
        for ( auto _ : state ) {
            double total = 0;
            for ( uint32_t seed = 1; seed <= battleSeeds; ++seed ) {
                kit::SoakBattle battle = kit::soakBattle( seed, kit::SoakShape::HeroesWithTenSpells );
                TimedPlanner planner;
                const kit::ScopedBattleOpponent scopedOpponent( planner );
                const Clock::time_point start = Clock::now();
                const Battle::Result result = Battle::Loader( *battle.attacker, *battle.defender, battle.tile );
                const double elapsed = bench::microsecondsSince( start );
                benchmark::DoNotOptimize( result );
                battleTimes.push_back( elapsed );
                ratios.push_back( planner.turnTime > 0 ? elapsed / planner.turnTime : 0 );
                total += elapsed;
                battleTotal += elapsed;
                turnTotal += planner.turnTime;
                choices += planner.choices;
                spellsValued += planner.spellsValued;
            }
            state.SetIterationTime( total / 1e6 );
        }
        const double battles = static_cast<double>( battleTimes.size() );
        state.counters["battles"] = battles;
        state.counters["median_ms"] = percentile( battleTimes, 0.5 ) / 1000;
        state.counters["p99_ms"] = percentile( battleTimes, 0.99 ) / 1000;
        state.counters["ratio_median"] = percentile( ratios, 0.5 );
        state.counters["ratio_p99"] = percentile( ratios, 0.99 );
        state.counters["ratio_total"] = turnTotal > 0 ? battleTotal / turnTotal : 0;
        state.counters["choices_per_battle"] = battles > 0 ? static_cast<double>( choices ) / battles : 0;
        state.counters["spells_valued_per_battle"] = battles > 0 ? static_cast<double>( spellsValued ) / battles : 0;
    }

    void BM_BoardMemsetBaseline( benchmark::State & state )
    {
        std::vector<uint8_t> cells( sizeof( Battle::Cell ) * Battle::Board::sizeInCells );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( cells.data() );
            std::memset( cells.data(), 0, cells.size() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * cells.size() ) );
    }
} // namespace

BENCHMARK( BM_BattleTurnBesideItsBoardCalls )
    ->Arg( OPEN_FIELD )
    ->Arg( OBSTACLES )
    ->Arg( SIEGE )
    ->Iterations( 1 )
    ->UseManualTime()
    ->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_WholeBattlesBesideTheirTurns )->Iterations( 1 )->UseManualTime()->Unit( benchmark::kMillisecond );
BENCHMARK( BM_BoardMemsetBaseline );
