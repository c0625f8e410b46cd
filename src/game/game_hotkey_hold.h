// Whether the key of a hotkey event is being held: the army bar's split keys (Shift,
// Ctrl and Alt by default) act on a click made while they are held. Only the most
// recent key event counts, so holding Shift and then pressing another key makes the
// test for Shift false. Main thread only.
#pragma once

namespace Game {
    // The key bound to the event went down in this or an earlier input pass and has not been released since, and no
    // other key event came after it. An unbound event is never held.
    bool HotKeyHoldEvent( int eventId );
} // namespace Game
