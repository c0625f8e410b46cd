// The plain modal message box: an optional header, a body text and one of the
// standard button sets in the parchment frame. With buttons it waits for one of
// them (a click or its hotkey); without buttons it is the explanation that stays
// while the right mouse button is held and closes on its release.
//
// The call blocks until the box closes and then puts back everything it drew over
// and the cursor's theme and visibility, so it may be opened from inside any other
// dialog. In text support mode the texts and key choices also go to standard error.
// Main thread only.
#pragma once

#include <string>

#include "dialog.h"

namespace Dialog {
    // The texts are shown as given (callers translate them); the header in the yellow normal legacy font, the body in
    // `font` (a LegacyFont flag). `buttons` is 0 or a standard set (BUTTONS_*). Returns the chosen code, or ZERO for a
    // box without buttons or an input that ended. A set that gives no button shows OK instead, so that the box can be
    // closed, and logs an error line.
    int Message( const std::string & header, const std::string & message, int font, int buttons = BUTTONS_NONE );

    // Whether a button group makes buttons for the set: 2, 5, 8 and 10.
    bool isStandardButtonSet( int buttons );

    // What a dialog writes to standard error in text support mode for a button set: one line per button, YES and NO
    // before OK and CANCEL, each naming the key of its hotkey.
    void writeButtonChoicesForTextSupport( int buttons );
} // namespace Dialog
