// The people at the keyboard of a game played through the day loop: Enter while
// nobody's turn runs (the hand-over message); during a turn the end-turn key and
// Enter by turns, so that the question about heroes that may still move and every
// message a turn shows are answered too. Notes the current colour as each poll
// begins. Installed as the input's event source for its lifetime.
#pragma once

#include <cstddef>
#include <vector>

#include <SDL_events.h>

#include "localevent.h"

namespace kit {
    class TurnKeyboard : public LocalEvent::EventSource
    {
    public:
        TurnKeyboard();
        ~TurnKeyboard() override;
        TurnKeyboard( const TurnKeyboard & ) = delete;
        TurnKeyboard & operator=( const TurnKeyboard & ) = delete;

        bool poll( SDL_Event & event ) override;

        // The colours of the polls (-1: nobody's turn), a run of polls in one colour given once.
        std::vector<int> colorRuns() const;

    private:
        std::vector<int> _colors;
        size_t _pollsInTurn{ 0 };
        bool _pollStarted{ false };
    };
} // namespace kit
