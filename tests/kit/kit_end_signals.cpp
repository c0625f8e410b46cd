/*
 * Wraps an event source so that a signal goes out at a chosen poll.
 */
#include "kit_end_signals.h"

kit::SignalAtPoll::SignalAtPoll( LocalEvent::EventSource & inner, const size_t signalPoll, const int signal )
    : _inner( inner ), _signalPoll( signalPoll ), _signal( signal )
{
    LocalEvent::Get().setEventSource( this );
}

kit::SignalAtPoll::~SignalAtPoll()
{
    LocalEvent::Get().setEventSource( &_inner );
}

bool kit::SignalAtPoll::poll( SDL_Event & event )
{
    // A poll spans the calls up to one that returns false, so only its first call counts and may
    // raise.
    if ( !_inPoll ) {
        _inPoll = true;
        ++_polls;
        if ( _polls == _signalPoll ) {
            raise( _signal );
        }
    }
    const bool more = _inner.poll( event );
    if ( !more ) {
        _inPoll = false;
    }
    return more;
}
