#include "interface_border.h"

#include "screen.h"
#include "settings.h"

Interface::BorderWindow::BorderWindow( const norvane::Rect & area )
    : _area( area )
{}

norvane::Rect Interface::BorderWindow::GetRect() const
{
    return Settings::Get().ExtGameHideInterface() && _border.isValid() ? _border.GetRect() : _area;
}

void Interface::BorderWindow::Redraw() const
{
    Dialog::FrameBorder::RenderRegular( _border.GetRect() );
}

bool Interface::BorderWindow::QueueEventProcessing()
{
    // Dragging belongs to the panels' window frame, which is not movable yet.
    return false;
}

void Interface::BorderWindow::SetPosition( const int32_t x, const int32_t y, const int32_t width, const int32_t height )
{
    _area.width = width;
    _area.height = height;
    SetPosition( x, y );
}

void Interface::BorderWindow::SetPosition( int32_t x, int32_t y )
{
    if ( !Settings::Get().ExtGameHideInterface() ) {
        _area.x = x;
        _area.y = y;
        return;
    }

    const norvane::Display & display = norvane::Display::instance();
    const int32_t border = _border.BorderWidth();
    if ( x + _area.width < 0 ) {
        x = 0;
    }
    else if ( x > display.width() - _area.width + border ) {
        x = display.width() - _area.width;
    }
    if ( y + _area.height < 0 ) {
        y = 0;
    }
    else if ( y > display.height() - _area.height + border ) {
        y = display.height() - _area.height;
    }

    _area.x = x + border;
    _area.y = y + border;
    _border.SetPosition( x, y, _area.width, _area.height );
    SavePosition();
}
