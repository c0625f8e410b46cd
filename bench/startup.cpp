// Start-up of the real program on the kit's data set with the intro off, up to the
// first input poll of the main menu (the menu has been presented by then), beside a
// bare program that starts SDL with audio and a 640 x 480 window and presents once.
// Both run as child processes on the bench's own SDL drivers (the dummy ones unless
// the environment names others); each reports the moment by a file it creates, so
// that neither pays for its teardown.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench_child.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_program_script.h"

namespace {
    // How long a start may take before the bench gives up on it: far beyond a start-up of a tenth of a second, even on
    // a machine busy with other work.
    constexpr std::chrono::seconds startLimit( 60 );

    // What became of one start.
    struct ChildRun
    {
        // Until the mark appeared, or until the program ended when it never did.
        double seconds{ 0 };
        // The exit code, or -1.
        int code{ -1 };
        // Neither the mark nor the end came within the limit; the program was killed.
        bool timedOut{ false };
    };

    // Runs the program with `env` set on top of this process's environment, its standard error to `errorFile`, and
    // times it until `mark` appeared (the program's first input poll, or the bare program's presentation); teardown
    // after the mark is not counted. The program is ended and waited for before this returns, whatever happened.
    ChildRun runChild( const std::string & program, const std::vector<std::string> & arguments, const std::string & workDir,
                       const std::map<std::string, std::optional<std::string>> & env, const std::string & errorFile,
                       const std::string & mark )
    {
        kit::ChildCommand command( program, arguments, env );

        unlink( mark.c_str() );
        ChildRun run;
        const auto start = std::chrono::steady_clock::now();
        const auto deadline = start + startLimit;
        bench::ChildProcess child( [&]() {
            const int error = open( errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600 );
            if ( error < 0 || dup2( error, 2 ) < 0 || chdir( workDir.c_str() ) != 0 ) {
                return 127;
            }
            execve( program.c_str(), command.argv(), command.envp() );
            return 127;
        } );
        if ( !child.started() ) {
            return run;
        }

        struct stat info;
        while ( stat( mark.c_str(), &info ) != 0 && !child.hasEnded() ) {
            if ( std::chrono::steady_clock::now() >= deadline ) {
                run.timedOut = true;
                break;
            }
            // Fine enough beside a start-up of a tenth of a second.
            usleep( 100 );
        }
        run.seconds = std::chrono::duration<double>( std::chrono::steady_clock::now() - start ).count();
        // Past its mark the program ends by itself; one that does not within the limit is stopped.
        if ( run.timedOut || !child.waitUntil( deadline ) ) {
            run.timedOut = true;
            child.kill();
        }
        run.code = child.exitCode();
        return run;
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
            const ChildRun run =
                runChild( NORVANE_PROGRAM, {}, stage.work.path(), stage.environment(), errors, stage.work.file( "polled" ) );
            if ( run.timedOut ) {
                state.SkipWithError( "the program did not reach its main menu, or did not end there, within a minute: was it built without "
                                     "its test hooks?" );
                return;
            }
            if ( run.code != 3 ) {
                state.SkipWithError( ( "the program ended with " + std::to_string( run.code ) + "\n" + fileText( errors ) ).c_str() );
                return;
            }
            state.SetIterationTime( run.seconds );
        }
    }

    void BareSdlStart( benchmark::State & state )
    {
        const kit::TempDir work;
        const std::map<std::string, std::optional<std::string>> env;
        for ( auto _ : state ) {
            const ChildRun run = runChild( NORVANE_BARE_START, { work.file( "presented" ) }, work.path(), env, work.file( "stderr" ),
                                           work.file( "presented" ) );
            if ( run.timedOut || run.code != 0 ) {
                state.SkipWithError(
                    ( "the bare program failed or did not end within a minute\n" + fileText( work.file( "stderr" ) ) ).c_str() );
                return;
            }
            state.SetIterationTime( run.seconds );
        }
    }
} // namespace

BENCHMARK( StartupToMainMenu )->Unit( benchmark::kMillisecond )->UseManualTime()->Iterations( 10 );
BENCHMARK( BareSdlStart )->Unit( benchmark::kMillisecond )->UseManualTime()->Iterations( 10 );
