#include "game_hotkeys.h"

#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "kit_events.h"
#include "kit_screen.h"
#include "localevent.h"

namespace {
    class HotKeyTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() );
            Game::HotKeysDefaults();
        }

        // One poll of the events.
        static void poll( const std::vector<SDL_Event> & events )
        {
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

    poll( {} );
    EXPECT_FALSE( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) );

    poll( { kit::keyUp( SDLK_RETURN ), kit::keyDown( SDLK_KP_ENTER ) } );
    EXPECT_TRUE( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) );

    poll( { kit::keyDown( SDLK_ESCAPE ) } );
    EXPECT_TRUE( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) );
    // Events without a key never fire, whatever arrives.
    EXPECT_FALSE( Game::HotKeyPressEvent( 16 ) );
    EXPECT_FALSE( Game::HotKeyPressEvent( 0 ) );
    EXPECT_FALSE( Game::HotKeyPressEvent( 500 ) );
}
