// The system options panel of the adventure screen: nine option cells (music and
// effects volume, music type, hero, enemy and scroll speed, interface type and
// visibility, battle mode) and an OK button. Every change is written into the
// settings at once; "norvane.cfg" is saved once, when the panel closes after a change.
// A change of the interface type or visibility closes the panel, rebuilds the adventure
// screen for it and opens the panel again over the new screen.
//
// Main thread only; the adventure screen must be laid out.
#pragma once

namespace Dialog {
    // Draws the panel over the display as it shows after a change: without its shadow, the cells from the current
    // settings, the OK button released; nothing is presented. What the panel repeats after each change, on its own.
    void RedrawSystemOptions();
} // namespace Dialog

namespace Dialog::Windows {
    // Runs the panel until the player closes it; the program's answerer opens it for norvane::showSystemOptionsDialog.
    // Always 0: callers ignore the result.
    int SystemOptions();
} // namespace Dialog::Windows
