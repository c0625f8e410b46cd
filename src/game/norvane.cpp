// The program's entry. It brings the program up in a fixed order: the watch over
// Ctrl-C and termination requests, the caption on standard error, the program
// path, the per-user folders, the configuration (written at once on the first
// run), the command line, SDL with sound and video, the screen at the configured
// size and mode with the caption as title and the program's icon, the data
// archives, the game palette, the game's input filters, delays and hotkeys, the
// configured language, the team screen and the intro, and then the game-mode loop
// until the user quits. Everything started here belongs to a scope object of main,
// so the same teardown runs on a normal end and when an exception escapes; such an
// exception ends the program with one error line and exit code 1.
#include <cstdio>
#include <exception>
#include <string>

#include "agg.h"
#include "bin_info.h"
#include "core.h"
#include "cursor.h"
#include "end_signals.h"
#include "game_credits.h"
#include "game_init.h"
#include "game_loop.h"
#include "game_video.h"
#include "localevent.h"
#include "logging.h"
#include "norvane_test_hooks.h"
#include "pal.h"
#include "program_icon.h"
#include "screen.h"
#include "settings.h"
#include "system.h"
#include "system_info.h"

#include <SDL_hints.h>
#include <SDL_mouse.h>

namespace {
    const char * const programName = "norvane";

    std::string GetCaption()
    {
        return "Norvane, version: " + Settings::GetVersion();
    }

    // The configuration folder, and the data folder with "files/save" inside it for saved games.
    // A folder that cannot be made is not reported: writing into it fails later, where it happens.
    void makeUserDirectories()
    {
        const std::string configDir = System::GetConfigDirectory( programName );
        if ( !configDir.empty() && !System::IsDirectory( configDir ) ) {
            System::MakeDirectory( configDir );
        }

        const std::string dataDir = System::GetDataDirectory( programName );
        if ( dataDir.empty() ) {
            return;
        }

        const std::string filesDir = System::ConcatePath( dataDir, "files" );
        const std::string saveDir = System::ConcatePath( filesDir, "save" );
        if ( !System::IsDirectory( dataDir ) ) {
            System::MakeDirectory( dataDir );
        }
        if ( System::IsDirectory( dataDir, true ) && !System::IsDirectory( filesDir ) ) {
            System::MakeDirectory( filesDir );
        }
        if ( System::IsDirectory( filesDir, true ) && !System::IsDirectory( saveDir ) ) {
            System::MakeDirectory( saveDir );
        }
    }

    // The last "norvane.cfg" of the root folders, which also brings "norvane.bin" in. Without a readable one the
    // defaults are written at once, so that the user finds a file to edit.
    void readConfiguration()
    {
        Settings & conf = Settings::Get();
        const std::string configFile = Settings::GetLastFile( "", "norvane.cfg" );
        if ( System::IsFile( configFile ) && conf.Read( configFile ) ) {
            Game::applyControllerPointerSpeed( conf.controllerPointerSpeed() );
            return;
        }
        conf.Save( "norvane.cfg" );
    }

    // False when the program is to end at once with the usage text: asked for with "-h", or given an option it does
    // not know ("-d" takes an argument and has no effect).
    bool readCommandLine( const int argc, char ** argv )
    {
        for ( int option = System::GetCommandOptions( argc, argv, "hd:" ); option != -1;
              option = System::GetCommandOptions( argc, argv, "hd:" ) ) {
            if ( option == 'd' ) {
                continue;
            }
            std::fprintf( stderr, "Usage: %s [OPTIONS]\n", argc > 0 ? argv[0] : programName );
            std::fprintf( stderr, "  -h\t\tprint this help message and exit\n" );
            return false;
        }
        return true;
    }

    // Opens the display at the configured size and mode. A size the display cannot take (0 x 0 on a file written
    // before any display existed, or one the screen refuses) gives the original 640 x 480; the size the display
    // really has is then stored and written back, so that the file tells what the game runs at.
    void openDisplay()
    {
        Settings & conf = Settings::Get();
        norvane::BaseRenderEngine & engine = norvane::engine();
        engine.setVSync( conf.isVSyncEnabled() );
        if ( conf.FullScreen() != engine.isFullScreen() ) {
            engine.toggleFullScreen();
        }

        norvane::Display & display = norvane::Display::instance();
        const norvane::Size & mode = conf.VideoMode();
        if ( mode.width > 0 && mode.height > 0 ) {
            display.resize( mode.width, mode.height );
        }
        if ( display.empty() ) {
            display.resize( 640, 480 );
        }
        display.fill( 0 );

        const norvane::Size shown( display.width(), display.height() );
        if ( !display.empty() && shown != mode ) {
            conf.SetVideoMode( shown );
            conf.Save( "norvane.cfg" );
        }
    }

    // Closes the window and frees the frame after everything that draws is gone and before SDL stops. The
    // system information line writes into the display, so it goes first.
    class DisplayReleaser
    {
    public:
        DisplayReleaser() = default;
        DisplayReleaser( const DisplayReleaser & ) = delete;
        DisplayReleaser & operator=( const DisplayReleaser & ) = delete;
        ~DisplayReleaser()
        {
            norvane::ReleaseSystemInfo();
            norvane::Display::instance().release();
        }
    };
} // namespace

int main( int argc, char ** argv )
{
    // From the first line on, Ctrl-C or a termination request only asks the program to end, which the first screen
    // that can answer it does: the no-data picture with its error line, any screen outside a game, the adventure
    // screen with its question. Only a signal that lands before this line kills the program half started.
    const norvane::EndSignals endSignals;

    try {
        std::fprintf( stderr, "%s\n", GetCaption().c_str() );

        Settings::Get().SetProgramPath( argc > 0 ? argv[0] : nullptr );
        makeUserDirectories();
        readConfiguration();

        if ( !readCommandLine( argc, argv ) ) {
            return 0;
        }

        // SDL takes over only signals without a handler, and these have one; the hint says so all the same, so that
        // no SDL start turns them into a quit request, which some screens drop.
        SDL_SetHint( SDL_HINT_NO_SIGNAL_HANDLERS, "1" );
        const norvane::CoreInitializer core(
            { norvane::SystemInitializationComponent::Audio, norvane::SystemInitializationComponent::Video } );
        const DisplayReleaser displayReleaser;

        Game::initSound();
        openDisplay();
        norvane::engine().setTitle( GetCaption() );
        // The game draws its own cursor from here on.
        SDL_ShowCursor( SDL_DISABLE );
        LocalEvent::Get().RegisterCycling( norvane::PreRenderSystemInfo, norvane::PostRenderSystemInfo );
        norvane::cursor().setRefreshCallback( Cursor::Refresh );
        norvane::setProgramIcon();

        TestHooks::ProgramHooks testHooks;

        const AGG::AGGInitializer aggInitializer;

        norvane::setGamePalette( AGG::ReadChunk( "KB.PAL", AGG::paletteEntrySize ) );
        norvane::Display::instance().changePalette( nullptr, true );

        // Every monster's animation record is read once, before any screen shows a creature.
        Bin_Info::InitBinInfo();
        Game::Init();

        // The letters and the catalogue of the configured language; a language without one stays in English.
        Settings::Get().setGameLanguage( Settings::Get().getGameLanguage() );

        // Outside a game Ctrl-C or a termination request ends the program from whatever screen shows, the first
        // run's windows and those opened from the main menu too: there is no game to lose, nor anybody to ask.
        try {
            const EndOnSignalScope outsideAGame( true );
            if ( Settings::Get().isShowIntro() ) {
                norvane::showTeamInfo();
                Video::ShowVideo( "QXXINTRO.SMK", Video::PLAY_ONCE );
            }

            Game::ModeHandlers handlers = Game::defaultModeHandlers();
            testHooks.watchModes( handlers );
            const CursorRestorer cursorRestorer( true, Cursor::POINTER );
            Game::mainGameLoop( Settings::Get().isFirstGameRun(), handlers );
        }
        catch ( const norvane::EndRequested & ) {
            // As Quit at the main menu ends it.
        }
        return testHooks.finish();
    }
    catch ( const std::exception & error ) {
        ERROR_LOG( "Exception '" << error.what() << "' occured during application runtime." );
        return 1;
    }
    catch ( const TestHooks::ScriptStuck & ) {
        return TestHooks::scriptFailureExitCode;
    }
}
