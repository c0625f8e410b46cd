// Ctrl-C and termination requests in the real program, each raised at a chosen moment
// of a script: a signal is answered once, by the first screen that can answer it.
// Outside a game (the first run's windows, the main menu and every window it opens) it
// ends the program at once, without a question; in a game the adventure screen asks
// whether to quit, as soon as the player is back on it; a declined question forgets
// the signal, and the run goes on as if none had come.
#include <signal.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_files.h"
#include "kit_program_script.h"
#include "walk_fixture.h"

namespace {
    constexpr int32_t signalsReturn = 13;
    constexpr int32_t signalsEscape = 27;
    const std::string signalsQuitQuestion = "Are you sure you want to quit?";

    class Signals : public MenuWalk
    {
    protected:
        // The program ended with the script played to its end, and asked `questions` times whether to quit.
        void expectEnded( const kit::ProgramScript & script, const size_t questions )
        {
            const kit::ProgramOutcome run = play( script );
            EXPECT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
            EXPECT_EQ( listed( run, signalsQuitQuestion ), questions ) << kit::joinedLines( run.errorLines );
        }
    };

    TEST_F( Signals, OutsideAGameASignalEndsTheProgramFromTheMenuAndEveryWindowItOpens )
    {
        struct Case
        {
            const char * where;
            void ( *reach )( kit::ProgramScript & script );
            size_t questions;
        };
        const Case cases[] = {
            { "the main menu", []( kit::ProgramScript & script ) { script.waitMode( 2 ).waitPolls( 10 ); }, 0 },
            { "the new-game menu", []( kit::ProgramScript & script ) { script.waitMode( 2 ).key( 'n' ).waitMode( 3 ).waitPolls( 10 ); },
              0 },
            { "the scenario list",
              []( kit::ProgramScript & script ) {
                  script.waitMode( 2 ).key( 'n' ).waitMode( 3 ).key( 's' ).waitMode( 18 ).waitPolls( 30 );
              },
              0 },
            { "the load menu", []( kit::ProgramScript & script ) { script.waitMode( 2 ).key( 'l' ).waitMode( 4 ).waitPolls( 10 ); }, 0 },
            { "the settings", []( kit::ProgramScript & script ) { script.waitMode( 2 ).key( 't' ).waitPolls( 30 ); }, 0 },
            { "the high scores", []( kit::ProgramScript & script ) { script.waitMode( 2 ).key( 'h' ).waitMode( 5 ).waitPolls( 30 ); }, 0 },
            { "the quit question",
              []( kit::ProgramScript & script ) { script.waitMode( 2 ).key( signalsEscape ).waitText( signalsQuitQuestion ); }, 1 },
            // Declined once, the question asks again on the next Escape; a signal then still ends the program unasked.
            { "the quit question after a No",
              []( kit::ProgramScript & script ) {
                  script.waitMode( 2 )
                      .key( signalsEscape )
                      .waitText( signalsQuitQuestion )
                      .key( signalsEscape )
                      .waitPolls( 10 )
                      .key( signalsEscape );
                  script.waitText( signalsQuitQuestion );
              },
              2 },
        };
        writeWalkConfig( userFolder() );
        for ( const Case & c : cases ) {
            for ( const int number : { SIGINT, SIGTERM } ) {
                SCOPED_TRACE( std::string( c.where ) + ( number == SIGINT ? ", interrupt" : ", termination" ) );
                kit::ProgramScript script;
                c.reach( script );
                script.signal( number );
                expectEnded( script, c.questions );
            }
        }
    }

    TEST_F( Signals, InAGameTheAdventureScreenAsksOnceAndADeclinedQuestionForgetsTheSignal )
    {
        struct Case
        {
            const char * what;
            void ( *play )( kit::ProgramScript & script );
            size_t questions;
        };
        const Case cases[] = {
            // Declined: back at the main menu nothing ends the program until the player quits there, with the question.
            { "on the adventure screen, No, then the main menu stays until asked",
              []( kit::ProgramScript & script ) {
                  script.signal( SIGINT ).waitText( signalsQuitQuestion ).key( signalsEscape ).waitPolls( 30 );
                  walkLeaveForMainMenu( script );
                  script.waitPolls( 100 ).key( signalsEscape ).waitText( signalsQuitQuestion ).key( signalsReturn );
              },
              2 },
            // A window of the game leaves the signal to the adventure screen, which asks once the window is closed.
            { "while the file menu is open, asked back on the map",
              []( kit::ProgramScript & script ) {
                  script.key( 'f' ).waitPolls( 20 ).signal( SIGTERM ).waitPolls( 30 ).key( signalsEscape );
                  script.waitText( signalsQuitQuestion ).key( signalsReturn );
              },
              1 },
            { "on the adventure screen, Yes",
              []( kit::ProgramScript & script ) { script.signal( SIGTERM ).waitText( signalsQuitQuestion ).key( signalsReturn ); }, 1 },
            // A new game after a declined question: the signal is gone, the new game's adventure screen asks nothing.
            { "declined, then a new game quit from inside",
              []( kit::ProgramScript & script ) {
                  script.signal( SIGINT ).waitText( signalsQuitQuestion ).key( signalsEscape ).waitPolls( 30 );
                  script.key( 'n' ).waitText( "Are you sure you want to restart? (Your current game will be lost.)" ).key( signalsReturn );
                  walkNewStandardGame( script ).waitPolls( 40 );
                  walkQuitInGame( script );
              },
              2 },
        };
        writeWalkConfig( userFolder() );
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            kit::ProgramScript script;
            walkStartStandardGame( script );
            c.play( script );
            expectEnded( script, c.questions );
        }
    }

    // A shell starts a background job with SIGINT ignored, so that a Ctrl-C meant for the foreground leaves it alone:
    // the program keeps it so, and a termination request still ends it.
    TEST_F( Signals, AnInterruptTheProgramWasStartedWithIgnoredNeverReachesIt )
    {
        writeWalkConfig( userFolder() );
        const std::vector<std::string> ignoringInterrupt = { "/usr/bin/env", "--ignore-signal=INT" };

        kit::ProgramScript interrupted;
        interrupted.waitMode( 2 )
            .signal( SIGINT )
            .waitPolls( 30 )
            .key( signalsEscape )
            .waitText( signalsQuitQuestion )
            .key( signalsReturn );
        const kit::ProgramOutcome kept = play( interrupted, {}, ignoringInterrupt );
        EXPECT_EQ( kept.exitCode, 0 ) << kit::joinedLines( kept.errorLines );
        EXPECT_EQ( listed( kept, signalsQuitQuestion ), 1U );

        kit::ProgramScript terminated;
        terminated.waitMode( 2 ).signal( SIGTERM );
        const kit::ProgramOutcome ended = play( terminated, {}, ignoringInterrupt );
        EXPECT_EQ( ended.exitCode, 0 ) << kit::joinedLines( ended.errorLines );
        EXPECT_EQ( listed( ended, signalsQuitQuestion ), 0U );
    }

    // A newcomer's first start: a signal in any of the first run's windows ends the program, and the next start runs
    // the first steps again.
    TEST_F( Signals, ASignalInAnyFirstRunWindowEndsTheProgramAndTheNextStartRunsTheStepsAgain )
    {
        struct Case
        {
            const char * window;
            void ( *reach )( kit::ProgramScript & script );
        };
        const Case cases[] = {
            { "the greeting", []( kit::ProgramScript & script ) { script.waitText( "Greetings!" ); } },
            { "the resolution chooser",
              []( kit::ProgramScript & script ) { script.waitText( "Greetings!" ).key( signalsReturn ).waitPolls( 30 ); } },
            { "Please Remember",
              []( kit::ProgramScript & script ) {
                  script.waitText( "Greetings!" ).key( signalsReturn ).waitPolls( 30 ).key( signalsReturn ).waitText( "Please Remember" );
              } },
        };
        // A newcomer's configuration: the first run's steps to come, the intro off, the listings on.
        std::string newcomer = walkFileText( std::string( NORVANE_TEST_DATA_DIR ) + "/../rules/norvane_defaults.cfg" );
        newcomer = walkConfigLine( newcomer, "first time game run", "on" );
        newcomer = walkConfigLine( newcomer, "show game intro", "off" );
        newcomer = walkConfigLine( newcomer, "text support mode", "on" );
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.window );
            ASSERT_TRUE( kit::writeTextFile( userFolder() + "/norvane.cfg", newcomer ) );
            kit::ProgramScript script;
            c.reach( script );
            script.signal( SIGINT );
            expectEnded( script, 0 );
            EXPECT_EQ( walkFileText( userFolder() + "/norvane.cfg" ), newcomer );

            // The next start greets the newcomer again.
            kit::ProgramScript again;
            again.waitText( "Greetings!" ).signal( SIGTERM );
            expectEnded( again, 0 );
        }
    }
} // namespace
