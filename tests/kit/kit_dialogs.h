// Modal dialogs in tests: the sheets the toolkit's dialogs draw from (message
// frames, standard buttons, cursors, both fonts, the spinner and the split
// pictures), and an event source that plays a script to a dialog's input loop one
// batch per poll, keeps a copy of the display as each poll begins, and ends a
// dialog that outlives its script instead of hanging the test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <SDL_events.h>

#include "image.h"
#include "kit_agg.h"
#include "kit_events.h"
#include "localevent.h"

namespace kit {
    // "TOWNWIND.ICN": sprite 4 the spinner's field (70 x 22), 5 / 6 the up arrow and 7 / 8 the down arrow released /
    // pressed (16 x 14).
    std::vector<norvane::Sprite> datasetSpinnerSheet();

    // "REQUESTS.ICN": sprites 21 to 24 the pictures of a split into 2 to 5 slots, 44 x 20 each; the others empty.
    std::vector<norvane::Sprite> datasetSplitPictures();

    // The widget sheets of kit_widget_sheets, with an opaque text field (146 x 28) as sprite 3 of both message frame
    // sheets, and the data set's two fonts, the spinner and the split pictures.
    std::vector<AggEntry> datasetDialogEntries();

    // A left click: the press in one poll, the release in the next.
    std::vector<std::vector<SDL_Event>> leftClick( int32_t x, int32_t y );

    // A key pressed and released in one poll.
    std::vector<SDL_Event> keyStroke( int32_t keyCode, uint16_t modifiers = 0 );

    class DialogEvents : public LocalEvent::EventSource
    {
    public:
        explicit DialogEvents( std::vector<std::vector<SDL_Event>> polls = {} );
        // A script written in braces, `{ {} }` (one empty poll) among them, comes here: a braced list prefers an
        // initializer list, where without this constructor GCC also weighs the deleted copy and finds the call
        // ambiguous.
        explicit DialogEvents( std::initializer_list<std::vector<SDL_Event>> polls );
        DialogEvents( const DialogEvents & ) = delete;
        DialogEvents & operator=( const DialogEvents & ) = delete;
        ~DialogEvents() override;

        void addPolls( const std::vector<std::vector<SDL_Event>> & polls );

        bool poll( SDL_Event & event ) override;

        // The display as it was when each poll began, the first taken as the dialog's first poll began.
        const std::vector<norvane::Image> & frames() const { return _frames; }

        // Whether the cursor was visible as each poll began.
        const std::vector<bool> & cursorVisible() const { return _cursorVisible; }

        // Polls that began after the script ran out; the dialog should have ended before.
        size_t overrun() const { return _overrun; }

        // How many polls began.
        size_t polls() const { return _pollCount; }

    private:
        // Copies of the display are kept only for the first polls, which is all a test looks at.
        static constexpr size_t _keptFrames = 64;

        std::vector<std::vector<SDL_Event>> _script;
        size_t _next{ 0 };
        std::vector<norvane::Image> _frames;
        std::vector<bool> _cursorVisible;
        size_t _pollCount{ 0 };
        size_t _overrun{ 0 };
        bool _pollStarted{ false };
    };
} // namespace kit

// Two scripts of polls, one after the other. At global scope, where every test's lookup reaches it (the polls hold a
// global type, so argument-dependent lookup finds it too).
std::vector<std::vector<SDL_Event>> operator+( std::vector<std::vector<SDL_Event>> first, const std::vector<std::vector<SDL_Event>> & second );
