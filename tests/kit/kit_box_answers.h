// An event source that answers message boxes from a list of keys without knowing which
// box is showing. A poll that finds the screen changed since the previous poll (a box
// newly drawn, a field redrawn) takes the next key of the list, or Escape when the list
// is empty; a poll that finds the screen unchanged after an Escape gets Enter, since the
// box on screen has no refusing button (a box with only OK). So a question is refused
// by Escape and a notice closed by Enter, and the listed keys answer the boxes in the
// order they appear. A loop that redraws the screen on every poll (a fade) takes keys
// too: list only the keys of the boxes a visit shows before such a loop. A question
// drawn exactly as the question just refused (same place, same pixels) looks unchanged
// and gets Enter.
//
// Installs itself as LocalEvent's event source for its lifetime (a fixture that owns
// another source keeps it and sets it back afterwards, see `previous`).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include <SDL_events.h>

#include "localevent.h"

namespace kit {
    class BoxAnswers : public LocalEvent::EventSource
    {
    public:
        // `previous` is installed again when this object goes away.
        explicit BoxAnswers( LocalEvent::EventSource * previous = nullptr );
        BoxAnswers( const BoxAnswers & ) = delete;
        BoxAnswers & operator=( const BoxAnswers & ) = delete;
        ~BoxAnswers() override;

        // Keys (SDLK codes) for the next fresh polls, in order, after those still listed.
        void answer( const std::vector<int32_t> & keys );
        // Forgets the keys still listed; returns how many there were.
        size_t dropAnswers();

        // How many polls began since the last call.
        size_t takePollCount();

        bool poll( SDL_Event & event ) override;

    private:
        LocalEvent::EventSource * _previous;
        std::deque<int32_t> _keys;
        std::vector<uint8_t> _lastScreen;
        bool _lastWasEscape{ false };
        bool _pollStarted{ false };
        size_t _polls{ 0 };
    };
} // namespace kit
