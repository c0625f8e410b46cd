// The game-over check after a turn of the largest game (144 x 144, six kingdoms, 72
// towns, 48 heroes) when nothing has been decided, beside the two world rules it asks
// for the single human's kingdom, victory and loss, alone. The check adds only its walk
// over the six colours: budget 1.2 times the rules and 50 microseconds.
#include <benchmark/benchmark.h>

#include "bench_large_world.h"
#include "color.h"
#include "game_over.h"
#include "kingdom.h"
#include "world.h"

namespace {
    void BM_GameOverCheckNoResult( benchmark::State & state )
    {
        bench::buildLargeGame();
        GameOver::Result & result = GameOver::Result::Get();
        for ( auto _ : state ) {
            const norvane::GameMode mode = result.LocalCheckGameOver();
            if ( mode != norvane::GAME_NONE ) {
                state.SkipWithError( "the game ended" );
                break;
            }
            benchmark::DoNotOptimize( mode );
        }
        world.Reset();
    }

    void BM_GameOverBaselineWinsAndLoss( benchmark::State & state )
    {
        bench::buildLargeGame();
        const Kingdom & kingdom = world.GetKingdom( Color::BLUE );
        for ( auto _ : state ) {
            const uint32_t wins = world.CheckKingdomWins( kingdom );
            const uint32_t loss = world.CheckKingdomLoss( kingdom );
            benchmark::DoNotOptimize( wins );
            benchmark::DoNotOptimize( loss );
        }
        world.Reset();
    }
} // namespace

BENCHMARK( BM_GameOverCheckNoResult )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_GameOverBaselineWinsAndLoss )->Unit( benchmark::kMicrosecond );
