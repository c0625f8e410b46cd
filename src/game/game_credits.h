// The credits screen and the opening team screen.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game_mode.h"
#include "image.h"

namespace Game {
    // Shows the credit pages until the user ends them.
    void ShowCredits();
    // The credits as a mode of the game-mode loop: the pages, then the main menu.
    norvane::GameMode Credits();

    // The credit pages fading in and out one after another on a 640 x 480 frame under a strip with the version, the
    // frame scaled to the display. ShowCredits runs a tick whenever its 50 ms slot fires.
    class CreditsScreen
    {
    public:
        enum class Fade
        {
            In,
            Hold,
            Out
        };

        // Builds the pages and the strip; draws nothing yet.
        CreditsScreen();
        CreditsScreen( const CreditsScreen & ) = delete;
        CreditsScreen & operator=( const CreditsScreen & ) = delete;

        // Composes the frame with the current alpha, scales it into the display, presents it and moves the fade on.
        void tick();

        size_t page() const { return _page; }
        int alpha() const { return _alpha; }
        Fade fade() const { return _fade; }
        const norvane::Image & frame() const { return _frame; }
        int32_t stripHeight() const { return _strip.height(); }

    private:
        void compose();
        void advance();

        // One row of colour 0: what the pages fade from and to.
        norvane::Image _black;
        norvane::Image _frame;
        norvane::Image _strip;
        std::vector<norvane::Image> _pages;

        size_t _page{ 0 };
        int _alpha{ 0 };
        int _holdTicks{ 0 };
        Fade _fade{ Fade::In };
        // The strip fades in with the first page only; afterwards it stays as drawn.
        bool _isFirstFadeInOver{ false };
        bool _isStripDrawn{ false };
    };
} // namespace Game

namespace norvane {
    // The line naming the team, faded out at start-up before the intro.
    void showTeamInfo();
} // namespace norvane
