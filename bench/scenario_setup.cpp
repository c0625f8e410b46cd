// The new-game setup screen's hot paths, each beside its baseline in the same run:
// - the whole screen drawn again with six players, beside the main menu's background
//   that it draws under its panel (within 3x, at most 1 ms);
// - the player rows rebuilt and drawn for six players, beside blitting their twelve
//   icons alone (within 3x, at most 0.3 ms);
// - entering the screen (and leaving it at once) with 1,000 maps in the maps folder,
//   beside building the map list alone (within 1.1x, at most 200 ms).
// A memcpy of the display's picture stands beside them as the physical floor.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <SDL_keycode.h>
#include <benchmark/benchmark.h>

#include "agg_image.h"
#include "color.h"
#include "game_hotkeys.h"
#include "game_mainmenu_ui.h"
#include "game_scenarioinfo.h"
#include "icn.h"
#include "image.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_mp2_header.h"
#include "kit_scenario_sheets.h"
#include "kit_screen.h"
#include "localevent.h"
#include "maps_fileinfo.h"
#include "pal.h"
#include "players.h"
#include "players_info.h"
#include "screen.h"
#include "settings.h"

namespace {
    constexpr size_t setupBenchMapCount = 1000;

    // Six colours, Blue for a person and the rest for either side, each with its own race.
    Maps::FileInfo setupBenchMap()
    {
        Maps::FileInfo info;
        info.name = "Six Realms";
        info.file = "/maps/six.mp2";
        info.kingdomColors = Color::ALL;
        info.colorsAvailableForHumans = Color::ALL;
        info.colorsAvailableForComp = Color::ALL & ~Color::BLUE;
        info.colorsOfRandomRaces = Color::ALL;
        info.races = { 1, 2, 4, 8, 16, 32 };
        return info;
    }

    struct SetupBenchStage
    {
        SetupBenchStage()
        {
            norvane::setGamePalette( kit::datasetPalette() );
            norvane::Display::instance().resize( 640, 480 );
            Game::HotKeysDefaults();
            LocalEvent::Get().PauseCycling();
            Settings::Get().SetGameType( Settings::TYPE_STANDARD );
            Settings::Get().SetCurrentFileInfo( setupBenchMap() );
        }

        kit::VideoSession session;
        kit::SheetDataSet sheets{ kit::datasetScenarioEntries() };
    };

    SetupBenchStage & setupBenchStage()
    {
        static SetupBenchStage stage;
        return stage;
    }

    // A maps folder of header-only files in isolated data roots, made once.
    struct SetupBenchMaps
    {
        SetupBenchMaps()
        {
            kit::makeDirs( roots.first() + "/maps" );
            for ( size_t i = 0; i < setupBenchMapCount; ++i ) {
                kit::Mp2Header header;
                header.name = "Scenario " + std::to_string( i );
                header.setColors( Color::BLUE | Color::RED, Color::BLUE, Color::BLUE | Color::RED );
                kit::writeFile( roots.first() + "/maps/map" + std::to_string( i ) + ".mp2", kit::mp2Header( header ) );
            }
        }

        kit::IsolatedRoots roots;
    };

    SetupBenchMaps & setupBenchMaps()
    {
        static SetupBenchMaps maps;
        return maps;
    }
} // namespace

static void BM_ScenarioScreenRedraw( benchmark::State & state )
{
    setupBenchStage();
    Settings::Get().SetCurrentFileInfo( setupBenchMap() );
    Game::ScenarioInfoDrawing drawing;
    drawing.draw();
    for ( auto _ : state ) {
        drawing.draw();
        benchmark::DoNotOptimize( norvane::Display::instance().image() );
        benchmark::ClobberMemory();
    }
}

static void BM_ScenarioScreenBaselineMainMenu( benchmark::State & state )
{
    setupBenchStage();
    norvane::drawMainMenuScreen();
    for ( auto _ : state ) {
        norvane::drawMainMenuScreen();
        benchmark::DoNotOptimize( norvane::Display::instance().image() );
        benchmark::ClobberMemory();
    }
}

// The display's whole picture copied as one block: the physical floor of any full redraw.
static void BM_ScenarioScreenBaselineMemcpy( benchmark::State & state )
{
    const size_t bytes = static_cast<size_t>( 640 ) * 480;
    std::vector<uint8_t> source( bytes, 7 );
    std::vector<uint8_t> destination( bytes, 0 );
    for ( auto _ : state ) {
        std::memcpy( destination.data(), source.data(), bytes );
        benchmark::DoNotOptimize( source.data() );
        benchmark::DoNotOptimize( destination.data() );
        benchmark::ClobberMemory();
    }
}

static void BM_PlayerRowsUpdateAndRedraw( benchmark::State & state )
{
    setupBenchStage();
    Settings::Get().SetCurrentFileInfo( setupBenchMap() );
    Interface::PlayersInfo rows( true, true, true );
    Players & players = Settings::Get().GetPlayers();
    rows.UpdateInfo( players, { 144, 234 }, { 144, 314 } );
    rows.RedrawInfo( false );
    for ( auto _ : state ) {
        rows.UpdateInfo( players, { 144, 234 }, { 144, 314 } );
        rows.RedrawInfo( false );
        benchmark::DoNotOptimize( norvane::Display::instance().image() );
        benchmark::ClobberMemory();
    }
}

// The twelve icons of six columns at their places, nothing else.
static void BM_PlayerRowsBaselineTwelveIcons( benchmark::State & state )
{
    setupBenchStage();
    norvane::Display & display = norvane::Display::instance();
    std::vector<const norvane::Sprite *> icons;
    for ( uint32_t i = 0; i < 6; ++i ) {
        icons.push_back( &norvane::AGG::GetICN( ICN::NGEXTRA, 27 + i ) );
        icons.push_back( &norvane::AGG::GetICN( ICN::NGEXTRA, 51 + i ) );
    }
    for ( auto _ : state ) {
        for ( int32_t i = 0; i < 6; ++i ) {
            norvane::Blit( *icons[static_cast<size_t>( 2 * i )], display, 144 + i * 50, 234 );
            norvane::Blit( *icons[static_cast<size_t>( 2 * i + 1 )], display, 144 + i * 50, 314 );
        }
        benchmark::DoNotOptimize( display.image() );
        benchmark::ClobberMemory();
    }
}

static void BM_ScenarioScreenEnterWithThousandMaps( benchmark::State & state )
{
    setupBenchStage();
    setupBenchMaps();
    Settings::Get().SetGameType( Settings::TYPE_STANDARD );
    for ( auto _ : state ) {
        // Escape at the first poll: the screen builds the list, draws itself once and leaves.
        kit::DialogEvents events( { kit::keyStroke( SDLK_ESCAPE ) } );
        benchmark::DoNotOptimize( Game::ScenarioInfo() );
    }
}

static void BM_ScenarioScreenBaselineMapList( benchmark::State & state )
{
    setupBenchStage();
    setupBenchMaps();
    Settings::Get().SetGameType( Settings::TYPE_STANDARD );
    for ( auto _ : state ) {
        const Maps::MapsFileInfoList list = Maps::PrepareMapsFileInfoList( false );
        benchmark::DoNotOptimize( list.data() );
    }
}

BENCHMARK( BM_ScenarioScreenRedraw )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_ScenarioScreenBaselineMainMenu )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_ScenarioScreenBaselineMemcpy )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_PlayerRowsUpdateAndRedraw )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_PlayerRowsBaselineTwelveIcons )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_ScenarioScreenEnterWithThousandMaps )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_ScenarioScreenBaselineMapList )->Unit( benchmark::kMillisecond );
