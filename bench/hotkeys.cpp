// The hotkey file read at start-up: a full file of 81 lines (every event that has a
// name bound to a key, a comment for each that has none) loaded over the defaults,
// beside the configuration reader loading the same file, and the memcpy of its
// bytes as the physical baseline.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "game_hotkeys.h"
#include "kit_files.h"
#include "kit_hotkeys.h"
#include "tinyconfig.h"

namespace {
    struct HotKeyFile
    {
        kit::TempDir dir;
        std::string path{ dir.file( "norvane.key" ) };
        std::string text{ kit::hotKeyFileText( kit::everyHotKeyLine( []( const int id ) { return 97 + id % 26; } ) ) };

        HotKeyFile() { kit::writeTextFile( path, text ); }
    };

    const HotKeyFile & hotKeyFile()
    {
        static const HotKeyFile file;
        return file;
    }

    void BM_MemcpyHotKeyFile( benchmark::State & state )
    {
        const std::string & text = hotKeyFile().text;
        std::vector<char> to( text.size() );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( text.data() );
            std::memcpy( to.data(), text.data(), text.size() );
            benchmark::DoNotOptimize( to.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( text.size() ) );
    }
    BENCHMARK( BM_MemcpyHotKeyFile );

    void BM_TinyConfigReadHotKeyFile( benchmark::State & state )
    {
        const std::string & path = hotKeyFile().path;
        for ( auto _ : state ) {
            TinyConfig config( '=', '#' );
            if ( !config.Load( path ) ) {
                state.SkipWithError( "the file cannot be read" );
                break;
            }
            benchmark::DoNotOptimize( config );
        }
    }
    BENCHMARK( BM_TinyConfigReadHotKeyFile );

    void BM_HotKeysLoad( benchmark::State & state )
    {
        const std::string & path = hotKeyFile().path;
        Game::HotKeysDefaults();
        Game::HotKeysLoad( path );
        if ( Game::HotKeyCode( 1 ) != 98 ) {
            state.SkipWithError( "the file did not bind the first event" );
            return;
        }
        for ( auto _ : state ) {
            Game::HotKeysLoad( path );
            benchmark::DoNotOptimize( Game::HotKeyCode( Game::EVENT_LAST ) );
        }
    }
    BENCHMARK( BM_HotKeysLoad );
} // namespace
