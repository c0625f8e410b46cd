// The adventure options panel: five large buttons (view the world, the obelisk puzzle,
// scenario information, dig, cancel). The panel only reports the choice; the adventure
// screen acts on it. Digging is offered only while a hero has the focus, yet the dig
// button's help is always there.
//
// Main thread only.
#pragma once

namespace Dialog::Windows {
    // WORLD (512), PUZZLE (1024), INFO (2048), DIG (4096, only when digging is allowed), CANCEL (8) for the cancel
    // button and both default hotkeys, 0 when the input ends. The screen under the panel is put back before it returns.
    int AdventureOptions( bool digAllowed );
} // namespace Dialog::Windows
