// One tick of the credits screen at 1920 x 1080 (the frame composed at 640 x 480,
// scaled into the display and presented), beside scaling a 640 x 480 picture to that
// size alone. The display has its size through the kit's engine, which presents nothing.
// Budget: within 1.5x of the scaling, at most 8 ms.
#include <cstdint>
#include <memory>

#include <benchmark/benchmark.h>

#include "game_credits.h"
#include "image.h"
#include "image_tool.h"
#include "kit_credits_sheets.h"
#include "kit_icn_modified.h"
#include "kit_render_engine.h"
#include "kit_screen.h"
#include "localevent.h"
#include "screen.h"

namespace {
    struct CreditsBenchScene
    {
        CreditsBenchScene()
        {
            // The dummy driver offers no window this large: the kit's engine gives the display its size and presents
            // nothing, so the figures leave the window's own presentation out.
            norvane::Display::instance().resize( 1920, 1080 );
            LocalEvent::Get().PauseCycling();
            screen = std::make_unique<Game::CreditsScreen>();
            // Past the first fade-in: the ticks measured are the ones that repeat for as long as the screen is open.
            for ( int i = 0; i < 60; ++i ) {
                screen->tick();
            }
        }

        kit::VideoSession video;
        kit::InstalledEngine engine{ { { 1920, 1080 } } };
        kit::SheetDataSet sheets{ kit::creditsScreenEntries() };
        std::unique_ptr<Game::CreditsScreen> screen;
    };

    CreditsBenchScene & creditsBenchScene()
    {
        static CreditsBenchScene scene;
        return scene;
    }
} // namespace

static void BM_CreditsTick( benchmark::State & state )
{
    Game::CreditsScreen & screen = *creditsBenchScene().screen;
    for ( auto _ : state ) {
        screen.tick();
        benchmark::DoNotOptimize( norvane::Display::instance().image() );
        benchmark::ClobberMemory();
    }
    state.counters["width"] = norvane::Display::instance().width();
    state.counters["height"] = norvane::Display::instance().height();
}

static void BM_CreditsResizeBaseline( benchmark::State & state )
{
    creditsBenchScene();
    norvane::Image frame( 640, 480 );
    frame.fill( 7 );
    norvane::Display & display = norvane::Display::instance();
    for ( auto _ : state ) {
        norvane::Resize( frame, display, false );
        benchmark::DoNotOptimize( display.image() );
        benchmark::ClobberMemory();
    }
}

BENCHMARK( BM_CreditsTick );
BENCHMARK( BM_CreditsResizeBaseline );
