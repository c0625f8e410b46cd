/*
 * Sets the new text before moving the line, because centring needs that text's measured size.
 */
#include "statusbar.h"

#include "screen.h"

void StatusBar::ShowMessage( const std::string & message )
{
    if ( message == _message ) {
        return;
    }
    SetText( message );
    SetPos( _center.x - w() / 2, _center.y - h() / 2 );
    Show();
    norvane::Display::instance().render();
    _message = message;
}
