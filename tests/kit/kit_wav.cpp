/*
 * Builds PCM WAV files in memory, byte by byte in little-endian order. toneWav makes the samples
 * of a square wave and hands them to wavFile, which checks the format, works out the sizes and
 * writes the chunks in order. A format that wavFile rejects therefore throws from toneWav too,
 * after its samples are made.
 */
#include "kit_wav.h"

#include <stdexcept>

namespace {
    void putU16( std::vector<uint8_t> & out, const uint32_t value )
    {
        out.push_back( static_cast<uint8_t>( value & 0xFF ) );
        out.push_back( static_cast<uint8_t>( ( value >> 8 ) & 0xFF ) );
    }

    void putU32( std::vector<uint8_t> & out, const uint32_t value )
    {
        putU16( out, value & 0xFFFF );
        putU16( out, value >> 16 );
    }

    void putTag( std::vector<uint8_t> & out, const char ( &tag )[5] )
    {
        // The array's fifth character is the terminating zero, which is left out.
        out.insert( out.end(), tag, tag + 4 );
    }
} // namespace

namespace kit {
    std::vector<uint8_t> wavFile( const WavFormat & format, const std::vector<uint8_t> & samples )
    {
        if ( format.bitsPerSample != 8 && format.bitsPerSample != 16 ) {
            throw std::invalid_argument( "PCM WAV samples are 8 or 16 bits here" );
        }
        if ( format.channels == 0 || format.sampleRate == 0 ) {
            throw std::invalid_argument( "a WAV file needs channels and a sample rate" );
        }

        const uint64_t padding = samples.size() % 2;
        // The size leaves out the "RIFF" tag and itself, 8 bytes that the reserve below adds back.
        // Ten sample bytes give 4 + 24 + 18 = 46; eleven give 48 with the pad byte.
        const uint64_t riffSize = 4 + ( 8 + 16 ) + ( 8 + samples.size() + padding );
        // The sum is made in 64 bits, so this test catches what the 32-bit casts below would cut
        // off.
        if ( riffSize > UINT32_MAX ) {
            throw std::length_error( "WAV data beyond 4 GiB" );
        }

        std::vector<uint8_t> out;
        out.reserve( static_cast<size_t>( riffSize ) + 8 );

        putTag( out, "RIFF" );
        putU32( out, static_cast<uint32_t>( riffSize ) );
        putTag( out, "WAVE" );

        putTag( out, "fmt " );
        putU32( out, 16 );
        putU16( out, 1 );
        putU16( out, format.channels );
        putU32( out, format.sampleRate );
        putU32( out, format.sampleRate * format.bytesPerFrame() );
        putU16( out, format.bytesPerFrame() );
        putU16( out, format.bitsPerSample );

        putTag( out, "data" );
        putU32( out, static_cast<uint32_t>( samples.size() ) );
        out.insert( out.end(), samples.begin(), samples.end() );
        if ( padding != 0 ) {
            out.push_back( 0 );
        }
        return out;
    }

    std::vector<uint8_t> toneWav( const WavFormat & format, const uint32_t frames )
    {
        // Half a period in frames; at least one so that very low rates still alternate.
        const uint32_t halfPeriod = format.sampleRate / 880 > 0 ? format.sampleRate / 880 : 1;

        std::vector<uint8_t> samples;
        samples.reserve( static_cast<size_t>( frames ) * format.bytesPerFrame() );
        for ( uint32_t frame = 0; frame < frames; ++frame ) {
            // At 22050 Hz halfPeriod is 25: frames 0 to 24 are high and 25 to 49 low, a period of
            // 50 frames or 441 Hz.
            const bool high = ( frame / halfPeriod ) % 2 == 0;
            for ( uint16_t channel = 0; channel < format.channels; ++channel ) {
                if ( format.bitsPerSample == 8 ) {
                    // 32 above and below the silence at 128, the same quarter of full scale as
                    // 8192 in 16 bits.
                    samples.push_back( high ? 160 : 96 );
                }
                else {
                    putU16( samples, static_cast<uint16_t>( high ? 8192 : -8192 ) );
                }
            }
        }
        return wavFile( format, samples );
    }
} // namespace kit
