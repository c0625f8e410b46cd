// Converting a tune is done once per tune and cached, but it runs on the sound
// thread while the game plays: it should cost a small multiple of copying the
// same bytes.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "kit_xmi.h"
#include "xmi2mid.h"

namespace {
    const std::vector<uint8_t> & tune()
    {
        static const std::vector<uint8_t> xmi = kit::makeLongXmi( 4000 );
        return xmi;
    }

    void BM_Xmi2Mid( benchmark::State & state )
    {
        const std::vector<uint8_t> & xmi = tune();
        for ( auto _ : state ) {
            std::vector<uint8_t> mid = Music::Xmi2Mid( xmi );
            benchmark::DoNotOptimize( mid.data() );
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * xmi.size() ) );
    }

    void BM_Xmi2MidMemcpyBaseline( benchmark::State & state )
    {
        const std::vector<uint8_t> & xmi = tune();
        std::vector<uint8_t> copy( xmi.size() );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( xmi.data() );
            std::memcpy( copy.data(), xmi.data(), xmi.size() );
            benchmark::DoNotOptimize( copy.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * xmi.size() ) );
    }
} // namespace

BENCHMARK( BM_Xmi2Mid );
BENCHMARK( BM_Xmi2MidMemcpyBaseline );
