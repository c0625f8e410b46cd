// The resolution chooser driven as a player drives it, poll by poll, on the dummy
// video driver. Lists of a given length and windows that cannot be made come from a
// test engine behind the display; the rest runs on the program's own engine. Every
// run checks that the chooser gives back the cursor and, when the size stays, the
// display as it found them.
#include "dialog_resolution.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL_keyboard.h>
#include <SDL_mouse.h>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "cursor.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "image_tool.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_gamesettings_sheets.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_picture_checks.h"
#include "kit_render_engine.h"
#include "kit_screen.h"
#include "kit_selectfile_sheets.h"
#include "localevent.h"
#include "logging.h"
#include "math_base.h"
#include "pal.h"
#include "program_icon.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "ui_text.h"

namespace resolution_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;
        using Sizes = std::vector<norvane::Size>;

        // Places inside the chooser, from the panel's top-left corner.
        const norvane::Rect rowArea{ 41, 58, 266, 215 };
        // Both tests on this box compare it with the panel in the same coordinates, so 41, 287
        // counts from the panel's corner and not from the display's.
        const norvane::Rect infoBox{ 41, 287, 266, 21 };
        // A point inside the button and not its corner: 34, 315 moved by 40, 12 puts the clicks at
        // 74, 327 on the panel.
        const norvane::Point okayButton{ 34 + 40, 315 + 12 };
        const norvane::Point cancelButton{ 244 + 40, 315 + 12 };
        // The 215 pixels of the row area do not divide evenly by 11, so rows are 19 or 20 pixels
        // apart; rowY() spreads the remainder.
        constexpr int32_t rowCount = 11;

        // Taken when the program starts, before a test moves the working folder.
        const std::string resolutionGalleryFolder = [] {
            // An unset variable and an empty one count the same: both fall through to the
            // "gallery" folder below the working folder at start.
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        // A reference to the one display object, so sizes and pixels read through it are those of
        // the moment of the call.
        norvane::Display & screen()
        {
            return norvane::Display::instance();
        }

        // On a picture of the given size (the display's own by default, which may have changed since the picture was
        // taken).
        norvane::Point panelOrigin( const norvane::Image & picture = screen() )
        {
            // Whole-number halves centre the panel. The default argument is taken anew at each
            // call, so a frame recorded before a size change must be passed in itself: after a
            // change to 800 x 600 the default would give a corner 80 pixels too far right and 60
            // too far down for a 640 x 480 frame.
            return { ( picture.width() - kit::selectFileWindowWidth ) / 2, ( picture.height() - kit::selectFileWindowHeight ) / 2 };
        }

        // Turns a place on the panel into a place on the picture. Scripts use the default picture,
        // frame checks pass the frame they look at.
        norvane::Point on( const int32_t x, const int32_t y, const norvane::Image & picture = screen() )
        {
            return { panelOrigin( picture ).x + x, panelOrigin( picture ).y + y };
        }

        // Multiplying before dividing keeps the rows from drifting: row 1 starts at 58 + 215 / 11
        // = 77 and row 10 at 58 + 2150 / 11 = 253, where ten steps of a rounded 19 would give 248.
        int32_t rowY( const int32_t row )
        {
            return rowArea.y + rowArea.height * row / rowCount;
        }

        // The point is in display coordinates, so panel places go through on() first.
        Script clickAt( const norvane::Point & point )
        {
            return kit::leftClick( point.x, point.y );
        }

        // Aims 8 pixels below the row's top, well inside the 19 pixels of the shortest row. The
        // point is worked out when the script is built, so the script must be built while the
        // display has the size the chooser will open on.
        Script clickRow( const int32_t row )
        {
            return clickAt( on( rowArea.x + 100, rowY( row ) + 8 ) );
        }

        // A script of a single step that holds the whole stroke.
        Script pressKey( const int32_t code )
        {
            return { kit::keyStroke( code ) };
        }

        // The wheel event is given an amount but no place, so the pointer is first moved over the
        // rows in the same step. The view then scrolls under the pointer, and a recorded frame
        // follows each step.
        Script wheelDown()
        {
            const norvane::Point point = on( rowArea.x + 100, rowArea.y + 50 );
            return { { kit::mouseMotion( point.x, point.y ), kit::mouseWheel( 0, -1 ) } };
        }

        // The same wording serves for the rows, the box below them and the error line, which is
        // searched for "800 x 600".
        std::string sizeText( const norvane::Size & size )
        {
            return std::to_string( size.width ) + " x " + std::to_string( size.height );
        }

        // The row shows exactly this size, highlighted or not, on the panel.
        bool rowShowsSize( const norvane::Image & frame, const int32_t row, const norvane::Size & size, const bool current )
        {
            // Yellow letters are what marks the current row, so a wrong highlight fails the check
            // just as a wrong size does.
            const int font = current ? LegacyFont::YELLOW_NORMAL : LegacyFont::NORMAL;
            // The width is measured in the font that is looked for, since the row's text is
            // centred by that width.
            const Text text( sizeText( size ), font );
            const norvane::Point at = on( rowArea.x + ( rowArea.width - text.w() ) / 2, rowY( row ), frame );
            return kit::showsText( frame, sizeText( size ), font, at.x, at.y );
        }

        // The box under the rows holds nothing but the panel.
        bool infoBoxIsEmpty( const norvane::Image & frame )
        {
            // The untouched panel sprite is the reference: a single differing pixel inside the box
            // means that something is drawn there.
            const norvane::Sprite & panel = norvane::AGG::GetICN( ICN::REQBKG, 0 );
            const norvane::Point origin = panelOrigin( frame );
            for ( int32_t y = infoBox.y; y < infoBox.y + infoBox.height; ++y ) {
                for ( int32_t x = infoBox.x; x < infoBox.x + infoBox.width; ++x ) {
                    // Pixels lie row after row, so the index is y times the picture's width plus
                    // x. The frame needs the panel's origin added, while the sprite is indexed
                    // from its own corner with its own width.
                    const size_t shown =
                        static_cast<size_t>( origin.y + y ) * static_cast<size_t>( frame.width() ) + static_cast<size_t>( origin.x + x );
                    if ( frame.image()[shown] !=
                         panel.image()[static_cast<size_t>( y ) * static_cast<size_t>( panel.width() ) + static_cast<size_t>( x )] ) {
                        return false;
                    }
                }
            }
            return true;
        }

        // The text is centred both ways in the box, and is yellow whichever row it was taken from.
        bool infoBoxShows( const norvane::Image & frame, const norvane::Size & size )
        {
            const Text text( sizeText( size ), LegacyFont::YELLOW_NORMAL );
            const norvane::Point at =
                on( infoBox.x + ( infoBox.width - text.w() ) / 2, infoBox.y + ( infoBox.height - text.h() ) / 2, frame );
            return kit::showsText( frame, sizeText( size ), LegacyFont::YELLOW_NORMAL, at.x, at.y );
        }

        // What one run leaves behind for the checks. A frame with index n shows the display after
        // n steps of the script have been handled, so frames[0] is the chooser as it opened. Zero
        // polls means that the chooser returned without asking for input.
        struct ChooserRun
        {
            bool changed{ false };
            std::vector<norvane::Image> frames;
            size_t polls{ 0 };
            std::string said;
        };

        // Members are built in the order of their declaration before SetUp() runs, so the video
        // session exists before the display is resized and is the last to go. Tests install their
        // own engine after SetUp(), which keeps the resize done here out of that engine's log.
        class ResolutionTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                // A fatal failure here makes the test framework skip the test's body, so nothing
                // is drawn without a video driver.
                ASSERT_TRUE( _video.isReady() );
                std::vector<kit::AggEntry> entries = kit::datasetGameSettingsEntries();
                // Both sets go into one list because replace() takes the whole data set at once;
                // the entries are moved, as the source list is not used again.
                for ( kit::AggEntry & entry : kit::datasetDialogEntries() ) {
                    entries.push_back( std::move( entry ) );
                }
                _sheets.replace( entries );
                // Follows the change of sheets and is repeated in TearDown(), so that sprites
                // taken from one data set are not met again under another.
                kit::emptySpriteStore();
                norvane::setGamePalette( kit::datasetPalette() );
                // The tests count on this starting size: it decides which row is current, where
                // the panel lies and what "the same size" means. It also undoes a size that an
                // earlier test switched to.
                screen().resize( 640, 480 );
                Settings::Get().SetEvilInterface( false );
                // The scripts press Return and Escape as the accept and exit hotkeys, so the
                // bindings must be the default ones.
                Game::HotKeysDefaults();
                LocalEvent::Get().PauseCycling();
            }

            void TearDown() override
            {
                // Pairs with the pause in SetUp(), so that cycling does not stay off for tests
                // that come later in the same program.
                LocalEvent::Get().ResumeCycling();
                kit::emptySpriteStore();
            }

            // Runs the chooser with the script; checks that the cursor comes back, and the display too when its size
            // stayed.
            static ChooserRun run( const Script & script )
            {
                // Painted before the copy is taken: on a plain background, a piece of the display
                // left unrestored could go unnoticed.
                paintPattern();
                const norvane::Image before( screen() );
                Cursor & cursor = Cursor::Get();
                // The theme and the hidden state are set to values that the checks below compare
                // with. The chooser has to show the cursor while it is open, so both must really
                // be put back for the run to pass.
                cursor.SetThemes( 0x2000 );
                norvane::cursor().show( false );

                ChooserRun outcome;
                {
                    // The event source lives in this inner block, so it is gone again before the
                    // cursor and the display are compared.
                    kit::DialogEvents events( script );
                    // The capture is ended right after the call, as the test framework allows one
                    // capture of a stream at a time.
                    testing::internal::CaptureStderr();
                    outcome.changed = Dialog::SelectResolution();
                    outcome.said = testing::internal::GetCapturedStderr();
                    outcome.frames = events.frames();
                    outcome.polls = events.polls();
                    // The script has to be enough to close the chooser: a run that is still asking
                    // for input after the last step fails here.
                    EXPECT_EQ( events.overrun(), 0U );
                    // An empty list is allowed because the chooser may return before its first
                    // poll; otherwise the cursor must be visible at that first poll.
                    EXPECT_TRUE( events.cursorVisible().empty() || events.cursorVisible().front() );
                }

                EXPECT_EQ( cursor.Themes(), 0x2000 );
                EXPECT_FALSE( norvane::cursor().isVisible() );
                // After a change of size the old picture has no counterpart to be compared with,
                // so the pixels are checked just when both sides match.
                if ( screen().width() == before.width() && screen().height() == before.height() ) {
                    EXPECT_EQ( kit::imageLayer( screen() ), kit::imageLayer( before ) ) << "the display is not given back";
                }
                return outcome;
            }

            // Neighbouring pixels differ and the values stay within 0 to 250: x = 50, y = 1 gives
            // ( 250 + 11 ) % 251 = 10. The pattern depends on nothing but the coordinates, so
            // painting it twice at one size gives the same picture.
            static void paintPattern()
            {
                for ( int32_t y = 0; y < screen().height(); ++y ) {
                    for ( int32_t x = 0; x < screen().width(); ++x ) {
                        screen().image()[static_cast<size_t>( y ) * static_cast<size_t>( screen().width() ) + static_cast<size_t>( x )] =
                            static_cast<uint8_t>( ( x * 5 + y * 11 ) % 251 );
                    }
                }
            }

            // Sizes fall from 2000 x 1500 in steps of 40 x 30, so the list is widest first and
            // free of duplicates; the eleventh is 1600 x 1200. The display's 640 x 480 would come
            // up as the 35th, so a list of up to 34 leaves it out.
            static Sizes sizesOfCount( const size_t count )
            {
                Sizes sizes;
                for ( size_t i = 0; i < count; ++i ) {
                    sizes.emplace_back( 2000 - static_cast<int32_t>( i ) * 40, 1500 - static_cast<int32_t>( i ) * 30 );
                }
                return sizes;
            }

            kit::VideoSession _video;
            kit::IsolatedRoots _roots;
            // Starts empty and is filled in SetUp(), once the video driver is known to be ready.
            kit::SheetDataSet _sheets{ {} };
            kit::GamePaletteGuard _palette;
        };
    } // namespace

    TEST_F( ResolutionTest, ElevenSizesFillTheViewAndATwelfthScrollsByOneRow )
    {
        struct Case
        {
            size_t count;
            int32_t scrolled;
        };
        // The view can move by the rows that do not fit: 11 - 11 = 0 for the first list, 12 - 11 =
        // 1 for the second.
        for ( const Case & listCase : { Case{ 11, 0 }, Case{ 12, 1 } } ) {
            SCOPED_TRACE( listCase.count );
            const Sizes sizes = sizesOfCount( listCase.count );
            // Made anew for each list, so its log covers a single run.
            const kit::InstalledEngine engine( sizes );
            // Three wheel steps move the view no further than the list allows.
            const ChooserRun shown = run( wheelDown() + wheelDown() + wheelDown() + pressKey( SDLK_ESCAPE ) );
            EXPECT_FALSE( shown.changed );
            // Frame 3 is the one after the third wheel step, so four frames must exist before it
            // is read.
            ASSERT_GE( shown.frames.size(), 4U );
            // The display's size is not listed: the first row is current.
            EXPECT_TRUE( rowShowsSize( shown.frames[0], 0, sizes[0], true ) );
            const norvane::Image & scrolled = shown.frames[3];
            // Scrolling leaves the selection where it was. With 11 sizes the top row is still the
            // current one; with 12 it shows the second size, and the current first one has moved
            // out of view.
            EXPECT_TRUE( rowShowsSize( scrolled, 0, sizes[static_cast<size_t>( listCase.scrolled )], listCase.scrolled == 0 ) );
            EXPECT_TRUE( rowShowsSize( scrolled, 10, sizes[static_cast<size_t>( listCase.scrolled ) + 10], false ) );
            EXPECT_TRUE( engine.log().allocations.empty() );
        }
    }

    TEST_F( ResolutionTest, TheCurrentRowClickedAcceptsAndAnotherRowIsOnlySelected )
    {
        const Sizes sizes{ { 1024, 768 }, { 800, 600 }, { 640, 480 } };
        const kit::InstalledEngine engine( sizes );

        // Two clicks at the same spot: the first makes row 1 current, the second finds it current
        // and accepts it. Both points are computed here, while the display still is 640 x 480.
        const ChooserRun chosen = run( clickRow( 1 ) + clickRow( 1 ) );
        EXPECT_TRUE( chosen.changed );
        ASSERT_GE( chosen.frames.size(), 3U );
        // The display's own size is current at first and shown under the rows.
        EXPECT_TRUE( rowShowsSize( chosen.frames[0], 2, { 640, 480 }, true ) );
        EXPECT_TRUE( infoBoxShows( chosen.frames[0], { 640, 480 } ) );
        // After the first click the row is current and only selected.
        EXPECT_TRUE( rowShowsSize( chosen.frames[2], 1, { 800, 600 }, true ) );
        // The old row must lose its highlight, so that two rows are not shown as current together.
        EXPECT_TRUE( rowShowsSize( chosen.frames[2], 2, { 640, 480 }, false ) );
        EXPECT_TRUE( infoBoxShows( chosen.frames[2], { 800, 600 } ) );

        EXPECT_EQ( screen().width(), 800 );
        EXPECT_EQ( screen().height(), 600 );
        // Exactly one window is made, by the second click. A request on the first click would add
        // another entry here.
        EXPECT_EQ( engine.log().allocations, Sizes( 1, norvane::Size( 800, 600 ) ) );
        // The new window gets the program's icon.
        ASSERT_EQ( engine.log().icons.size(), 1U );
        EXPECT_EQ( kit::imageLayer( engine.log().icons[0] ), kit::imageLayer( norvane::makeProgramIcon() ) );
        EXPECT_EQ( engine.log().icons[0].width(), norvane::programIconSide );
    }

    TEST_F( ResolutionTest, KeepingOrCancellingLeavesTheWindowAlone )
    {
        const Sizes sizes{ { 1024, 768 }, { 800, 600 }, { 640, 480 } };
        // Shared by all the cases below, so the log must stay empty through all of them and not
        // just through the last run.
        const kit::InstalledEngine engine( sizes );
        struct Case
        {
            const char * name;
            Script script;
        };
        // The scripts take their click points from the display as this array is built; that works
        // for the later cases because no case changes the size. Row 2 holds 640 x 480 and is
        // therefore current when the chooser opens.
        const Case cases[] = {
            { "the same size accepted", pressKey( SDLK_RETURN ) },
            { "the same size clicked twice", clickRow( 2 ) },
            { "Okay on the same size", clickAt( on( okayButton.x, okayButton.y ) ) },
            { "the exit hotkey after another row", clickRow( 0 ) + pressKey( SDLK_ESCAPE ) },
            { "Cancel after another row", clickRow( 1 ) + clickAt( on( cancelButton.x, cancelButton.y ) ) },
        };
        for ( const Case & leave : cases ) {
            SCOPED_TRACE( leave.name );
            // The result tells whether the size changed, not how the chooser was left, so
            // accepting the present size gives false just like Cancel.
            EXPECT_FALSE( run( leave.script ).changed );
            EXPECT_EQ( screen().width(), 640 );
            EXPECT_TRUE( engine.log().allocations.empty() );
            EXPECT_TRUE( engine.log().icons.empty() );
        }
    }

    TEST_F( ResolutionTest, RowsRunWidestFirstOnTheProgramsOwnEngine )
    {
        {
            // The inner block limits the test engine's life, so that the second half of the test
            // asks the program's own engine.
            const kit::InstalledEngine engine( { { 1920, 1080 }, { 640, 480 } } );
            const ChooserRun shown = run( pressKey( SDLK_ESCAPE ) );
            ASSERT_FALSE( shown.frames.empty() );
            EXPECT_TRUE( rowShowsSize( shown.frames[0], 0, { 1920, 1080 }, false ) );
            EXPECT_TRUE( rowShowsSize( shown.frames[0], 1, { 640, 480 }, true ) );
        }

        // The list is fetched separately from the chooser, and the rows must then follow it in the
        // same order.
        const Sizes offered = norvane::engine().getAvailableResolutions();
        ASSERT_GE( offered.size(), 2U );
        const ChooserRun shown = run( pressKey( SDLK_ESCAPE ) );
        ASSERT_FALSE( shown.frames.empty() );
        // Without scrolling, at most the first 11 sizes can be seen.
        for ( size_t row = 0; row < offered.size() && row < rowCount; ++row ) {
            SCOPED_TRACE( row );
            if ( row > 0 ) {
                // Strictly falling order, by width and then by height, so a size listed twice
                // fails as well: 1280 x 1024 has to come before 1280 x 720.
                EXPECT_TRUE( offered[row - 1].width > offered[row].width ||
                             ( offered[row - 1].width == offered[row].width && offered[row - 1].height > offered[row].height ) );
            }
            EXPECT_TRUE(
                rowShowsSize( shown.frames[0], static_cast<int32_t>( row ), offered[row], offered[row] == norvane::Size( 640, 480 ) ) );
        }
    }

    TEST_F( ResolutionTest, WithoutTheDisplaysSizeTheFirstRowIsCurrentAndTheBoxStaysEmpty )
    {
        const Sizes sizes{ { 1024, 768 }, { 800, 600 } };
        const kit::InstalledEngine engine( sizes );
        // After the empty step Down selects row 1, which frame 2 shows. Up then goes back to row
        // 0, so Return accepts 1024 x 768 although the display's size was never in the list.
        const ChooserRun chosen = run( Script{ {} } + pressKey( SDLK_DOWN ) + pressKey( SDLK_UP ) + pressKey( SDLK_RETURN ) );
        EXPECT_TRUE( chosen.changed );
        ASSERT_GE( chosen.frames.size(), 3U );
        EXPECT_TRUE( rowShowsSize( chosen.frames[0], 0, { 1024, 768 }, true ) );
        // The first row is highlighted without being a choice yet; the box gets a text once the
        // selection moves.
        EXPECT_TRUE( infoBoxIsEmpty( chosen.frames[0] ) );
        EXPECT_TRUE( rowShowsSize( chosen.frames[2], 1, { 800, 600 }, true ) );
        EXPECT_TRUE( infoBoxShows( chosen.frames[2], { 800, 600 } ) );
        EXPECT_EQ( engine.log().allocations, Sizes( 1, norvane::Size( 1024, 768 ) ) );
        EXPECT_EQ( screen().width(), 1024 );
    }

    TEST_F( ResolutionTest, NoListShowsNothing )
    {
        for ( const Sizes & sizes : { Sizes{} } ) {
            const kit::InstalledEngine engine( sizes );
            const ChooserRun shown = run( pressKey( SDLK_RETURN ) + pressKey( SDLK_RETURN ) );
            EXPECT_FALSE( shown.changed );
            // The chooser returns before its first poll, so neither Return in the script is ever
            // read.
            EXPECT_EQ( shown.polls, 0U );
            EXPECT_TRUE( engine.log().allocations.empty() );
        }
    }

    TEST_F( ResolutionTest, ASizeTheEngineCannotShowIsTakenBack )
    {
        // The second list names the sizes for which this engine fails to make a window; 800 x 600
        // is offered all the same.
        const kit::InstalledEngine engine( { { 1024, 768 }, { 800, 600 }, { 640, 480 } }, { { 800, 600 } } );
        // run() paints the same pattern again at the same size, so this copy also equals the
        // display as it was when the chooser opened.
        paintPattern();
        const norvane::Image before( screen() );
        const ChooserRun tried = run( clickRow( 1 ) + pressKey( SDLK_RETURN ) );
        EXPECT_FALSE( tried.changed );
        EXPECT_EQ( screen().width(), 640 );
        EXPECT_EQ( screen().height(), 480 );
        EXPECT_EQ( kit::imageLayer( screen() ), kit::imageLayer( before ) );
        // The failed attempt is logged too, and the second entry is the way back to the old size.
        EXPECT_EQ( engine.log().allocations, ( Sizes{ { 800, 600 }, { 640, 480 } } ) );
        EXPECT_NE( tried.said.find( "800 x 600" ), std::string::npos ) << tried.said;
        // The window it is back in still gets the icon.
        EXPECT_EQ( engine.log().icons.size(), 1U );
    }

    TEST_F( ResolutionTest, HelpShowsWhileTheRightButtonIsHeld )
    {
        const kit::InstalledEngine engine( { { 800, 600 }, { 640, 480 } } );
        // Press and release are separate steps, so the help box is open between them and the
        // release closes it.
        const auto rightHold = []( const norvane::Point & point ) {
            return Script{ { kit::mouseMotion( point.x, point.y ), kit::mouseDown( SDL_BUTTON_RIGHT, point.x, point.y ) },
                           { kit::mouseUp( SDL_BUTTON_RIGHT, point.x, point.y ) } };
        };
        // In this mode the boxes write their text to the error stream, which run() captures. It is
        // switched off again ahead of the assertions, since a failed one would leave the test at
        // once.
        Logging::setTextSupportMode( true );
        const ChooserRun shown = run( rightHold( on( cancelButton.x, cancelButton.y ) ) + rightHold( on( okayButton.x, okayButton.y ) ) +
                                      pressKey( SDLK_ESCAPE ) );
        Logging::setTextSupportMode( false );
        const std::vector<std::string> boxes = kit::boxesSaid( shown.said );
        ASSERT_EQ( boxes.size(), 2U ) << shown.said;
        // Searching backwards from position 0 can match nowhere but at the start, so this asks
        // whether the box begins with its title.
        EXPECT_EQ( boxes[0].rfind( "Cancel", 0 ), 0U ) << boxes[0];
        EXPECT_NE( boxes[0].find( "Exit this menu without doing anything." ), std::string::npos );
        EXPECT_EQ( boxes[1].rfind( "Okay", 0 ), 0U ) << boxes[1];
        EXPECT_NE( boxes[1].find( "Click to apply the selected resolution." ), std::string::npos );
        EXPECT_FALSE( shown.changed );
    }

    // A long list scrolled down, written under "gallery/" for people to look at and checked against the checksum of its
    // pixels.
    TEST_F( ResolutionTest, Gallery )
    {
        const std::map<std::string, uint32_t> checksums{ { "resolution_scrolled.png", 3300000197U } };
        // Of 20 sizes 11 fit, which leaves 9 rows to scroll, more than the three wheel steps use
        // up.
        const kit::InstalledEngine engine( sizesOfCount( 20 ) );
        const ChooserRun shown = run( wheelDown() + wheelDown() + wheelDown() + pressKey( SDLK_DOWN ) + pressKey( SDLK_ESCAPE ) );
        ASSERT_GE( shown.frames.size(), 5U );

        const std::string & galleryFolder = resolutionGalleryFolder;
        std::filesystem::create_directories( galleryFolder );
        const norvane::Point origin = panelOrigin();
        // Takes in a strip of 16 pixels of the display to the left of the panel and another below
        // it; the top and the right side end with the panel. The chooser was cancelled, so the
        // display still has the frame's size and gives the right origin.
        const norvane::Image picture =
            norvane::Crop( shown.frames[4], origin.x - 16, origin.y, kit::selectFileWindowWidth + 16, kit::selectFileWindowHeight + 16 );
        const std::string path = galleryFolder + "/resolution_scrolled.png";
        // Saved before the checksum is compared, so that a picture that does not match can be
        // looked at.
        ASSERT_TRUE( norvane::Save( picture, path ) ) << path;
        // The checksum covers the picture's own pixel bytes and not the PNG file, so the way the
        // file is packed has no effect on it.
        const std::vector<uint8_t> pixels = kit::imageLayer( picture );
        EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), checksums.at( "resolution_scrolled.png" ) ) << "see " << path;
    }
} // namespace resolution_test
