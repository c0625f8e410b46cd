// Input for tests: SDL events built in one line each, pushed into SDL's queue as
// a window system would, and a script that plays events to LocalEvent one poll
// at a time, so that a modal loop sees a click in one iteration and the next key
// in the following one.
//
// SDL's event queue must run (video or events subsystem started) while events
// are pushed. Pushed events pass the global filters of LocalEvent as real ones do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <SDL_events.h>

#include "localevent.h"

namespace kit {
    SDL_Event keyDown( int32_t keyCode, uint16_t modifiers = 0 );
    SDL_Event keyUp( int32_t keyCode, uint16_t modifiers = 0 );
    SDL_Event mouseMotion( int32_t x, int32_t y );
    SDL_Event mouseDown( uint8_t button, int32_t x, int32_t y );
    SDL_Event mouseUp( uint8_t button, int32_t x, int32_t y );
    SDL_Event mouseWheel( int32_t x, int32_t y );
    SDL_Event controllerAxis( uint8_t axis, int16_t value );
    SDL_Event controllerButtonDown( uint8_t button );
    SDL_Event controllerButtonUp( uint8_t button );
    // Finger coordinates are SDL's normalised 0..1 of the whole screen.
    SDL_Event finger( uint32_t type, SDL_TouchID device, SDL_FingerID finger, float x, float y );
    SDL_Event windowEvent( uint8_t kind );
    SDL_Event quitEvent();

    // Pushes the events in order; false when SDL refused one.
    bool pushEvents( const std::vector<SDL_Event> & events );

    // An event source that hands out one window close, to the first poll that asks, and nothing after it.
    class OneClose : public LocalEvent::EventSource
    {
    public:
        bool poll( SDL_Event & event ) override;

    private:
        bool _given{ false };
    };

    // Installs itself as LocalEvent's event source for its lifetime. Each poll
    // pushes the next batch into SDL's queue and hands out whatever the queue
    // holds; a poll that ends early (quit) leaves the rest for the next poll,
    // which takes no new batch until the queue is drained. Once every batch is
    // played, polls see only what SDL itself queues.
    class ScriptedEvents : public LocalEvent::EventSource
    {
    public:
        explicit ScriptedEvents( std::vector<std::vector<SDL_Event>> polls = {} );
        ScriptedEvents( const ScriptedEvents & ) = delete;
        ScriptedEvents & operator=( const ScriptedEvents & ) = delete;
        ~ScriptedEvents() override;

        void addPoll( std::vector<SDL_Event> events );

        // Every batch has been pushed and handed out.
        bool finished() const { return _next >= _polls.size() && _queueDrained; }

        bool poll( SDL_Event & event ) override;

    private:
        std::vector<std::vector<SDL_Event>> _polls;
        size_t _next{ 0 };
        bool _queueDrained{ true };
    };
} // namespace kit
