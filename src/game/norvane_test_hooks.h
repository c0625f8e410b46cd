// What the test build adds to a run of the program, so that a test can drive the
// real program headless and check where it ended. Every hook is off unless its
// environment variable is set:
//
// - NORVANE_TEST_SCRIPT=path: a file of steps; each waits for something and then plays a batch of input. See
//   norvane_test_hooks.cpp for the format. A wait not met within its poll budget ends the program with exit code 3
//   and an error line naming the step, so a stuck script fails instead of hanging.
// - NORVANE_TEST_KEY_AFTER_POLLS=N: one Return key in input poll N + 1.
// - NORVANE_TEST_WAITING_MARK=path: the first input poll creates that file.
// - NORVANE_TEST_CLOCK_STEP=ms: the delay clock moves on by that much at every read, so nothing waits for real time.
// - NORVANE_TEST_SEED=n: the random generator starts from n.
// - NORVANE_TEST_DIGEST=path: after a normal quit, a digest of the final state goes to that file: hashes of the
//   world, settings, game-over, campaign and high-score records, then the map's name, the difficulty, the day and a
//   line per player (colour, control, race, name) in words.
//
// A program that ends normally before its script's last wait was met ends with exit code 3 too.
//
// In a build without the hooks the same names exist and do nothing, so main reads the same either way.
#pragma once

#include <memory>

#include "game_loop.h"

namespace TestHooks {
    constexpr int scriptFailureExitCode = 3;

    // Thrown out of an input poll when the script cannot go on; main ends with scriptFailureExitCode.
    struct ScriptStuck
    {
    };

#ifdef NORVANE_TEST_HOOKS
    class ProgramHooks
    {
    public:
        // Reads the variables; needs SDL's event queue running. The clock is installed here, so construct it before
        // the animation delays are initialised.
        ProgramHooks();
        ProgramHooks( const ProgramHooks & ) = delete;
        ProgramHooks & operator=( const ProgramHooks & ) = delete;
        ~ProgramHooks();

        // Tells the script which modes the loop enters.
        void watchModes( Game::ModeHandlers & handlers );

        // After a normal quit: writes the digest and gives the exit code, scriptFailureExitCode with an error line
        // when a step of the script was never met.
        int finish();

    private:
        class Impl;
        std::unique_ptr<Impl> _impl;
    };
#else
    class ProgramHooks
    {
    public:
        void watchModes( Game::ModeHandlers & /* handlers */ ) {}
        int finish()
        {
            return 0;
        }
    };
#endif
} // namespace TestHooks
