// Map geometry runs inside every fog reveal, guard lookup and route search: the
// neighbours of a tile and the distance between two tiles are asked for thousands of
// times a turn. Over every tile of an extra large map, listing the eight neighbours
// should cost a small multiple of copying the indexes it returns, and the distance
// estimate a small multiple of copying the index pairs it reads.
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "maps.h"
#include "world.h"

namespace {
    constexpr int32_t mapSide = 144;
    constexpr int32_t mapTiles = mapSide * mapSide;

    void BM_MapsAroundIndexesEveryTile( benchmark::State & state )
    {
        world.NewMaps( mapSide, mapSide );
        for ( auto _ : state ) {
            for ( int32_t index = 0; index < mapTiles; ++index ) {
                benchmark::DoNotOptimize( Maps::getAroundIndexes( index, 1 ) );
            }
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * mapTiles * 8 * static_cast<int64_t>( sizeof( int32_t ) ) );
        world.Reset();
    }

    void BM_MapsApproximateDistanceEveryTile( benchmark::State & state )
    {
        world.NewMaps( mapSide, mapSide );
        const int32_t center = mapTiles / 2 + mapSide / 2;
        for ( auto _ : state ) {
            uint32_t total = 0;
            for ( int32_t index = 0; index < mapTiles; ++index ) {
                total += Maps::GetApproximateDistance( center, index );
            }
            benchmark::DoNotOptimize( total );
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * mapTiles * 2 * static_cast<int64_t>( sizeof( int32_t ) ) );
        world.Reset();
    }

    // The physical baseline: copying eight indexes per tile, the bytes the neighbour
    // lists hold (and twice the bytes the distance pairs read).
    void BM_MapsMemcpyBaseline( benchmark::State & state )
    {
        const std::vector<int32_t> source( static_cast<size_t>( mapTiles ) * 8, 7 );
        std::vector<int32_t> copy( source.size() );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( source.data() );
            std::memcpy( copy.data(), source.data(), source.size() * sizeof( int32_t ) );
            benchmark::DoNotOptimize( copy.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * mapTiles * 8 * static_cast<int64_t>( sizeof( int32_t ) ) );
    }
} // namespace

BENCHMARK( BM_MapsAroundIndexesEveryTile );
BENCHMARK( BM_MapsApproximateDistanceEveryTile );
BENCHMARK( BM_MapsMemcpyBaseline );
