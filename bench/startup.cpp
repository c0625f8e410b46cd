// Start-up of the real program on the kit's data set with the intro off, up to the
// first input poll of the main menu (the menu has been presented by then), beside a
// bare program that starts SDL with audio and a 640 x 480 window and presents once.
// Both run as child processes on SDL's dummy drivers; each reports the moment by a
// file it creates, so that neither pays for its teardown.
#include <map>
#include <optional>
#include <string>

#include <vector>

#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_program_script.h"

extern char ** environ;

namespace {
    // Runs the program with `env` set on top of this process's environment, its standard error to `errorFile`, and
    // gives the seconds until `mark` appeared (the program's first input poll, or the bare program's presentation),
    // or until the program ended when it never did; teardown after the mark is not counted. `code` gets the exit
    // code, or -1.
    double runChild( const std::string & program, const std::vector<std::string> & arguments, const std::string & workDir,
                     const std::map<std::string, std::optional<std::string>> & env, const std::string & errorFile, const std::string & mark,
                     int & code )
    {
        std::vector<std::string> entries;
        for ( char ** entry = environ; *entry != nullptr; ++entry ) {
            const std::string text( *entry );
            if ( env.count( text.substr( 0, text.find( '=' ) ) ) == 0 ) {
                entries.push_back( text );
            }
        }
        for ( const auto & [name, value] : env ) {
            if ( value ) {
                entries.push_back( name + "=" + *value );
            }
        }
        std::vector<char *> envp;
        for ( std::string & text : entries ) {
            envp.push_back( text.data() );
        }
        envp.push_back( nullptr );
        std::vector<std::string> args{ program };
        args.insert( args.end(), arguments.begin(), arguments.end() );
        std::vector<char *> argv;
        for ( std::string & arg : args ) {
            argv.push_back( arg.data() );
        }
        argv.push_back( nullptr );

        unlink( mark.c_str() );
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if ( pid == 0 ) {
            const int error = open( errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600 );
            if ( error < 0 || dup2( error, 2 ) < 0 || chdir( workDir.c_str() ) != 0 ) {
                _exit( 127 );
            }
            execve( program.c_str(), argv.data(), envp.data() );
            _exit( 127 );
        }
        code = -1;
        if ( pid < 0 ) {
            return 0;
        }

        int status = 0;
        bool ended = false;
        struct stat info;
        while ( stat( mark.c_str(), &info ) != 0 ) {
            const pid_t done = waitpid( pid, &status, WNOHANG );
            if ( done == pid ) {
                ended = true;
                break;
            }
            // Fine enough beside a start-up of a tenth of a second.
            usleep( 100 );
        }
        const double seconds = std::chrono::duration<double>( std::chrono::steady_clock::now() - start ).count();
        if ( !ended ) {
            waitpid( pid, &status, 0 );
        }
        code = WIFEXITED( status ) ? WEXITSTATUS( status ) : -1;
        return seconds;
    }

    std::string fileText( const std::string & path )
    {
        const std::vector<uint8_t> bytes = kit::readFile( path );
        return { bytes.begin(), bytes.end() };
    }

    struct StartupStage
    {
        StartupStage()
        {
            ok = kit::makeDataset( data.path() ) && kit::makeDirs( home.file( ".norvane" ) );
            std::string config = "show game intro = off\nfirst time game run = off\n";
            ok = ok && kit::writeTextFile( home.file( ".norvane/norvane.cfg" ), config );
            // The main menu's first poll fails the second wait at once (a budget of 0), which ends the program there;
            // a program whose menu ends by itself ends with the same code.
            ok = ok && kit::ProgramScript().waitMode( 2 ).line( "wait 0 polls 1" ).write( work.file( "script.txt" ) );
        }

        std::map<std::string, std::optional<std::string>> environment() const
        {
            return { { "HOME", home.path() },
                     { "APPDATA", std::nullopt },
                     { "NORVANE_DATA", data.path() },
                     { "SDL_VIDEODRIVER", "dummy" },
                     { "SDL_AUDIODRIVER", "dummy" },
                     { "NORVANE_TEST_SCRIPT", work.file( "script.txt" ) },
                     { "NORVANE_TEST_WAITING_MARK", work.file( "polled" ) },
                     { "NORVANE_TEST_CLOCK_STEP", "10" } };
        }

        kit::TempDir data;
        kit::TempDir home;
        kit::TempDir work;
        bool ok{ false };
    };

    void StartupToMainMenu( benchmark::State & state )
    {
        const StartupStage stage;
        if ( !stage.ok ) {
            state.SkipWithError( "no data set" );
            return;
        }
        const std::string errors = stage.work.file( "stderr" );
        for ( auto _ : state ) {
            int code = -1;
            state.SetIterationTime( runChild( NORVANE_PROGRAM, {}, stage.work.path(), stage.environment(), errors, stage.work.file( "polled" ), code ) );
            if ( code != 3 ) {
                state.SkipWithError( ( "the program ended with " + std::to_string( code ) + "\n" + fileText( errors ) ).c_str() );
                return;
            }
        }
    }

    void BareSdlStart( benchmark::State & state )
    {
        const kit::TempDir work;
        const std::map<std::string, std::optional<std::string>> env = { { "SDL_VIDEODRIVER", "dummy" }, { "SDL_AUDIODRIVER", "dummy" } };
        for ( auto _ : state ) {
            int code = -1;
            state.SetIterationTime( runChild( NORVANE_BARE_START, { work.file( "presented" ) }, work.path(), env, work.file( "stderr" ), work.file( "presented" ), code ) );
            if ( code != 0 ) {
                state.SkipWithError( ( "the bare program failed\n" + fileText( work.file( "stderr" ) ) ).c_str() );
                return;
            }
        }
    }
} // namespace

BENCHMARK( StartupToMainMenu )->Unit( benchmark::kMillisecond )->UseManualTime()->Iterations( 10 );
BENCHMARK( BareSdlStart )->Unit( benchmark::kMillisecond )->UseManualTime()->Iterations( 10 );
