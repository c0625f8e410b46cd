/*
 * Checks how SDL key codes are narrowed to the game's KeySym values, how one key edits a text at a
 * cursor and how one key edits a bounded number. The KeySym and InsertKeySym tests call their
 * functions directly, mostly from tables, and need no SDL queue. The PressIntKey tests push events
 * into SDL's queue, let one HandleEvents call read them into the shared LocalEvent, and then query
 * it. Their results therefore depend on the poll made just before the query, not on the events
 * alone.
 */
#include "keys.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <SDL.h>

#include <gtest/gtest.h>

#include "kit_events.h"
#include "localevent.h"

namespace {
    // Counts the codes of one block of SDL key codes that GetKeySym keeps as they are.
    int countKnownKeys( const int32_t first, const int32_t last )
    {
        int count = 0;
        // The last code is included, so it must stay below the largest int32_t or the increment
        // would overflow. The highest one used here, SDLK_SCANCODE_MASK | 0xFF, is far below that.
        for ( int32_t code = first; code <= last; ++code ) {
            const KeySym key = GetKeySym( code );
            // The four codes named here are the twins, which come back as another key. They pass
            // this check but fail the comparison below, so they are left out of the count.
            EXPECT_TRUE( key == KEY_NONE || key == code || code == SDLK_KP_ENTER || code == SDLK_RCTRL || code == SDLK_RSHIFT ||
                         code == SDLK_RALT )
                << code;
            if ( key == code ) {
                ++count;
            }
        }
        return count;
    }

    // The input object with SDL's queue running, cleared before each test.
    class PressIntKeyTest : public testing::Test
    {
    protected:
        // SDL counts the initialisations of a subsystem, so this call and the quit after the last
        // test must stay paired.
        static void SetUpTestSuite() { ASSERT_EQ( SDL_InitSubSystem( SDL_INIT_EVENTS ), 0 ) << SDL_GetError(); }
        static void TearDownTestSuite() { SDL_QuitSubSystem( SDL_INIT_EVENTS ); }

        void SetUp() override
        {
            // Events still queued from an earlier test go first. Otherwise the poll below would
            // read them into the object that GetClean has just cleared.
            SDL_FlushEvents( SDL_FIRSTEVENT, SDL_LASTEVENT );
            LocalEvent::GetClean().HandleEvents( false );
        }

        // One poll that sees the key go down (and up again, as a quick tap does).
        static void tap( const int32_t keyCode )
        {
            // A failed ASSERT leaves only this helper, which must return void for it; the calling
            // test carries on.
            ASSERT_TRUE( kit::pushEvents( { kit::keyDown( keyCode ), kit::keyUp( keyCode ) } ) );
            LocalEvent::Get().HandleEvents( false );
        }
    };
} // namespace

TEST( KeySym, OnlyTheGamesKeysPassAndTwinKeysBecomeOne )
{
    struct Case
    {
        int32_t sdlKeyCode;
        KeySym expected;
    };
    // SDL gives letter keys the code of the small letter, so 'A' is not the code of a key and
    // gives KEY_NONE while SDLK_a gives KEY_A. Zero and a negative code are refused in the same
    // way.
    const Case cases[] = { { SDLK_KP_ENTER, KEY_RETURN },
                           { SDLK_RSHIFT, KEY_LEFT_SHIFT },
                           { SDLK_RCTRL, KEY_LEFT_CONTROL },
                           { SDLK_RALT, KEY_LEFT_ALT },
                           { SDLK_KP_5, KEY_KP_5 },
                           { SDLK_a, KEY_A },
                           { SDLK_DELETE, KEY_DELETE },
                           { SDLK_F12, KEY_F12 },
                           { SDLK_PRINTSCREEN, KEY_PRINT },
                           { SDLK_KP_EQUALS, KEY_KP_EQUALS },
                           { SDLK_CAPSLOCK, KEY_NONE },
                           { SDLK_PERCENT, KEY_NONE },
                           { SDLK_BACKQUOTE, KEY_NONE },
                           { '{', KEY_NONE },
                           { '~', KEY_NONE },
                           { 'A', KEY_NONE },
                           { SDLK_SCROLLLOCK, KEY_NONE },
                           { SDLK_PAUSE, KEY_NONE },
                           { SDLK_INSERT, KEY_NONE },
                           { SDLK_NUMLOCKCLEAR, KEY_NONE },
                           { SDLK_LGUI, KEY_NONE },
                           { SDLK_RGUI, KEY_NONE },
                           { SDLK_F13, KEY_NONE },
                           { 0, KEY_NONE },
                           { -1, KEY_NONE } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( GetKeySym( c.sdlKeyCode ), c.expected ) << c.sdlKeyCode;
    }

    // 68 printable and control keys below 128, 40 scancode-based keys.
    EXPECT_EQ( countKnownKeys( 0, 255 ), 68 );
    // SDL builds the code of a key without a character from its scancode and this mask bit, so the
    // range covers scancodes 0 to 255. The four twins lie in it and do not add to the 40.
    EXPECT_EQ( countKnownKeys( SDLK_SCANCODE_MASK, SDLK_SCANCODE_MASK | 0xFF ), 40 );
}

TEST( KeySym, NamesAreSdlsOwn )
{
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two char pointers would compare
    // addresses.
    EXPECT_STREQ( KeySymGetName( KEY_RETURN ), "Return" );
    EXPECT_STREQ( KeySymGetName( KEY_A ), "A" );
    EXPECT_STREQ( KeySymGetName( KEY_KP_5 ), "Keypad 5" );
    EXPECT_STREQ( KeySymGetName( KEY_NONE ), "" );
}

TEST( InsertKeySym, EditsTheTextAndMovesTheCursor )
{
    struct Case
    {
        const char * text;
        // The cursor counts characters before it: 0 is in front of the text, and the length of the
        // text is behind its last character.
        size_t position;
        KeySym key;
        int32_t modifiers;
        const char * expectedText;
        size_t expectedPosition;
    };
    // A position past the end is treated differently by typing and by Backspace. Typing C into
    // "ab" at 5 appends it and returns 3, the new end. Backspace in "abc" at 5 removes the last
    // character but returns 4, which is still past the end of "ab".
    const Case cases[] = {
        // Letters: capitals with either Shift or Caps Lock or both.
        { "abc", 3, KEY_D, 0, "abcd", 4 },
        { "abc", 3, KEY_D, KMOD_LSHIFT, "abcD", 4 },
        { "abc", 3, KEY_D, KMOD_RSHIFT, "abcD", 4 },
        { "abc", 3, KEY_D, KMOD_CAPS, "abcD", 4 },
        { "abc", 3, KEY_D, KMOD_CAPS | KMOD_LSHIFT, "abcD", 4 },
        { "ac", 1, KEY_B, 0, "abc", 2 },
        // Editing keys.
        { "abc", 1, KEY_BACKSPACE, 0, "bc", 0 },
        { "abc", 0, KEY_BACKSPACE, 0, "abc", 0 },
        { "", 0, KEY_BACKSPACE, 0, "", 0 },
        { "abc", 3, KEY_BACKSPACE, 0, "ab", 2 },
        { "abc", 5, KEY_BACKSPACE, 0, "ab", 4 },
        { "abc", 1, KEY_DELETE, 0, "ac", 1 },
        { "abc", 3, KEY_DELETE, 0, "abc", 3 },
        { "abc", 2, KEY_HOME, 0, "abc", 0 },
        { "abc", 1, KEY_END, 0, "abc", 3 },
        { "abc", 1, KEY_RIGHT, 0, "abc", 2 },
        { "abc", 3, KEY_RIGHT, 0, "abc", 3 },
        { "abc", 2, KEY_LEFT, 0, "abc", 1 },
        { "abc", 0, KEY_LEFT, 0, "abc", 0 },
        // Keypad digits type only with Num Lock.
        { "", 0, KEY_KP_7, 0, "", 0 },
        { "", 0, KEY_KP_7, KMOD_NUM, "7", 1 },
        { "1", 1, KEY_KP_0, KMOD_NUM, "10", 2 },
        { "", 0, KEY_KP_9, KMOD_NUM | KMOD_LSHIFT, "9", 1 },
        // Shifted characters.
        { "", 0, KEY_9, KMOD_LSHIFT, "(", 1 },
        { "", 0, KEY_9, 0, "9", 1 },
        { "", 0, KEY_0, KMOD_RSHIFT, ")", 1 },
        { "", 0, KEY_2, KMOD_LSHIFT, "@", 1 },
        { "", 0, KEY_5, KMOD_LSHIFT, "%", 1 },
        { "", 0, KEY_SEMICOLON, KMOD_LSHIFT, ":", 1 },
        { "", 0, KEY_QUOTE, KMOD_LSHIFT, "\"", 1 },
        { "", 0, KEY_QUOTE, 0, "'", 1 },
        { "", 0, KEY_BACKSLASH, KMOD_LSHIFT, "|", 1 },
        { "", 0, KEY_RIGHT_BRACKET, KMOD_LSHIFT, "}", 1 },
        { "", 0, KEY_SLASH, KMOD_CAPS, "/", 1 },
        // Keys whose character ignores the modifiers.
        { "a", 1, KEY_SPACE, KMOD_LSHIFT, "a ", 2 },
        { "", 0, KEY_HASH, KMOD_LSHIFT, "#", 1 },
        { "", 0, KEY_AT, 0, "@", 1 },
        { "", 0, KEY_CARET, KMOD_CAPS, "^", 1 },
        { "", 0, KEY_DOUBLE_QUOTE, 0, "\"", 1 },
        // Keys that type nothing.
        { "ab", 1, KEY_F1, 0, "ab", 1 },
        { "ab", 1, KEY_UP, 0, "ab", 1 },
        { "ab", 1, KEY_DOWN, 0, "ab", 1 },
        { "ab", 1, KEY_TAB, 0, "ab", 1 },
        { "ab", 1, KEY_RETURN, 0, "ab", 1 },
        { "ab", 1, KEY_ESCAPE, 0, "ab", 1 },
        { "ab", 1, KEY_LEFT_SHIFT, KMOD_LSHIFT, "ab", 1 },
        { "ab", 1, KEY_KP_PLUS, KMOD_NUM, "ab", 1 },
        { "ab", 1, KEY_KP_PERIOD, KMOD_NUM, "ab", 1 },
        { "ab", 1, KEY_NONE, 0, "ab", 1 },
        // A position past the end types at the end instead of failing.
        { "ab", 5, KEY_C, 0, "abc", 3 },
    };
    for ( const Case & c : cases ) {
        // InsertKeySym edits the string in place, so it gets a copy of the row's text. The new
        // cursor comes back as the return value.
        std::string text = c.text;
        EXPECT_EQ( InsertKeySym( text, c.position, c.key, c.modifiers ), c.expectedPosition ) << c.text << " " << c.key;
        EXPECT_EQ( text, c.expectedText ) << c.text << " " << c.key;
    }
}

TEST_F( PressIntKeyTest, DigitsAppendUpToTheMaximumAndBackspaceDropsOne )
{
    uint32_t value = 45;

    // The digit is appended in decimal: 45 x 10 + 7 = 457, which is within 500.
    tap( SDLK_7 );
    EXPECT_TRUE( PressIntKey( 500, value ) );
    EXPECT_EQ( value, 457u );

    // 457 x 10 + 3 = 4573 is over 500, so the number becomes the maximum instead of the digit
    // being refused.
    tap( SDLK_3 );
    EXPECT_TRUE( PressIntKey( 500, value ) );
    EXPECT_EQ( value, 500u );

    // At the maximum a digit is still taken, and changes nothing.
    tap( SDLK_3 );
    EXPECT_TRUE( PressIntKey( 500, value ) );
    EXPECT_EQ( value, 500u );

    // Backspace divides by ten and drops the remainder: 500 / 10 = 50.
    tap( SDLK_BACKSPACE );
    EXPECT_TRUE( PressIntKey( 500, value ) );
    EXPECT_EQ( value, 50u );
}

TEST_F( PressIntKeyTest, OnlyAKeyPressedInThisPollCounts )
{
    uint32_t value = 12;

    // The key of the previous poll is no longer pressed.
    tap( SDLK_BACKSPACE );
    LocalEvent::Get().HandleEvents( false );
    EXPECT_FALSE( PressIntKey( 100, value ) );
    EXPECT_EQ( value, 12u );

    // None of these edits the number. The keypad 7 is refused here even though the 7 of the main
    // row is taken as a digit.
    for ( const int32_t keyCode : { SDLK_KP_7, SDLK_a, SDLK_RETURN } ) {
        tap( keyCode );
        EXPECT_FALSE( PressIntKey( 100, value ) ) << keyCode;
        EXPECT_EQ( value, 12u );
    }

    // A key held from an earlier poll does not type again.
    ASSERT_TRUE( kit::pushEvents( { kit::keyDown( SDLK_5 ) } ) );
    LocalEvent::Get().HandleEvents( false );
    // The maximum is 1000 here because 12 x 10 + 5 = 125 would be cut to 100 by the one used
    // above.
    EXPECT_TRUE( PressIntKey( 1000, value ) );
    EXPECT_EQ( value, 125u );
    LocalEvent::Get().HandleEvents( false );
    EXPECT_FALSE( PressIntKey( 1000, value ) );
    EXPECT_EQ( value, 125u );
}

TEST_F( PressIntKeyTest, ALargeMaximumDoesNotWrapTheNumber )
{
    const uint32_t maximum = std::numeric_limits<uint32_t>::max();
    // 500000000 x 10 + 9 = 5000000009 does not fit in 32 bits. Wrapped, it would be 705032713,
    // which is below the maximum and would pass for a valid number.
    uint32_t value = 500000000;

    tap( SDLK_9 );
    EXPECT_TRUE( PressIntKey( maximum, value ) );
    EXPECT_EQ( value, maximum );
}
