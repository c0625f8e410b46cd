/*
 * Installs a time source that reads this object's own counter, which is why the object cannot be
 * copied and must outlive every reading.
 */
#include "kit_clock.h"

#include <chrono>

#include "timing.h"

namespace kit {
    ManualClock::ManualClock()
        : _nowMs( static_cast<uint64_t>(
              std::chrono::duration_cast<std::chrono::milliseconds>( std::chrono::steady_clock::now().time_since_epoch() ).count() ) )
    {
        norvane::setTestClock( [this]() { return _nowMs; } );
    }

    ManualClock::~ManualClock()
    {
        // An empty function removes the lambda while the counter it reads still exists.
        norvane::setTestClock( {} );
    }
} // namespace kit
