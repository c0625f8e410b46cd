// The closed set of keys the game knows. A KeySym is the SDL key code of one of
// these keys, or KEY_NONE; every keyboard event, every hotkey and every line of
// the hotkey file goes through GetKeySym, so nothing outside the set ever reaches
// the game. The two editors apply one key to a text or to a number being typed.
//
// All functions are for the main thread. KeySymGetName returns SDL's own text,
// owned by SDL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum KeySym : int32_t
{
    KEY_NONE = -1,

    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_RETURN = 13,
    KEY_ESCAPE = 27,

    KEY_SPACE = 32,
    KEY_EXCLAIM = 33,
    KEY_DOUBLE_QUOTE = 34,
    KEY_HASH = 35,
    KEY_DOLLAR = 36,
    KEY_AMPERSAND = 38,
    KEY_QUOTE = 39,
    KEY_LEFT_PARENTHESIS = 40,
    KEY_RIGHT_PARENTHESIS = 41,
    KEY_ASTERISK = 42,
    KEY_PLUS = 43,
    KEY_COMMA = 44,
    KEY_MINUS = 45,
    KEY_PERIOD = 46,
    KEY_SLASH = 47,

    KEY_0 = 48,
    KEY_1 = 49,
    KEY_2 = 50,
    KEY_3 = 51,
    KEY_4 = 52,
    KEY_5 = 53,
    KEY_6 = 54,
    KEY_7 = 55,
    KEY_8 = 56,
    KEY_9 = 57,

    KEY_COLON = 58,
    KEY_SEMICOLON = 59,
    KEY_LESS = 60,
    KEY_EQUALS = 61,
    KEY_GREATER = 62,
    KEY_QUESTION = 63,
    KEY_AT = 64,

    KEY_LEFT_BRACKET = 91,
    KEY_BACKSLASH = 92,
    KEY_RIGHT_BRACKET = 93,
    KEY_CARET = 94,
    KEY_UNDERSCORE = 95,

    KEY_A = 97,
    KEY_B = 98,
    KEY_C = 99,
    KEY_D = 100,
    KEY_E = 101,
    KEY_F = 102,
    KEY_G = 103,
    KEY_H = 104,
    KEY_I = 105,
    KEY_J = 106,
    KEY_K = 107,
    KEY_L = 108,
    KEY_M = 109,
    KEY_N = 110,
    KEY_O = 111,
    KEY_P = 112,
    KEY_Q = 113,
    KEY_R = 114,
    KEY_S = 115,
    KEY_T = 116,
    KEY_U = 117,
    KEY_V = 118,
    KEY_W = 119,
    KEY_X = 120,
    KEY_Y = 121,
    KEY_Z = 122,

    KEY_DELETE = 127,

    KEY_F1 = 0x4000003A,
    KEY_F2 = 0x4000003B,
    KEY_F3 = 0x4000003C,
    KEY_F4 = 0x4000003D,
    KEY_F5 = 0x4000003E,
    KEY_F6 = 0x4000003F,
    KEY_F7 = 0x40000040,
    KEY_F8 = 0x40000041,
    KEY_F9 = 0x40000042,
    KEY_F10 = 0x40000043,
    KEY_F11 = 0x40000044,
    KEY_F12 = 0x40000045,
    KEY_PRINT = 0x40000046,

    KEY_HOME = 0x4000004A,
    KEY_PAGE_UP = 0x4000004B,
    KEY_END = 0x4000004D,
    KEY_PAGE_DOWN = 0x4000004E,
    KEY_RIGHT = 0x4000004F,
    KEY_LEFT = 0x40000050,
    KEY_DOWN = 0x40000051,
    KEY_UP = 0x40000052,

    KEY_KP_DIVIDE = 0x40000054,
    KEY_KP_MULTIPLY = 0x40000055,
    KEY_KP_MINUS = 0x40000056,
    KEY_KP_PLUS = 0x40000057,
    KEY_KP_1 = 0x40000059,
    KEY_KP_2 = 0x4000005A,
    KEY_KP_3 = 0x4000005B,
    KEY_KP_4 = 0x4000005C,
    KEY_KP_5 = 0x4000005D,
    KEY_KP_6 = 0x4000005E,
    KEY_KP_7 = 0x4000005F,
    KEY_KP_8 = 0x40000060,
    KEY_KP_9 = 0x40000061,
    KEY_KP_0 = 0x40000062,
    KEY_KP_PERIOD = 0x40000063,
    KEY_KP_EQUALS = 0x40000067,

    KEY_LEFT_CONTROL = 0x400000E0,
    KEY_LEFT_SHIFT = 0x400000E1,
    KEY_LEFT_ALT = 0x400000E2
};

// The key of an SDL key code: the code itself when the game knows the key, the
// main key for keypad Enter and the right-hand Ctrl, Shift and Alt, and KEY_NONE
// for everything else.
KeySym GetKeySym( int sdlKeyCode );

const char * KeySymGetName( KeySym key );

// Applies one key to a text being typed at `position` (at most the text's length)
// and returns the new position. `modifiers` is SDL's modifier state, as
// LocalEvent::KeyMod returns it: Shift and Caps Lock choose capitals and shifted
// characters, Num Lock lets the keypad digits type.
size_t InsertKeySym( std::string & text, size_t position, KeySym key, int32_t modifiers );

// Applies the key of the current poll of LocalEvent::Get() to a number being
// typed: a digit appends itself (the number never goes beyond `maximum`),
// Backspace drops the last digit. Returns whether the key was one of these.
bool PressIntKey( uint32_t maximum, uint32_t & value );
