// The program's entry. It brings the program up in a fixed order: the caption on
// standard error, the program path, the per-user folders, the configuration
// (written at once on the first run), SDL with sound and video, the screen at the
// configured size and mode, the data archives, the game palette and the
// configured language. Everything started
// here belongs to a scope object of main, so the same teardown runs on a normal
// end and when an exception escapes; such an exception ends the program with one
// error line and exit code 1.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <set>
#include <string>

#include "agg.h"
#include "bin_info.h"
#include "core.h"
#include "dialog_program.h"
#include "localevent.h"
#include "logging.h"
#include "pal.h"
#include "screen.h"
#include "settings.h"
#include "system.h"
#include "system_info.h"

#ifdef NORVANE_TEST_HOOKS
#include <SDL_events.h>
#endif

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
            return;
        }
        conf.Save( "norvane.cfg" );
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

#ifdef NORVANE_TEST_HOOKS
    // Test builds only, so that a test that runs the program can answer a waiting screen and
    // knows when one waits: with NORVANE_TEST_KEY_AFTER_POLLS=N the input sees one Return key
    // press in its poll number N + 1; with NORVANE_TEST_WAITING_MARK=path the first poll
    // creates that file, so the program is in its first input loop once the file exists. The
    // events SDL queues itself are delivered as usual.
    class ScriptedKeyPress : public LocalEvent::EventSource
    {
    public:
        ScriptedKeyPress()
        {
            const char * keyAfterPolls = std::getenv( "NORVANE_TEST_KEY_AFTER_POLLS" );
            if ( keyAfterPolls != nullptr && *keyAfterPolls != '\0' ) {
                _keyAfterPolls = std::max( 0L, std::strtol( keyAfterPolls, nullptr, 10 ) );
            }
            const char * waitingMark = std::getenv( "NORVANE_TEST_WAITING_MARK" );
            if ( waitingMark != nullptr ) {
                _waitingMark = waitingMark;
            }
            if ( _keyAfterPolls >= 0 || !_waitingMark.empty() ) {
                LocalEvent::Get().setEventSource( this );
                _installed = true;
            }
        }

        ScriptedKeyPress( const ScriptedKeyPress & ) = delete;
        ScriptedKeyPress & operator=( const ScriptedKeyPress & ) = delete;

        ~ScriptedKeyPress() override
        {
            if ( _installed ) {
                LocalEvent::Get().setEventSource( nullptr );
            }
        }

        bool poll( SDL_Event & event ) override
        {
            if ( !_waitingMark.empty() ) {
                std::FILE * mark = std::fopen( _waitingMark.c_str(), "w" );
                if ( mark != nullptr ) {
                    std::fclose( mark );
                }
                _waitingMark.clear();
            }
            if ( !_played && _keyAfterPolls >= 0 && _polls >= _keyAfterPolls ) {
                _played = true;
                event = SDL_Event{};
                event.type = SDL_KEYDOWN;
                event.key.state = SDL_PRESSED;
                event.key.keysym.sym = SDLK_RETURN;
                event.key.keysym.scancode = SDL_SCANCODE_RETURN;
                return true;
            }
            if ( SDL_PollEvent( &event ) != 0 ) {
                return true;
            }
            ++_polls;
            return false;
        }

    private:
        long _keyAfterPolls{ -1 };
        std::string _waitingMark;
        bool _installed{ false };
        long _polls{ 0 };
        bool _played{ false };
    };
#endif
} // namespace

int main( int argc, char ** argv )
{
    try {
        std::fprintf( stderr, "%s\n", GetCaption().c_str() );

        Settings::Get().SetProgramPath( argc > 0 ? argv[0] : nullptr );
        makeUserDirectories();
        readConfiguration();

        const norvane::CoreInitializer core(
            { norvane::SystemInitializationComponent::Audio, norvane::SystemInitializationComponent::Video } );
        const DisplayReleaser displayReleaser;

        openDisplay();
        LocalEvent::Get().RegisterCycling( norvane::PreRenderSystemInfo, norvane::PostRenderSystemInfo );

#ifdef NORVANE_TEST_HOOKS
        ScriptedKeyPress scriptedKeyPress;
#endif

        const AGG::AGGInitializer aggInitializer;

        norvane::setGamePalette( AGG::ReadChunk( "KB.PAL", AGG::paletteEntrySize ) );
        norvane::Display::instance().changePalette( nullptr, true );

        // Every monster's animation record is read once, before any screen shows a creature.
        Bin_Info::InitBinInfo();

        // The letters and the catalogue of the configured language; a language without one stays in English.
        Settings::Get().setGameLanguage( Settings::Get().getGameLanguage() );

        // From here on every dialog the rules ask for opens its window.
        Dialog::SetAnswerer( std::make_unique<Dialog::ProgramAnswerer>() );
    }
    catch ( const std::exception & error ) {
        ERROR_LOG( "Exception '" << error.what() << "' occured during application runtime." );
        return 1;
    }

    return 0;
}
