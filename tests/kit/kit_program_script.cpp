/*
 * Writes input scripts for the tested program and runs it as a child process. The ProgramScript
 * methods each append one text line and return the script, so calls can be chained before write
 * saves them in call order. Both runProgram forms lead to runSignalled, which prepares the
 * command, forks, polls until the child ends, sends a signal if one is wanted, and collects the
 * exit code and error lines. ChildCommand holds the argument and environment arrays that execve
 * needs.
 */
#include "kit_program_script.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kit_files.h"
#include "system.h"

// POSIX leaves the declaration of this variable to the program that uses it.
extern char ** environ;

namespace {
    const char * buttonName( const uint8_t button )
    {
        switch ( button ) {
            case 2:
                return "middle";
            case 3:
                return "right";
            default:
                return "left";
        }
    }

    std::string position( const int32_t x, const int32_t y )
    {
        return std::to_string( x ) + " " + std::to_string( y );
    }

    // The child's side of the start: standard error to the file, no input or output, the working folder, and the two
    // end signals as a shell would leave them.
    void startChild( const std::string & errorFile, const std::string & workDir, const char * program, char ** argv, char ** envp )
    {
        // Ignored signals and the signal mask survive execve, so a parent that ignores or blocks
        // SIGINT or SIGTERM would otherwise pass that on and the child might not react to them.
        struct sigaction byDefault = {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset( &byDefault.sa_mask );
        sigset_t endSignals;
        sigemptyset( &endSignals );
        sigaddset( &endSignals, SIGINT );
        sigaddset( &endSignals, SIGTERM );

        // Opened before the chdir, so a relative path for the error file still counts from the
        // parent's folder.
        const int error = open( errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600 );
        const int nothing = open( "/dev/null", O_RDWR );
        if ( error < 0 || nothing < 0 || dup2( error, 2 ) < 0 || dup2( nothing, 1 ) < 0 || dup2( nothing, 0 ) < 0 ||
             chdir( workDir.c_str() ) != 0 || sigaction( SIGINT, &byDefault, nullptr ) != 0 ||
             sigaction( SIGTERM, &byDefault, nullptr ) != 0 || sigprocmask( SIG_UNBLOCK, &endSignals, nullptr ) != 0 ) {
            // _exit skips the exit handlers and stream buffers copied from the parent, which exit
            // would run and flush a second time. 127 is the shell's code for a command that could
            // not be run.
            _exit( 127 );
        }
        execve( program, argv, envp );
        // Reached only when execve fails, since on success it does not return.
        _exit( 127 );
    }

    // The environment is taken by value because the path of the waiting mark may be added to it.
    // The outcome's failure text is set when the program could not be forked, did not end in time,
    // or ended before its signal was sent.
    kit::ProgramOutcome runSignalled( const std::string & program, const std::vector<std::string> & arguments, const std::string & workDir,
                                      std::map<std::string, std::optional<std::string>> env,
                                      const std::optional<kit::ProgramSignal> & signal )
    {
        const kit::TempDir outputDir;
        const std::string errorFile = outputDir.file( "stderr" );
        const std::string waitingMark = outputDir.file( "waiting" );
        // A signal without a delay is sent once the mark file exists; one with a delay is sent by
        // the clock.
        const bool whenWaiting = signal && !signal->afterStart;
        if ( whenWaiting ) {
            env["NORVANE_TEST_WAITING_MARK"] = waitingMark;
        }

        // Built before the fork so that the child finds its arrays ready and has little left to do
        // before execve.
        kit::ChildCommand command( program, arguments, env );

        const auto started = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if ( pid == 0 ) {
            startChild( errorFile, workDir, program.c_str(), command.argv(), command.envp() );
        }

        kit::ProgramOutcome run;
        if ( pid < 0 ) {
            run.failure = "cannot start " + program;
            return run;
        }

        // A program that waits for ever fails the test instead of hanging it.
        const auto deadline = started + std::chrono::seconds( 240 );
        const auto sendAt = signal && signal->afterStart ? started + *signal->afterStart : started;
        const auto pollStep = std::chrono::milliseconds( 20 );
        int status = 0;
        // With no signal wanted this starts as true, which turns off both the sending and the
        // complaint after the loop.
        bool signalled = !signal;
        // WNOHANG makes waitpid return 0 while the child still runs. The child is reaped by this
        // call, so inside the loop the process number still belongs to it and kill cannot hit
        // another process.
        while ( waitpid( pid, &status, WNOHANG ) == 0 ) {
            const auto now = std::chrono::steady_clock::now();
            if ( !signalled && ( whenWaiting ? System::IsFile( waitingMark ) : now >= sendAt ) ) {
                kill( pid, signal->number );
                signalled = true;
            }
            if ( now > deadline ) {
                kill( pid, SIGKILL );
                // This wait blocks, so the killed child is reaped before returning. The run then
                // carries the failure text, without an exit code or error lines read from the
                // child.
                waitpid( pid, &status, 0 );
                run.failure = program + " did not end";
                return run;
            }
            // A signal due within the step is sent on time.
            const bool dueSoon = !signalled && !whenWaiting && sendAt - now < pollStep;
            // With the signal due in 5 ms the sleep is 5 ms instead of 20. A signal tied to the
            // mark file has no known time, so it is noticed at the next poll.
            std::this_thread::sleep_for( dueSoon ? std::max( sendAt - now, std::chrono::steady_clock::duration::zero() ) : pollStep );
        }
        // A death by signal is reported as shells do: SIGTERM, number 15, gives 143, which keeps
        // it apart from the usual small exit codes.
        run.exitCode = WIFEXITED( status ) ? WEXITSTATUS( status ) : 128 + WTERMSIG( status );
        // The child can end on its own before the signal is due. Its exit code and error lines are
        // still collected.
        if ( !signalled ) {
            run.failure = program + ( whenWaiting ? " ended before it waited for input" : " ended before it was signalled" );
        }

        const std::vector<uint8_t> errorBytes = kit::readFile( errorFile );
        std::istringstream lines( std::string( errorBytes.begin(), errorBytes.end() ) );
        for ( std::string line; std::getline( lines, line ); ) {
            run.errorLines.push_back( line );
        }
        return run;
    }
} // namespace

// A budget of 0 or less is left out of the line: wait( "mode 3", 500 ) gives "wait 500 mode 3",
// and with 0 it gives "wait mode 3".
kit::ProgramScript & kit::ProgramScript::wait( const std::string & what, const long budget )
{
    return line( budget > 0 ? "wait " + std::to_string( budget ) + " " + what : "wait " + what );
}

kit::ProgramScript & kit::ProgramScript::waitMode( const int mode, const long budget )
{
    return wait( "mode " + std::to_string( mode ), budget );
}

kit::ProgramScript & kit::ProgramScript::waitText( const std::string & text, const long budget )
{
    return wait( "text " + text, budget );
}

kit::ProgramScript & kit::ProgramScript::waitPolls( const long polls, const long budget )
{
    return wait( "polls " + std::to_string( polls ), budget );
}

kit::ProgramScript & kit::ProgramScript::key( const int32_t keyCode, const uint16_t modifiers )
{
    // Either side's bit is enough, and the prefixes keep a fixed order: key 97 with modifiers
    // 0x0041 becomes "key shift+ctrl+97".
    std::string prefix;
    // SDL's left and right modifier bits of each kind.
    if ( ( modifiers & 0x0003 ) != 0 ) {
        prefix += "shift+";
    }
    if ( ( modifiers & 0x00C0 ) != 0 ) {
        prefix += "ctrl+";
    }
    if ( ( modifiers & 0x0300 ) != 0 ) {
        prefix += "alt+";
    }
    return line( "key " + prefix + std::to_string( keyCode ) );
}

kit::ProgramScript & kit::ProgramScript::text( const std::string & typed )
{
    return line( "text " + typed );
}

kit::ProgramScript & kit::ProgramScript::click( const int32_t x, const int32_t y, const uint8_t button )
{
    return line( "click " + position( x, y ) + " " + buttonName( button ) );
}

kit::ProgramScript & kit::ProgramScript::press( const int32_t x, const int32_t y, const uint8_t button )
{
    return line( "press " + position( x, y ) + " " + buttonName( button ) );
}

kit::ProgramScript & kit::ProgramScript::release( const int32_t x, const int32_t y, const uint8_t button )
{
    return line( "release " + position( x, y ) + " " + buttonName( button ) );
}

kit::ProgramScript & kit::ProgramScript::move( const int32_t x, const int32_t y )
{
    return line( "move " + position( x, y ) );
}

kit::ProgramScript & kit::ProgramScript::wheel( const int32_t steps )
{
    return line( "wheel " + std::to_string( steps ) );
}

kit::ProgramScript & kit::ProgramScript::close()
{
    return line( "close" );
}

kit::ProgramScript & kit::ProgramScript::signal( const int number )
{
    return line( number == SIGINT ? "signal INT" : "signal TERM" );
}

// The other script methods end up here. The line end is added by this method, so a text with a
// line break inside would become two script lines.
kit::ProgramScript & kit::ProgramScript::line( const std::string & text )
{
    _source += text + "\n";
    return *this;
}

bool kit::ProgramScript::write( const std::string & path ) const
{
    return kit::writeTextFile( path, _source );
}

kit::ProgramOutcome kit::runProgram( const std::string & program, const std::vector<std::string> & arguments, const std::string & workDir,
                                     std::map<std::string, std::optional<std::string>> env, const std::optional<int> signalWhenWaiting )
{
    // An empty option means no signal at all. A number becomes a ProgramSignal without a delay,
    // the form that waits for the mark file.
    if ( !signalWhenWaiting ) {
        return runSignalled( program, arguments, workDir, std::move( env ), std::nullopt );
    }
    return runSignalled( program, arguments, workDir, std::move( env ), ProgramSignal{ *signalWhenWaiting, std::nullopt } );
}

kit::ProgramOutcome kit::runProgram( const std::string & program, const std::vector<std::string> & arguments, const std::string & workDir,
                                     std::map<std::string, std::optional<std::string>> env, const ProgramSignal & signal )
{
    return runSignalled( program, arguments, workDir, std::move( env ), signal );
}

// Names in env take the place of inherited ones: a value sets the variable, and an empty option
// removes it from the child's environment. The program's path becomes the first argument, as
// argv[0] is expected to be.
kit::ChildCommand::ChildCommand( const std::string & program, const std::vector<std::string> & arguments,
                                 const std::map<std::string, std::optional<std::string>> & env )
    : _arguments{ program }
{
    _arguments.insert( _arguments.end(), arguments.begin(), arguments.end() );
    for ( char ** entry = environ; *entry != nullptr; ++entry ) {
        const std::string text( *entry );
        // The name is the part before the first "=", so inherited variables named in env are
        // dropped here whether or not they get a new value below.
        if ( env.count( text.substr( 0, text.find( '=' ) ) ) == 0 ) {
            _environment.push_back( text );
        }
    }
    for ( const auto & [name, value] : env ) {
        if ( value ) {
            _environment.push_back( name + "=" + *value );
        }
    }
    // Pointers are taken only after both string lists are complete. A later push_back could move
    // the strings and leave earlier pointers dangling.
    for ( std::string & argument : _arguments ) {
        _argv.push_back( argument.data() );
    }
    // execve finds the end of each array by its null pointer, as no length is passed.
    _argv.push_back( nullptr );
    for ( std::string & text : _environment ) {
        _envp.push_back( text.data() );
    }
    _envp.push_back( nullptr );
}

// The last line gets a line end too, and an empty list gives an empty string.
std::string kit::joinedLines( const std::vector<std::string> & lines )
{
    std::string all;
    for ( const std::string & line : lines ) {
        all += line + "\n";
    }
    return all;
}
