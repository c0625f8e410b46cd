// The credits screen and the opening team screen.
// Main thread only.
#pragma once

#include "game_mode.h"

namespace Game {
    // Shows the credit pages until the user ends them.
    void ShowCredits();
    // The credits as a mode of the game-mode loop: the pages, then the main menu.
    norvane::GameMode Credits();
} // namespace Game

namespace norvane {
    // The line naming the team, faded out at start-up before the intro.
    void showTeamInfo();
} // namespace norvane
