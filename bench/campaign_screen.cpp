// The campaign scenario screen built and drawn once, up to its first input pass (the
// scenario's videos are absent, so nothing plays before it), beside drawing its window
// and its track picture alone. Budget: within 5x of the plain drawing, at most 5 ms.
#include <cstdint>
#include <string>
#include <vector>

#include <SDL_keycode.h>
#include <benchmark/benchmark.h>

#include "agg_image.h"
#include "campaign_savedata.h"
#include "game_campaign.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_icn_modified.h"
#include "kit_scenario_sheets.h"
#include "kit_screen.h"
#include "localevent.h"
#include "screen.h"

namespace {
    struct CampaignScreenBenchScene
    {
        CampaignScreenBenchScene()
        {
            norvane::Display::instance().resize( 640, 480 );
            Game::HotKeysDefaults();
            LocalEvent::Get().PauseCycling();
            // After Duvizu's scenario 3: the betrayal's track with both kinds of icons and an award line.
            Campaign::CampaignSaveData & progress = Campaign::CampaignSaveData::Get();
            progress.reset();
            for ( int scenario = 0; scenario < 4; ++scenario ) {
                progress.setCurrentScenarioInfoId( { 0, scenario } );
                progress.addCurrentMapToFinished();
            }
            progress.addCampaignAward( 0 );
            progress.setCurrentScenarioInfoId( { 0, 4 } );
        }

        kit::VideoSession video;
        kit::SheetDataSet sheets{ kit::datasetScenarioEntries() };
    };

    CampaignScreenBenchScene & campaignScreenBenchScene()
    {
        static CampaignScreenBenchScene scene;
        return scene;
    }
} // namespace

static void BM_CampaignScreenFirstDraw( benchmark::State & state )
{
    campaignScreenBenchScene();
    for ( auto _ : state ) {
        // The exit key in the first pass: the screen is built, drawn and presented, then left.
        kit::DialogEvents events( { kit::keyStroke( SDLK_ESCAPE ) } );
        benchmark::DoNotOptimize( Game::SelectCampaignScenario( norvane::GAME_MAIN_MENU, false ) );
    }
}

static void BM_CampaignScreenBackgroundAndTrackBaseline( benchmark::State & state )
{
    campaignScreenBenchScene();
    norvane::Display & display = norvane::Display::instance();
    for ( auto _ : state ) {
        const norvane::Sprite & background = norvane::AGG::GetICN( ICN::CAMPBKGG, 0 );
        const norvane::Sprite & track = norvane::AGG::GetICN( ICN::CTRACK04, 0 );
        norvane::Blit( background, display, 0, 0 );
        norvane::Blit( track, display, track.x(), track.y() );
        benchmark::DoNotOptimize( display.image() );
        benchmark::ClobberMemory();
    }
}

BENCHMARK( BM_CampaignScreenFirstDraw );
BENCHMARK( BM_CampaignScreenBackgroundAndTrackBaseline );
