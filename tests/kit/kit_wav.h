// PCM WAV file images for tests: the plain RIFF layout ("RIFF", "WAVE", a
// 16-byte "fmt " chunk of format 1, one "data" chunk) that every WAV reader
// accepts. Samples are interleaved by channel; 8-bit samples are unsigned with
// silence at 128, 16-bit samples signed little-endian with silence at 0.
#pragma once

#include <cstdint>
#include <vector>

namespace kit {
    struct WavFormat
    {
        uint16_t channels{ 1 };
        uint16_t bitsPerSample{ 16 };
        uint32_t sampleRate{ 22050 };

        uint32_t bytesPerFrame() const { return static_cast<uint32_t>( channels ) * ( bitsPerSample / 8u ); }

        // The number of sample frames that last `milliseconds` at this rate.
        uint32_t framesFor( const uint32_t milliseconds ) const
        {
            return static_cast<uint32_t>( static_cast<uint64_t>( sampleRate ) * milliseconds / 1000u );
        }
    };

    // A WAV file around the given sample bytes, taken as they are. Odd-sized data
    // is followed by the pad byte that RIFF requires (not counted in the data size).
    std::vector<uint8_t> wavFile( const WavFormat & format, const std::vector<uint8_t> & samples );

    // `frames` sample frames of a square wave of about 440 Hz at a quarter of full
    // scale, the same on every channel: audible, and never silence.
    std::vector<uint8_t> toneWav( const WavFormat & format, uint32_t frames );
} // namespace kit
