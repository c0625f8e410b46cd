// Opening the saved-game chooser on a folder of 500 saved games: the folder listed with
// the extension in any case, every header read, the list sorted and the window drawn,
// closed at its first poll. Its budget is 100 ms in all and 1.5 times a plain loop that
// reads the same 500 headers; the list alone and a copy of the same bytes stand beside.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "color.h"
#include "dialog_selectfile.h"
#include "game.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "kit_dialogs.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_sav_header.h"
#include "kit_screen.h"
#include "kit_selectfile_sheets.h"
#include "localevent.h"
#include "maps_fileinfo.h"
#include "screen.h"
#include "settings.h"

namespace {
    constexpr int selectFileBenchSaves = 500;

    std::vector<kit::AggEntry> selectFileBenchEntries()
    {
        std::vector<kit::AggEntry> entries = kit::datasetSelectFileEntries();
        for ( kit::AggEntry & entry : kit::datasetDialogEntries() ) {
            entries.push_back( std::move( entry ) );
        }
        return entries;
    }

    // A home of its own with 500 standard saves of varied names, times and extension cases.
    struct SelectFileBenchScene
    {
        SelectFileBenchScene()
        {
            norvane::Display::instance().resize( 640, 480 );
            Settings::Get().SetGameType( Settings::TYPE_STANDARD );
            Game::HotKeysDefaults();
            LocalEvent::Get().PauseCycling();
            const std::string folder = Game::GetSaveDir();
            kit::makeDirs( folder );
            for ( int i = 0; i < selectFileBenchSaves; ++i ) {
                kit::SavHeader header;
                header.map.file = "meadow.mp2";
                header.map.name = "Meadow of the " + std::to_string( i ) + "th day";
                header.map.description = "A long description that every saved game carries in its header.";
                header.map.kingdomColors = Color::BLUE | Color::RED;
                header.map.timestamp = 1700000000U + static_cast<uint32_t>( i ) * 7919U;
                const std::vector<uint8_t> bytes = kit::savHeader( header );
                bytesPerSave = bytes.size();
                // Not in the order of their names, so that the sort has work to do.
                const std::string name = "Game_" + std::to_string( ( i * 7 ) % selectFileBenchSaves ) + ( i % 5 == 0 ? ".SAV" : ".sav" );
                paths.push_back( folder + "/" + name );
                kit::writeFile( paths.back(), bytes );
            }
        }

        kit::TempDir home;
        kit::ScopedEnv homeEnv{ "HOME", home.path().c_str() };
        kit::VideoSession video;
        kit::SheetDataSet sheets{ selectFileBenchEntries() };
        std::vector<std::string> paths;
        size_t bytesPerSave{ 0 };
    };

    SelectFileBenchScene & selectFileBenchScene()
    {
        static SelectFileBenchScene scene;
        return scene;
    }
} // namespace

static void BM_SelectFileOpen500( benchmark::State & state )
{
    SelectFileBenchScene & scene = selectFileBenchScene();
    for ( auto _ : state ) {
        kit::DialogEvents events( { kit::keyStroke( SDLK_ESCAPE ) } );
        benchmark::DoNotOptimize( Dialog::SelectFileLoad() );
    }
    state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( scene.paths.size() ) );
}

static void BM_SelectFileList500( benchmark::State & state )
{
    SelectFileBenchScene & scene = selectFileBenchScene();
    for ( auto _ : state ) {
        std::vector<Maps::FileInfo> list = Dialog::GetSortedMapsFileInfoList();
        benchmark::DoNotOptimize( list.data() );
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( scene.paths.size() ) );
}

// The same headers read one by one from their known paths, without listing or sorting.
static void BM_LoadSAV2FileInfoLoop500( benchmark::State & state )
{
    SelectFileBenchScene & scene = selectFileBenchScene();
    for ( auto _ : state ) {
        size_t read = 0;
        for ( const std::string & path : scene.paths ) {
            Maps::FileInfo info;
            read += Game::LoadSAV2FileInfo( path, info ) ? 1 : 0;
            benchmark::DoNotOptimize( info.name.data() );
        }
        benchmark::DoNotOptimize( read );
    }
    state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( scene.paths.size() ) );
}

// The 500 headers' bytes copied in memory.
static void BM_SelectFileMemcpyBaseline( benchmark::State & state )
{
    const SelectFileBenchScene & scene = selectFileBenchScene();
    const size_t total = scene.bytesPerSave * scene.paths.size();
    std::vector<uint8_t> source( total, 0x5A );
    std::vector<uint8_t> target( total );
    for ( auto _ : state ) {
        std::memcpy( target.data(), source.data(), total );
        benchmark::DoNotOptimize( source.data() );
        benchmark::DoNotOptimize( target.data() );
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( total ) );
}

BENCHMARK( BM_SelectFileOpen500 )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_SelectFileList500 )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_LoadSAV2FileInfoLoop500 )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_SelectFileMemcpyBaseline )->Unit( benchmark::kMicrosecond );
