#include "game_loop.h"

#include <functional>

#include "campaign_play.h"
#include "game_campaign.h"
#include "game_credits.h"
#include "game_highscores.h"
#include "game_load_menus.h"
#include "game_mainmenu.h"
#include "game_newgame.h"
#include "game_scenarioinfo.h"
#include "game_startgame.h"
#include "localevent.h"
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

    // The screens that close a game, reached from the game itself or from another of them: they still belong to the
    // game, so a signal there must not end the program before the score or the campaign's progress is written. The
    // high scores opened from the main menu close no game.
    bool closesAGame( const norvane::GameMode mode, const norvane::GameMode cameFrom )
    {
        switch ( mode ) {
            case norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO:
            case norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO_FROM_LOAD:
                return true;
            case norvane::GAME_HIGHSCORES:
                return cameFrom == norvane::GAME_START_GAME || cameFrom == norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO ||
                       cameFrom == norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO_FROM_LOAD;
            default:
                return false;
        }
    }

    // A closing screen leaves a signal waiting, as the game did; the first screen after it answers the signal.
    norvane::GameMode runScreen( const std::function<norvane::GameMode()> & screen, const bool closing )
    {
        if ( !closing ) {
            return screen();
        }
        const EndOnSignalScope inTheGame( false );
        return screen();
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
    norvane::GameMode cameFrom = norvane::GAME_NONE;
    norvane::GameMode mode = norvane::GAME_MAIN_MENU;

    while ( mode != norvane::GAME_QUIT ) {
        const norvane::GameMode current = mode;
        const bool closing = closesAGame( current, cameFrom );
        cameFrom = current;

        if ( current == norvane::GAME_MAIN_MENU ) {
            if ( !handlers.mainMenu ) {
                // Every other path leads here: without a menu the loop could only spin.
                ERROR_LOG( "Game mode " << current << " has no screen; the game ends." );
                return;
            }
            mode = handlers.mainMenu( isFirstGameRun && !mainMenuShown );
            mainMenuShown = true;
            continue;
        }

        if ( current == norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO_FROM_LOAD ) {
            if ( !handlers.completeLoadedCampaignScenario ) {
                mode = noScreen( current );
                continue;
            }
            mode = runScreen( handlers.completeLoadedCampaignScenario, closing );
            if ( mode == norvane::GAME_SELECT_CAMPAIGN_SCENARIO ) {
                // The game was loaded through the load-campaign menu, so cancelling the next scenario goes back there.
                cameFrom = mode;
                mode = handlers.selectCampaignScenario ? handlers.selectCampaignScenario( loadCampaignMode ) : noScreen( mode );
            }
            continue;
        }

        const auto handler = handlers.screens.find( current );
        mode = ( handler != handlers.screens.end() && handler->second ) ? runScreen( handler->second, closing ) : noScreen( current );
    }
}

void Game::mainGameLoop( const bool isFirstGameRun )
{
    mainGameLoop( isFirstGameRun, defaultModeHandlers() );
}
