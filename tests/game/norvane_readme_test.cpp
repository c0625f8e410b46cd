// The README read as a newcomer reads it: the commands it gives name scripts and tools
// that exist where it says, and what it says of the program's files and of the kit's
// data set is what the real program does.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_highscores.h"
#include "kit_files.h"
#include "kit_program_script.h"
#include "walk_fixture.h"

namespace {
    std::string readmeText()
    {
        return walkFileText( std::string( NORVANE_TEST_DATA_DIR ) + "/../../README.md" );
    }

    // The lines of the README's command blocks (indented by four spaces), without the indent.
    std::vector<std::string> readmeCommands()
    {
        std::vector<std::string> commands;
        std::istringstream lines( readmeText() );
        for ( std::string line; std::getline( lines, line ); ) {
            if ( line.rfind( "    ", 0 ) == 0 && line.find_first_not_of( ' ' ) != std::string::npos ) {
                commands.push_back( line.substr( 4 ) );
            }
        }
        return commands;
    }

    // The README wraps its prose at a fixed width: a claim is looked for with its line breaks taken as spaces.
    std::string readmeProse()
    {
        std::string text = readmeText();
        for ( char & c : text ) {
            c = c == '\n' ? ' ' : c;
        }
        std::string folded;
        for ( const char c : text ) {
            if ( c != ' ' || folded.empty() || folded.back() != ' ' ) {
                folded.push_back( c );
            }
        }
        return folded;
    }

    bool isExecutableFile( const std::string & path )
    {
        struct stat info
        {};
        return stat( path.c_str(), &info ) == 0 && S_ISREG( info.st_mode ) && ( info.st_mode & S_IXUSR ) != 0;
    }

    TEST( Readme, CommandsNameScriptsThatExistAndTheToolWhereTheBuildPutsIt )
    {
        const std::vector<std::string> commands = readmeCommands();
        ASSERT_FALSE( commands.empty() );

        const std::string top = std::string( NORVANE_TEST_DATA_DIR ) + "/../../";
        size_t scripts = 0;
        for ( const std::string & command : commands ) {
            std::istringstream words( command );
            for ( std::string word; words >> word; ) {
                if ( word.rfind( "scripts/", 0 ) == 0 ) {
                    EXPECT_TRUE( isExecutableFile( top + word ) ) << command;
                    ++scripts;
                }
            }
        }
        EXPECT_GE( scripts, 2u ) << "the build-and-run and the test commands";

        // The program lies at the top of its build tree; the data set tool's place below that top is the one the
        // README gives below its own tree, build/kit.
        const std::string program = NORVANE_PROGRAM;
        const std::string tool = NORVANE_MAKE_DATASET;
        const std::string tree = program.substr( 0, program.rfind( '/' ) + 1 );
        ASSERT_EQ( tool.rfind( tree, 0 ), 0u );
        const std::string readmeTool = "build/kit/" + tool.substr( tree.size() );
        size_t toolRuns = 0;
        for ( const std::string & command : commands ) {
            if ( kit::contains( command, "make_dataset " ) && !kit::contains( command, "--target" ) ) {
                EXPECT_EQ( command.rfind( readmeTool + " ", 0 ), 0u ) << command;
                ++toolRuns;
            }
        }
        EXPECT_GE( toolRuns, 2u ) << "into a folder of its own, and into the per-user folder";
    }

    TEST( Readme, TellsWhenEachPreferencesFileIsWritten )
    {
        const std::string prose = readmeProse();
        EXPECT_TRUE( kit::contains( prose, "A run that finds none writes one with the defaults as it starts" ) );
        EXPECT_TRUE( kit::contains( prose, "when the battle or the system options window closes after a change" ) );
        EXPECT_FALSE( kit::contains( prose, "screens that change a preference write it again at once" ) );
        // What the panel-positions walk (norvane_panel_positions_test) holds the program to.
        EXPECT_TRUE( kit::contains( prose, "It is written when the program ends, inside a game or not, so what the player sets during a "
                                           "game, new or loaded (a panel dragged elsewhere, a game option), is kept whichever way the "
                                           "game is left" ) );
        EXPECT_FALSE( kit::contains( prose, "except when it ends inside a game loaded from a saved file" ) );
        // What the loaded-options walk (norvane_loaded_options_test) holds the program to.
        EXPECT_TRUE( kit::contains( prose, "which never replace the player's own: the file always holds the player's" ) );
        EXPECT_FALSE( kit::contains( prose, "the first run writes both" ) );
        // What the start-up runs (norvane_startup_test) hold the program to.
        EXPECT_TRUE( kit::contains( prose, "waits for a key, a click or the window's close" ) );
        EXPECT_TRUE( kit::contains( prose, "writes the size the display opened at when the display refuses the configured one" ) );
        // What the signal walks (norvane_signals_test) and the watcher's tests (end_signals_test) hold the program to.
        EXPECT_TRUE( kit::contains( prose, "Ctrl-C or a termination signal is answered once, by the first screen that can answer it." ) );
        EXPECT_TRUE( kit::contains( prose,
                                    "Outside a game (start-up, the first run's windows, the main menu and every screen opened from it) "
                                    "it ends the program at once, without the question to quit; a first run cut short so writes none "
                                    "of its answers, and the next start runs it again." ) );
        EXPECT_TRUE( kit::contains( prose, "A declined question forgets the signal and every one that came while it was open, and the run "
                                           "goes on as if none had come." ) );
        EXPECT_TRUE( kit::contains( prose, "the computer's turn, which plays on in full" ) );
        EXPECT_TRUE( kit::contains( prose, "the name entry and the high scores after a win, a campaign's completion screens), which write "
                                           "the score and the campaign's progress as the player completes them" ) );
        EXPECT_TRUE( kit::contains( prose, "A window close in a game is kept as a signal is wherever no person's turn is on the adventure "
                                           "screen, from the end of a turn to the next person's turn and through a whole battle, and is "
                                           "asked as soon as the player is back there" ) );
        EXPECT_FALSE( kit::contains( prose, "on the player's next turn on the adventure screen" ) );
        EXPECT_TRUE( kit::contains( prose, "The screens that follow loading a completed campaign scenario's save from the main menu keep a "
                                           "signal as the campaign's completion screens do: its completion, its end videos, and after the "
                                           "last scenario the credits and the high scores." ) );
        EXPECT_TRUE( kit::contains( prose, "nothing one game was asked reaches the next" ) );
        EXPECT_FALSE( kit::contains( prose, "a declined question forgets the signal, and the run goes on" ) );
        EXPECT_TRUE( kit::contains( prose, "A signal that the program was started with ignored stays ignored" ) );
        EXPECT_TRUE( kit::contains( prose, "ends it by the signal's own default action, with no line" ) );
        EXPECT_FALSE( kit::contains( prose, "that comes during start-up or at the main menu ends the program there" ) );
        // What scripts/test and tests/CMakeLists.txt do: the second tree is not the player's build, the programs' own
        // sources are not optimised in either tree, and each test program runs whole.
        EXPECT_TRUE( kit::contains( prose, "Both trees compile the libraries, the program, the test kit, the test programs' shared entry "
                                           "point (`tests/main`) and the fuzz targets at -O2, so that the warnings that need the optimiser "
                                           "are seen, and the sources of each test folder (`tests/<folder>`) and of the benchmark program "
                                           "at -O0" ) );
        EXPECT_FALSE( kit::contains( prose, "the test and benchmark programs' own sources at -O0" ) );
        EXPECT_TRUE( kit::contains( prose, "CTest runs each test program whole: all its tests in one process, in a shuffled order whose "
                                           "seed gtest prints" ) );
        EXPECT_FALSE( kit::contains( prose, "builds every target again with GCC at -O2" ) );
        EXPECT_FALSE( kit::contains( prose, "optimised as a player's build is" ) );

        // The usage text ends the program before its window: the text file is there from the start, the binary one
        // from the end of the run.
        kit::TempDir home;
        kit::TempDir work;
        const kit::ProgramOutcome run =
            kit::runProgram( NORVANE_PROGRAM, { "-h" }, work.path(),
                             { { "HOME", home.path() }, { "APPDATA", std::nullopt }, { "NORVANE_DATA", std::nullopt } } );
        ASSERT_EQ( run.failure, "" );
        EXPECT_EQ( run.exitCode, 0 );
        EXPECT_FALSE( kit::readFile( home.path() + "/.norvane/norvane.cfg" ).empty() );
        EXPECT_EQ( kit::readFile( home.path() + "/.norvane/norvane.bin" ).size(), 50u );
    }

    // The kit's data set made in the per-user folder, as the README shows, and the program started without
    // NORVANE_DATA.
    class ReadmeWalk : public Walk
    {
    protected:
        void SetUp() override
        {
            const kit::ProgramOutcome made = kit::runProgram( NORVANE_MAKE_DATASET, { "--expansion", userFolder() }, scratch( "" ), {} );
            ASSERT_EQ( made.exitCode, 0 ) << kit::joinedLines( made.errorLines );
            writeWalkConfig( userFolder() );
        }
    };

    TEST_F( ReadmeWalk, SavesOfTheDataSetInThePerUserFolderFillTheLoadListsAndAreRefused )
    {
        const std::string prose = readmeProse();
        EXPECT_TRUE( kit::contains(
            prose, "They fill the load lists (names, maps, dates) but hold no game, so loading one is refused with a message" ) );
        EXPECT_FALSE( kit::contains( prose, "saved games enough to reach every screen" ) );
        EXPECT_TRUE( kit::contains( prose, "The tool also writes seven saved-game headers into `files/save/`" ) );
        EXPECT_TRUE( kit::contains( prose, "which the standard list leaves out with an error line each time it opens" ) );

        // The seven files the README names, by their extensions.
        EXPECT_EQ( savedFiles(), ( std::vector<std::string>{ "Damaged_0005.sav", "Duel_0001.savm", "Hotseat_0001.savh", "Hotseat_0009.SavH",
                                                             "Ironvale_0042.savc", "Meadow_0003.sav", "Meadow_0017.SAV" } ) );

        // Load Game, Standard: the chooser opens on the data set's newest standard game, and Enter tries to load it.
        kit::ProgramScript script;
        script.waitMode( 2 ).key( 'l' ).waitMode( 4 ).waitPolls( 10 ).key( 's' ).waitPolls( 30 ).key( 13 );
        script.waitText( "The saved game could not be loaded. The file is damaged or incomplete." ).key( 13 );
        script.waitMode( 4 ).waitPolls( 10 ).key( 27 );
        quitFromMainMenu( script );
        const kit::ProgramOutcome run = play( script, { { "NORVANE_DATA", std::nullopt } } );
        EXPECT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
        EXPECT_EQ( listed( run, "No save files to load." ), 0u ) << kit::joinedLines( run.errorLines );
        // The standard list opened once: the damaged header was told once.
        EXPECT_EQ( std::count_if( run.errorLines.begin(), run.errorLines.end(),
                                  []( const std::string & line ) { return kit::contains( line, "Damaged_0005.sav" ); } ),
                   1 )
            << kit::joinedLines( run.errorLines );
    }

    // The rows of a high-score table without the moment each was registered.
    std::vector<std::string> readmeScoreRows( const HGSData & table )
    {
        std::vector<std::string> rows;
        for ( const hgs_t & entry : table.entries() ) {
            rows.push_back( entry.player + " / " + entry.land + " / " + std::to_string( entry.days ) + " / " +
                            std::to_string( entry.rating ) );
        }
        return rows;
    }

    // A damaged high-score table: one error line naming it when the table is shown, and the built-in table in its
    // place, the one a fresh install gets.
    TEST_F( ReadmeWalk, ADamagedHighScoreTableIsReplacedByTheBuiltInOneWhenShown )
    {
        EXPECT_TRUE( kit::contains(
            readmeProse(), "a damaged one is replaced by the built-in table when the table is shown, after one error line naming it" ) );

        const std::string path = saveFolder() + "/norvane.hgs";
        ASSERT_TRUE( kit::writeFile( path, { 'n', 'o', 't', ' ', 'a', ' ', 't', 'a', 'b', 'l', 'e' } ) );
        kit::ProgramScript script;
        script.waitMode( 2 ).key( 'h' ).waitMode( 5 ).waitPolls( 30 ).key( 27 );
        quitFromMainMenu( script );
        const kit::ProgramOutcome run = play( script, { { "NORVANE_DATA", std::nullopt } } );
        EXPECT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
        EXPECT_EQ( std::count_if( run.errorLines.begin(), run.errorLines.end(),
                                  []( const std::string & line ) { return kit::contains( line, "norvane.hgs" ); } ),
                   1 )
            << kit::joinedLines( run.errorLines );

        HGSData replaced;
        ASSERT_TRUE( replaced.Load( path ) );
        HGSData builtIn;
        builtIn.populateHighScoresStandard();
        EXPECT_FALSE( builtIn.entries().empty() );
        EXPECT_EQ( readmeScoreRows( replaced ), readmeScoreRows( builtIn ) );
    }
} // namespace
