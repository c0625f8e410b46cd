/*
 * Reduces raw SDL input to a few state bits, one current key, one current button and a set of
 * pointer positions that the query methods read. HandleEvents first clears what belonged to the
 * previous poll, then passes each event to its handler, and last advances the controller sticks,
 * which send no events while held still. Mouse, controller and touch presses share pressButton and
 * releaseButton, so all three follow the same rule for quick taps. The pointer is kept both as
 * whole pixels and as fractions, and whoever moves it must update both. SetStateDefaults has to
 * run before the global filters see anything.
 */
#include "localevent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include <SDL_events.h>
#include <SDL_joystick.h>
#include <SDL_keyboard.h>
#include <SDL_touch.h>

#include "audio.h"
#include "color_cycling.h"
#include "end_signals.h"
#include "screen.h"

namespace {
    // Stick values closer to the centre than this count as the centre: the left
    // stick moves the pointer finely, the right stick only picks a direction.
    constexpr int leftStickDeadZone = 4001;
    constexpr int rightStickDeadZone = 25001;

    // A and B are absent from the table because HandleControllerButtonEvent treats them as mouse
    // buttons before it looks here.
    struct ControllerButtonKey
    {
        uint8_t button;
        KeySym key;
    };

    constexpr ControllerButtonKey controllerButtonKeys[] = { { SDL_CONTROLLER_BUTTON_X, KEY_E },
                                                             { SDL_CONTROLLER_BUTTON_Y, KEY_C },
                                                             { SDL_CONTROLLER_BUTTON_BACK, KEY_F },
                                                             { SDL_CONTROLLER_BUTTON_START, KEY_RETURN },
                                                             { SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KEY_H },
                                                             { SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KEY_T },
                                                             { SDL_CONTROLLER_BUTTON_DPAD_DOWN, KEY_SPACE } };

    // SetStateDefaults touches only the listed types; others, such as the wheel and controller
    // events, keep the setting SDL already has for them.
    struct EventDelivery
    {
        uint32_t type;
        bool delivered;
    };

    // Finger events stay off until a screen that wants touch switches them on.
    constexpr EventDelivery defaultEventDelivery[] = {
        { SDL_USEREVENT, true },       { SDL_KEYDOWN, true },       { SDL_KEYUP, true },          { SDL_MOUSEMOTION, true },
        { SDL_MOUSEBUTTONDOWN, true }, { SDL_MOUSEBUTTONUP, true }, { SDL_QUIT, true },           { SDL_JOYAXISMOTION, true },
        { SDL_JOYBUTTONUP, true },     { SDL_JOYBUTTONDOWN, true }, { SDL_JOYBALLMOTION, false }, { SDL_JOYHATMOTION, false },
        { SDL_SYSWMEVENT, false },     { SDL_FINGERDOWN, false },   { SDL_FINGERUP, false },      { SDL_FINGERMOTION, false },
        { SDL_WINDOWEVENT, true }
    };

    int16_t applyDeadZone( const int16_t value, const int deadZone )
    {
        // The cast makes the magnitude an int, so the lowest stick value, -32768, gives 32768,
        // which an int16_t could not hold. With the left stick's limit, 4000 becomes 0 while 4001
        // passes unchanged; the value is cut off, not rescaled.
        return std::abs( static_cast<int>( value ) ) < deadZone ? 0 : value;
    }

    // The stick's response grows slightly faster than its deflection, so a full
    // deflection crosses the screen quickly while a small one still aims finely.
    double stickStep( const int16_t value, const double exponent, const double speed, const double elapsedMs )
    {
        // The power is taken of the magnitude and the sign put back afterwards, because std::pow
        // gives NaN for a negative base with a fractional exponent. At full deflection, 32767 to
        // the power 1.03 is about 44760; times the default speed of 0.000005 that is about 0.22
        // pixels per millisecond.
        const double magnitude = std::pow( std::abs( static_cast<double>( value ) ), exponent );
        return ( value < 0 ? -magnitude : magnitude ) * elapsedMs * speed;
    }
} // namespace

LocalEvent & LocalEvent::Get()
{
    // Built on the first call and kept for the whole run. GlobalFilterEvents reaches its filters
    // through this object too, as it is registered with no user data.
    static LocalEvent instance;
    return instance;
}

// The single object is never rebuilt, so a new member that holds input state needs a line here.
// The open controller, its timer and the pointer speed are left as they are.
void LocalEvent::forgetInput()
{
    _modes = 0;
    _key = KEY_NONE;
    _mouseButton = 0;
    _pressLeft = {};
    _pressMiddle = {};
    _pressRight = {};
    _releaseLeft = {};
    _releaseMiddle = {};
    _releaseRight = {};
    _mouseCursor = {};
    _wheel = {};
    _emulatedPointerX = 0;
    _emulatedPointerY = 0;
    _leftStickX = 0;
    _leftStickY = 0;
    _rightStickX = 0;
    _rightStickY = 0;
    _isRightStickKeyHeld = false;
    _fingerCount = 0;
    _firstFingerId = 0;
    _buttonPressedInPoll = 0;
    _releasePressAtNextPoll = false;
    _mouseFilter = nullptr;
    _keyFilter = nullptr;
    _eventSource = nullptr;
    _endOnSignal = false;
    _keepClose = false;
    _closeKept = false;
}

LocalEvent & LocalEvent::GetClean()
{
    LocalEvent & le = Get();
    // Unlike the reset at the start of a poll, this also drops MOUSE_PRESSED and KEY_HOLD, so a
    // button or key still down from the previous screen does not read as held in the next one. The
    // last key and the press and release positions stay.
    le.ResetModes( KEY_PRESSED | MOUSE_MOTION | MOUSE_PRESSED | MOUSE_RELEASED | MOUSE_CLICKED | KEY_HOLD );
    return le;
}

bool LocalEvent::HandleEvents( const bool delay, const bool allowExit )
{
    bool sleepAtEnd = delay;

    // Keep the palette moving while the screen has nothing new to draw.
    if ( norvane::isIdleCyclingDue() ) {
        const norvane::Time presentation;
        norvane::Display::instance().render();
        // Time spent presenting replaces the closing sleep: with a loop delay of 1 ms, a render
        // that took 3 ms already held the loop back long enough.
        if ( delay && presentation.get() * 1000 > _loopDelayMs ) {
            sleepAtEnd = false;
        }
    }

    // MOUSE_PRESSED and KEY_HOLD are left out because they describe a state that outlasts a poll;
    // their release events clear them.
    ResetModes( KEY_PRESSED | MOUSE_MOTION | MOUSE_RELEASED | MOUSE_CLICKED );
    // Ends the press of a tap that began and finished in the previous poll. It must come before
    // any event is read, or it would wipe out a press that arrives in this poll.
    if ( _releasePressAtNextPoll ) {
        ResetModes( MOUSE_PRESSED );
        _releasePressAtNextPoll = false;
    }
    _buttonPressedInPoll = 0;
    // The wheel bit survives the reset above, so clearing the amount is what makes MouseWheelUp
    // and MouseWheelDn answer false again: both need a y other than zero.
    _wheel = {};

    // Ahead of what waits in the queue, as SDL's own quit event for a signal would be. Never while an exception
    // unwinds: a restorer that polls on its way out must not throw a second one.
    if ( _endOnSignal && std::uncaught_exceptions() == 0 && norvane::takeEndSignal() ) {
        // The signal is taken last in the condition, so one that arrives during unwinding is not
        // used up and still waits for a later poll.
        throw norvane::EndRequested();
    }

    SDL_Event event;
    while ( pollEvent( event ) ) {
        switch ( event.type ) {
            case SDL_QUIT:
                if ( _keepClose ) {
                    _closeKept = true;
                }
                else if ( allowExit ) {
                    // Leaves at once, so this poll neither advances the sticks nor sleeps.
                    return false;
                }
                break;
            case SDL_WINDOWEVENT:
                OnSdl2WindowEvent( event.window );
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                HandleKeyboardEvent( event.key );
                break;
            case SDL_MOUSEMOTION:
                HandleMouseMotionEvent( event.motion );
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                HandleMouseButtonEvent( event.button );
                break;
            case SDL_MOUSEWHEEL:
                HandleMouseWheelEvent( event.wheel );
                break;
            case SDL_CONTROLLERAXISMOTION:
                HandleControllerAxisEvent( event.caxis );
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                HandleControllerButtonEvent( event.cbutton );
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
                HandleControllerDeviceEvent( event.cdevice );
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                HandleTouchEvent( event.tfinger );
                break;
            default:
                break;
        }
    }

    // Runs after the queue is empty so that stick positions received in this poll already count.
    if ( _gameController != nullptr ) {
        ProcessControllerAxisMotion();
    }

    if ( sleepAtEnd ) {
        SDL_Delay( _loopDelayMs );
    }

    return true;
}

bool LocalEvent::pollEvent( SDL_Event & event )
{
    // An installed source replaces the queue completely: SDL_PollEvent is not called while one is
    // set.
    if ( _eventSource != nullptr ) {
        return _eventSource->poll( event );
    }
    return SDL_PollEvent( &event ) != 0;
}

void LocalEvent::SetStateDefaults()
{
    for ( const EventDelivery & entry : defaultEventDelivery ) {
        SetState( entry.type, entry.delivered );
    }

    // SDL holds a single event filter, so this replaces any filter set before.
    SDL_SetEventFilter( GlobalFilterEvents, nullptr );
}

void LocalEvent::SetState( const uint32_t type, const bool enable )
{
    // An ignored type never enters the queue, so its handler in HandleEvents stays idle;
    // HandleTouchEvent, for example, needs the finger types enabled first.
    SDL_EventState( type, enable ? SDL_ENABLE : SDL_IGNORE );
}

int LocalEvent::GlobalFilterEvents( void * /* userData */, SDL_Event * event )
{
    const LocalEvent & le = Get();

    if ( event->type == SDL_MOUSEMOTION ) {
        if ( le._mouseFilter != nullptr ) {
            le._mouseFilter( event->motion.x, event->motion.y );
        }
    }
    else if ( event->type == SDL_KEYDOWN ) {
        if ( le._keyFilter != nullptr ) {
            // The filter gets SDL's own key code, not one passed through GetKeySym, so it must
            // cope with codes that are no KeySym.
            le._keyFilter( event->key.keysym.sym, static_cast<int32_t>( event->key.keysym.mod ) );
        }
    }

    // The filters only watch: every event stays in the queue.
    return 1;
}

void LocalEvent::OpenController()
{
    if ( _gameController != nullptr ) {
        return;
    }

    const int count = SDL_NumJoysticks();
    // SDL_NumJoysticks is negative on failure, which simply skips the loop. Joysticks SDL has no
    // controller mapping for are passed over, and a device that fails to open leaves the pointer
    // null, so the next one is tried.
    for ( int i = 0; i < count && _gameController == nullptr; ++i ) {
        if ( SDL_IsGameController( i ) ) {
            _gameController = SDL_GameControllerOpen( i );
        }
    }

    if ( _gameController != nullptr ) {
        // The stick changes only this object's pointer position and never moves the system's
        // cursor, so the display has to draw the cursor itself.
        norvane::cursor().enableSoftwareEmulation( true );
    }
}

void LocalEvent::CloseController()
{
    if ( _gameController != nullptr && SDL_GameControllerGetAttached( _gameController ) ) {
        SDL_GameControllerClose( _gameController );
    }
    _gameController = nullptr;
}

void LocalEvent::StopSounds()
{
    Audio::Mute();
}

void LocalEvent::ResumeSounds()
{
    Audio::Unmute();
}

void LocalEvent::RegisterCycling( void ( *preRenderDrawing )(), void ( *postRenderDrawing )() ) const
{
    norvane::registerColorCycling( preRenderDrawing, postRenderDrawing );
}

void LocalEvent::PauseCycling() const
{
    norvane::pauseColorCycling();
}

void LocalEvent::ResumeCycling() const
{
    norvane::resumeColorCycling();
}

int32_t LocalEvent::KeyMod()
{
    return static_cast<int32_t>( SDL_GetModState() );
}

bool LocalEvent::consumeClick( const uint32_t button )
{
    // A click of another button is left in place for the query that wants it.
    if ( ( _modes & MOUSE_CLICKED ) == 0 || _mouseButton != button ) {
        return false;
    }
    // The release bit goes with the click, so later click and release queries in this poll answer
    // false. MOUSE_PRESSED is not touched, so a quick tap still reads as held until the next poll.
    ResetModes( MOUSE_RELEASED | MOUSE_CLICKED );
    return true;
}

bool LocalEvent::MouseClickLeft()
{
    return consumeClick( SDL_BUTTON_LEFT );
}

bool LocalEvent::MouseClickMiddle()
{
    return consumeClick( SDL_BUTTON_MIDDLE );
}

bool LocalEvent::MouseClickRight()
{
    return consumeClick( SDL_BUTTON_RIGHT );
}

bool LocalEvent::MouseClickLeft( const norvane::Rect & area )
{
    // The area is checked before the click is consumed, so a click elsewhere remains for the next
    // rectangle a screen asks about. For an area spanning x from 0 to 20, a press at x 10 released
    // at x 50 is no click.
    if ( !area.contains( _pressLeft ) || !area.contains( _releaseLeft ) ) {
        return false;
    }
    return consumeClick( SDL_BUTTON_LEFT );
}

bool LocalEvent::MouseClickRight( const norvane::Rect & area )
{
    if ( !area.contains( _pressRight ) || !area.contains( _releaseRight ) ) {
        return false;
    }
    return consumeClick( SDL_BUTTON_RIGHT );
}

void LocalEvent::HandleKeyboardEvent( const SDL_KeyboardEvent & event )
{
    const KeySym key = GetKeySym( event.keysym.sym );
    if ( key == KEY_NONE ) {
        return;
    }

    if ( event.type == SDL_KEYDOWN ) {
        // The event's repeat flag is not looked at, so SDL's key repeat reports a held key as
        // pressed again and again.
        _key = key;
        SetModes( KEY_PRESSED | KEY_HOLD );
        return;
    }

    // One bit serves all keys: after A down, B down and B up, neither reads as held until another
    // key goes down.
    ResetModes( KEY_HOLD );

    // A key that went down earlier in this poll stays reported as pressed, so a
    // quick tap that begins and ends between two polls is not lost.
    if ( ( _modes & KEY_PRESSED ) == 0 ) {
        _key = key;
    }
}

void LocalEvent::HandleMouseMotionEvent( const SDL_MouseMotionEvent & event )
{
    SetModes( MOUSE_MOTION );
    _mouseCursor = { event.x, event.y };
    // Keeps the fractional position level with the mouse, so that the left stick carries on from
    // where the mouse left the pointer.
    _emulatedPointerX = event.x;
    _emulatedPointerY = event.y;
}

void LocalEvent::pressButton( const uint32_t button )
{
    SetModes( MOUSE_PRESSED );
    _mouseButton = button;
    _buttonPressedInPoll = button;
    // Matters for down, up, down within one poll: the release asked for the press to be dropped at
    // the next poll, but the button is down again and must stay held.
    _releasePressAtNextPoll = false;
}

void LocalEvent::releaseButton( const uint32_t button )
{
    // A press released in the poll that brought it (a quick tap) stays reported as held until this poll ends, so
    // that whatever acts on a press takes the tap as it takes a slower click; the next poll lets it go.
    if ( _buttonPressedInPoll == button ) {
        // For a tap within one poll, the press, release and click bits are all set together. For a
        // press in one poll and a release two polls later, the field is 0 again by then and the
        // other branch drops the press at once.
        _releasePressAtNextPoll = true;
    }
    else {
        ResetModes( MOUSE_PRESSED );
    }
    SetModes( MOUSE_RELEASED | MOUSE_CLICKED );
    _mouseButton = button;
}

void LocalEvent::HandleMouseButtonEvent( const SDL_MouseButtonEvent & event )
{
    const bool pressed = ( event.type == SDL_MOUSEBUTTONDOWN );
    if ( pressed ) {
        pressButton( event.button );
    }
    else {
        releaseButton( event.button );
    }

    // Has to be set before the switch, which copies it into the press or release point.
    _mouseCursor = { event.x, event.y };
    _emulatedPointerX = event.x;
    _emulatedPointerY = event.y;

    switch ( event.button ) {
        case SDL_BUTTON_LEFT:
            ( pressed ? _pressLeft : _releaseLeft ) = _mouseCursor;
            break;
        case SDL_BUTTON_MIDDLE:
            ( pressed ? _pressMiddle : _releaseMiddle ) = _mouseCursor;
            break;
        case SDL_BUTTON_RIGHT:
            ( pressed ? _pressRight : _releaseRight ) = _mouseCursor;
            break;
        default:
            break;
    }
}

void LocalEvent::HandleMouseWheelEvent( const SDL_MouseWheelEvent & event )
{
    SetModes( MOUSE_WHEEL );
    // Each wheel event overwrites the one before, so the last of a poll decides the direction.
    _wheel = { event.x, event.y };
}

void LocalEvent::HandleControllerAxisEvent( const SDL_ControllerAxisEvent & event )
{
    switch ( event.axis ) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            // The value stays until the next event for this axis, and a stick coming back into the
            // dead zone stores 0, which is what stops the pointer.
            _leftStickX = applyDeadZone( event.value, leftStickDeadZone );
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            _leftStickY = applyDeadZone( event.value, leftStickDeadZone );
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            _rightStickX = applyDeadZone( event.value, rightStickDeadZone );
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            _rightStickY = applyDeadZone( event.value, rightStickDeadZone );
            break;
        default:
            break;
    }
}

void LocalEvent::HandleControllerButtonEvent( const SDL_ControllerButtonEvent & event )
{
    const bool isA = ( event.button == SDL_CONTROLLER_BUTTON_A );
    const bool isB = ( event.button == SDL_CONTROLLER_BUTTON_B );

    if ( event.type == SDL_CONTROLLERBUTTONDOWN ) {
        if ( isA || isB ) {
            // A and B are the left and right mouse buttons, pressed where the pointer is.
            pressButton( isA ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT );
            ( isA ? _pressLeft : _pressRight ) = _mouseCursor;
            return;
        }

        SetModes( KEY_PRESSED );
        for ( const ControllerButtonKey & entry : controllerButtonKeys ) {
            if ( entry.button == event.button ) {
                // A mapped button counts as a key press for this poll only: KEY_HOLD is not set
                // here, and letting the button go reports nothing.
                _key = entry.key;
                break;
            }
        }
        return;
    }

    // A release leaves a press made earlier in this poll reported, as keys do.
    if ( isA || isB ) {
        // The release point is the pointer's current place, so moving the stick while the button
        // is down can carry a click out of the area it began in.
        releaseButton( isA ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT );
        ( isA ? _releaseLeft : _releaseRight ) = _mouseCursor;
    }
}

void LocalEvent::HandleControllerDeviceEvent( const SDL_ControllerDeviceEvent & event )
{
    if ( event.type == SDL_CONTROLLERDEVICEADDED ) {
        if ( _gameController != nullptr ) {
            return;
        }
        // In an added event `which` is a device index, as SDL_GameControllerOpen expects; in a
        // removed event it is an instance id, hence the lookup further down.
        _gameController = SDL_GameControllerOpen( event.which );
        if ( _gameController != nullptr ) {
            norvane::cursor().enableSoftwareEmulation( true );
        }
        return;
    }

    // Removing some other controller must not close the one in use.
    if ( _gameController != nullptr && SDL_GameControllerFromInstanceID( event.which ) == _gameController ) {
        SDL_GameControllerClose( _gameController );
        _gameController = nullptr;
        norvane::cursor().enableSoftwareEmulation( false );
    }
}

void LocalEvent::HandleTouchEvent( const SDL_TouchFingerEvent & event )
{
    // Only the first touch device is followed.
    const SDL_TouchID firstDevice = SDL_GetNumTouchDevices() > 0 ? SDL_GetTouchDevice( 0 ) : 0;
    if ( event.touchId != firstDevice ) {
        return;
    }

    if ( event.type == SDL_FINGERDOWN ) {
        ++_fingerCount;
        // The first finger down becomes the one that steers. A second finger raises the count to 2
        // and leaves the id alone, so it is counted but neither moves the pointer nor presses.
        if ( _fingerCount == 1 ) {
            _firstFingerId = event.fingerId;
        }
    }
    else if ( event.type == SDL_FINGERUP && _fingerCount > 0 ) {
        // A finger lifted whose touch began before the events were switched on
        // must not wrap the count around.
        --_fingerCount;
    }

    if ( event.fingerId != _firstFingerId ) {
        return;
    }

    const norvane::BaseRenderEngine & engine = norvane::engine();
    const norvane::Rect window = engine.getActiveWindowROI();
    // Guards the divisions below. Without a window area the pointer stays where it was, and the
    // press or release is recorded there.
    if ( window.width > 0 && window.height > 0 ) {
        const norvane::Size screen = engine.getCurrentScreenResolution();
        const norvane::Display & display = norvane::Display::instance();
        // SDL gives touch positions as fractions of the whole surface, so they are scaled to the
        // screen, shifted to the window area and scaled to the display. With a screen 1920 wide, a
        // window area at 240 that is 1440 wide and a display of 640, 0.5 gives (960 - 240) * 640 /
        // 1440 = 320.
        const double x = ( screen.width * event.x - window.x ) * ( static_cast<double>( display.width() ) / window.width );
        const double y = ( screen.height * event.y - window.y ) * ( static_cast<double>( display.height() ) / window.height );
        setPointer( x, y );
    }

    if ( event.type == SDL_FINGERDOWN ) {
        pressButton( SDL_BUTTON_LEFT );
        // The pointer has already been moved to the finger above, so this is the touched point and
        // not the previous pointer position.
        _pressLeft = _mouseCursor;
    }
    else if ( event.type == SDL_FINGERUP ) {
        _releaseLeft = _mouseCursor;
        releaseButton( SDL_BUTTON_LEFT );
    }
    // Set for finger motion as well, so a drag goes on reading as the left button.
    _mouseButton = SDL_BUTTON_LEFT;
}

void LocalEvent::OnSdl2WindowEvent( const SDL_WindowEvent & event )
{
    switch ( event.event ) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            StopSounds();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            norvane::Display::instance().render();
            ResumeSounds();
            break;
        case SDL_WINDOWEVENT_RESIZED:
            norvane::Display::instance().render();
            break;
        default:
            break;
    }
}

void LocalEvent::ProcessControllerAxisMotion()
{
    const double elapsedMs = _controllerTimer.get() * 1000;
    // Reset in every call, even with both sticks centred, so the first step after a rest covers
    // the time since the last poll and not the whole rest.
    _controllerTimer.reset();

    if ( _leftStickX != 0 || _leftStickY != 0 ) {
        const norvane::Display & display = norvane::Display::instance();
        // A display of width 0 would give an upper limit of -1, and std::clamp is undefined when
        // the upper limit lies below the lower one.
        const double maxX = std::max( display.width() - 1, 0 );
        const double maxY = std::max( display.height() - 1, 0 );

        // Steps add up in fractions: a poll of 1 ms at full deflection and default speed moves
        // about 0.22 pixels, which whole pixels would round away each time.
        const double x = _emulatedPointerX + stickStep( _leftStickX, _stickResponseExponent, _controllerPointerSpeed, elapsedMs );
        const double y = _emulatedPointerY + stickStep( _leftStickY, _stickResponseExponent, _controllerPointerSpeed, elapsedMs );
        setPointer( std::clamp( x, 0.0, maxX ), std::clamp( y, 0.0, maxY ) );
    }

    if ( _rightStickX != 0 || _rightStickY != 0 ) {
        // Set again in every poll while the stick is deflected, so holding it repeats the key.
        SetModes( KEY_PRESSED );
        _isRightStickKeyHeld = true;

        // Horizontal wins over vertical: with x at -26000 and y at 30000 the key is KEY_KP_4. In
        // SDL a negative y means the stick is pushed up.
        if ( _rightStickX < 0 ) {
            _key = KEY_KP_4;
        }
        else if ( _rightStickX > 0 ) {
            _key = KEY_KP_6;
        }
        else if ( _rightStickY < 0 ) {
            _key = KEY_KP_8;
        }
        else {
            _key = KEY_KP_2;
        }
    }
    else if ( _isRightStickKeyHeld ) {
        // The stick's key was reported by the previous poll; a key that went down
        // in this one stays reported.
        _isRightStickKeyHeld = false;
    }
}

void LocalEvent::setPointer( const double x, const double y )
{
    _emulatedPointerX = x;
    _emulatedPointerY = y;
    // The cast cuts the fraction off, so 12.9 shows as pixel 12 while the exact value is kept for
    // the next step.
    _mouseCursor = { static_cast<int>( x ), static_cast<int>( y ) };
    SetModes( MOUSE_MOTION );

    // Stick and touch moves set the pointer directly and do not come as SDL mouse motion, so the
    // filter is called here instead of from GlobalFilterEvents.
    if ( _mouseFilter != nullptr ) {
        _mouseFilter( _mouseCursor.x, _mouseCursor.y );
    }
}
