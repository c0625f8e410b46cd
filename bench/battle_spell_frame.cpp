// The full-field spell effects recompute a picture every frame. Budgets: the Holy Shout
// blur of the 640 x 480 field at most 10 ms once, then each blended frame at most 1.5 ms
// and at most 2.5x one AlphaBlit of 640 x 480; a Death Wave frame at most 3 ms (beside a
// memcpy of the frame); an Elemental Storm frame at most 2.5 ms and at most twice the
// scene frame plus a plain loop of the same tile blits; building one lightning bolt of
// length 480 at most 100 us; a lightning reveal frame at most 2 ms (beside the memcpy).
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "agg_image.h"
#include "battle_arena.h"
#include "battle_scene.h"
#include "bench_battle_scene.h"
#include "icn.h"
#include "image.h"
#include "image_tool.h"
#include "screen.h"
#include "screen_effects.h"

namespace {
    // A shown battle in the open and a still of its field, made once for the whole run.
    struct SpellBenchScene
    {
        SpellBenchScene()
        {
            if ( scene.show( "attacker: 10 Archers, 5 Peasants, 3 Cavalries, 4 Wolves, 20 Goblins, commander; "
                             "defender: 10 Goblins, 5 Orcs, 3 Cyclopes, 8 Archers, 5 Peasants, commander" ) ) {
                screen = &scene.screen();
                screen->RedrawPartialStart();
                norvane::Copy( screen->battleSurface(), still );
            }
        }

        bench::BattleScene scene;
        Battle::BattleScreen * screen{ nullptr };
        norvane::Image still;
    };

    SpellBenchScene & spellScene()
    {
        static SpellBenchScene scene;
        return scene;
    }

    bool spellSceneReady( benchmark::State & state )
    {
        return spellScene().scene.readyFor( state );
    }

    void BM_SpellHolyShoutBlur( benchmark::State & state )
    {
        if ( !spellSceneReady( state ) ) {
            return;
        }
        for ( auto _ : state ) {
            norvane::Image blurred = norvane::CreateBlurredImage( spellScene().still, 4 );
            benchmark::DoNotOptimize( blurred.image() );
        }
    }
    BENCHMARK( BM_SpellHolyShoutBlur )->Unit( benchmark::kMillisecond );

    void BM_SpellHolyShoutBlendedFrame( benchmark::State & state )
    {
        if ( !spellSceneReady( state ) ) {
            return;
        }
        SpellBenchScene & scene = spellScene();
        const norvane::Image blurred = norvane::CreateBlurredImage( scene.still, 4 );
        for ( auto _ : state ) {
            scene.screen->RedrawBlurFrame( scene.still, blurred, 130 );
            scene.screen->RedrawPartialFinish();
            benchmark::DoNotOptimize( norvane::Display::instance().image() );
        }
    }
    BENCHMARK( BM_SpellHolyShoutBlendedFrame )->Unit( benchmark::kMicrosecond );

    void BM_SpellAlphaBlit640x480( benchmark::State & state )
    {
        norvane::Image top( 640, 480 );
        top.fill( 20 );
        norvane::Image bottom( 640, 480 );
        bottom.fill( 200 );
        for ( auto _ : state ) {
            norvane::AlphaBlit( top, bottom, 130 );
            benchmark::DoNotOptimize( bottom.image() );
        }
    }
    BENCHMARK( BM_SpellAlphaBlit640x480 )->Unit( benchmark::kMicrosecond );

    void BM_SpellDeathWaveFrame( benchmark::State & state )
    {
        if ( !spellSceneReady( state ) ) {
            return;
        }
        SpellBenchScene & scene = spellScene();
        const norvane::Sprite picture = norvane::Crop( scene.still, 0, 0, 640, 444 );
        int32_t x = 10;
        for ( auto _ : state ) {
            scene.screen->RedrawDeathWaveFrame( picture, x, 40, 15 );
            scene.screen->RedrawPartialFinish();
            x = x >= 670 ? 10 : x + 3;
            benchmark::DoNotOptimize( norvane::Display::instance().image() );
        }
    }
    BENCHMARK( BM_SpellDeathWaveFrame )->Unit( benchmark::kMicrosecond );

    void BM_SpellFrameMemcpy( benchmark::State & state )
    {
        bench::copyFrames( state );
    }
    BENCHMARK( BM_SpellFrameMemcpy )->Unit( benchmark::kMicrosecond );

    void BM_SpellElementalStormFrame( benchmark::State & state )
    {
        if ( !spellSceneReady( state ) ) {
            return;
        }
        SpellBenchScene & scene = spellScene();
        uint32_t step = 0;
        for ( auto _ : state ) {
            scene.screen->RedrawStormFrame( step );
            scene.screen->RedrawPartialFinish();
            step = ( step + 1 ) % 60;
            benchmark::DoNotOptimize( norvane::Display::instance().image() );
        }
    }
    BENCHMARK( BM_SpellElementalStormFrame )->Unit( benchmark::kMicrosecond );

    // The first part of the storm's baseline: the scene frame without the storm.
    void BM_SpellStormSceneFrame( benchmark::State & state )
    {
        bench::composeSceneFrames( state, spellScene().scene );
    }
    BENCHMARK( BM_SpellStormSceneFrame )->Unit( benchmark::kMicrosecond );

    // The second part: the same 12 x 9 tiles blitted in a plain loop.
    void BM_SpellStormTilesPlain( benchmark::State & state )
    {
        if ( !spellSceneReady( state ) ) {
            return;
        }
        const uint32_t frames = norvane::AGG::GetICNCount( ICN::STORM );
        if ( frames == 0 ) {
            state.SkipWithError( "the data set has no storm sheet" );
            return;
        }
        norvane::Image surface( 640, 480 );
        surface.fill( 0 );
        for ( auto _ : state ) {
            for ( int32_t row = 0; row * 54 < 480; ++row ) {
                for ( int32_t column = 0; column * 54 < 640; ++column ) {
                    const norvane::Sprite & sprite = norvane::AGG::GetICN( ICN::STORM, static_cast<uint32_t>( 3 * column + row ) % frames );
                    norvane::Blit( sprite, surface, column * 54 + sprite.x(), row * 54 + sprite.y() );
                }
            }
            benchmark::DoNotOptimize( surface.image() );
        }
    }
    BENCHMARK( BM_SpellStormTilesPlain )->Unit( benchmark::kMicrosecond );

    void BM_SpellLightningBolt480( benchmark::State & state )
    {
        for ( auto _ : state ) {
            const std::vector<Battle::BattleScreen::LightningSegment> bolt = Battle::BattleScreen::GenerateLightning( { 80, 200 }, { 560, 200 } );
            benchmark::DoNotOptimize( bolt.data() );
        }
    }
    BENCHMARK( BM_SpellLightningBolt480 )->Unit( benchmark::kMicrosecond );

    void BM_SpellLightningRevealFrame( benchmark::State & state )
    {
        if ( !spellSceneReady( state ) ) {
            return;
        }
        SpellBenchScene & scene = spellScene();
        const std::vector<Battle::BattleScreen::LightningSegment> bolt = Battle::BattleScreen::GenerateLightning( { 80, 200 }, { 560, 260 } );
        const norvane::Rect window( 0, 0, 640, 480 );
        for ( auto _ : state ) {
            scene.screen->RedrawLightningFrame( bolt, window );
            scene.screen->RedrawPartialFinish();
            benchmark::DoNotOptimize( norvane::Display::instance().image() );
        }
    }
    BENCHMARK( BM_SpellLightningRevealFrame )->Unit( benchmark::kMicrosecond );
} // namespace
