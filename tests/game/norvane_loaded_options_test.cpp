// A saved game's rule sets are that game's alone: the real program loads a game whose
// sets differ from the player's own, leaves it by every way a player has, and the
// player's "norvane.bin" holds afterwards what it held before the load. The way through
// the experimental settings screen also shows that the screen works on the player's own
// sets once the game is left. A load cut short after the file's sets were read (the
// program ended while a box of the load shows, the file refused) leaves the player's
// own sets in force and in the file the same way.
#include <signal.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialog_ext_settings.h"
#include "kit_config.h"
#include "kit_files.h"
#include "kit_program_script.h"
#include "kit_saved_game.h"
#include "settings.h"
#include "walk_fixture.h"

namespace {
    constexpr int32_t loadedOptionsReturn = 13;
    constexpr int32_t loadedOptionsEscape = 27;

    // The player's own sets, in file order (game, world, battle, addons): one option of each set, the addons one the
    // byte 16 of the file.
    kit::SettingsBinary playersOwnOptions()
    {
        kit::SettingsBinary options;
        options.options = { Settings::GAME_REMEMBER_LAST_FOCUS & 0x0FFFFFFF, Settings::WORLD_SCOUTING_EXTENDED & 0x0FFFFFFF,
                            Settings::BATTLE_SOFT_WAITING & 0x0FFFFFFF, Settings::WORLD_USE_UNIQUE_ARTIFACTS_RS & 0x0FFFFFFF };
        options.points = { 10, 20, 30, 40, 50, 60, 70, 80 };
        return options;
    }

    const std::string loadedOptionsLanguageWarning =
        "This saved game is localized to 'German' language, but the current language of the game is 'English'.";
    const std::string loadedOptionsRefusal = "The saved game could not be loaded. The file is damaged or incomplete.";

    // The saved game's own sets differ from the player's in every set it carries. A game saved in another language
    // than the player's is loaded with a warning, between the read of its sets and the game's start.
    kit::SavedGameRecord gameWithItsOwnOptions( const int32_t gameType, const std::string & language = {} )
    {
        kit::SavedGameRecord record = kit::smallSavedGameToPlay( gameType );
        record.settings.language = language;
        record.settings.worldOptions = Settings::WORLD_ALLOW_SET_GUARDIAN & 0x0FFFFFFF;
        record.settings.battleOptions = Settings::BATTLE_REVERSE_WAIT_ORDER & 0x0FFFFFFF;
        record.settings.addonOptions = Settings::WORLD_DISABLE_BARROW_MOUNDS & 0x0FFFFFFF;
        return record;
    }

    // The first row of the experimental settings screen (eight rows shown, sorted by their labels) whose option is
    // of a set that a saved game carries.
    struct RuleRow
    {
        int32_t row{ -1 };
        uint32_t id{ 0 };
    };

    RuleRow firstRuleRow()
    {
        const std::vector<uint32_t> ids = Dialog::ExtSettingsIds();
        for ( size_t i = 0; i < ids.size() && i < 8; ++i ) {
            if ( ( ids[i] >> 28 ) != 1 ) {
                return { static_cast<int32_t>( i ), ids[i] };
            }
        }
        return {};
    }

    // Where a set's word lies in the file: game, world, battle, addons.
    size_t fileWordOf( const uint32_t id )
    {
        switch ( id >> 28 ) {
            case 2:
                return 1;
            case 3:
                return 3;
            case 4:
                return 2;
            default:
                return 0;
        }
    }

    // Main menu, the settings ('t'), the experimental settings icon, a click on `row`, and Escape out of both
    // windows: the screen writes "norvane.bin" as it closes. At 640 x 480 the settings window (289 x 163) and the
    // experimental one (320 x 400) are centred; the icon lies at (204, 31) of the first, 60 pixels square, and the
    // rows start 30 pixels into the second, 345 / 8 pixels each.
    kit::ProgramScript & toggleInExperimentalSettings( kit::ProgramScript & script, const int32_t row )
    {
        const int32_t settingsX = ( 640 - 289 ) / 2;
        const int32_t settingsY = ( 480 - 163 ) / 2;
        const int32_t rowX = ( 640 - 320 ) / 2 + 100;
        const int32_t rowY = ( 480 - 400 ) / 2 + 30 + row * 345 / 8 + 10;
        script.waitMode( 2 ).key( 't' ).waitPolls( 30 ).click( settingsX + 204 + 30, settingsY + 31 + 30 ).waitPolls( 30 );
        return script.click( rowX, rowY )
            .waitPolls( 10 )
            .key( loadedOptionsEscape )
            .waitPolls( 10 )
            .key( loadedOptionsEscape )
            .waitPolls( 10 );
    }

    class LoadedGameOptions : public MenuWalk
    {
    protected:
        void SetUp() override
        {
            MenuWalk::SetUp();
            writeWalkConfig( userFolder() );
            ASSERT_TRUE( kit::writeFile( binaryFile(), kit::settingsBinary( playersOwnOptions() ) ) );
        }

        std::string binaryFile() const { return userFolder() + "/norvane.bin"; }

        void writeSave( const int32_t gameType ) { writeSave( gameType, kit::savedGameFile( gameWithItsOwnOptions( gameType ) ) ); }

        void writeSave( const int32_t gameType, const std::vector<uint8_t> & file )
        {
            const std::string name = gameType == Settings::TYPE_CAMPAIGN  ? "Loaded.savc"
                                     : gameType == Settings::TYPE_HOTSEAT ? "Loaded.savh"
                                                                          : "Loaded.sav";
            // The only file of the lists: Enter loads it.
            std::filesystem::remove_all( saveFolder() );
            ASSERT_TRUE( kit::makeDirs( saveFolder() ) );
            ASSERT_TRUE( kit::writeFile( saveFolder() + "/" + name, file ) );
        }
    };

    TEST_F( LoadedGameOptions, EveryWayOutOfALoadedGameLeavesThePlayersOwnOptions )
    {
        const RuleRow rule = firstRuleRow();
        ASSERT_GE( rule.row, 0 ) << "no option of the saved sets among the first rows";

        enum class Way
        {
            MainMenuThenQuit,
            MainMenuThenExperimentalSettings,
            NewGame,
            QuitInGame
        };
        struct Case
        {
            const char * what;
            int32_t gameType;
            Way way;
        };
        const Case cases[] = {
            { "standard, main menu, quit", Settings::TYPE_STANDARD, Way::MainMenuThenQuit },
            { "standard, main menu, experimental settings", Settings::TYPE_STANDARD, Way::MainMenuThenExperimentalSettings },
            { "standard, restart, a new game quit inside", Settings::TYPE_STANDARD, Way::NewGame },
            { "standard, quit inside", Settings::TYPE_STANDARD, Way::QuitInGame },
            { "campaign, main menu, quit", Settings::TYPE_CAMPAIGN, Way::MainMenuThenQuit },
            { "campaign, main menu, experimental settings", Settings::TYPE_CAMPAIGN, Way::MainMenuThenExperimentalSettings },
            { "campaign, quit inside", Settings::TYPE_CAMPAIGN, Way::QuitInGame },
            { "hot seat, main menu, quit", Settings::TYPE_HOTSEAT, Way::MainMenuThenQuit },
            { "hot seat, quit inside", Settings::TYPE_HOTSEAT, Way::QuitInGame },
        };

        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            const std::vector<uint8_t> before = kit::settingsBinary( playersOwnOptions() );
            ASSERT_TRUE( kit::writeFile( binaryFile(), before ) );
            writeSave( c.gameType );

            kit::ProgramScript script;
            walkLoadOnlySave( script, c.gameType );
            kit::SettingsBinary expected = playersOwnOptions();
            switch ( c.way ) {
                case Way::MainMenuThenQuit:
                    walkLeaveForMainMenu( script );
                    quitFromMainMenu( script );
                    break;
                case Way::MainMenuThenExperimentalSettings:
                    walkLeaveForMainMenu( script );
                    toggleInExperimentalSettings( script, rule.row );
                    quitFromMainMenu( script );
                    // The click turned the player's own option, as the screen showed it, the other way.
                    expected.options[fileWordOf( rule.id )] ^= rule.id & 0x0FFFFFFF;
                    break;
                case Way::NewGame:
                    script.key( 'n' )
                        .waitText( "Are you sure you want to restart? (Your current game will be lost.)" )
                        .key( loadedOptionsReturn );
                    walkNewStandardGame( script );
                    walkQuitInGame( script );
                    break;
                case Way::QuitInGame:
                    walkQuitInGame( script );
                    break;
            }

            const kit::ProgramOutcome run = play( script );
            EXPECT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
            EXPECT_EQ( kit::readFile( binaryFile() ), kit::settingsBinary( expected ) );
        }
    }

    // The program ended while the warning about the game's language shows, after the file's sets were read.
    TEST_F( LoadedGameOptions, EndingTheProgramDuringTheLanguageWarningKeepsThePlayersOwnOptions )
    {
        for ( const int32_t gameType : { Settings::TYPE_STANDARD, Settings::TYPE_CAMPAIGN } ) {
            SCOPED_TRACE( gameType == Settings::TYPE_CAMPAIGN ? "campaign" : "standard" );
            const std::vector<uint8_t> before = kit::settingsBinary( playersOwnOptions() );
            ASSERT_TRUE( kit::writeFile( binaryFile(), before ) );
            writeSave( gameType, kit::savedGameFile( gameWithItsOwnOptions( gameType, "de" ) ) );

            kit::ProgramScript script;
            walkOpenLoadList( script, gameType ).key( loadedOptionsReturn ).waitText( loadedOptionsLanguageWarning ).signal( SIGINT );

            const kit::ProgramOutcome run = play( script );
            EXPECT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
            EXPECT_EQ( kit::readFile( binaryFile() ), before );
        }
    }

    // Files refused after their sets were read, before the language warning or after it. Back in the main menu the
    // experimental settings screen turns one of the player's own options, which only works on the sets in force; a
    // signal while the refusal shows ends the program from its box.
    TEST_F( LoadedGameOptions, ARefusedLoadLeavesThePlayersOwnOptionsInForce )
    {
        const RuleRow rule = firstRuleRow();
        ASSERT_GE( rule.row, 0 ) << "no option of the saved sets among the first rows";

        const std::vector<uint8_t> cutInGameOver = kit::savedGameCutInGameOver( gameWithItsOwnOptions( Settings::TYPE_STANDARD ) );

        kit::SavedGameRecord badEnd = gameWithItsOwnOptions( Settings::TYPE_STANDARD, "de" );
        badEnd.endMarker = 0x1234;
        kit::SavedGameRecord noProgress = gameWithItsOwnOptions( Settings::TYPE_CAMPAIGN, "de" );
        noProgress.campaign.reset();

        struct Case
        {
            const char * what;
            int32_t gameType;
            std::vector<uint8_t> file;
            bool warned;
            bool signalInRefusal;
        };
        const Case cases[] = {
            { "standard, cut in its game-over state", Settings::TYPE_STANDARD, cutInGameOver, false, false },
            { "standard, a bad end marker after the warning", Settings::TYPE_STANDARD, kit::savedGameFile( badEnd ), true, false },
            { "campaign, no progress after the warning", Settings::TYPE_CAMPAIGN, kit::savedGameFile( noProgress ), true, false },
            { "campaign, no progress, a signal in the refusal", Settings::TYPE_CAMPAIGN, kit::savedGameFile( noProgress ), true, true },
        };

        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            ASSERT_TRUE( kit::writeFile( binaryFile(), kit::settingsBinary( playersOwnOptions() ) ) );
            writeSave( c.gameType, c.file );

            kit::ProgramScript script;
            walkOpenLoadList( script, c.gameType ).key( loadedOptionsReturn );
            if ( c.warned ) {
                script.waitText( loadedOptionsLanguageWarning ).key( loadedOptionsReturn );
            }
            script.waitText( loadedOptionsRefusal );
            kit::SettingsBinary expected = playersOwnOptions();
            if ( c.signalInRefusal ) {
                script.signal( SIGINT );
            }
            else {
                script.key( loadedOptionsReturn ).waitMode( 4 ).waitPolls( 10 ).key( loadedOptionsEscape );
                toggleInExperimentalSettings( script, rule.row );
                quitFromMainMenu( script );
                expected.options[fileWordOf( rule.id )] ^= rule.id & 0x0FFFFFFF;
            }

            const kit::ProgramOutcome run = play( script );
            EXPECT_EQ( run.exitCode, 0 ) << kit::joinedLines( run.errorLines );
            EXPECT_EQ( kit::readFile( binaryFile() ), kit::settingsBinary( expected ) );
        }
    }
} // namespace
