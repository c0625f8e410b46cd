// The plain rectangular window of the newer screens: the window texture with a
// 16-pixel border around the area its owner fills, a shadow cast to the left and
// below, and the covered pixels put back when the window goes.
//
// The window draws into an image of the owner's choice (in practice the display),
// which must outlive it, and never presents it: the owner does. The areas are fixed
// at construction. render() darkens the shadow bands over whatever they show at that
// moment, so calling it twice without repainting under the bands darkens them twice;
// owners that draw the window again repaint the screen behind it first.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "image.h"
#include "math_base.h"

namespace norvane {
    class StandardWindow
    {
    public:
        // The active area of that size centred on the output.
        StandardWindow( int32_t width, int32_t height, Image & output );
        StandardWindow( int32_t x, int32_t y, int32_t width, int32_t height, Image & output );

        StandardWindow( const StandardWindow & ) = delete;
        StandardWindow & operator=( const StandardWindow & ) = delete;

        ~StandardWindow() = default;

        // The area the owner fills.
        const Rect & activeArea() const { return _activeArea; }

        // The active area with the border.
        const Rect & windowArea() const { return _windowArea; }

        void render();

    private:
        Image & _output;
        const Rect _activeArea;
        const Rect _windowArea;
        // The window and both shadow bands.
        ImageRestorer _restorer;
    };
} // namespace norvane
