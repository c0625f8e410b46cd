// The pathfinders and the adventure screen ask a hero's maximum move points for every
// route they plan and every day they refill: the answer must cost about what copying
// the few numbers it combines costs.
#include <cstdint>
#include <cstring>

#include <benchmark/benchmark.h>

#include "color.h"
#include "heroes.h"
#include "kingdom.h"
#include "world.h"

namespace {
    void BM_HeroesGetMaxMovePoints( benchmark::State & state )
    {
        world.NewMaps( 36, 36 );
        world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
        Heroes & hero = *world.GetHeroes( 7 );
        if ( !hero.Recruit( Color::BLUE, norvane::Point( 10, 10 ) ) ) {
            state.SkipWithError( "the hero could not be hired" );
            return;
        }
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( hero.GetMaxMovePoints() );
        }
        world.Reset();
    }

    // The baseline: copying the army's five slots of monster and count.
    void BM_HeroesGetMaxMovePointsBaselineMemcpy( benchmark::State & state )
    {
        uint32_t source[10] = {};
        uint32_t target[10];
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( source );
            std::memcpy( target, source, sizeof( target ) );
            benchmark::DoNotOptimize( target );
            benchmark::ClobberMemory();
        }
    }
} // namespace

BENCHMARK( BM_HeroesGetMaxMovePoints );
BENCHMARK( BM_HeroesGetMaxMovePointsBaselineMemcpy );
