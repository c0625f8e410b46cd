// The arena recalculates the battle pathfinder at the start of every unit's turn, and the
// computer's planner asks it for every move it weighs. On a board with four obstacles (two
// of them two cells wide) and ten units, a calculation for a narrow walker, a wide walker
// and a flyer must stay within 5 us and within 5 times a plain breadth-first walk over the
// same board's free cells, measured beside them in the same run.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "battle_arena.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_pathfinding.h"
#include "battle_troop.h"
#include "kit_battle.h"
#include "monster.h"

namespace {
    // Five stacks a side: a narrow walker, a wide walker and a flyer among the attackers.
    std::unique_ptr<kit::TestBattle> buildFiveStackBattle()
    {
        auto battle = kit::BattleBuilder()
                          .attacker( Monster::ORC_CHIEF, 10, 22 )
                          .attacker( Monster::CAVALRY, 10, 45 )
                          .attacker( Monster::GARGOYLE, 10, 66 )
                          .attacker( Monster::ARCHER, 10, 0 )
                          .attacker( Monster::PIKEMAN, 10, 88 )
                          .defender( Monster::PEASANT, 10, 10 )
                          .defender( Monster::WOLF, 10, 31 )
                          .defender( Monster::UNICORN, 10, 53 )
                          .defender( Monster::BOAR, 10, 75 )
                          .defender( Monster::TROLL, 10, 98 )
                          .build();

        // Obstacle n holds its number above the obstacle base; a two-cell one covers the cell on its right.
        Battle::Board & board = battle->board();
        board.cellAt( 25 )->SetObject( Battle::OBJECT_OBSTACLE + 0 );
        board.cellAt( 59 )->SetObject( Battle::OBJECT_OBSTACLE + 1 );
        board.cellAt( 37 )->SetObject( Battle::OBJECT_OBSTACLE + 2 );
        board.cellAt( 38 )->SetObject( Battle::OBJECT_COVERED );
        board.cellAt( 71 )->SetObject( Battle::OBJECT_OBSTACLE + 3 );
        board.cellAt( 72 )->SetObject( Battle::OBJECT_COVERED );
        return battle;
    }

    void runCalculate( benchmark::State & state, const size_t attacker )
    {
        auto battle = buildFiveStackBattle();
        const Battle::Unit & unit = battle->attacker( attacker );
        Battle::AIBattlePathfinder pathfinder;
        for ( auto _ : state ) {
            pathfinder.calculate( unit );
            benchmark::ClobberMemory();
        }
        state.counters["reachable"] = static_cast<double>( pathfinder.getAllAvailableMoves( 99 ).size() );
    }

    void BM_CalculateNarrowWalker( benchmark::State & state )
    {
        runCalculate( state, 0 );
    }

    void BM_CalculateWideWalker( benchmark::State & state )
    {
        runCalculate( state, 1 );
    }

    void BM_CalculateFlyer( benchmark::State & state )
    {
        runCalculate( state, 2 );
    }

    // The floor: every free cell visited once from the narrow walker's cell, each step to
    // a neighbour with neither object nor unit, the neighbours known beforehand.
    void BM_CalculateBaselineBreadthFirst( benchmark::State & state )
    {
        auto battle = buildFiveStackBattle();
        const Battle::Cell * cells = &*battle->board().begin();
        const int32_t start = battle->attacker( 0 ).GetHeadIndex();

        std::array<std::array<int32_t, 6>, Battle::Board::sizeInCells> neighbours{};
        for ( int32_t index = 0; index < Battle::Board::sizeInCells; ++index ) {
            for ( size_t slot = 0; slot < 6; ++slot ) {
                const int direction = Battle::Board::aroundDirections[slot];
                neighbours[static_cast<size_t>( index )][slot] =
                    Battle::Board::isValidDirection( index, direction ) ? Battle::Board::GetIndexDirection( index, direction ) : -1;
            }
        }

        std::array<uint32_t, Battle::Board::sizeInCells> distance{};
        std::vector<int32_t> queue;
        queue.reserve( Battle::Board::sizeInCells );
        for ( auto _ : state ) {
            distance.fill( UINT32_MAX );
            queue.clear();
            queue.push_back( start );
            distance[static_cast<size_t>( start )] = 0;
            for ( size_t i = 0; i < queue.size(); ++i ) {
                const int32_t current = queue[i];
                for ( const int32_t next : neighbours[static_cast<size_t>( current )] ) {
                    if ( next < 0 || distance[static_cast<size_t>( next )] != UINT32_MAX ) {
                        continue;
                    }
                    const Battle::Cell & cell = cells[next];
                    if ( cell.GetObject() != Battle::OBJECT_NONE || cell.GetUnit() != nullptr ) {
                        continue;
                    }
                    distance[static_cast<size_t>( next )] = distance[static_cast<size_t>( current )] + 1;
                    queue.push_back( next );
                }
            }
            benchmark::DoNotOptimize( distance.data() );
            benchmark::DoNotOptimize( queue.data() );
            benchmark::ClobberMemory();
        }
        state.counters["reachable"] = static_cast<double>( queue.size() );
    }
} // namespace

BENCHMARK( BM_CalculateNarrowWalker );
BENCHMARK( BM_CalculateWideWalker );
BENCHMARK( BM_CalculateFlyer );
BENCHMARK( BM_CalculateBaselineBreadthFirst );
