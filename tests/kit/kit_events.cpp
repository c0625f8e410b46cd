/*
 * Builds SDL events field by field and plays them to LocalEvent. Press and release of a kind share
 * one helper, which derives the button or key state from the event type. Scripted batches go
 * through pushEvents into SDL's queue and come back out through SDL_PollEvent, mixed with whatever
 * SDL queued itself, while OneClose hands over its event without the queue. ScriptedEvents
 * registers itself with LocalEvent; OneClose leaves that to its user.
 */
#include "kit_events.h"

#include <utility>

namespace kit {
    namespace {
        SDL_Event keyEvent( const uint32_t type, const int32_t keyCode, const uint16_t modifiers )
        {
            SDL_Event event{};
            event.type = type;
            event.key.state = ( type == SDL_KEYDOWN ) ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = keyCode;
            // The scancode follows from the key code under SDL's current key map, and is
            // SDL_SCANCODE_UNKNOWN for a key code the map lacks.
            event.key.keysym.scancode = SDL_GetScancodeFromKey( keyCode );
            event.key.keysym.mod = modifiers;
            return event;
        }

        SDL_Event mouseButton( const uint32_t type, const uint8_t button, const int32_t x, const int32_t y )
        {
            SDL_Event event{};
            event.type = type;
            event.button.button = button;
            event.button.state = ( type == SDL_MOUSEBUTTONDOWN ) ? SDL_PRESSED : SDL_RELEASED;
            // Each press and release carries a click count of 1, so two quick presses don't read
            // as a double click by this field.
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
            return event;
        }

        SDL_Event controllerButton( const uint32_t type, const uint8_t button )
        {
            SDL_Event event{};
            event.type = type;
            event.cbutton.button = button;
            event.cbutton.state = ( type == SDL_CONTROLLERBUTTONDOWN ) ? SDL_PRESSED : SDL_RELEASED;
            return event;
        }
    } // namespace

    SDL_Event keyDown( const int32_t keyCode, const uint16_t modifiers )
    {
        return keyEvent( SDL_KEYDOWN, keyCode, modifiers );
    }

    SDL_Event keyUp( const int32_t keyCode, const uint16_t modifiers )
    {
        return keyEvent( SDL_KEYUP, keyCode, modifiers );
    }

    SDL_Event mouseMotion( const int32_t x, const int32_t y )
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }

    SDL_Event mouseDown( const uint8_t button, const int32_t x, const int32_t y )
    {
        return mouseButton( SDL_MOUSEBUTTONDOWN, button, x, y );
    }

    SDL_Event mouseUp( const uint8_t button, const int32_t x, const int32_t y )
    {
        return mouseButton( SDL_MOUSEBUTTONUP, button, x, y );
    }

    SDL_Event mouseWheel( const int32_t x, const int32_t y )
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.x = x;
        event.wheel.y = y;
        // With the normal direction a positive y means scrolling away from the user.
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        return event;
    }

    SDL_Event controllerAxis( const uint8_t axis, const int16_t value )
    {
        SDL_Event event{};
        event.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.axis = axis;
        event.caxis.value = value;
        return event;
    }

    SDL_Event controllerButtonDown( const uint8_t button )
    {
        return controllerButton( SDL_CONTROLLERBUTTONDOWN, button );
    }

    SDL_Event controllerButtonUp( const uint8_t button )
    {
        return controllerButton( SDL_CONTROLLERBUTTONUP, button );
    }

    SDL_Event finger( const uint32_t type, const SDL_TouchID device, const SDL_FingerID finger, const float x, const float y )
    {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = device;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        event.tfinger.pressure = 1.0f;
        return event;
    }

    SDL_Event windowEvent( const uint8_t kind )
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        return event;
    }

    SDL_Event quitEvent()
    {
        SDL_Event event{};
        event.type = SDL_QUIT;
        return event;
    }

    bool OneClose::poll( SDL_Event & event )
    {
        // After the one close, calls return false and leave the event untouched.
        if ( _given ) {
            return false;
        }
        _given = true;
        event = quitEvent();
        return true;
    }

    bool pushEvents( const std::vector<SDL_Event> & events )
    {
        // Copies each event, since SDL_PushEvent takes a pointer to a mutable one. Its result is 1
        // when queued, 0 when a filter dropped the event and negative on an error; either failure
        // stops here, with the earlier events still in the queue.
        for ( SDL_Event event : events ) {
            if ( SDL_PushEvent( &event ) != 1 ) {
                return false;
            }
        }
        return true;
    }

    ScriptedEvents::ScriptedEvents( std::vector<std::vector<SDL_Event>> polls ) : _polls( std::move( polls ) )
    {
        LocalEvent::Get().setEventSource( this );
    }

    ScriptedEvents::~ScriptedEvents()
    {
        // Clears the source so that LocalEvent keeps no pointer to this object; a source set
        // before the script isn't put back.
        LocalEvent::Get().setEventSource( nullptr );
    }

    void ScriptedEvents::addPoll( std::vector<SDL_Event> events )
    {
        _polls.push_back( std::move( events ) );
    }

    bool ScriptedEvents::poll( SDL_Event & event )
    {
        // A new batch goes in only on the first call after a drained queue. With batches { down,
        // up } and { key }, the calls return down, up, false, then key, false. An empty batch
        // makes a poll without scripted input.
        if ( _queueDrained && _next < _polls.size() ) {
            pushEvents( _polls[_next] );
            ++_next;
        }

        if ( SDL_PollEvent( &event ) != 0 ) {
            _queueDrained = false;
            return true;
        }

        // The false that ends this poll also lets the next call push a batch.
        _queueDrained = true;
        return false;
    }
} // namespace kit
