// The resolution chooser: a modal list of the screen sizes the display's engine
// offers, widest first. Confirming a size other than the display's own resizes the
// display and hands the new window the program's icon.
//
// The chooser writes no file: the caller saves the configuration when told that the
// size changed. A size the engine cannot open a window for is taken back: the
// display returns to the size it had, with the picture it showed, and the chooser
// reports no change, so that no caller stores a size the program does not run at.
//
// Main thread only.
#pragma once

namespace Dialog {
    // True when a size other than the display's was chosen and the display now has it; false when the player
    // cancelled or kept the size, when the engine offers no sizes, and when the new size could not be shown.
    bool SelectResolution();
} // namespace Dialog
