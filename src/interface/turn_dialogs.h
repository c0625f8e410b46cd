// The messages that mark a human player's day on the adventure map (a new week or
// month, today's dated events, the countdown of a kingdom without towns, the hot-seat
// hand-over) and the battle-only mode. The town and hero screens open from the map
// through Game::OpenCastleDialog and Game::OpenHeroesDialog (interface_basic.h), which
// step through the kingdom's towns or heroes as the screens ask.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game_mode.h"

class Week;

// The astrologers' message at the start of a week or month.
void ShowNewWeekDialog();
// Today's dated map events for the current player.
void ShowEventDayDialog();
// The days a kingdom without towns has left.
void ShowWarningLostTownsDialog();

// The astrologers' text for a week, or a month when `isMonth`; `growth` is what the week's creature gains (creatures
// in a week, percent in a month), 0 for nothing.
std::string GetNewWeekText( const Week & week, bool isMonth, uint32_t growth );

namespace Game {
    // A message with the colour's crest; "%{color}" in the text becomes the player's name.
    void DialogPlayers( int color, std::string text );
    // The battle-only mode: its settings screen, then the battle; back to the main menu.
    norvane::GameMode StartBattleOnly();
} // namespace Game
