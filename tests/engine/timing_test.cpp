#include "timing.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <thread>

#include <pthread.h>

#include <SDL.h>

#include <gtest/gtest.h>

namespace {
    // SDL's timer thread for the tests of this file.
    class TimerTest : public testing::Test
    {
    protected:
        static void SetUpTestSuite() { ASSERT_EQ( SDL_InitSubSystem( SDL_INIT_TIMER ), 0 ) << SDL_GetError(); }
        static void TearDownTestSuite() { SDL_QuitSubSystem( SDL_INIT_TIMER ); }
    };

    struct Counter
    {
        std::atomic<int> calls{ 0 };
        uint32_t nextInterval{ 0 };
    };

    uint32_t countCall( uint32_t /* interval */, void * data )
    {
        Counter * counter = static_cast<Counter *>( data );
        ++counter->calls;
        return counter->nextInterval;
    }

    void ignoreSignal( int /* signal */ ) {}
} // namespace

TEST( Time, MeasuresElapsedTimeInSecondsAndMilliseconds )
{
    // Upper bounds come from the test's own clock, which runs around the stopwatch, so
    // that a busy machine stretches both alike.
    const auto sinceMs = []( const std::chrono::steady_clock::time_point start ) {
        return std::chrono::duration<double, std::milli>( std::chrono::steady_clock::now() - start ).count();
    };
    const std::chrono::steady_clock::time_point outer = std::chrono::steady_clock::now();
    norvane::Time time;
    norvane::delayforMs( 30 );
    const double seconds = time.get();
    const uint64_t ms = time.getMs();
    EXPECT_GE( seconds, 0.030 );
    EXPECT_LE( seconds * 1000, sinceMs( outer ) );
    EXPECT_GE( ms, 30u );
    EXPECT_LE( static_cast<double>( ms ), time.get() * 1000 + 0.5 );

    const std::chrono::steady_clock::time_point beforeReset = std::chrono::steady_clock::now();
    time.reset();
    const uint64_t afterReset = time.getMs();
    EXPECT_LE( static_cast<double>( afterReset ), sinceMs( beforeReset ) );
}

TEST( TimeDelay, PassesOnceTheDelayHasElapsed )
{
    norvane::TimeDelay zero( 0 );
    EXPECT_TRUE( zero.isPassed() );

    // A second: long enough that it has not passed when the test looks at once.
    norvane::TimeDelay delay( 1000 );
    EXPECT_FALSE( delay.isPassed() );
    EXPECT_TRUE( delay.isPassed( 0 ) );
    norvane::delayforMs( 1000 );
    EXPECT_TRUE( delay.isPassed() );

    delay.reset();
    EXPECT_FALSE( delay.isPassed() );
}

TEST( TimeDelay, PassHoldsUntilReset )
{
    norvane::TimeDelay delay( 5000 );
    delay.pass();
    EXPECT_TRUE( delay.isPassed() );
    EXPECT_TRUE( delay.isPassed( 9999 ) );
    delay.reset();
    EXPECT_FALSE( delay.isPassed() );

    // Even a delay beyond any real one does not overflow the clock arithmetic.
    norvane::TimeDelay endless( UINT64_MAX );
    endless.pass();
    EXPECT_TRUE( endless.isPassed( 1000000000u ) );
}

TEST( TimeDelay, SetDelayKeepsTheStartPoint )
{
    norvane::TimeDelay delay( 10000 );
    norvane::delayforMs( 20 );
    EXPECT_FALSE( delay.isPassed() );
    delay.setDelay( 10 );
    EXPECT_TRUE( delay.isPassed() );
}

TEST( Delay, ZeroReturnsAtOnceAndSignalsDoNotShortenTheSleep )
{
    norvane::Time time;
    norvane::delayforMs( 0 );
    // Far below any real sleep of the test, and beyond the stalls of a busy machine.
    EXPECT_LT( time.get(), 1.0 );

    struct sigaction action
    {};
    struct sigaction old
    {};
    action.sa_handler = ignoreSignal;
    sigaction( SIGUSR1, &action, &old );

    const pthread_t sleeper = pthread_self();
    std::thread interrupter( [sleeper]() {
        for ( int i = 0; i < 5; ++i ) {
            std::this_thread::sleep_for( std::chrono::milliseconds( 20 ) );
            pthread_kill( sleeper, SIGUSR1 );
        }
    } );
    time.reset();
    norvane::delayforMs( 200 );
    const double slept = time.get();
    interrupter.join();
    sigaction( SIGUSR1, &old, nullptr );

    EXPECT_GE( slept, 0.199 );
}

TEST_F( TimerTest, RunsPeriodicallyUntilRemoved )
{
    Counter counter;
    counter.nextInterval = 5;
    norvane::Timer timer;
    EXPECT_FALSE( timer.valid() );

    timer.run( 5, countCall, &counter );
    ASSERT_TRUE( timer.valid() );
    for ( int i = 0; i < 200 && counter.calls < 3; ++i ) {
        norvane::delayforMs( 5 );
    }
    EXPECT_GE( counter.calls, 3 );

    timer.remove();
    EXPECT_FALSE( timer.valid() );
    norvane::delayforMs( 20 );
    const int calls = counter.calls;
    norvane::delayforMs( 50 );
    EXPECT_EQ( counter.calls, calls );

    timer.remove();
    EXPECT_FALSE( timer.valid() );
}

TEST_F( TimerTest, TimerThatEndedItselfStaysHeldUntilRemoved )
{
    Counter counter;
    norvane::Timer timer;
    timer.run( 5, countCall, &counter );
    for ( int i = 0; i < 200 && counter.calls < 1; ++i ) {
        norvane::delayforMs( 5 );
    }
    norvane::delayforMs( 30 );
    EXPECT_EQ( counter.calls, 1 );
    EXPECT_TRUE( timer.valid() );
    timer.remove();
    EXPECT_FALSE( timer.valid() );
}

TEST_F( TimerTest, RunReplacesAndDestructionStopsTheCallbacks )
{
    Counter first;
    first.nextInterval = 5;
    Counter second;
    second.nextInterval = 5;
    {
        norvane::Timer timer;
        timer.run( 5, countCall, &first );
        timer.run( 5, countCall, &second );
        norvane::delayforMs( 20 );
        const int firstCalls = first.calls;
        for ( int i = 0; i < 200 && second.calls < 2; ++i ) {
            norvane::delayforMs( 5 );
        }
        EXPECT_GE( second.calls, 2 );
        EXPECT_EQ( first.calls, firstCalls );
    }
    norvane::delayforMs( 20 );
    const int calls = second.calls;
    norvane::delayforMs( 50 );
    EXPECT_EQ( second.calls, calls );
}
