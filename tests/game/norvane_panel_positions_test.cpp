// What the player sets during a game is the player's own whichever way the game is
// left: the real program, with the interface hidden, shows the radar, drags it by its
// top strip to another place, leaves a new or a loaded game by the file menu's New Game,
// by the main menu or by quitting inside it, and "norvane.bin" holds the dropped radar
// and the other panels where they stood, with the player's own option sets even where
// the loaded game carried others.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "kit_config.h"
#include "kit_filemenu_sheets.h"
#include "kit_files.h"
#include "kit_program_script.h"
#include "kit_saved_game.h"
#include "math_base.h"
#include "settings.h"
#include "walk_fixture.h"

namespace panel_positions_test {
    namespace {
        constexpr int32_t returnKey = 13;
        constexpr int32_t escapeKey = 27;

        // The floating panels are 144 pixels wide inside a 16-pixel frame; the radar is square, the icons panel 64
        // high with the interface hidden, the buttons and the status 72. Every place below keeps a whole panel on
        // the 640 x 480 screen, so none is pushed back in as it is laid out.
        constexpr int32_t frame = 16;
        constexpr norvane::Point radarPlace{ 40, 60 };
        // Taken 8 pixels into the top strip, the radar is dropped this far away.
        constexpr norvane::Point radarGrip{ radarPlace.x + 50, radarPlace.y + frame / 2 };
        constexpr norvane::Point radarMove{ 200, 120 };

        // The player's own file: the hidden interface and one more game option, one option of each other set, and
        // the four panels placed.
        kit::SettingsBinary playersOwnFile()
        {
            kit::SettingsBinary file;
            file.options = { ( Settings::GAME_HIDE_INTERFACE | Settings::GAME_BATTLE_SHOW_DAMAGE ) & 0x0FFFFFFF,
                             Settings::WORLD_SCOUTING_EXTENDED & 0x0FFFFFFF, Settings::BATTLE_SOFT_WAITING & 0x0FFFFFFF,
                             Settings::WORLD_USE_UNIQUE_ARTIFACTS_RS & 0x0FFFFFFF };
            file.points = { radarPlace.x, radarPlace.y, 440, 40, 440, 200, 440, 340 };
            return file;
        }

        // A saved game whose sets differ from the player's in all four: its game options do not hide the interface.
        kit::SavedGameRecord gameWithItsOwnOptions()
        {
            kit::SavedGameRecord record = kit::smallSavedGameToPlay( Settings::TYPE_STANDARD );
            record.settings.gameOptions = Settings::GAME_REMEMBER_LAST_FOCUS & 0x0FFFFFFF;
            record.settings.worldOptions = Settings::WORLD_ALLOW_SET_GUARDIAN & 0x0FFFFFFF;
            record.settings.battleOptions = Settings::BATTLE_REVERSE_WAIT_ORDER & 0x0FFFFFFF;
            record.settings.addonOptions = Settings::WORLD_DISABLE_BARROW_MOUNDS & 0x0FFFFFFF;
            return record;
        }

        // The radar shown by its hotkey, then pressed on its top strip, carried and let go.
        kit::ProgramScript & dragRadar( kit::ProgramScript & script )
        {
            script.key( '2' ).waitPolls( 10 ).press( radarGrip.x, radarGrip.y );
            script.move( radarGrip.x + radarMove.x / 2, radarGrip.y + radarMove.y / 2 )
                .move( radarGrip.x + radarMove.x, radarGrip.y + radarMove.y );
            return script.release( radarGrip.x + radarMove.x, radarGrip.y + radarMove.y ).waitPolls( 10 );
        }

        // The file menu ("f") at 640 x 480 is centred beside a border allowance of 16 pixels; New Game lies at (62, 31)
        // in it. Yes to the question, and Escape from the new-game menu to the main menu.
        kit::ProgramScript & newGameFromFileMenu( kit::ProgramScript & script )
        {
            constexpr int32_t newGameX = ( 640 - kit::fileMenuWidth - 16 ) / 2 + 62 + kit::fileMenuButtonWidth / 2;
            constexpr int32_t newGameY = ( 480 - kit::fileMenuHeight ) / 2 + 31 + kit::fileMenuButtonHeight / 2;
            script.key( 'f' ).waitPolls( 20 ).click( newGameX, newGameY );
            script.waitText( "Are you sure you want to restart? (Your current game will be lost.)" ).key( returnKey );
            return script.waitMode( 3 ).waitPolls( 10 ).key( escapeKey );
        }

        class PanelPositions : public MenuWalk
        {
        protected:
            void SetUp() override
            {
                MenuWalk::SetUp();
                writeWalkConfig( userFolder() );
                ASSERT_TRUE( kit::makeDirs( saveFolder() ) );
                ASSERT_TRUE( kit::writeFile( saveFolder() + "/Loaded.sav", kit::savedGameFile( gameWithItsOwnOptions() ) ) );
            }

            std::string binaryFile() const { return userFolder() + "/norvane.bin"; }
        };

        TEST_F( PanelPositions, ADraggedPanelAndThePlayersOwnOptionsReachTheFileByEveryWayOutOfAGame )
        {
            enum class Way
            {
                NewGameThenQuit,
                MainMenuThenQuit,
                QuitInGame
            };
            struct Case
            {
                const char * what;
                bool loaded;
                Way way;
            };
            const Case cases[] = {
                { "new game, file menu's new game, quit", false, Way::NewGameThenQuit },
                { "new game, main menu, quit", false, Way::MainMenuThenQuit },
                { "new game, quit inside", false, Way::QuitInGame },
                { "loaded game, file menu's new game, quit", true, Way::NewGameThenQuit },
                { "loaded game, main menu, quit", true, Way::MainMenuThenQuit },
                { "loaded game, quit inside", true, Way::QuitInGame },
            };

            kit::SettingsBinary expected = playersOwnFile();
            expected.points[0] = radarPlace.x + radarMove.x;
            expected.points[1] = radarPlace.y + radarMove.y;

            for ( const Case & c : cases ) {
                SCOPED_TRACE( c.what );
                ASSERT_TRUE( kit::writeFile( binaryFile(), kit::settingsBinary( playersOwnFile() ) ) );

                kit::ProgramScript script;
                if ( c.loaded ) {
                    walkLoadOnlySave( script, Settings::TYPE_STANDARD );
                }
                else {
                    walkStartStandardGame( script );
                }
                dragRadar( script );
                switch ( c.way ) {
                    case Way::NewGameThenQuit:
                        newGameFromFileMenu( script );
                        quitFromMainMenu( script );
                        break;
                    case Way::MainMenuThenQuit:
                        walkLeaveForMainMenu( script );
                        quitFromMainMenu( script );
                        break;
                    case Way::QuitInGame:
                        walkQuitInGame( script );
                        break;
                }

                const kit::ProgramOutcome run = play( script );
                EXPECT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
                kit::SettingsBinary written;
                ASSERT_TRUE( kit::readSettingsBinary( kit::readFile( binaryFile() ), written ) );
                EXPECT_EQ( written.points, expected.points );
                EXPECT_EQ( written.options, expected.options );
            }
        }
    } // namespace
} // namespace panel_positions_test
