/*
 * Tests the hotkey table: its default keys, the names shown for them, the file that overrides
 * them, and the answers the game gets while keys are pressed or held. The bindings are state of
 * the whole program, so the fixtures set the defaults before and after each test, and a test
 * changes them by loading a small file written to a temporary folder. Scripted events then go
 * through one pass of LocalEvent, after which the press and hold queries are asked. The
 * full-screen tests take another path: they push a key-down into the SDL queue and look at the
 * engine, the settings and the saved configuration before any pass runs.
 */
#include "game_hotkeys.h"

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "kit_dataset.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_hotkeys.h"
#include "kit_render_engine.h"
#include "kit_screen.h"
#include "localevent.h"
#include "screen.h"
#include "settings.h"

namespace {
    class HotKeyTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() );
            Game::HotKeysDefaults();
        }

        // Every other test of the program expects the defaults.
        void TearDown() override { Game::HotKeysDefaults(); }

        // One poll of the events.
        static void poll( const std::vector<SDL_Event> & events )
        {
            // The script has to stay alive until HandleEvents returns, since that call is what
            // consumes it. An empty list still makes a pass, one in which no key arrives.
            kit::ScriptedEvents script( { events } );
            LocalEvent::Get().HandleEvents( false, false );
        }

        kit::VideoSession _session;
    };
} // namespace

TEST_F( HotKeyTest, DefaultKeysCarryTheirDisplayNames )
{
    struct Case
    {
        int event;
        // A std::string rather than a char pointer, so that EXPECT_EQ below compares the text and
        // not two addresses.
        std::string name;
    };

    const Case cases[] = {
        { Game::EVENT_DEFAULT_READY, "Enter" },
        { Game::EVENT_DEFAULT_EXIT, "Escape" },
        { 18, "F4" },
        { 19, "???" },
        { 0, "???" },
        { 16, "???" },
        { 44, "Left" },
        { 45, "Right" },
        { 46, "Up" },
        { 47, "Down" },
        { 34, "Space" },
        { 1, "N" },
        { 61, "Shift" },
        { 62, "Ctrl" },
        { 63, "Alt" },
        { 66, "1" },
        // Keypad keys have no name.
        { 52, "???" },
        { -1, "???" },
        { 82, "???" },
        { 1000, "???" },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Game::getHotKeyNameByEventId( c.event ), c.name ) << c.event;
    }
}

TEST_F( HotKeyTest, EventNamesAreTheHotkeyFilesKeys )
{
    EXPECT_STREQ( Game::EventsName( 14 ), "default ready" );
    EXPECT_STREQ( Game::EventsName( 6 ), "button campain" );
    EXPECT_STREQ( Game::EventsName( 42 ), "battle.hard skip" );
    EXPECT_STREQ( Game::EventsName( 79 ), "well buy all creatures" );
    for ( const int unnamed : { 0, 61, 62, 63, 64, 65, 80, 81, 82, -1 } ) {
        EXPECT_EQ( Game::EventsName( unnamed ), nullptr ) << unnamed;
    }

    // Every named event but the two without a default key is bound after the defaults.
    int unbound = 0;
    // Id 0 is left out of the count and checked on its own below. As the six unbound ids all have
    // names, the nameless ones from 61 to 65, 80 and 81 do have a default key, though no file can
    // change it.
    for ( int id = 1; id <= Game::EVENT_LAST; ++id ) {
        if ( Game::HotKeyCode( id ) == -1 ) {
            ++unbound;
        }
    }
    // "default left", "default right" and the four diagonal moves.
    EXPECT_EQ( unbound, 6 );
    EXPECT_EQ( Game::HotKeyCode( 0 ), -1 );
}

TEST_F( HotKeyTest, PressEventsLastForThePollOfTheKeyDown )
{
    poll( { kit::keyDown( SDLK_RETURN ) } );
    EXPECT_TRUE( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) );
    // Another event bound to the same key fires as well: each screen asks only its own.
    EXPECT_TRUE( Game::HotKeyPressEvent( 35 ) );
    EXPECT_FALSE( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) );

    // No key-up has arrived, yet the press is over: it belongs to the pass that received the
    // key-down, not to the time the key stays down.
    poll( {} );
    EXPECT_FALSE( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) );

    // Return is released first, so the press can only come from the keypad key, which counts as
    // Enter.
    poll( { kit::keyUp( SDLK_RETURN ), kit::keyDown( SDLK_KP_ENTER ) } );
    EXPECT_TRUE( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) );

    poll( { kit::keyDown( SDLK_ESCAPE ) } );
    EXPECT_TRUE( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) );
    // Events without a key never fire, whatever arrives.
    EXPECT_FALSE( Game::HotKeyPressEvent( 16 ) );
    // Ids outside the bound range must answer false without harm; 500 lies far past the last
    // event.
    EXPECT_FALSE( Game::HotKeyPressEvent( 0 ) );
    EXPECT_FALSE( Game::HotKeyPressEvent( 500 ) );
}

namespace {
    // The bindings of every event id, 0 to 81.
    std::vector<int> hotKeyBindings()
    {
        std::vector<int> keys;
        // Starting at 0 keeps each index equal to its event id, which the tests rely on when they
        // look up a binding.
        for ( int id = 0; id <= Game::EVENT_LAST; ++id ) {
            keys.push_back( Game::HotKeyCode( id ) );
        }
        return keys;
    }

    // Loads a file of these lines over the defaults.
    void loadHotKeys( const std::vector<kit::HotKeyLine> & lines )
    {
        // The folder must outlive the load below, which still has to open the file.
        const kit::TempDir folder;
        const std::string path = folder.file( "norvane.key" );
        // A failed assertion leaves only this helper, not the test that called it, so the bindings
        // then stay as they were before the call.
        ASSERT_TRUE( kit::writeHotKeyFile( path, lines ) );
        // A load changes only the events its lines name. Without this reset, the keys of one case
        // would leak into the next.
        Game::HotKeysDefaults();
        Game::HotKeysLoad( path );
    }

    // The id of "end turn", whose default key is 'e'. Cases that expect 'e' therefore expect the
    // line to have had no effect.
    constexpr int hotKeyEndTurn = 21;
} // namespace

TEST_F( HotKeyTest, AFileOverridesTheKeysItNames )
{
    struct Case
    {
        const char * what;
        std::vector<kit::HotKeyLine> lines;
        int event;
        int key;
    };

    // The code of 'x' is 120, or 0x78, so the first spellings all mean the same key. 1073741912 is
    // SDLK_KP_ENTER, which is stored as SDLK_RETURN. 4294967323 is 2^32 + 27: cut to 32 bits it
    // would become 27, the code of Escape, and the exit event would seem untouched, so the
    // expected -1 shows that the value is not wrapped.
    const Case cases[] = {
        { "names are compared in lower case with blanks collapsed", { { "End  Turn", "120" } }, hotKeyEndTurn, 'x' },
        { "blanks around the name and the value", { { "  end turn  ", "  120" } }, hotKeyEndTurn, 'x' },
        { "a hexadecimal value", { { "end turn", "0x78" } }, hotKeyEndTurn, 'x' },
        { "a value with its sign", { { "end turn", "+120" } }, hotKeyEndTurn, 'x' },
        { "a value with leading zeros", { { "end turn", "00120" } }, hotKeyEndTurn, 'x' },
        { "a number with a word after it reads as 0", { { "end turn", "120 x" } }, hotKeyEndTurn, 'e' },
        { "0 keeps the key", { kit::hotKeyLine( "default exit", 0 ) }, Game::EVENT_DEFAULT_EXIT, SDLK_ESCAPE },
        { "a value that is no number reads as 0", { { "default exit", "enter" } }, Game::EVENT_DEFAULT_EXIT, SDLK_ESCAPE },
        { "an empty value", { { "default exit", "" } }, Game::EVENT_DEFAULT_EXIT, SDLK_ESCAPE },
        { "keypad Enter is Enter", { kit::hotKeyLine( "default exit", 1073741912 ) }, Game::EVENT_DEFAULT_EXIT, SDLK_RETURN },
        { "an unknown code unbinds", { kit::hotKeyLine( "default exit", 5 ) }, Game::EVENT_DEFAULT_EXIT, -1 },
        { "a negative code unbinds", { kit::hotKeyLine( "default exit", -27 ) }, Game::EVENT_DEFAULT_EXIT, -1 },
        { "a code past 32 bits unbinds", { kit::hotKeyLine( "default exit", 4294967323 ) }, Game::EVENT_DEFAULT_EXIT, -1 },
        { "right Ctrl is the left one", { kit::hotKeyLine( "default left", SDLK_RCTRL ) }, 16, SDLK_LCTRL },
        { "right Shift is the left one", { kit::hotKeyLine( "default right", SDLK_RSHIFT ) }, 17, SDLK_LSHIFT },
        { "right Alt is the left one", { kit::hotKeyLine( "move top left", SDLK_RALT ) }, 48, SDLK_LALT },
        { "a keypad key stays itself", { kit::hotKeyLine( "scroll left", SDLK_KP_6 ) }, 52, SDLK_KP_6 },
        { "an event without a default gets one", { kit::hotKeyLine( "move bottom right", 'q' ) }, 51, 'q' },
        { "a name that matches no event is ignored", { kit::hotKeyLine( "end  turns", 'x' ) }, hotKeyEndTurn, 'e' },
        { "a commented line is ignored", { kit::hotKeyComment( "end turn = 120" ) }, hotKeyEndTurn, 'e' },
        { "the first of two lines counts", { kit::hotKeyLine( "end turn", 'x' ), kit::hotKeyLine( "end turn", 'y' ) }, hotKeyEndTurn, 'x' },
        { "names are spelled as the table spells them", { kit::hotKeyLine( "battle.hard skip", 'k' ) }, 42, 'k' },
    };
    for ( const Case & c : cases ) {
        loadHotKeys( c.lines );
        EXPECT_EQ( Game::HotKeyCode( c.event ), c.key ) << c.what;
    }

    // An unbound cancel key is shown as a key without a name and never fires.
    loadHotKeys( { kit::hotKeyLine( "default exit", 5 ) } );
    // Escape was the default for this event, so the press below also proves that unbinding leaves
    // no trace of the old key.
    EXPECT_STREQ( Game::getHotKeyNameByEventId( Game::EVENT_DEFAULT_EXIT ), "???" );
    poll( { kit::keyDown( SDLK_ESCAPE ) } );
    EXPECT_FALSE( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) );

    loadHotKeys( { { "End  Turn", "120" } } );
    // The shown name follows the loaded key, in upper case although the code is that of the small
    // letter.
    EXPECT_STREQ( Game::getHotKeyNameByEventId( hotKeyEndTurn ), "X" );
}

TEST_F( HotKeyTest, AMissingFileKeepsTheCurrentKeys )
{
    // Taken before the loads, so the comparison below covers every id and not just a few samples.
    const std::vector<int> defaults = hotKeyBindings();
    const kit::TempDir folder;
    // Nothing has been written to this path yet, and the next call names the folder itself.
    // Neither may reset or unbind anything.
    Game::HotKeysLoad( folder.file( "norvane.key" ) );
    Game::HotKeysLoad( folder.path() );
    Game::HotKeysLoad( "" );
    EXPECT_EQ( hotKeyBindings(), defaults );

    EXPECT_STREQ( Game::getHotKeyNameByEventId( 14 ), "Enter" );
    EXPECT_STREQ( Game::getHotKeyNameByEventId( 15 ), "Escape" );
    EXPECT_STREQ( Game::getHotKeyNameByEventId( 18 ), "F4" );
    EXPECT_STREQ( Game::getHotKeyNameByEventId( 19 ), "???" );

    // A second file changes what the first left, and only what it names.
    const std::string path = folder.file( "norvane.key" );
    // The file is loaded directly here, because loadHotKeys would go back to the defaults first
    // and hide what the earlier file left.
    ASSERT_TRUE( kit::writeHotKeyFile( path, { kit::hotKeyLine( "end turn", 'x' ) } ) );
    Game::HotKeysLoad( path );
    ASSERT_TRUE( kit::writeHotKeyFile( path, { kit::hotKeyLine( "next hero", 'j' ), kit::hotKeyLine( "end turn", 0 ) } ) );
    Game::HotKeysLoad( path );
    // The second file gives "end turn" the value 0, which keeps the key in force at that moment:
    // 'x' from the first file, not the default 'e'.
    EXPECT_EQ( Game::HotKeyCode( hotKeyEndTurn ), 'x' );
    EXPECT_EQ( Game::HotKeyCode( 22 ), 'j' );
}

TEST_F( HotKeyTest, EveryNamedEventCanBeReboundAndNoOtherCan )
{
    // The nameless events are compared with these values after the load, so they must be read
    // while the defaults are in force.
    const std::vector<int> defaults = hotKeyBindings();
    // Lines that try to reach the events without a name through every spelling a program might give them.
    std::vector<kit::HotKeyLine> lines = kit::everyHotKeyLine( []( int ) { return 'x'; } );
    EXPECT_EQ( lines.size(), 81U );
    // Eight ids with three spellings each add 24 lines to the 81, so 105 lines are loaded. All of
    // them ask for 'x', and any nameless event that could be reached would show it.
    for ( const int id : { 0, 61, 62, 63, 64, 65, 80, 81 } ) {
        lines.push_back( kit::hotKeyLine( std::to_string( id ), 'x' ) );
        lines.push_back( kit::hotKeyLine( "", 'x' ) );
        lines.push_back( kit::hotKeyLine( "(null)", 'x' ) );
    }
    loadHotKeys( lines );

    const std::vector<int> loaded = hotKeyBindings();
    for ( int id = 0; id <= Game::EVENT_LAST; ++id ) {
        const bool named = Game::EventsName( id ) != nullptr;
        EXPECT_EQ( loaded[static_cast<size_t>( id )], named ? 'x' : defaults[static_cast<size_t>( id )] ) << id;
        // The kit's table of names agrees with the program's.
        EXPECT_EQ( kit::hotKeyEventNames()[static_cast<size_t>( id )], named ? Game::EventsName( id ) : "" ) << id;
    }
}

TEST_F( HotKeyTest, HoldingEitherShiftHoldsTheSplitKey )
{
    for ( const int32_t shift : { SDLK_LSHIFT, SDLK_RSHIFT } ) {
        // The modifier matches the side of the key, as it would on a real keyboard. Both sides
        // must hold the same event, since right Shift is treated as the left one.
        poll( { kit::keyDown( shift, shift == SDLK_LSHIFT ? KMOD_LSHIFT : KMOD_RSHIFT ) } );
        EXPECT_TRUE( Game::HotKeyHoldEvent( Game::EVENT_STACK_SPLIT_SHIFT ) ) << shift;
        EXPECT_FALSE( Game::HotKeyHoldEvent( Game::EVENT_STACK_SPLIT_CTRL ) ) << shift;
        // Still held in the following passes, with the press reported once.
        poll( { kit::mouseDown( SDL_BUTTON_LEFT, 10, 10 ) } );
        EXPECT_TRUE( Game::HotKeyHoldEvent( Game::EVENT_STACK_SPLIT_SHIFT ) ) << shift;
        EXPECT_FALSE( Game::HotKeyPressEvent( Game::EVENT_STACK_SPLIT_SHIFT ) ) << shift;
        // Releasing the key ends the hold and also leaves nothing pressed for the next round of
        // the loop.
        poll( { kit::mouseUp( SDL_BUTTON_LEFT, 10, 10 ), kit::keyUp( shift ) } );
        EXPECT_FALSE( Game::HotKeyHoldEvent( Game::EVENT_STACK_SPLIT_SHIFT ) ) << shift;
    }

    // Another key after Shift: only the latest key event counts.
    poll( { kit::keyDown( SDLK_RSHIFT, KMOD_RSHIFT ) } );
    // Shift is still down and its modifier is still set, but the hold query goes by the last key,
    // which is now A.
    poll( { kit::keyDown( SDLK_a, KMOD_RSHIFT ) } );
    EXPECT_FALSE( Game::HotKeyHoldEvent( Game::EVENT_STACK_SPLIT_SHIFT ) );
    // Both keys are released so that the next part starts from a clear state.
    poll( { kit::keyUp( SDLK_a, KMOD_RSHIFT ), kit::keyUp( SDLK_RSHIFT ) } );

    // The event rebound to right Shift in the file is held by either Shift too.
    loadHotKeys( { kit::hotKeyLine( "default left", SDLK_RSHIFT ) } );
    // The file named right Shift, but the binding is stored as SDLK_LSHIFT, which is why the left
    // key holds event 16.
    poll( { kit::keyDown( SDLK_LSHIFT, KMOD_LSHIFT ) } );
    EXPECT_TRUE( Game::HotKeyHoldEvent( 16 ) );
    poll( { kit::keyUp( SDLK_LSHIFT ) } );
}

namespace {
    // Kept outside the fixture because the callback below takes no argument through which it could
    // reach one. Each press sets it back to 0.
    int hotKeyPresentations = 0;

    void countHotKeyPresentation()
    {
        ++hotKeyPresentations;
    }

    // The full-screen key's stage: the input filter installed as start-up installs it, a render engine without a
    // window (so the mode flips at once), and the file search in temporary folders, so the configuration the filter
    // writes lands in a home of the test's own.
    class FullScreenKeyTest : public HotKeyTest
    {
    protected:
        void SetUp() override
        {
            HotKeyTest::SetUp();
            // Read before any key can flip the mode, so TearDown can put back the value the test
            // found.
            _fullScreenBefore = Settings::Get().FullScreen();
            LocalEvent::SetStateDefaults();
            LocalEvent::Get().SetGlobalFilterKeysEvents( Game::KeyboardGlobalFilter );
            norvane::Display::instance().subscribe( nullptr, countHotKeyPresentation );
            // The configuration file is written into this folder, so it has to exist before the
            // first press.
            ASSERT_TRUE( kit::makeDirs( _roots.last() ) );
        }

        void TearDown() override
        {
            // The callback and both filters go first, so nothing reacts to events any more. The
            // flush then drops the key-downs that a test pushed but never polled, which would
            // otherwise reach the next test.
            norvane::Display::instance().subscribe( nullptr, nullptr );
            LocalEvent::Get().SetGlobalFilterKeysEvents( nullptr );
            SDL_SetEventFilter( nullptr, nullptr );
            SDL_FlushEvents( SDL_FIRSTEVENT, SDL_LASTEVENT );
            Settings::Get().setFullScreen( _fullScreenBefore );
            HotKeyTest::TearDown();
        }

        std::string configFile() const { return _roots.last() + "/norvane.cfg"; }

        // What one key-down does as it is queued: whether full screen flipped and the state was presented and saved.
        struct KeyOutcome
        {
            bool toggled;
            // Calls of the subscribed callback during this one key-down: 1 when the mode flips, 0
            // when it does not.
            int presentations;
            bool saved;
        };

        KeyOutcome press( const int32_t key, const uint16_t modifiers, const uint8_t repeat = 0 )
        {
            // A file left by an earlier press would look like a save by this one, so it is removed
            // and the count is cleared before the key is pushed.
            std::remove( configFile().c_str() );
            hotKeyPresentations = 0;
            const bool before = norvane::engine().isFullScreen();
            SDL_Event event = kit::keyDown( key, modifiers );
            event.key.repeat = repeat;
            // SDL runs the event filter while the event is being added to the queue. The effects
            // can therefore be read right after this line, with no pass of HandleEvents between.
            EXPECT_TRUE( kit::pushEvents( { event } ) );
            const bool after = norvane::engine().isFullScreen();
            const std::vector<uint8_t> file = kit::readFile( configFile() );
            const std::string text( file.begin(), file.end() );
            if ( !file.empty() ) {
                // The file holds the state the engine is in.
                EXPECT_NE( text.find( after ? "\nfullscreen = on\n" : "\nfullscreen = off\n" ), std::string::npos ) << text;
            }
            // Checked for keys that do nothing as well: the setting and the engine must agree
            // after every press.
            EXPECT_EQ( Settings::Get().FullScreen(), after );
            return { before != after, hotKeyPresentations, !file.empty() };
        }

        kit::IsolatedRoots _roots;
        // Members are destroyed in reverse order, so the engine goes before the folders, and both
        // before the video session of the base class.
        kit::InstalledEngine _engine{ { { 640, 480 } } };
        bool _fullScreenBefore{ false };
    };
} // namespace

TEST_F( FullScreenKeyTest, F4WithoutCtrlOrAltTogglesPresentsAndSaves )
{
    struct Case
    {
        const char * what;
        uint16_t modifiers;
        bool toggles;
    };

    // Lock keys and Shift do not matter, while Ctrl or Alt on either side blocks the toggle, even
    // together with Shift.
    const Case cases[] = {
        { "F4", KMOD_NONE, true },
        { "Shift+F4", KMOD_LSHIFT, true },
        { "right Shift+F4", KMOD_RSHIFT, true },
        { "F4 with Caps Lock and Num Lock on", KMOD_CAPS | KMOD_NUM, true },
        { "Ctrl+F4", KMOD_LCTRL, false },
        { "right Ctrl+F4", KMOD_RCTRL, false },
        { "Alt+F4", KMOD_LALT, false },
        { "right Alt+F4", KMOD_RALT, false },
        { "Shift+Ctrl+F4", KMOD_LSHIFT | KMOD_LCTRL, false },
        { "Shift+Alt+F4", KMOD_RSHIFT | KMOD_RALT, false },
    };
    // The mode is not reset between cases, since press compares the state before and after its own
    // key. Four cases toggle, so the loop ends in the mode it began with.
    for ( const Case & c : cases ) {
        const KeyOutcome outcome = press( SDLK_F4, c.modifiers );
        EXPECT_EQ( outcome.toggled, c.toggles ) << c.what;
        EXPECT_EQ( outcome.saved, c.toggles ) << c.what;
        EXPECT_EQ( outcome.presentations, c.toggles ? 1 : 0 ) << c.what;

        // The key stays in the queue for the screen.
        LocalEvent::Get().HandleEvents( false, false );
        // True for the blocked combinations too: the modifiers stop the toggle in the filter, but
        // the press query still reports F4.
        EXPECT_TRUE( Game::HotKeyPressEvent( 18 ) ) << c.what;
        poll( { kit::keyUp( SDLK_F4 ) } );
    }

    // A held key repeats, and every repeat toggles and saves again.
    const bool start = norvane::engine().isFullScreen();
    EXPECT_TRUE( press( SDLK_F4, KMOD_NONE ).toggled );
    LocalEvent::Get().HandleEvents( false, false );
    // The last argument marks the key-down as a repeat. The pass above has already taken the first
    // one out of the queue, and two toggles bring the mode back to where it started.
    EXPECT_TRUE( press( SDLK_F4, KMOD_NONE, 1 ).saved );
    EXPECT_EQ( norvane::engine().isFullScreen(), start );
    // The repeat is a press for the screens too.
    LocalEvent::Get().HandleEvents( false, false );
    EXPECT_TRUE( Game::HotKeyPressEvent( 18 ) );
    poll( { kit::keyUp( SDLK_F4 ) } );

    // Other keys pass untouched.
    const KeyOutcome other = press( SDLK_F5, KMOD_NONE );
    // This key-down is never polled and stays in the queue until TearDown flushes it.
    EXPECT_FALSE( other.toggled );
    EXPECT_FALSE( other.saved );
}

TEST_F( FullScreenKeyTest, TheFileMovesTheToggleToAnotherKey )
{
    loadHotKeys( { kit::hotKeyLine( "system fullscreen", 'f' ) } );
    // The filter was installed before this file was loaded, so it must look up the binding at each
    // press and not keep the key it had at the start.
    EXPECT_FALSE( press( SDLK_F4, KMOD_NONE ).toggled );
    EXPECT_TRUE( press( SDLK_f, KMOD_LSHIFT ).toggled );

    // Unbound, no key toggles.
    loadHotKeys( { kit::hotKeyLine( "system fullscreen", 7 ) } );
    // Code 7 is no known key and unbinds the event. Loading also went through the defaults first,
    // so neither the default F4 nor the earlier F may still toggle.
    EXPECT_FALSE( press( SDLK_F4, KMOD_NONE ).toggled );
    EXPECT_FALSE( press( SDLK_f, KMOD_NONE ).toggled );
}
