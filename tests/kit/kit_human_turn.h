// The common ground of tests of a person's turn on the adventure screen: what such a test sets up before its own
// scene, the small explored world most of them play on, the screen laid out in its fixed column, and the undoing of
// all of it, since the adventure screen, the world and the settings outlive every test. Main thread only.
#pragma once

#include <cstdint>

#include "game_delays.h"

namespace kit {
    // The display at 640 x 480, the default hotkeys, no key or button of an earlier test still held, `clock` timing
    // every delay, the interface shown in the standard look, Blue played by a person against Red, on its turn, and a
    // game-over check that lets the game go on.
    void startHumanTurn( Game::DelayClock clock );

    // A side x side grass map with passability, every tile clear of fog for every colour.
    void buildExploredWorld( int32_t side );

    // The adventure screen at the display's size: the panels in the column at x = W - 160 and the map view inside the
    // border, as the fixed layout places them.
    void layOutAdventureScreen();

    // Undoes what startHumanTurn and a turn leave behind: the focus, the icons, the world, the screen's requests, the
    // delay clock and the cursor theme; the map view goes back to never laid out, as other tests find it.
    void endHumanTurn();
} // namespace kit
