// The real program run as a test runs it: headless on SDL's dummy drivers, in a
// working folder and with an environment of the test's choosing, with standard
// error kept line by line, and driven by a script of scripted input that the
// program's test build plays (NORVANE_TEST_SCRIPT). ProgramScript writes such
// scripts; click positions come from the screens' own layout constants.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kit {
    class ProgramScript
    {
    public:
        // Waits; a budget of 0 keeps the program's default number of polls.
        ProgramScript & waitMode( int mode, long budget = 0 );
        ProgramScript & waitText( const std::string & text, long budget = 0 );
        ProgramScript & waitPolls( long polls, long budget = 0 );

        // Input played once the wait before it is met. Modifiers are SDL's KMOD_LSHIFT, KMOD_LCTRL and KMOD_LALT;
        // buttons SDL's button numbers.
        ProgramScript & key( int32_t keyCode, uint16_t modifiers = 0 );
        ProgramScript & text( const std::string & typed );
        ProgramScript & click( int32_t x, int32_t y, uint8_t button = 1 );
        ProgramScript & press( int32_t x, int32_t y, uint8_t button = 1 );
        ProgramScript & release( int32_t x, int32_t y, uint8_t button = 1 );
        ProgramScript & move( int32_t x, int32_t y );
        ProgramScript & wheel( int32_t steps );
        ProgramScript & close();
        // SIGINT or SIGTERM (any other number is SIGTERM), raised by the program itself at that moment of the script.
        ProgramScript & signal( int number );

        // A line as the program reads it, for what the builder above does not offer (or a damaged script).
        ProgramScript & line( const std::string & text );

        const std::string & source() const { return _source; }
        bool write( const std::string & path ) const;

    private:
        ProgramScript & wait( const std::string & what, long budget );

        std::string _source;
    };

    struct ProgramOutcome
    {
        int exitCode{ -1 };
        std::vector<std::string> errorLines;
        // Empty, or what went wrong with the run itself: it could not start, was killed, or ended before it waited.
        std::string failure;
    };

    // A signal sent to the program while it runs.
    struct ProgramSignal
    {
        int number{ 0 };
        // Sent this long after the program was started; without it, once the program's test hook reports that it
        // waits for input. The time only chooses a moment: how far the program got by then depends on the machine.
        std::optional<std::chrono::milliseconds> afterStart;
    };

    // Runs `program` with `arguments` in `workDir`; `env` replaces or (with no value) removes variables of this
    // process's environment. A program that runs longer than four minutes is killed (see `failure`): a stuck script
    // ends the program long before that (its poll budget), so the limit only guards against a program that hangs. With
    // `signalWhenWaiting`, the program is sent that signal once its test hook reports that it waits for input. The
    // program starts with SIGINT and SIGTERM unblocked and at their default action whatever this process does with
    // them, as from a shell, so that one which comes before the program's own handler kills it.
    ProgramOutcome runProgram( const std::string & program, const std::vector<std::string> & arguments, const std::string & workDir,
                               std::map<std::string, std::optional<std::string>> env, std::optional<int> signalWhenWaiting = std::nullopt );

    // The same with a signal sent as `signal` says; a program that ends before it was sent is a `failure`.
    ProgramOutcome runProgram( const std::string & program, const std::vector<std::string> & arguments, const std::string & workDir,
                               std::map<std::string, std::optional<std::string>> env, const ProgramSignal & signal );

    // What execve takes to start `program` with `arguments` and this process's environment, where `env` replaces or
    // (with no value) removes variables. Built before fork, so that the child only calls execve.
    class ChildCommand
    {
    public:
        ChildCommand( const std::string & program, const std::vector<std::string> & arguments,
                      const std::map<std::string, std::optional<std::string>> & env );
        ChildCommand( const ChildCommand & ) = delete;
        ChildCommand & operator=( const ChildCommand & ) = delete;

        char ** argv() { return _argv.data(); }
        char ** envp() { return _envp.data(); }

    private:
        std::vector<std::string> _arguments;
        std::vector<std::string> _environment;
        std::vector<char *> _argv;
        std::vector<char *> _envp;
    };

    // The lines joined, each with its line end: for failure messages.
    std::string joinedLines( const std::vector<std::string> & lines );
} // namespace kit
