#include "timing.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <utility>

namespace {
    // Far enough in the past for any delay of the game, small enough that no subtraction overflows.
    constexpr std::chrono::nanoseconds maxPassOffset( INT64_MAX / 4 );

    // Constant-initialised, so that the stopwatches built during static initialisation can read it.
    std::atomic<bool> isTestClockSet{ false };

    std::function<uint64_t()> & testClockFunction()
    {
        static std::function<uint64_t()> clock;
        return clock;
    }

    // The one source of time of every stopwatch: the program only ever takes the monotonic branch.
    std::chrono::steady_clock::time_point stopwatchNow()
    {
        if ( isTestClockSet.load( std::memory_order_acquire ) ) {
            return std::chrono::steady_clock::time_point( std::chrono::milliseconds( static_cast<int64_t>( testClockFunction()() ) ) );
        }
        return std::chrono::steady_clock::now();
    }
} // namespace

namespace norvane {
    Time::Time() : _startPoint( stopwatchNow() ) {}

    void Time::reset()
    {
        _startPoint = stopwatchNow();
    }

    double Time::get() const
    {
        const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>( stopwatchNow() - _startPoint );
        if ( elapsed.count() < 0 ) {
            return 0;
        }
        return static_cast<double>( elapsed.count() ) / 1e9;
    }

    uint64_t Time::getMs() const
    {
        return static_cast<uint64_t>( get() * 1000 + 0.5 );
    }

    void TimeDelay::pass()
    {
        // Twice the delay so that the delay counts as passed however it is rounded.
        const uint64_t offsetMs = _delayMs > UINT64_MAX / 2 ? UINT64_MAX : _delayMs * 2;
        const uint64_t limitMs = static_cast<uint64_t>( std::chrono::duration_cast<std::chrono::milliseconds>( maxPassOffset ).count() );
        const std::chrono::nanoseconds offset = offsetMs >= limitMs ? maxPassOffset : std::chrono::milliseconds( offsetMs );
        _time._startPoint = stopwatchNow() - offset;
    }

    Timer::Timer() : _id( std::make_unique<std::atomic<SDL_TimerID>>( 0 ) ) {}

    Timer::~Timer()
    {
        remove();
    }

    void Timer::run( const uint32_t intervalMs, SDL_TimerCallback callback, void * data )
    {
        remove();
        _id->store( SDL_AddTimer( intervalMs, callback, data ) );
    }

    void Timer::remove()
    {
        const SDL_TimerID id = _id->exchange( 0 );
        if ( id != 0 ) {
            SDL_RemoveTimer( id );
        }
    }

    bool Timer::valid() const
    {
        return _id->load() != 0;
    }

    void delayforMs( const uint32_t ms )
    {
        if ( ms == 0 ) {
            return;
        }

        timespec remaining{ static_cast<time_t>( ms / 1000 ), static_cast<long>( ms % 1000 ) * 1000000L };
        timespec request = remaining;
        while ( nanosleep( &request, &remaining ) != 0 && errno == EINTR ) {
            request = remaining;
        }
    }

    void setTestClock( std::function<uint64_t()> clock )
    {
        testClockFunction() = std::move( clock );
        isTestClockSet.store( static_cast<bool>( testClockFunction() ), std::memory_order_release );
    }
} // namespace norvane
