/*
 * Feeds a game's input loop with keys chosen by the current player colour. A poll lasts until the
 * SDL queue is drained; as it begins, it notes the colour and queues one key press with its
 * release.
 */
#include "kit_turn_keyboard.h"

#include <cstdint>

#include "game_hotkeys.h"
#include "kit_events.h"
#include "players.h"
#include "settings.h"

namespace {
    // The hot key event that ends a turn.
    constexpr int endTurnEvent = 21;
} // namespace

namespace kit {
    TurnKeyboard::TurnKeyboard()
    {
        LocalEvent::Get().setEventSource( this );
    }

    TurnKeyboard::~TurnKeyboard()
    {
        LocalEvent::Get().setEventSource( nullptr );
    }

    bool TurnKeyboard::poll( SDL_Event & event )
    {
        if ( !_pollStarted ) {
            _pollStarted = true;
            const int color = Settings::Get().GetPlayers().getCurrentColor();
            // A change of colour restarts the count at 0, so a turn's first poll presses the
            // end-turn key, the second Enter and the third the end-turn key again.
            _pollsInTurn = !_colors.empty() && _colors.back() == color ? _pollsInTurn + 1 : 0;
            _colors.push_back( color );
            const bool endTurn = color != -1 && _pollsInTurn % 2 == 0;
            const int32_t key = endTurn ? Game::HotKeyCode( endTurnEvent ) : SDLK_RETURN;
            pushEvents( { keyDown( key ), keyUp( key ) } );
        }
        if ( SDL_PollEvent( &event ) != 0 ) {
            return true;
        }
        _pollStarted = false;
        return false;
    }

    std::vector<int> TurnKeyboard::colorRuns() const
    {
        std::vector<int> runs;
        for ( const int color : _colors ) {
            if ( runs.empty() || runs.back() != color ) {
                runs.push_back( color );
            }
        }
        return runs;
    }
} // namespace kit
