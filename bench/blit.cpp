// The drawing calls every frame makes, on a full 640 x 480 screen, beside the
// memcpy and memset of the same bytes.
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "image.h"

namespace {
    constexpr int32_t blitScreenWidth = 640;
    constexpr int32_t blitScreenHeight = 480;
    // 307200 pixels, and as many bytes in one layer. The cast makes the product a size_t, which
    // the vectors and memcpy take.
    constexpr size_t screenPixels = static_cast<size_t>( blitScreenWidth ) * blitScreenHeight;

    // An image of one colour with its transform layer disabled; most benches below use it as the
    // target they draw onto.
    norvane::Image singleLayerScreen( const uint8_t colour )
    {
        norvane::Image image( blitScreenWidth, blitScreenHeight );
        image.fill( colour );
        image._disableTransformLayer();
        return image;
    }

    // A sprite sheet-like picture: opaque runs, transparent gaps and a shadow band.
    norvane::Image spriteLike()
    {
        norvane::Image image( blitScreenWidth, blitScreenHeight );
        // A fixed seed, and a generator whose sequence the C++ standard defines, give the same
        // picture on every run, so timings of different runs compare.
        std::mt19937 random( 1 );
        uint8_t * colours = image.image();
        uint8_t * transforms = image.transform();
        for ( size_t i = 0; i < screenPixels; ++i ) {
            colours[i] = static_cast<uint8_t>( random() );
            const size_t column = i % blitScreenWidth;
            // Every row has the same three bands: columns 0 to 399 are opaque, 400 to 559
            // transparent and 560 to 639 shadow. The runs are long and their edges line up from
            // row to row.
            transforms[i] = ( column < 400 ) ? 0 : ( column < 560 ) ? 1 : 3;
        }
        return image;
    }

    // Sprites as a sheet holds them, side by side: each row of a sprite has a transparent margin on both sides of an
    // opaque run, and a shadow pixel or two beside it; margins vary from row to row.
    norvane::Image spriteSheetLike()
    {
        norvane::Image image( blitScreenWidth, blitScreenHeight );
        std::mt19937 random( 2 );
        uint8_t * colours = image.image();
        uint8_t * transforms = image.transform();
        constexpr int32_t spriteWidth = 80;
        for ( int32_t y = 0; y < blitScreenHeight; ++y ) {
            for ( int32_t left = 0; left < blitScreenWidth; left += spriteWidth ) {
                // margin is 0 to 23 and right is 57 to 80, so the two never cross and the opaque
                // run is at least 34 pixels wide.
                const int32_t margin = static_cast<int32_t>( random() % 24 );
                const int32_t right = spriteWidth - static_cast<int32_t>( random() % 24 );
                for ( int32_t x = 0; x < spriteWidth; ++x ) {
                    const size_t pixel = static_cast<size_t>( y ) * blitScreenWidth + static_cast<size_t>( left + x );
                    colours[pixel] = static_cast<uint8_t>( random() );
                    // With margin 10 and right 60, x from 0 to 7 is transparent, 8 and 9 are
                    // shadow, 10 to 59 opaque and 60 to 79 transparent. A margin of 1 leaves room
                    // for one shadow pixel, and a margin of 0 for none.
                    transforms[pixel] = ( x < margin - 2 || x >= right ) ? 1 : ( x < margin ) ? 3 : 0;
                }
            }
        }
        return image;
    }

    // The baseline for the one-layer copies: the same 307200 bytes moved with no image code around
    // them.
    void BM_BlitMemcpy( benchmark::State & state )
    {
        std::vector<uint8_t> from( screenPixels, 7 );
        std::vector<uint8_t> to( screenPixels, 0 );
        for ( auto _ : state ) {
            // Handing both pointers to DoNotOptimize lets the buffers escape, and ClobberMemory
            // makes the compiler treat them as read and changed. Without these the copy, whose
            // result nobody uses, could be dropped or moved out of the loop.
            benchmark::DoNotOptimize( from.data() );
            std::memcpy( to.data(), from.data(), screenPixels );
            benchmark::DoNotOptimize( to.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * screenPixels );
    }
    BENCHMARK( BM_BlitMemcpy );

    // Neither image has a transform layer in use, so this is the blit to hold against
    // BM_BlitMemcpy. Both images are made before the loop, which keeps their allocation and
    // filling out of the time.
    void BM_BlitOpaqueSingleLayer( benchmark::State & state )
    {
        const norvane::Image in = singleLayerScreen( 7 );
        norvane::Image out = singleLayerScreen( 0 );
        for ( auto _ : state ) {
            norvane::Blit( in, out );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * screenPixels );
    }
    BENCHMARK( BM_BlitOpaqueSingleLayer );

    // The same images and area as the blit above, but through Copy() with explicit offsets and
    // size, so the two calls can be compared.
    void BM_CopySingleLayer( benchmark::State & state )
    {
        const norvane::Image in = singleLayerScreen( 7 );
        norvane::Image out = singleLayerScreen( 0 );
        for ( auto _ : state ) {
            norvane::Copy( in, 0, 0, out, 0, 0, blitScreenWidth, blitScreenHeight );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * screenPixels );
    }
    BENCHMARK( BM_CopySingleLayer );

    // An inner area: one block copy per row.
    void BM_CopySingleLayerRows( benchmark::State & state )
    {
        const norvane::Image in = singleLayerScreen( 7 );
        norvane::Image out = singleLayerScreen( 0 );
        for ( auto _ : state ) {
            // Starting at column 1 leaves 639 columns, the widest area that still fits. One byte
            // of each row is skipped, so the rows cannot be joined into one block.
            norvane::Copy( in, 1, 0, out, 0, 0, blitScreenWidth - 1, blitScreenHeight );
            benchmark::ClobberMemory();
        }
        // Counts only the area copied, 639 x 480 = 306720 bytes, so the rate stays comparable with
        // the full-screen one.
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * ( blitScreenWidth - 1 ) * blitScreenHeight );
    }
    BENCHMARK( BM_CopySingleLayerRows );

    // Here the source keeps its transform layer, while the target has it disabled. Set against
    // BM_BlitOpaqueSingleLayer, the difference is what handling that second layer of the source
    // costs.
    void BM_BlitOpaqueTwoLayerOntoScreen( benchmark::State & state )
    {
        norvane::Image in( blitScreenWidth, blitScreenHeight );
        in.fill( 7 );
        norvane::Image out = singleLayerScreen( 0 );
        for ( auto _ : state ) {
            norvane::Blit( in, out );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * screenPixels );
    }
    BENCHMARK( BM_BlitOpaqueTwoLayerOntoScreen );

    // An inner area: the rows do not lie back to back, so each is checked and copied on its own.
    void BM_BlitOpaqueTwoLayerRowsOntoScreen( benchmark::State & state )
    {
        norvane::Image in( blitScreenWidth, blitScreenHeight );
        in.fill( 7 );
        norvane::Image out = singleLayerScreen( 0 );
        for ( auto _ : state ) {
            // The same area as in BM_CopySingleLayerRows, so the two differ in the call and in the
            // layers of the source.
            norvane::Blit( in, 1, 0, out, 0, 0, blitScreenWidth - 1, blitScreenHeight );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * ( blitScreenWidth - 1 ) * blitScreenHeight );
    }
    BENCHMARK( BM_BlitOpaqueTwoLayerRowsOntoScreen );

    // A sprite drawn into a two-layer work buffer: both layers are read and written.
    void BM_BlitOpaqueTwoLayerOntoTwoLayer( benchmark::State & state )
    {
        norvane::Image in( blitScreenWidth, blitScreenHeight );
        in.fill( 7 );
        norvane::Image out( blitScreenWidth, blitScreenHeight );
        // Done once, before timing starts: the first pass draws onto the reset buffer, each later
        // one onto the result of the pass before.
        out.reset();
        for ( auto _ : state ) {
            norvane::Blit( in, out );
            benchmark::ClobberMemory();
        }
        // Counts one byte per pixel, although two layers take part, so the rate is per pixel drawn
        // and compares directly with the other blits.
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * screenPixels );
    }
    BENCHMARK( BM_BlitOpaqueTwoLayerOntoTwoLayer );

    // The sheet changes between transparent, shadow and opaque several times in each row and at
    // different columns from row to row, so long uniform runs are rare here, unlike in
    // BM_BlitTransformLayerOntoScreen.
    void BM_BlitMixedSpritesOntoScreen( benchmark::State & state )
    {
        const norvane::Image in = spriteSheetLike();
        norvane::Image out = singleLayerScreen( 40 );
        // The target is not refilled between passes, as that would add a fill to the time. From
        // the second pass on, shadows fall on pixels that earlier passes have already drawn.
        for ( auto _ : state ) {
            norvane::Blit( in, out );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * screenPixels );
    }
    BENCHMARK( BM_BlitMixedSpritesOntoScreen );

    // The same sheet and fill colour as the bench above; what changes is that the target keeps its
    // transform layer.
    void BM_BlitMixedSpritesOntoTwoLayer( benchmark::State & state )
    {
        const norvane::Image in = spriteSheetLike();
        norvane::Image out( blitScreenWidth, blitScreenHeight );
        out.fill( 40 );
        for ( auto _ : state ) {
            norvane::Blit( in, out );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * screenPixels );
    }
    BENCHMARK( BM_BlitMixedSpritesOntoTwoLayer );

    // Uses the picture with three fixed bands, so a quarter of the pixels are transparent (160 of
    // 640 columns) and an eighth are shadow (80 of 640).
    void BM_BlitTransformLayerOntoScreen( benchmark::State & state )
    {
        const norvane::Image in = spriteLike();
        norvane::Image out = singleLayerScreen( 40 );
        for ( auto _ : state ) {
            norvane::Blit( in, out );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * screenPixels );
    }
    BENCHMARK( BM_BlitTransformLayerOntoScreen );

    // The images are those of BM_BlitTransformLayerOntoScreen, so the gap between the two figures
    // is the price of the flip.
    void BM_BlitTransformLayerFlipped( benchmark::State & state )
    {
        const norvane::Image in = spriteLike();
        norvane::Image out = singleLayerScreen( 40 );
        for ( auto _ : state ) {
            norvane::Blit( in, out, true );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * screenPixels );
    }
    BENCHMARK( BM_BlitTransformLayerFlipped );

    // Source and target match the two benches above, which leaves the alpha blending as the
    // difference.
    void BM_AlphaBlit( benchmark::State & state )
    {
        const norvane::Image in = spriteLike();
        norvane::Image out = singleLayerScreen( 40 );
        norvane::GetColorId( 0, 0, 0 ); // the cache is built once, outside the measurement
        for ( auto _ : state ) {
            norvane::AlphaBlit( in, out, 128 );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * screenPixels );
    }
    BENCHMARK( BM_AlphaBlit );

    // A fill writes both layers, so its baseline is the memset of both.
    void BM_MemsetTwoLayers( benchmark::State & state )
    {
        std::vector<uint8_t> buffer( 2 * screenPixels, 0 );
        for ( auto _ : state ) {
            // Two calls, since each layer gets its own value: 7 in the first half and 0 in the
            // second, 614400 bytes in all.
            std::memset( buffer.data(), 7, screenPixels );
            std::memset( buffer.data() + screenPixels, 0, screenPixels );
            benchmark::DoNotOptimize( buffer.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * 2 * screenPixels );
    }
    BENCHMARK( BM_MemsetTwoLayers );

    // Reports 614400 bytes per iteration, as BM_MemsetTwoLayers does, so their rates can be read
    // side by side.
    void BM_FillFullScreen( benchmark::State & state )
    {
        norvane::Image out = singleLayerScreen( 0 );
        for ( auto _ : state ) {
            norvane::Fill( out, 0, 0, blitScreenWidth, blitScreenHeight, 7 );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * 2 * screenPixels );
    }
    BENCHMARK( BM_FillFullScreen );

    // An inner area: one memset per row and layer.
    void BM_FillInnerArea( benchmark::State & state )
    {
        norvane::Image out = singleLayerScreen( 0 );
        for ( auto _ : state ) {
            // Column 1 plus a width of 639 ends exactly at the right edge. The column left out
            // keeps the rows apart in memory.
            norvane::Fill( out, 1, 0, blitScreenWidth - 1, blitScreenHeight, 7 );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * 2 * ( blitScreenWidth - 1 ) * blitScreenHeight );
    }
    BENCHMARK( BM_FillInnerArea );
} // namespace
