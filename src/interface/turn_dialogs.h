// The messages that mark a human player's day on the adventure map (a new week or
// month, today's dated events, the countdown of a kingdom without towns, the hot-seat
// hand-over) and the battle-only mode. The town and hero screens open from the map
// through Game::OpenCastleDialog and Game::OpenHeroesDialog (interface_basic.h).
// Main thread only.
#pragma once

#include <string>

#include "game_mode.h"

// The astrologers' message at the start of a week or month.
void ShowNewWeekDialog();
// Today's dated map events for the current player.
void ShowEventDayDialog();
// The days a kingdom without towns has left.
void ShowWarningLostTownsDialog();

namespace Game {
    // A message with the colour's crest; "%{color}" in the text becomes the player's name.
    void DialogPlayers( int color, std::string text );
    // The battle-only mode: its settings screen, then the battle; back to the main menu.
    norvane::GameMode StartBattleOnly();
} // namespace Game
