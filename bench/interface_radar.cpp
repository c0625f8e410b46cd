// The radar rebuilds its terrain picture at every game start and whenever the hidden
// interface's wheel resizes it. For the largest map (144 x 144) Generate must stay within
// 2 ms and 10 times one plain pass over the tiles that reads each tile's ground and
// object, the work it cannot avoid. Filling and copying the picture's bytes are the
// physical floor beside them.
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "icn.h"
#include "interface_basic.h"
#include "interface_radar.h"
#include "kit_world.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "world.h"

namespace {
    constexpr int32_t radarBenchSide = 144;
    constexpr size_t radarBenchTiles = static_cast<size_t>( radarBenchSide ) * radarBenchSide;

    // Every ground kind in bands, with forests, mountains and roads scattered over them, so that no branch of the colour
    // choice is always taken.
    void buildRadarBenchWorld()
    {
        static const uint16_t grounds[] = { kit::groundWater, kit::groundGrass, 100, 150, 210, kit::groundDesert, 330, 380, 420 };
        kit::WorldBuilder builder( radarBenchSide, radarBenchSide );
        uint32_t uid = 1;
        for ( int32_t index = 0; index < radarBenchSide * radarBenchSide; ++index ) {
            const int32_t x = index % radarBenchSide;
            const int32_t y = index / radarBenchSide;
            builder.ground( index, grounds[static_cast<size_t>( ( x / 7 + y / 11 ) % 9 )] );
            const uint32_t mix = static_cast<uint32_t>( index ) * 2654435761U;
            if ( mix % 7 == 0 ) {
                builder.object( index, MP2::OBJ_TREES );
            }
            else if ( mix % 11 == 0 ) {
                builder.object( index, MP2::OBJ_MOUNTAINS );
            }
            else if ( mix % 13 == 0 ) {
                builder.sprite( index, ICN::ROAD, 2, uid++, 2 );
            }
        }
        builder.build();
    }

    struct RadarBenchScene
    {
        RadarBenchScene() { buildRadarBenchWorld(); }
    };

    const RadarBenchScene & radarBenchScene()
    {
        static const RadarBenchScene scene;
        return scene;
    }
} // namespace

static void BM_RadarGenerate144( benchmark::State & state )
{
    radarBenchScene();
    Interface::Radar & radar = Interface::Basic::Get().GetRadar();
    for ( auto _ : state ) {
        radar.Generate();
        benchmark::DoNotOptimize( radar.picture().image() );
        benchmark::ClobberMemory();
    }
}

static void BM_RadarGenerate144BaselineTilePass( benchmark::State & state )
{
    radarBenchScene();
    for ( auto _ : state ) {
        uint32_t sum = 0;
        for ( int32_t index = 0; index < world.w() * world.h(); ++index ) {
            const Maps::Tiles & tile = world.GetTiles( index );
            sum += static_cast<uint32_t>( tile.GetGround() ) + static_cast<uint32_t>( tile.GetObject( true ) );
        }
        benchmark::DoNotOptimize( sum );
    }
}

static void BM_RadarPictureBaselineMemset( benchmark::State & state )
{
    std::vector<uint8_t> picture( 2 * radarBenchTiles );
    for ( auto _ : state ) {
        std::memset( picture.data(), 99, picture.size() );
        benchmark::DoNotOptimize( picture.data() );
        benchmark::ClobberMemory();
    }
}

static void BM_RadarPictureBaselineMemcpy( benchmark::State & state )
{
    const std::vector<uint8_t> source( 2 * radarBenchTiles, 99 );
    std::vector<uint8_t> picture( 2 * radarBenchTiles );
    for ( auto _ : state ) {
        std::memcpy( picture.data(), source.data(), picture.size() );
        benchmark::DoNotOptimize( source.data() );
        benchmark::DoNotOptimize( picture.data() );
        benchmark::ClobberMemory();
    }
}

BENCHMARK( BM_RadarGenerate144 )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_RadarGenerate144BaselineTilePass )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_RadarPictureBaselineMemset )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_RadarPictureBaselineMemcpy )->Unit( benchmark::kMicrosecond );
