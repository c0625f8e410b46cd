// The program's watch over the two signals that ask it to end: SIGINT (Ctrl-C in
// the terminal) and SIGTERM (the system or another program). While an EndSignals
// lives, either signal only records that it came, and the program ends in its own
// time through its usual teardown. SDL takes over only signals that still have the
// default action, so a watcher made before SDL starts keeps both for the program:
// nothing that arrives while SDL starts is turned into an event a screen may drop.
//
// The input poll takes each new signal as a quit request (LocalEvent::HandleEvents);
// screens that must end whoever asks read endSignalled().
//
// A watcher is made and destroyed on the main thread, one at a time. The handler
// only stores lock-free atomics, so a signal may land on any thread at any moment.
#pragma once

#include <signal.h>

namespace norvane {
    class EndSignals
    {
    public:
        // Forgets what an earlier watcher received.
        EndSignals();
        EndSignals( const EndSignals & ) = delete;
        EndSignals & operator=( const EndSignals & ) = delete;
        // The handlers in force before come back; what was received stays readable.
        ~EndSignals();

    private:
        struct sigaction _previousInterrupt = {};
        struct sigaction _previousTerminate = {};
    };

    // Whether SIGINT or SIGTERM arrived while the last watcher lived. It stays so: the program was asked to end.
    bool endSignalled();

    // True when a signal arrived since the last call that returned true; several that came in between count once,
    // as SDL's quit request does.
    bool takeNewEndSignal();
} // namespace norvane
