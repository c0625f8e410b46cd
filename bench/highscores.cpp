// The high-score table as the screen uses it: the file's round trip after a win (read,
// registry, write) beside a compressed block write and read of the same bytes, and the
// list drawn with its ten rows and creatures, as every animation step does, beside a
// copy of the background over the display. Budgets: 50 ms and 1 ms.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "agg_image.h"
#include "game_highscores.h"
#include "icn.h"
#include "image.h"
#include "kit_dataset.h"
#include "kit_highscore_sheets.h"
#include "kit_icn_modified.h"
#include "kit_screen.h"
#include "screen.h"
#include "system.h"
#include "zzlib.h"

namespace {
    std::string highScoreBenchFile()
    {
        return System::ConcatePath( System::GetConfigDirectory( "norvane" ), "bench.hgs" );
    }

    struct HighScoreBenchScene
    {
        HighScoreBenchScene()
        {
            norvane::Display::instance().resize( 640, 480 );
            table.populateHighScoresStandard();
            table.Save( highScoreBenchFile() );
            // The first draw decodes the sheets; the measured ones find them decoded.
            table.RedrawList( 0, 0 );
        }

        kit::VideoSession video;
        kit::SheetDataSet sheets{ kit::datasetHighScoreEntries() };
        HGSData table;
    };

    HighScoreBenchScene & highScoreBenchScene()
    {
        static HighScoreBenchScene scene;
        return scene;
    }
} // namespace

static void BM_HighScoreRoundTrip( benchmark::State & state )
{
    highScoreBenchScene();
    uint32_t days = 0;
    for ( auto _ : state ) {
        HGSData table;
        table.Load( highScoreBenchFile() );
        // A new win each time, so that the table always changes.
        table.ScoreRegistry( "Bench", "Land", ++days % 1000, 155 );
        benchmark::DoNotOptimize( table.Save( highScoreBenchFile() ) );
    }
}

// The same file's block read back and written again through the same compressed container.
static void BM_HighScoreBlockBaseline( benchmark::State & state )
{
    highScoreBenchScene();
    for ( auto _ : state ) {
        ZStreamFile block;
        block.read( highScoreBenchFile(), 0 );
        benchmark::DoNotOptimize( block.write( highScoreBenchFile(), false ) );
    }
}

static void BM_HighScoreRedrawList( benchmark::State & state )
{
    HighScoreBenchScene & scene = highScoreBenchScene();
    for ( auto _ : state ) {
        scene.table.RedrawList( 0, 0 );
        benchmark::DoNotOptimize( norvane::Display::instance().image() );
        benchmark::ClobberMemory();
    }
}

// The background alone over the display, and a plain copy of as many bytes.
static void BM_HighScoreBackgroundBlitBaseline( benchmark::State & state )
{
    highScoreBenchScene();
    const norvane::Sprite & background = norvane::AGG::GetICN( ICN::HSBKG, 0 );
    for ( auto _ : state ) {
        norvane::Blit( background, norvane::Display::instance(), 0, 0 );
        benchmark::DoNotOptimize( norvane::Display::instance().image() );
        benchmark::ClobberMemory();
    }
}

static void BM_HighScoreBackgroundMemcpyBaseline( benchmark::State & state )
{
    highScoreBenchScene();
    const norvane::Sprite & background = norvane::AGG::GetICN( ICN::HSBKG, 0 );
    const size_t size = static_cast<size_t>( background.width() ) * static_cast<size_t>( background.height() );
    std::vector<uint8_t> target( size );
    for ( auto _ : state ) {
        std::memcpy( target.data(), background.image(), size );
        benchmark::DoNotOptimize( target.data() );
        benchmark::DoNotOptimize( background.image() );
        benchmark::ClobberMemory();
    }
}

BENCHMARK( BM_HighScoreRoundTrip );
BENCHMARK( BM_HighScoreBlockBaseline );
BENCHMARK( BM_HighScoreRedrawList );
BENCHMARK( BM_HighScoreBackgroundBlitBaseline );
BENCHMARK( BM_HighScoreBackgroundMemcpyBaseline );
