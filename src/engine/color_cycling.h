// Colour cycling: the animated index ranges of the palette (water, fire, glowing colours) rotate one step every
// 220 milliseconds on every screen.
//
// While registered, the cycling drives the display through its two frame hooks. Before a presentation it runs the
// pre-render callback and, when a step is due, hands the display the next step's colour table (the display then
// presents the whole frame through it); after a presentation it restarts the frame timer and runs the post-render
// callback. Image pixels are never rewritten. The input loop asks isIdleCyclingDue() whether it must present a frame
// only so that the colours keep moving while nothing else is drawn.
//
// The game reaches these switches through the input object (LocalEvent::RegisterCycling, PauseCycling and
// ResumeCycling). Main thread only; the state is not locked.
#pragma once

namespace norvane {
    // Keeps each callback that is not null (null keeps the earlier one), unpauses, restarts both timers and installs
    // the cycling hooks on the display.
    void registerColorCycling( void ( *preRender )(), void ( *postRender )() );

    // Removes the hooks: no step, no callback and no idle presentation until resumed.
    void pauseColorCycling();

    // Installs the hooks again; the steps continue from where they stopped.
    void resumeColorCycling();

    // True when cycling is not paused and 220 milliseconds or more passed since the last presentation.
    bool isIdleCyclingDue();
} // namespace norvane
