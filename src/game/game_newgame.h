// The new-game paths of the main menu that set a game up before its first screen.
// Main thread only.
#pragma once

#include "game_mode.h"

namespace Game {
    // A hot-seat game; with the battle-only game type set, a single battle between two sides on an empty 10 x 10
    // world, ending in the main menu.
    norvane::GameMode NewHotSeat();
} // namespace Game
