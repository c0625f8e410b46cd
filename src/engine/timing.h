// Measuring and pacing time: a stopwatch on the monotonic clock, a stopwatch that
// tells whether a delay has passed, the holder of one periodic SDL timer, and a
// plain sleep of the calling thread.
//
// Time and TimeDelay are plain values; the only state they share is the clock a
// test may put in place of the monotonic one (setTestClock). A Timer's callback runs
// on SDL's timer thread; whatever it reaches through its data pointer must tolerate
// that. A Timer is run and destroyed by its owner on one thread; remove() may also
// be called from the timer's own callback. Once a Timer is destroyed SDL starts no
// further call of its callback.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include <SDL_timer.h>

namespace norvane {
    class Time
    {
    public:
        Time();

        void reset();

        // Seconds elapsed since the start; 0 for a start ahead of the clock, which only a
        // switch between the monotonic clock and a test clock can produce.
        double get() const;

        // Milliseconds elapsed, rounded to the nearest.
        uint64_t getMs() const;

    private:
        friend class TimeDelay;

        std::chrono::steady_clock::time_point _startPoint;
    };

    class TimeDelay
    {
    public:
        explicit TimeDelay( const uint64_t delayMs ) : _delayMs( delayMs ) {}

        // Keeps the start point: a shorter delay may have passed already.
        void setDelay( const uint64_t delayMs ) { _delayMs = delayMs; }

        bool isPassed() const { return isPassed( _delayMs ); }
        bool isPassed( const uint64_t delayMs ) const { return _time.getMs() >= delayMs; }

        void reset() { _time.reset(); }

        // Makes the delay count as passed until the next reset().
        void pass();

    private:
        Time _time;
        uint64_t _delayMs;
    };

    class Timer
    {
    public:
        Timer();
        Timer( const Timer & ) = delete;
        Timer & operator=( const Timer & ) = delete;
        ~Timer();

        // Replaces a running timer. The callback returns the next interval, 0 to stop.
        void run( uint32_t intervalMs, SDL_TimerCallback callback, void * data );

        void remove();

        // A timer is held, even one whose callback has ended it by returning 0.
        bool valid() const;

    private:
        // The identifier is read and cleared from the timer thread too.
        std::unique_ptr<std::atomic<SDL_TimerID>> _id;
    };

    // Sleeps the calling thread, resuming after signals; 0 returns at once. Real time
    // even under a test clock.
    void delayforMs( uint32_t ms );

    // Makes every Time and TimeDelay read `clock`, a count of milliseconds that only
    // grows, instead of the monotonic clock; an empty function puts the monotonic clock
    // back. Tests use it to step time themselves rather than wait for it, and set it
    // while no other thread measures time. The program never sets it.
    void setTestClock( std::function<uint64_t()> clock );
} // namespace norvane
