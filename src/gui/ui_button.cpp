/*
 * Implements clickable buttons with a released, a pressed and a disabled look, and the
 * single-subscriber link through which they report changes. A state call such as press() sets its
 * flag first and then notifies, so the subscriber already reads the new state; draw() later picks
 * the sprite from the flags. Derived classes supply the sprites, either looked up in the sprite
 * store or owned by the button. The factory functions at the end build the owning kind with its
 * background painted in.
 */
#include "ui_button.h"

#include <algorithm>
#include <utility>

#include "agg_image.h"
#include "image_tool.h"
#include "pal.h"
#include "screen.h"

namespace {
    // Works on a copy, since the sprite passed in may be one that the sprite store holds and other
    // buttons draw from.
    norvane::Sprite darkened( const norvane::Sprite & sprite )
    {
        norvane::Sprite result( sprite );
        norvane::ApplyPalette( result, PAL::GetPalette( PAL::PaletteType::DARKENING ) );
        return result;
    }

    // A copy of the background piece with the sprite drawn over it at the given place.
    norvane::Sprite onBackground( const norvane::Image & background, const norvane::Image & sprite, const int32_t x, const int32_t y )
    {
        norvane::Sprite result;
        norvane::Copy( background, result );
        norvane::Blit( sprite, result, x, y );
        return result;
    }

    // The three looks of a button drawn on a piece of background; each sprite lands at its own offset less the piece's
    // place relative to the button.
    norvane::ButtonSprite buttonOnBackground( const int32_t x, const int32_t y, const norvane::Sprite & released,
                                              const norvane::Sprite & pressed, const norvane::Image & piece,
                                              const norvane::Point & pieceOffset )
    {
        const norvane::Sprite releasedLook = onBackground( piece, released, released.x() - pieceOffset.x, released.y() - pieceOffset.y );
        const norvane::Sprite pressedLook = onBackground( piece, pressed, pressed.x() - pieceOffset.x, pressed.y() - pieceOffset.y );
        // The darkening touches the sprite alone, so the background around it keeps its
        // brightness. With an empty disabled look, ButtonSprite would darken the whole released
        // look, background included.
        const norvane::Sprite disabledLook =
            onBackground( piece, darkened( released ), released.x() - pieceOffset.x, released.y() - pieceOffset.y );
        // With a piece offset of -4 and x = 100 the button stands at 96; a sprite whose own x() is
        // 0 was drawn 4 pixels into the piece, so it still appears at 100.
        return { x + pieceOffset.x, y + pieceOffset.y, releasedLook, pressedLook, disabledLook };
    }
} // namespace

namespace norvane {
    ActionObject::~ActionObject()
    {
        // The pointers are cleared directly: calling unsubscribe() on a sender would erase from
        // _senders while this loop walks it.
        for ( ActionObject * sender : _senders ) {
            sender->_subscriber = nullptr;
        }
        _detachFromSubscriber();
    }

    void ActionObject::subscribe( ActionObject * receiver )
    {
        // Leaving the old receiver first means that subscribing twice to the same receiver does
        // not list this object twice.
        _detachFromSubscriber();
        _subscriber = receiver;
        if ( receiver != nullptr ) {
            receiver->_senders.push_back( this );
        }
    }

    void ActionObject::unsubscribe()
    {
        _detachFromSubscriber();
    }

    // Nothing is read from this object after the call, so the receiver may change the subscription
    // while it handles the update, as OptionButtonGroup does.
    void ActionObject::updateSubscription()
    {
        if ( _subscriber != nullptr ) {
            _subscriber->senderUpdate( this );
        }
    }

    void ActionObject::_detachFromSubscriber()
    {
        if ( _subscriber == nullptr ) {
            return;
        }
        std::vector<ActionObject *> & senders = _subscriber->_senders;
        senders.erase( std::remove( senders.begin(), senders.end(), this ), senders.end() );
        _subscriber = nullptr;
    }

    // The new object starts without links, and swapping with its default members leaves the source
    // at (0, 0), released, enabled and visible.
    ButtonBase::ButtonBase( ButtonBase && other ) noexcept : ActionObject( std::move( other ) )
    {
        _swap( other );
    }

    ButtonBase & ButtonBase::operator=( ButtonBase && other ) noexcept
    {
        if ( this != &other ) {
            _swap( other );
        }
        return *this;
    }

    // The remembered released sprite and the darkened copy made from it must travel together, or
    // _darkenedReleased() could match an address with the wrong picture. Nobody is notified, even
    // if the pressed state changes.
    void ButtonBase::_swap( ButtonBase & other ) noexcept
    {
        std::swap( _offsetX, other._offsetX );
        std::swap( _offsetY, other._offsetY );
        std::swap( _isPressed, other._isPressed );
        std::swap( _isEnabled, other._isEnabled );
        std::swap( _isVisible, other._isVisible );
        std::swap( _releasedSprite, other._releasedSprite );
        std::swap( _disabledSprite, other._disabledSprite );
    }

    void ButtonBase::press()
    {
        if ( !_isEnabled ) {
            return;
        }
        _isPressed = true;
        updateSubscription();
    }

    void ButtonBase::release()
    {
        if ( !_isEnabled ) {
            return;
        }
        _isPressed = false;
        updateSubscription();
    }

    void ButtonBase::enable()
    {
        _isEnabled = true;
        updateSubscription();
    }

    void ButtonBase::disable()
    {
        _isEnabled = false;
        // Cleared here because release() does nothing once the button is disabled, and draw()
        // would still choose the pressed sprite. The subscriber hears one update for both changes.
        _isPressed = false;
        updateSubscription();
    }

    void ButtonBase::show()
    {
        _isVisible = true;
        updateSubscription();
    }

    void ButtonBase::hide()
    {
        _isVisible = false;
        updateSubscription();
    }

    void ButtonBase::draw( Image & output ) const
    {
        if ( !_isVisible ) {
            return;
        }

        const Sprite & sprite = _isPressed ? _getPressed() : ( _isEnabled ? _getReleased() : _getDisabled() );
        Blit( sprite, output, _offsetX + sprite.x(), _offsetY + sprite.y() );
    }

    bool ButtonBase::drawOnPress( Image & output )
    {
        if ( _isPressed ) {
            return false;
        }

        // A disabled button stays released and shows its disabled look where it was clicked.
        press();
        draw( output );

        Display::instance().render( area() );
        return true;
    }

    bool ButtonBase::drawOnRelease( Image & output )
    {
        if ( !_isPressed ) {
            return false;
        }

        release();
        draw( output );

        Display::instance().render( area() );
        return true;
    }

    // Uses the same sums as draw(), so the mouse is tested where the sprite appears: a button
    // placed at 100 whose sprite has an x() of 3 and a width of 50 covers 103 to 152. A disabled
    // button is measured by its released sprite.
    Rect ButtonBase::area() const
    {
        const Sprite & sprite = _isPressed ? _getPressed() : _getReleased();
        return { _offsetX + sprite.x(), _offsetY + sprite.y(), sprite.width(), sprite.height() };
    }

    const Sprite & ButtonBase::_getDisabled() const
    {
        return _darkenedReleased();
    }

    const Sprite & ButtonBase::_darkenedReleased() const
    {
        const Sprite & released = _getReleased();
        // The comparison is by address. After a ButtonSprite is moved, the remembered address is
        // that of the other object's sprite, so the darkened copy is made again when next needed.
        if ( !_disabledSprite || _releasedSprite != &released ) {
            _releasedSprite = &released;
            _disabledSprite = std::make_unique<Sprite>( darkened( released ) );
        }
        return *_disabledSprite;
    }

    Button::Button( const int32_t offsetX, const int32_t offsetY, const int icnId, const uint32_t releasedIndex,
                    const uint32_t pressedIndex )
        : ButtonBase( offsetX, offsetY ), _icnId( icnId ), _releasedIndex( releasedIndex ), _pressedIndex( pressedIndex )
    {}

    void Button::setICNInfo( const int icnId, const uint32_t releasedIndex, const uint32_t pressedIndex )
    {
        _icnId = icnId;
        _releasedIndex = releasedIndex;
        _pressedIndex = pressedIndex;
    }

    const Sprite & Button::_getPressed() const
    {
        return AGG::GetICN( _icnId, _pressedIndex );
    }

    const Sprite & Button::_getReleased() const
    {
        return AGG::GetICN( _icnId, _releasedIndex );
    }

    ButtonSprite::ButtonSprite( const int32_t offsetX, const int32_t offsetY, const Sprite & released, const Sprite & pressed,
                                const Sprite & disabled )
        : ButtonBase( offsetX, offsetY ), _released( released ), _pressed( pressed ), _disabled( disabled )
    {}

    // The base move exchanges just the ButtonBase part of other, so its three sprites are still in
    // place for the swaps below.
    ButtonSprite::ButtonSprite( ButtonSprite && other ) noexcept : ButtonBase( std::move( other ) )
    {
        std::swap( _released, other._released );
        std::swap( _pressed, other._pressed );
        std::swap( _disabled, other._disabled );
    }

    ButtonSprite & ButtonSprite::operator=( ButtonSprite && other ) noexcept
    {
        if ( this != &other ) {
            ButtonBase::operator=( std::move( other ) );
            std::swap( _released, other._released );
            std::swap( _pressed, other._pressed );
            std::swap( _disabled, other._disabled );
        }
        return *this;
    }

    void ButtonSprite::setSprite( const Sprite & released, const Sprite & pressed, const Sprite & disabled )
    {
        _released = released;
        _pressed = pressed;
        _disabled = disabled;
    }

    const Sprite & ButtonSprite::_getDisabled() const
    {
        return _disabled.empty() ? _darkenedReleased() : _disabled;
    }

    ButtonSprite makeButtonWithBackground( const int32_t offsetX, const int32_t offsetY, const Sprite & released, const Sprite & pressed,
                                           const Image & background )
    {
        const Sprite piece = Crop( background, offsetX, offsetY, released.width(), released.height() );
        return buttonOnBackground( offsetX, offsetY, released, pressed, piece, { 0, 0 } );
    }

    ButtonSprite makeButtonWithShadow( const int32_t offsetX, const int32_t offsetY, const Sprite & released, const Sprite & pressed,
                                       const Image & background, const Point & shadowOffset )
    {
        const Sprite shadow = makeShadow( released, shadowOffset, 3 );
        Sprite piece = Crop( background, offsetX + shadow.x(), offsetY + shadow.y(), shadow.width(), shadow.height() );
        // The shadow goes into the piece before the looks are made, so all three share it, the
        // pressed one too.
        Blit( shadow, piece, 0, 0 );
        return buttonOnBackground( offsetX, offsetY, released, pressed, piece, { shadow.x(), shadow.y() } );
    }
} // namespace norvane
