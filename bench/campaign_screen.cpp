// The campaign scenario screen's model worked out from the progress and its window built
// and drawn once, as after its videos and before it is presented, beside drawing its
// window and its track picture alone. Budget: within 5x of the plain drawing, at most 5 ms.
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "agg_image.h"
#include "campaign_savedata.h"
#include "campaign_scenario_screen.h"
#include "campaign_scenario_window.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "kit_dataset.h"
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
    norvane::Display & display = norvane::Display::instance();
    for ( auto _ : state ) {
        const Campaign::ScenarioScreenModel model( Campaign::CampaignSaveData::Get(), false );
        Campaign::ScenarioScreenWindow window( model, norvane::GAME_MAIN_MENU, false );
        window.draw();
        benchmark::DoNotOptimize( display.image() );
        benchmark::ClobberMemory();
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
