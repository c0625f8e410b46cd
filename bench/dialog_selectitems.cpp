// A picker's list redraw: the cell background, the scroll column and buttons, the
// slider and five rows of icon and name, as every scroll, click and key of the
// monster picker draws it. It must stay within 0.5 ms, beside a memcpy of the whole
// window's area (inner area and border) in the same run.
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include <benchmark/benchmark.h>

#include "agg_image.h"
#include "dialog_frame.h"
#include "dialog_selectitems.h"
#include "icn.h"
#include "image.h"
#include "kit_dataset.h"
#include "kit_icn_modified.h"
#include "kit_picker_sheets.h"
#include "math_base.h"
#include "pal.h"
#include "screen.h"

namespace {
    constexpr int32_t monsterPickerWidth = 260;

    // The monster picker's window and list, scrolled into the middle of the monsters, as the picker leaves them on the
    // display; every sheet is loaded once, as after the first opening in the game.
    struct PickerBenchScene
    {
        PickerBenchScene() : sheets( kit::datasetPickerEntries() )
        {
            norvane::Display::instance().Image::resize( 640, 480 );
            norvane::setGamePalette( kit::datasetPalette() );
            frame = std::make_unique<Dialog::FrameBorder>( norvane::Size{ monsterPickerWidth, Dialog::pickerHeight },
                                                           norvane::AGG::GetICN( ICN::TEXTBAK2, 0 ) );
            list = std::make_unique<Dialog::SelectEnumMonster>( frame->GetArea() );
            ids.resize( 66 );
            std::iota( ids.begin(), ids.end(), 1 );
            list->SetListContent( ids );
            list->SetCurrent( 30 );
            list->SetCurrentVisible();
            list->Redraw();
        }

        kit::SheetDataSet sheets;
        std::unique_ptr<Dialog::FrameBorder> frame;
        std::unique_ptr<Dialog::SelectEnumMonster> list;
        std::vector<int> ids;
    };

    PickerBenchScene & pickerBenchScene()
    {
        static PickerBenchScene scene;
        return scene;
    }
} // namespace

static void BM_PickerListRedraw( benchmark::State & state )
{
    PickerBenchScene & scene = pickerBenchScene();
    for ( auto _ : state ) {
        scene.list->Redraw();
        benchmark::DoNotOptimize( norvane::Display::instance().image() );
        benchmark::ClobberMemory();
    }
}

// The whole window's rectangle copied row by row out of the display, the least a redraw of it could cost.
static void BM_PickerWindowMemcpyBaseline( benchmark::State & state )
{
    PickerBenchScene & scene = pickerBenchScene();
    const norvane::Display & display = norvane::Display::instance();
    const norvane::Rect & window = scene.frame->GetRect();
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

BENCHMARK( BM_PickerListRedraw )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_PickerWindowMemcpyBaseline )->Unit( benchmark::kMicrosecond );
