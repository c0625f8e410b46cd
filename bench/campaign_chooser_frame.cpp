// One frame of a hovered picture in the expansion's campaign chooser on a headless window:
// the video's next frame decoded onto the display, the picture's frame drawn back over
// its edges and the video's area presented, as the chooser does on each due frame. Beside
// it the same frames decoded alone into a picture of the video's size: the chooser must
// stay within 2x of that and at most 2 ms a frame. A copy of a frame's bytes is the
// physical baseline of the same run.
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "agg_image.h"
#include "bench_floor.h"
#include "icn.h"
#include "image.h"
#include "kit_campaign_chooser_sheets.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_screen.h"
#include "kit_smk.h"
#include "pal.h"
#include "screen.h"
#include "smk_video.h"

namespace {
    // The first picture's video, the largest of the four, where the chooser places it on a 640 x 480 display.
    constexpr uint32_t hoverWidth = 204;
    constexpr uint32_t hoverHeight = 116;
    constexpr uint32_t hoverFrames = 12;
    const norvane::Point hoverAt{ 214, 47 };

    // Painted bands and a gradient that move from frame to frame, so that most blocks change each frame.
    std::vector<uint8_t> hoverFrame( const uint32_t index )
    {
        std::vector<uint8_t> pixels( size_t{ hoverWidth } * hoverHeight );
        for ( uint32_t y = 0; y < hoverHeight; ++y ) {
            for ( uint32_t x = 0; x < hoverWidth; ++x ) {
                uint8_t colour = static_cast<uint8_t>( 10 + ( y + index * 8 ) / 20 );
                if ( ( y + index * 4 ) % 60 < 20 ) {
                    colour = static_cast<uint8_t>( ( x + y + index * 3 ) / 2 );
                }
                pixels[size_t{ y } * hoverWidth + x] = colour;
            }
        }
        return pixels;
    }

    // A headless 640 x 480 window, the chooser's picture sheet and the video file.
    struct ChooserBenchStage
    {
        ChooserBenchStage()
        {
            kit::SmkVideo video;
            video.width = hoverWidth;
            video.height = hoverHeight;
            video.frameRate = -6667;
            video.frames.resize( hoverFrames );
            for ( uint32_t i = 0; i < hoverFrames; ++i ) {
                video.frames[i].pixels = hoverFrame( i );
            }
            video.frames[0].palette = kit::smkTestPalette();
            path = folder.path() + "/IVYBRN.SMK";
            kit::emptySpriteStore();
            norvane::setGamePalette( kit::datasetPalette() );
            norvane::Display::instance().resize( 640, 480 );
            ready = session.isReady() && kit::writeFile( path, kit::makeSmk( video ) )
                    && !norvane::AGG::GetICN( ICN::X_IVY, 1 ).empty();
        }

        kit::VideoSession session;
        kit::SheetDataSet sheets{ kit::campaignChooserEntries() };
        kit::TempDir folder;
        std::string path;
        bool ready{ false };
    };

    ChooserBenchStage & chooserBenchStage()
    {
        static ChooserBenchStage stage;
        return stage;
    }

    void BM_ChooserHoveredFrame( benchmark::State & state )
    {
        const ChooserBenchStage & stage = chooserBenchStage();
        if ( !stage.ready ) {
            state.SkipWithError( "no window, sheet or video file" );
            return;
        }
        SMKVideoSequence video( stage.path );
        norvane::Display & display = norvane::Display::instance();
        const norvane::Sprite & picture = norvane::AGG::GetICN( ICN::X_IVY, 1 );
        std::vector<uint8_t> palette;
        uint32_t framesShown = 0;
        for ( auto _ : state ) {
            int width = 0;
            int height = 0;
            video.getNextFrame( display, hoverAt.x, hoverAt.y, width, height, palette );
            ++framesShown;
            norvane::Blit( picture, hoverAt.x, hoverAt.y, display, hoverAt.x, hoverAt.y, width, height );
            display.render( { hoverAt.x, hoverAt.y, width, height } );
            if ( framesShown >= video.frameCount() ) {
                video.resetFrame();
                framesShown = 0;
            }
            benchmark::ClobberMemory();
        }
    }

    void BM_ChooserVideoFrameDecodedAlone( benchmark::State & state )
    {
        const ChooserBenchStage & stage = chooserBenchStage();
        if ( !stage.ready ) {
            state.SkipWithError( "no video file" );
            return;
        }
        SMKVideoSequence video( stage.path );
        norvane::Image frame( hoverWidth, hoverHeight );
        frame._disableTransformLayer();
        std::vector<uint8_t> palette;
        uint32_t framesShown = 0;
        for ( auto _ : state ) {
            int width = 0;
            int height = 0;
            video.getNextFrame( frame, 0, 0, width, height, palette );
            ++framesShown;
            if ( framesShown >= video.frameCount() ) {
                video.resetFrame();
                framesShown = 0;
            }
            benchmark::DoNotOptimize( frame.image() );
            benchmark::ClobberMemory();
        }
    }

    // What the engine takes to present the video's area alone, for the split of the hovered frame's time.
    void BM_ChooserVideoAreaPresentedAlone( benchmark::State & state )
    {
        if ( !chooserBenchStage().ready ) {
            state.SkipWithError( "no window" );
            return;
        }
        norvane::Display & display = norvane::Display::instance();
        for ( auto _ : state ) {
            display.render( { hoverAt.x, hoverAt.y, static_cast<int32_t>( hoverWidth ), static_cast<int32_t>( hoverHeight ) } );
            benchmark::ClobberMemory();
        }
    }

    void BM_MemcpyChooserVideoFrame( benchmark::State & state )
    {
        bench::copyBytesEachIteration( state, hoverFrame( 1 ) );
    }
} // namespace

BENCHMARK( BM_ChooserHoveredFrame )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_ChooserVideoFrameDecodedAlone )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_ChooserVideoAreaPresentedAlone )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_MemcpyChooserVideoFrame )->Unit( benchmark::kMicrosecond );
