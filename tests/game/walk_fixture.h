// The real program walked through its screens by a script: a data set, a home and a
// working folder of the test's own, a configuration of a user who has run the game
// before, and the helpers the walks share (the listing without the error lines, the
// digest of the final state, the quit from the main menu).
#pragma once

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_dataset.h"
#include "kit_filemenu_sheets.h"
#include "kit_files.h"
#include "kit_program_script.h"
#include "kit_scenarioinfo_sheets.h"
#include "settings.h"

namespace {
    inline std::string walkFileText( const std::string & path )
    {
        const std::vector<uint8_t> bytes = kit::readFile( path );
        return { bytes.begin(), bytes.end() };
    }

    inline std::string walkConfigLine( std::string text, const std::string & key, const std::string & value )
    {
        const size_t start = text.find( "\n" + key + " = " ) + 1;
        const size_t end = text.find( '\n', start );
        return text.replace( start, end - start, key + " = " + value );
    }

    // The digest file of a run: each line's first word and the rest of the line.
    inline std::map<std::string, std::string> walkDigestOf( const std::string & path )
    {
        std::map<std::string, std::string> values;
        std::istringstream lines( walkFileText( path ) );
        for ( std::string line; std::getline( lines, line ); ) {
            const size_t space = line.find( ' ' );
            values[line.substr( 0, space )] = space == std::string::npos ? "" : line.substr( space + 1 );
        }
        return values;
    }

    // A user who has run the game before, without the intro, with the text-support listings.
    inline void writeWalkConfig( const std::string & folder )
    {
        std::string config = walkFileText( std::string( NORVANE_TEST_DATA_DIR ) + "/../rules/norvane_defaults.cfg" );
        config = walkConfigLine( config, "first time game run", "off" );
        config = walkConfigLine( config, "show game intro", "off" );
        config = walkConfigLine( config, "text support mode", "on" );
        ASSERT_TRUE( kit::writeTextFile( folder + "/norvane.cfg", config ) );
    }

    // The scenario screen at 640 x 480: its panel centred, the difficulty marks at y 91 of it (each mark's left edge
    // given), and the player rows of `count` columns (colour icons and their names from y 202, class icons from y 282;
    // a column's place from the left is (6 - count) * w / (2 * count) + i * 6 * w / count for icons w wide).
    constexpr int32_t walkPanelX = ( 640 - kit::setupPanelWidth ) / 2;
    constexpr int32_t walkPanelY = ( 480 - kit::setupPanelHeight ) / 2;
    constexpr int32_t walkColumnMiddle( const int index, const int count )
    {
        return walkPanelX + 24 + ( 6 - count ) * kit::setupColourWidth / ( 2 * count ) + index * kit::setupColourWidth * 6 / count +
               kit::setupColourWidth / 2;
    }
    constexpr int32_t walkColourY = walkPanelY + 202 + kit::setupColourHeight / 2;
    // The name is drawn under the colour icon; a click there renames.
    constexpr int32_t walkNameY = walkPanelY + 202 + kit::setupColourHeight + 4;
    constexpr int32_t walkRaceY = walkPanelY + 282 + kit::setupColourHeight / 2;
    constexpr int32_t walkMarkX( const int32_t left )
    {
        return walkPanelX + left + kit::setupMarkWidth / 2;
    }
    constexpr int32_t walkMarkY = walkPanelY + 91 + kit::setupMarkHeight / 2;

    // The file menu ("f") at 640 x 480: its panel is centred beside a border allowance of 16 pixels, and Save Game
    // lies at (62, 107) in it.
    constexpr int32_t walkSaveButtonX = ( 640 - kit::fileMenuWidth - 16 ) / 2 + 62 + kit::fileMenuButtonWidth / 2;
    constexpr int32_t walkSaveButtonY = ( 480 - kit::fileMenuHeight ) / 2 + 107 + kit::fileMenuButtonHeight / 2;

    // On the adventure screen: saves through the file menu under a typed name. The proposed name goes first (thirty
    // strokes of Backspace are more than it has), and the program's word that the game was saved is answered. Ends on
    // the adventure screen.
    inline kit::ProgramScript & walkSaveAs( kit::ProgramScript & script, const std::string & name )
    {
        script.key( 'f' ).waitPolls( 20 ).click( walkSaveButtonX, walkSaveButtonY ).waitPolls( 30 );
        for ( int i = 0; i < 30; ++i ) {
            script.key( 8 );
        }
        return script.text( name ).key( 13 ).waitText( "Game saved successfully." ).key( 13 ).waitPolls( 10 );
    }

    // After a victory's text: OK, a key ends the victory video, and the high-score screen asks the name, pre-filled
    // with "Unknown Hero" (twelve letters to erase). Ends with the table shown.
    inline kit::ProgramScript & walkVictoryToTable( kit::ProgramScript & script, const std::string & name )
    {
        script.key( 13 ).waitPolls( 60 ).key( 13 );
        script.waitMode( 5 ).waitPolls( 30 );
        for ( int i = 0; i < 12; ++i ) {
            script.key( 8 );
        }
        return script.text( name ).key( 13 ).waitPolls( 30 );
    }

    // Escape in the main menu, and YES to the question.
    inline kit::ProgramScript & quitFromMainMenu( kit::ProgramScript & script )
    {
        return script.waitMode( 2 ).key( 27 ).waitText( "Are you sure you want to quit?" ).key( 13 );
    }

    // On the adventure screen: Escape, and YES to the question.
    inline kit::ProgramScript & walkQuitInGame( kit::ProgramScript & script )
    {
        return script.key( 27 ).waitText( "Are you sure you want to quit?" ).key( 13 );
    }

    // From the new-game menu: Standard; on the scenario screen the chooser ("s") takes the map `row` rows below the
    // first, and Enter starts the game with the screen's defaults. Ends on the adventure screen, ready for the first
    // human turn.
    inline kit::ProgramScript & walkNewStandardGame( kit::ProgramScript & script, const int row = 0 )
    {
        constexpr int32_t down = 0x40000051;
        script.waitMode( 3 ).key( 's' ).waitMode( 18 ).waitPolls( 30 ).key( 's' ).waitPolls( 30 );
        for ( int i = 0; i < row; ++i ) {
            script.key( down ).waitPolls( 5 );
        }
        script.key( 13 ).waitPolls( 30 ).key( 13 );
        return script.waitMode( 20 ).waitPolls( 60 );
    }

    // The same from the main menu.
    inline kit::ProgramScript & walkStartStandardGame( kit::ProgramScript & script, const int row = 0 )
    {
        script.waitMode( 2 ).key( 'n' );
        return walkNewStandardGame( script, row );
    }

    // Main menu, Load Game and the list of the type: Enter there loads its first file.
    inline kit::ProgramScript & walkOpenLoadList( kit::ProgramScript & script, const int32_t gameType )
    {
        script.waitMode( 2 ).key( 'l' ).waitMode( 4 ).waitPolls( 10 );
        switch ( gameType ) {
            case Settings::TYPE_CAMPAIGN:
                script.key( 'c' ).waitMode( 15 );
                break;
            case Settings::TYPE_HOTSEAT:
                script.key( 'm' ).waitMode( 16 ).waitPolls( 10 ).key( 'h' ).waitMode( 17 );
                break;
            default:
                script.key( 's' ).waitMode( 14 );
                break;
        }
        return script.waitPolls( 30 );
    }

    // Main menu, Load Game, the list of the type, Enter on its only file: ends on the loaded game's adventure screen.
    inline kit::ProgramScript & walkLoadOnlySave( kit::ProgramScript & script, const int32_t gameType )
    {
        walkOpenLoadList( script, gameType ).key( 13 ).waitMode( 20 );
        if ( gameType == Settings::TYPE_HOTSEAT ) {
            // The screen is handed over to the player whose turn it is.
            script.waitText( "Lady Wren player's turn." ).key( 13 );
        }
        return script.waitPolls( 60 );
    }

    // From the adventure screen: Load Game, Yes, and Escape from the load menu to the main menu.
    inline kit::ProgramScript & walkLeaveForMainMenu( kit::ProgramScript & script )
    {
        script.key( 'l' ).waitText( "Are you sure you want to load a new game? (Your current game will be lost.)" ).key( 13 );
        return script.waitMode( 4 ).waitPolls( 10 ).key( 27 ).waitMode( 2 );
    }

    // What comes to the program at a chosen moment of a script: nothing, a window close, or a signal.
    enum class WalkInterruption
    {
        none,
        close,
        interrupt,
        terminate
    };

    inline const char * walkInterruptionName( const WalkInterruption interruption )
    {
        switch ( interruption ) {
            case WalkInterruption::close:
                return "close";
            case WalkInterruption::interrupt:
                return "interrupt";
            case WalkInterruption::terminate:
                return "termination";
            case WalkInterruption::none:
                break;
        }
        return "nothing";
    }

    inline kit::ProgramScript & walkInterrupt( kit::ProgramScript & script, const WalkInterruption interruption )
    {
        switch ( interruption ) {
            case WalkInterruption::close:
                return script.close();
            case WalkInterruption::interrupt:
                return script.signal( SIGINT );
            case WalkInterruption::terminate:
                return script.signal( SIGTERM );
            case WalkInterruption::none:
                break;
        }
        return script;
    }

    // The data set of the kit's tool: the archives, the intro video, two language catalogues, and the maps and videos
    // of the walks.
    class Walk : public testing::Test
    {
    protected:
        void SetUp() override
        {
            const kit::ProgramOutcome made = kit::runProgram( NORVANE_MAKE_DATASET, { _data.path() }, _work.path(), {} );
            ASSERT_EQ( made.exitCode, 0 ) << kit::joinedLines( made.errorLines );
            ASSERT_TRUE( kit::makeDirs( userFolder() ) );
        }

        // `extra` adds to or replaces the environment of the run (a seed, a digest file); a `launcher` (a program and
        // its first arguments) starts the program, as `env` or a shell would.
        kit::ProgramOutcome play( const kit::ProgramScript & script, const std::map<std::string, std::optional<std::string>> & extra = {},
                                  const std::vector<std::string> & launcher = {} )
        {
            const std::string path = _work.file( "script" + std::to_string( _runs++ ) + ".txt" );
            EXPECT_TRUE( script.write( path ) );
            std::map<std::string, std::optional<std::string>> env = { { "HOME", _home.path() },
                                                                      { "APPDATA", std::nullopt },
                                                                      { "NORVANE_DATA", _data.path() },
                                                                      { "SDL_VIDEODRIVER", "dummy" },
                                                                      { "SDL_AUDIODRIVER", "dummy" },
                                                                      { "NORVANE_TEST_KEY_AFTER_POLLS", std::nullopt },
                                                                      { "NORVANE_TEST_WAITING_MARK", std::nullopt },
                                                                      { "NORVANE_TEST_SCRIPT", path },
                                                                      { "NORVANE_TEST_CLOCK_STEP", "10" },
                                                                      { "NORVANE_TEST_SEED", std::nullopt },
                                                                      { "NORVANE_TEST_DIGEST", std::nullopt } };
            for ( const auto & [name, value] : extra ) {
                env[name] = value;
            }
            std::vector<std::string> arguments( launcher.empty() ? launcher.begin() : launcher.begin() + 1, launcher.end() );
            if ( !launcher.empty() ) {
                arguments.push_back( NORVANE_PROGRAM );
            }
            kit::ProgramOutcome run =
                kit::runProgram( launcher.empty() ? NORVANE_PROGRAM : launcher.front(), arguments, _work.path(), env );
            EXPECT_EQ( run.failure, "" );
            return run;
        }

        std::string userFolder() const { return _home.path() + "/.norvane"; }
        std::string saveFolder() const { return userFolder() + "/files/save"; }
        // The names of the saved files, sorted.
        std::vector<std::string> savedFiles() const
        {
            std::vector<std::string> names;
            for ( const auto & entry : std::filesystem::directory_iterator( saveFolder() ) ) {
                names.push_back( entry.path().filename().string() );
            }
            std::sort( names.begin(), names.end() );
            return names;
        }
        std::string dataFolder() const { return _data.path(); }
        std::string scratch( const std::string & name ) const { return _work.file( name ); }

        // What the program listed, without the error lines (they carry the time of day).
        static std::vector<std::string> listing( const kit::ProgramOutcome & run )
        {
            std::vector<std::string> lines;
            for ( const std::string & line : run.errorLines ) {
                if ( !kit::contains( line, ": [ERROR]\t" ) ) {
                    lines.push_back( line );
                }
            }
            return lines;
        }

        // How many listed lines are exactly `text`.
        static size_t listed( const kit::ProgramOutcome & run, const std::string & text )
        {
            size_t count = 0;
            for ( const std::string & line : listing( run ) ) {
                count += line == text ? 1 : 0;
            }
            return count;
        }

        static std::string configValue( const std::string & text, const std::string & key )
        {
            const size_t start = text.find( "\n" + key + " = " );
            if ( start == std::string::npos ) {
                return "";
            }
            const size_t value = start + key.size() + 4;
            return text.substr( value, text.find( '\n', value ) - value );
        }

    private:
        kit::TempDir _data;
        kit::TempDir _home;
        kit::TempDir _work;
        int _runs{ 0 };
    };

    // The walks through the menus alone need no intro and no second language: the kit's own data set, made in the
    // test's process, serves them.
    class MenuWalk : public Walk
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE( kit::makeDataset( dataFolder() ) );
            ASSERT_TRUE( kit::makeDirs( userFolder() ) );
        }
    };
} // namespace
