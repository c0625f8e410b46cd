// The scenario information screen: the chosen map, its difficulty and its players,
// from which a new game starts.
// Main thread only.
#pragma once

#include <string>

#include "game_mode.h"

namespace Game {
    // The screen of a new game's setup.
    norvane::GameMode ScenarioInfo();
    // The map list as a mode of the game-mode loop.
    norvane::GameMode SelectScenario();

    // Whether a chosen map's path names a map file the game starts: its last three characters, in any letter case,
    // are "mp2" or "mx2", and there is more than those three.
    bool isPlayableMapPath( const std::string & path );
} // namespace Game
