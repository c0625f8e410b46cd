// One pass of the main menu's loop with nothing due (no input, the door not due, nothing
// to redraw), beside a bare poll with no input. Neither sleeps: the pass's idle sleep is
// the poll's own, which both would share. Budget: within 3x of the poll, at most 20 us.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "cursor.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "game_mainmenu.h"
#include "game_mainmenu_ui.h"
#include "kit_agg.h"
#include "kit_dialogs.h"
#include "kit_gamesettings_sheets.h"
#include "kit_icn_modified.h"
#include "kit_screen.h"
#include "localevent.h"
#include "screen.h"

namespace {
    std::vector<kit::AggEntry> mainMenuBenchEntries()
    {
        std::vector<kit::AggEntry> entries = kit::datasetGameSettingsEntries();
        for ( kit::AggEntry & entry : kit::datasetDialogEntries() ) {
            entries.push_back( std::move( entry ) );
        }
        return entries;
    }

    struct MainMenuBenchScene
    {
        MainMenuBenchScene()
        {
            norvane::Display::instance().resize( 640, 480 );
            Game::HotKeysDefaults();
            LocalEvent::Get().PauseCycling();
            // The clock stands still: the door never becomes due.
            Game::setDelayClock( [] { return uint64_t{ 1000 }; } );
            Game::AnimateDelaysInitialize();
            norvane::drawMainMenuScreen();
            screen = std::make_unique<Game::MainMenuScreen>();
        }

        kit::VideoSession video;
        kit::SheetDataSet sheets{ mainMenuBenchEntries() };
        std::unique_ptr<Game::MainMenuScreen> screen;
    };

    MainMenuBenchScene & mainMenuBenchScene()
    {
        static MainMenuBenchScene scene;
        return scene;
    }
} // namespace

static void BM_MainMenuIdlePass( benchmark::State & state )
{
    Game::MainMenuScreen & screen = *mainMenuBenchScene().screen;
    for ( auto _ : state ) {
        benchmark::DoNotOptimize( screen.runPass( false ) );
    }
}

static void BM_MainMenuBarePollBaseline( benchmark::State & state )
{
    mainMenuBenchScene();
    LocalEvent & le = LocalEvent::Get();
    for ( auto _ : state ) {
        benchmark::DoNotOptimize( le.HandleEvents( false, true ) );
    }
}

BENCHMARK( BM_MainMenuIdlePass );
BENCHMARK( BM_MainMenuBarePollBaseline );
