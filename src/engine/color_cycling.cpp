/*
 * Steps the palette animation from two display hooks that share one file-local state. The hook
 * before a frame uses the step timer to decide whether to supply a new table; the one after it
 * restarts the frame timer that the idle check reads. Pausing removes the hooks and sets a flag,
 * while resuming restarts both timers but keeps the counter.
 */
#include "color_cycling.h"

#include <cstdint>
#include <vector>

#include "pal.h"
#include "screen.h"
#include "timing.h"

namespace {
    constexpr uint64_t cyclingIntervalMs = 220;

    struct ColorCycling
    {
        // Restarted at every step.
        norvane::Time stepTimer;
        // Restarted after every presented frame.
        norvane::Time frameTimer;
        uint32_t counter{ 0 };
        bool paused{ false };
        void ( *preRender )(){ nullptr };
        void ( *postRender )(){ nullptr };
    };

    ColorCycling colorCycling;

    // The display's pre-processing hook: true, with the next step's table, when a step is due.
    bool ApplyCycling( std::vector<uint8_t> & colourIds )
    {
        if ( colorCycling.preRender != nullptr ) {
            colorCycling.preRender();
        }

        if ( colorCycling.stepTimer.getMs() < cyclingIntervalMs ) {
            return false;
        }

        // The timer restarts from now, not from the moment the step fell due, so late frames do
        // not catch up: after 500 ms one step is taken, not two.
        colorCycling.stepTimer.reset();
        colourIds = PAL::GetCyclingPalette( colorCycling.counter );
        ++colorCycling.counter;
        return true;
    }

    // The display's post-processing hook.
    void ResetCycling()
    {
        colorCycling.frameTimer.reset();

        if ( colorCycling.postRender != nullptr ) {
            colorCycling.postRender();
        }
    }

    void startCycling()
    {
        colorCycling.paused = false;
        // Time spent paused must not count towards the next step.
        colorCycling.stepTimer.reset();
        colorCycling.frameTimer.reset();
        norvane::Display::instance().subscribe( ApplyCycling, ResetCycling );
    }
} // namespace

namespace norvane {
    void registerColorCycling( void ( *preRender )(), void ( *postRender )() )
    {
        if ( preRender != nullptr ) {
            colorCycling.preRender = preRender;
        }
        if ( postRender != nullptr ) {
            colorCycling.postRender = postRender;
        }
        startCycling();
    }

    void pauseColorCycling()
    {
        // With the hooks gone nothing restarts the frame timer, so without this flag
        // isIdleCyclingDue() would stay true from 220 ms on.
        colorCycling.paused = true;
        Display::instance().subscribe( nullptr, nullptr );
    }

    void resumeColorCycling()
    {
        startCycling();
    }

    bool isIdleCyclingDue()
    {
        return !colorCycling.paused && colorCycling.frameTimer.getMs() >= cyclingIntervalMs;
    }
} // namespace norvane
