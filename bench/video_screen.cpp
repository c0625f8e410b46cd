// A 640 x 480 video played by the video screen on a headless window, per frame: the
// input poll, the frame decoded onto the display and presented, beside the same
// frames decoded alone into a picture. Both open the file once per pass, as the
// screen does. The screen must stay within 2x of the decode alone and at most 2 ms a
// frame; a memcpy of a frame is the physical baseline of the same run.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_floor.h"
#include "game_delays.h"
#include "game_video.h"
#include "image.h"
#include "kit_files.h"
#include "kit_screen.h"
#include "kit_smk.h"
#include "pal.h"
#include "screen.h"
#include "smk_video.h"

namespace {
    constexpr uint32_t benchWidth = 640;
    constexpr uint32_t benchHeight = 480;
    constexpr uint32_t benchFrames = 24;
    constexpr const char * benchVideoName = "BENCH.SMK";

    // Painted bands that move from frame to frame, so that every frame changes most blocks.
    std::vector<uint8_t> benchFrame( const uint32_t index )
    {
        std::vector<uint8_t> pixels( size_t{ benchWidth } * benchHeight );
        for ( uint32_t y = 0; y < benchHeight; ++y ) {
            for ( uint32_t x = 0; x < benchWidth; ++x ) {
                uint8_t colour = static_cast<uint8_t>( 10 + ( y + index * 8 ) / 40 );
                if ( ( y + index * 4 ) % 120 < 40 ) {
                    colour = static_cast<uint8_t>( ( x + y + index * 3 ) / 3 );
                }
                pixels[size_t{ y } * benchWidth + x] = colour;
            }
        }
        return pixels;
    }

    // A headless window of 640 x 480 and the video in the "anim" folder of a data root of its own.
    struct VideoBenchStage
    {
        VideoBenchStage() : dataEnv( "NORVANE_DATA", data.path().c_str() )
        {
            kit::SmkVideo video;
            video.width = benchWidth;
            video.height = benchHeight;
            video.frameRate = -6667;
            video.frames.resize( benchFrames );
            for ( uint32_t i = 0; i < benchFrames; ++i ) {
                video.frames[i].pixels = benchFrame( i );
            }
            video.frames[0].palette = kit::smkTestPalette();
            const std::string folder = data.path() + "/anim";
            path = folder + "/" + benchVideoName;
            ready = session.isReady() && kit::makeDirs( folder ) && kit::writeFile( path, kit::makeSmk( video ) );
            norvane::Display::instance().resize( benchWidth, benchHeight );
            // Every frame is due at once: the screen never sleeps between frames.
            Game::setDelayClock( [this]() { return clockMs += 1000; } );
        }

        kit::VideoSession session;
        kit::TempDir data;
        kit::ScopedEnv dataEnv;
        std::string path;
        uint64_t clockMs{ 0 };
        bool ready{ false };
    };

    VideoBenchStage & videoBenchStage()
    {
        static VideoBenchStage stage;
        return stage;
    }

    void perFrame( benchmark::State & state )
    {
        state.counters["frame"] =
            benchmark::Counter( benchFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert );
    }

    void BM_VideoScreenFramesDecodedAndPresented( benchmark::State & state )
    {
        VideoBenchStage & stage = videoBenchStage();
        if ( !stage.ready ) {
            state.SkipWithError( "no window or no video file" );
            return;
        }
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( Video::ShowVideo( benchVideoName, Video::PLAY_ONCE, {} ) );
            benchmark::ClobberMemory();
        }
        perFrame( state );
    }

    void BM_VideoFramesDecodedAlone( benchmark::State & state )
    {
        VideoBenchStage & stage = videoBenchStage();
        if ( !stage.ready ) {
            state.SkipWithError( "no window or no video file" );
            return;
        }
        norvane::Image picture( benchWidth, benchHeight );
        picture._disableTransformLayer();
        std::vector<uint8_t> palette;
        for ( auto _ : state ) {
            SMKVideoSequence video( stage.path );
            for ( uint32_t i = 0; i < video.frameCount(); ++i ) {
                int width = 0;
                int height = 0;
                video.getNextFrame( picture, 0, 0, width, height, palette );
            }
            benchmark::DoNotOptimize( picture.image() );
            benchmark::ClobberMemory();
        }
        perFrame( state );
    }

    // What the engine takes to show one frame of the video's size, for the split of the screen's time.
    void BM_VideoFramePresentedAlone( benchmark::State & state )
    {
        VideoBenchStage & stage = videoBenchStage();
        if ( !stage.ready ) {
            state.SkipWithError( "no window" );
            return;
        }
        norvane::Display & display = norvane::Display::instance();
        for ( auto _ : state ) {
            display.render( { 0, 0, static_cast<int32_t>( benchWidth ), static_cast<int32_t>( benchHeight ) } );
            benchmark::ClobberMemory();
        }
    }

    void BM_MemcpyVideoFrame( benchmark::State & state )
    {
        bench::copyBytesEachIteration( state, benchFrame( 1 ) );
    }
} // namespace

BENCHMARK( BM_VideoScreenFramesDecodedAndPresented )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_VideoFramesDecodedAlone )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_VideoFramePresentedAlone )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_MemcpyVideoFrame )->Unit( benchmark::kMicrosecond );
