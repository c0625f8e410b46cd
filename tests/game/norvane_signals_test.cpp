// Ctrl-C and termination requests in the real program, each raised at a chosen moment
// of a script, and window closes beside them: a signal is answered once, by the first
// screen that can answer it. Outside a game (the first run's windows, the main menu and
// every window it opens) it ends the program at once, without a question; in a game the
// adventure screen asks whether to quit, as soon as the player is back on it; a
// declined question forgets the signal and every one that came while it was open, and
// the run goes on as if none had come. A close from the end of a turn to the next
// person's turn (the computer's turn, the hand-over, the new week's message) is asked the
// same way, and nothing one game was asked reaches the next.
#include <signal.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_files.h"
#include "kit_program_script.h"
#include "kit_walk_maps.h"
#include "walk_fixture.h"

namespace {
    constexpr int32_t signalsReturn = 13;
    constexpr int32_t signalsEscape = 27;
    const std::string signalsQuitQuestion = "Are you sure you want to quit?";
    const std::string signalsEndTurnQuestion = "One or more heroes may still move, are you sure you want to end your turn?";

    // "e" on the adventure screen while the hero may still move, and YES to the question: the computers play.
    kit::ProgramScript & signalsEndTurn( kit::ProgramScript & script )
    {
        return script.key( 'e' ).waitText( signalsEndTurnQuestion ).key( signalsReturn );
    }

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

    // The standard maps of the kit's data set tool, whose computers walk their heroes: the chooser lists "Sample" first
    // and "Three Days", lost once its third day is over, second.
    class GameSignals : public Walk
    {
    protected:
        void SetUp() override
        {
            Walk::SetUp();
            writeWalkConfig( userFolder() );
        }

        static constexpr int sampleRow = 0;
        static constexpr int dayLimitRow = 1;
        // "Victory Road": its computers have no hero, so their turns read no input.
        static constexpr int quietComputersRow = 2;

        using ScriptPart = std::function<void( kit::ProgramScript & script )>;

        // For each of `interruptions`, the first of which is none: `before`, the interruption, and `after`, up to the
        // adventure screen, where an interruption is asked and declined; then `settle` polls and the quit from the
        // adventure screen. Played with seed 3, a run with nothing asks once and every other twice, and every run ends
        // in the world of the run with nothing, whose digest is returned.
        std::map<std::string, std::string> expectDeclinedAsIfNothingCame( const std::string & name,
                                                                          const std::vector<WalkInterruption> & interruptions,
                                                                          const ScriptPart & before, const ScriptPart & after,
                                                                          const long settle )
        {
            std::map<std::string, std::string> undisturbed;
            for ( const WalkInterruption interruption : interruptions ) {
                SCOPED_TRACE( walkInterruptionName( interruption ) );
                kit::ProgramScript script;
                before( script );
                walkInterrupt( script, interruption );
                after( script );
                if ( interruption != WalkInterruption::none ) {
                    script.waitText( signalsQuitQuestion ).key( signalsEscape );
                }
                script.waitPolls( settle );
                walkQuitInGame( script );
                const std::string digest = scratch( name + "-" + walkInterruptionName( interruption ) + ".digest" );
                const kit::ProgramOutcome run = play( script, { { "NORVANE_TEST_SEED", "3" }, { "NORVANE_TEST_DIGEST", digest } } );
                EXPECT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
                EXPECT_EQ( listed( run, signalsQuitQuestion ), interruption == WalkInterruption::none ? 1U : 2U )
                    << kit::joinedLines( run.errorLines );
                const std::map<std::string, std::string> state = walkDigestOf( digest );
                if ( interruption == WalkInterruption::none ) {
                    undisturbed = state;
                }
                else {
                    EXPECT_EQ( state, undisturbed );
                }
            }
            return undisturbed;
        }
    };

    // The quit question answers whatever comes while it is open: after its No the game goes on as if nothing had come,
    // and the next question is the one the player asks for.
    TEST_F( GameSignals, TheQuitQuestionAnswersTheSignalsThatComeWhileItIsOpen )
    {
        struct Case
        {
            const char * what;
            WalkInterruption asking;
            WalkInterruption whileOpen;
            int repeats;
        };
        const Case cases[] = {
            { "a second interrupt", WalkInterruption::interrupt, WalkInterruption::interrupt, 1 },
            { "an interrupt after a close", WalkInterruption::close, WalkInterruption::interrupt, 1 },
            { "ten termination requests", WalkInterruption::terminate, WalkInterruption::terminate, 9 },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            kit::ProgramScript script;
            walkStartStandardGame( script, sampleRow );
            walkInterrupt( script, c.asking ).waitText( signalsQuitQuestion );
            for ( int i = 0; i < c.repeats; ++i ) {
                walkInterrupt( script, c.whileOpen );
            }
            script.waitPolls( 10 ).key( signalsEscape ).waitPolls( 100 );
            walkQuitInGame( script );
            const kit::ProgramOutcome run = play( script );
            EXPECT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
            EXPECT_EQ( listed( run, signalsQuitQuestion ), 2U ) << kit::joinedLines( run.errorLines );
        }
    }

    // A close or a signal while the computers play changes nothing of their turn: the player is asked at the start of
    // the next turn, and after a No the world is the one of a run where nothing came.
    TEST_F( GameSignals, TheComputersTurnIsTheSameWhateverCameDuringIt )
    {
        const std::map<std::string, std::string> state = expectDeclinedAsIfNothingCame(
            "computers", { WalkInterruption::none, WalkInterruption::close, WalkInterruption::interrupt, WalkInterruption::terminate },
            []( kit::ProgramScript & script ) {
                walkStartStandardGame( script, sampleRow );
                signalsEndTurn( script );
            },
            []( kit::ProgramScript & ) {}, 400 );
        EXPECT_EQ( state.at( "day" ), "2" );
    }

    // The game is lost at the start of the day after a close or a signal came during the computers' last turn: the
    // close goes with the game, and a new game's turns ask nothing of it; the signal waits through the defeat and ends
    // the program at the main menu, which follows the game.
    TEST_F( GameSignals, NothingAskedInAGameThatEndsReachesTheNext )
    {
        for ( const WalkInterruption interruption : { WalkInterruption::close, WalkInterruption::interrupt } ) {
            SCOPED_TRACE( walkInterruptionName( interruption ) );
            kit::ProgramScript script;
            walkStartStandardGame( script, dayLimitRow );
            // The hero stays at home; the close or the signal comes right after the last day's YES.
            for ( int day = 1; day < kit::walkDayLimit; ++day ) {
                signalsEndTurn( script ).waitPolls( 200 );
            }
            signalsEndTurn( script );
            walkInterrupt( script, interruption );
            script.waitText( "You have failed to complete your quest in time." ).key( signalsReturn ).waitPolls( 60 ).key( signalsReturn );
            if ( interruption == WalkInterruption::close ) {
                walkStartStandardGame( script, sampleRow );
                signalsEndTurn( script ).waitPolls( 400 );
                walkQuitInGame( script );
            }
            const kit::ProgramOutcome run = play( script, { { "NORVANE_TEST_SEED", "3" } } );
            EXPECT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
            EXPECT_EQ( listed( run, signalsQuitQuestion ), interruption == WalkInterruption::close ? 1U : 0U )
                << kit::joinedLines( run.errorLines );
        }
    }

    // A close right after the last YES of a week, when the computers' turns read no input: the new week's message is
    // the first window to read it, and keeps it for the adventure screen, which asks once the message is answered; a
    // No leaves the world of a run where nothing came. A Ctrl-C at the same moment is asked the same way.
    TEST_F( GameSignals, ACloseBetweenTurnsWaitsThroughTheNewWeeksMessageAndIsAskedOnTheMap )
    {
        const std::map<std::string, std::string> state = expectDeclinedAsIfNothingCame(
            "week", { WalkInterruption::none, WalkInterruption::close, WalkInterruption::interrupt },
            []( kit::ProgramScript & script ) {
                walkStartStandardGame( script, quietComputersRow );
                for ( int day = 1; day < 7; ++day ) {
                    signalsEndTurn( script ).waitPolls( 100 );
                }
                signalsEndTurn( script );
            },
            []( kit::ProgramScript & script ) {
                script.waitText( "Astrologers proclaim Week of the" ).waitPolls( 10 ).key( signalsReturn );
            },
            100 );
        EXPECT_EQ( state.at( "day" ), "8" );
    }

    // The same in hot seat ("Crossing" for three people, Blue, Green and Red): a close right after Blue's last YES is
    // read by the hand-over to Green, which keeps it for Green's turn on the adventure screen.
    TEST_F( GameSignals, ACloseAfterAPersonsTurnWaitsThroughTheHandOverAndTheNextPersonIsAsked )
    {
        expectDeclinedAsIfNothingCame(
            "hand-over", { WalkInterruption::none, WalkInterruption::close },
            []( kit::ProgramScript & script ) {
                // New Game, Multi-Player, Hot Seat, three people.
                script.waitMode( 2 ).key( 'n' ).waitMode( 3 ).key( 'm' ).waitMode( 11 ).key( 'h' ).waitMode( 12 );
                script.waitPolls( 30 ).key( '3' );
                script.waitMode( 18 ).waitPolls( 30 ).key( signalsReturn ).waitMode( 20 ).waitText( "Blue player's turn." );
                script.key( signalsReturn ).waitPolls( 60 );
                signalsEndTurn( script );
            },
            []( kit::ProgramScript & script ) { script.waitText( "Green player's turn." ).waitPolls( 10 ).key( signalsReturn ); }, 100 );
    }
} // namespace
