/*
 * Answers windows with key presses by standing in as the game's event source while the object
 * lives. Each round of polling compares the display with the copy kept from before, chooses one
 * key, and hands out the SDL queue until it is empty. Queued answers are used in order, and Escape
 * and Enter serve where there are none.
 */
#include "kit_box_answers.h"

#include <cstring>

#include "kit_events.h"
#include "screen.h"

namespace kit {
    BoxAnswers::BoxAnswers( LocalEvent::EventSource * previous ) : _previous( previous )
    {
        SDL_FlushEvents( SDL_FIRSTEVENT, SDL_LASTEVENT );
        LocalEvent::Get().setEventSource( this );
    }

    BoxAnswers::~BoxAnswers()
    {
        // The previous source is put back as it was given, so it must still exist, and nested
        // objects must go in reverse order of creation.
        LocalEvent::Get().setEventSource( _previous );
        SDL_FlushEvents( SDL_FIRSTEVENT, SDL_LASTEVENT );
    }

    void BoxAnswers::answer( const std::vector<int32_t> & keys )
    {
        _keys.insert( _keys.end(), keys.begin(), keys.end() );
    }

    size_t BoxAnswers::dropAnswers()
    {
        const size_t left = _keys.size();
        _keys.clear();
        return left;
    }

    size_t BoxAnswers::takePollCount()
    {
        const size_t count = _polls;
        _polls = 0;
        return count;
    }

    bool BoxAnswers::poll( SDL_Event & event )
    {
        // A key is queued just on the first call of a round; the flag is cleared once the queue
        // runs dry.
        if ( !_pollStarted ) {
            _pollStarted = true;
            ++_polls;

            const norvane::Display & display = norvane::Display::instance();
            const size_t size = static_cast<size_t>( display.width() ) * static_cast<size_t>( display.height() );
            // An empty display has no pixels to compare (and no buffer to read).
            const bool changed = _lastScreen.size() != size || ( size > 0 && std::memcmp( _lastScreen.data(), display.image(), size ) != 0 );
            if ( changed ) {
                _lastScreen.assign( display.image(), display.image() + size );
            }

            int32_t key = SDLK_ESCAPE;
            // An Escape that changed nothing is followed by Enter, ahead of any waiting answer,
            // which stays queued. With no answers and a still screen the keys alternate between
            // Escape and Enter.
            if ( !changed && _lastWasEscape ) {
                key = SDLK_RETURN;
            }
            else if ( !_keys.empty() ) {
                key = _keys.front();
                _keys.pop_front();
            }
            _lastWasEscape = key == SDLK_ESCAPE;
            pushEvents( { keyDown( key ), keyUp( key ) } );
        }

        if ( SDL_PollEvent( &event ) != 0 ) {
            return true;
        }
        _pollStarted = false;
        return false;
    }
} // namespace kit
