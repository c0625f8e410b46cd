// A price shown as a block of resource icons with their amounts, as the buy dialogs show
// it: up to three icons a row, rows 45 pixels apart, the last row centred under the
// others. The box keeps its own copy of the funds. Drawing goes onto the display and
// presents nothing. Main thread only.
#pragma once

#include <cstdint>

#include "math_base.h"
#include "resource.h"

namespace norvane {
    class Image;
}

namespace Resource {
    class BoxSprite
    {
    public:
        // At (0, 0) with the given width; 45 high for at most three amounts, 135 for all
        // seven, 90 otherwise.
        BoxSprite( const Funds & funds, int32_t width );

        const norvane::Rect & GetArea() const { return _area; }
        void SetPos( int32_t x, int32_t y );

        // Draws the amounts that are not 0 onto the display.
        void Redraw() const;

    private:
        norvane::Rect _area;
        Funds _funds;
    };
} // namespace Resource

// One icon of "RESOURCE.ICN" with its amount in the small font under it, centred in the
// column: the icon's bottom on the baseline pos.y + offsetY, the text 2 pixels below it.
void RedrawResourceSprite( const norvane::Image & icon, const norvane::Point & pos, int32_t column, int32_t columnWidth, int32_t offsetY,
                           int32_t amount );
