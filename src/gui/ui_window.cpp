#include "ui_window.h"

#include "dialog_frame.h"

namespace {
    constexpr int32_t borderSize = 16;
    // The shadow falls this far to the left and below.
    constexpr int32_t shadowSize = 16;

    // Transform rows of the shadow: the two outermost lines fade out.
    constexpr uint8_t darkShadow = 3;
    constexpr uint8_t mediumShadow = 4;
    constexpr uint8_t lightShadow = 5;
} // namespace

namespace norvane {
    StandardWindow::StandardWindow( const int32_t width, const int32_t height, Image & output )
        : StandardWindow( ( output.width() - width ) / 2, ( output.height() - height ) / 2, width, height, output )
    {}

    StandardWindow::StandardWindow( const int32_t x, const int32_t y, const int32_t width, const int32_t height, Image & output )
        : _output( output ), _activeArea( x, y, width, height ),
          _windowArea( x - borderSize, y - borderSize, width + 2 * borderSize, height + 2 * borderSize ),
          _restorer( output, _windowArea.x - shadowSize, _windowArea.y, _windowArea.width + shadowSize, _windowArea.height + shadowSize )
    {
        render();
    }

    void StandardWindow::render()
    {
        const Rect & window = _windowArea;
        Dialog::drawWindowTexture( _output, window );

        // Left band from 16 rows below the top, then the band below from 16 columns left of the window.
        const int32_t bandHeight = window.height - shadowSize;
        ApplyTransform( _output, window.x - shadowSize, window.y + shadowSize, 1, bandHeight, lightShadow );
        ApplyTransform( _output, window.x - shadowSize + 1, window.y + shadowSize, 1, bandHeight, mediumShadow );
        ApplyTransform( _output, window.x - shadowSize + 2, window.y + shadowSize, shadowSize - 2, bandHeight, darkShadow );
        ApplyTransform( _output, window.x - shadowSize, window.y + window.height, window.width, shadowSize - 2, darkShadow );
        ApplyTransform( _output, window.x - shadowSize, window.y + window.height + shadowSize - 2, window.width, 1, mediumShadow );
        ApplyTransform( _output, window.x - shadowSize, window.y + window.height + shadowSize - 1, window.width, 1, lightShadow );
    }
} // namespace norvane
