// Decoding one 640 x 480 video frame beside copying its bytes: a noisy key frame of full blocks only (the costliest
// kind, with a deep full-block tree) and a smooth one that mixes every block kind.
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "kit_smk.h"
#include "smk_decoder.h"

namespace {
    constexpr uint32_t videoFrameWidth = 640;
    constexpr uint32_t videoFrameHeight = 480;
    // One byte per pixel gives 640 * 480 = 307,200 bytes. The same figure sizes the buffers,
    // bounds the comparison and counts the bytes of an iteration.
    constexpr size_t frameBytes = size_t{ videoFrameWidth } * videoFrameHeight;

    // A linear congruential generator with a fixed seed gives the same picture on every run. Bits
    // 16 to 23 are taken because the low bits of such a generator repeat after short periods. The
    // first step turns 1 into 1103527590, which shifted by 16 is 16838 and cut to a byte is 198.
    std::vector<uint8_t> noiseFrame()
    {
        std::vector<uint8_t> pixels( frameBytes );
        uint32_t seed = 1;
        for ( uint8_t & pixel : pixels ) {
            seed = seed * 1103515245 + 12345;
            pixel = static_cast<uint8_t>( seed >> 16 );
        }
        return pixels;
    }

    // Bands of one colour, two colours and gradients, like a painted background.
    std::vector<uint8_t> smoothFrame()
    {
        std::vector<uint8_t> pixels( frameBytes );
        for ( uint32_t y = 0; y < videoFrameHeight; ++y ) {
            for ( uint32_t x = 0; x < videoFrameWidth; ++x ) {
                uint8_t colour = static_cast<uint8_t>( 10 + y / 40 );
                // The pattern repeats every 120 rows: 40 of gradient, 20 of two colours, then 60
                // that keep the flat colour set above, such as 11 in row 60 and 12 in row 80.
                if ( y % 120 < 40 ) {
                    // The cast wraps past 255: x + y = 768 gives 256, which is stored as 0.
                    colour = static_cast<uint8_t>( ( x + y ) / 3 );
                }
                else if ( y % 120 < 60 ) {
                    // Halving both coordinates makes squares of 2 x 2 pixels, so an aligned 4 x 4
                    // block holds both colours.
                    colour = ( x / 2 + y / 2 ) % 2 == 0 ? 40 : 41;
                }
                pixels[y * videoFrameWidth + x] = colour;
            }
        }
        return pixels;
    }

    std::vector<uint8_t> videoOf( const std::vector<uint8_t> & pixels )
    {
        kit::SmkVideo video;
        video.width = videoFrameWidth;
        video.height = videoFrameHeight;
        video.frames.resize( 1 );
        video.frames[0].palette = kit::smkTestPalette();
        video.frames[0].pixels = pixels;
        return kit::makeSmk( video );
    }

    void decodeFrame( benchmark::State & state, const std::vector<uint8_t> & pixels )
    {
        norvane::SmkDecoder decoder;
        // The order matters: the video is opened, its frame decoded, and only then are the pixels
        // compared. Checking before the loop keeps a wrong decode from being reported as a speed.
        if ( !decoder.openMemory( videoOf( pixels ) ) || decoder.first() != norvane::SmkDecoder::FrameResult::Decoded ||
             std::memcmp( decoder.frame(), pixels.data(), frameBytes ) != 0 ) {
            state.SkipWithError( "the kit-made frame does not decode" );
            return;
        }
        for ( auto _ : state ) {
            // The video has a single frame, so each iteration goes back to it instead of
            // advancing.
            benchmark::DoNotOptimize( decoder.first() );
            benchmark::ClobberMemory();
        }
        // Counts decoded pixels, not the encoded size, so the rate compares directly with
        // BM_MemcpyFrame.
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( frameBytes ) );
    }

    void BM_SmkDecodeNoiseFrame( benchmark::State & state )
    {
        decodeFrame( state, noiseFrame() );
    }

    void BM_SmkDecodeSmoothFrame( benchmark::State & state )
    {
        decodeFrame( state, smoothFrame() );
    }

    void BM_MemcpyFrame( benchmark::State & state )
    {
        const std::vector<uint8_t> source = noiseFrame();
        std::vector<uint8_t> target( frameBytes );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( source.data() );
            std::memcpy( target.data(), source.data(), frameBytes );
            benchmark::DoNotOptimize( target.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( frameBytes ) );
    }
} // namespace

BENCHMARK( BM_SmkDecodeNoiseFrame )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_SmkDecodeSmoothFrame )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_MemcpyFrame )->Unit( benchmark::kMicrosecond );
