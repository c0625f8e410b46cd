// Sound effect entries as the data archives hold them: raw 8-bit unsigned mono
// samples at 22050 Hz with no header at all, so an entry's size is its sample
// count. Silence is 128.
#pragma once

#include <cstdint>
#include <vector>

namespace kit {
    constexpr uint32_t m82SampleRate = 22050;

    // `count` samples of a square wave of 441 Hz at a quarter of full scale: audible,
    // and never silence.
    std::vector<uint8_t> m82Sound( uint32_t count );

    // The samples of `milliseconds` of sound.
    inline uint32_t m82SamplesFor( const uint32_t milliseconds )
    {
        return static_cast<uint32_t>( static_cast<uint64_t>( m82SampleRate ) * milliseconds / 1000u );
    }
} // namespace kit
