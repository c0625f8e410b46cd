#include "interface_border.h"

#include "image.h"
#include "interface_basic.h"
#include "localevent.h"
#include "screen.h"
#include "settings.h"
#include "ui_movable_sprite.h"

namespace {
    constexpr int32_t panelBorderWidth = 16;
}

Interface::BorderWindow::BorderWindow( const norvane::Rect & rect ) : _area( rect ), _border( panelBorderWidth ) {}

const norvane::Rect & Interface::BorderWindow::GetRect() const
{
    return Settings::Get().ExtGameHideInterface() && _border.isValid() ? _border.GetRect() : _area;
}

void Interface::BorderWindow::Redraw() const
{
    Dialog::FrameBorder::RenderRegular( _border.GetRect() );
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

bool Interface::BorderWindow::QueueEventProcessing()
{
    LocalEvent & le = LocalEvent::Get();
    if ( !Settings::Get().ExtGameHideInterface() || !le.MousePressLeft( _border.GetTop() ) ) {
        return false;
    }

    norvane::Display & display = norvane::Display::instance();
    const norvane::Rect rect = GetRect();
    const norvane::Point grab{ le.GetMouseCursor().x - rect.x, le.GetMouseCursor().y - rect.y };

    norvane::Sprite outlinePicture( rect.width, rect.height, rect.x, rect.y );
    outlinePicture.reset();
    norvane::DrawBorder( outlinePicture, norvane::GetColorId( 0xD0, 0xC0, 0x48 ), 6 );
    norvane::MovableSprite outline( outlinePicture );
    outline.redraw();
    display.render();

    while ( le.HandleEvents( true, false ) && le.MousePressLeft() ) {
        if ( le.MouseMotion() ) {
            outline.setPosition( le.GetMouseCursor().x - grab.x, le.GetMouseCursor().y - grab.y );
            display.render();
        }
    }

    outline.hide();
    SetPos( le.GetMouseCursor().x - grab.x, le.GetMouseCursor().y - grab.y );
    Basic::Get().SetRedraw( REDRAW_GAMEAREA );
    return true;
}
