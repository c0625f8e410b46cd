// The scenario information screen: the chosen map, its difficulty and its players,
// from which a new game starts.
// Main thread only.
#pragma once

#include "game_mode.h"

namespace Game {
    // The screen of a new game's setup.
    norvane::GameMode ScenarioInfo();
    // The map list as a mode of the game-mode loop.
    norvane::GameMode SelectScenario();
} // namespace Game
