// Redrawing the system options panel, as it does after every change: the panel, the nine
// cells with their icons, titles and values, and the OK button, at 640 x 480. Its budget
// is 0.5 ms; a copy of the panel's area of the display stands beside it.
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "dialog_system_options.h"
#include "kit_agg.h"
#include "kit_dialogs.h"
#include "kit_icn_modified.h"
#include "kit_screen.h"
#include "kit_sysopts_sheets.h"
#include "screen.h"
#include "settings.h"

namespace {
    std::vector<kit::AggEntry> sysOptsBenchEntries()
    {
        std::vector<kit::AggEntry> entries = kit::datasetSysOptsEntries();
        for ( kit::AggEntry & entry : kit::datasetDialogEntries() ) {
            entries.push_back( std::move( entry ) );
        }
        return entries;
    }

    struct SysOptsBenchScene
    {
        SysOptsBenchScene()
        {
            norvane::Display::instance().resize( 640, 480 );
            Settings & conf = Settings::Get();
            conf.SetEvilInterface( false );
            conf.SetMusicVolume( 7 );
            conf.SetSoundVolume( 3 );
            conf.SetHeroesMoveSpeed( 10 );
            conf.SetAIMoveSpeed( 0 );
            conf.setBattleAutoResolve( true );
            conf.setBattleAutoSpellcast( false );
            // The first draw decodes the sheets; the measured ones find them decoded.
            Dialog::RedrawSystemOptions();
        }

        kit::VideoSession video;
        kit::SheetDataSet sheets{ sysOptsBenchEntries() };
    };

    SysOptsBenchScene & sysOptsBenchScene()
    {
        static SysOptsBenchScene scene;
        return scene;
    }
} // namespace

static void BM_SystemOptionsRedraw( benchmark::State & state )
{
    sysOptsBenchScene();
    for ( auto _ : state ) {
        Dialog::RedrawSystemOptions();
        benchmark::DoNotOptimize( norvane::Display::instance().image() );
        benchmark::ClobberMemory();
    }
}

// The panel's area of the display, row by row, into a buffer of its size.
static void BM_SystemOptionsAreaMemcpyBaseline( benchmark::State & state )
{
    sysOptsBenchScene();
    const norvane::Display & display = norvane::Display::instance();
    const int32_t x = ( display.width() - kit::sysOptsPanelWidth ) / 2;
    const int32_t y = ( display.height() - kit::sysOptsPanelHeight ) / 2;
    const size_t rowBytes = static_cast<size_t>( kit::sysOptsPanelWidth );
    std::vector<uint8_t> target( rowBytes * static_cast<size_t>( kit::sysOptsPanelHeight ) );
    const uint8_t * source = display.image();
    for ( auto _ : state ) {
        for ( int32_t row = 0; row < kit::sysOptsPanelHeight; ++row ) {
            std::memcpy( target.data() + static_cast<size_t>( row ) * rowBytes,
                         source + static_cast<size_t>( y + row ) * static_cast<size_t>( display.width() ) + static_cast<size_t>( x ),
                         rowBytes );
        }
        benchmark::DoNotOptimize( source );
        benchmark::DoNotOptimize( target.data() );
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( target.size() ) );
}

BENCHMARK( BM_SystemOptionsRedraw )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_SystemOptionsAreaMemcpyBaseline )->Unit( benchmark::kMicrosecond );
