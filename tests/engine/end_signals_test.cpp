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

TEST( EndSignals, ASignalWaitsUntilAnsweredIsAnsweredOnceAndIsOnlyRecordedWhileAWatcherLives )
{
    const TestHandlers handlers( countTestSignal );
    for ( const int signal : { SIGINT, SIGTERM } ) {
        SCOPED_TRACE( signal );
        testHandlerCalls = 0;
        {
            const norvane::EndSignals watch;
            EXPECT_FALSE( norvane::endSignalPending() );
            EXPECT_FALSE( norvane::takeEndSignal() );

            ASSERT_EQ( raise( signal ), 0 );
            // Looking does not answer it.
            EXPECT_TRUE( norvane::endSignalPending() );
            EXPECT_TRUE( norvane::endSignalPending() );
            EXPECT_TRUE( norvane::takeEndSignal() );
            // Answered: the run goes on as if none had come.
            EXPECT_FALSE( norvane::endSignalPending() );
            EXPECT_FALSE( norvane::takeEndSignal() );

            // Two before the answer are one request, as two of SDL's quit requests in one poll are.
            ASSERT_EQ( raise( SIGINT ), 0 );
            ASSERT_EQ( raise( SIGTERM ), 0 );
            EXPECT_TRUE( norvane::takeEndSignal() );
            EXPECT_FALSE( norvane::takeEndSignal() );

            // A test may drop one unanswered.
            ASSERT_EQ( raise( signal ), 0 );
            norvane::forgetEndSignal();
            EXPECT_FALSE( norvane::endSignalPending() );

            // One that nobody answered outlives its watcher.
            ASSERT_EQ( raise( signal ), 0 );
            EXPECT_EQ( testHandlerCalls.load(), 0 );
        }
        EXPECT_TRUE( norvane::endSignalPending() );

        // The handler in force before is back and gets the signal.
        EXPECT_EQ( currentHandler( SIGINT ), &countTestSignal );
        EXPECT_EQ( currentHandler( SIGTERM ), &countTestSignal );
        ASSERT_EQ( raise( signal ), 0 );
        EXPECT_EQ( testHandlerCalls.load(), 1 );

        // A new watcher starts afresh.
        const norvane::EndSignals next;
        EXPECT_FALSE( norvane::endSignalPending() );
        EXPECT_FALSE( norvane::takeEndSignal() );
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
        EXPECT_TRUE( norvane::takeEndSignal() );
    }
    // SDL puts back only handlers of its own.
    EXPECT_EQ( currentHandler( SIGINT ), watching );
    EXPECT_EQ( currentHandler( SIGTERM ), watching );
}

// A shell starts a background job with SIGINT ignored, so that the terminal's Ctrl-C does not reach it: the watcher
// leaves an ignored signal ignored, puts it back so at its end, and still watches the other one.
TEST( EndSignals, ASignalTheProgramWasStartedWithIgnoredStaysIgnored )
{
    const TestHandlers terminate( countTestSignal );
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset( &ignore.sa_mask );
    sigaction( SIGINT, &ignore, nullptr );
    {
        const norvane::EndSignals watcher;
        EXPECT_EQ( currentHandler( SIGINT ), SIG_IGN );
        ASSERT_EQ( raise( SIGINT ), 0 );
        EXPECT_FALSE( norvane::endSignalPending() );
        ASSERT_EQ( raise( SIGTERM ), 0 );
        EXPECT_TRUE( norvane::takeEndSignal() );
        EXPECT_EQ( testHandlerCalls.load(), 0 );
    }
    EXPECT_EQ( currentHandler( SIGINT ), SIG_IGN );
    EXPECT_EQ( currentHandler( SIGTERM ), &countTestSignal );
}
