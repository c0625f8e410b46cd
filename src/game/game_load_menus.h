// The menus that lead from the main menu to a loaded game: the kinds of saved game, the
// multi-player kinds, and the handlers that set the game type, let the player pick a
// file and load it.
//
// Main thread only.
#pragma once

#include "game_mode.h"

namespace Game {
    // Standard, campaign or multi-player games; Cancel gives the main menu.
    norvane::GameMode LoadGame();
    // Hot-seat games; Cancel gives the load-game menu.
    norvane::GameMode LoadMulti();

    // Each sets its game type, asks for a file and loads it: the loader's mode, or the load-game menu when no file
    // was chosen or the file was refused.
    norvane::GameMode LoadStandard();
    norvane::GameMode LoadCampaign();
    norvane::GameMode LoadHotseat();
    // The same for the game type already set.
    norvane::GameMode DisplayLoadGameDialog();
} // namespace Game
