/*
 * Pairs a sprite with a restorer that holds the display pixels under it. Drawing goes through
 * _drawAtPosition(), which saves the background and then blits; hide(), redraw() and setPosition()
 * first put the old background back when the sprite is shown. That order matters: saving before
 * restoring would take the sprite's own pixels for background.
 */
#include "ui_movable_sprite.h"

#include "screen.h"

namespace norvane {
    MovableSprite::MovableSprite() : _restorer( Display::instance(), 0, 0, 0, 0 ) {}

    MovableSprite::MovableSprite( const int32_t width, const int32_t height, const int32_t x, const int32_t y )
        : Sprite( width, height, x, y ), _restorer( Display::instance(), x, y, width, height ), _isHidden( width == 0 && height == 0 )
    {
        // Nothing is drawn into it yet: transparent rather than undefined.
        reset();
    }

    MovableSprite::MovableSprite( const Sprite & sprite )
        : Sprite( sprite ), _restorer( Display::instance(), 0, 0, 0, 0 ), _isHidden( false )
    {}

    MovableSprite & MovableSprite::operator=( const Sprite & sprite )
    {
        Sprite::operator=( sprite );
        _restorer.update( x(), y(), width(), height() );
        return *this;
    }

    void MovableSprite::show()
    {
        if ( _isHidden ) {
            _drawAtPosition();
        }
    }

    void MovableSprite::hide()
    {
        if ( !_isHidden ) {
            _restorer.restore();
            _isHidden = true;
        }
    }

    void MovableSprite::redraw()
    {
        if ( !_isHidden ) {
            _restorer.restore();
        }
        _drawAtPosition();
    }

    void MovableSprite::setPosition( const int32_t x, const int32_t y )
    {
        // The restorer still covers the old place here; _drawAtPosition() points it at the new
        // one, after which the old pixels could not be put back.
        if ( !_isHidden ) {
            _restorer.restore();
        }
        Sprite::setPosition( x, y );
        _drawAtPosition();
    }

    void MovableSprite::_drawAtPosition()
    {
        Display & display = Display::instance();
        // Saved before the blit, so the copy holds the display without this sprite.
        _restorer.update( x(), y(), width(), height() );
        Blit( *this, display, x(), y() );
        _isHidden = false;
    }
} // namespace norvane
