// The watch over SIGINT and SIGTERM, with the signals raised in this process: raise()
// runs the handler before it returns, so each check reads a state that is settled.
#include "end_signals.h"

#include <atomic>

#include <signal.h>

#include <SDL.h>

#include <gtest/gtest.h>

#include "core.h"
#include "kit_files.h"

namespace {
    std::atomic<int> testHandlerCalls{ 0 };

    void countTestSignal( int /*signal*/ )
    {
        ++testHandlerCalls;
    }

    using Handler = void ( * )( int );

    Handler currentHandler( const int signal )
    {
        struct sigaction action = {};
        sigaction( signal, nullptr, &action );
        return action.sa_handler;
    }

    // Puts a handler of the test's choice on both signals for its lifetime; what the process had before comes back.
    class TestHandlers
    {
    public:
        explicit TestHandlers( const Handler handler )
        {
            struct sigaction action = {};
            action.sa_handler = handler;
            sigemptyset( &action.sa_mask );
            sigaction( SIGINT, &action, &_interrupt );
            sigaction( SIGTERM, &action, &_terminate );
            testHandlerCalls = 0;
        }
        TestHandlers( const TestHandlers & ) = delete;
        TestHandlers & operator=( const TestHandlers & ) = delete;
        ~TestHandlers()
        {
            sigaction( SIGINT, &_interrupt, nullptr );
            sigaction( SIGTERM, &_terminate, nullptr );
        }

    private:
        struct sigaction _interrupt = {};
        struct sigaction _terminate = {};
    };
} // namespace

TEST( EndSignals, EachSignalIsOnlyRecordedWhileAWatcherLivesAndThePreviousHandlerComesBack )
{
    const TestHandlers handlers( countTestSignal );
    for ( const int signal : { SIGINT, SIGTERM } ) {
        SCOPED_TRACE( signal );
        testHandlerCalls = 0;
        {
            const norvane::EndSignals watch;
            EXPECT_FALSE( norvane::endSignalled() );
            EXPECT_FALSE( norvane::takeNewEndSignal() );

            ASSERT_EQ( raise( signal ), 0 );
            EXPECT_TRUE( norvane::endSignalled() );
            EXPECT_TRUE( norvane::takeNewEndSignal() );
            // Taken once; the program stays asked to end.
            EXPECT_FALSE( norvane::takeNewEndSignal() );
            EXPECT_TRUE( norvane::endSignalled() );

            // Two before the next look are one request, as two of SDL's quit requests in one poll are.
            ASSERT_EQ( raise( SIGINT ), 0 );
            ASSERT_EQ( raise( SIGTERM ), 0 );
            EXPECT_TRUE( norvane::takeNewEndSignal() );
            EXPECT_FALSE( norvane::takeNewEndSignal() );
            EXPECT_EQ( testHandlerCalls.load(), 0 );
        }

        // The handler in force before is back and gets the signal; what the watcher saw is still there to read.
        EXPECT_EQ( currentHandler( SIGINT ), &countTestSignal );
        EXPECT_EQ( currentHandler( SIGTERM ), &countTestSignal );
        ASSERT_EQ( raise( signal ), 0 );
        EXPECT_EQ( testHandlerCalls.load(), 1 );
        EXPECT_TRUE( norvane::endSignalled() );
        EXPECT_FALSE( norvane::takeNewEndSignal() );

        // A new watcher starts afresh.
        const norvane::EndSignals next;
        EXPECT_FALSE( norvane::endSignalled() );
        EXPECT_FALSE( norvane::takeNewEndSignal() );
    }
}

TEST( EndSignals, SdlStartedUnderAWatcherLeavesTheSignalsToIt )
{
    // SDL turns these signals into its quit request only when it finds their default action in force. The program
    // counts on that rule, not only on the hint it gives, so SDL starts here with its own handlers allowed.
    const kit::ScopedEnv sdlHandlers( "SDL_NO_SIGNAL_HANDLERS", "0" );
    const TestHandlers byDefault( SIG_DFL );
    {
        // Without a watcher SDL does take them, so what follows shows the watcher's part.
        const norvane::CoreInitializer core( { norvane::SystemInitializationComponent::Video } );
        EXPECT_NE( currentHandler( SIGINT ), SIG_DFL );
        EXPECT_NE( currentHandler( SIGTERM ), SIG_DFL );
    }
    ASSERT_EQ( currentHandler( SIGINT ), SIG_DFL );

    const norvane::EndSignals watch;
    const Handler watching = currentHandler( SIGINT );
    ASSERT_EQ( currentHandler( SIGTERM ), watching );
    {
        const norvane::CoreInitializer core( { norvane::SystemInitializationComponent::Video } );
        EXPECT_EQ( currentHandler( SIGINT ), watching );
        EXPECT_EQ( currentHandler( SIGTERM ), watching );

        ASSERT_EQ( raise( SIGINT ), 0 );
        ASSERT_EQ( raise( SIGTERM ), 0 );
        SDL_Event event;
        bool quitRequested = false;
        while ( SDL_PollEvent( &event ) != 0 ) {
            quitRequested = quitRequested || event.type == SDL_QUIT;
        }
        EXPECT_FALSE( quitRequested );
        EXPECT_TRUE( norvane::endSignalled() );
    }
    // SDL puts back only handlers of its own.
    EXPECT_EQ( currentHandler( SIGINT ), watching );
    EXPECT_EQ( currentHandler( SIGTERM ), watching );
}
