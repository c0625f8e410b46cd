#include "game_io.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "color.h"
#include "kit_files.h"
#include "kit_sav_header.h"
#include "maps_fileinfo.h"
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
