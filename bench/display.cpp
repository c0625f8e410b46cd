// Presenting the 640 x 480 frame: the per-pixel conversion of the 8-bit frame into the 32-bit surface through the
// colour table, beside a plain copy of a 32-bit frame of the same size (its physical floor), and the whole
// presentation through SDL's software renderer on the dummy video driver.
#include <cstdint>
#include <cstring>
#include <vector>

#include <SDL.h>

#include <benchmark/benchmark.h>

#include "image.h"
#include "screen.h"
#include "screen_surface.h"

namespace {
    constexpr int32_t displayFrameWidth = 640;
    constexpr int32_t displayFrameHeight = 480;
    constexpr size_t frameBytes32 = static_cast<size_t>( displayFrameWidth ) * displayFrameHeight * 4;

    // A frame of scattered indices, so that the table lookups do not all hit one entry.
    void fillFrame( norvane::Image & frame )
    {
        uint32_t seed = 12345;
        uint8_t * pixels = frame.image();
        for ( size_t i = 0; i < static_cast<size_t>( frame.width() ) * static_cast<size_t>( frame.height() ); ++i ) {
            seed = seed * 1664525u + 1013904223u;
            pixels[i] = static_cast<uint8_t>( seed >> 24 );
        }
    }

    void Memcpy32BitFrame( benchmark::State & state )
    {
        const std::vector<uint32_t> in( frameBytes32 / 4, 0x00ABCDEF );
        std::vector<uint32_t> out( frameBytes32 / 4 );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( in.data() );
            std::memcpy( out.data(), in.data(), frameBytes32 );
            benchmark::DoNotOptimize( out.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( frameBytes32 ) );
    }

    void ConvertFullFrame( benchmark::State & state )
    {
        norvane::Image frame( displayFrameWidth, displayFrameHeight );
        fillFrame( frame );
        std::vector<uint32_t> colours( 256 );
        for ( uint32_t i = 0; i < 256; ++i ) {
            colours[i] = i * 0x010101u;
        }
        norvane::FrameSurface surface( displayFrameWidth, displayFrameHeight, 32 );
        if ( !surface.valid() ) {
            state.SkipWithError( "no surface" );
            return;
        }

        for ( auto _ : state ) {
            surface.write( frame, { 0, 0, displayFrameWidth, displayFrameHeight }, colours );
            benchmark::DoNotOptimize( surface.surface()->pixels );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( frameBytes32 ) );
    }

    void RenderFullFrame( benchmark::State & state )
    {
        if ( SDL_Init( SDL_INIT_VIDEO ) != 0 ) {
            state.SkipWithError( "no video" );
            return;
        }

        norvane::Display & display = norvane::Display::instance();
        display.resize( displayFrameWidth, displayFrameHeight );
        fillFrame( display );

        for ( auto _ : state ) {
            display.render();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( frameBytes32 ) );

        display.release();
        SDL_Quit();
    }
} // namespace

BENCHMARK( Memcpy32BitFrame );
BENCHMARK( ConvertFullFrame );
BENCHMARK( RenderFullFrame );
