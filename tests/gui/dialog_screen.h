// The stage of the list and dialog tests: the widget tests' 640 x 480 screen with
// the interface sheets, the list and dialog element sheets of the synthetic data
// set and block letters for both fonts (a normal letter 8 pixels wide, a small one
// 5), so that every text has a width a test can count. Input starts clean.
//
// ModalScript plays input to a modal loop one poll at a time, running a check of
// the test's before the events of a poll are handed out, so that a test looks at a
// dialog while it is open. A script that runs out while the dialog still polls
// would leave the test hanging: from then on it answers every poll with a release
// of both mouse buttons and, in turn, the keys of "default ready" and "default
// exit", which close every dialog, and reports that it overran.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <SDL_events.h>

#include "icn.h"
#include "kit_dialog_sheets.h"
#include "kit_events.h"
#include "kit_icn_modified.h"
#include "kit_widget_sheets.h"
#include "localevent.h"
#include "text_test_fonts.h"
#include "widget_screen.h"

namespace dialog_test {
    inline std::vector<norvane::Sprite> blockFont( const bool small )
    {
        std::vector<norvane::Sprite> sheet;
        for ( uint32_t i = 0; i < 96; ++i ) {
            sheet.push_back( textkit::blockLetter( i, small ) );
        }
        return sheet;
    }

    inline std::vector<kit::AggEntry> dialogSheets()
    {
        std::vector<kit::AggEntry> entries = kit::datasetWidgetEntries();
        for ( kit::AggEntry & entry : kit::datasetDialogEntries() ) {
            entries.push_back( std::move( entry ) );
        }
        entries.push_back( kit::sheetEntry( ICN::FONT, blockFont( false ) ) );
        entries.push_back( kit::sheetEntry( ICN::SMALFONT, blockFont( true ) ) );
        return entries;
    }

    class DialogScreen : public widget_test::WidgetScreen
    {
    protected:
        void SetUp() override
        {
            WidgetScreen::SetUp();
            _sheets.replace( dialogSheets() );
            LocalEvent::GetClean();
        }

        void TearDown() override
        {
            LocalEvent::GetClean();
            WidgetScreen::TearDown();
        }
    };

    // One poll of LocalEvent with these events.
    inline void poll( const std::vector<SDL_Event> & events )
    {
        const kit::ScriptedEvents script( { events } );
        LocalEvent::Get().HandleEvents( false, false );
    }

    inline std::vector<SDL_Event> click( const int32_t x, const int32_t y, const uint8_t button = SDL_BUTTON_LEFT )
    {
        return { kit::mouseMotion( x, y ), kit::mouseDown( button, x, y ), kit::mouseUp( button, x, y ) };
    }

    inline std::vector<SDL_Event> key( const int32_t keyCode )
    {
        return { kit::keyDown( keyCode ), kit::keyUp( keyCode ) };
    }

    class ModalScript : public LocalEvent::EventSource
    {
    public:
        ModalScript() { LocalEvent::Get().setEventSource( this ); }

        ModalScript( const ModalScript & ) = delete;
        ModalScript & operator=( const ModalScript & ) = delete;

        ~ModalScript() override { LocalEvent::Get().setEventSource( nullptr ); }

        // The check runs at the start of the poll that hands out the events.
        ModalScript & then( std::vector<SDL_Event> events, std::function<void()> check = {} )
        {
            _steps.push_back( { std::move( events ), std::move( check ) } );
            return *this;
        }

        bool poll( SDL_Event & event ) override
        {
            if ( !_inPoll ) {
                _inPoll = true;
                _handed = 0;
                _current = _nextPoll();
            }
            if ( _handed < _current.size() ) {
                event = _current[_handed++];
                return true;
            }
            _inPoll = false;
            return false;
        }

        bool overran() const { return _overrun > 0; }

        size_t stepsPlayed() const { return _next; }

    private:
        struct Step
        {
            std::vector<SDL_Event> events;
            std::function<void()> check;
        };

        std::vector<SDL_Event> _nextPoll()
        {
            if ( _next < _steps.size() ) {
                Step & step = _steps[_next++];
                if ( step.check ) {
                    step.check();
                }
                return step.events;
            }
            ++_overrun;
            std::vector<SDL_Event> escape{ kit::mouseUp( SDL_BUTTON_RIGHT, 0, 0 ), kit::mouseUp( SDL_BUTTON_LEFT, 0, 0 ) };
            const int32_t keyCode = _overrun % 2 == 1 ? SDLK_RETURN : SDLK_ESCAPE;
            escape.push_back( kit::keyDown( keyCode ) );
            escape.push_back( kit::keyUp( keyCode ) );
            return escape;
        }

        std::vector<Step> _steps;
        size_t _next{ 0 };
        bool _inPoll{ false };
        std::vector<SDL_Event> _current;
        size_t _handed{ 0 };
        size_t _overrun{ 0 };
    };
} // namespace dialog_test
