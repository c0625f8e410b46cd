// Stand-in: the buttons area and the control panel are being built.
#include "interface_buttons.h"

#include "interface_basic.h"

Interface::ButtonsArea::ButtonsArea( Basic & owner )
    : BorderWindow( { 0, 0, 144, 72 } )
    , _interface( owner )
{}

void Interface::ButtonsArea::SetPos( const int32_t x, const int32_t y )
{
    SetPosition( x, y );
}

void Interface::ButtonsArea::SavePosition() {}
void Interface::ButtonsArea::SetButtonStatus() {}
void Interface::ButtonsArea::Redraw() {}

void Interface::ButtonsArea::SetRedraw() const
{
    _interface.SetRedraw( REDRAW_BUTTONS );
}

void Interface::ButtonsArea::ResetButtons() {}

norvane::GameMode Interface::ButtonsArea::QueueEventProcessing()
{
    return norvane::GAME_NONE;
}

Interface::ControlPanel::ControlPanel( Basic & owner )
    : _area( 0, 0, 180, 36 )
    , _interface( owner )
{}

void Interface::ControlPanel::ResetTheme() {}

void Interface::ControlPanel::SetPos( const int32_t x, const int32_t y )
{
    _area.x = x;
    _area.y = y;
}

void Interface::ControlPanel::Redraw() const
{
    static_cast<void>( _icons );
}

norvane::GameMode Interface::ControlPanel::QueueEventProcessing()
{
    static_cast<void>( _interface );
    return norvane::GAME_NONE;
}
