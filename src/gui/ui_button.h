// Clickable buttons and the one-subscriber observer they report to.
//
// A button knows its place, whether it is pressed, enabled and visible, and the
// sprite of each look; it draws itself into any image and, when pressed or
// released through drawOnPress and drawOnRelease, also presents its area on the
// display. Mouse handling is the screen's: it tests the mouse against area() and
// calls the press and release operations.
//
// ActionObject is the observer: an object has at most one subscriber, which hears
// every state change synchronously, before any drawing of the same operation. The
// link is known at both ends, so an object that is destroyed leaves every object it
// was subscribed to without a subscriber, and one that had a subscriber leaves no
// trace in it: no destroyed object is ever notified.
//
// Button draws from a sprite sheet of the store, looked up at every draw; ButtonSprite
// owns copies of its sprites. The disabled look is the released sprite through the
// darkening table, made on first use and made again whenever the released sprite is
// another object (another sheet or index).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "image.h"
#include "math_base.h"

namespace norvane {
    class ActionObject
    {
    public:
        ActionObject() = default;
        ActionObject( const ActionObject & ) = delete;
        ActionObject & operator=( const ActionObject & ) = delete;

        // Subscriptions belong to an object, never to its contents: a moved-to object starts (or stays) with its own.
        ActionObject( ActionObject && /* other */ ) noexcept {}

        ActionObject & operator=( ActionObject && /* other */ ) noexcept { return *this; }

        virtual ~ActionObject();

        virtual void senderUpdate( const ActionObject * /* sender */ ) {}

        // The receiver becomes the only subscriber; null has the effect of unsubscribe().
        void subscribe( ActionObject * receiver );
        void unsubscribe();

        ActionObject * subscriber() const { return _subscriber; }

    protected:
        void updateSubscription();

    private:
        void _detachFromSubscriber();

        ActionObject * _subscriber{ nullptr };
        // Every object whose subscriber this is.
        std::vector<ActionObject *> _senders;
    };

    class ButtonBase : public ActionObject
    {
    public:
        ButtonBase( int32_t offsetX, int32_t offsetY ) : _offsetX( offsetX ), _offsetY( offsetY ) {}

        ButtonBase( const ButtonBase & ) = delete;
        ButtonBase & operator=( const ButtonBase & ) = delete;

        // A move exchanges place, state and disabled look with the source; the subscribers stay where they are.
        ButtonBase( ButtonBase && other ) noexcept;
        ButtonBase & operator=( ButtonBase && other ) noexcept;

        ~ButtonBase() override = default;

        void setPosition( int32_t offsetX, int32_t offsetY )
        {
            _offsetX = offsetX;
            _offsetY = offsetY;
        }

        bool isEnabled() const { return _isEnabled; }

        bool isDisabled() const { return !_isEnabled; }

        bool isPressed() const { return _isPressed; }

        bool isReleased() const { return !_isPressed; }

        bool isVisible() const { return _isVisible; }

        bool isHidden() const { return !_isVisible; }

        // Each notifies the subscriber, also when the flag had that value already. A disabled button ignores press()
        // and release(); disable() also releases.
        void press();
        void release();
        void enable();
        void disable();
        void show();
        void hide();

        // Nothing for a hidden button.
        void draw( Image & output ) const;

        // Both present area() on the display whenever they act, for a hidden button too. False when the button was
        // already pressed (drawOnPress) or not pressed (drawOnRelease): then nothing happens.
        bool drawOnPress( Image & output );
        bool drawOnRelease( Image & output );

        // The rectangle of the pressed sprite while pressed, else of the released one.
        Rect area() const;

    protected:
        virtual const Sprite & _getPressed() const = 0;
        virtual const Sprite & _getReleased() const = 0;
        virtual const Sprite & _getDisabled() const;

        // The darkened released sprite, made again when the released sprite is another object.
        const Sprite & _darkenedReleased() const;

    private:
        void _swap( ButtonBase & other ) noexcept;

        int32_t _offsetX{ 0 };
        int32_t _offsetY{ 0 };
        bool _isPressed{ false };
        bool _isEnabled{ true };
        bool _isVisible{ true };

        // Only compared with the current released sprite, never read through.
        mutable const Sprite * _releasedSprite{ nullptr };
        mutable std::unique_ptr<Sprite> _disabledSprite;
    };

    class Button : public ButtonBase
    {
    public:
        explicit Button( int32_t offsetX = 0, int32_t offsetY = 0 ) : ButtonBase( offsetX, offsetY ) {}

        // The released index comes before the pressed one.
        Button( int32_t offsetX, int32_t offsetY, int icnId, uint32_t releasedIndex, uint32_t pressedIndex );

        void setICNInfo( int icnId, uint32_t releasedIndex, uint32_t pressedIndex );

    protected:
        const Sprite & _getPressed() const override;
        const Sprite & _getReleased() const override;

    private:
        int _icnId{ -1 };
        uint32_t _releasedIndex{ 0 };
        uint32_t _pressedIndex{ 0 };
    };

    class ButtonSprite : public ButtonBase
    {
    public:
        explicit ButtonSprite( int32_t offsetX = 0, int32_t offsetY = 0 ) : ButtonBase( offsetX, offsetY ) {}

        // An empty disabled sprite makes the disabled look the darkened released sprite.
        ButtonSprite( int32_t offsetX, int32_t offsetY, const Sprite & released, const Sprite & pressed, const Sprite & disabled );

        ButtonSprite( ButtonSprite && other ) noexcept;
        ButtonSprite & operator=( ButtonSprite && other ) noexcept;

        ~ButtonSprite() override = default;

        void setSprite( const Sprite & released, const Sprite & pressed, const Sprite & disabled );

    protected:
        const Sprite & _getPressed() const override { return _pressed; }
        const Sprite & _getReleased() const override { return _released; }
        const Sprite & _getDisabled() const override;

    private:
        Sprite _released;
        Sprite _pressed;
        Sprite _disabled;
    };

    // A button whose three looks already hold the piece of the background they cover, so that it can be drawn over any
    // screen: the background is cropped at (x, y) to the released sprite's size.
    ButtonSprite makeButtonWithBackground( int32_t offsetX, int32_t offsetY, const Sprite & released, const Sprite & pressed,
                                           const Image & background );

    // The same with the released sprite's shadow (shadow offsets have x <= 0 and y >= 0) laid on the background first.
    // The button stands where the shadow's canvas begins, so its face is where the released sprite would be at (x, y).
    ButtonSprite makeButtonWithShadow( int32_t offsetX, int32_t offsetY, const Sprite & released, const Sprite & pressed,
                                       const Image & background, const Point & shadowOffset );
} // namespace norvane
