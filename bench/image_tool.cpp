// Scaling the composed frame to the screen runs on every tick: the nearest-pixel
// Resize of a 640 x 480 frame, single-layer like the screen, to common window
// sizes, and of a two-layer picture, beside memcpy of the bytes written.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "image_tool.h"

namespace {
    // Colours follow the index and shift by one more each row, so neighbouring rows differ: at
    // width 640, pixel 640 gets 4480 + 1 = 4481, stored as 129. Every fifth pixel has transform 1,
    // the rest 0.
    norvane::Image makeFrame( const int32_t width, const int32_t height, const bool singleLayer )
    {
        norvane::Image image( width, height );
        for ( int32_t i = 0; i < width * height; ++i ) {
            image.image()[i] = static_cast<uint8_t>( i * 7 + i / width );
            image.transform()[i] = static_cast<uint8_t>( i % 5 == 0 );
        }
        // Switched off only after the loop above has written through transform().
        if ( singleLayer ) {
            image._disableTransformLayer();
        }
        return image;
    }

    // Both images are built before timing and share the same layer setting; only the target takes
    // its size from the benchmark arguments.
    void resizeNearest( benchmark::State & state, const bool singleLayer )
    {
        const int32_t width = static_cast<int32_t>( state.range( 0 ) );
        const int32_t height = static_cast<int32_t>( state.range( 1 ) );
        const norvane::Image in = makeFrame( 640, 480, singleLayer );
        norvane::Image out = makeFrame( width, height, singleLayer );
        for ( auto _ : state ) {
            norvane::Resize( in, out, false );
            benchmark::DoNotOptimize( out.image() );
            benchmark::ClobberMemory();
        }
        // Counts bytes written, not read: 1280 x 960 with two layers gives 2,457,600 per
        // iteration, the figure the memcpy run reports for { 1280, 960, 2 }.
        const int64_t layers = singleLayer ? 1 : 2;
        state.SetBytesProcessed( state.iterations() * int64_t{ width } * height * layers );
    }

    void BM_ResizeNearestSingleLayer( benchmark::State & state )
    {
        resizeNearest( state, true );
    }

    void BM_ResizeNearestTwoLayers( benchmark::State & state )
    {
        resizeNearest( state, false );
    }

    // The physical floor: copying as many bytes as the scaling writes.
    void BM_ResizeNearestMemcpy( benchmark::State & state )
    {
        // The third argument is the layer count, so every registration must pass three values.
        const size_t size =
            static_cast<size_t>( state.range( 0 ) ) * static_cast<size_t>( state.range( 1 ) ) * static_cast<size_t>( state.range( 2 ) );
        std::vector<uint8_t> source( size, 7 );
        std::vector<uint8_t> target( size );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( source.data() );
            std::memcpy( target.data(), source.data(), size );
            benchmark::DoNotOptimize( target.data() );
            // Makes the copied bytes count as observed, so the compiler cannot drop the memcpy.
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( state.iterations() * static_cast<int64_t>( size ) );
    }
} // namespace

BENCHMARK( BM_ResizeNearestSingleLayer )->Args( { 1280, 960 } )->Args( { 1024, 768 } )->Args( { 1920, 1080 } );
BENCHMARK( BM_ResizeNearestTwoLayers )->Args( { 1280, 960 } )->Args( { 1920, 1080 } );
// One row for each size and layer count registered above; a size added there needs its row here.
BENCHMARK( BM_ResizeNearestMemcpy )
    ->Args( { 1280, 960, 1 } )
    ->Args( { 1024, 768, 1 } )
    ->Args( { 1920, 1080, 1 } )
    ->Args( { 1280, 960, 2 } )
    ->Args( { 1920, 1080, 2 } );
