#include "end_signals.h"

#include <atomic>

namespace {
    // Stored from a signal handler, so both must be lock-free.
    std::atomic<bool> endSignalReceived{ false };
    std::atomic<bool> endSignalUnseen{ false };
    static_assert( std::atomic<bool>::is_always_lock_free );

    void onEndSignal( int /*signal*/ )
    {
        // In this order, so that a poll that takes the signal also finds it received.
        endSignalReceived = true;
        endSignalUnseen = true;
    }

    void watchEndSignal( const int signal, struct sigaction & previous )
    {
        struct sigaction action = {};
        action.sa_handler = onEndSignal;
        sigemptyset( &action.sa_mask );
        // The signal may land on any thread: whatever system call it interrupts goes on as if nothing happened.
        action.sa_flags = SA_RESTART;
        sigaction( signal, &action, &previous );
    }
} // namespace

norvane::EndSignals::EndSignals()
{
    endSignalReceived = false;
    endSignalUnseen = false;
    watchEndSignal( SIGINT, _previousInterrupt );
    watchEndSignal( SIGTERM, _previousTerminate );
}

norvane::EndSignals::~EndSignals()
{
    sigaction( SIGINT, &_previousInterrupt, nullptr );
    sigaction( SIGTERM, &_previousTerminate, nullptr );
}

bool norvane::endSignalled()
{
    return endSignalReceived;
}

bool norvane::takeNewEndSignal()
{
    // Every input poll asks: a plain read first, as the exchange is a full barrier and almost always finds nothing.
    return endSignalUnseen.load( std::memory_order_relaxed ) && endSignalUnseen.exchange( false );
}
