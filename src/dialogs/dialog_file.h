// The file menu of the adventure screen: New Game, Load Game, Save Game, Quit and
// Cancel on one small panel. The menu does no work of its own; each button hands over
// to the matching command of the adventure screen, which asks for confirmation, runs
// the save chooser or reports, and gives the next game mode.
//
// Main thread only.
#pragma once

namespace Dialog::Windows {
    // Runs the menu; the game mode chosen: 0 keep playing, 1 quit, 3 new game, 4 load game, or what the save command
    // gives (0). Save Game always closes the menu, whatever the save chooser answered.
    int FileOptions();
} // namespace Dialog::Windows
