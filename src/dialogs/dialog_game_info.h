// The game information window: the facts of the scenario being played (its name and
// description, the difficulties, the rating, the map size, the players with their
// classes, the victory and loss conditions with their current values) and the score as
// it stands. It changes nothing; its one shortcut opens the experimental options.
//
// Main thread only; a game must be running (the settings hold its map and players).
#pragma once

#include <cstdint>
#include <string>

namespace norvane {
    class Image;
}

namespace Dialog {
    // The map description drawn centred in lines of at most `width` pixels from (x, y), whole lines only, as many as
    // fit in `height` pixels: a long description from a map file never runs over what lies below it. The number of
    // lines drawn.
    int32_t drawWholeLines( const std::string & text, int32_t x, int32_t y, int32_t width, int32_t height, norvane::Image & output );
} // namespace Dialog

namespace Dialog::Windows {
    // Runs the window until the player closes it.
    void GameInfo();
} // namespace Dialog::Windows
