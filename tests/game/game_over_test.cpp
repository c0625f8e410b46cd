// The game-over check on a small world with two or three kingdoms: who is told of a
// vanquished player, when a game of one or several humans ends and with which message,
// the campaign's own end, playing on after a victory; the condition texts; and the
// state's saved form.
#include "game_over.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <SDL_keyboard.h>

#include <gtest/gtest.h>

#include "color.h"
#include "cursor.h"
#include "game.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_highscore_sheets.h"
#include "kit_highscores.h"
#include "kit_icn_modified.h"
#include "kit_picture_checks.h"
#include "kit_program_script.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "logging.h"
#include "maps_fileinfo.h"
#include "players.h"
#include "screen.h"
#include "serialize.h"
#include "settings.h"
#include "world.h"

namespace game_over_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;

        Script returns( const size_t count )
        {
            return Script( count, kit::keyStroke( SDLK_RETURN ) );
        }

        struct CheckRun
        {
            norvane::GameMode mode{ 0 };
            std::vector<std::string> boxes;
            std::vector<std::string> errors;
        };

        class GameOverTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                ASSERT_TRUE( _session.isReady() );
                norvane::Display::instance().resize( 640, 480 );
                ASSERT_TRUE( kit::makeDirs( Game::GetSaveDir() ) );
                Game::HotKeysDefaults();
                LocalEvent::Get().PauseCycling();
                Settings & conf = Settings::Get();
                _gameType = conf.GameType();
                conf.SetGameType( Settings::TYPE_STANDARD );
                conf.ExtResetModes( Settings::GAME_CONTINUE_AFTER_VICTORY );
                setMap( Maps::FileInfo::VICTORY_DEFEAT_EVERYONE, Maps::FileInfo::LOSS_EVERYTHING );
            }

            void TearDown() override
            {
                Settings & conf = Settings::Get();
                conf.SetGameType( _gameType );
                conf.ExtResetModes( Settings::GAME_CONTINUE_AFTER_VICTORY );
                conf.SetCurrentFileInfo( Maps::FileInfo() );
                GameOver::Result::Get().Reset();
                LocalEvent::Get().ResumeCycling();
            }

            static void setMap( const uint8_t victory, const uint8_t loss, const uint16_t lossParam = 0 )
            {
                Maps::FileInfo map;
                map.name = "Test Land";
                map.width = 36;
                map.height = 36;
                map.victoryConditionType = victory;
                map.lossConditionType = loss;
                map.lossConditionParams = { lossParam, 0 };
                map.kingdomColors = Color::BLUE | Color::RED | Color::GREEN;
                Settings::Get().SetCurrentFileInfo( map );
            }

            // Blue, Red and Green in the game, each with a hero on a fresh map; `humans` of them played by people, the
            // others by the computer.
            static void setPlayers( const int humans )
            {
                // A new world starts from a map header of its own: the test's conditions are put back.
                const Maps::FileInfo map = Settings::Get().CurrentFileInfo();
                world.NewMaps( 36, 36 );
                Settings::Get().SetCurrentFileInfo( map );
                const int all = Color::BLUE | Color::RED | Color::GREEN;
                Settings::Get().GetPlayers().Init( all );
                int32_t column = 0;
                for ( const int color : Colors( all ) ) {
                    Players::SetPlayerControl( color, ( humans & color ) != 0 ? CONTROL_HUMAN : CONTROL_AI );
                    Players::SetPlayerInGame( color, true );
                    Heroes * hero = world.GetHeroes( column + 1 );
                    ASSERT_NE( hero, nullptr );
                    ASSERT_TRUE( hero->Recruit( color, { column * 3 + 1, 1 } ) );
                    ++column;
                }
                Settings::Get().GetPlayers().setCurrentColor( Color::BLUE );
                GameOver::Result::Get().Reset();
            }

            // A kingdom that lost its last hero leaves the game, as the day loop finds it.
            static void vanquish( const int color )
            {
                Kingdom & kingdom = world.GetKingdom( color );
                while ( !kingdom.GetHeroes().empty() ) {
                    kingdom.RemoveHeroes( kingdom.GetHeroes().front() );
                }
                Players::SetPlayerInGame( color, false );
            }

            static CheckRun check( const Script & script )
            {
                CheckRun run;
                Logging::setTextSupportMode( true );
                testing::internal::CaptureStderr();
                {
                    kit::DialogEvents events( script );
                    run.mode = GameOver::Result::Get().LocalCheckGameOver();
                    EXPECT_EQ( events.overrun(), 0U );
                    EXPECT_GE( events.polls(), script.size() ) << "the check ended before its answers were used";
                }
                const std::string said = testing::internal::GetCapturedStderr();
                run.boxes = kit::boxesSaid( said );
                run.errors = kit::errorLinesSaid( said );
                Logging::setTextSupportMode( false );
                return run;
            }

            kit::IsolatedRoots _roots;
            kit::VideoSession _session;
            kit::SheetDataSet _sheets{ kit::datasetHighScoreEntries() };
            int _gameType{ 0 };
        };

        bool saidSomewhere( const std::vector<std::string> & boxes, const std::string & text )
        {
            for ( const std::string & box : boxes ) {
                if ( box.find( text ) != std::string::npos ) {
                    return true;
                }
            }
            return false;
        }
    } // namespace

    TEST_F( GameOverTest, ASinglePlayerHearsOfVanquishedComputersButNotOfHisOwnEnd )
    {
        setPlayers( Color::BLUE );

        // Red is out: its message, and Blue plays on against Green.
        vanquish( Color::RED );
        CheckRun run = check( returns( 1 ) );
        EXPECT_EQ( run.mode, norvane::GAME_NONE );
        ASSERT_EQ( run.boxes.size(), 1U );
        EXPECT_NE( run.boxes[0].find( "has been vanquished!" ), std::string::npos );
        EXPECT_EQ( GameOver::Result::Get().GetColors(), Color::BLUE | Color::GREEN );

        // Red is told of once only.
        run = check( {} );
        EXPECT_EQ( run.mode, norvane::GAME_NONE );
        EXPECT_TRUE( run.boxes.empty() );

        // Blue is out: no vanquished message for him, only the defeat text while his days of grace last.
        ASSERT_NE( world.GetKingdom( Color::BLUE ).GetLostTownDays(), 0U );
        vanquish( Color::BLUE );
        run = check( returns( 1 ) );
        EXPECT_EQ( run.mode, norvane::GAME_MAIN_MENU );
        ASSERT_EQ( run.boxes.size(), 1U );
        EXPECT_NE( run.boxes[0].find( "You have been eliminated from the game!!!" ), std::string::npos );
        EXPECT_EQ( GameOver::Result::Get().GetResult(), GameOver::LOSS_ALL );
    }

    TEST_F( GameOverTest, ASinglePlayerWinsAndMayPlayOn )
    {
        struct Case
        {
            const char * what;
            bool continueOption;
            Script answers;
            norvane::GameMode expected;
        };
        const std::vector<Case> cases{
            // Two vanquished messages; the defeat-all victory has no text of its own.
            { "no option", false, returns( 2 ), norvane::GAME_HIGHSCORES },
            { "the option, answered NO", true, returns( 2 ) + Script{ kit::keyStroke( SDLK_ESCAPE ) }, norvane::GAME_HIGHSCORES },
            // YES, then the name box and the high-score screen.
            { "the option, answered YES", true, returns( 5 ), norvane::GAME_NONE },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            std::remove( ( Game::GetSaveDir() + "/norvane.hgs" ).c_str() );
            c.continueOption ? Settings::Get().ExtSetModes( Settings::GAME_CONTINUE_AFTER_VICTORY )
                             : Settings::Get().ExtResetModes( Settings::GAME_CONTINUE_AFTER_VICTORY );
            setPlayers( Color::BLUE );
            vanquish( Color::RED );
            vanquish( Color::GREEN );

            const CheckRun run = check( c.answers );
            EXPECT_EQ( run.mode, c.expected );
            EXPECT_EQ( saidSomewhere( run.boxes, "Do you wish to continue the game?" ), c.continueOption );
            if ( c.expected == norvane::GAME_NONE ) {
                // The first win on an empty save folder writes the table without a word about the file not being there.
                EXPECT_TRUE( run.errors.empty() ) << kit::joinedLines( run.errors );
                // The score is recorded and the result spent; the victory is never tested again.
                EXPECT_EQ( GameOver::Result::Get().GetResult(), 0U );
                kit::HighScoreFile scores;
                ASSERT_TRUE( kit::readHighScoreFile( Game::GetSaveDir() + "/norvane.hgs", scores ) );
                EXPECT_EQ( scores.rows.size(), 10U );
                EXPECT_EQ( std::count_if( scores.rows.begin(), scores.rows.end(), []( const kit::HighScoreRow & row ) { return row.land == "Test Land"; } ), 1 );
                EXPECT_EQ( check( {} ).mode, norvane::GAME_NONE );
            }
            else {
                EXPECT_EQ( GameOver::Result::Get().GetResult(), GameOver::WINS_ALL );
            }
        }
    }

    TEST_F( GameOverTest, ACampaignVictoryGoesToTheCampaignWithoutVideoOrQuestion )
    {
        Settings::Get().SetGameType( Settings::TYPE_CAMPAIGN );
        Settings::Get().ExtSetModes( Settings::GAME_CONTINUE_AFTER_VICTORY );
        setPlayers( Color::BLUE );
        vanquish( Color::RED );
        vanquish( Color::GREEN );
        const CheckRun run = check( returns( 2 ) );
        EXPECT_EQ( run.mode, norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO );
        EXPECT_FALSE( saidSomewhere( run.boxes, "Do you wish to continue the game?" ) );
    }

    TEST_F( GameOverTest, AGameOfSeveralHumansEndsForTheirWinTheirTimeOrNoHumanLeft )
    {
        // Green, a computer, falls: both humans are told.
        setPlayers( Color::BLUE | Color::RED );
        vanquish( Color::GREEN );
        CheckRun run = check( returns( 1 ) );
        EXPECT_EQ( run.mode, norvane::GAME_NONE );
        EXPECT_EQ( run.boxes.size(), 1U );

        // Red, a human, falls: told too; Blue, whose turn it is, has won (a victory over all has no text of its own).
        vanquish( Color::RED );
        run = check( returns( 1 ) );
        EXPECT_EQ( run.mode, norvane::GAME_MAIN_MENU );
        EXPECT_TRUE( saidSomewhere( run.boxes, "has been vanquished!" ) );

        // No human left at all: the game ends without a message.
        setPlayers( Color::BLUE | Color::RED );
        vanquish( Color::BLUE );
        vanquish( Color::RED );
        run = check( returns( 2 ) );
        EXPECT_EQ( run.mode, norvane::GAME_MAIN_MENU );
        EXPECT_EQ( run.boxes.size(), 2U ) << "only the two vanquished messages";

        // The day limit ends it for everyone; losing everything does not, while another human plays on.
        setMap( Maps::FileInfo::VICTORY_DEFEAT_EVERYONE, Maps::FileInfo::LOSS_OUT_OF_TIME, 1 );
        setPlayers( Color::BLUE | Color::RED );
        world.NewDay();
        world.NewDay();
        run = check( returns( 1 ) );
        EXPECT_EQ( run.mode, norvane::GAME_MAIN_MENU );
        EXPECT_TRUE( saidSomewhere( run.boxes, "You have failed to complete your quest in time." ) );
    }

    TEST_F( GameOverTest, TheConditionTexts )
    {
        struct Case
        {
            uint8_t victory;
            uint8_t loss;
            uint16_t lossParam;
            uint32_t conditions;
            const char * text;
        };
        const std::vector<Case> cases{
            { Maps::FileInfo::VICTORY_DEFEAT_EVERYONE, 0, 0, GameOver::WINS_ALL, "Defeat all enemy heroes and capture all enemy towns and castles." },
            { Maps::FileInfo::VICTORY_DEFEAT_OTHER_SIDE, 0, 0, GameOver::WINS_SIDE,
              "Defeat all enemy heroes and capture all enemy towns and castles." },
            { Maps::FileInfo::VICTORY_COLLECT_ENOUGH_GOLD, 0, 0, GameOver::WINS_GOLD | GameOver::WINS_ALL,
              "Accumulate 0 gold., or you may win by defeating all enemy heroes and capturing all enemy towns and castles." },
            { 0, Maps::FileInfo::LOSS_EVERYTHING, 0, GameOver::LOSS_ALL, "Lose all your heroes and towns." },
            { 0, Maps::FileInfo::LOSS_OUT_OF_TIME, 1, GameOver::LOSS_TIME, "Fail to win by the end of month 1, week 1, day 1." },
            { 0, Maps::FileInfo::LOSS_OUT_OF_TIME, 29, GameOver::LOSS_TIME, "Fail to win by the end of month 2, week 1, day 1." },
            { 0, Maps::FileInfo::LOSS_OUT_OF_TIME, 13, GameOver::LOSS_TIME, "Fail to win by the end of month 1, week 2, day 6." },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.text );
            setMap( c.victory, c.loss, c.lossParam );
            EXPECT_EQ( GameOver::GetActualDescription( c.conditions ), c.text );
        }

        const std::vector<std::pair<uint32_t, const char *>> names{
            { 1, "Defeat all enemy heroes and capture all enemy towns and castles." },
            { 32, "Accumulate a large amount of gold." },
            { 2048, "Run out of time. (Fail to win by a certain point.)" },
            { 3, "None" },
            { 0x10000, "None" },
        };
        for ( const auto & name : names ) {
            EXPECT_STREQ( GameOver::GetString( name.first ), name.second );
        }
    }

    TEST_F( GameOverTest, TheSavedFormRefusesColoursBeyondTheSixPlayers )
    {
        for ( const int32_t colors : { 0x3F, 0x40, -1 } ) {
            StreamBuf bytes;
            bytes.setbigendian( true );
            bytes.put32( static_cast<uint32_t>( colors ) );
            bytes.put32( 2 );
            bytes.put8( 1 );
            bytes >> GameOver::Result::Get();
            EXPECT_EQ( bytes.fail(), colors != 0x3F ) << colors;
        }
    }
} // namespace game_over_test
