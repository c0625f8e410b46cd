#include "game_loop.h"

#include "campaign_play.h"
#include "game_campaign.h"
#include "game_credits.h"
#include "game_highscores.h"
#include "game_load_menus.h"
#include "game_mainmenu.h"
#include "game_newgame.h"
#include "game_scenarioinfo.h"
#include "game_startgame.h"
#include "logging.h"

namespace {
    // The four load menus have no names among the shared modes.
    constexpr norvane::GameMode loadStandardMode = 14;
    constexpr norvane::GameMode loadCampaignMode = 15;
    constexpr norvane::GameMode loadMultiMode = 16;
    constexpr norvane::GameMode loadHotSeatMode = 17;

    // A mode no screen answers comes back to the main menu with a line saying so.
    norvane::GameMode noScreen( const norvane::GameMode mode )
    {
        ERROR_LOG( "Game mode " << mode << " has no screen; going back to the main menu." );
        return norvane::GAME_MAIN_MENU;
    }
} // namespace

Game::ModeHandlers Game::defaultModeHandlers()
{
    ModeHandlers handlers;
    handlers.mainMenu = MainMenu;
    handlers.screens = {
        { norvane::GAME_NEW_GAME, NewGame },
        { norvane::GAME_LOAD_GAME, LoadGame },
        { norvane::GAME_HIGHSCORES, HighScores },
        { norvane::GAME_CREDITS, Credits },
        { norvane::GAME_NEW_STANDARD, NewStandard },
        { norvane::GAME_NEW_MULTI, NewMulti },
        { norvane::GAME_NEW_HOT_SEAT, NewHotSeat },
        { norvane::GAME_NEW_BATTLE_ONLY, NewBattleOnly },
        { loadStandardMode, LoadStandard },
        { loadCampaignMode, LoadCampaign },
        { loadMultiMode, LoadMulti },
        { loadHotSeatMode, LoadHotseat },
        { norvane::GAME_SCENARIO_INFO, ScenarioInfo },
        { norvane::GAME_SELECT_SCENARIO, SelectScenario },
        { norvane::GAME_START_GAME, StartGame },
        { norvane::GAME_SELECT_CAMPAIGN_SCENARIO, [] { return SelectCampaignScenario( norvane::GAME_MAIN_MENU, false ); } },
        { norvane::GAME_NEW_CAMPAIGN_SELECTION, CampaignSelection },
        { norvane::GAME_NEW_CAIRNHOLT_CAMPAIGN, NewCairnholtCampaign },
        { norvane::GAME_NEW_BRANNOCK_CAMPAIGN, NewBrannockCampaign },
        { norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO, [] { return CompleteCampaignScenario( false ); } },
    };
    handlers.completeLoadedCampaignScenario = [] { return CompleteCampaignScenario( true ); };
    handlers.selectCampaignScenario = []( const norvane::GameMode cancelMode ) { return SelectCampaignScenario( cancelMode, false ); };
    return handlers;
}

void Game::mainGameLoop( const bool isFirstGameRun, const ModeHandlers & handlers )
{
    bool mainMenuShown = false;
    norvane::GameMode mode = norvane::GAME_MAIN_MENU;

    while ( mode != norvane::GAME_QUIT ) {
        if ( mode == norvane::GAME_MAIN_MENU ) {
            if ( !handlers.mainMenu ) {
                // Every other path leads here: without a menu the loop could only spin.
                ERROR_LOG( "Game mode " << mode << " has no screen; the game ends." );
                return;
            }
            mode = handlers.mainMenu( isFirstGameRun && !mainMenuShown );
            mainMenuShown = true;
            continue;
        }

        if ( mode == norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO_FROM_LOAD ) {
            if ( !handlers.completeLoadedCampaignScenario ) {
                mode = noScreen( mode );
                continue;
            }
            mode = handlers.completeLoadedCampaignScenario();
            if ( mode == norvane::GAME_SELECT_CAMPAIGN_SCENARIO ) {
                // The game was loaded through the load-campaign menu, so cancelling the next scenario goes back there.
                mode = handlers.selectCampaignScenario ? handlers.selectCampaignScenario( loadCampaignMode ) : noScreen( mode );
            }
            continue;
        }

        const auto handler = handlers.screens.find( mode );
        mode = ( handler != handlers.screens.end() && handler->second ) ? handler->second() : noScreen( mode );
    }
}

void Game::mainGameLoop( const bool isFirstGameRun )
{
    mainGameLoop( isFirstGameRun, defaultModeHandlers() );
}
