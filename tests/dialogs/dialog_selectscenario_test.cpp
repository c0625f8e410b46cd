// The scenario chooser run through its real input loop on a display larger than the
// dialog: filters, selection, scrolling and acceptance driven by keys, wheel, clicks and
// hotkeys, help pop-ups read from their echo in text support mode, icons read back from
// the coded frames of the data set's sheets. Every run must leave the display and the
// cursor as it found them and draw nothing outside the dialog's saved area. A gallery of
// the chooser under each filter with its pop-ups, and a walk over the maps folder of the
// data set, close the file.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <SDL_keycode.h>
#include <SDL_mouse.h>
#include <gtest/gtest.h>

#include "agg.h"
#include "color.h"
#include "cursor.h"
#include "dialog_selectscenario.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "image_tool.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_picture_checks.h"
#include "kit_scenario_sheets.h"
#include "kit_screen.h"
#include "localevent.h"
#include "logging.h"
#include "maps_fileinfo.h"
#include "pal.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "ui_text.h"

namespace scenario_test {
    namespace {
        using Polls = std::vector<std::vector<SDL_Event>>;

        // Larger than the dialog on every side, so there is a margin around it where stray drawing
        // shows. run() multiplies these two for its pixel count, so they must match the size
        // SetUp() gives the display.
        constexpr int32_t displayWidth = 800;
        constexpr int32_t displayHeight = 600;
        // Never a colour of a coded frame: what shows it was not drawn on.
        constexpr uint8_t backdrop = 0;
        // A battle cursor, hidden: what the chooser finds and must leave.
        constexpr int outsideTheme = 0x2003;

        // Top left corner of a background centred on the display. The positions used by the tests
        // are measured from here, so a test reads in the dialog's own coordinates.
        const norvane::Point origin{ ( displayWidth - kit::scenarioBackgroundWidth ) / 2,
                                     ( displayHeight - kit::scenarioBackgroundHeight ) / 2 };
        // The background and its shadow 16 pixels to the left and below.
        const norvane::Rect savedArea{ origin.x - 16, origin.y, kit::scenarioBackgroundWidth + 16, kit::scenarioBackgroundHeight + 16 };

        // Turns a place inside the dialog into a place on the display. Values that already hold
        // the origin, such as rowTop(), must have it taken off before they go in.
        norvane::Point at( const int32_t x, const int32_t y )
        {
            return { origin.x + x, origin.y + y };
        }

        // Nine rows share 175 pixels, which does not divide evenly. Multiplying before dividing
        // spreads the remainder: rows 1, 2 and 3 start 19, 38 and 58 pixels below row 0, and row 8
        // starts 155 below. A fixed height of 19 would put row 8 at 152.
        int32_t rowTop( const int32_t row )
        {
            return origin.y + 55 + row * 175 / 9;
        }

        // Inside the name column of a row.
        norvane::Point rowPoint( const int32_t row )
        {
            return { origin.x + 150, rowTop( row ) + 8 };
        }

        // The filter buttons: small, medium, large, extra large, all.
        const int32_t filterX[] = { 37, 99, 161, 223, 285 };
        // Runs parallel to filterX: one index means the same filter in both. The order also feeds
        // the frame numbers of the buttons, 9 + 2 * filter, so it cannot change on its own.
        const int32_t filterKeys[] = { SDLK_s, SDLK_m, SDLK_l, SDLK_x, SDLK_a };

        // The middle of a filter button, used both to press it and to ask which frame was drawn
        // there.
        norvane::Point filterPoint( const size_t filter )
        {
            return at( filterX[filter] + kit::scenarioFilterWidth / 2, 22 + kit::scenarioFilterHeight / 2 );
        }

        // Scripts are lists of polls, each poll a list of events, and are joined with +. A click
        // adds whatever number of polls the kit makes of it, so tests that need exact poll numbers
        // count script.size().
        Polls click( const norvane::Point & point )
        {
            return kit::leftClick( point.x, point.y );
        }

        // The whole keystroke sits in a single poll, so one key moves a script on by exactly one
        // poll. The gallery's frame numbers rest on this.
        Polls key( const int32_t code )
        {
            return { kit::keyStroke( code ) };
        }

        // Press and release lie in two separate polls. The pop-up is therefore on the screen when
        // the second poll begins, and the frame of that poll shows it.
        Polls rightHold( const norvane::Point & point )
        {
            return { { kit::mouseMotion( point.x, point.y ), kit::mouseDown( SDL_BUTTON_RIGHT, point.x, point.y ) },
                     { kit::mouseUp( SDL_BUTTON_RIGHT, point.x, point.y ) } };
        }

        // One notch per poll, with the pointer placed again each time. Positive steps scroll up
        // and negative ones down; -3 makes three polls of one notch down each, and 0 makes an
        // empty script.
        Polls wheel( const norvane::Point & point, const int32_t steps )
        {
            Polls polls;
            for ( int32_t i = 0; i < std::abs( steps ); ++i ) {
                polls.push_back( { kit::mouseMotion( point.x, point.y ), kit::mouseWheel( 0, steps > 0 ? 1 : -1 ) } );
            }
            return polls;
        }

        // The three pieces most scripts end with: Enter accepts, Escape leaves without a result,
        // and a pause is one poll without events, which lets the loop go round once with no input.
        const Polls enter = key( SDLK_RETURN );
        const Polls escape = key( SDLK_ESCAPE );
        const Polls pause = { {} };

        // Fills in what the list and the details show and leaves the conditions and the version at
        // their defaults for a test to set. The two kingdom colours decide the players icon, frame
        // 21, which the odd size test looks for.
        Maps::FileInfo mapOf( const std::string & name, const std::string & file, const uint16_t width, const uint16_t height )
        {
            Maps::FileInfo info;
            info.name = name;
            info.file = file;
            info.width = width;
            info.height = height;
            info.difficulty = 1;
            info.kingdomColors = Color::BLUE | Color::RED;
            info.description = "The tale of " + name + ".";
            return info;
        }

        // The file takes its base name from the map's name, so "Small 05" becomes "/maps/Small
        // 05.mp2". Tests that need name and file to differ use mapOf() or replace the file
        // afterwards.
        Maps::FileInfo squareMap( const std::string & name, const uint16_t side )
        {
            return mapOf( name, "/maps/" + name + ".mp2", side, side );
        }

        // Notes the cursor's theme as each poll begins.
        class ThemedEvents : public kit::DialogEvents
        {
        public:
            explicit ThemedEvents( Polls polls ) : DialogEvents( std::move( polls ) ) {}

            // The loop calls this once per event until it returns false, which ends the poll. The
            // theme is noted only on the first of those calls, so themes() gets one entry per
            // poll, even for a poll with no events.
            bool poll( SDL_Event & event ) override
            {
                if ( !_inPoll ) {
                    _inPoll = true;
                    _themes.push_back( Cursor::Get().Themes() );
                }
                if ( DialogEvents::poll( event ) ) {
                    return true;
                }
                _inPoll = false;
                return false;
            }

            const std::vector<int> & themes() const { return _themes; }

        private:
            // True from the first call of a poll until the call that finds no more events; the
            // next call then counts as a new poll.
            bool _inPoll{ false };
            std::vector<int> _themes;
        };

        // What one run of the chooser left behind. The frames are in poll order, each taken before
        // the events of its poll have had their effect, so the effect of poll n is seen in frame n
        // + 1.
        struct Shown
        {
            // Points into the list given to run(), or is null. It may be used only while that list
            // lives, so a test that passes a temporary list must not follow it.
            const Maps::FileInfo * result{ nullptr };
            std::vector<norvane::Image> frames;
            std::vector<std::string> boxes;
        };

        // Nothing outside the saved area differs from the backdrop.
        bool onlyTheDialogDrawn( const norvane::Image & picture )
        {
            // Compares colour indices pixel by pixel and stops at the first one that differs. The
            // saved area is left out as a whole, since the dialog and its shadow may draw anywhere
            // in it.
            for ( int32_t y = 0; y < picture.height(); ++y ) {
                for ( int32_t x = 0; x < picture.width(); ++x ) {
                    if ( !savedArea.contains( { x, y } ) && picture.image()[y * picture.width() + x] != backdrop ) {
                        return false;
                    }
                }
            }
            return true;
        }

        // The row shows the name, in yellow when it is the current row.
        bool showsRowName( const norvane::Image & picture, const int32_t row, const std::string & name, const bool current )
        {
            const norvane::Text text( name,
                                      { norvane::FontSize::NORMAL, current ? norvane::FontColor::YELLOW : norvane::FontColor::WHITE } );
            // An empty name has no width, so the image is kept at least one pixel wide.
            norvane::Image alone( std::max( text.width(), 1 ), text.height() );
            alone.reset();
            text.draw( 0, 0, alone );
            return kit::showsDrawing( picture, alone, origin.x + 55 + 48, rowTop( row ) + 4 );
        }

        // The selected map's name, centred above the details.
        bool showsSelectedName( const norvane::Image & picture, const std::string & name )
        {
            // The name is centred on x = 190 of the dialog: a text 80 pixels wide starts at 150.
            // The halving rounds down, and a position one pixel off would fail the comparison.
            return kit::showsText( picture, name, LegacyFont::NORMAL, origin.x + 190 - Text( name, LegacyFont::NORMAL ).w() / 2,
                                   origin.y + 265 );
        }

        // The first line of every box: its header, or its body for a box without one.
        std::vector<std::string> headlines( const std::vector<std::string> & boxes )
        {
            // A box without a line break is taken whole, because find() then gives npos and
            // substr() runs to the end.
            std::vector<std::string> lines;
            for ( const std::string & box : boxes ) {
                lines.push_back( box.substr( 0, box.find( '\n' ) ) );
            }
            return lines;
        }

        // Sets up a display, a data set of sheets and known settings for each test, and puts the
        // settings back afterwards. Tests normally go through run(), which drives the chooser with
        // a script and makes the checks common to every run, after chooseFilter() has fixed the
        // filter the chooser remembers from one opening to the next.
        class ScenarioChooserTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                // A failed assertion here skips the body of the test, but TearDown() still runs,
                // so it must cope with a half-finished SetUp().
                ASSERT_TRUE( _session.isReady() );
                norvane::Display::instance().resize( displayWidth, displayHeight );
                // The "N" icon takes the colour nearest to its own in the data set's palette.
                norvane::setGamePalette( kit::datasetPalette() );
                // The frame numbers and checksums belong to the good interface. The player's
                // choice is kept here and put back in TearDown().
                _evil = Settings::Get().ExtGameEvilInterface();
                Settings::Get().SetEvilInterface( false );
                Game::HotKeysDefaults();
                // Stays paused for the whole test; TearDown() holds the matching call.
                LocalEvent::Get().PauseCycling();
                // In this mode a dialog echoes its text to stderr. run() captures that stream, and
                // it is the only source of the pop-up texts.
                Logging::setTextSupportMode( true );
                // With a blank current map the chooser starts on the first map of its list, so a
                // test that says nothing about the current map can count rows from 0.
                Settings::Get().SetCurrentFileInfo( Maps::FileInfo() );
            }

            // Undoes SetUp(). The members are destroyed only after this returns, so the session
            // and the sheets are still there while the display is resized and the sprite store
            // emptied.
            void TearDown() override
            {
                Logging::setTextSupportMode( false );
                LocalEvent::Get().ResumeCycling();
                Settings::Get().SetEvilInterface( _evil );
                Settings::Get().SetCurrentFileInfo( _savedInfo );
                norvane::Display::instance().resize( 640, 480 );
                kit::emptySpriteStore();
            }

            // Runs the chooser with the script on a plain display under a hidden battle cursor, and checks that it used
            // the script up, showed the cursor meanwhile, drew nothing outside its area and put the display and the
            // cursor back.
            Shown run( const std::vector<Maps::FileInfo> & maps, const Polls & polls, const std::string & name )
            {
                norvane::Display & display = norvane::Display::instance();
                // One known colour everywhere makes each pixel drawn outside the dialog stand out,
                // and the copy taken next is what the display must look like again at the end.
                display.fill( backdrop );
                norvane::Image before( display.width(), display.height() );
                norvane::Copy( display, before );
                // A theme other than the pointer and a hidden cursor: a chooser that forgot to put
                // either back would be noticed, which the usual visible pointer would not show.
                Cursor::Get().SetThemes( outsideTheme );
                norvane::cursor().show( false );

                Shown shown;
                {
                    // The scripted events live only in this block, so the frames have to be copied
                    // out before it ends. The checks on the restored cursor and display come after
                    // the script is gone.
                    ThemedEvents events( polls );
                    // The capture must be closed by GetCapturedStderr() before another one starts,
                    // so it spans just the call of the chooser.
                    testing::internal::CaptureStderr();
                    shown.result = Dialog::SelectScenario( maps );
                    shown.boxes = kit::boxesSaid( testing::internal::GetCapturedStderr() );
                    shown.frames = events.frames();
                    // Together these two lines demand that the script fits exactly: the loop
                    // neither asked for more polls than it was given nor closed with some left
                    // over. A click that accepts too early is caught here. The checks are EXPECT
                    // and not ASSERT because ASSERT can only be used in a function that returns
                    // void.
                    EXPECT_EQ( events.overrun(), 0u ) << name;
                    EXPECT_EQ( events.polls(), polls.size() ) << name;
                    // The test for an empty list comes first, since front() on an empty vector is
                    // undefined.
                    EXPECT_TRUE( !events.cursorVisible().empty() && events.cursorVisible().front() ) << name;
                    // The plain pointer all along; a pop-up held by the right button only hides it.
                    for ( size_t i = 0; i < events.themes().size(); ++i ) {
                        EXPECT_EQ( events.themes()[i], Cursor::POINTER ) << name << " poll " << i;
                    }
                }
                for ( size_t i = 0; i < shown.frames.size(); ++i ) {
                    // Every frame is checked, pop-ups included, so these must stay inside the
                    // dialog's saved area as well.
                    EXPECT_TRUE( onlyTheDialogDrawn( shown.frames[i] ) ) << name << " poll " << i;
                }

                EXPECT_EQ( Cursor::Get().Themes(), outsideTheme ) << name;
                EXPECT_FALSE( norvane::cursor().isVisible() ) << name;
                // All 480000 pixels are compared, the dialog's own area included, so what it
                // covered must have come back exactly.
                EXPECT_TRUE( std::equal( before.image(), before.image() + displayWidth * displayHeight, display.image() ) ) << name;
                return shown;
            }

            // Leaves the remembered filter on the one of the key.
            void chooseFilter( const int32_t filterKey )
            {
                // One map of each size, so whichever key is pressed finds a map. With an empty
                // size a message box would open and take the Escape meant for the chooser.
                const std::vector<Maps::FileInfo> one{ squareMap( "S", 36 ), squareMap( "M", 72 ), squareMap( "L", 108 ),
                                                       squareMap( "X", 144 ) };
                // Leaving with Escape gives no map but keeps the filter for the next opening, and
                // the tests rely on that.
                run( one, key( filterKey ) + escape, "choosing the filter" );
            }

            // Members are built in this order and destroyed in reverse, so the session is there
            // before the sheets and outlives them.
            kit::VideoSession _session;
            kit::SheetDataSet _sheets{ kit::datasetScenarioEntries() };
            // Covers the change of palette made in SetUp().
            kit::GamePaletteGuard _palette;
            // Read while the fixture is being built, before SetUp() blanks the current map.
            const Maps::FileInfo _savedInfo{ Settings::Get().CurrentFileInfo() };
            bool _evil{ false };
        };

        // Gives the place of the result in the caller's list, or maps.size() when it is null or
        // points elsewhere. The two failures look alike, so a test that must tell them apart
        // checks for null as well.
        size_t indexIn( const std::vector<Maps::FileInfo> & maps, const Maps::FileInfo * result )
        {
            if ( result == nullptr || result < maps.data() || result >= maps.data() + maps.size() ) {
                return maps.size();
            }
            return static_cast<size_t>( result - maps.data() );
        }
    } // namespace

    // Does not use run(), which expects at least one poll with the cursor shown. With no maps the
    // chooser has to return before its input loop, hence zero polls.
    TEST_F( ScenarioChooserTest, AnEmptyListReturnsNullAndDrawsNothing )
    {
        norvane::Display & display = norvane::Display::instance();
        display.fill( backdrop );
        kit::DialogEvents events;
        EXPECT_EQ( Dialog::SelectScenario( {} ), nullptr );
        EXPECT_EQ( events.polls(), 0u );
        EXPECT_TRUE( onlyTheDialogDrawn( display ) );
        // Stronger than the line above, which leaves out the dialog's area: here not one pixel of
        // the display may have changed.
        EXPECT_TRUE( std::all_of( display.image(), display.image() + displayWidth * displayHeight,
                                  []( const uint8_t pixel ) { return pixel == backdrop; } ) );
    }

    // Thirty medium maps with small ones among them: the medium filter's list holds the medium maps in input order.
    TEST_F( ScenarioChooserTest, OpeningKeepsTheFilterAndSelectsTheCurrentMapInView )
    {
        std::vector<Maps::FileInfo> maps;
        for ( int i = 0; i < 30; ++i ) {
            const std::string number = ( i < 10 ? "0" : "" ) + std::to_string( i );
            maps.push_back( squareMap( "Medium " + number, 72 ) );
            // A short base name replaces the one squareMap() made, so the cases below can change
            // the name and the base name independently.
            maps.back().file = "/maps/m" + number + ".mp2";
            // The small maps shift the medium ones: "Medium 20" is at index 24 of this vector but
            // at index 20 of the medium list. A chooser that mixed up the two indices would select
            // the wrong map.
            if ( i % 5 == 0 ) {
                maps.push_back( squareMap( "Small " + number, 36 ) );
            }
        }
        // Two maps of one name in the medium list, told apart by their files' base names.
        maps.push_back( mapOf( "Twin", "/maps/first.mp2", 72, 72 ) );
        maps.push_back( mapOf( "Twin", "/maps/second.mp2", 72, 72 ) );

        // One opening: the current map in the settings, then the name and file expected to be
        // selected, and the name expected in the top row.
        struct Case
        {
            const char * name;
            Maps::FileInfo current;
            const char * selected;
            const char * file;
            const char * top;
        };
        // A current map is found when both its name and the base name of its file match; the
        // folder does not count. With nine rows, index 20 as the last row puts index 12 on top,
        // and the second twin, at index 31, puts 23 on top. Index 3 is in view anyway, so the list
        // stays at 0. Without a match the first map is selected.
        const Case cases[] = {
            { "the current map in another folder", mapOf( "Medium 20", "/elsewhere/m20.mp2", 72, 72 ), "Medium 20", "/maps/m20.mp2",
              "Medium 12" },
            { "another name", mapOf( "Medium 99", "/maps/m20.mp2", 72, 72 ), "Medium 00", "/maps/m00.mp2", "Medium 00" },
            { "another base name", mapOf( "Medium 20", "/maps/m21.mp2", 72, 72 ), "Medium 00", "/maps/m00.mp2", "Medium 00" },
            { "a map in the first rows", mapOf( "Medium 03", "m03.mp2", 72, 72 ), "Medium 03", "/maps/m03.mp2", "Medium 00" },
            { "the second of two maps of one name", mapOf( "Twin", "C:/other/second.mp2", 72, 72 ), "Twin", "/maps/second.mp2",
              "Medium 23" },
            { "a small map under the medium filter", mapOf( "Small 05", "/maps/Small 05.mp2", 36, 36 ), "Medium 00", "/maps/m00.mp2",
              "Medium 00" },
        };

        for ( const Case & c : cases ) {
            // Set again for each case, so that no case depends on the filter the one before it
            // left.
            chooseFilter( SDLK_m );
            Settings::Get().SetCurrentFileInfo( c.current );
            // The chooser changes no setting: the current map stays the same through both openings.
            const Shown first = run( maps, escape, c.name );
            EXPECT_EQ( first.result, nullptr ) << c.name;
            const Shown shown = run( maps, pause + enter, c.name );
            // Enter with no other input returns the map selected on opening. The result is
            // asserted before it is followed, because a null pointer would end the whole program.
            ASSERT_NE( shown.result, nullptr ) << c.name;
            EXPECT_LT( indexIn( maps, shown.result ), maps.size() ) << c.name;
            EXPECT_EQ( shown.result->name, c.selected ) << c.name;
            EXPECT_EQ( shown.result->file, c.file ) << c.name;
            EXPECT_EQ( Settings::Get().CurrentFileInfo().file, c.current.file ) << c.name;

            ASSERT_FALSE( shown.frames.empty() );
            const norvane::Image & picture = shown.frames.front();
            // The top row is yellow only when it is itself the selected map: white for "Medium 12"
            // with 20 selected, yellow for "Medium 00".
            EXPECT_TRUE( showsRowName( picture, 0, c.top, std::string( c.top ) == c.selected ) ) << c.name;
            EXPECT_TRUE( showsSelectedName( picture, c.selected ) ) << c.name;
            // The medium button stands pressed, the others released.
            const kit::DecodedPicture decoded( picture );
            for ( size_t filter = 0; filter < 5; ++filter ) {
                const norvane::Point place = filterPoint( filter );
                // Each button has two frames in a row, released and then pressed. Released small,
                // medium and large are 9, 11 and 13; the pressed medium button is 9 + 2 + 1 = 12.
                const uint32_t frame = static_cast<uint32_t>( 9 + 2 * filter + ( filter == 1 ? 1 : 0 ) );
                EXPECT_TRUE( decoded.at( place.x, place.y ).is( ICN::REQUESTS, frame ) ) << c.name << " filter " << filter;
            }
        }
        // The current map at index 20 of the 30 medium maps is the last row of a window from 12.
        chooseFilter( SDLK_m );
        Settings::Get().SetCurrentFileInfo( mapOf( "Medium 20", "m20.mp2", 72, 72 ) );
        const Shown shown = run( maps, pause + enter, "the view" );
        ASSERT_FALSE( shown.frames.empty() );
        EXPECT_TRUE( showsRowName( shown.frames.front(), 8, "Medium 20", true ) );
        EXPECT_TRUE( showsRowName( shown.frames.front(), 7, "Medium 19", false ) );
    }

    TEST_F( ScenarioChooserTest, FiltersByKeyAndButtonStartAtTheirFirstMap )
    {
        // A map 72 wide but 36 high is medium by its width; a map of 50 x 50 only counts among all maps.
        const std::vector<Maps::FileInfo> maps{
            squareMap( "Odd", 50 ),      squareMap( "Small A", 36 ),  mapOf( "Wide", "/maps/wide.mp2", 72, 36 ),
            squareMap( "Medium A", 72 ), squareMap( "Large A", 108 ), squareMap( "Huge A", 144 ),
            squareMap( "Small B", 36 ),  squareMap( "Medium B", 72 )
        };
        // Indexed like the filter buttons. The second list holds null where a filter has a single
        // map; Down must then stay on that map.
        const char * firsts[] = { "Small A", "Wide", "Large A", "Huge A", "Odd" };
        const char * seconds[] = { "Small B", "Medium A", nullptr, nullptr, "Small A" };

        for ( size_t filter = 0; filter < 5; ++filter ) {
            for ( const bool byKey : { true, false } ) {
                const std::string name = std::string( firsts[filter] ) + ( byKey ? " by key" : " by button" );
                // Starting from all maps makes the four size filters a real change. For the last
                // filter the choice repeats the active one.
                chooseFilter( SDLK_a );
                const Polls choose = byKey ? key( filterKeys[filter] ) : click( filterPoint( filter ) );
                // Down moves to the second map where there is one; the filter's list decides which that is.
                const Shown shown = run( maps, choose + key( SDLK_DOWN ) + enter, name );
                const char * expected = seconds[filter] != nullptr ? seconds[filter] : firsts[filter];
                ASSERT_NE( shown.result, nullptr ) << name;
                EXPECT_EQ( shown.result->name, expected ) << name;
                EXPECT_LT( indexIn( maps, shown.result ), maps.size() ) << name;
                // A box here would mean the filter was taken for an empty one.
                EXPECT_TRUE( shown.boxes.empty() ) << name;

                // The next opening starts on that filter.
                const Shown again = run( maps, enter, name + ", opened again" );
                ASSERT_NE( again.result, nullptr ) << name;
                // Expects the first map although the second was accepted before: the filter is
                // remembered, the selected map is not, and the current map in the settings is
                // still blank.
                EXPECT_EQ( again.result->name, firsts[filter] ) << name;
            }
        }
    }

    TEST_F( ScenarioChooserTest, ChoosingTheActiveFilterAgainGoesBackToTheFirstMap )
    {
        const std::vector<Maps::FileInfo> maps{ squareMap( "Medium A", 72 ), squareMap( "Small A", 36 ), squareMap( "Medium B", 72 ),
                                                squareMap( "Medium C", 72 ) };
        struct Case
        {
            const char * name;
            int32_t filterKey;
            Polls script;
            const char * expected;
        };
        // The selection is moved off the first map before the filter is chosen again. Among all
        // maps two steps down reach "Medium B"; in the medium list row 2 is "Medium C". The last
        // case leaves the second choice out and ends on "Medium C", which shows that the moves do
        // work and that the filter is what undoes them.
        const Case cases[] = {
            { "all maps by key", SDLK_a, key( SDLK_DOWN ) + key( SDLK_DOWN ) + key( SDLK_a ) + enter, "Medium A" },
            { "medium by key", SDLK_m, key( SDLK_DOWN ) + key( SDLK_m ) + enter, "Medium A" },
            { "medium by button", SDLK_m, click( rowPoint( 2 ) ) + click( filterPoint( 1 ) ) + enter, "Medium A" },
            { "without choosing again", SDLK_m, click( rowPoint( 2 ) ) + enter, "Medium C" },
        };
        for ( const Case & c : cases ) {
            chooseFilter( c.filterKey );
            const Shown shown = run( maps, c.script, c.name );
            ASSERT_NE( shown.result, nullptr ) << c.name;
            EXPECT_EQ( shown.result->name, c.expected ) << c.name;
        }
    }

    TEST_F( ScenarioChooserTest, AnEmptySizeSaysSoAndChangesNothing )
    {
        const std::vector<Maps::FileInfo> maps{ squareMap( "Small A", 36 ), squareMap( "Medium A", 72 ), squareMap( "Medium B", 72 ),
                                                squareMap( "Odd", 50 ) };
        for ( const int32_t emptyKey : { SDLK_l, SDLK_x } ) {
            chooseFilter( SDLK_m );
            // Place of the empty filter among the buttons: 2 for large, 3 for extra large.
            const size_t emptyFilter = emptyKey == SDLK_l ? 2 : 3;
            // One by key, one by its button; the box waits for OK.
            const Polls choose = emptyKey == SDLK_l ? key( emptyKey ) : click( filterPoint( emptyFilter ) );
            // Down selects "Medium B", the empty filter opens the box, the first Enter closes it,
            // and the last Enter accepts. Had the box changed the list or the selection, the
            // result would not be "Medium B".
            const Shown shown = run( maps, key( SDLK_DOWN ) + choose + enter + pause + enter, "empty " + std::to_string( emptyKey ) );
            ASSERT_NE( shown.result, nullptr );
            EXPECT_EQ( shown.result->name, "Medium B" );
            ASSERT_EQ( shown.boxes.size(), 1u );
            EXPECT_EQ( shown.boxes[0], "No maps exist at that size\nPress Enter to choose OK.\n" );

            // After the box the medium button is pressed again and the empty one released.
            ASSERT_GE( shown.frames.size(), 5u );
            // The assertion above guarantees that this frame exists. It lies behind the poll that
            // closed the box, so the buttons are seen as they were drawn afterwards.
            const kit::DecodedPicture decoded( shown.frames[4] );
            const norvane::Point medium = filterPoint( 1 );
            const norvane::Point empty = filterPoint( emptyFilter );
            EXPECT_TRUE( decoded.at( medium.x, medium.y ).is( ICN::REQUESTS, 12 ) );
            // The released frame is 13 for large and 15 for extra large; one more would be the
            // pressed one.
            EXPECT_TRUE( decoded.at( empty.x, empty.y ).is( ICN::REQUESTS, static_cast<uint32_t>( 9 + 2 * emptyFilter ) ) );

            // The remembered filter is still medium.
            const Shown again = run( maps, enter, "opened again" );
            ASSERT_NE( again.result, nullptr );
            // "Medium A" and not "Medium B": reopening keeps the filter but starts at its first
            // map.
            EXPECT_EQ( again.result->name, "Medium A" );
        }
    }

    TEST_F( ScenarioChooserTest, ASavedFilterWithoutMapsOpensOnAllMaps )
    {
        const std::vector<Maps::FileInfo> withSmall{ squareMap( "Medium A", 72 ), squareMap( "Small A", 36 ) };
        const std::vector<Maps::FileInfo> withoutSmall{ squareMap( "Large A", 108 ), squareMap( "Medium A", 72 ) };
        chooseFilter( SDLK_s );

        const Shown shown = run( withoutSmall, pause + enter, "without small maps" );
        ASSERT_NE( shown.result, nullptr );
        // Compares addresses and not names: the chooser has to hand back the caller's own element,
        // not a copy. The first of all maps is the large one.
        EXPECT_EQ( shown.result, &withoutSmall[0] );
        ASSERT_FALSE( shown.frames.empty() );
        const kit::DecodedPicture decoded( shown.frames.front() );
        const norvane::Point all = filterPoint( 4 );
        // The pressed frame of the last button: 9 + 2 * 4 + 1 = 18.
        EXPECT_TRUE( decoded.at( all.x, all.y ).is( ICN::REQUESTS, 18 ) );

        // The small filter is forgotten: with small maps again the chooser still opens on all maps.
        const Shown again = run( withSmall, enter, "with small maps again" );
        // If the small filter were still remembered, the chooser would open on "Small A", which is
        // element 1.
        EXPECT_EQ( again.result, &withSmall[0] );
    }

    TEST_F( ScenarioChooserTest, AnOddSizeIsListedOnlyAmongAllMapsWithTheLetterIcon )
    {
        const std::vector<Maps::FileInfo> maps{ squareMap( "Odd", 50 ) };
        chooseFilter( SDLK_a );
        // Each size key finds nothing and opens a box, and the Enter after it closes that box.
        // This gives four boxes in one run, with the filter on all maps throughout.
        Polls script;
        for ( size_t filter = 0; filter < 4; ++filter ) {
            script = script + key( filterKeys[filter] ) + enter;
        }
        const Shown shown = run( maps, script + pause + enter, "odd size" );
        EXPECT_EQ( shown.result, &maps[0] );
        EXPECT_EQ( headlines( shown.boxes ), std::vector<std::string>( 4, "No maps exist at that size" ) );

        ASSERT_FALSE( shown.frames.empty() );
        // The last frame is taken after the fourth box has closed and the pause has passed, so no
        // pop-up covers the row.
        const norvane::Image & picture = shown.frames.back();
        // Row 0: the players icon (two colours: frame 21), then the letter icon, a coloured square on a clear border.
        const int32_t iconX = origin.x + 45 + kit::scenarioIconWidth( 21 ) + 2;
        const int32_t iconY = rowTop( 0 ) + 2;
        // The palette may not hold this exact colour, so the index of the nearest one is looked up
        // in the same palette the icon is drawn with.
        const uint8_t fill = norvane::GetColorId( 141, 115, 255 );
        const kit::DecodedPicture decoded( picture );
        // Two opposite corners of the filled square, (1, 1) and (15, 15), are checked against the
        // fill. The point (0, 0) below must still show the background, so the square does not
        // start on the border.
        EXPECT_EQ( picture.image()[( iconY + 1 ) * displayWidth + iconX + 1], fill );
        EXPECT_EQ( picture.image()[( iconY + 15 ) * displayWidth + iconX + 15], fill );
        EXPECT_TRUE( decoded.at( iconX, iconY ).is( ICN::REQSBKG, 0 ) );
        // Three pixels left of the letter icon is the last column of the players icon, since a gap
        // of two lies between them. This pins the width of the icon as well as its frame.
        EXPECT_TRUE( decoded.at( iconX - 3, iconY + 5 ).is( ICN::REQUESTS, 21 ) );
        // The details show the size frame of any other size.
        const int32_t detailsX = origin.x + 46 + kit::scenarioIconWidth( 21 ) + 2;
        EXPECT_TRUE( decoded.at( detailsX + 2, origin.y + 265 + 2 ).is( ICN::REQUESTS, 30 ) );
    }

    TEST_F( ScenarioChooserTest, RowsAreChosenByClicksKeysWheelAndScrollbar )
    {
        // Twenty maps in nine rows: the list can scroll until index 11 is on top and index 19 is
        // in the last row.
        std::vector<Maps::FileInfo> maps;
        for ( int i = 0; i < 20; ++i ) {
            maps.push_back( squareMap( "Map " + std::to_string( i ), 72 ) );
        }
        const norvane::Point scrollDown = at( 327 + 8, 217 + 8 );
        const norvane::Point trackBottom = at( 328 + 6, 73 + 138 );
        // The script to play and the index of the map it should return. An index of 20, the size
        // of the list, stands for no result.
        struct Case
        {
            const char * name;
            Polls script;
            size_t expected;
        };
        // The expected index is the top row plus the clicked row. One Page Down puts 9 on top;
        // further ones stop at 11 and not 18. Three notches down and one up put 2 on top, so row 1
        // is 3. Scrolling leaves the selection alone: if it moved to the top row, the click on row
        // 0 would accept at once and leave Enter unused, which run() reports.
        const Case cases[] = {
            { "Enter keeps the first row", enter, 0 },
            { "a click on the current row accepts", click( rowPoint( 0 ) ), 0 },
            { "a click on another row only selects", click( rowPoint( 3 ) ) + enter, 3 },
            { "a second click on it accepts", click( rowPoint( 3 ) ) + click( rowPoint( 3 ) ), 3 },
            { "the Okay button accepts", click( rowPoint( 2 ) ) + click( at( 140 + 48, 410 + 12 ) ), 2 },
            { "arrow keys", key( SDLK_DOWN ) + key( SDLK_DOWN ) + key( SDLK_DOWN ) + key( SDLK_UP ) + enter, 2 },
            { "Page Down shows the next rows", key( SDLK_PAGEDOWN ) + click( rowPoint( 0 ) ) + enter, 9 },
            { "the last page is a full one",
              key( SDLK_PAGEDOWN ) + key( SDLK_PAGEDOWN ) + key( SDLK_PAGEDOWN ) + click( rowPoint( 0 ) ) + enter, 11 },
            { "the wheel over the list", wheel( rowPoint( 4 ), -3 ) + wheel( rowPoint( 4 ), 1 ) + click( rowPoint( 1 ) ) + enter, 3 },
            { "the wheel up at the top", wheel( rowPoint( 4 ), 2 ) + click( rowPoint( 1 ) ) + enter, 1 },
            { "the scroll-down button", click( scrollDown ) + click( scrollDown ) + click( rowPoint( 0 ) ) + enter, 2 },
            { "the scrollbar's track", click( trackBottom ) + click( rowPoint( 8 ) ) + enter, 19 },
            { "the exit hotkey after a selection", click( rowPoint( 3 ) ) + escape, 20 },
        };
        chooseFilter( SDLK_a );
        for ( const Case & c : cases ) {
            const Shown shown = run( maps, c.script, c.name );
            // The result is an element of the caller's list, or null.
            EXPECT_EQ( indexIn( maps, shown.result ), c.expected ) << c.name;
            // indexIn() gives 20 for a foreign pointer too, so null is checked on its own.
            EXPECT_EQ( shown.result == nullptr, c.expected == maps.size() ) << c.name;
        }
    }

    TEST_F( ScenarioChooserTest, EveryAreaExplainsItselfWhileTheRightButtonIsHeld )
    {
        // The first map has a path with backslashes and version 1, the second has slashes and the
        // default version. This gives both forms of the location and both map types in the row
        // pop-ups.
        std::vector<Maps::FileInfo> maps{ mapOf( "Alpha", "C:\\maps\\alpha.mx2", 72, 72 ), squareMap( "Beta", 36 ) };
        maps[0].version = 1;
        maps[0].victoryConditionType = Maps::FileInfo::VICTORY_OBTAIN_ARTIFACT;
        maps[0].lossConditionType = Maps::FileInfo::LOSS_HERO;
        maps[1].victoryConditionType = Maps::FileInfo::VICTORY_COLLECT_ENOUGH_GOLD;
        maps[1].lossConditionType = Maps::FileInfo::LOSS_OUT_OF_TIME;

        const std::string players = "Indicates how many players total are in the scenario. Any positions not occupied by humans will be "
                                    "occupied by computer players.";
        const std::string size = "Indicates whether the map\nis small (36 x 36), medium\n(72 x 72), large (108 x 108),\nor extra large "
                                 "(144 x 144).";
        const std::string type = "Indicates whether the map is made for \"The Cairnholt\" or \"The Brannock\" version of the game.";
        // The echo of a pop-up held by the right button: header, two empty lines, body and a line
        // end. There is no line about Enter, as a box with an OK button would have.
        const auto box = []( const std::string & header, const std::string & body ) { return header + "\n\n\n" + body + "\n"; };

        struct Case
        {
            norvane::Point point;
            std::string said;
        };
        // Most icons are asked twice, once in a row and once in the details, which describe the
        // selected first map. rowTop() is a display coordinate while at() adds the origin itself,
        // so the origin is subtracted: row 1 becomes 74 + 8 = 82. An empty text means that nothing
        // may pop up there.
        const std::vector<Case> cases{
            { filterPoint( 0 ), box( "Small Maps", "View only maps of size small (36 x 36)." ) },
            { filterPoint( 1 ), box( "Medium Maps", "View only maps of size medium (72 x 72)." ) },
            { filterPoint( 2 ), box( "Large Maps", "View only maps of size large (108 x 108)." ) },
            { filterPoint( 3 ), box( "Extra Large Maps", "View only maps of size extra large (144 x 144)." ) },
            { filterPoint( 4 ), box( "All Maps", "View all maps, regardless of size." ) },
            { at( 50, 60 ), box( "Players Icon", players ) },
            { at( 50, 270 ), box( "Players Icon", players ) },
            { at( 70, 200 ), box( "Size Icon", size ) },
            { at( 70, 270 ), box( "Size Icon", size ) },
            { at( 90, 60 ), box( "Map Type", type ) },
            { at( 90, 270 ), box( "Map Type", type ) },
            // The map under the pointer: backslashes of the path show as slashes.
            { rowPoint( 0 ), box( "Alpha", "Location: C:/maps/alpha.mx2\n\nMap Type:\nThe Brannock" ) },
            { rowPoint( 1 ), box( "Beta", "Location: /maps/Beta.mp2\n\nMap Type:\nThe Cairnholt" ) },
            // Below the last row: nothing.
            { rowPoint( 4 ), "" },
            { at( 150, 270 ), box( "Selected Name", "The name of the currently selected map." ) },
            { at( 275, 60 ), box( "Victory Condition", "Find a specific artifact." ) },
            { at( 275, rowTop( 1 ) - origin.y + 8 ), box( "Victory Condition", "Accumulate a large amount of gold." ) },
            { at( 290, 60 ), box( "Loss Condition", "Lose a specific hero." ) },
            { at( 290, rowTop( 1 ) - origin.y + 8 ), box( "Loss Condition", "Run out of time. Fail to win by a certain point." ) },
            { at( 290, 150 ), "" },
            { at( 280, 270 ), box( "Victory Condition", "Find a specific artifact." ) },
            { at( 300, 270 ), box( "Loss Condition", "Lose a specific hero." ) },
            { at( 250, 300 ),
              box( "Selected Map Difficulty",
                   "The map difficulty of the currently selected map.  The map difficulty is determined by the scenario designer. More "
                   "difficult maps might include more or stronger enemies, fewer resources, or other special conditions making things "
                   "tougher for the human player." ) },
            { at( 100, 350 ), box( "Selected Description", "The description of the currently selected map." ) },
            { at( 140 + 48, 410 + 12 ), box( "Okay", "Accept the choice made." ) },
            // The scroll buttons and the empty background explain nothing.
            { at( 335, 60 ), "" },
            { at( 20, 440 ), "" },
        };

        chooseFilter( SDLK_a );
        Polls script;
        std::vector<std::string> expected;
        for ( const Case & c : cases ) {
            // All the places are tried in a single run. The boxes must then match in number and
            // order, so a pop-up on a place that should stay silent would show as an extra entry.
            script = script + rightHold( c.point );
            if ( !c.said.empty() ) {
                expected.push_back( c.said );
            }
        }
        const Shown shown = run( maps, script + escape, "help" );
        EXPECT_EQ( shown.result, nullptr );
        EXPECT_EQ( shown.boxes, expected );
    }

    TEST_F( ScenarioChooserTest, LongTextsStayInTheirAreasAndUnknownConditionsDrawNoIcon )
    {
        // The baseline has neither a name nor a description. The wide map differs from it only in
        // these two texts, so every pixel that differs between the two pictures was drawn by them.
        Maps::FileInfo plain = mapOf( "", "/maps/plain.mp2", 36, 36 );
        plain.description.clear();
        Maps::FileInfo wide = plain;
        wide.name = std::string( 40, 'W' ) + " and more";
        // Numbered words with spaces between them can be wrapped, and 2000 characters are far more
        // than the area holds, so the text must be cut off at its foot.
        for ( int i = 0; wide.description.size() < 2000; ++i ) {
            wide.description += "word" + std::to_string( i ) + " ";
        }
        chooseFilter( SDLK_a );
        // The same map twice: row 0 is the current row in yellow and row 1 a plain one in white,
        // so both ways of drawing a name are covered. The lists are temporaries, so only the
        // frames of these runs may be used.
        const Shown plainShown = run( { plain, plain }, pause + escape, "plain" );
        const Shown wideShown = run( { wide, wide }, pause + escape, "wide" );
        ASSERT_FALSE( plainShown.frames.empty() );
        ASSERT_FALSE( wideShown.frames.empty() );
        const norvane::Image & before = plainShown.frames.front();
        const norvane::Image & after = wideShown.frames.front();

        // Where the texts may draw: the name column of the rows, the selected name's area and the description's.
        const norvane::Rect allowed[] = { { origin.x + 102, origin.y + 55, 166, 175 },
                                          { origin.x + 107, origin.y + 264, 166, 18 },
                                          { origin.x + 42, origin.y + 316, 292, 90 } };
        int32_t changedInDescription = 0;
        int32_t lowestDescriptionRow = 0;
        for ( int32_t y = 0; y < displayHeight; ++y ) {
            for ( int32_t x = 0; x < displayWidth; ++x ) {
                if ( before.image()[y * displayWidth + x] == after.image()[y * displayWidth + x] ) {
                    continue;
                }
                // A pixel that changed outside all three areas ends the test and reports its place
                // in the dialog's coordinates.
                const bool inside = std::any_of( std::begin( allowed ), std::end( allowed ), [x, y]( const norvane::Rect & area ) {
                    return area.contains( { x, y } );
                } );
                ASSERT_TRUE( inside ) << "changed at " << x - origin.x << ", " << y - origin.y;
                if ( allowed[2].contains( { x, y } ) ) {
                    ++changedInDescription;
                    // Kept relative to the dialog, because the limits checked after the loop are
                    // given that way.
                    lowestDescriptionRow = std::max( lowestDescriptionRow, y - origin.y );
                }
            }
        }
        // Five whole lines of 17 pixels from 320; the fifth ends where the area does.
        EXPECT_GT( changedInDescription, 0 );
        EXPECT_GT( lowestDescriptionRow, 320 + 4 * 17 );
        EXPECT_LT( lowestDescriptionRow, 316 + 90 );

        // A victory condition of 6 and a loss condition of 4 have no icon, no pop-up and no effect on the places of
        // the others.
        Maps::FileInfo unknown = squareMap( "Unknown", 36 );
        unknown.victoryConditionType = 6;
        unknown.lossConditionType = 4;
        Maps::FileInfo known = squareMap( "Known", 36 );
        known.victoryConditionType = Maps::FileInfo::VICTORY_COLLECT_ENOUGH_GOLD;
        known.lossConditionType = Maps::FileInfo::LOSS_OUT_OF_TIME;
        // The right button is held on the four places where the first map's icons would be, two in
        // its row and two in the details. The second map has known conditions, so the same picture
        // also shows that its icons are where they belong.
        const Shown shown = run( { unknown, known },
                                 pause + rightHold( at( 275, 60 ) ) + rightHold( at( 290, 60 ) ) + rightHold( at( 280, 270 ) ) +
                                     rightHold( at( 300, 270 ) ) + escape,
                                 "unknown conditions" );
        EXPECT_TRUE( shown.boxes.empty() );
        ASSERT_FALSE( shown.frames.empty() );
        const kit::DecodedPicture decoded( shown.frames.front() );
        // Used to find the places of the loss icons for the map without a victory icon. Row 1 has
        // a drawn victory icon and uses the width of that frame instead.
        const int32_t victoryWidth = kit::scenarioIconWidth( 30 );
        struct Place
        {
            const char * name;
            norvane::Point point;
            bool drawn;
            uint32_t frame;
        };
        // Each point lies two pixels right of and four below the corner of an icon's place. Where
        // nothing may be drawn, the dialog's background has to show.
        const Place places[] = {
            { "row 0 victory", { origin.x + 55 + 214 + 2, rowTop( 0 ) + 4 }, false, 0 },
            { "row 0 loss", { origin.x + 55 + 216 + victoryWidth + 2, rowTop( 0 ) + 4 }, false, 0 },
            { "row 1 victory", { origin.x + 55 + 214 + 2, rowTop( 1 ) + 4 }, true, 35 },
            { "row 1 loss", { origin.x + 55 + 216 + kit::scenarioIconWidth( 35 ) + 2, rowTop( 1 ) + 4 }, true, 39 },
            { "details victory", { origin.x + 275 + 2, origin.y + 265 + 4 }, false, 0 },
            { "details loss", { origin.x + 277 + victoryWidth + 2, origin.y + 265 + 4 }, false, 0 },
        };
        for ( const Place & place : places ) {
            const kit::SheetFrame found = decoded.at( place.point.x, place.point.y );
            if ( place.drawn ) {
                EXPECT_TRUE( found.is( ICN::REQUESTS, place.frame ) ) << place.name;
            }
            else {
                EXPECT_TRUE( found.is( ICN::REQSBKG, 0 ) ) << place.name << ": sheet " << found.sheet << " frame " << found.frame;
            }
        }
    }

    // The chooser under each filter, then with the map details and both condition pop-ups, written under "gallery/" for
    // people to look at and checked against the checksum of their pixels.
    TEST_F( ScenarioChooserTest, Gallery )
    {
        const std::map<std::string, uint32_t> checksums{
            { "scenario_small.png", 716654225U },    { "scenario_medium.png", 4163257464U }, { "scenario_large.png", 3153202917U },
            { "scenario_huge.png", 135301381U },     { "scenario_all.png", 4123099962U },    { "scenario_details.png", 2460305635U },
            { "scenario_victory.png", 1184410679U }, { "scenario_loss.png", 2340170444U },
        };
        std::vector<Maps::FileInfo> maps;
        for ( const kit::ScenarioHeaderFile & file : kit::scenarioHeaderFiles() ) {
            Maps::FileInfo info;
            ASSERT_TRUE( info.ReadMP2( "C:\\maps\\" + file.name, kit::mp2Header( file.header ) ) ) << file.name;
            maps.push_back( info );
        }
        // The fillers alone are more than nine medium maps, so the medium list and the list of all
        // maps do not fit into the rows.
        for ( int i = 0; i < 12; ++i ) {
            maps.push_back( squareMap( "Filler " + std::to_string( i ), 72 ) );
        }
        chooseFilter( SDLK_a );

        const char * names[] = { "scenario_small.png", "scenario_medium.png", "scenario_large.png", "scenario_huge.png",
                                 "scenario_all.png" };
        Polls script;
        std::map<std::string, size_t> polls;
        for ( size_t filter = 0; filter < 5; ++filter ) {
            script = script + key( filterKeys[filter] );
            // The number of polls so far is also the index of the next poll, whose frame is the
            // first to show the effect of this key. The small filter is seen in frame 1, all maps
            // in frame 5.
            polls[names[filter]] = script.size();
        }
        script = script + key( SDLK_DOWN ) + key( SDLK_DOWN );
        // Computed before the hold is added: its press will be poll script.size() and its release
        // the one after, when the pop-up is still up. Five filter keys and two Downs make seven
        // polls, so the press is poll 7 and the pop-up is in frame 8.
        polls["scenario_details.png"] = script.size() + 1;
        script = script + rightHold( rowPoint( 1 ) );
        polls["scenario_victory.png"] = script.size() + 1;
        // The origin is subtracted because rowTop() already holds it and at() adds it again.
        script = script + rightHold( at( 275, rowTop( 2 ) - origin.y + 8 ) );
        polls["scenario_loss.png"] = script.size() + 1;
        script = script + rightHold( at( 300, 270 ) ) + escape;
        const Shown shown = run( maps, script, "gallery" );

        // A variable that is set but empty counts as not set, and the pictures then go to
        // "gallery" under the working directory.
        const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
        const std::string galleryFolder =
            folder != nullptr && folder[0] != '\0' ? std::string( folder ) : ( std::filesystem::current_path() / "gallery" ).string();
        std::filesystem::create_directories( galleryFolder );
        for ( const auto & expected : checksums ) {
            // The indexing would quietly add 0 for a name that was never recorded, so each name in
            // the checksums also needs an entry in the script part above.
            const size_t poll = polls[expected.first];
            ASSERT_LT( poll, shown.frames.size() ) << expected.first;
            // Only the saved area is kept, so the checksum does not depend on the plain margin
            // around the dialog.
            const norvane::Image picture = norvane::Crop( shown.frames[poll], savedArea.x, savedArea.y, savedArea.width, savedArea.height );
            const std::string path = galleryFolder + "/" + expected.first;
            // Saved before the checksum is compared, so that a picture that fails is there to be
            // looked at. EXPECT lets the loop go on to the other pictures.
            ASSERT_TRUE( norvane::Save( picture, path ) ) << path;
            const std::vector<uint8_t> pixels = kit::imageLayer( picture );
            EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), expected.second ) << "see " << path;
        }
    }

    // The maps folder of the data set with the chooser's headers, listed as the game lists them: medium is chosen, a row
    // picked and its conditions looked at, and the choice accepted.
    TEST_F( ScenarioChooserTest, AWalkOverTheDataSetsMaps )
    {
        const kit::IsolatedRoots roots;
        Settings & conf = Settings::Get();
        // Kept so the setting can be put back once the list is made; the expansion is switched on
        // only for building and reading the maps folder.
        const bool expansion = conf.isBrannockSupported();
        conf.EnableBrannockSupport( true );
        kit::DatasetOptions options;
        options.expansion = true;
        ASSERT_TRUE( kit::makeDataset( roots.first(), options ) );
        ASSERT_TRUE( kit::writeScenarioHeaders( roots.first() + "/maps" ) );
        const std::vector<Maps::FileInfo> maps = Maps::PrepareMapsFileInfoList( false );
        conf.EnableBrannockSupport( expansion );
        // Twelve headers and the data set's two maps.
        ASSERT_EQ( maps.size(), 14u );

        // Repeats the medium filter by hand: maps 72 wide, in list order. The pointers go into the
        // constant list above, so they can be compared directly with the chooser's result.
        std::vector<const Maps::FileInfo *> medium;
        for ( const Maps::FileInfo & info : maps ) {
            if ( info.width == 72 ) {
                medium.push_back( &info );
            }
        }
        // The walk picks row 1, so there must be a second medium map.
        ASSERT_GE( medium.size(), 2u );
        const Maps::FileInfo & picked = *medium[1];

        chooseFilter( SDLK_a );
        const norvane::Point row = rowPoint( 1 );
        // The row's y is already a display coordinate, so only x gets the origin added. The click
        // selects row 1, the two holds ask for its victory and loss icons, and the Okay button
        // closes the chooser without an Enter.
        const Shown shown = run( maps,
                                 key( SDLK_m ) + click( row ) + rightHold( { origin.x + 275, row.y } ) +
                                     rightHold( { origin.x + 290, row.y } ) + click( at( 140 + 48, 410 + 12 ) ),
                                 "walk" );
        // The same address, so the element of the prepared list itself comes back, through the
        // filter and the row.
        EXPECT_EQ( shown.result, &picked );
        ASSERT_EQ( shown.boxes.size(), 2u );
        EXPECT_EQ( headlines( shown.boxes ), ( std::vector<std::string>{ "Victory Condition", "Loss Condition" } ) );
        EXPECT_NE( shown.boxes[0].find( "Victory Condition\n\n\n" ), std::string::npos );

        // The next opening starts on medium, on its first map.
        const Shown again = run( maps, enter, "walk, opened again" );
        // The map picked before was row 1, but reopening goes to the first medium map, since
        // accepting a map does not make it the current one in the settings.
        EXPECT_EQ( again.result, medium[0] );
    }
} // namespace scenario_test
