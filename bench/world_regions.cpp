// The region analysis runs once per new map and per load, on the largest map (144 x 144)
// too, while the player waits: it must take at most 20 ms. It touches each tile a small
// fixed number of times, so its floor is copying the analysis grid once.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "castle.h"
#include "color.h"
#include "kit_world.h"
#include "race.h"
#include "world.h"
#include "world_regions.h"

namespace {
    constexpr int32_t benchRegionMapSize = 144;

    // Land with woods every few tiles, a sea across the middle with islands, and a
    // town in every 18 x 18 square, the way a large map is laid out.
    void buildRegionBenchMap()
    {
        kit::WorldBuilder builder( benchRegionMapSize, benchRegionMapSize );
        uint32_t uid = 1;
        for ( int32_t y = 0; y < benchRegionMapSize; ++y ) {
            for ( int32_t x = 0; x < benchRegionMapSize; ++x ) {
                const int32_t index = y * benchRegionMapSize + x;
                const bool sea = y >= 60 && y < 84 && !( x % 30 < 5 && y % 30 < 5 );
                if ( sea ) {
                    builder.ground( index, kit::groundWater );
                }
                else if ( ( x * 7 + y * 13 ) % 11 == 0 ) {
                    builder.object( index, MP2::OBJ_TREES ).sprite( index, ICN::OBJNGRAS, 1, ++uid );
                }
            }
        }
        builder.buildWithPassability();

        for ( int32_t y = 8; y < benchRegionMapSize; y += 18 ) {
            for ( int32_t x = 8; x < benchRegionMapSize; x += 18 ) {
                std::unique_ptr<Castle> town = std::make_unique<Castle>( x, y, Race::KNIGHT );
                town->SetColor( ( x / 18 ) % 2 == 0 ? Color::BLUE : Color::RED );
                world.GetAllCastles().AddCastle( std::move( town ) );
            }
        }
        world.ComputeTeleportGroups();
    }

    void BM_WorldComputeStaticAnalysis144( benchmark::State & state )
    {
        buildRegionBenchMap();
        for ( auto _ : state ) {
            world.ComputeStaticAnalysis();
            benchmark::ClobberMemory();
        }
        state.counters["regions"] = world.getRegionCount();
        world.Reset();
    }

    // The baseline: one copy of the analysis grid of the same map.
    void BM_WorldComputeStaticAnalysis144BaselineMemcpy( benchmark::State & state )
    {
        const size_t nodes = static_cast<size_t>( benchRegionMapSize + 2 ) * static_cast<size_t>( benchRegionMapSize + 2 );
        std::vector<MapRegionNode> source( nodes );
        std::vector<MapRegionNode> target( nodes );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( source.data() );
            std::memcpy( target.data(), source.data(), nodes * sizeof( MapRegionNode ) );
            benchmark::DoNotOptimize( target.data() );
            benchmark::ClobberMemory();
        }
    }
} // namespace

BENCHMARK( BM_WorldComputeStaticAnalysis144 )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_WorldComputeStaticAnalysis144BaselineMemcpy )->Unit( benchmark::kMicrosecond );
