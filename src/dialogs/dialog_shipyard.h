// The shipyard's offer of a new ship, with its price. The window only asks: the caller
// pays and puts the boat on the water. When the boat cannot be built the price is still
// shown, but only cancelling is possible.
//
// Draws onto the display and puts back what it covered. Main thread only.
#pragma once

namespace Dialog::Windows {
    // OK (2) when the player confirms, CANCEL (8) when he declines, 0 when input ends without an answer.
    int BuyBoat( bool canBuild );
} // namespace Dialog::Windows
