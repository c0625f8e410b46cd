// The line input dialog played with random keys: each pair of bytes is one key
// (letters, digits, punctuation, editing keys, Escape, Enter, keys that type nothing)
// with its modifiers (Shift, Caps Lock, Ctrl, Alt), pressed and released in one
// poll; the first byte is the length limit. The dialog must close, never take more
// characters than the limit, and leave exactly the line the keys typed.
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "dialog_input.h"
#include "fuzz_screen_stage.h"
#include "fuzz_target.h"
#include "game_hotkeys.h"
#include "keys.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_icn_modified.h"
#include "kit_screen.h"
#include "localevent.h"
#include "screen.h"

namespace fuzz_dialog_input_string {
    namespace {
        // Each run polls once per key, and every poll of a dialog sleeps a millisecond.
        constexpr size_t mostKeys = 300;

        constexpr int32_t keyChoices[] = { SDLK_a,     SDLK_m,      SDLK_z,      SDLK_0,      SDLK_9,         SDLK_SPACE,
                                           SDLK_COMMA, SDLK_SLASH,  SDLK_QUOTE,  SDLK_EQUALS, SDLK_BACKSPACE, SDLK_DELETE,
                                           SDLK_LEFT,  SDLK_RIGHT,  SDLK_HOME,   SDLK_END,    SDLK_TAB,       SDLK_F4,
                                           SDLK_KP_4,  SDLK_LSHIFT, SDLK_ESCAPE, SDLK_RETURN, SDLK_KP_ENTER };

        constexpr uint16_t modifierChoices[] = {
            KMOD_NONE, KMOD_LSHIFT, KMOD_CAPS, KMOD_LSHIFT | KMOD_CAPS, KMOD_LCTRL, KMOD_LALT, KMOD_NUM
        };

        struct Stroke
        {
            int32_t key;
            uint16_t modifiers;
        };

        // Plays one key per poll, setting SDL's modifier state (which the dialog reads) as the key goes down.
        class StrokeEvents : public LocalEvent::EventSource
        {
        public:
            explicit StrokeEvents( std::vector<Stroke> strokes ) : _strokes( std::move( strokes ) )
            {
                LocalEvent::Get().setEventSource( this );
            }

            ~StrokeEvents() override
            {
                LocalEvent::Get().setEventSource( nullptr );
                SDL_FlushEvents( SDL_FIRSTEVENT, SDL_LASTEVENT );
                SDL_SetModState( KMOD_NONE );
            }

            bool poll( SDL_Event & event ) override
            {
                if ( !_started ) {
                    _started = true;
                    // Past the script Escape keeps coming, so that the dialog ends whatever it did with the keys.
                    const Stroke stroke = _next < _strokes.size() ? _strokes[_next] : Stroke{ SDLK_ESCAPE, KMOD_NONE };
                    ++_next;
                    SDL_SetModState( static_cast<SDL_Keymod>( stroke.modifiers ) );
                    kit::pushEvents( { kit::keyDown( stroke.key, stroke.modifiers ), kit::keyUp( stroke.key, stroke.modifiers ) } );
                }
                if ( SDL_PollEvent( &event ) != 0 ) {
                    return true;
                }
                _started = false;
                return false;
            }

            size_t played() const { return _next; }

        private:
            std::vector<Stroke> _strokes;
            size_t _next{ 0 };
            bool _started{ false };
        };

        bool prepareStage()
        {
            return fuzz::prepareScreenStage( [] { return kit::datasetDialogEntries(); } );
        }

        std::vector<uint8_t> seed( const uint8_t limit, const std::vector<std::pair<uint8_t, uint8_t>> & keys )
        {
            std::vector<uint8_t> bytes{ limit };
            for ( const auto & key : keys ) {
                bytes.push_back( key.first );
                bytes.push_back( key.second );
            }
            return bytes;
        }
    } // namespace

    FuzzSeeds seeds()
    {
        return {
            seed( 15, { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 0 }, { 10, 0 }, { 12, 0 }, { 5, 3 }, { 21, 0 } } ),
            seed( 3, { { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 11, 0 }, { 14, 0 }, { 11, 0 }, { 6, 1 }, { 22, 0 } } ),
            seed( 0, { { 7, 1 }, { 8, 2 }, { 9, 4 }, { 16, 0 }, { 17, 0 }, { 18, 6 }, { 19, 1 }, { 20, 0 } } ),
        };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size < 1 || ( size - 1 ) / 2 > mostKeys || !prepareStage() ) {
            return 0;
        }

        const size_t limit = data[0] % 32;
        std::vector<Stroke> strokes;
        for ( size_t i = 1; i + 1 < size; i += 2 ) {
            strokes.push_back(
                { keyChoices[data[i] % std::size( keyChoices )], modifierChoices[data[i + 1] % std::size( modifierChoices )] } );
        }

        // What the keys type, by the dialog's rules: at the limit only Backspace still edits; Escape empties the line and
        // closes, Enter closes.
        std::string expected;
        size_t position = 0;
        for ( const Stroke & stroke : strokes ) {
            const KeySym key = GetKeySym( stroke.key );
            if ( key == KEY_ESCAPE ) {
                expected.clear();
                break;
            }
            if ( key == KEY_RETURN ) {
                break;
            }
            if ( key != KEY_NONE && ( limit == 0 || expected.size() < limit || key == KEY_BACKSPACE ) ) {
                position = InsertKeySym( expected, position, key, stroke.modifiers );
            }
            if ( limit != 0 && expected.size() > limit ) {
                std::abort();
            }
        }

        std::string result;
        StrokeEvents events( strokes );
        const bool confirmed = Dialog::InputString( "Name:", result, "Fuzz", limit );

        if ( events.played() > strokes.size() ) {
            // The keys ran out before the dialog closed: Escape ended it.
            expected.clear();
        }
        fuzz::endScreenStageAtExit();

        if ( result != expected || confirmed != !expected.empty() || ( limit != 0 && result.size() > limit ) ) {
            std::abort();
        }
        return 0;
    }
} // namespace fuzz_dialog_input_string
