// The recruit window works out the largest affordable count before it opens. A dwelling
// may hold billions of creatures (the count comes from maps and saved games), so the
// count is found per resource at once, never by trying one count after another: with
// four billion available it should cost about as much as one payment check of the
// kingdom.
#include <cstdint>
#include <cstring>

#include <benchmark/benchmark.h>

#include "dialog_recruit.h"
#include "kingdom.h"
#include "monster.h"
#include "resource.h"

namespace {
    constexpr uint32_t fourBillion = 4000000000U;

    // Black Dragons ask for gold and sulfur, so two resources are divided.
    Kingdom & richKingdom()
    {
        static Kingdom kingdom;
        static const bool funded = [] {
            kingdom.AddFundsResource( Funds( 0, 0, 0, 2000000, 0, 0, 2000000000 ) );
            return true;
        }();
        benchmark::DoNotOptimize( funded );
        return kingdom;
    }

    void BM_RecruitCalculateMaxFourBillionAvailable( benchmark::State & state )
    {
        const Kingdom & kingdom = richKingdom();
        const Monster dragon( Monster::BLACK_DRAGON );
        uint32_t available = fourBillion;
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( available );
            benchmark::DoNotOptimize( Dialog::CalculateMax( dragon, kingdom, available ) );
        }
    }

    // What the window does once per opening besides: one payment check of the unit cost.
    void BM_RecruitKingdomAllowPayment( benchmark::State & state )
    {
        const Kingdom & kingdom = richKingdom();
        const Funds cost = Monster( Monster::BLACK_DRAGON ).GetCost();
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( &cost );
            benchmark::DoNotOptimize( kingdom.AllowPayment( cost ) );
        }
    }

    // The physical baseline: copying a treasury.
    void BM_RecruitFundsMemcpyBaseline( benchmark::State & state )
    {
        const Funds source = richKingdom().GetFunds();
        Funds copy;
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( &source );
            std::memcpy( &copy, &source, sizeof( Funds ) );
            benchmark::DoNotOptimize( &copy );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * sizeof( Funds ) ) );
    }
} // namespace

BENCHMARK( BM_RecruitCalculateMaxFourBillionAvailable );
BENCHMARK( BM_RecruitKingdomAllowPayment );
BENCHMARK( BM_RecruitFundsMemcpyBaseline );
