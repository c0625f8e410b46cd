// The scenario information screen: the chosen map, its difficulty and its players,
// from which a new game starts.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "game_mode.h"

namespace Game {
    // The screen of a new game's setup. A chosen map that does not load gives one error line naming it and a message
    // box, then the main menu.
    norvane::GameMode ScenarioInfo();
    // The map list as a mode of the game-mode loop.
    norvane::GameMode SelectScenario();

    // Whether a chosen map's path names a map file the game starts: its last three characters, in any letter case,
    // are "mp2" or "mx2", and there is more than those three.
    bool isPlayableMapPath( const std::string & path );

    // The screen's whole picture for the current map and players, drawn without running the screen: the main menu's
    // background, the panel, the difficulty names and mark, the player rows, the rating and the buttons. What a
    // measurement of the screen's redraw uses.
    class ScenarioInfoDrawing
    {
    public:
        ScenarioInfoDrawing();
        ScenarioInfoDrawing( const ScenarioInfoDrawing & ) = delete;
        ScenarioInfoDrawing & operator=( const ScenarioInfoDrawing & ) = delete;
        ~ScenarioInfoDrawing();

        // Draws everything on the display again; presents nothing.
        void draw();

    private:
        struct Impl;
        std::unique_ptr<Impl> _impl;
    };
} // namespace Game
