// The person's battle turn decides the cursor and the hover text on every pass of its
// input loop, whether or not the scene is drawn again. Over an enemy that decision is
// the costliest: the striking directions around the target are tested against the
// board, and the mouse's triangle turns the search until one counts. One such pass
// should take at most 20 us; it is reported beside a memcpy of the 640 x 480 frame,
// which every drawn pass pays at least once.
#include <cstdint>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "battle_arena.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_human_turn.h"
#include "battle_troop.h"
#include "bench_battle_scene.h"
#include "kit_battle.h"
#include "monster.h"

namespace {
    // Goblins in the open, their enemies' Orcs two cells to the right, Archers behind the Orcs.
    constexpr int32_t turnBenchGoblinCell = 47;
    constexpr int32_t turnBenchEnemyCell = 49;

    struct TurnBenchBattle
    {
        TurnBenchBattle()
        {
            battle = kit::BattleBuilder()
                         .attacker( Monster::GOBLIN, 20, turnBenchGoblinCell )
                         .attacker( Monster::ARCHER, 10, 22 )
                         .defender( Monster::ORC, 8, turnBenchEnemyCell )
                         .defender( Monster::PEASANT, 30, 75 )
                         .build();
            centre = turnBenchCentreOf( turnBenchEnemyCell );
        }

        // The mouse in the middle of the hexagon: no triangle helps, so the search turns the whole way.
        static norvane::Point turnBenchCentreOf( const int32_t index )
        {
            const Battle::Cell & cell = *Battle::Board::GetCell( index );
            const norvane::Rect & pos = cell.GetPos();
            for ( int32_t y = pos.y; y <= pos.y + pos.height; ++y ) {
                for ( int32_t x = pos.x; x <= pos.x + pos.width; ++x ) {
                    if ( cell.GetTriangleDirection( { x, y } ) == Battle::CENTER ) {
                        return { x, y };
                    }
                }
            }
            return { pos.x + pos.width / 2, pos.y + pos.height / 2 };
        }

        std::unique_ptr<kit::TestBattle> battle;
        norvane::Point centre;
    };

    TurnBenchBattle & turnBenchBattle()
    {
        static TurnBenchBattle made;
        return made;
    }

    void BM_HumanTurnCursorSwordOverEnemy( benchmark::State & state )
    {
        TurnBenchBattle & scene = turnBenchBattle();
        const Battle::Arena & arena = scene.battle->arena();
        Battle::Unit & goblins = scene.battle->attacker( 0 );
        scene.battle->board().SetScanPassability( goblins );
        std::string text;
        int cursor = 0;
        for ( auto _ : state ) {
            cursor = Battle::GetBattleCursor( arena, &goblins, turnBenchEnemyCell, scene.centre, text );
            benchmark::DoNotOptimize( cursor );
            benchmark::DoNotOptimize( text.data() );
        }
        if ( Battle::GetDirectionFromCursorSword( cursor ) == 0 ) {
            state.SkipWithError( "the Goblins were offered no blow" );
        }
    }
    BENCHMARK( BM_HumanTurnCursorSwordOverEnemy )->Unit( benchmark::kMicrosecond );

    void BM_HumanTurnCursorShotAtEnemy( benchmark::State & state )
    {
        TurnBenchBattle & scene = turnBenchBattle();
        const Battle::Arena & arena = scene.battle->arena();
        Battle::Unit & archers = scene.battle->attacker( 1 );
        scene.battle->board().SetScanPassability( archers );
        std::string text;
        int cursor = 0;
        for ( auto _ : state ) {
            cursor = Battle::GetBattleCursor( arena, &archers, turnBenchEnemyCell, scene.centre, text );
            benchmark::DoNotOptimize( cursor );
            benchmark::DoNotOptimize( text.data() );
        }
        if ( !Battle::CursorAttack( cursor ) ) {
            state.SkipWithError( "the Archers were offered no shot" );
        }
    }
    BENCHMARK( BM_HumanTurnCursorShotAtEnemy )->Unit( benchmark::kMicrosecond );

    void BM_HumanTurnFrameMemcpy( benchmark::State & state )
    {
        bench::copyFrames( state );
    }
    BENCHMARK( BM_HumanTurnFrameMemcpy )->Unit( benchmark::kMicrosecond );
} // namespace
