// The world resets both pathfinders on every change of a tile's object or hero, and on
// every tile while a map loads: the reset must be a mark that the next query searches
// again, costing about what writing a few words costs, whatever the map size.
#include <cstdint>
#include <cstring>

#include <benchmark/benchmark.h>

#include "world.h"

namespace {
    void BM_WorldResetPathfinder( benchmark::State & state )
    {
        world.NewMaps( 144, 144 );
        world.resetPathfinder();
        for ( auto _ : state ) {
            world.resetPathfinder();
            benchmark::ClobberMemory();
        }
        world.Reset();
    }

    // The baseline: clearing the five words a search leaves as its inputs.
    void BM_WorldResetPathfinderBaselineMemset( benchmark::State & state )
    {
        uint32_t inputs[2][5];
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( inputs );
            std::memset( inputs, 0, sizeof( inputs ) );
            benchmark::DoNotOptimize( inputs );
            benchmark::ClobberMemory();
        }
    }
} // namespace

BENCHMARK( BM_WorldResetPathfinder );
BENCHMARK( BM_WorldResetPathfinderBaselineMemset );
