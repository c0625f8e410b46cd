// A frame of a unit's action: the whole field composed again with a unit drawn walking
// and an arrow on its way, as the walking and missile loops draw each pass. It should
// take at most 1.5 ms and at most 1.3 times the same scene's frame without the action
// (measured here in the same run), reported beside a copy of the frame with memcpy.
#include <cstdint>

#include <benchmark/benchmark.h>

#include "agg_image.h"
#include "battle_arena.h"
#include "battle_scene.h"
#include "battle_troop.h"
#include "bench_battle_scene.h"
#include "bin_info.h"
#include "game_delays.h"
#include "icn.h"
#include "image.h"
#include "monster.h"
#include "monster_info.h"
#include "screen.h"
#include "settings.h"

namespace {
    // A battle of ten units with its screen, made once for the whole run.
    struct ActionBenchScene
    {
        ActionBenchScene()
        {
            scene.show( "attacker: 10 Archers, 5 Peasants, 3 Cavalries, 4 Wolves, 20 Goblins, commander; "
                        "defender: 10 Goblins, 5 Orcs, 3 Cyclopes, 8 Archers, 5 Peasants" );
        }

        bench::BattleScene scene;
    };

    bench::BattleScene & actionScene()
    {
        static ActionBenchScene made;
        return made.scene;
    }

    void BM_ActionSceneFrame( benchmark::State & state )
    {
        bench::composeSceneFrames( state, actionScene() );
    }
    BENCHMARK( BM_ActionSceneFrame )->Unit( benchmark::kMicrosecond );

    // Whole flights of an arrow at battle speed 10, where every pass draws a frame; the time per frame is the counter.
    void BM_WalkingAndMissileFrame( benchmark::State & state )
    {
        bench::BattleScene & scene = actionScene();
        if ( !scene.readyFor( state ) ) {
            return;
        }
        Settings::Get().SetBattleSpeed( 10 );
        Game::UpdateGameSpeed();
        Battle::Unit & walker = scene.battle().attacker( 1 );
        walker.SwitchAnimation( Monster_Info::ANIM_MOVE );
        const norvane::Rect from = walker.GetRectPosition();
        Battle::BattleScreen::SceneFocus & focus = scene.screen().focus();
        focus.walkingUnit = &walker;
        focus.moveTarget = { from.x + 44, from.y };

        const norvane::Point start{ 100, 240 };
        const norvane::Point end{ 540, 240 };
        const norvane::Sprite & arrow = norvane::AGG::GetICN( ICN::ARCH_MSL, Bin_Info::GetMonsterInfo( Monster::ARCHER ).getProjectileID( 0 ) );
        const size_t frames = Battle::BattleScreen::MissilePoints( start, end, arrow.width(), false ).size();
        for ( auto _ : state ) {
            scene.screen().RedrawMissileAnimation( start, end, 0, Monster::ARCHER );
            benchmark::DoNotOptimize( norvane::Display::instance().image() );
        }
        state.counters["frames"] = static_cast<double>( frames );
        state.counters["us_per_frame"] = benchmark::Counter( static_cast<double>( frames ) * 1e-6,
                                                             benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert );
        focus.walkingUnit = nullptr;
        walker.SwitchAnimation( Monster_Info::ANIM_STAND );
        Settings::Get().SetBattleSpeed( 4 );
        Game::UpdateGameSpeed();
    }
    BENCHMARK( BM_WalkingAndMissileFrame )->Unit( benchmark::kMicrosecond );

    void BM_ActionFrameMemcpy( benchmark::State & state )
    {
        bench::copyFrames( state );
    }
    BENCHMARK( BM_ActionFrameMemcpy )->Unit( benchmark::kMicrosecond );
} // namespace
