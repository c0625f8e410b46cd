// The program's single input object. Every screen runs a modal loop that calls
// HandleEvents once per iteration and then asks what happened during that poll:
// a key press, a click on a rectangle, a held button, a wheel turn. One poll
// drains the event queue and folds keyboard, mouse, game controller and touch
// into one small state; a controller stands in for the mouse and a few keys,
// touch for the left mouse button. The poll also keeps the palette cycling while
// nothing is drawn, mutes the sound while the window has no focus and repaints
// the screen when the window is resized or regains focus.
//
// State of one poll (key went down, pointer moved, button released, click, wheel
// amount) lasts until the next poll; held buttons and keys last until their
// release, and a button pressed and released in the same poll counts as held for
// that poll, so that a quick tap presses what a slower click presses; the wheel
// bit stays until ResetModes. The last key, the last button and all positions
// stay until overwritten. Click queries consume the click.
//
// Main thread only. The two global filters run inside SDL's event queueing, as
// each raw pointer move or key press is queued (before the poll that handles it),
// so they must not block.
#pragma once

#include <cstdint>

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include "keys.h"
#include "math_base.h"
#include "timing.h"

class LocalEvent
{
public:
    // State bits.
    enum : uint32_t
    {
        KEY_PRESSED = 0x01,
        MOUSE_MOTION = 0x02,
        MOUSE_PRESSED = 0x04,
        MOUSE_RELEASED = 0x08,
        MOUSE_CLICKED = 0x10,
        MOUSE_WHEEL = 0x20,
        KEY_HOLD = 0x40
    };

    // A replacement for SDL's queue as the source of a poll's events: poll() hands
    // out the next event and returns false once the poll's events are used up.
    // Only tests install one, to play input to a modal loop poll by poll.
    class EventSource
    {
    public:
        virtual ~EventSource() = default;
        virtual bool poll( SDL_Event & event ) = 0;
    };

    using MouseFilter = void ( * )( int32_t x, int32_t y );
    using KeyFilter = void ( * )( int32_t keyCode, int32_t modifiers );

    LocalEvent( const LocalEvent & ) = delete;
    LocalEvent & operator=( const LocalEvent & ) = delete;

    static LocalEvent & Get();

    // The object after forgetting every key and button state except the wheel bit.
    static LocalEvent & GetClean();

    // One poll. Returns false only when a quit event (a window close) arrived,
    // `allowExit` is set and polls do not keep closes (setKeepClose); the events
    // queued behind it wait for the next poll. Without `allowExit` it is dropped,
    // and while polls keep closes it is kept. With `delay` the poll ends with a short
    // sleep. An end signal (end_signals.h) is no quit event: while polls end the
    // program on one (setEndOnSignal), a poll that finds one waiting takes it and
    // throws norvane::EndRequested before it reads any event; otherwise a poll
    // leaves it waiting for the screen that answers it.
    bool HandleEvents( bool delay = true, bool allowExit = false );

    // Whether polls end the program on a signal: so outside a game, where there is no game to lose, and not in one,
    // where the adventure screen asks the player (see EndOnSignalScope). Off until the program turns it on.
    void setEndOnSignal( const bool endOnSignal ) { _endOnSignal = endOnSignal; }
    bool isEndOnSignal() const { return _endOnSignal; }

    // Whether polls keep a window close for a later screen instead of handing it to the screen that polls: so in a
    // game wherever no person's turn is on the adventure screen, which asks it (see KeepCloseScope). A kept close
    // ends no poll, whatever the poll allows, and the poll goes on with the events behind it; it waits, once however
    // many came, until takeKeptClose answers it. Off until the game turns it on; off, a poll that does not allow exit
    // drops a close.
    void setKeepClose( const bool keepClose ) { _keepClose = keepClose; }
    bool isKeepClose() const { return _keepClose; }

    // Answers a kept close: true once, however many closes came before the answer.
    bool takeKeptClose()
    {
        const bool kept = _closeKept;
        _closeKept = false;
        return kept;
    }

    // Chooses which SDL event types are delivered and installs the global filter.
    static void SetStateDefaults();
    static void SetState( uint32_t type, bool enable );

    void SetGlobalFilterMouseEvents( MouseFilter filter ) { _mouseFilter = filter; }
    void SetGlobalFilterKeysEvents( KeyFilter filter ) { _keyFilter = filter; }

    // Null restores SDL's queue.
    void setEventSource( EventSource * source ) { _eventSource = source; }

    // While a controller is open the cursor is drawn by the display (software
    // emulation) and the left stick moves it.
    void OpenController();
    void CloseController();

    // How far the left stick moves the pointer: pixels per millisecond at full deflection before the response
    // curve. The configuration stores a speed; the factor is that speed over the divisor.
    static constexpr double controllerSpeedDivisor = 2000000.0;
    void setControllerPointerSpeed( const double factor ) { _controllerPointerSpeed = factor; }
    double controllerPointerSpeed() const { return _controllerPointerSpeed; }

    // Nothing to prepare on this platform.
    void OpenTouchpad() {}
    void OpenVirtualKeyboard() {}
    void CloseVirtualKeyboard() {}

    static void StopSounds();
    static void ResumeSounds();

    // Palette cycling: the callbacks run before and after every presented frame; a
    // null callback keeps the one registered before.
    void RegisterCycling( void ( *preRenderDrawing )() = nullptr, void ( *postRenderDrawing )() = nullptr ) const;
    void PauseCycling() const;
    void ResumeCycling() const;

    void SetModes( const uint32_t bits ) { _modes |= bits; }
    void ResetModes( const uint32_t bits ) { _modes &= ~bits; }

    bool KeyPress( const KeySym key ) const { return ( _modes & KEY_PRESSED ) != 0 && _key == key; }
    // The last key event was a key going down, and that key is still held.
    bool KeyHold( const KeySym key ) const { return ( _modes & KEY_HOLD ) != 0 && _key == key; }
    KeySym KeyValue() const { return _key; }
    static int32_t KeyMod();

    bool MouseMotion() const { return ( _modes & MOUSE_MOTION ) != 0; }

    bool MousePressLeft() const { return isPressed( SDL_BUTTON_LEFT ); }
    bool MousePressRight() const { return isPressed( SDL_BUTTON_RIGHT ); }
    bool MousePressLeft( const norvane::Rect & area ) const { return MousePressLeft() && area.contains( _pressLeft ); }
    bool MousePressRight( const norvane::Rect & area ) const { return MousePressRight() && area.contains( _pressRight ); }

    bool MouseReleaseLeft() const { return isReleased( SDL_BUTTON_LEFT ); }
    bool MouseReleaseRight() const { return isReleased( SDL_BUTTON_RIGHT ); }
    bool MouseReleaseLeft( const norvane::Rect & area ) const { return MouseReleaseLeft() && area.contains( _releaseLeft ); }
    bool MouseReleaseRight( const norvane::Rect & area ) const { return MouseReleaseRight() && area.contains( _releaseRight ); }

    bool MouseClickLeft();
    bool MouseClickMiddle();
    bool MouseClickRight();

    // The press and the release of the button must both lie in `area`.
    bool MouseClickLeft( const norvane::Rect & area );
    bool MouseClickRight( const norvane::Rect & area );

    bool MouseWheelUp() const { return ( _modes & MOUSE_WHEEL ) != 0 && _wheel.y > 0; }
    bool MouseWheelDn() const { return ( _modes & MOUSE_WHEEL ) != 0 && _wheel.y < 0; }
    bool MouseWheelUp( const norvane::Rect & area ) const { return MouseWheelUp() && area.contains( _mouseCursor ); }
    bool MouseWheelDn( const norvane::Rect & area ) const { return MouseWheelDn() && area.contains( _mouseCursor ); }

    bool MouseCursor( const norvane::Rect & area ) const { return area.contains( _mouseCursor ); }
    const norvane::Point & GetMouseCursor() const { return _mouseCursor; }

    const norvane::Point & GetMousePressLeft() const { return _pressLeft; }

    // Moves the left press out of every rectangle at non-negative coordinates, so
    // that the press in progress can no longer make a click there.
    void ResetPressLeft() { _pressLeft = { -1, -1 }; }

    // Forgets every input seen, as if none had come yet: no key or button state, every press, release, the pointer
    // and the wheel at the origin, no stick deflected, no finger down, no filters, no event source, no kept close,
    // and polls that leave a signal waiting and hand a close to the screen. For tests, each of which must start as
    // the program does; the game never calls it.
    void forgetInput();

private:
    LocalEvent() = default;

    bool isPressed( const uint32_t button ) const { return ( _modes & MOUSE_PRESSED ) != 0 && _mouseButton == button; }
    bool isReleased( const uint32_t button ) const { return ( _modes & MOUSE_RELEASED ) != 0 && _mouseButton == button; }
    bool consumeClick( uint32_t button );

    static int GlobalFilterEvents( void * userData, SDL_Event * event );

    bool pollEvent( SDL_Event & event );

    void HandleKeyboardEvent( const SDL_KeyboardEvent & event );
    void HandleMouseMotionEvent( const SDL_MouseMotionEvent & event );
    void HandleMouseButtonEvent( const SDL_MouseButtonEvent & event );
    void HandleMouseWheelEvent( const SDL_MouseWheelEvent & event );
    void HandleControllerAxisEvent( const SDL_ControllerAxisEvent & event );
    void HandleControllerButtonEvent( const SDL_ControllerButtonEvent & event );
    void HandleControllerDeviceEvent( const SDL_ControllerDeviceEvent & event );
    void HandleTouchEvent( const SDL_TouchFingerEvent & event );
    static void OnSdl2WindowEvent( const SDL_WindowEvent & event );
    void ProcessControllerAxisMotion();

    void setPointer( double x, double y );

    // SDL's number of the mouse button; the controller and touch stand in for the left and right ones.
    void pressButton( uint32_t button );
    void releaseButton( uint32_t button );

    uint32_t _modes{ 0 };
    KeySym _key{ KEY_NONE };
    uint32_t _mouseButton{ 0 };

    norvane::Point _pressLeft;
    norvane::Point _pressMiddle;
    norvane::Point _pressRight;
    norvane::Point _releaseLeft;
    norvane::Point _releaseMiddle;
    norvane::Point _releaseRight;

    norvane::Point _mouseCursor;
    norvane::Point _wheel;

    MouseFilter _mouseFilter{ nullptr };
    KeyFilter _keyFilter{ nullptr };

    const uint32_t _loopDelayMs{ 1 };

    // Speed 10 of the configuration.
    double _controllerPointerSpeed{ 10 / controllerSpeedDivisor };
    double _emulatedPointerX{ 0 };
    double _emulatedPointerY{ 0 };
    const double _stickResponseExponent{ 1.03 };

    SDL_GameController * _gameController{ nullptr };
    SDL_FingerID _firstFingerId{ 0 };
    norvane::Time _controllerTimer;

    int16_t _leftStickX{ 0 };
    int16_t _leftStickY{ 0 };
    int16_t _rightStickX{ 0 };
    int16_t _rightStickY{ 0 };
    bool _isRightStickKeyHeld{ false };

    uint16_t _fingerCount{ 0 };

    // The button pressed in the current poll (0 for none), and whether a press released in its own poll is let go
    // as the next poll begins.
    uint32_t _buttonPressedInPoll{ 0 };
    bool _releasePressAtNextPoll{ false };

    EventSource * _eventSource{ nullptr };

    bool _endOnSignal{ false };
    bool _keepClose{ false };
    bool _closeKept{ false };
};

// Sets one of the input object's answers to the program's end requests for its lifetime; the setting before comes back.
template <bool ( LocalEvent::*isSet )() const, void ( LocalEvent::*set )( bool )>
class LocalEventSettingScope
{
public:
    explicit LocalEventSettingScope( const bool value ) : _previous( ( LocalEvent::Get().*isSet )() )
    {
        ( LocalEvent::Get().*set )( value );
    }
    LocalEventSettingScope( const LocalEventSettingScope & ) = delete;
    LocalEventSettingScope & operator=( const LocalEventSettingScope & ) = delete;
    ~LocalEventSettingScope() { ( LocalEvent::Get().*set )( _previous ); }

private:
    const bool _previous;
};

// Whether polls end the program on a signal.
using EndOnSignalScope = LocalEventSettingScope<&LocalEvent::isEndOnSignal, &LocalEvent::setEndOnSignal>;

// Whether polls keep a window close for a later screen.
using KeepCloseScope = LocalEventSettingScope<&LocalEvent::isKeepClose, &LocalEvent::setKeepClose>;
