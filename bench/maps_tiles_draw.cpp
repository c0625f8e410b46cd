// The two fog queries the map view asks of every visible tile on every redraw: the
// fogged-neighbour mask of the fog pieces and the fogged-all-around test that lets a
// deep-fogged tile skip its object layers. The baseline copies the fog bytes each
// one reads: nine tiles for the mask, twenty-five for the test. Tiles are visited in the
// order a redraw visits them.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "color.h"
#include "kit_world.h"
#include "maps_tiles.h"
#include "world.h"

namespace {
    constexpr int32_t fogBenchSide = 72;

    // Blue sees a checkerboard of 3 x 3 patches, so that masks vary from tile to tile; or, for the worst case of the
    // all-around test (every one of the 24 tiles read), nothing.
    void buildFogBenchWorld( const bool allFogged = false )
    {
        kit::WorldBuilder( fogBenchSide, fogBenchSide ).build();
        if ( allFogged ) {
            return;
        }
        for ( int32_t y = 0; y < fogBenchSide; ++y ) {
            for ( int32_t x = 0; x < fogBenchSide; ++x ) {
                if ( ( ( x / 3 ) + ( y / 3 ) ) % 2 == 0 ) {
                    world.GetTiles( x, y ).ClearFog( Color::BLUE );
                }
            }
        }
    }

    // The tiles of a 640 x 480 view (20 x 15 tiles) in the map's inside, in the row order of a redraw pass.
    std::vector<int32_t> fogBenchTiles()
    {
        std::vector<int32_t> tiles;
        for ( int32_t y = 20; y < 35; ++y ) {
            for ( int32_t x = 20; x < 40; ++x ) {
                tiles.push_back( x + y * fogBenchSide );
            }
        }
        return tiles;
    }

    void BM_FogDirectionsOneTile( benchmark::State & state )
    {
        buildFogBenchWorld();
        const std::vector<int32_t> tiles = fogBenchTiles();
        size_t next = 0;
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( world.GetTiles( tiles[next] ).GetFogDirections( Color::BLUE ) );
            next = next + 1 == tiles.size() ? 0 : next + 1;
        }
        world.Reset();
    }

    void BM_FogAllAroundOneTile( benchmark::State & state )
    {
        buildFogBenchWorld( state.range( 0 ) != 0 );
        const std::vector<int32_t> tiles = fogBenchTiles();
        size_t next = 0;
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( world.GetTiles( tiles[next] ).isFogAllAround( Color::BLUE ) );
            next = next + 1 == tiles.size() ? 0 : next + 1;
        }
        world.Reset();
    }

    // The fog bytes of the 3 x 3 and the 5 x 5 square around a tile, copied row by row from the tile array.
    template <int side>
    void BM_MemcpyFogSquare( benchmark::State & state )
    {
        std::vector<uint8_t> fog( static_cast<size_t>( fogBenchSide ) * fogBenchSide, 63 );
        uint8_t square[side * side];
        const std::vector<int32_t> tiles = fogBenchTiles();
        size_t next = 0;
        for ( auto _ : state ) {
            const int32_t corner = tiles[next] - ( side / 2 ) * ( fogBenchSide + 1 );
            benchmark::DoNotOptimize( fog.data() );
            for ( int32_t row = 0; row < side; ++row ) {
                std::memcpy( square + row * side, fog.data() + corner + row * fogBenchSide, side );
            }
            benchmark::DoNotOptimize( square );
            benchmark::ClobberMemory();
            next = next + 1 == tiles.size() ? 0 : next + 1;
        }
    }
} // namespace

BENCHMARK( BM_FogDirectionsOneTile );
BENCHMARK_TEMPLATE( BM_MemcpyFogSquare, 3 );
BENCHMARK( BM_FogAllAroundOneTile )->Arg( 0 )->Arg( 1 );
BENCHMARK_TEMPLATE( BM_MemcpyFogSquare, 5 );
