// What the tests of the adventure options, game information, rankings, gift and chest
// windows share: a 640 x 480 display (or larger) under SDL's dummy drivers filled with
// a colour no coded frame holds, the windows' sheets, default hotkeys and a known
// cursor; a runner that plays a script to a window and keeps what it showed and what
// its boxes said; the check that a closed window left no trace; and the gallery.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cursor.h"
#include "dialog_game.h"
#include "game_hotkeys.h"
#include "image.h"
#include "image_file.h"
#include "kit_adventure_dialog_sheets.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_picture_checks.h"
#include "kit_screen.h"
#include "localevent.h"
#include "logging.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"

namespace advkit {
    using Script = std::vector<std::vector<SDL_Event>>;

    // Colour 64 never occurs in a coded frame: what is left of it was never drawn over.
    constexpr uint8_t untouched = 64;
    constexpr int cursorBefore = 0x2005;

    struct Run
    {
        norvane::Image firstFrame;
        std::vector<norvane::Image> frames;
        std::vector<std::string> boxes;
        size_t overrun{ 0 };
    };

    inline Script press( const int32_t keyCode )
    {
        return { kit::keyStroke( keyCode ) };
    }

    inline Script rightHold( const norvane::Point & at )
    {
        return { { kit::mouseMotion( at.x, at.y ), kit::mouseDown( SDL_BUTTON_RIGHT, at.x, at.y ) },
                 {},
                 { kit::mouseUp( SDL_BUTTON_RIGHT, at.x, at.y ) } };
    }

    inline Script click( const norvane::Point & at )
    {
        return kit::leftClick( at.x, at.y );
    }

    // Plays the script to what `open` runs; the boxes it said come from the text support mode.
    inline Run play( const Script & script, const std::function<void()> & open )
    {
        Run run;
        Logging::setTextSupportMode( true );
        testing::internal::CaptureStderr();
        {
            kit::DialogEvents events( script );
            open();
            run.overrun = events.overrun();
            run.frames = events.frames();
            if ( !run.frames.empty() ) {
                run.firstFrame = run.frames.front();
            }
        }
        run.boxes = kit::boxesSaid( testing::internal::GetCapturedStderr() );
        Logging::setTextSupportMode( false );
        return run;
    }

    inline bool said( const std::vector<std::string> & boxes, const std::string & text )
    {
        for ( const std::string & box : boxes ) {
            if ( box.find( text ) != std::string::npos ) {
                return true;
            }
        }
        return false;
    }

    // Pixels of the display that are not the untouched colour.
    inline int32_t touchedPixels( const norvane::Image & image )
    {
        int32_t touched = 0;
        for ( int32_t i = 0; i < image.width() * image.height(); ++i ) {
            touched += image.image()[i] != untouched ? 1 : 0;
        }
        return touched;
    }

    // Taken when the program starts, before a test moves the working folder.
    inline const std::string galleryFolderAtStart = [] {
        const char * set = std::getenv( "NORVANE_GALLERY_DIR" );
        if ( set != nullptr && set[0] != '\0' ) {
            return std::string( set );
        }
        return ( std::filesystem::current_path() / "gallery" ).string();
    }();

    inline const std::string & galleryFolder()
    {
        return galleryFolderAtStart;
    }

    // Saves the picture into the gallery and compares its pixels with the golden checksum.
    inline void expectGallery( const norvane::Image & picture, const std::string & name, const uint32_t golden )
    {
        std::filesystem::create_directories( galleryFolder() );
        const std::string path = galleryFolder() + "/" + name;
        ASSERT_TRUE( norvane::Save( picture, path ) ) << path;
        const std::vector<uint8_t> pixels = kit::imageLayer( picture );
        EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), golden ) << "see " << path;
    }

    class Fixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() );
            resizeDisplay( 640, 480 );
            Game::HotKeysDefaults();
            LocalEvent::Get().PauseCycling();
            Cursor::Get().SetThemes( cursorBefore, true );
            _evil = Settings::Get().ExtGameEvilInterface();
            Settings::Get().SetEvilInterface( false );
        }

        void TearDown() override
        {
            Settings::Get().SetEvilInterface( _evil );
            Dialog::SetAnswerer( nullptr );
            LocalEvent::Get().ResumeCycling();
        }

        static void resizeDisplay( const int32_t width, const int32_t height )
        {
            norvane::Display & display = norvane::Display::instance();
            display.resize( width, height );
            display.fill( untouched );
        }

        // The window is gone without a trace: every pixel is the colour the test began with, the cursor is as before.
        static void expectAllBack( const std::string & what )
        {
            EXPECT_EQ( touchedPixels( norvane::Display::instance() ), 0 ) << what;
            EXPECT_EQ( Cursor::Get().Themes(), cursorBefore ) << what;
        }

        kit::IsolatedRoots _roots;
        kit::VideoSession _session;
        kit::SheetDataSet _sheets{ kit::datasetAdventureDialogEntries() };
        bool _evil{ false };
    };
} // namespace advkit
