/*
 * Runs the campaign scenario screen from one call and returns the game mode to go to next. The
 * saved campaign progress is turned into a screen model, and only a valid model reaches the
 * display, the video, the optional text listing, the music and finally the window. The window's
 * own loop then decides the result. The `allowToRestart` flag passes through every step that
 * differs between starting and restarting.
 */
#include "game_campaign.h"

#include <iostream>
#include <vector>

#include "campaign_awards.h"
#include "campaign_data.h"
#include "campaign_play.h"
#include "campaign_savedata.h"
#include "campaign_scenario_screen.h"
#include "campaign_scenario_window.h"
#include "cursor.h"
#include "game_hotkeys.h"
#include "logging.h"
#include "screen.h"

namespace {
    constexpr int pointerTheme = 0x1000;

    // The model must already have passed isValid(), because the result of currentData() is
    // dereferenced without a check.
    void writeTextSupportListing( const Campaign::ScenarioScreenModel & model, const bool restartMode )
    {
        const Campaign::ScenarioData & data = *model.currentData();
        std::cerr << "----------" << std::endl;
        std::cerr << "Scenario Information\n" << std::endl;
        // Scenario ids count from zero, so id 0 is written as scenario 1.
        std::cerr << "'" << Campaign::getCampaignName( model.current().campaignId ) << "' campaign, scenario "
                  << model.current().scenarioId + 1 << ": " << data.getScenarioName() << std::endl;
        std::cerr << "Description: " << data.getDescription() << "\n" << std::endl;
        const std::vector<Campaign::CampaignAwardData> awards = Campaign::CampaignSaveData::Get().getObtainedCampaignAwards();
        if ( awards.empty() ) {
            std::cerr << "Awards: None" << std::endl;
        }
        else {
            std::cerr << "Awards:" << std::endl;
            for ( const Campaign::CampaignAwardData & award : awards ) {
                std::cerr << "- " << award.getName() << " : " << award.getDescription() << std::endl;
            }
        }
        std::cerr << "Press " << Game::getHotKeyNameByEventId( Game::EVENT_DEFAULT_READY )
                  << ( restartMode ? " to Restart scenario." : " to Start scenario." ) << std::endl;
        std::cerr << "Press " << Game::getHotKeyNameByEventId( Game::EVENT_DEFAULT_EXIT ) << " to Exit this dialog." << std::endl;
        std::cerr << "----------" << std::endl;
    }
} // namespace

norvane::GameMode Game::SelectCampaignScenario( const norvane::GameMode cancelMode, const bool allowToRestart )
{
    const Campaign::CampaignSaveData & progress = Campaign::CampaignSaveData::Get();
    const Campaign::ScenarioScreenModel model( progress, allowToRestart );
    if ( !model.isValid() ) {
        // Nothing to show: the campaign tables name no such scenario.
        ERROR_LOG( "The current campaign scenario " << progress.getCurrentScenarioInfoId().campaignId << ", "
                                                    << progress.getCurrentScenarioInfoId().scenarioId << " is not in the campaign tables" );
        return cancelMode;
    }

    norvane::Display & display = norvane::Display::instance();
    display.fill( 0 );
    // Kept as a named local so that it lasts until the function returns, which covers the whole of
    // window.run().
    const CursorRestorer cursorRestorer( true, pointerTheme );

    // A restart skips the scenario's video, while the music below plays in both cases.
    if ( !allowToRestart ) {
        Campaign::playCurrentScenarioVideo();
    }
    if ( Logging::isTextSupportModeEnabled() ) {
        writeTextSupportListing( model, allowToRestart );
    }
    Campaign::playCampaignMusic( model.current().campaignId );

    // The window is declared after the model it is built from, so the model is destroyed last.
    Campaign::ScenarioScreenWindow window( model, cancelMode, allowToRestart );
    window.draw();
    display.render();
    return window.run();
}
