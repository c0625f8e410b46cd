// Time that only a test moves: while a ManualClock exists, every norvane::Time and
// TimeDelay (among them the palette cycling's timers and the input's idle and
// controller timing) reads it instead of the monotonic clock, so that a test steps
// to a deadline exactly instead of sleeping and hoping the machine kept up.
#pragma once

#include <cstdint>

namespace kit {
    class ManualClock
    {
    public:
        // Starts at the monotonic clock's reading, so that stopwatches started before carry on from where they were
        // and then stand still.
        ManualClock();
        ManualClock( const ManualClock & ) = delete;
        ManualClock & operator=( const ManualClock & ) = delete;

        // Puts the monotonic clock back.
        ~ManualClock();

        void advance( const uint64_t milliseconds ) { _nowMs += milliseconds; }

    private:
        uint64_t _nowMs{ 0 };
    };
} // namespace kit
