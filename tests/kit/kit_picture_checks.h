// Checks on what a window showed and said: a legacy text or a sprite drawn at a place in
// a picture (compared pixel by pixel with drawing it alone, so that the words and the
// place both count), and the texts of the message boxes written in text support mode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"
#include "math_base.h"

namespace kit {
    // Every pixel the text draws with its top-left corner at (x, y) in the legacy font shows in the picture; false for
    // a text that draws nothing.
    bool showsText( const norvane::Image & picture, const std::string & text, int font, int32_t x, int32_t y );

    // Every opaque pixel of the sprite drawn at (x, y), mirrored left to right or not, shows in the picture where it
    // lies inside the clip; false when none does.
    bool showsSprite( const norvane::Image & picture, const norvane::Sprite & sprite, int32_t x, int32_t y, bool mirrored,
                      const norvane::Rect & clip );

    // Every opaque pixel of a drawing made alone on a transparent image shows at (x, y) of the picture; false when
    // none does.
    bool showsDrawing( const norvane::Image & picture, const norvane::Image & alone, int32_t x, int32_t y );

    // The texts of the boxes in what text support mode wrote, one per box (each is written between two fences).
    std::vector<std::string> boxesSaid( const std::string & said );
    // The error lines (": [ERROR]\t") in what a run wrote to standard error, without their line ends.
    std::vector<std::string> errorLinesSaid( const std::string & said );
} // namespace kit
