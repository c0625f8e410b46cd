// The system information line: the local time and the mean frame rate of the last
// ten frames, drawn 30 pixels above the bottom of every presented frame while the
// "show system info" option is on, and taken away right after the presentation so
// that the display's picture never holds it between frames.
//
// Start-up registers the two hooks with the display's frame hooks (next to the
// palette colour cycling); the line's state is made at the first frame that shows
// it and must be released with ReleaseSystemInfo before the display is, because
// its text sprite writes into the display. Main thread only.
#pragma once

#include <chrono>
#include <deque>
#include <string>

namespace norvane {
    void PreRenderSystemInfo();
    void PostRenderSystemInfo();

    // Frees the line's state (hiding the line if shown); the next frame that shows it starts afresh.
    void ReleaseSystemInfo();

    // The frame rate part of the line, fed with the time of each frame.
    class FrameRateMeter
    {
    public:
        using Clock = std::chrono::steady_clock;

        explicit FrameRateMeter( Clock::time_point start ) : _previous( start ) {}

        // Takes the frame presented at `now` and returns ", FPS: " (translated) with the mean rate of the last ten
        // frames: whole frames per second, with one decimal below 10. A frame less than a millisecond after the
        // previous one counts as 0.
        std::string update( Clock::time_point now );

    private:
        Clock::time_point _previous;
        // Newest first.
        std::deque<double> _rates;
    };
} // namespace norvane
