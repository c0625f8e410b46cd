// The game settings window of the main menu: three icons that open the language
// choice, the resolution chooser and the experimental settings, and an OK button.
// Each choice closes the window, runs its dialog, applies and saves the result and
// opens the window again, until the player leaves with OK.
//
// A language or resolution change is saved to "norvane.cfg" at once; the
// experimental settings save their own file.
//
// Main thread only.
#pragma once

namespace norvane {
    // Draws the main-menu background and runs the window until the player leaves it.
    void openGameSettings();
} // namespace norvane
