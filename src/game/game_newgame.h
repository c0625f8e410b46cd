// The new-game paths of the main menu that set a game up before its first screen.
// Main thread only.
#pragma once

#include "game_mode.h"

namespace Game {
    // The new-game menu of the main menu.
    norvane::GameMode NewGame();
    // The multi-player menu: hot seat, or the battle-only game.
    norvane::GameMode NewMulti();
    // Asks for the number of human players of a hot-seat game, 2 to 6; 0 when cancelled.
    int SelectCountPlayers();

    // A single-player standard game.
    norvane::GameMode NewStandard();
    // A battle-only game, set up through the multi-player menu's hot-seat choice.
    norvane::GameMode NewBattleOnly();
    // A hot-seat game; with the battle-only game type set, a single battle between two sides on an empty 10 x 10
    // world, ending in the main menu.
    norvane::GameMode NewHotSeat();
} // namespace Game
