#include "game_io.h"

#include <signal.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "color.h"
#include "end_signals.h"
#include "game_hotkeys.h"
#include "game_mode.h"
#include "kit_box_answers.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_sav_header.h"
#include "kit_saved_game.h"
#include "kit_screen.h"
#include "localevent.h"
#include "logging.h"
#include "maps_fileinfo.h"
#include "screen.h"
#include "settings.h"

namespace {
    // The current game type decides which saved games a list shows; each test puts the old one back.
    class SavedGameHeader : public testing::Test
    {
    protected:
        SavedGameHeader() : _gameType( Settings::Get().GameType() ) { Settings::Get().SetGameType( Settings::TYPE_STANDARD ); }

        ~SavedGameHeader() override { Settings::Get().SetGameType( _gameType ); }

        static kit::SavHeader soundHeader()
        {
            kit::SavHeader header;
            header.map.file = "twin.mp2";
            header.map.name = "Twin Rivers";
            header.map.description = "Two kingdoms, one ford.";
            header.map.width = 72;
            header.map.height = 72;
            header.map.kingdomColors = Color::BLUE | Color::RED;
            header.map.humanColors = Color::BLUE;
            header.map.computerColors = Color::RED;
            header.map.victory = 3;
            header.map.victoryParams = { 5, 0 };
            header.map.timestamp = 1700000000;
            header.map.version = 1;
            header.status = 0x4000;
            return header;
        }

    private:
        int _gameType;
    };
} // namespace

TEST_F( SavedGameHeader, AcceptedHeaderGivesTheMapWithTheSavedGamesPath )
{
    Maps::FileInfo info;
    ASSERT_TRUE( Game::LoadSAV2FileInfo( "/saves/game.sav", kit::savHeader( soundHeader() ), info ) );
    EXPECT_EQ( info.file, "/saves/game.sav" );
    EXPECT_EQ( info.name, "Twin Rivers" );
    EXPECT_EQ( info.description, "Two kingdoms, one ford." );
    EXPECT_EQ( info.width, 72 );
    EXPECT_EQ( info.kingdomColors, Color::BLUE | Color::RED );
    EXPECT_EQ( info.WinsFindArtifactID(), 4 );
    EXPECT_EQ( info.timestamp, 1700000000u );
    EXPECT_EQ( info.version, 1 );

    // A header followed by the game itself reads the same.
    std::vector<uint8_t> bytes = kit::savHeader( soundHeader() );
    bytes.insert( bytes.end(), 64, 0xAB );
    Maps::FileInfo withBody;
    ASSERT_TRUE( Game::LoadSAV2FileInfo( "/saves/game.sav", bytes, withBody ) );
    EXPECT_EQ( withBody.String(), info.String() );
}

TEST_F( SavedGameHeader, MarkersVersionsAndGameTypes )
{
    struct Case
    {
        const char * what;
        uint16_t marker;
        uint16_t version;
        int32_t fileType;
        int currentType;
        bool accepted;
    };
    const Case cases[] = {
        { "current", 0xFF03, 9803, 1, 1, true },
        { "older marker", 0xFF02, 9803, 1, 1, true },
        { "unknown marker", 0xFF04, 9803, 1, 1, false },
        { "byte-swapped marker", 0x03FF, 9803, 1, 1, false },
        { "oldest version", 0xFF03, 9600, 1, 1, true },
        { "too old", 0xFF03, 9599, 1, 1, false },
        { "too new", 0xFF03, 9804, 1, 1, false },
        { "standard game in a campaign list", 0xFF03, 9803, 1, 2, false },
        { "loaded standard game saved again", 0xFF03, 9803, 1 | 0x80, 1, true },
        { "campaign", 0xFF03, 9803, 2, 2, true },
        { "hot seat in the standard list", 0xFF03, 9803, 4, 1, false },
        { "no type", 0xFF03, 9803, 0, 1, false },
    };
    for ( const Case & c : cases ) {
        Settings::Get().SetGameType( c.currentType );
        kit::SavHeader header = soundHeader();
        header.marker = c.marker;
        header.version = c.version;
        header.gameType = c.fileType;

        Maps::FileInfo info;
        info.name = "before";
        EXPECT_EQ( Game::LoadSAV2FileInfo( "game.sav", kit::savHeader( header ), info ), c.accepted ) << c.what;
        // A refused header leaves the caller's header alone.
        EXPECT_EQ( info.name, c.accepted ? "Twin Rivers" : "before" ) << c.what;
    }
}

TEST_F( SavedGameHeader, DamagedHeadersAreRefused )
{
    const std::vector<uint8_t> sound = kit::savHeader( soundHeader() );
    Maps::FileInfo info;
    info.name = "before";

    // Cut anywhere before the game type ends.
    for ( size_t size = 0; size < sound.size(); ++size ) {
        EXPECT_FALSE( Game::LoadSAV2FileInfo(
            "game.sav", std::vector<uint8_t>( sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>( size ) ), info ) )
            << size;
    }

    kit::SavHeader slots = soundHeader();
    slots.map.slots.resize( 7, { 1, 1 } );
    EXPECT_FALSE( Game::LoadSAV2FileInfo( "game.sav", kit::savHeader( slots ), info ) );

    // A version text that claims more bytes than the file holds.
    std::vector<uint8_t> longText = sound;
    longText[2] = 0x7F;
    EXPECT_FALSE( Game::LoadSAV2FileInfo( "game.sav", longText, info ) );
    EXPECT_EQ( info.name, "before" );
}

TEST_F( SavedGameHeader, ReadFromAFileThroughTheMapHeader )
{
    const kit::TempDir dir;
    ASSERT_TRUE( kit::writeFile( dir.file( "one.sav" ), kit::savHeader( soundHeader() ) ) );

    Maps::FileInfo info;
    info.description = "stale";
    ASSERT_TRUE( info.ReadSAV( dir.file( "one.sav" ) ) );
    EXPECT_EQ( info.file, dir.file( "one.sav" ) );
    EXPECT_EQ( info.name, "Twin Rivers" );

    // A saved game that cannot be read leaves a reset header.
    EXPECT_FALSE( info.ReadSAV( dir.file( "missing.sav" ) ) );
    EXPECT_TRUE( info.name.empty() && info.file.empty() );

    Settings::Get().SetGameType( Settings::TYPE_HOTSEAT );
    EXPECT_FALSE( info.ReadSAV( dir.file( "one.sav" ) ) );
    EXPECT_TRUE( info.name.empty() );

    // A file read from disk ends without padding: a cut inside the map record or the game type is refused too.
    Settings::Get().SetGameType( Settings::TYPE_STANDARD );
    const std::vector<uint8_t> sound = kit::savHeader( soundHeader() );
    for ( const size_t cut : { size_t{ 1 }, size_t{ 2 }, size_t{ 20 }, sound.size() - 30 } ) {
        ASSERT_TRUE( kit::writeFile( dir.file( "cut.sav" ),
                                     std::vector<uint8_t>( sound.begin(), sound.end() - static_cast<std::ptrdiff_t>( cut ) ) ) );
        EXPECT_FALSE( info.ReadSAV( dir.file( "cut.sav" ) ) ) << cut;
    }
}

TEST( SavedGameNames, ExtensionFollowsTheFirstGameTypeBitSet )
{
    const struct
    {
        int gameType;
        const char * extension;
    } cases[] = {
        { Settings::TYPE_STANDARD, ".sav" },
        { Settings::TYPE_STANDARD | Settings::TYPE_CAMPAIGN, ".sav" },
        { Settings::TYPE_STANDARD | Settings::TYPE_LOADFILE, ".sav" },
        { Settings::TYPE_CAMPAIGN, ".savc" },
        { Settings::TYPE_CAMPAIGN | Settings::TYPE_HOTSEAT, ".savc" },
        { Settings::TYPE_HOTSEAT, ".savh" },
        { Settings::TYPE_BATTLEONLY, ".savm" },
        { Settings::TYPE_NETWORK, ".savm" },
        { Settings::TYPE_MENU, ".savm" },
    };
    const int gameType = Settings::Get().GameType();
    for ( const auto & item : cases ) {
        EXPECT_EQ( Game::GetSaveFileExtension( item.gameType ), item.extension ) << item.gameType;
        Settings::Get().SetGameType( item.gameType );
        EXPECT_EQ( Game::GetSaveFileExtension(), item.extension ) << item.gameType;
    }
    Settings::Get().SetGameType( gameType );
}

TEST( SavedGameNames, SaveFolderLiesInTheUsersDataFolder )
{
    // The tests run with a HOME of their own.
    const std::string home = std::getenv( "HOME" );
    EXPECT_EQ( Game::GetSaveDir(), home + "/.norvane/files/save" );
}

namespace {
    // One option of each set a saved game carries (world, battle, addons): the player's own, and the saved game's.
    constexpr uint32_t playersOwnRules[] = { Settings::WORLD_SCOUTING_EXTENDED, Settings::BATTLE_SOFT_WAITING,
                                             Settings::WORLD_USE_UNIQUE_ARTIFACTS_RS };
    constexpr uint32_t savedGamesRules[] = { Settings::WORLD_ALLOW_SET_GUARDIAN, Settings::BATTLE_REVERSE_WAIT_ORDER,
                                             Settings::WORLD_DISABLE_BARROW_MOUNDS };

    // Whose options are in force: "player", "saved game", or "mixed" for anything else.
    std::string rulesInForce()
    {
        const Settings & conf = Settings::Get();
        bool player = true;
        bool saved = true;
        for ( size_t i = 0; i < std::size( playersOwnRules ); ++i ) {
            player = player && conf.ExtModes( playersOwnRules[i] ) && !conf.ExtModes( savedGamesRules[i] );
            saved = saved && conf.ExtModes( savedGamesRules[i] ) && !conf.ExtModes( playersOwnRules[i] );
        }
        return player ? "player" : saved ? "saved game" : "mixed";
    }

    // A standard game saved in German whose sets differ from the player's own in every set.
    kit::SavedGameRecord germanGameWithItsOwnRules()
    {
        kit::SavedGameRecord record = kit::smallSavedGame( Settings::TYPE_STANDARD, 9803 );
        record.settings.language = "de";
        record.settings.worldOptions = savedGamesRules[0] & 0x0FFFFFFF;
        record.settings.battleOptions = savedGamesRules[1] & 0x0FFFFFFF;
        record.settings.addonOptions = savedGamesRules[2] & 0x0FFFFFFF;
        return record;
    }

    // The loader's message boxes on the display of a data set in folders of the test's own.
    class LoadedRuleSets : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE( _video.isReady() );
            norvane::Display::instance().resize( 640, 480 );
            Game::HotKeysDefaults();
            ASSERT_TRUE( kit::makeDataset( _roots.first() ) );
            ASSERT_TRUE( kit::makeDirs( Game::GetSaveDir() ) );
        }

        kit::IsolatedRoots _roots;
        kit::VideoSession _video;
        kit::SheetDataSet _sheets{ kit::datasetDialogEntries() };
    };
} // namespace

// The player's own sets are in force again once a loaded game is left, and at once when the load does not end in a
// game: a file refused before or after the language warning, or the program's end asked for while the warning shows.
// An option turned after a load that did not end in a game is the player's own, and stays when the menu comes.
TEST_F( LoadedRuleSets, EveryWayOutOfALoadGivesThePlayersOwnSetsBack )
{
    const kit::SavedGameRecord sound = germanGameWithItsOwnRules();
    kit::SavedGameRecord badEnd = sound;
    badEnd.endMarker = 0x1234;

    struct Case
    {
        const char * what;
        std::vector<uint8_t> file;
        bool endAsked;
        int result;
        bool warned;
        const char * inForce;
    };
    const Case cases[] = {
        { "loaded", kit::savedGameFile( sound ), false, norvane::GAME_START_GAME, true, "saved game" },
        { "cut in the game-over state", kit::savedGameCutInGameOver( sound ), false, norvane::GAME_NONE, false, "player" },
        { "a bad end marker, after the warning", kit::savedGameFile( badEnd ), false, norvane::GAME_NONE, true, "player" },
        { "the end asked for in the warning", kit::savedGameFile( sound ), true, norvane::GAME_NONE, true, "player" },
    };

    Settings & conf = Settings::Get();
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.what );
        conf.SetGameType( Settings::TYPE_STANDARD );
        for ( size_t i = 0; i < std::size( playersOwnRules ); ++i ) {
            conf.ExtSetModes( playersOwnRules[i] );
            conf.ExtResetModes( savedGamesRules[i] );
        }
        conf.ExtResetModes( Settings::WORLD_BUY_BOOK_FROM_SHRINES );
        const std::string path = Game::GetSaveDir() + "/game.sav";
        ASSERT_TRUE( kit::writeFile( path, c.file ) );

        Logging::setTextSupportMode( true );
        testing::internal::CaptureStderr();
        {
            kit::BoxAnswers answers;
            if ( c.endAsked ) {
                // Taken by the first poll of the load, which is the warning's.
                const norvane::EndSignals watch;
                const EndOnSignalScope outsideAGame( true );
                EXPECT_EQ( raise( SIGINT ), 0 );
                EXPECT_THROW( Game::Load( path ), norvane::EndRequested );
            }
            else {
                EXPECT_EQ( Game::Load( path ), c.result );
            }
        }
        const std::string said = testing::internal::GetCapturedStderr();
        Logging::setTextSupportMode( false );
        EXPECT_EQ( said.find( "This saved game is localized to 'German' language" ) != std::string::npos, c.warned ) << said;

        EXPECT_EQ( rulesInForce(), c.inForce );
        conf.ExtSetModes( Settings::WORLD_BUY_BOOK_FROM_SHRINES );
        conf.SetGameType( Settings::TYPE_MENU );
        EXPECT_EQ( rulesInForce(), "player" ) << "once the game is left";
        EXPECT_EQ( conf.ExtModes( Settings::WORLD_BUY_BOOK_FROM_SHRINES ), c.inForce == std::string( "player" ) );
    }
}
