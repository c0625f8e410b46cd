// Widgets: a standard window drawn over a whole screen (texture stretched over the
// window, shadow bands recoloured) beside the memcpy of the screen, and a scrollbar
// slider dragged along its track (its old place put back, the new one saved, the
// slider drawn) beside the memcpy of the pixels one step moves.
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "icn.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_widget_sheets.h"
#include "screen.h"
#include "ui_scrollbar.h"
#include "ui_window.h"

namespace {
    constexpr int32_t windowScreenWidth = 640;
    constexpr int32_t windowScreenHeight = 480;
    constexpr size_t screenBytes = static_cast<size_t>( windowScreenWidth ) * windowScreenHeight;

    // The slider and its track.
    constexpr int32_t sliderWidth = 16;
    constexpr int32_t sliderHeight = 40;
    constexpr int32_t trackHeight = 400;

    kit::SheetDataSet & sheets()
    {
        static kit::SheetDataSet dataSet( kit::datasetWidgetEntries() );
        return dataSet;
    }

    norvane::Image & windowScreen()
    {
        static norvane::Image image = [] {
            norvane::Image picture( windowScreenWidth, windowScreenHeight );
            picture._disableTransformLayer();
            picture.fill( 160 );
            return picture;
        }();
        return image;
    }

    void BM_StandardWindowMemcpyScreen( benchmark::State & state )
    {
        const std::vector<uint8_t> from( screenBytes, 1 );
        std::vector<uint8_t> to( screenBytes );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( from.data() );
            std::memcpy( to.data(), from.data(), screenBytes );
            benchmark::DoNotOptimize( to.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( screenBytes ) );
    }
    BENCHMARK( BM_StandardWindowMemcpyScreen );

    // The window of the full-screen dialogs: 640 x 480 with its border and shadow clipped by the screen.
    void BM_StandardWindowRender( benchmark::State & state )
    {
        sheets();
        norvane::StandardWindow window( windowScreenWidth - 32, windowScreenHeight - 32, windowScreen() );
        for ( auto _ : state ) {
            window.render();
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( screenBytes ) );
    }
    BENCHMARK( BM_StandardWindowRender );

    // One drag step moves the slider's saved background twice (put back, saved anew) and draws it once.
    void BM_MemcpyDragStep( benchmark::State & state )
    {
        constexpr size_t bytes = 3 * static_cast<size_t>( sliderWidth ) * sliderHeight;
        const std::vector<uint8_t> from( bytes, 1 );
        std::vector<uint8_t> to( bytes );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( from.data() );
            std::memcpy( to.data(), from.data(), bytes );
            benchmark::DoNotOptimize( to.data() );
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) );
    }
    BENCHMARK( BM_MemcpyDragStep );

    void BM_ScrollbarDragStep( benchmark::State & state )
    {
        norvane::Display & display = norvane::Display::instance();
        if ( display.width() != windowScreenWidth || display.height() != windowScreenHeight ) {
            display.Image::resize( windowScreenWidth, windowScreenHeight );
        }
        norvane::Scrollbar scrollbar;
        scrollbar.setImage( kit::makeUniformImage( sliderWidth, sliderHeight, 7, 0 ) );
        scrollbar.setArea( { 600, 40, sliderWidth, trackHeight } );
        scrollbar.setRange( 0, 200 );
        int32_t mouseY = 40;
        for ( auto _ : state ) {
            mouseY = mouseY >= 40 + trackHeight ? 40 : mouseY + 1;
            scrollbar.moveToPos( { 608, mouseY } );
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) );
    }
    BENCHMARK( BM_ScrollbarDragStep );
} // namespace
