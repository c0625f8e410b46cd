// The user's hotkey file: any bytes as "norvane.key". Afterwards every event is bound
// to a key the input layer can report or to none, the events that have no name keep
// their keys, and every key still has a display name to show.
#include <array>
#include <cstdlib>
#include <string>

#include "fuzz_target.h"
#include "game_hotkeys.h"
#include "keys.h"
#include "kit_files.h"
#include "kit_hotkeys.h"

namespace fuzz_hotkey_file {
    FuzzSeeds seeds()
    {
        const auto text = []( const std::vector<kit::HotKeyLine> & lines ) { return kit::bytes( kit::hotKeyFileText( lines ) ); };
        return {
            text( kit::everyHotKeyLine( []( const int id ) { return 97 + id % 26; } ) ),
            text( { { "End  Turn", "120" },
                    kit::hotKeyLine( "default exit", 1073741912 ),
                    kit::hotKeyLine( "default ready", 5 ),
                    kit::hotKeyLine( "default left", 1073742053 ),
                    kit::hotKeyLine( "system fullscreen", 0 ),
                    kit::hotKeyComment( "button credits = 120" ),
                    { "scroll up", "0x40000060" },
                    { "move top", "-1" } } ),
            kit::bytes( std::string( "sleep hero = 115\nnext hero = 99999999999\0end turn = 27\n", 55 ) ),
        };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        static const kit::TempDir dir;
        static const std::string path = dir.file( "norvane.key" );
        if ( !kit::writeFile( path, std::vector<uint8_t>( data, data + size ) ) ) {
            std::abort();
        }

        Game::HotKeysDefaults();
        std::array<int, Game::EVENT_LAST + 1> defaults{};
        for ( int id = 0; id <= Game::EVENT_LAST; ++id ) {
            defaults[static_cast<size_t>( id )] = Game::HotKeyCode( id );
        }

        Game::HotKeysLoad( path );

        for ( int id = 0; id <= Game::EVENT_LAST; ++id ) {
            const int key = Game::HotKeyCode( id );
            if ( key != -1 && GetKeySym( key ) != key ) {
                std::abort();
            }
            if ( Game::EventsName( id ) == nullptr && key != defaults[static_cast<size_t>( id )] ) {
                std::abort();
            }
            if ( Game::getHotKeyNameByEventId( id ) == nullptr ) {
                std::abort();
            }
        }
        return 0;
    }
} // namespace fuzz_hotkey_file
