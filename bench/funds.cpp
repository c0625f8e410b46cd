// Funds arithmetic runs wherever money moves: a kingdom's income adds the profit of
// every town, mine and artifact each day, and the computer players price every stack
// they might buy. With the 64-bit work that keeps amounts from wrapping, summing a list
// of Funds should still cost a small multiple of copying it.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "resource.h"

namespace {
    std::vector<Funds> incomes()
    {
        std::vector<Funds> result;
        for ( int i = 0; i < 1024; ++i ) {
            result.emplace_back( i % 3, i % 5, i % 7, i % 2, i % 4, i % 6, 250 + i );
        }
        return result;
    }

    void BM_FundsSum( benchmark::State & state )
    {
        const std::vector<Funds> list = incomes();
        for ( auto _ : state ) {
            Funds total;
            for ( const Funds & income : list ) {
                total += income;
            }
            benchmark::DoNotOptimize( total );
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * list.size() * sizeof( Funds ) ) );
    }

    void BM_FundsPriceTimesCount( benchmark::State & state )
    {
        const std::vector<Funds> list = incomes();
        for ( auto _ : state ) {
            uint32_t count = 0;
            for ( const Funds & price : list ) {
                benchmark::DoNotOptimize( price * ++count );
            }
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * list.size() * sizeof( Funds ) ) );
    }

    void BM_FundsLowestQuotient( benchmark::State & state )
    {
        const std::vector<Funds> list = incomes();
        const Funds treasury( 40, 40, 20, 20, 20, 20, 75000 );
        for ( auto _ : state ) {
            for ( const Funds & price : list ) {
                benchmark::DoNotOptimize( treasury.getLowestQuotient( price ) );
            }
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * list.size() * sizeof( Funds ) ) );
    }

    // The physical baseline: copying the same bytes.
    void BM_FundsMemcpyBaseline( benchmark::State & state )
    {
        const std::vector<Funds> list = incomes();
        std::vector<Funds> copy( list.size() );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( list.data() );
            std::memcpy( copy.data(), list.data(), list.size() * sizeof( Funds ) );
            benchmark::DoNotOptimize( copy.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * list.size() * sizeof( Funds ) ) );
    }
} // namespace

BENCHMARK( BM_FundsSum );
BENCHMARK( BM_FundsPriceTimesCount );
BENCHMARK( BM_FundsLowestQuotient );
BENCHMARK( BM_FundsMemcpyBaseline );
