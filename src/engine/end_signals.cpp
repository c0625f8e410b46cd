#include "end_signals.h"

#include <atomic>

namespace {
    // Stored from a signal handler, so it must be lock-free.
    std::atomic<bool> endSignalWaiting{ false };
    static_assert( std::atomic<bool>::is_always_lock_free );

    void onEndSignal( int /*signal*/ )
    {
        endSignalWaiting = true;
    }

    void watchEndSignal( const int signal, struct sigaction & previous )
    {
        sigaction( signal, nullptr, &previous );
        // Ignored from the start means the one who started the program wants it so (see the header).
        if ( previous.sa_handler == SIG_IGN ) {
            return;
        }
        struct sigaction action = {};
        action.sa_handler = onEndSignal;
        sigemptyset( &action.sa_mask );
        // The signal may land on any thread: whatever system call it interrupts goes on as if nothing happened.
        action.sa_flags = SA_RESTART;
        sigaction( signal, &action, nullptr );
    }
} // namespace

norvane::EndSignals::EndSignals()
{
    endSignalWaiting = false;
    watchEndSignal( SIGINT, _previousInterrupt );
    watchEndSignal( SIGTERM, _previousTerminate );
}

norvane::EndSignals::~EndSignals()
{
    sigaction( SIGINT, &_previousInterrupt, nullptr );
    sigaction( SIGTERM, &_previousTerminate, nullptr );
}

bool norvane::endSignalPending()
{
    return endSignalWaiting.load( std::memory_order_relaxed );
}

bool norvane::takeEndSignal()
{
    // Every input poll outside a game asks: a plain read first, as the exchange is a full barrier and almost always
    // finds nothing.
    return endSignalWaiting.load( std::memory_order_relaxed ) && endSignalWaiting.exchange( false );
}

void norvane::forgetEndSignal()
{
    endSignalWaiting = false;
}
