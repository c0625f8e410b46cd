// The main menu: the hub of the game-mode loop.
// Main thread only.
#pragma once

#include "game_mode.h"

namespace Game {
    // Runs the main menu; `isFirstGameRun` leads a new user through the first-run choices. Returns the mode the
    // user chose.
    norvane::GameMode MainMenu( bool isFirstGameRun );
} // namespace Game
