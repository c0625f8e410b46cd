// The program's watch over the two signals that ask it to end: SIGINT (Ctrl-C in
// the terminal) and SIGTERM (the system or another program). While an EndSignals
// lives, either signal only records that it came, and the program answers it in its
// own time through its usual teardown. SDL takes over only signals that still have
// the default action, so a watcher made before SDL starts keeps both for the program:
// nothing that arrives while SDL starts is turned into an event a screen may drop.
//
// A signal waits until a screen answers it, and is answered once: the first screen
// that can answer takes it (takeEndSignal), and the run then goes on as if none had
// come. Outside a game that is any input poll, which ends the program by throwing
// EndRequested (LocalEvent::setEndOnSignal). In a game, from its first turn until its
// closing screens are done, only the player's turn on the adventure screen answers: it
// asks whether to quit, and the question also takes every signal that came while it
// was open. Everything else there leaves the signal waiting and is never changed by
// it: the game's windows, battles and videos, the computer's turn, and the closing
// screens (game-over messages and videos, the name entry and high scores after a win,
// a campaign's completion screens). With no person left to ask, the game ends after
// the computer's turn. A signal still waiting after the closing screens is answered by
// the first screen that follows, as outside a game.
//
// A window close in a game is kept as a signal is wherever no person's turn is on the
// adventure screen: from the game's start and from the end of a turn until the next
// person's turn is there (the computer's turn, and the windows that end a turn or open
// one), and at any moment of a battle. Polls keep it (LocalEvent::setKeepClose) and the
// adventure screen asks it. In a person's turn the adventure screen and its own windows
// read a close as they always have. A close the game ends before asking goes with it.
//
// A signal that the program was started with ignored stays ignored: a shell does that
// for a job it starts in the background, so that a Ctrl-C meant for the foreground
// does not end it. Such a signal never reaches the program at all.
//
// A watcher is made and destroyed on the main thread, one at a time. The handler
// only stores a lock-free atomic, so a signal may land on any thread at any moment.
#pragma once

#include <signal.h>

namespace norvane {
    class EndSignals
    {
    public:
        // Forgets a signal an earlier watcher received and nobody answered.
        EndSignals();
        EndSignals( const EndSignals & ) = delete;
        EndSignals & operator=( const EndSignals & ) = delete;
        // The handlers in force before come back; a signal not yet answered stays waiting.
        ~EndSignals();

    private:
        struct sigaction _previousInterrupt = {};
        struct sigaction _previousTerminate = {};
    };

    // Thrown out of an input poll that answers a signal by ending the program; main catches it and ends as a quit
    // from the main menu does. Not a std::exception: nothing that handles errors may take it for one.
    struct EndRequested
    {};

    // Whether a signal came that no screen has answered yet.
    bool endSignalPending();

    // Answers the waiting signal: true once, however many signals came before the answer.
    bool takeEndSignal();

    // Drops a waiting signal unanswered, for a test that must start as the program does.
    void forgetEndSignal();
} // namespace norvane
