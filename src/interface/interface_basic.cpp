#include "interface_basic.h"

#include <string>
#include <utility>

#include "screen.h"

Interface::Basic & Interface::Basic::Get()
{
    static Basic basic;
    return basic;
}

Interface::Basic::Basic()
{
    setScrollRects();
}

void Interface::Basic::setScrollRects()
{
    const norvane::Display & display = norvane::Display::instance();
    _scrollLeft = { 0, 0, 16, display.height() };
    _scrollRight = { display.width() - 16, 0, 16, display.height() };
    _scrollBottom = { 0, display.height() - 16, display.width(), 16 };
    _scrollTop = { 0, 0, display.width(), 16 };
}

void Interface::Basic::Reset()
{
    setScrollRects();
}

void Interface::Basic::SetHideInterface( const bool /* hide */ ) {}

void Interface::Basic::Redraw( const int32_t force )
{
    const int32_t flags = force | _redraw;
    if ( flags != 0 ) {
        record( "Redraw " + std::to_string( flags ) );
    }
    _redraw = 0;
}

int32_t Interface::Basic::GetDimensionDoorDestination( const int32_t from, const int32_t distance, const bool water )
{
    return _dimensionDoorAnswerer ? _dimensionDoorAnswerer( from, distance, water ) : -1;
}

void ViewWorld::ViewWorldWindow( const int color, const int mode, Interface::Basic & interface )
{
    interface.record( "ViewWorld::ViewWorldWindow " + std::to_string( color ) + " " + std::to_string( mode ) );
}
