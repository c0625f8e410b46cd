/*
 * Turns SDL key codes into the game's own keys and applies key presses to text and numbers being
 * typed. GetKeySym filters raw codes through two tables, and its result is what the other
 * functions take as a key. InsertKeySym handles the editing keys itself and asks characterOf what
 * any other key types under the current modifiers. PressIntKey works apart from that path: it
 * reads the last key from LocalEvent and edits a number digit by digit. The tables are constant
 * and nothing is remembered between calls, so text, cursor position and number belong to the
 * caller.
 */
#include "keys.h"

#include <algorithm>

#include <SDL_keyboard.h>
#include <SDL_keycode.h>

#include "localevent.h"

namespace {
    struct KeyRange
    {
        // Both ends belong to the range, so a single key is written with the same value twice.
        int32_t first;
        int32_t last;
    };

    // Every key of the game, as ranges of SDL key codes.
    constexpr KeyRange knownKeys[] = { { KEY_BACKSPACE, KEY_TAB },
                                       { KEY_RETURN, KEY_RETURN },
                                       { KEY_ESCAPE, KEY_ESCAPE },
                                       { KEY_SPACE, KEY_DOLLAR },
                                       { KEY_AMPERSAND, KEY_SLASH },
                                       { KEY_0, KEY_9 },
                                       { KEY_COLON, KEY_AT },
                                       { KEY_LEFT_BRACKET, KEY_UNDERSCORE },
                                       { KEY_A, KEY_Z },
                                       { KEY_DELETE, KEY_DELETE },
                                       { KEY_F1, KEY_F12 },
                                       { KEY_PRINT, KEY_PRINT },
                                       { KEY_HOME, KEY_PAGE_UP },
                                       { KEY_END, KEY_UP },
                                       { KEY_KP_DIVIDE, KEY_KP_PLUS },
                                       { KEY_KP_1, KEY_KP_PERIOD },
                                       { KEY_KP_EQUALS, KEY_KP_EQUALS },
                                       { KEY_LEFT_CONTROL, KEY_LEFT_ALT } };

    // Maps a code outside knownKeys to the key it stands for. GetKeySym searches the ranges first,
    // so an alias whose code also lay in a range would never be reached.
    struct KeyAlias
    {
        int32_t sdlKeyCode;
        KeySym key;
    };

    // Keys that exist twice on a keyboard count as one.
    constexpr KeyAlias keyAliases[] = {
        { SDLK_KP_ENTER, KEY_RETURN }, { SDLK_RCTRL, KEY_LEFT_CONTROL }, { SDLK_RSHIFT, KEY_LEFT_SHIFT }, { SDLK_RALT, KEY_LEFT_ALT }
    };

    struct ShiftedCharacter
    {
        KeySym key;
        char plain;
        char shifted;
    };

    // The pairs follow the US keyboard layout, whatever layout the player uses. A key listed here
    // must not rely on plainCharacterKeys as well, because characterOf stops at the first match.
    constexpr ShiftedCharacter shiftedCharacters[] = { { KEY_QUOTE, '\'', '"' },     { KEY_COMMA, ',', '<' },
                                                       { KEY_MINUS, '-', '_' },      { KEY_PERIOD, '.', '>' },
                                                       { KEY_SLASH, '/', '?' },      { KEY_0, '0', ')' },
                                                       { KEY_1, '1', '!' },          { KEY_2, '2', '@' },
                                                       { KEY_3, '3', '#' },          { KEY_4, '4', '$' },
                                                       { KEY_5, '5', '%' },          { KEY_6, '6', '^' },
                                                       { KEY_7, '7', '&' },          { KEY_8, '8', '*' },
                                                       { KEY_9, '9', '(' },          { KEY_SEMICOLON, ';', ':' },
                                                       { KEY_EQUALS, '=', '+' },     { KEY_LEFT_BRACKET, '[', '{' },
                                                       { KEY_BACKSLASH, '\\', '|' }, { KEY_RIGHT_BRACKET, ']', '}' } };

    // Keys whose character does not depend on the modifiers.
    constexpr KeySym plainCharacterKeys[] = { KEY_SPACE,
                                              KEY_DOUBLE_QUOTE,
                                              KEY_EXCLAIM,
                                              KEY_HASH,
                                              KEY_DOLLAR,
                                              KEY_AMPERSAND,
                                              KEY_LEFT_PARENTHESIS,
                                              KEY_RIGHT_PARENTHESIS,
                                              KEY_ASTERISK,
                                              KEY_PLUS,
                                              KEY_COLON,
                                              KEY_LESS,
                                              KEY_GREATER,
                                              KEY_QUESTION,
                                              KEY_CARET,
                                              KEY_UNDERSCORE,
                                              KEY_AT };

    constexpr int32_t shiftModifiers = KMOD_LSHIFT | KMOD_RSHIFT;

    // The character a key types with the given modifiers, or 0 when it types none.
    char characterOf( const KeySym key, const int32_t modifiers )
    {
        const bool shift = ( modifiers & shiftModifiers ) != 0;

        // Letter keys carry the code of the small letter, so only capitals need converting: for
        // KEY_C, 2 + 'A' gives 'C'. Shift and Caps Lock together still give a capital; they do not
        // cancel out.
        if ( key >= KEY_A && key <= KEY_Z ) {
            const bool capitals = shift || ( modifiers & KMOD_CAPS ) != 0;
            return static_cast<char>( capitals ? key - KEY_A + 'A' : key );
        }

        // Keypad digits type only while Num Lock is on. SDL places keypad 0 after keypad 9, so it
        // cannot share this range and is tested separately below.
        if ( key >= KEY_KP_1 && key <= KEY_KP_9 ) {
            return ( modifiers & KMOD_NUM ) != 0 ? static_cast<char>( '1' + ( key - KEY_KP_1 ) ) : 0;
        }
        if ( key == KEY_KP_0 ) {
            return ( modifiers & KMOD_NUM ) != 0 ? '0' : 0;
        }

        for ( const ShiftedCharacter & entry : shiftedCharacters ) {
            if ( entry.key == key ) {
                return shift ? entry.shifted : entry.plain;
            }
        }

        if ( std::find( std::begin( plainCharacterKeys ), std::end( plainCharacterKeys ), key ) != std::end( plainCharacterKeys ) ) {
            return static_cast<char>( key );
        }

        // Tab, Return, the function keys and the keypad operators end up here and type nothing.
        return 0;
    }
} // namespace

// A code in a known range is cast unchanged, which requires KeySym values to equal SDL's key
// codes. Anything in neither table becomes KEY_NONE.
KeySym GetKeySym( const int sdlKeyCode )
{
    for ( const KeyRange & range : knownKeys ) {
        if ( sdlKeyCode >= range.first && sdlKeyCode <= range.last ) {
            return static_cast<KeySym>( sdlKeyCode );
        }
    }

    for ( const KeyAlias & alias : keyAliases ) {
        if ( alias.sdlKeyCode == sdlKeyCode ) {
            return alias.key;
        }
    }

    return KEY_NONE;
}

// The string belongs to SDL: do not free it, and copy it if it must outlive the next call, since
// SDL may reuse the buffer.
const char * KeySymGetName( const KeySym key )
{
    return SDL_GetKeyName( static_cast<SDL_Keycode>( key ) );
}

// Edits text at the cursor and returns the new cursor position, which the caller must keep for the
// next key. For example, "abc" at position 1 with KEY_1 and Shift becomes "a!bc" and returns 2.
size_t InsertKeySym( std::string & text, const size_t position, const KeySym key, const int32_t modifiers )
{
    switch ( key ) {
        case KEY_BACKSPACE:
            // With nothing before the cursor, Backspace changes neither text nor position.
            if ( text.empty() || position == 0 ) {
                return position;
            }
            if ( position < text.size() ) {
                text.erase( position - 1, 1 );
            }
            else {
                text.pop_back();
            }
            return position - 1;
        case KEY_DELETE:
            // Delete removes the character after the cursor, so the position stays; at the end of
            // the text it does nothing.
            if ( position < text.size() ) {
                text.erase( position, 1 );
            }
            return position;
        case KEY_HOME:
            return 0;
        case KEY_END:
            return text.size();
        case KEY_RIGHT:
            return position < text.size() ? position + 1 : position;
        case KEY_LEFT:
            return position > 0 ? position - 1 : 0;
        default:
            break;
    }

    const char character = characterOf( key, modifiers );
    // Zero means "no character" here, so such a key leaves text and cursor alone.
    if ( character == 0 ) {
        return position;
    }

    // A position past the end would make the insertion throw: such a caller types at the end.
    const size_t at = std::min( position, text.size() );
    text.insert( at, 1, character );
    return at + 1;
}

// Returns true when the key was a digit or Backspace, even if the number stays the same; on false,
// value is untouched.
bool PressIntKey( const uint32_t maximum, uint32_t & value )
{
    const LocalEvent & le = LocalEvent::Get();
    const KeySym key = le.KeyValue();

    // A key that went down in this poll is pressed exactly when it is the last key.
    if ( !le.KeyPress( key ) ) {
        return false;
    }

    if ( key == KEY_BACKSPACE ) {
        // Integer division drops the last digit: 73 becomes 7, then 0, where it stays.
        value /= 10;
        return true;
    }

    // Only the main row's digits count; keypad digits have other codes and return false.
    if ( key < KEY_0 || key > KEY_9 ) {
        return false;
    }

    // Once value has reached maximum, further digits are accepted but ignored until Backspace
    // makes it smaller.
    if ( value < maximum ) {
        // 64-bit, so that a large maximum cannot wrap the number around.
        const uint64_t typed = static_cast<uint64_t>( value ) * 10 + static_cast<uint64_t>( key - KEY_0 );
        // A number that grows too large is cut to the maximum: with maximum 500, typing 5 after 73
        // gives 735, stored as 500. The result therefore always fits in 32 bits.
        value = static_cast<uint32_t>( std::min<uint64_t>( typed, maximum ) );
    }
    return true;
}
