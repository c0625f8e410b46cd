// Builders of the sprite sheets that exist only in the program and are made from
// pieces of the data set's sheets. The sheet store asks the dispatcher of corrected
// and generated sheets for every id first; the dispatcher hands button and cursor
// ids to these builders.
//
// Each builder fills the store's list of its own ids and answers true for them,
// and answers false at once, touching nothing, for every other id. They run on the
// main thread only, inside the store's lazy loading.
#pragma once

namespace norvane::AGG {
    // The generated button sheets that screens name.
    enum GeneratedButtonId : int
    {
        // The well's buy-all button, released and pressed.
        WELL_BUY_ALL_BUTTON = 878,
        // The hero screen's dismiss button greyed out, for when the hero may not be dismissed.
        HERO_SCREEN_DISMISS_DISABLED = 905
    };

    // Buttons assembled from pieces of other buttons, disabled looks of buttons and
    // button copies with colours made transparent.
    bool generateButtonSheet( int icnId );

    // Movement cursors with day digits.
    bool generateCursorSheet( int icnId );
} // namespace norvane::AGG
