// Opening the construction window: 18 building tiles and the captain's quarters, each with
// its build status and description, the town's map picture, the captain's skills, the two
// hire boxes, the treasury and the buttons, then one pass of input (the exit key) and
// putting back what the window covered. One opening must stay within 5 ms.
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_floor.h"
#include "castle.h"
#include "color.h"
#include "game_hotkeys.h"
#include "kingdom.h"
#include "kit_bar_sheets.h"
#include "kit_dialogs.h"
#include "kit_element_sheets.h"
#include "kit_icn_modified.h"
#include "kit_map_sheets.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "players.h"
#include "race.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "world.h"

namespace {
    std::vector<kit::AggEntry> constructionBenchEntries()
    {
        std::vector<kit::AggEntry> entries = kit::datasetDialogEntries();
        for ( const auto & list : { kit::datasetElementEntries(), kit::datasetBarEntries(), kit::datasetMapSheetEntries() } ) {
            entries.insert( entries.end(), list.begin(), list.end() );
        }
        return entries;
    }

    // A Knight town of Blue, half built, with the captain's quarters and gold for everything, in a kingdom of two towns.
    struct ConstructionBenchScene
    {
        ConstructionBenchScene() : sheets( constructionBenchEntries() )
        {
            LocalEvent::Get().PauseCycling();
            norvane::Display::instance().Image::resize( 640, 480 );
            Game::HotKeysDefaults();
            Players & players = Settings::Get().GetPlayers();
            players.Init( Color::BLUE | Color::RED );
            players.setCurrentColor( Color::BLUE );
            kit::WorldBuilder( 16, 16 ).build();
            Kingdom & kingdom = world.GetKingdom( Color::BLUE );
            kingdom.SetColor( Color::BLUE );
            kingdom.AddFundsResource( Funds( 100, 100, 100, 100, 100, 100, 100000 ) );
            for ( const norvane::Point & center : { norvane::Point{ 5, 5 }, norvane::Point{ 11, 11 } } ) {
                world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Hold", center,
                                                                           BUILD_CASTLE | BUILD_CAPTAIN | BUILD_TAVERN | BUILD_WELL |
                                                                               DWELLING_MONSTER1 | DWELLING_MONSTER2 | BUILD_MAGEGUILD1 ) );
                kingdom.AddCastle( world.GetAllCastles().Get( center ) );
            }
            town = world.GetAllCastles().Get( norvane::Point{ 5, 5 } );
            // Everything the window draws is loaded once, as in the game after the first opening.
            open();
        }

        void open() const
        {
            kit::DialogEvents events( std::vector<std::vector<SDL_Event>>{ kit::keyStroke( SDLK_ESCAPE ) } );
            uint32_t building = 0;
            benchmark::DoNotOptimize( town->openConstructionDialog( building ) );
        }

        // The window's input loop polls the window system.
        kit::VideoSession video;
        kit::SheetDataSet sheets;
        Castle * town{ nullptr };
    };

    ConstructionBenchScene & constructionBenchScene()
    {
        static ConstructionBenchScene scene;
        return scene;
    }
} // namespace

static void BM_ConstructionWindowOpening( benchmark::State & state )
{
    const ConstructionBenchScene & scene = constructionBenchScene();
    for ( auto _ : state ) {
        scene.open();
        benchmark::ClobberMemory();
    }
}

BENCHMARK( BM_ConstructionWindowOpening )->Unit( benchmark::kMillisecond );

// The physical floor of an opening: copying the 640 x 480 bytes of the screen the window is drawn on once.
static void BM_ConstructionFrameMemcpy( benchmark::State & state )
{
    bench::copyBytesEachIteration( state, std::vector<uint8_t>( static_cast<size_t>( 640 * 480 ), 7 ) );
}

BENCHMARK( BM_ConstructionFrameMemcpy )->Unit( benchmark::kMicrosecond );
