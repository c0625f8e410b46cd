// A computer turn or a fast human walk moves heroes one whole tile per call: paying the
// step, clearing the fog around the new tile, looking for guards and map events and
// dropping the step from the route must stay small beside copying a tile's neighbourhood.
#include <cstdint>
#include <cstring>
#include <list>
#include <vector>

#include <benchmark/benchmark.h>

#include "color.h"
#include "direction.h"
#include "heroes.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "monster.h"
#include "route.h"
#include "world.h"

namespace {
    constexpr int32_t benchMoveWidth = 36;
    constexpr int32_t benchMoveStart = 18 * benchMoveWidth + 18;

    void BM_HeroesMoveFastStep( benchmark::State & state )
    {
        kit::WorldBuilder builder( benchMoveWidth, benchMoveWidth );
        // Monsters nearby but not next to the walked tiles: the guard look-up finds none.
        builder.object( benchMoveStart - 3 * benchMoveWidth, MP2::OBJ_MONSTER );
        builder.object( benchMoveStart + 3 * benchMoveWidth + 1, MP2::OBJ_MONSTER );
        builder.buildWithPassability();

        kit::HeroStub & hero = static_cast<kit::HeroStub &>( *kit::placeHero( benchMoveStart, 5 ) );
        hero.SetColor( Color::BLUE );
        hero.color = Color::BLUE;
        hero.army.JoinTroop( Monster( Monster::PEASANT ), 10, true );

        bool east = true;
        for ( auto _ : state ) {
            const int direction = east ? Direction::RIGHT : Direction::LEFT;
            east = !east;
            std::list<Route::Step> steps;
            steps.emplace_back( hero.GetIndex(), direction, 100 );
            hero.GetPath().setPath( steps, steps.back().GetIndex() );
            hero.SetMove( true );
            hero.IncreaseMovePoints( 100 );
            benchmark::DoNotOptimize( hero.Move( true ) );
        }
        world.Reset();
    }

    // The baseline: copying the 7 x 7 tiles of fog and ground a step looks at, 16 bytes each.
    void BM_HeroesMoveFastStepBaselineMemcpy( benchmark::State & state )
    {
        std::vector<uint8_t> source( 49 * 16, 1 );
        std::vector<uint8_t> target( source.size() );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( source.data() );
            std::memcpy( target.data(), source.data(), source.size() );
            benchmark::DoNotOptimize( target.data() );
            benchmark::ClobberMemory();
        }
    }
} // namespace

BENCHMARK( BM_HeroesMoveFastStep );
BENCHMARK( BM_HeroesMoveFastStepBaselineMemcpy );
