// Every new week refreshes the contents of each week-life object and each wandering
// monster on the map. One refresh of a 144 x 144 map should stay within a few
// milliseconds; the baseline copies the bytes of that map's tile array once.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "kit_contents.h"
#include "maps_tiles.h"
#include "rand.h"
#include "settings.h"
#include "world.h"

namespace {
    constexpr int32_t contentsBenchSize = 144;

    void contentsBenchWorld()
    {
        Settings::Get().EnableBrannockSupport( true );
        Rand::CurrentThreadRandomDevice().seed( 144 );
        kit::buildContentsWorld( contentsBenchSize, contentsBenchSize );
        kit::prepareNewMapTiles();
        world.SetCalendar( 8, 2, 1 );
    }

    void BM_WeeklyContentsRefresh( benchmark::State & state )
    {
        contentsBenchWorld();
        for ( auto _ : state ) {
            kit::refreshWeekContents();
            benchmark::DoNotOptimize( world.GetTiles( 0 ).GetQuantity1() );
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) * world.getSize() );
        world.Reset();
    }

    void BM_TileArrayMemcpy( benchmark::State & state )
    {
        contentsBenchWorld();
        const size_t bytes = sizeof( Maps::Tiles ) * static_cast<size_t>( world.getSize() );
        std::vector<unsigned char> copy( bytes );
        const void * source = &world.GetTiles( 0 );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( source );
            std::memcpy( copy.data(), source, bytes );
            benchmark::DoNotOptimize( copy.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * bytes ) );
        world.Reset();
    }
} // namespace

BENCHMARK( BM_WeeklyContentsRefresh )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_TileArrayMemcpy )->Unit( benchmark::kMicrosecond );
