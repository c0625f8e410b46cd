#include "timing.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>
#include <thread>

#include <pthread.h>
#include <sys/resource.h>

#include <SDL.h>

#include <gtest/gtest.h>

#include "kit_clock.h"
#include "kit_expect.h"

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
    kit::ManualClock clock;
    norvane::Time time;
    EXPECT_EQ( time.get(), 0.0 );
    EXPECT_EQ( time.getMs(), 0u );

    clock.advance( 30 );
    EXPECT_DOUBLE_EQ( time.get(), 0.030 );
    EXPECT_EQ( time.getMs(), 30u );

    // A copy keeps the start point; a reset starts again from now.
    const norvane::Time copy = time;
    time.reset();
    EXPECT_EQ( time.getMs(), 0u );
    clock.advance( 1500 );
    EXPECT_DOUBLE_EQ( time.get(), 1.5 );
    EXPECT_EQ( time.getMs(), 1500u );
    EXPECT_EQ( copy.getMs(), 1530u );
}

TEST( Time, ReadsTheMonotonicClockWhenNoTestClockIsSet )
{
    // Only bounds that a busy machine cannot break: the sleep is at least as long as asked, and the test's own clock,
    // read around the stopwatch, is at least as long as what the stopwatch measured.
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
    EXPECT_LE( static_cast<double>( ms ), sinceMs( outer ) + 0.5 );

    // A stopwatch started on a test clock that ran ahead reads no time at all once the monotonic clock is back,
    // rather than a negative time wrapped into an enormous one.
    std::optional<norvane::Time> ahead;
    {
        kit::ManualClock clock;
        clock.advance( 1000000000 );
        ahead.emplace();
    }
    EXPECT_EQ( ahead->get(), 0.0 );
    EXPECT_EQ( ahead->getMs(), 0u );
}

TEST( TimeDelay, PassesOnceTheDelayHasElapsed )
{
    kit::ManualClock clock;
    norvane::TimeDelay zero( 0 );
    EXPECT_TRUE( zero.isPassed() );

    norvane::TimeDelay delay( 100 );
    EXPECT_FALSE( delay.isPassed() );
    EXPECT_TRUE( delay.isPassed( 0 ) );
    clock.advance( 99 );
    EXPECT_FALSE( delay.isPassed() );
    EXPECT_TRUE( delay.isPassed( 99 ) );
    clock.advance( 1 );
    EXPECT_TRUE( delay.isPassed() );

    delay.reset();
    EXPECT_FALSE( delay.isPassed() );
    clock.advance( 100 );
    EXPECT_TRUE( delay.isPassed() );
}

TEST( TimeDelay, PassHoldsUntilReset )
{
    kit::ManualClock clock;
    norvane::TimeDelay delay( 5000 );
    delay.pass();
    EXPECT_TRUE( delay.isPassed() );
    EXPECT_TRUE( delay.isPassed( 9999 ) );
    clock.advance( 1 );
    EXPECT_TRUE( delay.isPassed() );
    delay.reset();
    EXPECT_FALSE( delay.isPassed() );
    clock.advance( 4999 );
    EXPECT_FALSE( delay.isPassed() );

    // Even a delay beyond any real one does not overflow the clock arithmetic.
    norvane::TimeDelay endless( UINT64_MAX );
    endless.pass();
    EXPECT_TRUE( endless.isPassed( 1000000000u ) );
}

TEST( TimeDelay, SetDelayKeepsTheStartPoint )
{
    kit::ManualClock clock;
    norvane::TimeDelay delay( 10000 );
    clock.advance( 20 );
    EXPECT_FALSE( delay.isPassed() );
    delay.setDelay( 10 );
    EXPECT_TRUE( delay.isPassed() );
    delay.setDelay( 30 );
    EXPECT_FALSE( delay.isPassed() );
    clock.advance( 10 );
    EXPECT_TRUE( delay.isPassed() );
}

TEST( Delay, ZeroReturnsAtOnceAndSignalsDoNotShortenTheSleep )
{
    // A sleep, however short, gives up the processor: a voluntary context switch of the thread. Being preempted by a
    // busy machine counts as an involuntary one. The first call only brings the code in from the program file.
    norvane::delayforMs( 0 );
    rusage before{};
    rusage after{};
    ASSERT_EQ( getrusage( RUSAGE_THREAD, &before ), 0 );
    norvane::delayforMs( 0 );
    ASSERT_EQ( getrusage( RUSAGE_THREAD, &after ), 0 );
    EXPECT_EQ( after.ru_nvcsw, before.ru_nvcsw );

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
    // The real clock: only its lower bound is checked, which a busy machine can only make longer.
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    norvane::delayforMs( 200 );
    const std::chrono::steady_clock::duration slept = std::chrono::steady_clock::now() - start;
    interrupter.join();
    sigaction( SIGUSR1, &old, nullptr );

    EXPECT_GE( slept, std::chrono::milliseconds( 200 ) );
}

// A removed SDL timer may still make the one call that had begun, or was about to begin, when it was removed; never
// another. The checks allow that one call and nothing more, so they do not depend on how fast the timer thread runs.
TEST_F( TimerTest, RunsPeriodicallyUntilRemoved )
{
    Counter counter;
    counter.nextInterval = 5;
    norvane::Timer timer;
    EXPECT_FALSE( timer.valid() );

    timer.run( 5, countCall, &counter );
    ASSERT_TRUE( timer.valid() );
    EXPECT_TRUE( kit::waitUntil( [&counter] { return counter.calls >= 3; } ) );

    timer.remove();
    EXPECT_FALSE( timer.valid() );
    const int calls = counter.calls;
    norvane::delayforMs( 50 );
    EXPECT_LE( counter.calls, calls + 1 );

    timer.remove();
    EXPECT_FALSE( timer.valid() );
}

TEST_F( TimerTest, TimerThatEndedItselfStaysHeldUntilRemoved )
{
    Counter counter;
    norvane::Timer timer;
    timer.run( 5, countCall, &counter );
    EXPECT_TRUE( kit::waitUntil( [&counter] { return counter.calls >= 1; } ) );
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
        const int firstCalls = first.calls;
        // Long enough that a timer left running would have been called several times over.
        EXPECT_TRUE( kit::waitUntil( [&second] { return second.calls >= 5; } ) );
        EXPECT_LE( first.calls, firstCalls + 1 );
    }
    const int calls = second.calls;
    norvane::delayforMs( 50 );
    EXPECT_LE( second.calls, calls + 1 );
}
