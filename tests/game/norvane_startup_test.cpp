// Start-up of the real program and the hooks of its test build: the command line,
// the configuration written before anything else can fail, scripted input, the
// digest of the final state. Each run gets a fresh working directory and home.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <signal.h>

#include <gtest/gtest.h>

#include "audio.h"
#include "game_init.h"
#include "kit_config.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_highscores.h"
#include "kit_program_script.h"
#include "kit_sound.h"
#include "kit_video_screen.h"
#include "localevent.h"
#include "system.h"
#include "walk_fixture.h"

namespace {
    const std::string startupCaption = "Norvane, version: 0.9.13";

    std::string startupFileText( const std::string & path )
    {
        const std::vector<uint8_t> bytes = kit::readFile( path );
        return { bytes.begin(), bytes.end() };
    }

    std::string startupDefaults()
    {
        return startupFileText( std::string( NORVANE_TEST_DATA_DIR ) + "/../rules/norvane_defaults.cfg" );
    }

    std::string startupConfigLine( std::string text, const std::string & key, const std::string & value )
    {
        const size_t start = text.find( "\n" + key + " = " ) + 1;
        const size_t end = text.find( '\n', start );
        return text.replace( start, end - start, key + " = " + value );
    }

    // The error lines (": [ERROR]\t") that contain `part`.
    size_t startupErrorsWith( const kit::ProgramOutcome & run, const std::string & part )
    {
        size_t count = 0;
        for ( const std::string & line : run.errorLines ) {
            if ( kit::contains( line, ": [ERROR]\t" ) && kit::contains( line, part ) ) {
                ++count;
            }
        }
        return count;
    }

    class Startup : public testing::Test
    {
    protected:
        // Without a script no input ever comes: only runs that end by themselves use this.
        kit::ProgramOutcome start( const std::vector<std::string> & arguments, const std::optional<std::string> & dataDir,
                                   const std::map<std::string, std::optional<std::string>> & extra = {},
                                   const std::optional<kit::ProgramSignal> & signal = std::nullopt )
        {
            std::map<std::string, std::optional<std::string>> env = { { "HOME", _home.path() },
                                                                      { "APPDATA", std::nullopt },
                                                                      { "NORVANE_DATA", dataDir },
                                                                      { "SDL_VIDEODRIVER", "dummy" },
                                                                      { "SDL_AUDIODRIVER", "dummy" },
                                                                      { "NORVANE_TEST_KEY_AFTER_POLLS", std::nullopt },
                                                                      { "NORVANE_TEST_WAITING_MARK", std::nullopt },
                                                                      { "NORVANE_TEST_SCRIPT", std::nullopt },
                                                                      { "NORVANE_TEST_CLOCK_STEP", "10" },
                                                                      { "NORVANE_TEST_SEED", "7" },
                                                                      { "NORVANE_TEST_DIGEST", std::nullopt } };
            for ( const auto & [name, value] : extra ) {
                env[name] = value;
            }
            kit::ProgramOutcome run = signal ? kit::runProgram( NORVANE_PROGRAM, arguments, _work.path(), env, *signal )
                                             : kit::runProgram( NORVANE_PROGRAM, arguments, _work.path(), env );
            EXPECT_EQ( run.failure, "" );
            return run;
        }

        kit::ProgramOutcome startScripted( const kit::ProgramScript & script, const std::optional<std::string> & dataDir,
                                           std::map<std::string, std::optional<std::string>> extra = {} )
        {
            const std::string path = _scripts.file( "script" + std::to_string( _scriptCount++ ) + ".txt" );
            EXPECT_TRUE( script.write( path ) );
            extra["NORVANE_TEST_SCRIPT"] = path;
            return start( {}, dataDir, extra );
        }

        // A configuration of a user who has run the game before, without the intro: the program goes straight to
        // the main menu.
        void writeSeasonedConfig( const bool textSupport = false )
        {
            std::string text = startupConfigLine( startupDefaults(), "first time game run", "off" );
            text = startupConfigLine( text, "show game intro", "off" );
            text = startupConfigLine( text, "text support mode", textSupport ? "on" : "off" );
            ASSERT_TRUE( kit::makeDirs( configFile().substr( 0, configFile().rfind( '/' ) ) ) );
            ASSERT_TRUE( kit::writeTextFile( configFile(), text ) );
        }

        // Quits from the main menu: Escape asks, Enter answers YES.
        static kit::ProgramScript quitScript()
        {
            return kit::ProgramScript().waitMode( 2 ).key( 27 ).waitPolls( 3 ).key( 13 );
        }

        kit::ProgramOutcome startAndQuit( const std::vector<std::string> & arguments, std::map<std::string, std::optional<std::string>> extra = {} )
        {
            const std::string path = _scripts.file( "quit" + std::to_string( _scriptCount++ ) + ".txt" );
            EXPECT_TRUE( quitScript().write( path ) );
            extra["NORVANE_TEST_SCRIPT"] = path;
            return start( arguments, dataset(), extra );
        }

        // The kit's data set, made once per test.
        const std::string & dataset()
        {
            if ( !_datasetMade ) {
                EXPECT_TRUE( kit::makeDataset( _data.path() ) );
                _datasetMade = true;
            }
            return _data.path();
        }

        std::string configFile() const { return _home.path() + "/.norvane/norvane.cfg"; }
        std::string binaryFile() const { return _home.path() + "/.norvane/norvane.bin"; }
        std::string scratch( const std::string & name ) const { return _scripts.file( name ); }

    private:
        kit::TempDir _work;
        kit::TempDir _home;
        kit::TempDir _data;
        kit::TempDir _scripts;
        bool _datasetMade{ false };
        int _scriptCount{ 0 };
    };

    TEST_F( Startup, CommandLineUsageEndsBeforeTheWindowWithTheDefaultsWritten )
    {
        const std::vector<std::string> usage = { "Usage: " + std::string( NORVANE_PROGRAM ) + " [OPTIONS]", "  -h\t\tprint this help message and exit" };
        struct Case
        {
            std::vector<std::string> arguments;
            // The option scan's own line about an unknown option comes between the caption and the usage.
            bool scanLine;
        };
        const Case cases[] = {
            { { "-h" }, false },
            { { "-x" }, true },
            { { "-d", "foo", "-h" }, false },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.arguments.front() );
            ASSERT_TRUE( !System::IsFile( configFile() ) || std::remove( configFile().c_str() ) == 0 );

            // No data set at all: a usage exit never reaches the archives.
            const kit::ProgramOutcome run = start( c.arguments, std::nullopt );
            EXPECT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
            std::vector<std::string> expected = { startupCaption };
            if ( c.scanLine ) {
                ASSERT_EQ( run.errorLines.size(), 4u ) << kit::joinedLines( run.errorLines );
                EXPECT_TRUE( kit::contains( run.errorLines[1], "x" ) ) << run.errorLines[1];
                expected.push_back( run.errorLines[1] );
            }
            expected.insert( expected.end(), usage.begin(), usage.end() );
            EXPECT_EQ( run.errorLines, expected );
            // The configuration comes before the command line.
            EXPECT_EQ( startupFileText( configFile() ), startupDefaults() );
        }
    }

    TEST_F( Startup, DebugOptionTakesItsArgumentAndChangesNothing )
    {
        writeSeasonedConfig();
        const kit::ProgramOutcome plain = startAndQuit( {} );
        const std::string written = startupFileText( configFile() );
        const kit::ProgramOutcome withOption = startAndQuit( { "-d", "foo" } );

        EXPECT_EQ( plain.exitCode, 0 ) << kit::joinedLines( plain.errorLines );
        EXPECT_EQ( withOption.exitCode, 0 ) << kit::joinedLines( withOption.errorLines );
        EXPECT_EQ( withOption.errorLines, std::vector<std::string>{ startupCaption } );
        EXPECT_EQ( startupFileText( configFile() ), written );
    }

    TEST_F( Startup, IntroPlaysOrIsSkippedSilently )
    {
        // The delay clock moves on by itself, so the team screen and the video end without input. The data set is
        // first without "QXXINTRO.SMK", then with it.
        for ( const bool withVideo : { false, true } ) {
            if ( withVideo ) {
                ASSERT_TRUE( kit::writeDatasetVideos( dataset() ) );
            }
            for ( const char * intro : { "on", "off" } ) {
                SCOPED_TRACE( std::string( intro ) + ( withVideo ? " with the video" : " without the video" ) );
                writeSeasonedConfig();
                ASSERT_TRUE( kit::writeTextFile( configFile(), startupConfigLine( startupFileText( configFile() ), "show game intro", intro ) ) );

                const kit::ProgramOutcome run = startAndQuit( {} );
                EXPECT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
                EXPECT_EQ( run.errorLines, std::vector<std::string>{ startupCaption } );
            }
        }
    }

    TEST( StartupRules, MixerVolumeIsATenthOfTheFullVolumePerStepTruncated )
    {
        const std::pair<int, int> cases[] = { { 0, 0 }, { 1, 12 }, { 5, 64 }, { 6, 76 }, { 7, 89 }, { 9, 115 }, { 10, 128 } };
        for ( const auto & [setting, volume] : cases ) {
            EXPECT_EQ( Game::mixerVolume( setting ), volume ) << setting;
        }
    }

    TEST( StartupRules, ControllerSpeedOfZeroKeepsTheFactorInForce )
    {
        LocalEvent & input = LocalEvent::Get();
        const double before = input.controllerPointerSpeed();
        EXPECT_DOUBLE_EQ( before, 10 / 2000000.0 );

        Game::applyControllerPointerSpeed( 0 );
        EXPECT_DOUBLE_EQ( input.controllerPointerSpeed(), before );
        Game::applyControllerPointerSpeed( -3 );
        EXPECT_DOUBLE_EQ( input.controllerPointerSpeed(), before );
        Game::applyControllerPointerSpeed( 100 );
        EXPECT_DOUBLE_EQ( input.controllerPointerSpeed(), 100 / 2000000.0 );
        Game::applyControllerPointerSpeed( 1 );
        EXPECT_DOUBLE_EQ( input.controllerPointerSpeed(), 1 / 2000000.0 );

        input.setControllerPointerSpeed( before );
    }

    TEST_F( Startup, ScriptAnswersTheNoDataPictureWithAnyOfItsInputs )
    {
        // The picture waits for a key, a left click or a request to close the window.
        const std::pair<const char *, kit::ProgramScript> cases[] = {
            { "key", kit::ProgramScript().waitPolls( 3 ).key( 13 ) },
            { "named key", kit::ProgramScript().waitPolls( 3 ).line( "key Escape" ) },
            { "typed", kit::ProgramScript().waitPolls( 3 ).text( "Q" ) },
            { "click", kit::ProgramScript().waitPolls( 3 ).click( 5, 5 ) },
            { "close", kit::ProgramScript().waitPolls( 3 ).close() },
        };
        for ( const auto & [what, script] : cases ) {
            const kit::ProgramOutcome run = startScripted( script, std::nullopt );
            EXPECT_EQ( run.exitCode, 1 ) << what << "\n" << kit::joinedLines( run.errorLines );
            ASSERT_FALSE( run.errorLines.empty() ) << what;
            EXPECT_EQ( run.errorLines.front(), startupCaption ) << what;
            EXPECT_EQ( startupErrorsWith( run, "main:  Exception 'No data files found.' occured during application runtime." ), 1u )
                << what << "\n"
                << kit::joinedLines( run.errorLines );
        }
    }

    TEST_F( Startup, InputThatDoesNotAnswerTheNoDataPictureLeavesItWaiting )
    {
        // A right click, a press without release, a move and a wheel turn do not end the picture: the wait for a mode
        // that never comes then ends the program.
        kit::ProgramScript script;
        script.waitPolls( 2 ).click( 5, 5, 3 ).press( 6, 6, 2 ).move( 7, 7 ).wheel( -2 ).waitMode( 2, 30 );
        const kit::ProgramOutcome run = startScripted( script, std::nullopt );
        EXPECT_EQ( run.exitCode, 3 ) << kit::joinedLines( run.errorLines );
        EXPECT_EQ( startupErrorsWith( run, "line 6 ('wait 30 mode 2') was not met within 30 polls" ), 1u )
            << kit::joinedLines( run.errorLines );
        EXPECT_EQ( startupErrorsWith( run, "No data files found." ), 0u );
    }

    // Checks how a run ended that was sent `signal` during start-up and given no input. The program's handler is in
    // place from main's first line, before the caption is written, so a run the signal killed must not have got that
    // far: it came while the program was still loading. Every other run ends as on a signal a moment later: exit 1
    // with the no-data error line, or, with a data set, exit 0 from the main menu with nothing said but the caption.
    void expectEndedBySignal( const kit::ProgramOutcome & run, const int signal, const bool withData )
    {
        if ( run.exitCode == 128 + signal ) {
            EXPECT_EQ( run.errorLines, std::vector<std::string>{} );
            return;
        }
        if ( withData ) {
            EXPECT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
            EXPECT_EQ( run.errorLines, std::vector<std::string>{ startupCaption } );
            return;
        }
        EXPECT_EQ( run.exitCode, 1 ) << kit::joinedLines( run.errorLines );
        ASSERT_FALSE( run.errorLines.empty() );
        EXPECT_EQ( run.errorLines.front(), startupCaption );
        EXPECT_EQ( startupErrorsWith( run, "main:  Exception 'No data files found.' occured during application runtime." ), 1u )
            << kit::joinedLines( run.errorLines );
    }

    TEST_F( Startup, WithoutDataAnEndSignalAtAnyMomentOfStartUpEndsTheProgram )
    {
        // Which part of start-up each moment meets depends on the machine; the outcome must not.
        for ( const int ms : { 0, 50, 100, 150, 200, 300, 500 } ) {
            for ( const int signal : { SIGINT, SIGTERM } ) {
                SCOPED_TRACE( std::to_string( ms ) + " ms, " + strsignal( signal ) );
                const kit::ProgramOutcome run =
                    start( {}, std::nullopt, {}, kit::ProgramSignal{ signal, std::chrono::milliseconds( ms ) } );
                expectEndedBySignal( run, signal, false );
            }
        }
    }

    TEST_F( Startup, WithDataAnEndSignalAtAnyMomentOfStartUpEndsTheProgramWithoutAQuestion )
    {
        writeSeasonedConfig();
        const std::pair<int, int> cases[] = { { SIGINT, 0 }, { SIGTERM, 100 }, { SIGINT, 250 }, { SIGTERM, 500 }, { SIGINT, 1000 } };
        for ( const auto & [signal, ms] : cases ) {
            SCOPED_TRACE( std::to_string( ms ) + " ms, " + strsignal( signal ) );
            const kit::ProgramOutcome run = start( {}, dataset(), {}, kit::ProgramSignal{ signal, std::chrono::milliseconds( ms ) } );
            expectEndedBySignal( run, signal, true );
        }
    }

    TEST_F( Startup, ScriptThatCannotGoOnEndsTheProgramWithCodeThree )
    {
        struct Case
        {
            const char * what;
            std::string script;
            bool withData;
            std::string error;
        };
        const Case cases[] = {
            { "unknown word", "wait polls 1\nkey Return\njump 3 4\n", false, "line 3 is not understood: 'jump 3 4'" },
            { "unknown key", "key NoSuchKey\n", false, "line 1 is not understood: 'key NoSuchKey'" },
            { "wait without a number", "# a comment\n\nwait mode\n", false, "line 3 is not understood: 'wait mode'" },
            { "click without a place", "click 4\n", false, "line 1 is not understood: 'click 4'" },
            { "text without words", "wait text\n", false, "line 1 is not understood: 'wait text'" },
            // The main menu waits; the credits never come.
            { "mode never entered", "wait mode 2\nwait 50 mode 6\n", true, "line 2 ('wait 50 mode 6') was not met within 50 polls" },
            // The program quits before the last step's input could be played.
            { "input after the end", quitScript().source() + "wait polls 1\nkey Escape\n", true,
              "before the test script step at line 5 ('wait polls 1') was played" },
        };
        writeSeasonedConfig();
        for ( const Case & c : cases ) {
            const kit::ProgramOutcome run = startScripted( kit::ProgramScript().line( c.script ), c.withData ? std::optional<std::string>( dataset() ) : std::nullopt );
            EXPECT_EQ( run.exitCode, 3 ) << c.what << "\n" << kit::joinedLines( run.errorLines );
            EXPECT_EQ( startupErrorsWith( run, c.error ), 1u ) << c.what << "\n" << kit::joinedLines( run.errorLines );
        }

        const kit::ProgramOutcome missing = start( {}, std::nullopt, { { "NORVANE_TEST_SCRIPT", scratch( "absent.txt" ) } } );
        EXPECT_EQ( missing.exitCode, 3 );
        EXPECT_EQ( startupErrorsWith( missing, "absent.txt cannot be read" ), 1u ) << kit::joinedLines( missing.errorLines );
    }

    TEST_F( Startup, ScriptWaitsForTheListingAndQuitsThroughTheQuestion )
    {
        writeSeasonedConfig( true );
        // Escape asks; the first answer is NO, the second YES. Each answer waits for the question's own line; the
        // menu lists itself once, when it opens.
        kit::ProgramScript script;
        script.waitMode( 2 ).waitText( "Press Escape to Quit the game." ).key( 27 );
        script.waitText( "Are you sure you want to quit?" ).key( 27 );
        script.waitPolls( 3 ).key( 27 );
        script.waitText( "Are you sure you want to quit?" ).key( 13 );
        const kit::ProgramOutcome run = startScripted( script, dataset() );
        EXPECT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
        size_t questions = 0;
        for ( const std::string & line : run.errorLines ) {
            questions += line == "Are you sure you want to quit?" ? 1 : 0;
        }
        EXPECT_EQ( questions, 2u ) << kit::joinedLines( run.errorLines );

        // A text that never comes fails the wait by its budget.
        kit::ProgramScript stuck;
        stuck.waitMode( 2 ).waitText( "No such line", 40 );
        const kit::ProgramOutcome failed = startScripted( stuck, dataset() );
        EXPECT_EQ( failed.exitCode, 3 ) << kit::joinedLines( failed.errorLines );
        EXPECT_EQ( startupErrorsWith( failed, "line 2 ('wait 40 text No such line') was not met within 40 polls" ), 1u )
            << kit::joinedLines( failed.errorLines );
    }

    TEST_F( Startup, DigestOfTheFinalStateRepeatsAndFollowsTheSettings )
    {
        const auto digest = [this]( const std::string & name ) {
            const std::string path = scratch( name );
            const kit::ProgramOutcome run = startAndQuit( {}, { { "NORVANE_TEST_DIGEST", path } } );
            EXPECT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
            return walkDigestOf( path );
        };

        writeSeasonedConfig();
        const std::map<std::string, std::string> first = digest( "first" );
        for ( const char * key : { "world", "settings", "game-over", "campaign", "high-scores", "map", "difficulty", "day" } ) {
            EXPECT_EQ( first.count( key ), 1u ) << key;
        }
        // No game was played: no map, no players.
        EXPECT_EQ( first.at( "map" ), "" );
        EXPECT_EQ( first.at( "day" ), "0" );
        // Nothing of a run's own time or place reaches it, nor what was drawn before the seed was set.
        EXPECT_EQ( digest( "second" ), first );

        // Other game options: only the settings part changes.
        kit::SettingsBinary options;
        options.options = { 0x1000, 0x8, 0x10000, 0x200 };
        ASSERT_TRUE( kit::writeFile( binaryFile(), kit::settingsBinary( options ) ) );
        std::map<std::string, std::string> changed = digest( "third" );
        EXPECT_NE( changed["settings"], first.at( "settings" ) );
        changed["settings"] = first.at( "settings" );
        EXPECT_EQ( changed, first );

        // A high-score table: its rows count, the times they were won at do not.
        EXPECT_EQ( first.at( "high-scores" ), "none" );
        const std::string scores = configFile().substr( 0, configFile().rfind( '/' ) ) + "/files/save/norvane.hgs";
        kit::HighScoreFile table;
        table.rows = { { "Aldra", "Dunmere Crossing", 1000, 40, 150 }, { "Bren", "Cold Marches", 2000, 90, 80 } };
        ASSERT_TRUE( kit::writeHighScoreFile( scores, table ) );
        const std::string withTable = digest( "scores" ).at( "high-scores" );
        EXPECT_NE( withTable, "none" );
        table.rows[0].time = 5555;
        table.rows[1].time = 7777;
        ASSERT_TRUE( kit::writeHighScoreFile( scores, table ) );
        EXPECT_EQ( digest( "later_scores" ).at( "high-scores" ), withTable );
        table.rows[1].days = 91;
        ASSERT_TRUE( kit::writeHighScoreFile( scores, table ) );
        EXPECT_NE( digest( "other_scores" ).at( "high-scores" ), withTable );
    }

    TEST( StartupRules, SoundStartsWithSixteenChannelsAtTheConfiguredVolumes )
    {
        const kit::AudioDevice device;
        ASSERT_TRUE( Audio::isValid() );
        Mixer::SetChannels( 4 );
        Game::initSound();
        EXPECT_EQ( Mixer::getChannelCount(), 16 );
        EXPECT_EQ( Mixer::Volume( -1, 0 ), Game::mixerVolume( 6 ) );
        EXPECT_EQ( Music::Volume( 0 ), Game::mixerVolume( 6 ) );
    }
} // namespace

namespace {
    const std::vector<std::string> walkMenuListing = { "----------",
                                                       "Main Menu",
                                                       "",
                                                       "Press N to choose New Game.",
                                                       "Press L to choose Load previously saved game.",
                                                       "Press H to show High Scores.",
                                                       "Press C to show Credits.",
                                                       "Press T to open Game Settings.",
                                                       "Press Escape to Quit the game.",
                                                       "----------" };

    const std::vector<std::string> walkQuitQuestion
        = { "----------", "Are you sure you want to quit?", "Press Enter to choose YES.", "Press Escape to choose NO.", "----------" };

    TEST_F( Walk, FirstRunLeadsThroughTheFirstStepsToTheMenuAndQuits )
    {
        // Only text support set: everything else is the first run's default, the intro on.
        ASSERT_TRUE( kit::writeTextFile( userFolder() + "/norvane.cfg", "text support mode = on\n" ) );

        kit::ProgramScript script;
        // The team screen and the intro, each cut short by a key; the language chooser takes the highlighted one.
        script.waitPolls( 30 ).key( 13 ).waitPolls( 30 ).key( 13 );
        script.waitText( "Greetings!" ).key( 13 );
        // The resolution chooser keeps its size.
        script.waitPolls( 30 ).key( 13 );
        script.waitText( "Please Remember" ).key( 13 );
        script.waitText( "Press Escape to Quit the game." ).key( 'c' );
        script.waitMode( 6 ).waitPolls( 30 ).key( 13 );
        script.waitMode( 2 ).key( 27 );
        script.waitText( "Are you sure you want to quit?" ).key( 27 );
        script.waitPolls( 3 ).key( 27 );
        script.waitText( "Are you sure you want to quit?" ).key( 13 );
        const kit::ProgramOutcome run = play( script );
        ASSERT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );

        std::vector<std::string> expected = { startupCaption,
                                              "----------",
                                              "Greetings!",
                                              "",
                                              "",
                                              "Welcome to Norvane! Before starting the game please choose game resolution.",
                                              "Press Enter to choose OK.",
                                              "----------",
                                              "----------",
                                              "Please Remember",
                                              "",
                                              "",
                                              "You can always change game resolution by clicking on the door on the left side of main menu.",
                                              "",
                                              "To switch between windowed and full screen modes",
                                              "press F4 key on the keyboard.",
                                              "",
                                              "Enjoy the game!",
                                              "Press Enter to choose OK.",
                                              "----------" };
        // The menu lists itself when it opens, and again after the credits.
        for ( int i = 0; i < 2; ++i ) {
            expected.insert( expected.end(), walkMenuListing.begin(), walkMenuListing.end() );
        }
        for ( int i = 0; i < 2; ++i ) {
            expected.insert( expected.end(), walkQuitQuestion.begin(), walkQuitQuestion.end() );
        }
        EXPECT_EQ( listing( run ), expected ) << kit::joinedLines( run.errorLines );

        // The language chooser tries every language with letters; one without a catalogue is simply not offered.
        EXPECT_EQ( startupErrorsWith( run, "Translation file" ), 0u ) << kit::joinedLines( run.errorLines );

        const std::string config = startupFileText( userFolder() + "/norvane.cfg" );
        EXPECT_EQ( configValue( config, "first time game run" ), "off" ) << config;
    }

    TEST_F( Walk, SecondRunGoesStraightToTheMenuWithTheUsersKeys )
    {
        std::string config = startupConfigLine( startupDefaults(), "first time game run", "off" );
        config = startupConfigLine( config, "show game intro", "off" );
        config = startupConfigLine( config, "text support mode", "on" );
        ASSERT_TRUE( kit::writeTextFile( userFolder() + "/norvane.cfg", config ) );
        // X opens the credits instead of C.
        ASSERT_TRUE( kit::writeTextFile( userFolder() + "/norvane.key", "# the user's keys\nbutton credits = 120\n" ) );

        kit::ProgramScript script;
        script.waitMode( 2 ).key( 'c' ).waitPolls( 10 ).key( 'x' );
        script.waitMode( 6 ).waitPolls( 30 ).key( 13 );
        // F4 switches to full screen and writes it down at once; closing the window asks the quit question.
        script.waitMode( 2 ).key( 0x4000003D ).waitPolls( 3 ).close();
        script.waitText( "Are you sure you want to quit?" ).key( 13 );
        const kit::ProgramOutcome run = play( script );
        ASSERT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );

        std::vector<std::string> expected = { startupCaption };
        std::vector<std::string> menu = walkMenuListing;
        menu[6] = "Press X to show Credits.";
        for ( int i = 0; i < 2; ++i ) {
            expected.insert( expected.end(), menu.begin(), menu.end() );
        }
        expected.insert( expected.end(), walkQuitQuestion.begin(), walkQuitQuestion.end() );
        EXPECT_EQ( listing( run ), expected ) << kit::joinedLines( run.errorLines );
        EXPECT_EQ( configValue( startupFileText( userFolder() + "/norvane.cfg" ), "fullscreen" ), "on" );
    }
} // namespace

namespace {
    TEST_F( MenuWalk, NewStandardGameStartsTheAdventureOnTheChosenMap )
    {
        writeWalkConfig( userFolder() );
        kit::ProgramScript script;
        // N, S: the map list leads to the scenario screen; Enter starts the game on its first map.
        script.waitMode( 2 ).key( 'n' ).waitMode( 3 ).key( 's' );
        script.waitMode( 18 ).waitPolls( 30 ).key( 13 );
        // The adventure screen's first turn: Escape asks to quit, YES ends the program.
        script.waitMode( 20 ).waitPolls( 60 ).key( 27 ).waitText( "Are you sure you want to quit?" ).key( 13 );
        const kit::ProgramOutcome run = play( script );
        EXPECT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
    }

    TEST_F( MenuWalk, BattleOnlyGoesThroughTheMultiPlayerMenuAndBack )
    {
        writeWalkConfig( userFolder() );
        kit::ProgramScript script;
        // N, B: the multi-player menu; H: the battle-only setup, left with Escape for the main menu.
        script.waitMode( 2 ).key( 'n' ).waitMode( 3 ).key( 'b' ).waitMode( 11 ).key( 'h' );
        script.waitMode( 12 ).waitPolls( 30 ).key( 27 );
        quitFromMainMenu( script );
        const kit::ProgramOutcome run = play( script );
        EXPECT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
    }

    TEST_F( MenuWalk, WithoutMapsTheScenarioScreenSaysSoAndGoesBack )
    {
        writeWalkConfig( userFolder() );
        std::filesystem::remove_all( dataFolder() + "/maps" );
        kit::ProgramScript script;
        script.waitMode( 2 ).key( 'n' ).waitMode( 3 ).key( 's' );
        script.waitText( "No maps available!" ).key( 13 );
        quitFromMainMenu( script );
        const kit::ProgramOutcome run = play( script );
        EXPECT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
    }
} // namespace
