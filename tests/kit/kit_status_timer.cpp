/*
 * Lets a test decide when the status window's timer runs out. run() records a deadline and a
 * callback, and fireDue() makes the call and arms the timer again if the callback returns a new
 * interval.
 */
#include "kit_status_timer.h"

#include <memory>

#include "interface_basic.h"

namespace kit {
    void ManualExpiryTimer::run( const uint32_t intervalMs, SDL_TimerCallback callback, void * data )
    {
        remove();
        _intervalMs = intervalMs;
        _deadlineMs = _clock.getMs() + intervalMs;
        _callback = callback;
        _data = data;
        _held = true;
        _armed = true;
        ++_runs;
    }

    void ManualExpiryTimer::remove()
    {
        _held = false;
        _armed = false;
    }

    bool ManualExpiryTimer::fireDue()
    {
        if ( !_armed || _clock.getMs() < _deadlineMs ) {
            return false;
        }
        _armed = false;
        const uint32_t next = _callback( _intervalMs, _data );
        // A callback that called remove() has cleared _held, so its non-zero result must not arm
        // the timer again.
        if ( next != 0 && _held ) {
            _intervalMs = next;
            _deadlineMs = _clock.getMs() + next;
            _armed = true;
        }
        return true;
    }

    StatusTimerGuard::StatusTimerGuard()
    {
        auto timer = std::make_unique<ManualExpiryTimer>();
        // Taken before the move, which leaves the local pointer empty.
        _timer = timer.get();
        Interface::Basic::Get().GetStatusWindow().setExpiryTimer( std::move( timer ) );
    }

    StatusTimerGuard::~StatusTimerGuard()
    {
        Interface::Basic::Get().GetStatusWindow().setExpiryTimer( nullptr );
    }
} // namespace kit
