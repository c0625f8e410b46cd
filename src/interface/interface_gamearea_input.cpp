// Stand-in: the map view's scrolling and mouse handling, as the human turn needs them
// until the adventure screen's own input handling replaces this file.
#include <cstdint>

#include "cursor.h"
#include "interface_basic.h"
#include "interface_gamearea.h"
#include "localevent.h"
#include "maps.h"
#include "settings.h"

namespace {
    constexpr int32_t tilePixels = 32;
}

// Requests pile up as bits until Scroll clears them, so a left request followed by an up request
// gives the diagonal. An axis already at its limit adds nothing: with the offset at
// _minLeftOffset, a plain left request leaves both the direction and the cursor flag as they were.
void Interface::GameArea::SetScroll( const int32_t direction )
{
    if ( ( ( direction & SCROLL_LEFT ) != 0 && _topLeftTileOffset.x > _minLeftOffset ) ||
         ( ( direction & SCROLL_LEFT ) == 0 && ( direction & SCROLL_RIGHT ) != 0 && _topLeftTileOffset.x < _maxLeftOffset ) ) {
        _scrollDirection |= direction;
        _updateCursor = true;
    }
    if ( ( ( direction & SCROLL_UP ) != 0 && _topLeftTileOffset.y > _minTopOffset ) ||
         ( ( direction & SCROLL_UP ) == 0 && ( direction & SCROLL_DOWN ) != 0 && _topLeftTileOffset.y < _maxTopOffset ) ) {
        _scrollDirection |= direction;
        _updateCursor = true;
    }
}

int Interface::GameArea::GetScrollCursor() const
{
    // The whole bit set is matched, not single bits. The codes run clockwise from up at 0x1020,
    // through right at 0x1022 and down at 0x1024, to left and up at 0x1027.
    switch ( _scrollDirection ) {
        case SCROLL_LEFT:
            return 0x1026;
        case SCROLL_RIGHT:
            return 0x1022;
        case SCROLL_UP:
            return 0x1020;
        case SCROLL_LEFT | SCROLL_UP:
            return 0x1027;
        case SCROLL_RIGHT | SCROLL_UP:
            return 0x1021;
        case SCROLL_DOWN:
            return 0x1024;
        case SCROLL_LEFT | SCROLL_DOWN:
            return 0x1025;
        case SCROLL_RIGHT | SCROLL_DOWN:
            return 0x1023;
        default:
            return 0;
    }
}

void Interface::GameArea::Scroll()
{
    // Each speed level doubles the step: speed 0 moves 2 pixels, speed 1 moves 4 and speed 3 moves
    // 16.
    const int32_t step = 2 << Settings::Get().ScrollSpeed();
    norvane::Point offset = _topLeftTileOffset;
    if ( ( _scrollDirection & SCROLL_LEFT ) != 0 ) {
        offset.x -= step;
    }
    else if ( ( _scrollDirection & SCROLL_RIGHT ) != 0 ) {
        offset.x += step;
    }
    if ( ( _scrollDirection & SCROLL_UP ) != 0 ) {
        offset.y -= step;
    }
    else if ( ( _scrollDirection & SCROLL_DOWN ) != 0 ) {
        offset.y += step;
    }
    // The step may overshoot the map here, as the setter is what keeps the offset within the
    // limits.
    _setTopLeftOffset( offset );
    _scrollDirection = SCROLL_NONE;
}

void Interface::GameArea::QueueEventProcessing()
{
    LocalEvent & le = LocalEvent::Get();
    const norvane::Point & mouse = le.GetMouseCursor();
    const int32_t index = GetValidTileIdFromPoint( mouse );

    // Index -1 takes this path too, so leaving the map sets the cursor once before the early
    // return below.
    if ( _updateCursor || index != _prevIndexPos ) {
        Cursor::Get().SetThemes( Basic::GetCursorTileIndex( index ) );
        _prevIndexPos = index;
        _updateCursor = false;
    }
    if ( index < 0 ) {
        return;
    }

    const Settings & settings = Settings::Get();
    // With the interface hidden the control panel lies over the map, and a click on it must not
    // also reach the tile beneath.
    if ( settings.ExtGameHideInterface() && settings.ShowControlPanel() && le.MouseCursor( _interface.GetControlPanel().GetArea() ) ) {
        return;
    }

    const norvane::Point tile = GetRelativeTilePosition( Maps::GetPoint( index ) );
    const norvane::Rect tileArea( tile.x, tile.y, tilePixels, tilePixels );
    if ( le.MouseClickLeft( tileArea ) ) {
        _interface.MouseCursorAreaClickLeft( index );
    }
    else if ( le.MousePressRight( tileArea ) ) {
        _interface.MouseCursorAreaPressRight( index );
    }
}
