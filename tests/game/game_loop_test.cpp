#include "game_loop.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game_hotkeys.h"
#include "game_newgame.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_icn_modified.h"
#include "kit_newgame_sheets.h"
#include "kit_screen.h"
#include "localevent.h"
#include "maps_fileinfo.h"
#include "settings.h"

namespace {
    // A table whose handlers record each call and play back the modes a test gives them.
    class RecordedLoop
    {
    public:
        // The main menu answers `menuResults` in turn and quits once they run out.
        explicit RecordedLoop( std::vector<norvane::GameMode> menuResults )
            : _menuResults( menuResults.begin(), menuResults.end() )
        {
            handlers.mainMenu = [this]( const bool isFirstGameRun ) {
                menuArguments.push_back( isFirstGameRun );
                record( "menu" );
                if ( _menuResults.empty() ) {
                    return norvane::GameMode{ norvane::GAME_QUIT };
                }
                const norvane::GameMode next = _menuResults.front();
                _menuResults.pop_front();
                return next;
            };
        }

        // A screen of the table for `mode` that returns `next`.
        void addScreen( const norvane::GameMode mode, const norvane::GameMode next )
        {
            handlers.screens[mode] = [this, mode, next]() {
                record( "screen " + std::to_string( mode ) );
                return next;
            };
        }

        // The completion of a won campaign scenario loaded from a file returns `next`; the scenario screen it may lead
        // to is cancelled.
        void addLoadedCompletion( const norvane::GameMode next )
        {
            handlers.completeLoadedCampaignScenario = [this, next]() {
                record( "complete" );
                return next;
            };
            handlers.selectCampaignScenario = [this]( const norvane::GameMode cancelMode ) {
                record( "select cancel " + std::to_string( cancelMode ) );
                return cancelMode;
            };
        }

        Game::ModeHandlers handlers;
        std::vector<bool> menuArguments;
        std::vector<std::string> calls;
        // Each call also says whether a signal would end the program there ("ends") or wait ("waits").
        bool noteSignalSetting{ false };

    private:
        void record( std::string call )
        {
            if ( noteSignalSetting ) {
                call += LocalEvent::Get().isEndOnSignal() ? " ends" : " waits";
            }
            calls.push_back( std::move( call ) );
        }

        std::deque<norvane::GameMode> _menuResults;
    };

    using Calls = std::vector<std::string>;

    TEST( GameLoop, QuittingAtOnceRunsOneMainMenu )
    {
        RecordedLoop loop( {} );
        loop.addScreen( norvane::GAME_NEW_GAME, norvane::GAME_MAIN_MENU );
        Game::mainGameLoop( true, loop.handlers );
        EXPECT_EQ( loop.calls, Calls{ "menu" } );
        EXPECT_EQ( loop.menuArguments, std::vector<bool>{ true } );
    }

    TEST( GameLoop, FirstRunArgumentReachesOnlyTheFirstMainMenu )
    {
        for ( const bool firstRun : { true, false } ) {
            // Menu -> new game -> back; menu -> credits -> back; menu quits.
            RecordedLoop loop( { norvane::GAME_NEW_GAME, norvane::GAME_CREDITS } );
            loop.addScreen( norvane::GAME_NEW_GAME, norvane::GAME_MAIN_MENU );
            loop.addScreen( norvane::GAME_CREDITS, norvane::GAME_MAIN_MENU );
            Game::mainGameLoop( firstRun, loop.handlers );
            EXPECT_EQ( loop.calls, ( Calls{ "menu", "screen 3", "menu", "screen 6", "menu" } ) );
            EXPECT_EQ( loop.menuArguments, ( std::vector<bool>{ firstRun, false, false } ) );
        }
    }

    TEST( GameLoop, ScreensChainWithoutPassingTheMainMenu )
    {
        // The new standard game's path: new game, standard, map list, scenario information, the game, back to the menu.
        RecordedLoop loop( { norvane::GAME_NEW_GAME } );
        loop.addScreen( norvane::GAME_NEW_GAME, norvane::GAME_NEW_STANDARD );
        loop.addScreen( norvane::GAME_NEW_STANDARD, norvane::GAME_SELECT_SCENARIO );
        loop.addScreen( norvane::GAME_SELECT_SCENARIO, norvane::GAME_SCENARIO_INFO );
        loop.addScreen( norvane::GAME_SCENARIO_INFO, norvane::GAME_START_GAME );
        loop.addScreen( norvane::GAME_START_GAME, norvane::GAME_MAIN_MENU );
        Game::mainGameLoop( false, loop.handlers );
        EXPECT_EQ( loop.calls, ( Calls{ "menu", "screen 3", "screen 7", "screen 19", "screen 18", "screen 20", "menu" } ) );
    }

    TEST( GameLoop, LoadedCampaignWinChainsIntoTheScenarioScreenThatCancelsToTheLoadMenu )
    {
        constexpr norvane::GameMode loadCampaign = 15;
        struct Case
        {
            norvane::GameMode completion;
            Calls calls;
        };
        const Case cases[] = {
            // Leads on to the next scenario: the scenario screen at once, with the load-campaign menu as its cancel.
            { norvane::GAME_SELECT_CAMPAIGN_SCENARIO, { "menu", "complete", "select cancel 15", "screen 15", "menu" } },
            // The last scenario: the high scores directly, no scenario screen.
            { norvane::GAME_HIGHSCORES, { "menu", "complete", "screen 5", "menu" } },
        };
        for ( const Case & c : cases ) {
            RecordedLoop loop( { norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO_FROM_LOAD } );
            loop.handlers.completeLoadedCampaignScenario = [&loop, &c]() {
                loop.calls.push_back( "complete" );
                return c.completion;
            };
            loop.handlers.selectCampaignScenario = [&loop]( const norvane::GameMode cancelMode ) {
                loop.calls.push_back( "select cancel " + std::to_string( cancelMode ) );
                // The user cancels.
                return cancelMode;
            };
            // Mode 23 of the table is the scenario screen that cancels to the main menu: the chain must not use it.
            loop.addScreen( norvane::GAME_SELECT_CAMPAIGN_SCENARIO, norvane::GAME_MAIN_MENU );
            loop.addScreen( loadCampaign, norvane::GAME_MAIN_MENU );
            loop.addScreen( norvane::GAME_HIGHSCORES, norvane::GAME_MAIN_MENU );
            Game::mainGameLoop( false, loop.handlers );
            EXPECT_EQ( loop.calls, c.calls ) << c.completion;
        }
    }

    TEST( GameLoop, ClosingScreensOfAGameLeaveASignalWaitingForTheScreenAfterThem )
    {
        struct Case
        {
            const char * path;
            norvane::GameMode fromMenu;
            std::vector<std::pair<norvane::GameMode, norvane::GameMode>> screens;
            norvane::GameMode loadedCompletion;
            Calls calls;
        };
        const Case cases[] = {
            // The game screen keeps its own scope; the loop only holds the screens that close it.
            { "a won game's high scores",
              norvane::GAME_START_GAME,
              { { norvane::GAME_START_GAME, norvane::GAME_HIGHSCORES }, { norvane::GAME_HIGHSCORES, norvane::GAME_MAIN_MENU } },
              norvane::GAME_NONE,
              { "menu ends", "screen 20 ends", "screen 5 waits", "menu ends" } },
            { "the high scores from the main menu",
              norvane::GAME_HIGHSCORES,
              { { norvane::GAME_HIGHSCORES, norvane::GAME_MAIN_MENU } },
              norvane::GAME_NONE,
              { "menu ends", "screen 5 ends", "menu ends" } },
            { "a restart",
              norvane::GAME_START_GAME,
              { { norvane::GAME_START_GAME, norvane::GAME_NEW_GAME }, { norvane::GAME_NEW_GAME, norvane::GAME_MAIN_MENU } },
              norvane::GAME_NONE,
              { "menu ends", "screen 20 ends", "screen 3 ends", "menu ends" } },
            { "a won campaign scenario",
              norvane::GAME_START_GAME,
              { { norvane::GAME_START_GAME, norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO },
                { norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO, norvane::GAME_SELECT_CAMPAIGN_SCENARIO },
                { norvane::GAME_SELECT_CAMPAIGN_SCENARIO, norvane::GAME_MAIN_MENU } },
              norvane::GAME_NONE,
              { "menu ends", "screen 20 ends", "screen 24 waits", "screen 23 ends", "menu ends" } },
            { "a won campaign",
              norvane::GAME_START_GAME,
              { { norvane::GAME_START_GAME, norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO },
                { norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO, norvane::GAME_HIGHSCORES },
                { norvane::GAME_HIGHSCORES, norvane::GAME_MAIN_MENU } },
              norvane::GAME_NONE,
              { "menu ends", "screen 20 ends", "screen 24 waits", "screen 5 waits", "menu ends" } },
            { "a loaded won scenario",
              norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO_FROM_LOAD,
              { { norvane::GAME_LOAD_CAMPAIGN, norvane::GAME_MAIN_MENU } },
              norvane::GAME_SELECT_CAMPAIGN_SCENARIO,
              { "menu ends", "complete waits", "select cancel 15 ends", "screen 15 ends", "menu ends" } },
            { "a loaded won campaign",
              norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO_FROM_LOAD,
              { { norvane::GAME_HIGHSCORES, norvane::GAME_MAIN_MENU } },
              norvane::GAME_HIGHSCORES,
              { "menu ends", "complete waits", "screen 5 waits", "menu ends" } },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.path );
            RecordedLoop loop( { c.fromMenu } );
            loop.noteSignalSetting = true;
            for ( const auto & [mode, next] : c.screens ) {
                loop.addScreen( mode, next );
            }
            if ( c.loadedCompletion != norvane::GAME_NONE ) {
                loop.addLoadedCompletion( c.loadedCompletion );
            }
            {
                // As the program runs the loop.
                const EndOnSignalScope outsideAGame( true );
                Game::mainGameLoop( false, loop.handlers );
                EXPECT_TRUE( LocalEvent::Get().isEndOnSignal() );
            }
            EXPECT_EQ( loop.calls, c.calls );
        }
    }

    TEST( GameLoop, ModesWithoutAScreenGoBackToTheMainMenuWithAnErrorLine )
    {
        // 24 and 25 have no handler in this table; 22 never leaves the turn loop; 0, 21 and 99 are no screen at all.
        for ( const norvane::GameMode mode : { 0, 21, 22, 24, 25, 99, -1 } ) {
            RecordedLoop loop( { mode } );
            testing::internal::CaptureStderr();
            Game::mainGameLoop( false, loop.handlers );
            const std::string errors = testing::internal::GetCapturedStderr();

            EXPECT_EQ( loop.calls, ( Calls{ "menu", "menu" } ) ) << mode;
            EXPECT_NE( errors.find( "[ERROR]" ), std::string::npos ) << mode;
            EXPECT_NE( errors.find( "Game mode " + std::to_string( mode ) + " has no screen" ), std::string::npos ) << errors;
        }
    }

    TEST( GameLoop, WithoutAMainMenuTheLoopEndsInsteadOfSpinning )
    {
        Game::ModeHandlers handlers;
        testing::internal::CaptureStderr();
        Game::mainGameLoop( true, handlers );
        EXPECT_NE( testing::internal::GetCapturedStderr().find( "Game mode 2 has no screen" ), std::string::npos );
    }

    TEST( GameLoop, ProgramTableHasTheScreensThatExist )
    {
        const Game::ModeHandlers handlers = Game::defaultModeHandlers();
        EXPECT_TRUE( handlers.mainMenu );
        for ( const norvane::GameMode mode : { 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 23, 24 } ) {
            const auto found = handlers.screens.find( mode );
            EXPECT_TRUE( found != handlers.screens.end() && found->second ) << mode;
        }
        // Never dispatched: quitting ends the loop, the main menu and mode 25 have slots of their own.
        for ( const norvane::GameMode mode : { 0, 1, 2, 21, 22, 25 } ) {
            EXPECT_EQ( handlers.screens.count( mode ), 0u ) << mode;
        }
        EXPECT_TRUE( handlers.selectCampaignScenario );
        EXPECT_TRUE( handlers.completeLoadedCampaignScenario );
    }

    // The three handlers that set a game up before its map is chosen.
    class NewGameHandlers : public testing::Test
    {
    protected:
        void SetUp() override
        {
            _savedType = Settings::Get().GameType();
            _savedInfo = Settings::Get().CurrentFileInfo();
        }

        void TearDown() override
        {
            Settings::Get().SetCurrentFileInfo( _savedInfo );
            Settings::Get().SetGameType( _savedType );
        }

        // A header of a chosen map, told apart from an empty one by its name.
        static Maps::FileInfo chosenMap()
        {
            Maps::FileInfo info;
            info.name = "Dunmere Crossing";
            info.file = "dunmere.mp2";
            return info;
        }

    private:
        int _savedType{ 0 };
        Maps::FileInfo _savedInfo;
    };

    TEST_F( NewGameHandlers, NewStandardAfterACampaignEmptiesTheMapHeader )
    {
        struct Case
        {
            int typeBefore;
            bool headerKept;
        };
        const Case cases[] = {
            { Settings::TYPE_CAMPAIGN, false },
            { Settings::TYPE_CAMPAIGN | Settings::TYPE_LOADFILE, false },
            // Passing the main menu set the type to 0: the map chosen last stays current.
            { Settings::TYPE_MENU, true },
            { Settings::TYPE_HOTSEAT, true },
        };
        for ( const Case & c : cases ) {
            Settings & conf = Settings::Get();
            conf.SetCurrentFileInfo( chosenMap() );
            conf.SetGameType( c.typeBefore );
            conf.SetPreferablyCountPlayers( 3 );

            EXPECT_EQ( Game::NewStandard(), norvane::GAME_SELECT_SCENARIO ) << c.typeBefore;
            EXPECT_EQ( conf.GameType(), Settings::TYPE_STANDARD ) << c.typeBefore;
            EXPECT_EQ( conf.PreferablyCountPlayers(), 0 ) << c.typeBefore;
            EXPECT_EQ( conf.CurrentFileInfo().name, c.headerKept ? chosenMap().name : Maps::FileInfo().name ) << c.typeBefore;
            EXPECT_EQ( conf.CurrentFileInfo().file, c.headerKept ? chosenMap().file : Maps::FileInfo().file ) << c.typeBefore;
        }
    }

    TEST_F( NewGameHandlers, NewBattleOnlyLeadsToTheMultiPlayerMenuAsBattleOnly )
    {
        Settings & conf = Settings::Get();
        conf.SetGameType( Settings::TYPE_CAMPAIGN | Settings::TYPE_LOADFILE );
        conf.SetCurrentFileInfo( chosenMap() );
        EXPECT_EQ( Game::NewBattleOnly(), norvane::GAME_NEW_MULTI );
        EXPECT_EQ( conf.GameType(), Settings::TYPE_BATTLEONLY );
        // The header is left to the hot-seat step.
        EXPECT_EQ( conf.CurrentFileInfo().name, chosenMap().name );
    }

    TEST_F( NewGameHandlers, HotSeatAsksForThePlayerCount )
    {
        const kit::VideoSession video;
        ASSERT_TRUE( video.isReady() );
        const kit::SheetDataSet sheets( kit::datasetNewGameMenuEntries() );
        kit::emptySpriteStore();
        Game::HotKeysDefaults();
        Settings & conf = Settings::Get();

        struct Case
        {
            const char * what;
            int32_t key;
            norvane::GameMode mode;
            int players;
        };
        // A cancelled count goes to the main menu, not back to the multi-player menu.
        const Case cases[] = {
            { "cancelled", SDLK_ESCAPE, norvane::GAME_MAIN_MENU, 0 },
            { "three", SDLK_3, norvane::GAME_SELECT_SCENARIO, 3 },
            { "six", SDLK_6, norvane::GAME_SELECT_SCENARIO, 6 },
        };
        for ( const Case & c : cases ) {
            conf.SetGameType( Settings::TYPE_CAMPAIGN );
            conf.SetCurrentFileInfo( chosenMap() );
            conf.SetPreferablyCountPlayers( 2 );

            const kit::DialogEvents events( { kit::keyStroke( c.key ) } );
            EXPECT_EQ( Game::NewHotSeat(), c.mode ) << c.what;
            EXPECT_EQ( conf.GameType(), Settings::TYPE_HOTSEAT ) << c.what;
            // The campaign's map is forgotten, which also dropped the preferred count; a chosen count is stored.
            EXPECT_EQ( conf.CurrentFileInfo().name, Maps::FileInfo().name ) << c.what;
            EXPECT_EQ( conf.PreferablyCountPlayers(), c.players ) << c.what;
        }
        kit::emptySpriteStore();
    }
} // namespace
