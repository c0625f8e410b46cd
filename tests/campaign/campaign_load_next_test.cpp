// A campaign carried on from the file of a won scenario, through the program's own mode loop:
// the load-campaign menu loads the file, the completion leads to the next scenario's screen,
// and its Okay starts that scenario. A game over found before anybody moves (here: the check
// ends the game at once) is told over the new scenario's adventure screen, the map drawn and
// the status showing its first day, never over the campaign screen that started it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <SDL_keycode.h>

#include "campaign_child_checks.h"
#include "campaign_data.h"
#include "campaign_play.h"
#include "campaign_savedata.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "game_loop.h"
#include "game_mode.h"
#include "game_over.h"
#include "interface_basic.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_screen.h"
#include "localevent.h"
#include "screen.h"
#include "settings.h"
#include "system.h"
#include "world.h"

namespace campaign_load_next_test {
    namespace {
        using Campaign::CampaignSaveData;
        using Campaign::ScenarioInfoId;

        // The load-campaign menu of the mode loop.
        constexpr norvane::GameMode loadCampaignMode = 15;

        // What the first game-over check of the started scenario found on the display.
        struct FirstCheck
        {
            bool seen{ false };
            uint32_t day{ 0 };
            std::string map;
            // The sheet under the middle of the map view, -1 for none.
            int viewSheet{ -1 };
            // Whether the status window shows what it draws for the calendar the check sees.
            bool statusOfTheDay{ false };
        };

        FirstCheck lookAtTheScreen()
        {
            FirstCheck first;
            first.seen = true;
            first.day = world.CountDay();
            first.map = Settings::Get().CurrentFileInfo().name;
            Interface::Basic & basic = Interface::Basic::Get();
            norvane::Display & display = norvane::Display::instance();
            const norvane::Rect view = basic.getGameArea().GetROI();
            const kit::SheetFrame middle = kit::DecodedPicture( display ).at( view.x + view.width / 2, view.y + view.height / 2 );
            first.viewSheet = middle.found() ? middle.sheet : -1;
            const norvane::Rect status = basic.GetStatusWindow().GetArea();
            const auto cut = [&display, &status]() {
                norvane::Image part( status.width, status.height );
                norvane::Copy( display, status.x, status.y, part, 0, 0, status.width, status.height );
                return kit::imageLayer( part );
            };
            const std::vector<uint8_t> shown = cut();
            basic.GetStatusWindow().Redraw();
            first.statusOfTheDay = shown == cut();
            return first;
        }
    } // namespace

    TEST( CampaignLoadNext, TheNextScenarioOfALoadedWinStartsOverItsOwnAdventureScreenOnItsFirstDay )
    {
        const auto body = []( campaign_test::ChildChecks & checks ) {
            const kit::IsolatedRoots roots;
            const kit::VideoSession video;
            checks.expect( video.isReady(), "video" );
            checks.expect( kit::openDatasetWithPalette( roots.first() ), "the data set with the campaigns' maps" );
            norvane::Display::instance().resize( 640, 480 );
            Game::HotKeysDefaults();
            Settings & conf = Settings::Get();
            conf.ExtResetModes( Settings::GAME_USE_FADE );
            checks.expect( kit::makeDirs( Game::GetSaveDir() ), "the save folder" );

            // The first scenario played and won: its completion saves the won scenario's file.
            const ScenarioInfoId firstScenario( 0, 0 );
            CampaignSaveData::Get().reset();
            CampaignSaveData::Get().setCurrentScenarioInfoId( firstScenario );
            const Campaign::ScenarioData * first = Campaign::CampaignData::getScenario( firstScenario );
            checks.expect( first != nullptr && Campaign::startScenario( firstScenario, *first, {} ), "the first scenario starts" );
            checks.expect( Game::CompleteCampaignScenario( false ) == norvane::GAME_SELECT_CAMPAIGN_SCENARIO, "the first scenario won" );
            checks.expect( System::IsFile( System::ConcatePath( Game::GetSaveDir(), "Force_of_Arms_Complete.savc" ) ), "saved" );
            world.Reset();
            CampaignSaveData::Get().reset();
            conf.SetGameType( Settings::TYPE_MENU );

            // The main menu goes to the load-campaign menu once and quits the next time. Enter loads the only file,
            // Enter again is the next scenario screen's Okay.
            Game::ModeHandlers handlers = Game::defaultModeHandlers();
            int menus = 0;
            handlers.mainMenu = [&menus]( bool ) { return menus++ == 0 ? loadCampaignMode : norvane::GAME_QUIT; };
            FirstCheck seen;
            GameOver::Result::Get().SetCheck( [&seen]() {
                if ( !seen.seen ) {
                    seen = lookAtTheScreen();
                }
                return norvane::GAME_MAIN_MENU;
            } );
            const std::vector<std::vector<SDL_Event>> polls{ kit::keyStroke( SDLK_RETURN ), kit::keyStroke( SDLK_RETURN ) };
            {
                kit::DialogEvents events( polls );
                Game::mainGameLoop( false, handlers );
                checks.expect( events.overrun() == 0, "the script used up: " + std::to_string( events.polls() ) + " polls" );
            }
            GameOver::Result::Get().SetCheck( nullptr );

            checks.expect( menus == 2, "back to the main menu once" );
            checks.expect( seen.seen, "the second scenario started" );
            checks.expect( seen.map == "Annexation", "the second scenario's map: " + seen.map );
            checks.expect( seen.day == 1, "its first day: " + std::to_string( seen.day ) );
            const bool mapSheet =
                seen.viewSheet == kit::mapTilSheet( kit::mapTilGround ) || seen.viewSheet == kit::mapTilSheet( kit::mapTilFog );
            checks.expect( mapSheet, "the map under the view: sheet " + std::to_string( seen.viewSheet ) );
            checks.expect( seen.statusOfTheDay, "the status shows the first day" );
        };
        CAMPAIGN_EXPECT_IN_CHILD( body );
    }
} // namespace campaign_load_next_test
