// Child processes of a bench: the start-up bench runs the program, the first-load bench runs a load in a process of
// its own. A bench must end every child it starts, whichever way the bench ends, and must not wait for ever on one
// that never gets to the moment the bench times: a child is killed and waited for when its owner goes out of scope,
// it is killed when the bench process dies (also by a signal that runs no destructor), and every wait has a limit.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <sys/types.h>

namespace bench {
    // Owns a child process from fork to reaping.
    class ChildProcess
    {
    public:
        // Forks; in the child, `body` runs and gives the exit code. The child dies with this process. `started()`
        // tells whether the fork worked.
        explicit ChildProcess( const std::function<int()> & body );
        ChildProcess( const ChildProcess & ) = delete;
        ChildProcess & operator=( const ChildProcess & ) = delete;
        // Kills the child when it still runs and reaps it.
        ~ChildProcess();

        bool started() const { return _pid > 0; }
        pid_t pid() const { return _pid; }

        // Whether the child has ended, without waiting; reaps it when it has.
        bool hasEnded();
        // Waits until the child ended or the deadline passed; true when it ended.
        bool waitUntil( std::chrono::steady_clock::time_point deadline );
        // Kills the child when it still runs and waits for it.
        void kill();

        // The exit code of a child that ended by itself, -1 for one that ended by a signal or runs still.
        int exitCode() const;

    private:
        pid_t _pid{ -1 };
        bool _reaped{ false };
        int _status{ 0 };
    };

    // Runs `work` once in a child process and gives the seconds the child measured around it, or nothing when the
    // child failed, `work` returned false, or no figure came within `limit` (the child is killed then). The child is
    // forked from this process as it is: whatever this process holds, the child starts with, but memory the work
    // takes is new to it.
    std::optional<double> timeInChild( const std::function<bool()> & work, std::chrono::seconds limit );
} // namespace bench
