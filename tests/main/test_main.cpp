// The entry point of every test program. Tests run headless and must not touch
// the real user's files, whoever starts them (CTest, a debugger, a shell), so the
// program sets up that environment itself before any test runs: SDL's dummy
// drivers as null backends, a HOME of its own, removed at the end, and SIGINT and
// SIGTERM at their default actions, as the kit starts the real program. Every test
// starts from the program's start-up state (kit_isolation.h), and a death test's
// child is a new run of the program rather than a fork: the parent may have
// threads (the sound worker, SDL's) whose locks a forked child would find held.
// The adventure screen keeps what it is asked, for the tests to read.
#include <csignal>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "interface_basic.h"
#include "kit_files.h"
#include "kit_isolation.h"

namespace {
    class ProgramStateReset final : public testing::EmptyTestEventListener
    {
    public:
        // After the fixture is gone, before the next test starts.
        void OnTestEnd( const testing::TestInfo & /* test */ ) override { kit::restoreProgramState(); }
    };
} // namespace

extern "C" const char * __asan_default_options()
{
    return "detect_leaks=1:strict_string_checks=1";
}

extern "C" const char * __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

int main( int argc, char ** argv )
{
    // A shell starts a background job with SIGINT ignored, and the program's watch rightly keeps an ignored signal
    // so: the tests that raise one would never see it. The tests stand for a program started from a terminal.
    std::signal( SIGINT, SIG_DFL );
    std::signal( SIGTERM, SIG_DFL );

    setenv( "SDL_VIDEODRIVER", "dummy", 1 );
    setenv( "SDL_AUDIODRIVER", "dummy", 1 );
    setenv( "SDL_RENDER_DRIVER", "software", 1 );

    // Static, so that it outlives the settings, which write their binary file into the user's folder when the
    // program ends; the folder exists as it does after the program's start-up.
    static const kit::TempDir home;
    setenv( "HOME", home.path().c_str(), 1 );
    kit::makeDirs( home.file( ".norvane" ) );
    unsetenv( "APPDATA" );
    unsetenv( "NORVANE_DATA" );

    // The game keeps no record of what its adventure screen is asked; the tests read that record.
    Interface::Basic::KeepRequests( true );

    testing::InitGoogleTest( &argc, argv );
    GTEST_FLAG_SET( death_test_style, "threadsafe" );
    kit::noteProgramStartState();
    testing::UnitTest::GetInstance()->listeners().Append( new ProgramStateReset );
    return RUN_ALL_TESTS();
}
