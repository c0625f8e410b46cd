// The top-level loop of the program: every screen is a handler that returns the
// game mode of the screen that comes next, and the loop runs the handler of each
// mode in turn until one returns quit (1). The handlers come from a plain table,
// so that a test can run the loop on handlers of its own.
//
// Main thread only.
#pragma once

#include <functional>
#include <map>

#include "game_mode.h"

namespace Game {
    struct ModeHandlers
    {
        // Mode 2. The argument is the loop's first-run flag on the first call and false afterwards, so the menu's
        // first-run steps run at most once per program run.
        std::function<norvane::GameMode( bool isFirstGameRun )> mainMenu;

        // Every other mode that has a screen of its own.
        std::map<norvane::GameMode, std::function<norvane::GameMode()>> screens;

        // Mode 25: the completion of a won campaign scenario loaded from a file. When it leads on to the next
        // scenario (23), the scenario screen runs at once with `selectCampaignScenario`, given the mode its cancel
        // returns (15, the load-campaign menu).
        std::function<norvane::GameMode()> completeLoadedCampaignScenario;
        std::function<norvane::GameMode( norvane::GameMode cancelMode )> selectCampaignScenario;
    };

    // The program's own screens, as far as they exist.
    ModeHandlers defaultModeHandlers();

    // Runs the loop from the main menu until a handler returns 1. A mode without a handler gives an error line
    // naming it and leads back to the main menu. The screens that close a game (a campaign scenario's completion,
    // 24 and 25, and the high scores reached from the game or from that completion) run with polls that leave a
    // signal waiting, as in the game; the screen after them answers it.
    void mainGameLoop( bool isFirstGameRun, const ModeHandlers & handlers );
    void mainGameLoop( bool isFirstGameRun );
} // namespace Game
