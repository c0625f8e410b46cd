// The well's info area: the background with its bottom bar moved for the buy-all button,
// six dwelling pictures, names and statistics, availability lines and six creatures. It
// must stay within 1.5 ms, beside a plain loop that blits the same background, pictures,
// creatures and already drawn texts to the same places.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "agg_image.h"
#include "castle.h"
#include "color.h"
#include "icn.h"
#include "icn_generated.h"
#include "image.h"
#include "kit_bar_sheets.h"
#include "kit_dialogs.h"
#include "kit_element_sheets.h"
#include "kit_icn_modified.h"
#include "kit_map_sheets.h"
#include "kit_world.h"
#include "monster.h"
#include "monster_anim.h"
#include "race.h"
#include "screen.h"
#include "text.h"
#include "ui_text.h"
#include "world.h"

namespace {
    constexpr uint32_t wellBenchLevels[] = { DWELLING_MONSTER1, DWELLING_MONSTER2, DWELLING_MONSTER3,
                                             DWELLING_MONSTER4, DWELLING_MONSTER5, DWELLING_MONSTER6 };
    const norvane::Point wellBenchPanels[] = { { 0, 1 }, { 0, 151 }, { 0, 301 }, { 314, 1 }, { 314, 151 }, { 314, 301 } };

    std::vector<kit::AggEntry> wellBenchEntries()
    {
        std::vector<kit::AggEntry> entries = kit::datasetDialogEntries();
        for ( const auto & list : { kit::datasetElementEntries(), kit::datasetBarEntries(), kit::datasetMapSheetEntries() } ) {
            entries.insert( entries.end(), list.begin(), list.end() );
        }
        return entries;
    }

    // A Knight town with every dwelling and upgrade, and a week's creatures waiting.
    struct WellBenchScene
    {
        WellBenchScene() : sheets( wellBenchEntries() )
        {
            norvane::Display::instance().Image::resize( 640, 480 );
            kit::WorldBuilder( 8, 8 ).build();
            town = std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Wellbrook", norvane::Point{ 3, 3 },
                                             BUILD_CASTLE | BUILD_WELL | BUILD_WEL2 | DWELLING_MONSTER1 | DWELLING_MONSTER2 |
                                                 DWELLING_MONSTER3 | DWELLING_MONSTER4 | DWELLING_MONSTER5 | DWELLING_MONSTER6 |
                                                 DWELLING_UPGRADE2 | DWELLING_UPGRADE3 | DWELLING_UPGRADE4 | DWELLING_UPGRADE5 |
                                                 DWELLING_UPGRADE6 );
            for ( size_t level = 0; level < 6; ++level ) {
                *town->GetDwelling( wellBenchLevels[level] ) = static_cast<uint32_t>( 20 - 3 * level );
                const uint32_t dwelling = level == 0 ? DWELLING_MONSTER1 : town->GetActualDwelling( wellBenchLevels[level] );
                animations.emplace_back( Monster( Race::KNIGHT, dwelling ) );
            }
            // Everything the area draws is loaded once, as in the game after the first opening.
            town->WellRedrawInfoArea( { 0, 0 }, animations );
        }

        kit::SheetDataSet sheets;
        std::unique_ptr<Castle> town;
        std::vector<norvane::RandomMonsterAnimation> animations;
    };

    WellBenchScene & wellBenchScene()
    {
        static WellBenchScene scene;
        return scene;
    }

    // A text drawn once, to be blitted like a sprite.
    norvane::Image drawnText( const std::string & text, const int font )
    {
        const Text line( text, font );
        norvane::Image drawn( std::max( line.w(), 1 ), std::max( line.h(), 1 ) );
        drawn.reset();
        line.Blit( 0, 0, drawn );
        return drawn;
    }
} // namespace

static void BM_WellInfoArea( benchmark::State & state )
{
    WellBenchScene & scene = wellBenchScene();
    for ( auto _ : state ) {
        scene.town->WellRedrawInfoArea( { 0, 0 }, scene.animations );
        benchmark::DoNotOptimize( norvane::Display::instance().image() );
        benchmark::ClobberMemory();
    }
}

// The same pictures at the same places, with the panels' texts drawn beforehand: the background and its moved bar,
// per panel the dwelling, the creature, the name lines, eleven statistics lines and the availability line.
static void BM_WellInfoAreaBaselineBlits( benchmark::State & state )
{
    WellBenchScene & scene = wellBenchScene();
    norvane::Display & display = norvane::Display::instance();
    const norvane::Image title = drawnText( "Town Population Information and Statistics", LegacyFont::NORMAL );
    const norvane::Image name = drawnText( "Upg. Archery Range", LegacyFont::SMALL );
    const norvane::Image statistic = drawnText( "Defense: 12", LegacyFont::SMALL );
    const norvane::Image available = drawnText( "Available:", LegacyFont::SMALL );
    const norvane::Image count = drawnText( "17", LegacyFont::YELLOW_NORMAL );
    const norvane::Sprite & background = norvane::AGG::GetICN( ICN::WELLBKG, 0 );
    const int32_t buttonWidth = norvane::AGG::GetICN( norvane::AGG::WELL_BUY_ALL_BUTTON, 0 ).width();
    for ( auto _ : state ) {
        norvane::Blit( background, display, 0, 0 );
        norvane::Copy( background, 0, 461, display, buttonWidth + 1, 461, buttonWidth, 19 );
        norvane::Blit( title, display, 100, 464 );
        for ( size_t level = 0; level < 6; ++level ) {
            const norvane::Point & panel = wellBenchPanels[level];
            norvane::Blit( norvane::AGG::GetICN( ICN::CSTLKNGT, static_cast<uint32_t>( 19 + level ) ), display, panel.x + 21,
                           panel.y + 35 );
            norvane::Blit( name, display, panel.x + 40, panel.y + 104 );
            norvane::Blit( name, display, panel.x + 80, panel.y + 19 );
            for ( int32_t line = 0; line < 10; ++line ) {
                norvane::Blit( statistic, display, panel.x + 240, panel.y + 22 + line * 11 );
            }
            norvane::Blit( available, display, panel.x + 44, panel.y + 122 );
            norvane::Blit( count, display, panel.x + 120, panel.y + 120 );
            const norvane::RandomMonsterAnimation & animation = scene.animations[level];
            const norvane::Sprite & creature = norvane::AGG::GetICN( animation.icnFile(), static_cast<uint32_t>( animation.frameId() ) );
            norvane::Blit( creature, display, panel.x + 193 + creature.x(), panel.y + 124 + creature.y(), level >= 3 );
        }
        benchmark::DoNotOptimize( display.image() );
        benchmark::ClobberMemory();
    }
}

BENCHMARK( BM_WellInfoArea )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_WellInfoAreaBaselineBlits )->Unit( benchmark::kMicrosecond );
