// End signals for in-process tests: SIGINT or SIGTERM raised as a chosen poll of a
// modal loop begins, under the program's own watch (norvane::EndSignals), so that a
// test reads at which poll the loop ended. raise() runs the handler before it
// returns, so nothing races: the signal lands inside that poll, after the poll has
// looked for new signals, as one from outside may.
#pragma once

#include <cstddef>

#include <signal.h>

#include <SDL_events.h>

#include "localevent.h"

namespace kit {
    // Takes over as LocalEvent's event source from `inner`, which goes on handing out the events, and raises `signal`
    // as poll `signalPoll` begins (counted from 1; 0 raises none). `inner` is the source again at the end. A watcher
    // must live while the signal is raised, or it ends the test.
    class SignalAtPoll : public LocalEvent::EventSource
    {
    public:
        SignalAtPoll( LocalEvent::EventSource & inner, size_t signalPoll, int signal = SIGTERM );
        SignalAtPoll( const SignalAtPoll & ) = delete;
        SignalAtPoll & operator=( const SignalAtPoll & ) = delete;
        ~SignalAtPoll() override;

        bool poll( SDL_Event & event ) override;

        // How many polls asked for events; a poll that a new signal ends at once asks for none.
        size_t polls() const { return _polls; }

    private:
        LocalEvent::EventSource & _inner;
        const size_t _signalPoll;
        const int _signal;
        size_t _polls{ 0 };
        bool _inPoll{ false };
    };
} // namespace kit
