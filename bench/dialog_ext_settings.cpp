// The experimental settings list as the dialog makes it on opening: the option ids
// collected and sorted by their labels, set as the list's content and drawn (the
// saved background, the scroll column, the slider and eight rows of check box and
// wrapped label). It must stay within 1 ms, beside a memcpy of the whole window's area
// (inner area and border) in the same run. A redraw alone, as every scroll or click
// draws the list, is measured beside it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "agg_image.h"
#include "dialog_ext_settings.h"
#include "icn.h"
#include "image.h"
#include "kit_dataset.h"
#include "kit_extsettings_sheets.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "math_base.h"
#include "pal.h"
#include "screen.h"
#include "settings.h"
#include "ui_scrollbar.h"
#include "ui_window.h"

namespace {
    // The settings write "norvane.bin" into the user's folder when the program ends: a folder of the bench's own takes
    // it. Made before the settings exist, it is removed only after they are gone.
    const kit::TempDir & extSettingsBenchHome()
    {
        static const kit::TempDir home;
        static const bool madeHome = [] {
            setenv( "HOME", home.path().c_str(), 1 );
            return kit::makeDirs( home.file( ".norvane" ) );
        }();
        static_cast<void>( madeHome );
        return home;
    }

    // The dialog's window and its list on a 640 x 480 display with a few options on, so that marks are drawn; every sheet
    // is loaded once, as after the first opening in the game.
    struct ExtSettingsBenchScene
    {
        ExtSettingsBenchScene() : home( extSettingsBenchHome() ), sheets( kit::datasetExtSettingsEntries() )
        {
            norvane::Display::instance().Image::resize( 640, 480 );
            norvane::setGamePalette( kit::datasetPalette() );
            Settings & conf = Settings::Get();
            conf.SetVideoMode( { 640, 480 } );
            for ( const uint32_t id :
                  { Settings::WORLD_SHOW_TERRAIN_PENALTY, Settings::WORLD_USE_UNIQUE_ARTIFACTS_SS, Settings::GAME_SHOW_SYSTEM_INFO } ) {
                conf.ExtSetModes( id );
            }
            window = std::make_unique<norvane::StandardWindow>( 320, 400, norvane::Display::instance() );
            const norvane::Rect & area = window->activeArea();
            list = std::make_unique<Dialog::SettingsListBox>( norvane::Point{ area.x, area.y }, false );
            list->SetScrollButtonUp( ICN::ESCROLL, 4, 5, { area.x + 295, area.y + 25 } );
            list->SetScrollButtonDn( ICN::ESCROLL, 6, 7, { area.x + 295, area.y + 345 } );
            const norvane::Sprite & slider = norvane::AGG::GetICN( ICN::ESCROLL, 3 );
            list->setScrollBarImage(
                norvane::generateScrollbarSlider( slider, false, 298, 8, 27, { 0, 0, slider.width(), 8 }, { 0, 7, slider.width(), 8 } ) );
            list->setScrollBarArea( { area.x + 298, area.y + 44, 10, 298 } );
            list->SetAreaMaxItems( 8 );
            list->SetAreaItems( { area.x + 10, area.y + 30, 290, 345 } );
            ids = Dialog::ExtSettingsIds();
            list->SetListContent( ids );
            list->Redraw();
        }

        const kit::TempDir & home;
        kit::SheetDataSet sheets;
        std::unique_ptr<norvane::StandardWindow> window;
        std::unique_ptr<Dialog::SettingsListBox> list;
        std::vector<uint32_t> ids;
    };

    ExtSettingsBenchScene & extSettingsBenchScene()
    {
        static ExtSettingsBenchScene scene;
        return scene;
    }
} // namespace

static void BM_ExtSettingsBuildSortAndDraw( benchmark::State & state )
{
    ExtSettingsBenchScene & scene = extSettingsBenchScene();
    for ( auto _ : state ) {
        scene.ids = Dialog::ExtSettingsIds();
        scene.list->SetListContent( scene.ids );
        scene.list->Redraw();
        benchmark::DoNotOptimize( norvane::Display::instance().image() );
        benchmark::ClobberMemory();
    }
}

static void BM_ExtSettingsRedraw( benchmark::State & state )
{
    ExtSettingsBenchScene & scene = extSettingsBenchScene();
    for ( auto _ : state ) {
        scene.list->Redraw();
        benchmark::DoNotOptimize( norvane::Display::instance().image() );
        benchmark::ClobberMemory();
    }
}

// The whole window's rectangle copied row by row out of the display, the least a redraw of it could cost.
static void BM_ExtSettingsWindowMemcpyBaseline( benchmark::State & state )
{
    ExtSettingsBenchScene & scene = extSettingsBenchScene();
    const norvane::Display & display = norvane::Display::instance();
    const norvane::Rect & window = scene.window->windowArea();
    std::vector<uint8_t> copy( static_cast<size_t>( window.width ) * static_cast<size_t>( window.height ) );
    for ( auto _ : state ) {
        const uint8_t * source =
            display.image() + static_cast<size_t>( window.y ) * static_cast<size_t>( display.width() ) + static_cast<size_t>( window.x );
        for ( int32_t row = 0; row < window.height; ++row ) {
            std::memcpy( copy.data() + static_cast<size_t>( row ) * static_cast<size_t>( window.width ),
                         source + static_cast<size_t>( row ) * static_cast<size_t>( display.width() ),
                         static_cast<size_t>( window.width ) );
        }
        benchmark::DoNotOptimize( copy.data() );
        benchmark::DoNotOptimize( source );
        benchmark::ClobberMemory();
    }
}

BENCHMARK( BM_ExtSettingsBuildSortAndDraw )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_ExtSettingsRedraw )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_ExtSettingsWindowMemcpyBaseline )->Unit( benchmark::kMicrosecond );
