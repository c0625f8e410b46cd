// Measuring and pacing time: a stopwatch on the monotonic clock, a stopwatch that
// tells whether a delay has passed, the holder of one periodic SDL timer, and a
// plain sleep of the calling thread.
//
// Time and TimeDelay are plain values without shared state. A Timer's callback runs
// on SDL's timer thread; whatever it reaches through its data pointer must tolerate
// that. A Timer is run and destroyed by its owner on one thread; remove() may also
// be called from the timer's own callback. Once a Timer is destroyed SDL starts no
// further call of its callback.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include <SDL_timer.h>

namespace norvane {
    class Time
    {
    public:
        Time();

        void reset();

        // Seconds elapsed since the start.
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

    // Sleeps the calling thread, resuming after signals; 0 returns at once.
    void delayforMs( uint32_t ms );
} // namespace norvane
