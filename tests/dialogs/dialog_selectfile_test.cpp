// The saved-game chooser driven as a player drives it: mouse, wheel, keys and
// hotkeys played poll by poll into the real window on the dummy video driver, with
// saved games written into the save folder of a temporary home. Every run checks
// that the window gives back the display and the cursor it found.
#include "dialog_selectfile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <SDL_keyboard.h>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "cursor.h"
#include "game.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_picture_checks.h"
#include "kit_sav_header.h"
#include "kit_screen.h"
#include "kit_selectfile_sheets.h"
#include "localevent.h"
#include "logging.h"
#include "maps_fileinfo.h"
#include "pal.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "ui_text.h"
#include "world.h"

namespace selectfile_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;

        // Places inside the window, from its top-left corner.
        const norvane::Rect fieldArea{ 42, 286, 260, 16 };
        // Holds 11 rows in 215 pixels, which gives steps of 19 or 20; rowTop() does the rounding.
        const norvane::Rect rowsArea{ 40, 55, 265, 215 };
        constexpr int32_t rowCount = 11;

        // Taken when the program starts, before a test moves the working folder.
        const std::string selectFileGalleryFolder = [] {
            // A missing variable and an empty one are treated alike: the pictures then go to
            // "gallery" below the folder the program was started in.
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        norvane::Display & display()
        {
            return norvane::Display::instance();
        }

        // Computed from the display's present size. That fits the recorded frames too, because
        // this window never changes the size.
        norvane::Point windowOrigin()
        {
            return { ( display().width() - kit::selectFileWindowWidth ) / 2, ( display().height() - kit::selectFileWindowHeight ) / 2 };
        }

        // Nearly every place in the tests goes through here: window coordinates in, display
        // coordinates out.
        norvane::Point at( const int32_t x, const int32_t y )
        {
            return { windowOrigin().x + x, windowOrigin().y + y };
        }

        // The product is divided last, so rounding does not add up from row to row: row 1 starts
        // at 55 + 215 / 11 = 74, row 10 at 55 + 2150 / 11 = 250.
        int32_t rowTop( const int32_t row )
        {
            return rowsArea.y + row * rowsArea.height / rowCount;
        }

        Script click( const norvane::Point & point )
        {
            return kit::leftClick( point.x, point.y );
        }

        // 8 pixels below the row's top stays inside even the shortest row of 19 pixels, and 60
        // from the left lies over the names.
        Script clickRow( const int32_t row )
        {
            return click( at( rowsArea.x + 60, rowTop( row ) + 8 ) );
        }

        // The modifiers belong to the stroke's own events. The keyboard's global state stays as it
        // is, so a test that needs Shift held sets that state itself.
        Script key( const int32_t code, const uint16_t modifiers = 0 )
        {
            return { kit::keyStroke( code, modifiers ) };
        }

        // Each character goes in as a key code, one stroke to a step. This works for characters
        // whose SDL key code equals the character, such as small letters, dots and blanks;
        // capitals have no key code of their own.
        Script typed( const std::string & letters )
        {
            Script script;
            for ( const char letter : letters ) {
                script.push_back( kit::keyStroke( letter ) );
            }
            return script;
        }

        // Button down and button up are two steps, so whatever opens on the press is on screen for
        // a poll before the release closes it.
        Script rightHold( const norvane::Point & point )
        {
            return { { kit::mouseMotion( point.x, point.y ), kit::mouseDown( SDL_BUTTON_RIGHT, point.x, point.y ) },
                     { kit::mouseUp( SDL_BUTTON_RIGHT, point.x, point.y ) } };
        }

        // Points inside the buttons, at 74, 327 and 284, 327 from the window's corner.
        const norvane::Point okButton{ 34 + 40, 315 + 12 };
        const norvane::Point cancelButton{ 244 + 40, 315 + 12 };

        // The window's background with a text drawn on it, as the window would show it, compared over an area.
        bool areaShowsText( const norvane::Image & frame, const norvane::Rect & area, const std::string & text, const int font,
                            const norvane::Point & textAt, const int32_t maxWidth )
        {
            // The expected picture is built from the same background and font that the window uses
            // and is window-sized, so it needs no display around it.
            const norvane::Sprite & background = norvane::AGG::GetICN( ICN::REQBKG, 0 );
            norvane::Image expected( background.width(), background.height() );
            expected.reset();
            norvane::Blit( background, expected, 0, 0 );
            // The width limit has to be the one the window applies, or a long name would be cut at
            // another letter.
            Text( text, font ).Blit( textAt.x, textAt.y, maxWidth, expected );
            const norvane::Point origin = windowOrigin();
            for ( int32_t y = area.y; y < area.y + area.height; ++y ) {
                for ( int32_t x = area.x; x < area.x + area.width; ++x ) {
                    // The frame is the whole display and needs the window's origin added; the
                    // expected picture starts at the window's corner. Since the whole area is
                    // compared, leftover letters or a stray cursor mark fail as much as a missing
                    // letter.
                    const uint8_t shown = frame.image()[static_cast<size_t>( origin.y + y ) * static_cast<size_t>( frame.width() ) +
                                                        static_cast<size_t>( origin.x + x )];
                    const uint8_t wanted =
                        expected.image()[static_cast<size_t>( y ) * static_cast<size_t>( expected.width() ) + static_cast<size_t>( x )];
                    if ( shown != wanted ) {
                        return false;
                    }
                }
            }
            return true;
        }

        // The name field shows exactly this text.
        bool fieldShows( const norvane::Image & frame, const std::string & text )
        {
            // Compares 18 rows of pixels, two more than the field's 16, with the text one pixel
            // below the top. An empty text therefore asks for bare background over that whole
            // area.
            return areaShowsText( frame, { fieldArea.x, fieldArea.y, fieldArea.width, 18 }, text, LegacyFont::NORMAL,
                                  { fieldArea.x, fieldArea.y + 1 }, fieldArea.width );
        }

        // Row `row` of the window shows exactly this name, highlighted or not.
        bool rowShows( const norvane::Image & frame, const int32_t row, const std::string & name, const bool current )
        {
            // The letters' bodies only: descenders of the row above reach into the top of a row.
            return areaShowsText( frame, { rowsArea.x + 5, rowTop( row ) + 4, 150, 11 }, name,
                                  current ? LegacyFont::YELLOW_NORMAL : LegacyFont::NORMAL, { rowsArea.x + 5, rowTop( row ) }, 150 );
        }

        // An event source that does something to the world outside the window as a given poll begins.
        class HookedEvents : public kit::DialogEvents
        {
        public:
            // The script goes to the base class, which plays it; this class keeps just the moment
            // and the action. An empty action turns it into a plain event source.
            HookedEvents( Script script, const size_t poll, std::function<void()> action )
                : kit::DialogEvents( std::move( script ) ), _poll( poll ), _action( std::move( action ) )
            {}

            bool poll( SDL_Event & event ) override
            {
                // Compared before the base class handles the call, so a value of 1 acts when one
                // poll has been counted, with the window already open. The action is cleared after
                // use, so it runs a single time even if poll() is called again at the same count.
                if ( _action && polls() == _poll ) {
                    _action();
                    _action = nullptr;
                }
                return kit::DialogEvents::poll( event );
            }

        private:
            size_t _poll;
            std::function<void()> _action;
        };

        // The outcome of one run. An empty result means that the window was left without a choice.
        // The boxes are picked out of the captured error output, and frames[n] shows the display
        // after n steps, including steps that were answered inside a question box.
        struct ChooserRun
        {
            std::string result;
            std::vector<std::string> boxes;
            std::vector<norvane::Image> frames;
            std::string said;
        };

        // Each test gets its own temporary folders, so it starts with no saved games and whatever
        // it writes stays out of the others. SetUp() fixes what the chooser reads from global
        // state: game type, last save name, map name, calendar and hotkeys. TearDown() puts most
        // of that back to neutral values.
        class SelectFileTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                // If this fails the test's body is skipped, while TearDown() still runs.
                ASSERT_TRUE( _video.isReady() );
                std::vector<kit::AggEntry> entries = kit::datasetSelectFileEntries();
                // The dialog sheets are added to the window's own, since the question and help
                // boxes are drawn from the same data set.
                for ( kit::AggEntry & entry : kit::datasetDialogEntries() ) {
                    entries.push_back( std::move( entry ) );
                }
                _sheets.replace( entries );
                kit::emptySpriteStore();
                norvane::setGamePalette( kit::datasetPalette() );
                // The checksums and many click points depend on this size.
                display().resize( 640, 480 );
                Settings::Get().SetEvilInterface( false );
                // The game type decides which saves are listed and which extension a new one gets;
                // tests that need another type set it themselves.
                Settings::Get().SetGameType( Settings::TYPE_STANDARD );
                Game::HotKeysDefaults();
                // With no last game the load face starts on the first row. A name that is set but
                // not found leaves no row current, which is a different case.
                Game::SetLastSavename( "" );
                LocalEvent::Get().PauseCycling();
                // The member _timeZone has set TZ by now, but the C library is told to read it
                // again here; the row times are compared with UTC hours.
                tzset();
                // The first number is the day that ends up in proposed names, so the default
                // proposal ends in "_0001".
                world.SetCalendar( 1, 1, 1 );
                setMapName( "" );
                // Checked before anything is written: an empty folder name would turn savePath()
                // into a path at the root of the disk.
                ASSERT_FALSE( Game::GetSaveDir().empty() );
                ASSERT_TRUE( kit::makeDirs( Game::GetSaveDir() ) );
            }

            void TearDown() override
            {
                // Repeats what run() does at its end, so the mode is off whichever way the test
                // was left.
                Logging::setTextSupportMode( false );
                LocalEvent::Get().ResumeCycling();
                Game::SetLastSavename( "" );
                Settings::Get().SetGameType( Settings::TYPE_MENU );
                setMapName( "" );
                world.SetCalendar( 0, 0, 0 );
                kit::emptySpriteStore();
            }

            // The whole file info is replaced by a fresh one, so no other field of an earlier map
            // survives.
            static void setMapName( const std::string & name )
            {
                Maps::FileInfo info;
                info.name = name;
                Settings::Get().SetCurrentFileInfo( info );
            }

            // Joined with a slash just as the chooser's results are, because the tests compare
            // whole paths as text.
            static std::string savePath( const std::string & name ) { return Game::GetSaveDir() + "/" + name; }

            // A saved game of the game type bits with the map name, saved at the time.
            static void writeSave( const std::string & name, const int32_t gameType = 1, const std::string & mapName = "Meadow",
                                   const uint32_t timestamp = 1700000000U )
            {
                // Fills in just the fields the chooser shows or filters by and leaves the rest at
                // their defaults.
                kit::SavHeader header;
                header.map.file = "meadow.mp2";
                header.map.name = mapName;
                header.map.timestamp = timestamp;
                // Independent of the extension in the name, so a test can write a ".sav" whose
                // header belongs to another game type.
                header.gameType = gameType;
                // A failure here leaves this helper and marks the test as failed, but the calling
                // test goes on.
                ASSERT_TRUE( kit::writeFile( savePath( name ), kit::savHeader( header ) ) );
            }

            // Runs a face of the chooser (the save face with `save`) with the script and every box's text captured;
            // checks that the display and the cursor come back as they were.
            ChooserRun run( const bool save, const Script & script, const size_t hookPoll = 0, std::function<void()> hook = nullptr )
            {
                // The display is covered with a pattern before the copy is taken, so any spot that
                // the window fails to restore shows up as a difference.
                widgetPattern();
                const norvane::Image before( display() );
                Cursor & cursor = Cursor::Get();
                // Theme and visibility get known values here and are compared at the end. The
                // window shows its own cursor in between, which the first poll confirms.
                cursor.SetThemes( 0x2000 );
                norvane::cursor().show( false );

                ChooserRun outcome;
                // Makes the boxes write their text to the error stream, where the capture below
                // picks it up. Without it the list of boxes would stay empty.
                Logging::setTextSupportMode( true );
                {
                    // The hook is handed over to the event source, which lives just for this
                    // block; display and cursor are compared after it is gone.
                    HookedEvents events( script, hookPoll, std::move( hook ) );
                    testing::internal::CaptureStderr();
                    // One flag chooses the face, so both are held to the same checks on cursor,
                    // display and script length.
                    outcome.result = save ? Dialog::Windows::SelectFileSave() : Dialog::SelectFileLoad();
                    outcome.said = testing::internal::GetCapturedStderr();
                    outcome.boxes = kit::boxesSaid( outcome.said );
                    outcome.frames = events.frames();
                    // The script must close the window by itself. A step that fails to accept
                    // shows up here as input asked for beyond the end.
                    EXPECT_EQ( events.overrun(), 0U );
                    EXPECT_TRUE( events.cursorVisible().empty() || events.cursorVisible().front() );
                }
                Logging::setTextSupportMode( false );

                EXPECT_EQ( cursor.Themes(), 0x2000 );
                EXPECT_FALSE( norvane::cursor().isVisible() );
                // Unconditional, as neither face changes the display's size.
                EXPECT_EQ( kit::imageLayer( display() ), kit::imageLayer( before ) ) << "the display is not given back";
                return outcome;
            }

            // Values run from 0 to 250, for example ( 7 * 40 + 13 * 1 ) % 251 = 42 at x = 40, y =
            // 1, and neighbours differ in both directions, so a restored piece that is shifted by
            // a pixel is noticed too.
            static void widgetPattern()
            {
                for ( int32_t y = 0; y < display().height(); ++y ) {
                    for ( int32_t x = 0; x < display().width(); ++x ) {
                        display().image()[static_cast<size_t>( y ) * static_cast<size_t>( display().width() ) + static_cast<size_t>( x )] =
                            static_cast<uint8_t>( ( x * 7 + y * 13 ) % 251 );
                    }
                }
            }

            kit::VideoSession _video;
            kit::IsolatedRoots _roots;
            // Set while the fixture is being built, which is before SetUp() calls tzset().
            kit::ScopedEnv _timeZone{ "TZ", "UTC" };
            kit::SheetDataSet _sheets{ {} };
            kit::GamePaletteGuard _palette;
        };
    } // namespace

    // One proposal: the state that goes in and the file name, with extension, that must come out.
    struct ProposalCase
    {
        const char * mapName;
        uint32_t day;
        int gameType;
        const char * file;
    };

    TEST_F( SelectFileTest, ProposesTheMapNameAndTheDay )
    {
        // The name is cut at the first apostrophe, blanks and control characters turn into
        // underscores, and the day is padded to four digits. "Dragon's Lair" on day 3 thus gives
        // "Dragon_0003". Day 10000 keeps its five digits. An empty map name becomes "newgame", but
        // "'Quoted", which is empty only after the cut, gives a bare "_0001". The line break at
        // the end of the tab case adds an underscore of its own, hence two in a row.
        const ProposalCase cases[] = {
            { "Dragon's Lair", 3, Settings::TYPE_HOTSEAT, "Dragon_0003.savh" },
            { "Broken Alliance", 12, Settings::TYPE_STANDARD, "Broken_Alliance_0012.sav" },
            { "", 10000, Settings::TYPE_STANDARD, "newgame_10000.sav" },
            { "", 7, Settings::TYPE_CAMPAIGN, "newgame_0007.savc" },
            { "'Quoted", 1, Settings::TYPE_BATTLEONLY, "_0001.savm" },
            { "Tab\tand\vform\ffeed\rline\n", 2, Settings::TYPE_STANDARD, "Tab_and_form_feed_line__0002.sav" },
            // Bytes of 0x80 and above are letters of other alphabets, not punctuation.
            { "\xE9t\xE9 Vert", 5, Settings::TYPE_STANDARD, "\xE9t\xE9_Vert_0005.sav" },
            { "\xE9", 9999, Settings::TYPE_STANDARD, "\xE9_9999.sav" },
        };
        for ( const ProposalCase & proposal : cases ) {
            SCOPED_TRACE( proposal.file );
            setMapName( proposal.mapName );
            // Day, name and game type are all set for each case, because the proposal is worked
            // out from the global state when it is asked for.
            world.SetCalendar( proposal.day, 1, 1 );
            Settings::Get().SetGameType( proposal.gameType );
            EXPECT_EQ( Dialog::ProposedSaveFilePath(), savePath( proposal.file ) );
        }

        // The save face shows the proposal without its extension and accepts it as it is.
        setMapName( "Dragon's Lair" );
        world.SetCalendar( 3, 1, 1 );
        Settings::Get().SetGameType( Settings::TYPE_HOTSEAT );
        const ChooserRun saved = run( true, key( SDLK_RETURN ) );
        EXPECT_EQ( saved.result, savePath( "Dragon_0003.savh" ) );
        ASSERT_FALSE( saved.frames.empty() );
        // The first frame shows the name without a cursor mark; the mark appears once a key or a
        // click has redrawn the field.
        EXPECT_TRUE( fieldShows( saved.frames[0], "Dragon_0003" ) );
        // The title is centred on x = 175 of the window, so half of its width is taken off to find
        // its left edge.
        EXPECT_TRUE( kit::showsText( saved.frames[0], "File to Save:", LegacyFont::NORMAL,
                                     at( 175, 30 ).x - Text( "File to Save:", LegacyFont::NORMAL ).w() / 2, at( 175, 30 ).y ) );
    }

    TEST_F( SelectFileTest, SaveFaceFindsTheProposedFileOnlyWhenItExists )
    {
        // With day 12 the proposal is "Broken_Alliance_0012", which sorts between the two saves
        // written below.
        setMapName( "Broken Alliance" );
        world.SetCalendar( 12, 2, 1 );
        writeSave( "Alpha.sav" );
        writeSave( "Zeta.sav" );

        // Not on disk yet: no row is current, the field holds the proposal and OK saves under it.
        ChooserRun fresh = run( true, Script{ {} } + click( at( okButton.x, okButton.y ) ) );
        // The path is built from the proposal and the extension of the game type, as there is no
        // row to take a file from.
        EXPECT_EQ( fresh.result, savePath( "Broken_Alliance_0012.sav" ) );
        ASSERT_GE( fresh.frames.size(), 2U );
        EXPECT_TRUE( rowShows( fresh.frames[1], 0, "Alpha", false ) );
        EXPECT_TRUE( rowShows( fresh.frames[1], 1, "Zeta", false ) );

        // On disk: its row is current and accepting gives its own file.
        writeSave( "Broken_Alliance_0012.sav" );
        ChooserRun existing = run( true, Script{ {} } + key( SDLK_RETURN ) );
        EXPECT_EQ( existing.result, savePath( "Broken_Alliance_0012.sav" ) );
        ASSERT_GE( existing.frames.size(), 2U );
        EXPECT_TRUE( rowShows( existing.frames[1], 0, "Alpha", false ) );
        // The new save has pushed "Zeta" down to row 2, and the highlight follows the file name
        // and not a fixed row.
        EXPECT_TRUE( rowShows( existing.frames[1], 1, "Broken_Alliance_0012", true ) );
        EXPECT_TRUE( rowShows( existing.frames[1], 2, "Zeta", false ) );
    }

    TEST_F( SelectFileTest, LoadFaceShowsTheLastGameOrNothing )
    {
        // Kept in the order of the rows, so names[i] is also what row i shows while the list is
        // not scrolled.
        std::vector<std::string> names;
        for ( int i = 0; i < 15; ++i ) {
            names.push_back( "Game" + std::to_string( 10 + i ) );
            // One hour apart, so each row has a time of its own: "Game23" is number 13 and is 13
            // hours later than "Game10".
            writeSave( names.back() + ".sav", 1, "Meadow", 1700000000U + static_cast<uint32_t>( i ) * 3600U );
        }
        // A save of another game type and a damaged one are not listed.
        writeSave( "Hotseat.sav", Settings::TYPE_HOTSEAT );
        // Four bytes are too few for a header, so reading this save fails although its extension
        // fits.
        ASSERT_TRUE( kit::writeFile( savePath( "Broken.sav" ), { 0xFF, 0x03, 0, 0 } ) );
        // Nor is a folder that carries the extension.
        ASSERT_TRUE( kit::makeDirs( savePath( "Folder.sav" ) ) );

        // The 14th game is current and scrolled into view as the last row.
        Game::SetLastSavename( savePath( "Game23.sav" ) );
        // Index 13 as the last of 11 visible rows puts index 13 - 10 = 3 at the top, which is
        // "Game13".
        ChooserRun last = run( false, Script{ {} } + key( SDLK_RETURN ) );
        EXPECT_EQ( last.result, savePath( "Game23.sav" ) );
        ASSERT_GE( last.frames.size(), 2U );
        EXPECT_TRUE( rowShows( last.frames[1], 0, "Game13", false ) );
        EXPECT_TRUE( rowShows( last.frames[1], 10, "Game23", true ) );
        EXPECT_TRUE( fieldShows( last.frames[1], "Game23" ) );
        // The damaged file is named in an error line; the other game type is no damage.
        const std::vector<std::string> errors = kit::errorLinesSaid( last.said );
        // Without this the loop below would pass on an empty list. Each line must name the damaged
        // file, so an error about the save of the other game type would fail.
        ASSERT_FALSE( errors.empty() );
        for ( const std::string & line : errors ) {
            EXPECT_TRUE( kit::contains( line, savePath( "Broken.sav" ) ) ) << line;
        }
        // Saved 13 hours after 2023-11-14 22:13 UTC: the date and the hour right-aligned, the minutes after them.
        const int32_t timeY = at( 0, rowTop( 10 ) ).y;
        // The columns of the time are measured from the left edge of the rows: the date ends at
        // 225, the hour ends at 245 and the minutes start at 245.
        const int32_t rowX = at( rowsArea.x, 0 ).x;
        EXPECT_TRUE( kit::showsText( last.frames[1], "Nov 15,", LegacyFont::YELLOW_NORMAL,
                                     rowX + 225 - Text( "Nov 15,", LegacyFont::YELLOW_NORMAL ).w(), timeY ) );
        EXPECT_TRUE( kit::showsText( last.frames[1], "11", LegacyFont::YELLOW_NORMAL,
                                     rowX + 245 - Text( "11", LegacyFont::YELLOW_NORMAL ).w(), timeY ) );
        EXPECT_TRUE( kit::showsText( last.frames[1], ":13", LegacyFont::YELLOW_NORMAL, rowX + 245, timeY ) );

        // Gone: no row is current, the field is empty, and neither OK nor the hotkey accepts until a row is picked.
        Game::SetLastSavename( savePath( "Vanished.sav" ) );
        ChooserRun gone =
            run( false, Script{ {} } + click( at( okButton.x, okButton.y ) ) + key( SDLK_RETURN ) + clickRow( 2 ) + key( SDLK_RETURN ) );
        // Row 2 of the unscrolled list. Had OK or the first Return been accepted, the run would
        // have ended earlier with another result.
        EXPECT_EQ( gone.result, savePath( "Game12.sav" ) );
        ASSERT_GE( gone.frames.size(), 2U );
        EXPECT_TRUE( fieldShows( gone.frames[1], "" ) );
        // All eleven rows are checked, so a highlight on any of them fails.
        for ( int32_t row = 0; row < rowCount; ++row ) {
            EXPECT_TRUE( rowShows( gone.frames[1], row, names[static_cast<size_t>( row )], false ) ) << row;
        }

        // Cancel and the exit hotkey leave with nothing.
        EXPECT_EQ( run( false, click( at( cancelButton.x, cancelButton.y ) ) ).result, "" );
        EXPECT_EQ( run( false, key( SDLK_ESCAPE ) ).result, "" );
    }

    TEST_F( SelectFileTest, DataSetSavesAreListedByGameType )
    {
        // Saves of all four game types lie in one folder, so the listing has to do the sorting
        // out.
        ASSERT_TRUE( kit::writeDatasetSaves( Game::GetSaveDir() ) );
        // Mixed-case extensions such as ".SAV" and ".SavH" belong to the same type as the plain
        // ones.
        const std::pair<int, std::vector<std::string>> cases[] = {
            { Settings::TYPE_STANDARD, { "Meadow_0003.sav", "Meadow_0017.SAV" } },
            { Settings::TYPE_CAMPAIGN, { "Ironvale_0042.savc" } },
            { Settings::TYPE_HOTSEAT, { "Hotseat_0001.savh", "Hotseat_0009.SavH" } },
            { Settings::TYPE_BATTLEONLY, { "Duel_0001.savm" } },
        };
        for ( const auto & type : cases ) {
            SCOPED_TRACE( type.first );
            Settings::Get().SetGameType( type.first );
            std::vector<std::string> listed;
            // The list takes the game type from the settings, which is why the type is set before
            // the call and not passed to it.
            for ( const Maps::FileInfo & info : Dialog::GetSortedMapsFileInfoList() ) {
                listed.push_back( info.file );
            }
            std::vector<std::string> expected;
            for ( const std::string & name : type.second ) {
                expected.push_back( savePath( name ) );
            }
            // Compares the order as well as the names, and so fails on an extra file as well as on
            // a missing one.
            EXPECT_EQ( listed, expected );
        }
    }

    TEST_F( SelectFileTest, ScrollingAndPickingRows )
    {
        for ( int i = 0; i < 15; ++i ) {
            writeSave( "Game" + std::to_string( 10 + i ) + ".sav" );
        }
        // The wheel needs the pointer over the rows; later wheel steps in a script can leave out
        // the motion because the pointer stays there.
        const norvane::Point rows = at( rowsArea.x + 60, rowsArea.y + 50 );
        // The scroll buttons and the bar beside the rows are given by their corner plus a small
        // offset that lands inside them.
        const norvane::Point scrollDown = at( 327 + 8, 257 + 9 );
        const norvane::Point scrollUp = at( 327 + 8, 55 + 9 );
        const norvane::Point trackBottom = at( 328 + 6, 73 + 178 );
        // With 15 saves and 11 rows the view can move down by 4 at the most, so "Game14" is the
        // furthest first row. Three clicks down and one up leave it at 3 - 1 = 2, which is
        // "Game12". Page Down and a press at the bottom of the track both go to the end.
        const std::pair<Script, const char *> cases[] = {
            { Script{}, "Game10" },
            { Script{ { kit::mouseMotion( rows.x, rows.y ), kit::mouseWheel( 0, -1 ) }, { kit::mouseWheel( 0, -1 ) } }, "Game12" },
            { Script{ { kit::mouseMotion( rows.x, rows.y ), kit::mouseWheel( 0, -1 ) }, { kit::mouseWheel( 0, 1 ) } }, "Game10" },
            { click( scrollDown ) + click( scrollDown ) + click( scrollDown ) + click( scrollUp ), "Game12" },
            { key( SDLK_PAGEDOWN ), "Game14" },
            { key( SDLK_PAGEDOWN ) + key( SDLK_PAGEUP ), "Game10" },
            { Script{ { kit::mouseMotion( trackBottom.x, trackBottom.y ), kit::mouseDown( SDL_BUTTON_LEFT, trackBottom.x, trackBottom.y ) },
                      { kit::mouseUp( SDL_BUTTON_LEFT, trackBottom.x, trackBottom.y ) } },
              "Game14" },
        };
        for ( const auto & scrolled : cases ) {
            SCOPED_TRACE( scrolled.second );
            // The first visible row, clicked and clicked again, is accepted.
            const ChooserRun picked = run( false, scrolled.first + clickRow( 0 ) + clickRow( 0 ) );
            // The accepted file tells which save was the first visible row, so scrolling is
            // checked without reading the picture.
            EXPECT_EQ( picked.result, savePath( std::string( scrolled.second ) + ".sav" ) );
        }

        // The arrow keys move the selection in the load face.
        EXPECT_EQ( run( false, key( SDLK_DOWN ) + key( SDLK_DOWN ) + key( SDLK_UP ) + key( SDLK_RETURN ) ).result,
                   savePath( "Game11.sav" ) );
    }

    TEST_F( SelectFileTest, ClickedRowIsCopiedAndTypingSavesUnderTheTypedName )
    {
        setMapName( "Meadow" );
        writeSave( "Alpha.sav" );
        writeSave( "Beta.sav" );

        // A clicked row's name goes into the field with the cursor at its end; accepting gives the row's file.
        const ChooserRun picked = run( true, clickRow( 1 ) + Script{ {} } + key( SDLK_RETURN ) );
        EXPECT_EQ( picked.result, savePath( "Beta.sav" ) );
        ASSERT_GE( picked.frames.size(), 3U );
        // The underscore at the end is the cursor mark drawn in the field and not a part of the
        // name; the accepted path does not have it.
        EXPECT_TRUE( fieldShows( picked.frames[2], "Beta_" ) );
        EXPECT_TRUE( rowShows( picked.frames[2], 1, "Beta", true ) );

        // Typing drops the row and saves under the typed name.
        const ChooserRun typedName = run( true, clickRow( 1 ) + typed( "x" ) + Script{ {} } + key( SDLK_RETURN ) );
        EXPECT_EQ( typedName.result, savePath( "Betax.sav" ) );
        ASSERT_GE( typedName.frames.size(), 4U );
        EXPECT_TRUE( fieldShows( typedName.frames[3], "Betax_" ) );
        // An edited name no longer stands for the file of the row, so the highlight must be gone
        // although the row is still there.
        EXPECT_TRUE( rowShows( typedName.frames[3], 1, "Beta", false ) );

        // Typing back the row's very name still builds the path from what was typed.
        EXPECT_EQ( run( true, clickRow( 0 ) + key( SDLK_BACKSPACE ) + typed( "a" ) + key( SDLK_RETURN ) ).result, savePath( "Alpha.sav" ) );

        // The current row clicked again is accepted at once.
        EXPECT_EQ( run( true, clickRow( 0 ) + clickRow( 0 ) ).result, savePath( "Alpha.sav" ) );
    }

    TEST_F( SelectFileTest, UpOrDownInTheSaveFaceMovesTheSelectionAndDropsIt )
    {
        // On day 1 this proposes "A_0001", which is on disk, so row 0 is current when the window
        // opens.
        setMapName( "A" );
        writeSave( "A_0001.sav" );
        writeSave( "B_0001.sav" );
        // Down first moves the selection, and the redrawn field then drops it, which leaves the
        // list without a current row. The empty steps give a frame before and one after the key.
        const ChooserRun moved = run( true, Script{ {} } + key( SDLK_DOWN ) + Script{ {} } + key( SDLK_RETURN ) );
        // The name was never taken from the second row.
        EXPECT_EQ( moved.result, savePath( "A_0001.sav" ) );
        ASSERT_GE( moved.frames.size(), 3U );
        EXPECT_TRUE( rowShows( moved.frames[1], 0, "A_0001", true ) );
        EXPECT_TRUE( rowShows( moved.frames[2], 0, "A_0001", false ) );
        EXPECT_TRUE( rowShows( moved.frames[2], 1, "B_0001", false ) );
        // The field keeps its text and gains the cursor mark; Return therefore still saves under
        // the first name.
        EXPECT_TRUE( fieldShows( moved.frames[2], "A_0001_" ) );
    }

    TEST_F( SelectFileTest, ClickInTheFieldPlacesTheCursorByTheFontWidths )
    {
        setMapName( "Abcdef" );
        world.SetCalendar( 1, 1, 1 );
        const int32_t fieldX = at( fieldArea.x, 0 ).x;
        // Half-way down the field's 16 pixels, so only x decides where the cursor goes.
        const int32_t fieldY = at( 0, fieldArea.y + 8 ).y;
        // The character goes through uint8_t because the font counts letters from 0 to 255 while a
        // plain char may be negative.
        const auto width = []( const char c ) { return Text::getCharacterWidth( static_cast<uint8_t>( c ), LegacyFont::NORMAL ); };
        // The border between the second and the third letter. A click one pixel to its left still
        // hits "b" and puts the cursor in front of that letter.
        const int32_t afterAb = fieldX + width( 'A' ) + width( 'b' );
        const std::pair<int32_t, const char *> cases[] = {
            { fieldX - 5, "zAbcdef_0001" },   // left of the field
            { fieldX, "zAbcdef_0001" },       // on its left edge
            { fieldX + 1, "zAbcdef_0001" },   // inside the first letter
            { afterAb - 1, "Azbcdef_0001" },  // the last pixel of "b"
            { afterAb, "Abzcdef_0001" },      // right after "b"
            { fieldX + 250, "Abcdef_0001z" }, // beyond the name
        };
        for ( const auto & clicked : cases ) {
            SCOPED_TRACE( clicked.second );
            // A click on the left edge itself is outside the field's rectangle only when left of it.
            const int32_t x = std::max( clicked.first, fieldX );
            // The typed "z" makes the cursor's place visible in the saved name, so no cursor mark
            // has to be looked for in a frame.
            const ChooserRun placed = run( true, click( { x, fieldY } ) + key( SDLK_z ) + key( SDLK_RETURN ) );
            EXPECT_EQ( placed.result, savePath( std::string( clicked.second ) + ".sav" ) );
        }
    }

    TEST_F( SelectFileTest, NameStopsGrowingAt251PixelsButStillShrinks )
    {
        setMapName( "W" );
        world.SetCalendar( 1, 1, 1 );
        // Letters typed in front of the proposal until the name is full, so that the cursor stands before "W_0001".
        Script fill = key( SDLK_HOME );
        // Sixty strokes are more than the field can hold; those that come after it is full change
        // nothing, so the exact number does not matter.
        for ( int i = 0; i < 60; ++i ) {
            fill = fill + key( SDLK_w );
        }
        // Takes off the folder, the slash and the four characters of ".sav". A result too short
        // for that, such as the empty one of a cancelled run, gives an empty name instead of
        // running past the end.
        const auto nameOf = []( const std::string & path ) {
            const std::string folder = Game::GetSaveDir() + "/";
            return path.size() > folder.size() + 4 ? path.substr( folder.size(), path.size() - folder.size() - 4 ) : std::string();
        };

        const std::string name = nameOf( run( true, fill + key( SDLK_RETURN ) ).result );
        // The typed letters are small and the proposal starts with a capital, so the first "W"
        // marks the place of the cursor.
        const size_t cursor = name.find( 'W' );
        ASSERT_NE( cursor, std::string::npos );
        EXPECT_EQ( name.substr( cursor ), "W_0001" );
        // The cursor mark takes up room in the field as well, so both widths are measured with the
        // underscore in place.
        const std::string shown = name.substr( 0, cursor ) + "_" + name.substr( cursor );
        const std::string oneLess = name.substr( 0, cursor - 1 ) + "_" + name.substr( cursor );
        // With the 9 added, a limit of 260 means 251 pixels of text. The full name has reached it
        // and the name with one letter less has not, so growth stopped at the first letter that
        // reached the limit.
        EXPECT_GE( Text( shown, LegacyFont::NORMAL ).w() + 9, 260 );
        EXPECT_LT( Text( oneLess, LegacyFont::NORMAL ).w() + 9, 260 );

        // Full, the cursor keys and letters do nothing; Backspace and Delete still edit.
        const std::pair<Script, std::string> cases[] = {
            { key( SDLK_RIGHT ) + key( SDLK_HOME ) + key( SDLK_x ), name },
            { key( SDLK_DELETE ), name.substr( 0, cursor ) + name.substr( cursor + 1 ) },
            { key( SDLK_BACKSPACE ), name.substr( 0, cursor - 1 ) + name.substr( cursor ) },
        };
        for ( const auto & edited : cases ) {
            SCOPED_TRACE( edited.second );
            // The name is filled afresh for each case, so the edits do not build on one another.
            EXPECT_EQ( run( true, fill + edited.first + key( SDLK_RETURN ) ).result, savePath( edited.second + ".sav" ) );
        }
    }

    TEST_F( SelectFileTest, TypedNamesStayFilesOfTheSaveFolder )
    {
        setMapName( "M" );
        world.SetCalendar( 1, 1, 1 );
        Script erase;
        // "M_0001" has six characters and the cursor starts at its end, so six strokes empty the
        // field.
        for ( int i = 0; i < 6; ++i ) {
            erase = erase + key( SDLK_BACKSPACE );
        }
        const norvane::Point ok = at( okButton.x, okButton.y );
        // Every script ends in a name that can be accepted. A refused OK or Return leaves the
        // window open for the letters that follow, so "..a" proves that ".." alone was turned
        // down.
        const std::pair<Script, const char *> cases[] = {
            // The separators type nothing.
            { key( SDLK_SLASH ) + key( SDLK_BACKSLASH ) + typed( "a" ) + key( SDLK_RETURN ), "M_0001a" },
            { key( SDLK_KP_DIVIDE ) + key( SDLK_HOME ) + key( SDLK_SLASH ) + key( SDLK_RETURN ), "M_0001" },
            // Dots or blanks alone are no name: neither OK nor the hotkey accepts them, a letter more does.
            { erase + typed( ".." ) + click( ok ) + key( SDLK_RETURN ) + typed( "a" ) + key( SDLK_RETURN ), "..a" },
            { erase + typed( " . " ) + key( SDLK_RETURN ) + typed( "b" ) + click( ok ), " . b" },
        };
        for ( const auto & typing : cases ) {
            SCOPED_TRACE( typing.second );
            EXPECT_EQ( run( true, typing.first ).result, savePath( std::string( typing.second ) + ".sav" ) );
        }

        // Shifted, the slash key gives a question mark, which is no separator. The window reads the keyboard's state.
        SDL_SetModState( KMOD_LSHIFT );
        // The key event itself carries no modifiers here; the state set above is what turns the
        // slash into a question mark.
        const std::string shifted = run( true, key( SDLK_SLASH ) + key( SDLK_RETURN ) ).result;
        // Reset before the result is compared, because the state is global to SDL and would change
        // the keys of later runs.
        SDL_SetModState( KMOD_NONE );
        EXPECT_EQ( shifted, savePath( "M_0001?.sav" ) );

        // Emptied, the name cannot be accepted; the dialog leaves only by Cancel.
        EXPECT_EQ( run( true, erase + click( ok ) + key( SDLK_RETURN ) + key( SDLK_ESCAPE ) ).result, "" );
    }

    TEST_F( SelectFileTest, ExtensionInAnyCaseIsListedAndAcceptedAsItsOwnFile )
    {
        writeSave( "Game.SAV" );
        writeSave( "other.Sav" );
        // The header holds the standard game type while the extension belongs to another one, so
        // the two do not agree.
        writeSave( "Other.savh", Settings::TYPE_STANDARD );

        const ChooserRun loaded = run( false, Script{ {} } + key( SDLK_RETURN ) );
        // The path keeps the capitals of the file on disk instead of putting the usual extension
        // in place of them.
        EXPECT_EQ( loaded.result, savePath( "Game.SAV" ) );
        ASSERT_GE( loaded.frames.size(), 2U );
        // "Game" stands before "other", and both rows leave out the extension whatever its case.
        EXPECT_TRUE( rowShows( loaded.frames[1], 0, "Game", true ) );
        EXPECT_TRUE( rowShows( loaded.frames[1], 1, "other", false ) );
        EXPECT_TRUE( fieldShows( loaded.frames[1], "Game" ) );

        // A row that was clicked and not edited gives its own file, here with ".Sav".
        EXPECT_EQ( run( true, clickRow( 1 ) + key( SDLK_RETURN ) ).result, savePath( "other.Sav" ) );
        // A name typed to match builds its path from what was typed.
        EXPECT_EQ( run( true, clickRow( 0 ) + key( SDLK_BACKSPACE ) + typed( "e" ) + key( SDLK_RETURN ) ).result, savePath( "Game.sav" ) );
    }

    TEST_F( SelectFileTest, DeletingAsksAndRemovesTheFileAndItsRow )
    {
        writeSave( "First.sav" );
        writeSave( "Second.sav" );

        // No keeps the file; Yes deletes it and the next save becomes current.
        const ChooserRun kept = run( false, key( SDLK_DELETE ) + key( SDLK_ESCAPE ) + key( SDLK_ESCAPE ) );
        EXPECT_EQ( kept.result, "" );
        ASSERT_EQ( kept.boxes.size(), 1U );
        EXPECT_NE( kept.boxes[0].find( "Warning!" ), std::string::npos );
        // The question names the file with its extension, unlike the rows.
        EXPECT_NE( kept.boxes[0].find( "Are you sure you want to delete file:\n \nFirst.sav" ), std::string::npos );
        EXPECT_TRUE( std::filesystem::exists( savePath( "First.sav" ) ) );

        // Return is used twice with different meanings: first it answers the question with Yes,
        // then it accepts the save that has moved up.
        const ChooserRun deleted = run( false, key( SDLK_DELETE ) + key( SDLK_RETURN ) + Script{ {} } + key( SDLK_RETURN ) );
        EXPECT_EQ( deleted.result, savePath( "Second.sav" ) );
        EXPECT_FALSE( std::filesystem::exists( savePath( "First.sav" ) ) );
        // Delete, the answer and the empty step come before frame 3, so it shows the list after
        // the file is gone.
        ASSERT_GE( deleted.frames.size(), 4U );
        EXPECT_TRUE( rowShows( deleted.frames[3], 0, "Second", true ) );
        EXPECT_TRUE( fieldShows( deleted.frames[3], "Second" ) );

        // Deleting the last save leaves nothing to accept.
        const ChooserRun emptied = run( false, key( SDLK_DELETE ) + key( SDLK_RETURN ) + click( at( okButton.x, okButton.y ) ) +
                                                   key( SDLK_RETURN ) + key( SDLK_DELETE ) + key( SDLK_ESCAPE ) );
        EXPECT_EQ( emptied.result, "" );
        // One question for two strokes of Delete: with an empty list the second stroke has nothing
        // to ask about.
        EXPECT_EQ( emptied.boxes.size(), 1U );
        EXPECT_TRUE( Dialog::GetSortedMapsFileInfoList().empty() );
        ASSERT_GE( emptied.frames.size(), 4U );
        EXPECT_TRUE( fieldShows( emptied.frames[3], "" ) );

        // Only the load face deletes.
        writeSave( "Third.sav" );
        // In the save face Delete belongs to the text field, so no question may appear.
        EXPECT_EQ( run( true, clickRow( 0 ) + key( SDLK_DELETE ) + key( SDLK_ESCAPE ) ).boxes.size(), 0U );
        EXPECT_TRUE( std::filesystem::exists( savePath( "Third.sav" ) ) );
    }

    TEST_F( SelectFileTest, DeletionThatFailsKeepsTheRow )
    {
        writeSave( "Stuck.sav" );
        writeSave( "Zed.sav" );
        // The file turns into a folder with something in it while the window is open: no one can unlink that.
        const auto replaceByFolder = []() {
            // The file has to go first, because a folder cannot be made under a name that is still
            // taken.
            std::filesystem::remove( savePath( "Stuck.sav" ) );
            ASSERT_TRUE( kit::makeDirs( savePath( "Stuck.sav" ) ) );
            ASSERT_TRUE( kit::writeFile( savePath( "Stuck.sav/inside" ), { 1 } ) );
        };
        // The hook acts at poll 1, after the list has been read, so the row still stands for the
        // file that was there. The last Return accepts that row and ends the run.
        const ChooserRun failed =
            run( false, Script{ {} } + key( SDLK_DELETE ) + key( SDLK_RETURN ) + Script{ {} } + key( SDLK_RETURN ), 1, replaceByFolder );
        EXPECT_EQ( failed.result, savePath( "Stuck.sav" ) );
        // The reason follows the colon and depends on the system, so the text is compared up to
        // there.
        EXPECT_NE( failed.said.find( "Cannot delete the saved game " + savePath( "Stuck.sav" ) + ": " ), std::string::npos );
        ASSERT_GE( failed.frames.size(), 4U );
        // The row stays current as well as listed, so the next save must not have taken its place.
        EXPECT_TRUE( rowShows( failed.frames[3], 0, "Stuck", true ) );
        EXPECT_TRUE( rowShows( failed.frames[3], 1, "Zed", false ) );
    }

    TEST_F( SelectFileTest, RightButtonExplainsEveryPart )
    {
        writeSave( "Explained.sav", 1, "Twin Rivers" );
        // Escape closes the window after the help box is gone. The point is passed in display
        // coordinates, and the boxes of that run are the answer.
        const auto explain = [this]( const bool save, const norvane::Point & point ) {
            const ChooserRun shown = run( save, rightHold( point ) + key( SDLK_ESCAPE ) );
            EXPECT_EQ( shown.result, "" );
            return shown.boxes;
        };
        // Asks for exactly one box, so a second one opening along with the right one fails too.
        const auto says = []( const std::vector<std::string> & boxes, const std::string & text ) {
            return boxes.size() == 1 && boxes[0].find( text ) != std::string::npos;
        };

        EXPECT_TRUE( says( explain( true, at( cancelButton.x, cancelButton.y ) ), "Exit this menu without doing anything." ) );
        EXPECT_TRUE( says( explain( false, at( cancelButton.x, cancelButton.y ) ), "Cancel" ) );
        EXPECT_TRUE( says( explain( true, at( okButton.x, okButton.y ) ), "Click to save the current game." ) );
        EXPECT_TRUE( says( explain( false, at( okButton.x, okButton.y ) ), "Click to load a previously saved game." ) );

        // Row 0 is the only save. Its box joins the name without extension, the map name from the
        // header and the full path.
        const std::vector<std::string> details = explain( false, at( rowsArea.x + 60, rowTop( 0 ) + 8 ) );
        EXPECT_TRUE( says( details, "Explained\n" ) );
        EXPECT_TRUE( says( details, "Map: Twin Rivers\n\nLocation: " + savePath( "Explained.sav" ) ) );

        // Nothing explains the field, the scroll buttons or the empty rows.
        for ( const norvane::Point & quiet :
              { at( fieldArea.x + 10, fieldArea.y + 8 ), at( 327 + 8, 55 + 9 ), at( rowsArea.x + 60, rowTop( 5 ) + 8 ) } ) {
            // No box at all may open. Row 5 lies in the list but has no save behind it.
            EXPECT_TRUE( explain( false, quiet ).empty() );
        }
    }

    TEST_F( SelectFileTest, OkButtonIsDrawnPressedOnlyWhileEnabled )
    {
        writeSave( "Only.sav" );
        const norvane::Point ok = at( okButton.x, okButton.y );
        // Split into two steps, so that a frame is taken while the button is held down.
        const Script press{ { kit::mouseMotion( ok.x, ok.y ), kit::mouseDown( SDL_BUTTON_LEFT, ok.x, ok.y ) },
                            { kit::mouseUp( SDL_BUTTON_LEFT, ok.x, ok.y ) } };
        const ChooserRun pressed = run( false, Script{ {} } + press );
        EXPECT_EQ( pressed.result, savePath( "Only.sav" ) );
        ASSERT_GE( pressed.frames.size(), 3U );
        // The picture is traced back to the sprite that drew the pixel: sprite 1 of the sheet is
        // the button up and sprite 2 the button pressed.
        EXPECT_TRUE( kit::DecodedPicture( pressed.frames[1] ).at( ok.x, ok.y ).is( ICN::REQUEST, 1 ) );
        EXPECT_TRUE( kit::DecodedPicture( pressed.frames[2] ).at( ok.x, ok.y ).is( ICN::REQUEST, 2 ) );

        // Disabled, with nothing to load, it stays up.
        std::filesystem::remove( savePath( "Only.sav" ) );
        // The list is empty now, so the press does nothing and Escape is needed to end the run.
        const ChooserRun disabled = run( false, Script{ {} } + press + key( SDLK_ESCAPE ) );
        EXPECT_EQ( disabled.result, "" );
        ASSERT_GE( disabled.frames.size(), 3U );
        // Frame 2 is again the one with the mouse button down, the same moment at which the
        // enabled button was drawn pressed.
        EXPECT_FALSE( kit::DecodedPicture( disabled.frames[2] ).at( ok.x, ok.y ).is( ICN::REQUEST, 2 ) );
    }

    TEST_F( SelectFileTest, Gallery )
    {
        // The fixed times are part of the pictures, as the rows show date and hour; a change here
        // changes the checksums.
        const std::pair<const char *, uint32_t> saves[] = {
            { "Autumn_0003.sav", 1700000000U }, { "Broken_Alliance_0012.sav", 1702000000U }, { "Citadel_0040.SAV", 1704000000U },
            { "Dragon_0008.sav", 1706000000U }, { "Eastwind_0101.sav", 1708000000U },        { "Frost_0002.sav", 1710000000U }
        };
        for ( const auto & save : saves ) {
            writeSave( save.first, 1, "Gallery", save.second );
        }
        setMapName( "Broken Alliance" );
        // Day 14 proposes "Broken_Alliance_0014", which is not among the saves, so the save face
        // opens without a current row.
        world.SetCalendar( 14, 2, 1 );
        Game::SetLastSavename( savePath( "Dragon_0008.sav" ) );

        // A key redraws the field with its cursor mark.
        const ChooserRun save = run( true, key( SDLK_END ) + Script{ {} } + key( SDLK_ESCAPE ) );
        const ChooserRun load = run( false, Script{ {} } + key( SDLK_ESCAPE ) );
        // The empty step keeps the question open for a frame; then one Escape answers it and the
        // next leaves the window, so no save is lost.
        const ChooserRun confirm = run( false, key( SDLK_DELETE ) + Script{ {} } + key( SDLK_ESCAPE ) + key( SDLK_ESCAPE ) );
        // A run with too few frames gives a null pointer here instead of reading past the end, and
        // the loop then reports the picture by its name.
        const std::pair<const char *, const norvane::Image *> pictures[] = {
            { "dialog_selectfile_save.png", save.frames.size() > 1 ? &save.frames[1] : nullptr },
            { "dialog_selectfile_load.png", load.frames.size() > 1 ? &load.frames[1] : nullptr },
            { "dialog_selectfile_delete.png", confirm.frames.size() > 2 ? &confirm.frames[2] : nullptr },
        };
        // In the order of the pictures above, since both are read with the same index.
        const uint32_t checksums[] = { 3834031270U, 2751411598U, 3116140092U };

        std::filesystem::create_directories( selectFileGalleryFolder );
        for ( size_t i = 0; i < std::size( pictures ); ++i ) {
            ASSERT_NE( pictures[i].second, nullptr ) << pictures[i].first;
            const std::string path = selectFileGalleryFolder + "/" + pictures[i].first;
            // Written to disk ahead of the checksum test, so the picture is there to be looked at
            // when the numbers differ.
            ASSERT_TRUE( norvane::Save( *pictures[i].second, path ) ) << path;
            const std::vector<uint8_t> pixels = kit::imageLayer( *pictures[i].second );
            // A mismatch does not stop the loop, so the remaining pictures are still saved and
            // checked.
            EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), checksums[i] ) << "see " << path;
        }
    }
} // namespace selectfile_test
