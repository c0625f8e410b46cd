/*
 * Fills a buffer with a square wave: of every 50 samples the first 25 are 160 and the rest 96, 32
 * either side of silence.
 */
#include "kit_m82.h"

namespace {
    // 22050 / 50 = 441 Hz.
    constexpr uint32_t periodSamples = 50;
    constexpr uint8_t high = 160;
    constexpr uint8_t low = 96;
} // namespace

namespace kit {
    std::vector<uint8_t> m82Sound( const uint32_t count )
    {
        std::vector<uint8_t> samples( count );
        for ( uint32_t i = 0; i < count; ++i ) {
            samples[i] = ( i % periodSamples < periodSamples / 2 ) ? high : low;
        }
        return samples;
    }
} // namespace kit
