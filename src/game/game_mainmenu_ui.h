// The main menu's picture: the title background with the menu's buttons drawn
// released. The windows opened from the main menu, and the menus that stand on
// its background, draw it under themselves.
//
// Main thread only.
#pragma once

#include <cstdint>

namespace norvane {
    class Display;

    // Draws the background over the whole display and the five menu buttons released, each at its sprite's own
    // offset. Presents nothing.
    void drawMainMenuScreen();

    // Draws a frame of a sprite sheet onto the display at the offset the sheet stores for it. Presents nothing.
    void drawSprite( Display & display, int icnId, uint32_t frame );
} // namespace norvane
