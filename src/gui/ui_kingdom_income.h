// The kingdom income window: what a kingdom earns per day, one resource picture with
// its amount for each resource it gains. Main thread only; blocks until the window
// closes.
#pragma once

class Kingdom;

namespace norvane {
    // With the OK button (2) the window waits for it; with no buttons (0) it is a popup
    // that closes when the right mouse button is released.
    void showKingdomIncome( const Kingdom & kingdom, int buttons );
} // namespace norvane
