#include "game_hotkeys.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <system_error>

#include <SDL_keycode.h>

#include "keys.h"
#include "localevent.h"
#include "screen.h"
#include "settings.h"
#include "tinyconfig.h"
#include "tools.h"

namespace {
    struct HotKeyDefault
    {
        const char * name;
        int32_t key;
    };

    // One row per event id, in id order: the name in the hotkey file (null where the event cannot be rebound) and the
    // default key (-1: none). Several events share a key; each is tested only by its own screen.
    constexpr std::array<HotKeyDefault, Game::EVENT_LAST + 1> hotKeyDefaults = { {
        { nullptr, -1 },                     // 0
        { "button newgame", 110 },           // 1
        { "button loadgame", 108 },          // 2
        { "button highscores", 104 },        // 3
        { "button credits", 99 },            // 4
        { "button standard", 115 },          // 5
        { "button campain", 99 },            // 6
        { "button multigame", 109 },         // 7
        { "button settings", 116 },          // 8
        { "button select", 115 },            // 9
        { "button hotseat", 104 },           // 10
        { "button host", 104 },              // 11
        { "button guest", 103 },             // 12
        { "button battleonly", 98 },         // 13
        { "default ready", 13 },             // 14
        { "default exit", 27 },              // 15
        { "default left", -1 },              // 16
        { "default right", -1 },             // 17
        { "system fullscreen", 0x4000003D }, // 18
        { "system screenshot", 0x40000046 }, // 19
        { "sleep hero", 122 },               // 20
        { "end turn", 101 },                 // 21
        { "next hero", 104 },                // 22
        { "next town", 116 },                // 23
        { "continue move", 109 },            // 24
        { "save game", 115 },                // 25
        { "load game", 108 },                // 26
        { "show file dialog", 102 },         // 27
        { "show puzzle maps", 112 },         // 28
        { "show game info", 105 },           // 29
        { "dig artifact", 100 },             // 30
        { "cast spell", 99 },                // 31
        { "kingdom overview", 107 },         // 32
        { "view world", 118 },               // 33
        { "default action", 32 },            // 34
        { "open focus", 13 },                // 35
        { "show system options", 111 },      // 36
        { "battle cast spell", 99 },         // 37
        { "battle retreat", 114 },           // 38
        { "battle surrender", 115 },         // 39
        { "battle auto switch", 97 },        // 40
        { "battle options", 111 },           // 41
        { "battle.hard skip", 104 },         // 42
        { "battle soft skip", 32 },          // 43
        { "move left", 0x40000050 },         // 44
        { "move right", 0x4000004F },        // 45
        { "move top", 0x40000052 },          // 46
        { "move bottom", 0x40000051 },       // 47
        { "move top left", -1 },             // 48
        { "move top right", -1 },            // 49
        { "move bottom left", -1 },          // 50
        { "move bottom right", -1 },         // 51
        { "scroll left", 0x4000005C },       // 52
        { "scroll right", 0x4000005E },      // 53
        { "scroll up", 0x40000060 },         // 54
        { "scroll down", 0x4000005A },       // 55
        { "control panel", 49 },             // 56
        { "show radar", 50 },                // 57
        { "show buttons", 51 },              // 58
        { "show status", 52 },               // 59
        { "show icons", 53 },                // 60
        { nullptr, 0x400000E1 },             // 61
        { nullptr, 0x400000E0 },             // 62
        { nullptr, 0x400000E2 },             // 63
        { nullptr, 117 },                    // 64
        { nullptr, 100 },                    // 65
        { "town dwelling level 1", 49 },     // 66
        { "town dwelling level 2", 50 },     // 67
        { "town dwelling level 3", 51 },     // 68
        { "town dwelling level 4", 52 },     // 69
        { "town dwelling level 5", 53 },     // 70
        { "town dwelling level 6", 54 },     // 71
        { "town well", 119 },                // 72
        { "town marketplace", 109 },         // 73
        { "town mageguild", 115 },           // 74
        { "town shipyard", 110 },            // 75
        { "town guild", 116 },               // 76
        { "town tavern", 114 },              // 77
        { "town build", 98 },                // 78
        { "well buy all creatures", 109 },   // 79
        { nullptr, 111 },                    // 80
        { nullptr, 101 },                    // 81
    } };

    std::array<int32_t, Game::EVENT_LAST + 1> & keyEvents()
    {
        static std::array<int32_t, Game::EVENT_LAST + 1> events = []() {
            std::array<int32_t, Game::EVENT_LAST + 1> unbound{};
            unbound.fill( -1 );
            return unbound;
        }();
        return events;
    }

    std::map<int32_t, const char *> makeKeyNames()
    {
        std::map<int32_t, const char *> names{ { KEY_BACKSPACE, "Backspace" }, { KEY_TAB, "Tab" },     { KEY_RETURN, "Enter" },
                                               { KEY_ESCAPE, "Escape" },       { KEY_SPACE, "Space" }, { KEY_DELETE, "Del" } };

        // Punctuation and digits are named by themselves, letters by their capitals.
        static const char * const punctuation[] = { "!", "\"", "#", "$", "&", "'", "(", ")", "*", "+",  ",", "-", ".",
                                                    "/", ":",  ";", "<", "=", ">", "?", "@", "[", "\\", "]", "^", "_" };
        static const int32_t punctuationKeys[] = { 33, 34, 35, 36, 38, 39, 40, 41, 42, 43, 44, 45, 46,
                                                   47, 58, 59, 60, 61, 62, 63, 64, 91, 92, 93, 94, 95 };
        static_assert( std::size( punctuation ) == std::size( punctuationKeys ), "One name per punctuation key" );
        for ( size_t i = 0; i < std::size( punctuationKeys ); ++i ) {
            names.emplace( punctuationKeys[i], punctuation[i] );
        }

        static const char * const digits[] = { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" };
        for ( int32_t i = 0; i < 10; ++i ) {
            names.emplace( KEY_0 + i, digits[i] );
        }

        static const char * const letters[] = { "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                                "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z" };
        for ( int32_t i = 0; i < 26; ++i ) {
            names.emplace( KEY_A + i, letters[i] );
        }

        // The input layer folds the right-hand modifiers onto the left ones, so only these carry names.
        names.emplace( KEY_LEFT_ALT, "Alt" );
        names.emplace( KEY_LEFT_CONTROL, "Ctrl" );
        names.emplace( KEY_LEFT_SHIFT, "Shift" );

        static const char * const functionKeys[] = { "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12" };
        for ( int32_t i = 0; i < 12; ++i ) {
            names.emplace( KEY_F1 + i, functionKeys[i] );
        }

        names.emplace( KEY_PAGE_UP, "Page Up" );
        names.emplace( KEY_PAGE_DOWN, "Page Down" );
        names.emplace( KEY_LEFT, "Left" );
        names.emplace( KEY_RIGHT, "Right" );
        names.emplace( KEY_UP, "Up" );
        names.emplace( KEY_DOWN, "Down" );
        return names;
    }

    const std::map<int32_t, const char *> & keyNames()
    {
        static const std::map<int32_t, const char *> names = makeKeyNames();
        return names;
    }

    // A value of the hotkey file as a number, as the configuration reader reads numbers. Nearly every value is a
    // plain decimal code, read here without the general reader's text stream, which would cost more than the rest of
    // the file; anything else goes to the general reader.
    int readKeyCode( const std::string & value )
    {
        int code = 0;
        const char * end = value.data() + value.size();
        const std::from_chars_result result = std::from_chars( value.data(), end, code );
        if ( result.ec == std::errc() && result.ptr == end ) {
            return code;
        }
        return GetInt( value );
    }

    bool isEventId( const int eventId )
    {
        return eventId >= 0 && eventId <= Game::EVENT_LAST;
    }
} // namespace

const char * Game::EventsName( const int eventId )
{
    return isEventId( eventId ) ? hotKeyDefaults[static_cast<size_t>( eventId )].name : nullptr;
}

void Game::HotKeysDefaults()
{
    std::array<int32_t, EVENT_LAST + 1> & events = keyEvents();
    for ( size_t id = 0; id < events.size(); ++id ) {
        events[id] = hotKeyDefaults[id].key;
    }
}

int Game::HotKeyCode( const int eventId )
{
    return isEventId( eventId ) ? keyEvents()[static_cast<size_t>( eventId )] : -1;
}

bool Game::HotKeyPressEvent( const int eventId )
{
    const int32_t key = HotKeyCode( eventId );
    // An unbound event never fires: no key event carries the code -1.
    return key != -1 && LocalEvent::Get().KeyPress( static_cast<KeySym>( key ) );
}

bool Game::HotKeyHoldEvent( const int eventId )
{
    const int32_t key = HotKeyCode( eventId );
    return key != -1 && LocalEvent::Get().KeyHold( static_cast<KeySym>( key ) );
}

const char * Game::getHotKeyNameByEventId( const int eventId )
{
    const std::map<int32_t, const char *> & names = keyNames();
    const auto found = names.find( HotKeyCode( eventId ) );
    return found == names.end() ? "???" : found->second;
}

void Game::HotKeysLoad( const std::string & path )
{
    // Only a regular file is read: the reader would take a folder of that name for a file of unbounded size. The
    // path is the one the file search found, so it is tested as it stands.
    std::error_code error;
    if ( !std::filesystem::is_regular_file( path, error ) ) {
        return;
    }
    TinyConfig config( '=', '#' );
    if ( !config.Load( path ) ) {
        return;
    }

    std::array<int32_t, EVENT_LAST + 1> & events = keyEvents();
    for ( int id = 1; id <= EVENT_LAST; ++id ) {
        // Events without a name are bound by the program alone: no line of the file reaches them.
        const char * name = EventsName( id );
        if ( name == nullptr ) {
            continue;
        }
        // 0 is also what an absent name or a value that is no number reads as: the key stays.
        const int code = readKeyCode( config.StrParams( name ) );
        if ( code == 0 ) {
            continue;
        }
        // Only keys the input layer can report may be bound; anything else unbinds the event, since a key code no
        // event carries would make it dead anyway and -1 says so plainly.
        events[static_cast<size_t>( id )] = GetKeySym( code );
    }
}

void Game::KeyboardGlobalFilter( const int key, const int mod )
{
    // Ctrl and Alt, left or right, leave the key to the screens; Shift does not.
    constexpr int ctrlOrAlt = KMOD_CTRL | KMOD_ALT;
    static_assert( ctrlOrAlt == 0x3C0, "The modifiers that keep the full-screen key from toggling" );

    const int32_t fullScreenKey = HotKeyCode( EVENT_SYSTEM_FULLSCREEN );
    if ( fullScreenKey == -1 || key != fullScreenKey || ( mod & ctrlOrAlt ) != 0 ) {
        return;
    }

    norvane::BaseRenderEngine & engine = norvane::engine();
    engine.toggleFullScreen();
    norvane::Display::instance().render();

    Settings & settings = Settings::Get();
    settings.setFullScreen( engine.isFullScreen() );
    // The switch takes effect now whether or not it can be remembered; a failed save has logged its reason.
    settings.Save( "norvane.cfg" );
}
