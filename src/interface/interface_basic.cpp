#include "interface_basic.h"

#include <memory>
#include <string>
#include <utility>

#include "interface_border.h"
#include "screen.h"
#include "settings.h"

namespace {
    // The panel column of the fixed layout starts this far from the display's right edge, inside the border.
    constexpr int32_t panelColumnFromRight = 160;
    // The floating panels' default column: the column's width plus its border.
    constexpr int32_t floatingColumnFromRight = 176;
    // The border's width, which also separates the fixed panels.
    constexpr int32_t screenBorder = 16;

    int32_t panelBottom( const norvane::Rect & rect )
    {
        return rect.y + rect.height;
    }

    bool keepingRequests = false;

    // A stored position of (0, 0) was never set: the panel was never dropped anywhere.
    norvane::Point storedOrDefault( const norvane::Point & stored, const norvane::Point & fallback )
    {
        return stored == norvane::Point( 0, 0 ) ? fallback : stored;
    }
} // namespace

namespace {
    std::unique_ptr<Interface::Basic, Interface::Basic::Deleter> & basicInstance()
    {
        static std::unique_ptr<Interface::Basic, Interface::Basic::Deleter> basic;
        return basic;
    }
} // namespace

Interface::Basic & Interface::Basic::Get()
{
    std::unique_ptr<Basic, Deleter> & basic = basicInstance();
    if ( !basic ) {
        basic.reset( new Basic );
    }
    return *basic;
}

void Interface::Basic::Release()
{
    basicInstance().reset();
}

void Interface::Basic::KeepRequests( const bool keep )
{
    keepingRequests = keep;
}

bool Interface::Basic::isKeepingRequests()
{
    return keepingRequests;
}

void Interface::Basic::record( std::string request )
{
    if ( keepingRequests ) {
        _requests.push_back( std::move( request ) );
    }
}

Interface::Basic::Basic()
{
    SetHideInterface( Settings::Get().ExtGameHideInterface() );
    setScrollRects();
}

void Interface::Basic::setScrollRects()
{
    const norvane::Display & display = norvane::Display::instance();
    _scrollLeft = { 0, 0, screenBorder, display.height() };
    _scrollRight = { display.width() - screenBorder, 0, screenBorder, display.height() };
    _scrollBottom = { 0, display.height() - screenBorder, display.width(), screenBorder };
    _scrollTop = { 0, 0, display.width(), screenBorder };
}

void Interface::Basic::Reset()
{
    SetHideInterface( Settings::Get().ExtGameHideInterface() );
    setScrollRects();
}

void Interface::Basic::SetHideInterface( const bool hide )
{
    Settings & conf = Settings::Get();
    // The panels read the option while they place themselves, so it is stored first.
    conf.SetHideInterface( hide );

    const norvane::Display & display = norvane::Display::instance();
    const int32_t width = display.width();

    if ( !hide ) {
        const int32_t x = width - panelColumnFromRight;
        _radar.SetPos( x, screenBorder );
        _iconsPanel.SetPos( x, panelBottom( _radar.GetArea() ) + screenBorder );
        _buttonsArea.SetPos( x, panelBottom( _iconsPanel.GetArea() ) + screenBorder );
        _statusWindow.SetPos( x, panelBottom( _buttonsArea.GetArea() ) );
    }
    else {
        conf.SetShowPanel( true );

        // A panel never placed goes below the framed window of the one above it, where that one now stands. Taking
        // the bottom from where the panel above stood before this layout would let the windows cover one another
        // (and a click meant for a button land on the icons).
        const int32_t x = width - floatingColumnFromRight;
        _controlPanel.SetPos( width - _controlPanel.GetArea().width - screenBorder, 0 );
        const norvane::Point radar = storedOrDefault( conf.PosRadar(), { screenBorder, screenBorder } );
        _radar.SetPos( radar.x, radar.y );
        const norvane::Point icons = storedOrDefault( conf.PosIcons(), { x, panelBottom( _radar.GetRect() ) } );
        _iconsPanel.SetPos( icons.x, icons.y );
        const norvane::Point buttons = storedOrDefault( conf.PosButtons(), { x, panelBottom( _iconsPanel.GetRect() ) } );
        _buttonsArea.SetPos( buttons.x, buttons.y );
        const norvane::Point status = storedOrDefault( conf.PosStatus(), { x, panelBottom( _buttonsArea.GetRect() ) } );
        _statusWindow.SetPos( status.x, status.y );
    }

    _gameArea.generate( { display.width(), display.height() }, conf.ExtGameHideInterface() );
}

void Interface::Basic::Redraw( const int32_t force )
{
    const int32_t flags = force | _redraw;
    if ( flags != 0 ) {
        record( "Redraw " + std::to_string( flags ) );
    }

    const Settings & conf = Settings::Get();
    const bool hidden = conf.ExtGameHideInterface();
    norvane::Display & display = norvane::Display::instance();

    if ( ( flags & REDRAW_GAMEAREA ) != 0 ) {
        _gameArea.Redraw( display, LAYER_ALL );
    }

    // Floating panels lie over the map, so a shown one is repainted at every redraw to stay above it.
    if ( ( flags & REDRAW_RADAR ) != 0 || ( hidden && conf.ShowRadar() ) ) {
        _radar.Redraw();
    }
    if ( ( flags & ( REDRAW_HEROES | REDRAW_CASTLES ) ) != 0 || ( hidden && conf.ShowIcons() ) ) {
        _iconsPanel.Redraw();
    }
    if ( ( flags & REDRAW_BUTTONS ) != 0 || ( hidden && conf.ShowButtons() ) ) {
        _buttonsArea.Redraw();
    }
    if ( ( flags & REDRAW_STATUS ) != 0 || ( hidden && conf.ShowStatus() ) ) {
        _statusWindow.Redraw();
    }

    // The control panel is translucent: repainting it over itself would darken it, so it follows only a map redraw
    // that was asked for, not one forced by the caller.
    if ( hidden && conf.ShowControlPanel() && ( _redraw & REDRAW_GAMEAREA ) != 0 ) {
        _controlPanel.Redraw();
    }

    if ( ( flags & REDRAW_BORDER ) != 0 ) {
        GameBorderRedraw( false );
    }

    _redraw = 0;
}
