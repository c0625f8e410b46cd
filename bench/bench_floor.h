// The physical floor most benches stand beside: copying the bytes their subject reads
// or writes, once per iteration.
#pragma once

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {
    // Times one memcpy of `bytes` per iteration and reports the bytes processed.
    void copyBytesEachIteration( benchmark::State & state, const std::vector<uint8_t> & bytes );
}
