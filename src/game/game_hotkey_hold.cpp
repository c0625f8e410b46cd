/*
 * Looks up an event's key, then asks the input state about it.
 */
#include "game_hotkey_hold.h"

#include "game_hotkeys.h"
#include "localevent.h"

bool Game::HotKeyHoldEvent( const int eventId )
{
    const int key = HotKeyCode( eventId );
    // The -1 test comes first, so -1 never reaches the cast.
    return key != -1 && LocalEvent::Get().KeyHold( static_cast<KeySym>( key ) );
}
