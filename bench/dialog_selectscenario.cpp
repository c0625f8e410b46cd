// A redraw of the scenario chooser with 1,000 maps listed: the background with the
// selected map's details and description, the scroll buttons and scrollbar, nine rows of
// icons and names, the Okay button and the five filter buttons. It must stay within
// 1 ms, beside a memcpy of the dialog's whole area (background and shadow) in the same run.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "agg_image.h"
#include "dialog_selectscenario.h"
#include "icn.h"
#include "image.h"
#include "kit_dataset.h"
#include "kit_icn_modified.h"
#include "kit_scenario_sheets.h"
#include "maps_fileinfo.h"
#include "pal.h"
#include "screen.h"
#include "ui_button.h"

namespace {
    constexpr size_t scenarioBenchMaps = 1000;
    const uint16_t scenarioBenchSizes[] = { 36, 72, 108, 144, 50 };

    struct ScenarioBenchScene
    {
        ScenarioBenchScene() : sheets( kit::datasetScenarioEntries() )
        {
            norvane::Display::instance().Image::resize( 640, 480 );
            norvane::setGamePalette( kit::datasetPalette() );
            for ( size_t i = 0; i < scenarioBenchMaps; ++i ) {
                Maps::FileInfo info;
                info.name = "Scenario " + std::to_string( i );
                info.file = "/maps/scenario" + std::to_string( i ) + ".mp2";
                info.width = scenarioBenchSizes[i % std::size( scenarioBenchSizes )];
                info.height = info.width;
                info.kingdomColors = static_cast<uint8_t>( i % 64 );
                info.victoryConditionType = static_cast<uint8_t>( i % 6 );
                info.lossConditionType = static_cast<uint8_t>( i % 4 );
                info.difficulty = static_cast<uint8_t>( i % 5 );
                info.version = static_cast<int32_t>( i % 2 );
                // The longest description a map file holds.
                while ( info.description.size() < 200 ) {
                    info.description += "hills and rivers beyond the pass ";
                }
                maps.push_back( info );
            }
            const norvane::Sprite & background = norvane::AGG::GetICN( ICN::REQSBKG, 0 );
            const norvane::Display & display = norvane::Display::instance();
            origin = { ( display.width() - background.width() ) / 2, ( display.height() - background.height() ) / 2 };
            list = std::make_unique<ScenarioListBox>( origin );
            list->setMaps( maps );
            list->SetCurrent( 500 );
            list->SetCurrentVisible();
            okay.setICNInfo( ICN::REQUESTS, 1, 2 );
            okay.setPosition( origin.x + 140, origin.y + 410 );
            const int32_t filterX[] = { 37, 99, 161, 223, 285 };
            for ( size_t i = 0; i < 5; ++i ) {
                filters[i].setICNInfo( ICN::REQUESTS, static_cast<uint32_t>( 9 + 2 * i ), static_cast<uint32_t>( 10 + 2 * i ) );
                filters[i].setPosition( origin.x + filterX[i], origin.y + 22 );
            }
            // Everything the redraw draws is loaded once, as in the game after the first opening.
            redraw();
        }

        void redraw()
        {
            norvane::Display & display = norvane::Display::instance();
            list->Redraw();
            okay.draw( display );
            for ( const norvane::Button & button : filters ) {
                button.draw( display );
            }
        }

        kit::SheetDataSet sheets;
        std::vector<Maps::FileInfo> maps;
        norvane::Point origin;
        std::unique_ptr<ScenarioListBox> list;
        norvane::Button okay;
        norvane::Button filters[5];
    };

    ScenarioBenchScene & scenarioBenchScene()
    {
        static ScenarioBenchScene scene;
        return scene;
    }
} // namespace

static void BM_ScenarioChooserRedraw( benchmark::State & state )
{
    ScenarioBenchScene & scene = scenarioBenchScene();
    for ( auto _ : state ) {
        scene.redraw();
        benchmark::DoNotOptimize( norvane::Display::instance().image() );
        benchmark::ClobberMemory();
    }
}

// The dialog's area with its shadow, copied as one block.
static void BM_ScenarioChooserBaselineMemcpy( benchmark::State & state )
{
    const size_t bytes =
        static_cast<size_t>( kit::scenarioBackgroundWidth + 16 ) * static_cast<size_t>( kit::scenarioBackgroundHeight + 16 );
    std::vector<uint8_t> source( bytes, 7 );
    std::vector<uint8_t> destination( bytes, 0 );
    for ( auto _ : state ) {
        std::memcpy( destination.data(), source.data(), bytes );
        benchmark::DoNotOptimize( source.data() );
        benchmark::DoNotOptimize( destination.data() );
        benchmark::ClobberMemory();
    }
}

BENCHMARK( BM_ScenarioChooserRedraw )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_ScenarioChooserBaselineMemcpy )->Unit( benchmark::kMicrosecond );
