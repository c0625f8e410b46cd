// The battle screen and the computer scan a unit's reach at the start of every turn, one
// path search for every cell within its speed. For the fastest walker under Haste, narrow
// and wide, the scan must stay within 300 us and within 8 times as many plain
// breadth-first walks of the same board as the cells it searches, on three boards: open
// ground, four obstacles (two of them two cells wide) with ten units, and a free cell
// ringed by units within the walker's reach, where an unpruned depth-first search would
// try every path the budget allows. The baseline walks run in the same program, and so
// does, for comparison, that unpruned search to the ringed cell alone.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "battle_arena.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_troop.h"
#include "kit_battle.h"
#include "kit_battle_paths.h"
#include "monster.h"

namespace {
    enum WalkerBoard : int64_t
    {
        OPEN_BOARD = 0,
        OBSTACLES_AND_UNITS = 1,
        RINGED_CELL = 2
    };

    // The walker's head starts on cell 46; a wide walker's tail stands on 45.
    constexpr int32_t walkerHead = 46;

    // The fastest walkers: a Crusader (6, 8 under Haste) and a two-cell Champion (7, 9 under Haste).
    std::unique_ptr<kit::TestBattle> buildWalkerBattle( const WalkerBoard board, const bool wide )
    {
        kit::BattleBuilder builder;
        builder.attacker( wide ? Monster::CHAMPION : Monster::CRUSADER, 10, walkerHead );
        switch ( board ) {
            case OPEN_BOARD:
                builder.defender( Monster::PEASANT, 10, 98 );
                break;
            case OBSTACLES_AND_UNITS:
                builder.attacker( Monster::ARCHER, 10, 22 )
                    .attacker( Monster::PIKEMAN, 10, 66 )
                    .attacker( Monster::CAVALRY, 10, 89 )
                    .attacker( Monster::PEASANT, 10, 3 )
                    .defender( Monster::PEASANT, 10, 10 )
                    .defender( Monster::GOBLIN, 10, 31 )
                    .defender( Monster::OGRE, 10, 53 )
                    .defender( Monster::WOLF, 10, 74 )
                    .defender( Monster::ORC, 10, 97 );
                break;
            case RINGED_CELL:
                // Cell 51, five steps from the walker, is free but ringed on all six sides.
                builder.attacker( Monster::PEASANT, 10, 40 )
                    .attacker( Monster::PEASANT, 10, 41 )
                    .attacker( Monster::PEASANT, 10, 50 )
                    .attacker( Monster::PEASANT, 10, 52 )
                    .defender( Monster::PEASANT, 10, 62 )
                    .defender( Monster::PEASANT, 10, 63 )
                    .defender( Monster::PEASANT, 10, 98 );
                break;
        }
        auto battle = builder.build();

        if ( board == OBSTACLES_AND_UNITS ) {
            Battle::Board & cells = battle->board();
            // Two one-cell obstacles and two two-cell ones.
            cells.cellAt( 26 )->SetObject( Battle::OBJECT_OBSTACLE + 0 );
            cells.cellAt( 38 )->SetObject( Battle::OBJECT_OBSTACLE + 4 );
            cells.cellAt( 39 )->SetObject( Battle::OBJECT_COVERED );
            cells.cellAt( 60 )->SetObject( Battle::OBJECT_OBSTACLE + 1 );
            cells.cellAt( 71 )->SetObject( Battle::OBJECT_OBSTACLE + 5 );
            cells.cellAt( 72 )->SetObject( Battle::OBJECT_COVERED );
        }
        battle->attacker( 0 ).SetModes( Battle::SPELL_HASTE );
        return battle;
    }

    void BM_SetScanPassabilityHasted( benchmark::State & state )
    {
        const WalkerBoard board = static_cast<WalkerBoard>( state.range( 0 ) );
        const bool wide = state.range( 1 ) != 0;
        auto battle = buildWalkerBattle( board, wide );
        const Battle::Unit & walker = battle->attacker( 0 );
        Battle::Board & cells = battle->board();

        for ( auto _ : state ) {
            cells.SetScanPassability( walker );
            benchmark::ClobberMemory();
        }

        int reached = 0;
        for ( const Battle::Cell & cell : cells ) {
            reached += cell.isReachableForHead() ? 1 : 0;
        }
        state.counters["speed"] = walker.GetSpeed();
        state.counters["searched"] =
            static_cast<double>( Battle::Board::GetDistanceIndexes( walker.GetHeadIndex(), walker.GetSpeed() ).size() );
        state.counters["reached"] = reached;
        state.counters["wide"] = walker.isWide() ? 1 : 0;
    }

    // The floor: one plain breadth-first walk over the board's free cells from each cell the
    // scan searches, with the neighbour table and the free cells laid out beforehand.
    void BM_SetScanPassabilityBaselineBreadthFirst( benchmark::State & state )
    {
        const WalkerBoard board = static_cast<WalkerBoard>( state.range( 0 ) );
        const bool wide = state.range( 1 ) != 0;
        auto battle = buildWalkerBattle( board, wide );
        const Battle::Unit & walker = battle->attacker( 0 );
        const Battle::Indexes searched = Battle::Board::GetDistanceIndexes( walker.GetHeadIndex(), walker.GetSpeed() );

        constexpr size_t cellCount = Battle::Board::sizeInCells;
        std::array<std::array<int32_t, 6>, cellCount> neighbours{};
        std::array<bool, cellCount> free{};
        for ( const Battle::Cell & cell : battle->board() ) {
            const size_t index = static_cast<size_t>( cell.GetIndex() );
            free[index] = cell.isPassable1( true );
            for ( size_t direction = 0; direction < 6; ++direction ) {
                const int bit = Battle::Board::aroundDirections[direction];
                neighbours[index][direction] =
                    Battle::Board::isValidDirection( cell.GetIndex(), bit ) ? Battle::Board::GetIndexDirection( cell.GetIndex(), bit ) : -1;
            }
        }

        std::array<uint8_t, cellCount> distance{};
        std::array<int32_t, cellCount> queue{};
        for ( auto _ : state ) {
            for ( const int32_t start : searched ) {
                distance.fill( 0xFF );
                size_t queueEnd = 0;
                distance[static_cast<size_t>( start )] = 0;
                queue[queueEnd++] = start;
                for ( size_t position = 0; position < queueEnd; ++position ) {
                    const int32_t current = queue[position];
                    for ( const int32_t next : neighbours[static_cast<size_t>( current )] ) {
                        if ( next >= 0 && free[static_cast<size_t>( next )] && distance[static_cast<size_t>( next )] == 0xFF ) {
                            distance[static_cast<size_t>( next )] = static_cast<uint8_t>( distance[static_cast<size_t>( current )] + 1 );
                            queue[queueEnd++] = next;
                        }
                    }
                }
                benchmark::DoNotOptimize( distance.data() );
                benchmark::DoNotOptimize( queue.data() );
                benchmark::ClobberMemory();
            }
        }
        state.counters["walks"] = static_cast<double>( searched.size() );
    }

    // For comparison only: the search without the prune, to the ringed cell alone.
    void BM_UnprunedSearchToTheRingedCell( benchmark::State & state )
    {
        const bool wide = state.range( 0 ) != 0;
        auto battle = buildWalkerBattle( RINGED_CELL, wide );
        const Battle::Unit & walker = battle->attacker( 0 );
        const Battle::Position destination = Battle::Position::GetPositionWhenMoved( walker, 51 );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( kit::plainBoardPath( walker, destination ) );
        }
    }

    void boardsAndWidths( benchmark::internal::Benchmark * benchmark )
    {
        for ( const int64_t board : { OPEN_BOARD, OBSTACLES_AND_UNITS, RINGED_CELL } ) {
            for ( const int64_t wide : { 0, 1 } ) {
                benchmark->Args( { board, wide } );
            }
        }
        benchmark->ArgNames( { "board", "wide" } );
    }
} // namespace

BENCHMARK( BM_SetScanPassabilityHasted )->Apply( boardsAndWidths )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_SetScanPassabilityBaselineBreadthFirst )->Apply( boardsAndWidths )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_UnprunedSearchToTheRingedCell )->Arg( 0 )->Arg( 1 )->ArgName( "wide" )->Unit( benchmark::kMillisecond );
