/*
 * Times a plain memcpy of the caller's bytes into a buffer allocated before the loop, so the
 * figure holds the copy and not the allocation.
 */
#include "bench_floor.h"

#include <cstring>

void bench::copyBytesEachIteration( benchmark::State & state, const std::vector<uint8_t> & bytes )
{
    std::vector<uint8_t> copy( bytes.size() );
    for ( auto _ : state ) {
        benchmark::DoNotOptimize( bytes.data() );
        std::memcpy( copy.data(), bytes.data(), bytes.size() );
        benchmark::DoNotOptimize( copy.data() );
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( bytes.size() ) );
}
