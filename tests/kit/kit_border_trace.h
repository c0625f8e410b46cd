// Tracing every pixel of a drawn screen border back to the pixel of the border
// picture it was copied from. The border is drawn three times, each time from a
// 640 x 480 picture that spells one part of every pixel's position in its colour:
// the low byte of x, the low byte of y, then 0x80 with the high bits of both (a
// colour that also tells a drawn pixel from the display's fill of 0). The three
// drawings together give each display pixel its source, or none.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "image.h"
#include "kit_icn_modified.h"

namespace kit {
    // One of the three pictures (plane 0, 1 or 2), opaque everywhere.
    norvane::Sprite borderTracePlane( int plane );

    struct SourcePixel
    {
        int32_t x{ -1 };
        int32_t y{ -1 };

        bool found() const { return x >= 0; }
    };

    // A stretch of display pixels along a row (or down a column) that shows consecutive source pixels of one source
    // row (column): source (sourceX, sourceY) at its first pixel.
    struct SourceRun
    {
        int32_t start{ 0 };
        int32_t length{ 0 };
        int32_t sourceX{ -1 };
        int32_t sourceY{ -1 };

        bool operator==( const SourceRun & other ) const
        {
            return start == other.start && length == other.length && sourceX == other.sourceX && sourceY == other.sourceY;
        }
    };

    class BorderTrace
    {
    public:
        // Serves "ADVBORD.ICN" and "ADVBORDE.ICN" from the sheets as each plane in turn and calls draw over a display
        // filled with 0. The sheets are left serving plane 2.
        BorderTrace( SheetDataSet & sheets, const std::function<void()> & draw );

        int32_t width() const { return _width; }
        int32_t height() const { return _height; }

        SourcePixel at( int32_t x, int32_t y ) const;

        // The runs of a row from x = first up to (not including) last; pixels without a source make runs of their own
        // with source -1.
        std::vector<SourceRun> rowRuns( int32_t y, int32_t first, int32_t last ) const;
        std::vector<SourceRun> columnRuns( int32_t x, int32_t first, int32_t last ) const;

    private:
        int32_t _width{ 0 };
        int32_t _height{ 0 };
        std::vector<SourcePixel> _pixels;
    };
} // namespace kit
