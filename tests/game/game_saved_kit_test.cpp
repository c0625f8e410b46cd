// Whole saved games written by the kit, apart from the program's own writer, loaded with
// Game::Load: sound games of every game type in the format versions still read, each
// damaged variant refused with the running game left exactly as it was, an old file
// saved again in the current layouts, and a save that fails part-way keeping the old
// file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "campaign_savedata.h"
#include "color.h"
#include "game.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "game_mode.h"
#include "game_over.h"
#include "kit_box_answers.h"
#include "kit_campaign.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_picture_checks.h"
#include "kit_sav_header.h"
#include "kit_saved_game.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "kit_world_records.h"
#include "logging.h"
#include "players.h"
#include "screen.h"
#include "settings.h"
#include "world.h"

namespace saved_kit_test {
    namespace {
        struct KitLoad
        {
            int result{ -1 };
            std::vector<std::string> boxes;
            std::vector<std::string> errors;
        };

        class KitSavedGames : public testing::Test
        {
        protected:
            KitSavedGames() : _gameType( Settings::Get().GameType() ) {}

            void SetUp() override
            {
                ASSERT_TRUE( _video.isReady() );
                norvane::Display::instance().resize( 640, 480 );
                Game::HotKeysDefaults();
                ASSERT_TRUE( kit::makeDirs( Game::GetSaveDir() ) );
            }

            void TearDown() override
            {
                world.Reset();
                Settings & conf = Settings::Get();
                conf.GetPlayers().clear();
                conf.SetCurrentFileInfo( Maps::FileInfo() );
                conf.SetGameType( _gameType );
                Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );
                Game::SetLastSavename( "" );
                Campaign::CampaignSaveData::Get().reset();
            }

            static std::string inSaveDir( const std::string & name ) { return Game::GetSaveDir() + "/" + name; }

            static std::string writeSave( const std::string & name, const std::vector<uint8_t> & file )
            {
                const std::string path = inSaveDir( name );
                EXPECT_TRUE( kit::writeFile( path, file ) );
                return path;
            }

            // Loads under the game type a load menu would set, with the boxes answered and their texts kept.
            static KitLoad load( const std::string & path, const int gameType )
            {
                Settings::Get().SetGameType( gameType );
                KitLoad outcome;
                Logging::setTextSupportMode( true );
                testing::internal::CaptureStderr();
                {
                    kit::BoxAnswers answers;
                    outcome.result = Game::Load( path );
                }
                const std::string said = testing::internal::GetCapturedStderr();
                outcome.boxes = kit::boxesSaid( said );
                outcome.errors = kit::errorLinesSaid( said );
                Logging::setTextSupportMode( false );
                return outcome;
            }

            // The running game as the program saves it: the block's data, the header left out for its moment of saving.
            static std::vector<uint8_t> runningGameDigest()
            {
                const std::string path = inSaveDir( "digest.sav" );
                EXPECT_TRUE( Game::Save( path ) );
                kit::SavedGameParts parts;
                EXPECT_TRUE( kit::splitSavedGame( kit::readFile( path ), parts ) );
                std::filesystem::remove( path );
                return parts.game;
            }

            kit::IsolatedRoots _roots;
            kit::VideoSession _video;
            kit::SheetDataSet _sheets{ kit::datasetDialogEntries() };

        private:
            int _gameType;
        };

        // Another game of the same type on the same world, so that anything a refused file left behind shows: an
        // earlier day, another rumour and map name, another treasury, Red already out, further on in another campaign.
        kit::SavedGameRecord otherRunningGame( const int32_t gameType )
        {
            kit::SavedGameRecord record = kit::smallSavedGame( gameType, Game::SAVE_FORMAT_VERSION );
            record.world.day = 3;
            record.world.week = 1;
            record.world.rumors = { "The bridge is out" };
            record.world.kingdoms[0].funds[6] = 100;
            record.settings.map.name = "Running Game";
            record.gameOver.colors = Color::BLUE;
            if ( record.campaign ) {
                record.campaign->currentCampaign = 1;
                record.campaign->currentScenario = 3;
                record.campaign->won = { { 1, 0 }, { 1, 1 }, { 1, 2 } };
                record.campaign->days = 90;
            }
            return record;
        }

        std::string savedKitTypeName( const int32_t gameType )
        {
            switch ( gameType ) {
                case Settings::TYPE_STANDARD:
                    return "standard";
                case Settings::TYPE_CAMPAIGN:
                    return "campaign";
                default:
                    return "hot seat";
            }
        }
    } // namespace

    TEST_F( KitSavedGames, SoundGamesOfEveryTypeAndVersionLoad )
    {
        struct Case
        {
            int32_t gameType;
            uint16_t version;
            bool justWon;
            int expected;
        };
        std::vector<Case> cases;
        for ( const int32_t gameType : { Settings::TYPE_STANDARD, Settings::TYPE_CAMPAIGN, Settings::TYPE_HOTSEAT } ) {
            for ( const uint16_t version : { 9700, 9802, 9803 } ) {
                cases.push_back( { gameType, version, false, norvane::GAME_START_GAME } );
            }
        }
        // A campaign file saved at winning its scenario, in both progress layouts, goes on to the scenario's completion.
        cases.push_back( { Settings::TYPE_CAMPAIGN, 9802, true, norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO_FROM_LOAD } );
        cases.push_back( { Settings::TYPE_CAMPAIGN, 9803, true, norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO_FROM_LOAD } );

        for ( const Case & c : cases ) {
            SCOPED_TRACE( savedKitTypeName( c.gameType ) + " " + std::to_string( c.version ) + ( c.justWon ? " just won" : "" ) );
            world.Reset();
            Campaign::CampaignSaveData::Get().reset();
            const std::string path = writeSave( "kit.sav", kit::savedGameFile( kit::smallSavedGame( c.gameType, c.version, c.justWon ) ) );

            const KitLoad outcome = load( path, c.gameType );
            ASSERT_EQ( outcome.result, c.expected );
            EXPECT_TRUE( outcome.boxes.empty() );
            EXPECT_EQ( Game::GetLoadVersion(), Game::SAVE_FORMAT_VERSION );
            EXPECT_EQ( Game::GetLastSavename(), path );

            const Settings & conf = Settings::Get();
            EXPECT_EQ( conf.GameType(), c.gameType | Settings::TYPE_LOADFILE );
            EXPECT_EQ( conf.CurrentFileInfo().name, "Small Meadow" );
            EXPECT_EQ( Players::HumanColors(), Color::BLUE );
            EXPECT_EQ( world.CountDay(), kit::smallSavedGameDay );
            const Heroes * hero = world.GetTiles( kit::smallSavedGameHeroTile ).GetHeroes();
            ASSERT_NE( hero, nullptr );
            EXPECT_EQ( hero->GetColor(), Color::BLUE );
            EXPECT_EQ( world.GetKingdom( Color::RED ).GetFunds().gold, 9000 );
            EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
            EXPECT_EQ( GameOver::Result::Get().GetColors(), Color::BLUE | Color::RED );

            if ( c.gameType == Settings::TYPE_CAMPAIGN ) {
                const Campaign::CampaignSaveData & progress = Campaign::CampaignSaveData::Get();
                EXPECT_EQ( progress.getCurrentScenarioInfoId(), Campaign::ScenarioInfoId( 0, 1 ) );
                EXPECT_EQ( progress.getFinishedMaps().size(), c.justWon ? 2u : 1u );
                EXPECT_EQ( progress.getDaysPassed(), 40u );
            }
        }
    }

    // Every damaged file is refused with one error line naming it and one box, and the game that ran before is the
    // same game afterwards, with the current version in force.
    TEST_F( KitSavedGames, DamagedFilesAreRefusedAndLeaveTheRunningGameWhole )
    {
        std::vector<kit::DamagedSavedGame> damaged = kit::damagedSavedGames( kit::smallSavedGame( Settings::TYPE_CAMPAIGN, 9803 ) );
        // The older layouts are damaged the same ways.
        for ( const int32_t gameType : { Settings::TYPE_STANDARD, Settings::TYPE_CAMPAIGN } ) {
            for ( kit::DamagedSavedGame & older : kit::damagedSavedGames( kit::smallSavedGame( gameType, 9700 ) ) ) {
                older.what = savedKitTypeName( gameType ) + " 9700: " + older.what;
                damaged.push_back( std::move( older ) );
            }
        }
        ASSERT_GE( damaged.size(), 20u );

        for ( const kit::DamagedSavedGame & file : damaged ) {
            SCOPED_TRACE( file.what );
            const std::string running = writeSave( "running.sav", kit::savedGameFile( otherRunningGame( file.gameType ) ) );
            ASSERT_EQ( load( running, file.gameType ).result, norvane::GAME_START_GAME );
            // The load menu sets the type before a file is chosen.
            Settings::Get().SetGameType( file.gameType );
            const std::vector<uint8_t> before = runningGameDigest();
            Game::SetLastSavename( "earlier.sav" );

            const std::string path = writeSave( "damaged.sav", file.file );
            const KitLoad outcome = load( path, file.gameType );
            EXPECT_EQ( outcome.result, norvane::GAME_NONE );
            const std::string said = file.said.empty() ? "The saved game could not be loaded." : file.said;
            ASSERT_EQ( outcome.boxes.size(), 1u );
            EXPECT_NE( outcome.boxes[0].find( said ), std::string::npos ) << outcome.boxes[0];
            ASSERT_EQ( outcome.errors.size(), 1u );
            EXPECT_NE( outcome.errors[0].find( path ), std::string::npos ) << outcome.errors[0];
            EXPECT_EQ( Game::GetLoadVersion(), Game::SAVE_FORMAT_VERSION );
            EXPECT_EQ( Game::GetLastSavename(), "earlier.sav" );
            EXPECT_EQ( Settings::Get().GameType(), file.gameType );
            EXPECT_TRUE( runningGameDigest() == before ) << "a part of the refused file stayed in the running game";
        }
    }

    // Files of older versions are written again in the current layouts: the world's newer fields and the campaign
    // progress with its campaign of every won scenario.
    TEST_F( KitSavedGames, AnOlderFileSavedAgainIsWrittenInTheCurrentLayouts )
    {
        struct Case
        {
            int32_t gameType;
            uint16_t version;
        };
        const Case cases[] = { { Settings::TYPE_STANDARD, 9700 }, { Settings::TYPE_CAMPAIGN, 9700 }, { Settings::TYPE_CAMPAIGN, 9802 } };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( savedKitTypeName( c.gameType ) + " " + std::to_string( c.version ) );
            const kit::SavedGameRecord record = kit::smallSavedGame( c.gameType, c.version );
            ASSERT_EQ( load( writeSave( "old.sav", kit::savedGameFile( record ) ), c.gameType ).result, norvane::GAME_START_GAME );

            const std::string path = inSaveDir( "again.sav" );
            ASSERT_TRUE( Game::Save( path ) );
            kit::SavedGameParts parts;
            ASSERT_TRUE( kit::splitSavedGame( kit::readFile( path ), parts ) );

            // The header's version, after its text "9803", and the block's.
            kit::SavHeader current;
            const std::vector<uint8_t> expectedStart = kit::savHeader( current );
            ASSERT_GT( parts.header.size(), 12u );
            EXPECT_EQ( std::vector<uint8_t>( parts.header.begin(), parts.header.begin() + 12 ),
                       std::vector<uint8_t>( expectedStart.begin(), expectedStart.begin() + 12 ) );
            ASSERT_GT( parts.game.size(), 2u );
            EXPECT_EQ( parts.game[0] * 256 + parts.game[1], Game::SAVE_FORMAT_VERSION );

            const std::vector<uint8_t> currentWorld = kit::worldRecord( record.world, Game::SAVE_FORMAT_VERSION );
            ASSERT_GE( parts.game.size(), 2 + currentWorld.size() );
            EXPECT_TRUE( std::equal( currentWorld.begin(), currentWorld.end(), parts.game.begin() + 2 ) )
                << "the world in the current layout";

            if ( record.campaign ) {
                const std::vector<uint8_t> progress = kit::campaignProgressBytes( *record.campaign );
                ASSERT_GE( parts.game.size(), progress.size() + 2 );
                EXPECT_TRUE(
                    std::equal( progress.begin(), progress.end(), parts.game.end() - 2 - static_cast<std::ptrdiff_t>( progress.size() ) ) )
                    << "the campaign progress in the current layout";
            }

            // And it reads back as a game of its type.
            Settings::Get().SetGameType( c.gameType );
            EXPECT_EQ( load( path, c.gameType ).result, norvane::GAME_START_GAME );
        }
    }

    // A save whose write crosses the largest file the process may write (as on a full disk) fails and keeps the old
    // file whole, with no temporary file left beside it.
    TEST_F( KitSavedGames, ASaveThatFailsPartWayKeepsTheOldFile )
    {
        const kit::SavedGameRecord record = kit::smallSavedGame( Settings::TYPE_STANDARD, Game::SAVE_FORMAT_VERSION );
        const std::vector<uint8_t> oldFile = kit::savedGameFile( otherRunningGame( Settings::TYPE_STANDARD ) );
        const std::string path = writeSave( "game.sav", oldFile );
        ASSERT_EQ( load( writeSave( "kit.sav", kit::savedGameFile( record ) ), Settings::TYPE_STANDARD ).result, norvane::GAME_START_GAME );
        std::filesystem::remove( inSaveDir( "kit.sav" ) );
        Game::SetLastSavename( "earlier.sav" );

        // The header fits, the block does not.
        const size_t headerSize = kit::savHeader( record.header ).size();
        ASSERT_GT( oldFile.size(), headerSize + 64 );
        bool saved = true;
        {
            const kit::FileSizeLimit limit( headerSize + 64 );
            saved = Game::Save( path );
        }
        EXPECT_FALSE( saved );
        EXPECT_TRUE( kit::readFile( path ) == oldFile );
        EXPECT_EQ( Game::GetLastSavename(), "earlier.sav" );
        EXPECT_EQ( kit::listFolder( Game::GetSaveDir() ), std::vector<std::string>{ "game.sav" } );

        // Without the limit the same save goes through.
        EXPECT_TRUE( Game::Save( path ) );
        EXPECT_EQ( Game::GetLastSavename(), path );
    }
} // namespace saved_kit_test
