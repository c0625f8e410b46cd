// The keyboard commands of the game. Screens never test a key code: they ask
// whether the key bound to a hotkey event (a small id, 0 to 81) went down in the
// current input pass, so that every command can be bound to another key. This unit
// holds the table of bindings with its default keys, the names of the events and
// the display names of keys that texts use to tell the player what to press.
//
// Until HotKeysDefaults runs every event is unbound and never fires. Key names and
// event names are static texts that live for the whole run. Main thread only.
#pragma once

#include <string>

namespace Game {
    // Event ids of the commands that the toolkit's dialogs react to.
    enum HotKeyEvent : int
    {
        EVENT_NONE = 0,
        EVENT_DEFAULT_READY = 14,
        EVENT_DEFAULT_EXIT = 15,
        EVENT_SYSTEM_FULLSCREEN = 18,
        EVENT_BATTLE_CASTSPELL = 37,
        EVENT_BATTLE_RETREAT = 38,
        EVENT_BATTLE_SURRENDER = 39,
        EVENT_BATTLE_AUTOSWITCH = 40,
        EVENT_BATTLE_OPTIONS = 41,
        EVENT_BATTLE_HARDSKIP = 42,
        EVENT_BATTLE_SOFTSKIP = 43,
        EVENT_MOVE_LEFT = 44,
        EVENT_MOVE_RIGHT = 45,
        EVENT_STACK_SPLIT_SHIFT = 61,
        EVENT_STACK_SPLIT_CTRL = 62,
        EVENT_JOIN_STACKS = 63,
        EVENT_LAST = 81
    };

    // The name an event has in the hotkey file; null for events that cannot be rebound (0, 61 to 65, 80, 81) and
    // for ids outside the table.
    const char * EventsName( int eventId );

    // Binds every event to its default key.
    void HotKeysDefaults();

    // Overrides the defaults from the user's hotkey file; a missing or unreadable file changes nothing.
    void HotKeysLoad( const std::string & path );

    // Sees every key-down as it enters the input queue: the full-screen key toggles full screen from any screen.
    void KeyboardGlobalFilter( int key, int mod );

    // The key code bound to an event, -1 when none is (also for an id outside the table).
    int HotKeyCode( int eventId );

    // The key bound to the event went down in the input pass now being handled.
    bool HotKeyPressEvent( int eventId );

    // The key bound to the event went down in this or an earlier input pass and has not been released since, and no
    // other key event came after it (the army bar's split keys act on a click made while they are held). An unbound
    // event is never held.
    bool HotKeyHoldEvent( int eventId );

    // The display name of the key bound to an event, "???" for a key without a name or an unbound event; never null.
    const char * getHotKeyNameByEventId( int eventId );
} // namespace Game
