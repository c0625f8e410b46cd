/*
 * Drives the kingdom overview window by scripted input and checks what it draws, what it opens and
 * what it stores in the kingdom. A script is a list of polls, each a list of SDL events. open()
 * installs the script, runs the modal window until the script closes it, and hands back the
 * display as it stood at the start of each poll; frameAt() then names the sheet and frame behind a
 * pixel. State passes from one opening to the next through the kingdom's OVERVIEWCSTL bit and its
 * overview position. One test runs the window inside a whole human turn, and another runs it on
 * games started from damaged maps.
 */
#include "kingdom_overview.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_game.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "icn.h"
#include "image_file.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_adventure_script.h"
#include "kit_battle_turn.h"
#include "kit_computer_game.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_human_turn.h"
#include "kit_map_sheets.h"
#include "kit_mp2.h"
#include "kit_overview_sheets.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "maps.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "resource.h"
#include "screen.h"
#include "serialize.h"
#include "settings.h"
#include "troop.h"
#include "world.h"

namespace overview_test {
    namespace {
        // In tiles. addTowns() puts town i at x 3 + 5 * i, so six towns, the largest number used
        // here, end at x 28 and still fit.
        constexpr int32_t overviewMapSide = 32;
        // The place of row k of a list: the rows area starts 17 pixels down and each row is 86 pixels high.
        constexpr int32_t overviewRowsTop = 17;
        // The tops of the four visible places are thus 17, 103, 189 and 275.
        constexpr int32_t overviewRowStep = 86;

        // The pool heroes that join Blue, in the kingdom's order.
        constexpr int overviewHeroIds[] = { 1, 2, 3, 4, 5, 6 };

        // A call each time rather than a kept reference, so the helpers and lambdas need nothing
        // passed in to reach the adventure screen's request record and redraw mask.
        Interface::Basic & basic()
        {
            return Interface::Basic::Get();
        }

        norvane::Display & display()
        {
            return norvane::Display::instance();
        }

        Kingdom & blue()
        {
            return world.GetKingdom( Color::BLUE );
        }

        // The overview's inner corner: the window is centred on the display.
        norvane::Point origin()
        {
            // At 640 x 480 this is (0, 0); at 800 x 600 it would be (80, 60). The tests go through
            // it rather than assume a zero corner.
            return { ( display().width() - 640 ) / 2, ( display().height() - 480 ) / 2 };
        }

        // Turns a point of the window into a point of the display. Apply it once: rowIcon() and
        // rowFloor() return display points already, while the button constants below are window
        // points that clickAt() converts.
        norvane::Point at( const int32_t x, const int32_t y )
        {
            return { origin().x + x, origin().y + y };
        }

        // Inside a row's icon (x 5 for heroes; 17 for towns, 82 for a town's hero) in visible row k.
        norvane::Point rowIcon( const int32_t k, const int32_t iconX, const int32_t iconY )
        {
            // The 30 is the left edge of the rows, and the 20 and 10 step from the icon's corner
            // into its inside. rowIcon( 1, 5, 4 ) is x 30 + 5 + 20 = 55 and y 17 + 86 + 4 + 10 =
            // 117 in the window.
            return at( 30 + iconX + 20, overviewRowsTop + k * overviewRowStep + iconY + 10 );
        }

        // A strip at the bottom of a row place that no bar or text covers.
        norvane::Point rowFloor( const int32_t k )
        {
            // Window points (430, 98), (430, 184), (430, 270) and (430, 356) for k 0 to 3, five
            // pixels above the end of each 86-pixel place. The frame found here tells a hero row,
            // a town row and an empty place apart.
            return at( 30 + 400, overviewRowsTop + k * overviewRowStep + 81 );
        }

        // Window points, not display points: each is a button's corner plus a step into its
        // inside. Pass them through at() or clickAt() before use.
        const norvane::Point heroesButton{ 540 + 40, 360 + 20 };
        const norvane::Point townsButton{ 540 + 40, 405 + 20 };
        const norvane::Point exitButton{ 540 + 40, 453 + 12 };
        const norvane::Point scrollDown{ 626 + 7, kit::overviewTrackHeight + 20 + 7 };

        // The whole click is a single poll, so it adds one entry to the script and one frame to
        // what open() returns.
        std::vector<std::vector<SDL_Event>> clickAt( const norvane::Point & point )
        {
            const norvane::Point p = at( point.x, point.y );
            return { kit::leftClickAt( p ) };
        }

        // Joins two scripts in playing order. The first is taken by value, so shared constants
        // such as emptyPoll stay unchanged when they stand on the left.
        std::vector<std::vector<SDL_Event>> then( std::vector<std::vector<SDL_Event>> first,
                                                  const std::vector<std::vector<SDL_Event>> & second )
        {
            first.insert( first.end(), second.begin(), second.end() );
            return first;
        }

        // openOverviewDialog() returns only once the window closes, so a script has to end with a
        // poll that closes it, usually this one.
        const std::vector<std::vector<SDL_Event>> closeByEscape{ kit::keyStroke( SDLK_ESCAPE ) };
        // A poll without input, after which the display shows what the poll before changed.
        const std::vector<std::vector<SDL_Event>> emptyPoll( 1 );

        // Blue, played by a person and the current player, on a grass map at 640 x 480 with the adventure screen laid
        // out; heroes and towns join Blue as a test places them. The hero and town screens answer through recorders.
        class OverviewTest : public ::testing::Test
        {
        protected:
            // The order matters: the video session and the dataset come before anything is laid
            // out or drawn, and the world is built before the adventure screen is laid out over
            // it.
            OverviewTest()
            {
                EXPECT_TRUE( _video.isReady() );
                EXPECT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                // The clock reads _now through this. No test here changes _now, so the time the
                // turn sees stands at 1000.
                kit::startHumanTurn( [this]() { return _now; } );
                // Paired with ResumeCycling() in the destructor, as the LocalEvent object is
                // shared by all tests of the program.
                LocalEvent::Get().PauseCycling();

                Settings & settings = Settings::Get();
                settings.ExtResetModes( Settings::GAME_AUTOSAVE_BEGIN_DAY );
                settings.ExtResetModes( Settings::GAME_REMEMBER_LAST_FOCUS );

                kit::buildExploredWorld( overviewMapSide );
                world.SetCalendar( 1, 1, 3 );
                kit::layOutAdventureScreen();
                // Drops whatever the set-up has recorded, so that a test finds only the requests
                // it caused itself.
                basic().clearRequests();

                // Stands in for the hero screen: it notes whose screen was asked for and closes at
                // once with _heroAnswer. It captures this, so the destructor must take it out
                // again.
                Heroes::SetOpenDialogAnswerer( [this]( Heroes & hero, bool, bool, bool, bool ) {
                    _heroScreens.push_back( hero.GetName() );
                    return _heroAnswer;
                } );
                // Each town screen closes at once with the same answer; a test that needs the
                // screen to do something installs its own answerer over this one.
                Castle::SetOpenDialogAnswerer( []( Castle &, bool, bool ) { return 1; } );
            }

            // The answerers are set through static functions and would outlive the test. They hold
            // references to this fixture or to a test body's local variables, which are gone by
            // now, so each is replaced before the next test can call it.
            ~OverviewTest() override
            {
                Heroes::SetOpenDialogAnswerer( {} );
                Castle::SetOpenDialogAnswerer( {} );
                Dialog::SetAnswerer( nullptr );
                LocalEvent::Get().ResumeCycling();
                kit::endHumanTurn();
            }

            OverviewTest( const OverviewTest & ) = delete;
            OverviewTest & operator=( const OverviewTest & ) = delete;

            // Heroes of the pool join Blue on the map's second row, one tile apart.
            static std::vector<Heroes *> addHeroes( const size_t count )
            {
                std::vector<Heroes *> added;
                for ( size_t i = 0; i < count; ++i ) {
                    // Hero i stands at x 2 + 2 * i, so heroes 0, 1 and 2 are at x 2, 4 and 6. The
                    // count may not exceed the six entries of overviewHeroIds.
                    added.push_back( addHero( Maps::GetIndexFromAbsPoint( 2 + 2 * static_cast<int32_t>( i ), 1 ), overviewHeroIds[i] ) );
                }
                return added;
            }

            // A placed hero is held in three places that must agree: its own centre, the tile's
            // hero pointer, and its colour together with the kingdom's list. Tests that move a
            // hero later have to update both the centre and the tiles.
            static Heroes * addHero( const int32_t index, const int id )
            {
                Heroes * hero = world.GetHeroes( id );
                EXPECT_NE( hero, nullptr );
                hero->SetCenter( Maps::GetPoint( index ) );
                world.GetTiles( index ).SetHeroes( hero );
                hero->SetColor( Color::BLUE );
                blue().AddHeroes( hero );
                return hero;
            }

            // Towns of Blue along the map's tenth row.
            static std::vector<Castle *> addTowns( const size_t count, const uint32_t buildings = BUILD_CASTLE )
            {
                // All towns get the same buildings; use addTownsBuilt() where they must differ.
                return addTownsBuilt( std::vector<uint32_t>( count, buildings ) );
            }

            // As many towns as buildings given, each with its own.
            static std::vector<Castle *> addTownsBuilt( const std::vector<uint32_t> & buildings )
            {
                std::vector<Castle *> added;
                for ( size_t i = 0; i < buildings.size(); ++i ) {
                    // Towns stand at x 3, 8, 13 and so on in row 10, clear of the heroes that
                    // addHeroes() puts in row 1.
                    const norvane::Point point{ 3 + 5 * static_cast<int32_t>( i ), 10 };
                    world.GetAllCastles().AddCastle(
                        std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Town" + std::to_string( i ), point, buildings[i] ) );
                    // AddCastle() was given the unique_ptr, so the town is looked up again by its
                    // position, and the pointers returned to the tests are not theirs to delete.
                    Castle * town = world.getCastle( point );
                    EXPECT_NE( town, nullptr );
                    // The entrance tile names the town, as a kingdom's record finds its towns by it.
                    world.GetTiles( point.x, point.y ).SetObject( MP2::OBJ_CASTLE );
                    blue().AddCastle( town );
                    added.push_back( town );
                }
                return added;
            }

            // The world goes through its record and back with Blue's list and top row forgotten in between, so that
            // only the record can bring them back.
            static void throughTheWorldRecord()
            {
                // One buffer serves as both the saved and the loaded record, and big-endian order
                // is set before the first write so that writing and reading agree.
                StreamBuf record;
                record.setbigendian( true );
                record << world;
                blue().ResetModes( Kingdom::OVERVIEWCSTL );
                blue().SetOverviewPosition( 0 );
                record >> world;
                // A fatal assertion only leaves this function, so callers wrap the call in
                // ASSERT_NO_FATAL_FAILURE to stop as well. They keep no Heroes or Castle pointers
                // from before the reload.
                ASSERT_FALSE( record.fail() );
                // The screen was laid out for the world before the reload, so it is laid out again
                // for the one just read.
                kit::layOutAdventureScreen();
            }

            // Opens the overview with a script; the display as each poll began is kept.
            static std::unique_ptr<kit::DialogEvents> open( const std::vector<std::vector<SDL_Event>> & polls )
            {
                // The script has to exist before the dialog opens, because the call below does not
                // return until the window is closed. Frame 0 is the window before any input, and
                // what poll i does can be seen from frame i + 1 on. The caller must hold the
                // result for as long as it uses a frame.
                auto events = std::make_unique<kit::DialogEvents>( polls );
                blue().openOverviewDialog();
                EXPECT_EQ( events->overrun(), 0U ) << "the overview outlived its script";
                return events;
            }

            bool recorded( const std::string & line ) const
            {
                const std::vector<std::string> & requests = basic().requests();
                return std::find( requests.begin(), requests.end(), line ) != requests.end();
            }

            // Members are destroyed in reverse order, so _pointer puts the cursor back while the
            // video session still exists. Keep _video first.
            kit::VideoSession _video;
            kit::IsolatedRoots _roots;
            uint64_t _now{ 1000 };
            // Names in the order the hero screens were opened, one entry for each opening, so a
            // comparison with the whole vector also catches a second opening.
            std::vector<std::string> _heroScreens;
            // The turn's end leaves the plain pointer; the next test finds the one this test found.
            const CursorRestorer _pointer;
            // What each hero screen returns. With CANCEL the hero stays; the dismissal test sets
            // DISMISS before it opens the overview.
            int _heroAnswer{ Dialog::CANCEL };
        };

        // The frame a pixel of a picture shows, as "sheet:frame" or "none".
        std::string frameAt( const norvane::Image & picture, const norvane::Point & point )
        {
            // A pixel that matches no sheet frame, such as one covered by text, gives "none". A
            // string is returned so that a failed comparison prints both frames. The picture is
            // decoded on each call, so checks that read many points keep one DecodedPicture
            // instead.
            const kit::SheetFrame found = kit::DecodedPicture( picture ).at( point.x, point.y );
            return found.found() ? std::to_string( found.sheet ) + ":" + std::to_string( found.frame ) : "none";
        }

        std::string overviewFrame( const uint32_t frame )
        {
            // Has the same form as the result of frameAt(), so the two compare directly. The
            // frames used most are 10 for a hero row, 11 for a town row and 8 for an empty place.
            return std::to_string( ICN::OVERVIEW ) + ":" + std::to_string( frame );
        }
    } // namespace

    // Needs no fixture, since the function works on its two numbers alone, without a world or a
    // display.
    TEST( KingdomOverviewTopRow, ARememberedIndexIsClampedIntoTheListEvenWithFewerRowsThanAPage )
    {
        struct Case
        {
            int32_t remembered;
            int32_t rows;
            int32_t top;
        };
        // Four rows are visible, so the last allowed top is rows - 4, and it is not allowed below
        // 0. Row 3 of 5 gives 5 - 4 = 1, and the largest integer with 9 rows gives 5. With 3 rows
        // the bound is 3 - 4 = -1, and the answer must still be 0. The extreme integers also show
        // that no step of the sum overflows.
        const Case cases[] = {
            { 0, 5, 0 },
            { 1, 5, 1 },
            { 3, 5, 1 },
            { 4, 12, 4 },
            { -5, 5, 0 },
            { std::numeric_limits<int32_t>::max(), 9, 5 },
            { std::numeric_limits<int32_t>::min(), 9, 0 },
            // Fewer than a page: the upper bound would fall below the lower one.
            { 2, 3, 0 },
            { 2, 4, 0 },
            { 7, 1, 0 },
            { 1, 0, 0 },
        };
        for ( const Case & c : cases ) {
            EXPECT_EQ( KingdomOverview::restoredTopRow( c.remembered, c.rows ), c.top ) << c.remembered << " of " << c.rows;
        }
    }

    // Checks the text of an income cell: the number of captured objects that yield the resource,
    // followed by the extra amount in brackets when it is not zero.
    TEST_F( OverviewTest, AnIncomeCellCountsTheMinesAndShowsTheExtraAmountWithItsSign )
    {
        // Three gold mines (the mine sprite 4 digs gold) of Blue, two sawmills and one alchemist lab of Blue, one
        // sawmill of Red.
        kit::WorldBuilder builder( overviewMapSide, overviewMapSide );
        for ( int32_t x = 24; x < 27; ++x ) {
            const int32_t index = Maps::GetIndexFromAbsPoint( x, 20 );
            // Only the mines need a real object on the map, because a mine's resource comes from
            // its sprite. The last argument runs from 124 to 126, so each mine has a number of its
            // own.
            builder.object( index, MP2::OBJ_MINES ).sprite( index, ICN::EXTRAOVR, 4, static_cast<uint32_t>( 100 + x ) );
        }
        // The captures follow the build, so that those at x 24 to 26 fall on tiles that already
        // hold the mines.
        builder.buildWithPassability();
        world.GetCapturedObjects().Set( Maps::GetIndexFromAbsPoint( 20, 20 ), MP2::OBJ_SAWMILL, Color::BLUE );
        world.GetCapturedObjects().Set( Maps::GetIndexFromAbsPoint( 21, 20 ), MP2::OBJ_SAWMILL, Color::BLUE );
        // Another owner's sawmill at the side of Blue's two: if the colour were ignored, both wood
        // cells would read 3 instead of 2 and 1.
        world.GetCapturedObjects().Set( Maps::GetIndexFromAbsPoint( 22, 20 ), MP2::OBJ_SAWMILL, Color::RED );
        world.GetCapturedObjects().Set( Maps::GetIndexFromAbsPoint( 23, 20 ), MP2::OBJ_ALCHEMIST_LAB, Color::BLUE );
        for ( int32_t x = 24; x < 27; ++x ) {
            world.GetCapturedObjects().Set( Maps::GetIndexFromAbsPoint( x, 20 ), MP2::OBJ_MINES, Color::BLUE );
        }

        struct Case
        {
            int resource;
            int color;
            Funds extra;
            const char * text;
        };
        // The seventh value of the long Funds form is the gold. One lab with 2 extra mercury reads
        // "1 (+2)", and Red without a gold mine but with -250 reads "0 (-250)", so a count of zero
        // does not hide the extra. An extra of zero leaves the brackets out.
        const Case cases[] = {
            { Resource::WOOD, Color::BLUE, Funds(), "2" },
            { Resource::MERCURY, Color::BLUE, Funds( Resource::MERCURY, 2 ), "1 (+2)" },
            { Resource::GOLD, Color::RED, Funds( 0, 0, 0, 0, 0, 0, -250 ), "0 (-250)" },
            { Resource::GOLD, Color::BLUE, Funds( 0, 0, 0, 0, 0, 0, -250 ), "3 (-250)" },
            // Only the resource of the cell counts.
            { Resource::ORE, Color::BLUE, Funds( Resource::GEMS, 1 ), "0" },
            { Resource::WOOD, Color::RED, Funds(), "1" },
        };
        for ( const Case & c : cases ) {
            EXPECT_EQ( KingdomOverview::CapturedExtInfoString( c.resource, c.color, c.extra ), c.text ) << c.text;
        }
    }

    // Opens each list once without any input but the closing key, so the first frame shows exactly
    // what the remembered mode bit brings up.
    TEST_F( OverviewTest, OpensOnTheRememberedListWithItsButtonPressedAndTheTreasuryBelow )
    {
        addHeroes( 2 );
        addTowns( 3 );
        struct Case
        {
            bool towns;
            uint32_t header;
            uint32_t row;
            size_t rows;
            uint32_t heroesButton;
            uint32_t townsButton;
        };
        // The numbers of rows differ, 2 heroes and 3 towns, so that showing the wrong list fails
        // on the rows too. A button has one frame released and the next one pressed: heroes 0 and
        // 1, towns 2 and 3. Exactly one of the two is pressed at a time.
        const Case cases[] = {
            { false, 6, 10, 2, 1, 2 },
            { true, 7, 11, 3, 0, 3 },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.towns ? "towns" : "heroes" );
            if ( c.towns ) {
                blue().SetModes( Kingdom::OVERVIEWCSTL );
            }
            else {
                blue().ResetModes( Kingdom::OVERVIEWCSTL );
            }
            const auto events = open( closeByEscape );
            ASSERT_FALSE( events->frames().empty() );
            // Refers into events, which therefore has to stay alive to the end of the loop body.
            const norvane::Image & shown = events->frames().front();
            const kit::DecodedPicture picture( shown );

            // Window point (620, 8) lies in the header strip, above the first row at y 17.
            EXPECT_EQ( frameAt( shown, at( 30 + 590, 8 ) ), overviewFrame( c.header ) );
            for ( int32_t k = 0; k < 4; ++k ) {
                // With 2 heroes, places 0 and 1 show frame 10 and places 2 and 3 the empty frame
                // 8.
                EXPECT_EQ( frameAt( shown, rowFloor( k ) ), overviewFrame( static_cast<size_t>( k ) < c.rows ? c.row : 8 ) ) << k;
            }
            // With nothing to scroll the slider fills the track but for its first and last line.
            EXPECT_EQ( frameAt( shown, at( 627 + 6, 17 ) ), overviewFrame( 13 ) );
            EXPECT_EQ( frameAt( shown, at( heroesButton.x, heroesButton.y ) ), overviewFrame( c.heroesButton ) );
            EXPECT_EQ( frameAt( shown, at( townsButton.x, townsButton.y ) ), overviewFrame( c.townsButton ) );
            EXPECT_EQ( frameAt( shown, at( exitButton.x, exitButton.y ) ), overviewFrame( 4 ) );
            // The lighthouse's right edge stands at 100, its top at 459.
            EXPECT_EQ( picture.bounds( ICN::OVERVIEW, 14 ),
                       norvane::Rect( origin().x + 100 - kit::overviewLighthouseWidth, origin().y + 459, kit::overviewLighthouseWidth,
                                      kit::overviewLighthouseHeight ) );
            // The treasury panel is the background's with a text on each column; the income line likewise.
            EXPECT_EQ( frameAt( shown, at( 10, 430 ) ), std::to_string( ICN::OVERBACK ) + ":0" );
            // Text pixels match no sheet frame, so a single unmatched pixel in the ten lines from
            // 448 to 457 proves that the column has its number. The scan stops at the first one.
            for ( const int32_t x : { 56, 146, 226, 294, 362, 428, 496 } ) {
                bool text = false;
                for ( int32_t y = 448; y < 458 && !text; ++y ) {
                    text = !picture.at( origin().x + x, origin().y + y ).found();
                }
                EXPECT_TRUE( text ) << "treasury column " << x;
            }
            // Opening and closing without a switch must leave the remembered list as it was.
            EXPECT_EQ( blue().Modes( Kingdom::OVERVIEWCSTL ), c.towns );
            // What the window covered is back.
            EXPECT_NE( frameAt( display(), at( 30 + 590, 8 ) ), overviewFrame( c.header ) );
        }
    }

    TEST_F( OverviewTest, EachWayOutClosesTheScreenAndAQuitRequestDoesNot )
    {
        addHeroes( 1 );
        struct Case
        {
            const char * name;
            std::vector<std::vector<SDL_Event>> polls;
        };
        // Each script ends with the poll that should close the window. The quit case has two
        // polls, so a window that closed on the quit request would have used only one of them.
        const Case cases[] = {
            { "default exit", closeByEscape },
            { "default ready", { kit::keyStroke( SDLK_RETURN ) } },
            { "exit button", clickAt( exitButton ) },
            { "quit, then exit", { { kit::quitEvent() }, kit::keyStroke( SDLK_ESCAPE ) } },
        };
        for ( const Case & c : cases ) {
            const auto events = open( c.polls );
            // Fewer polls than the script holds means that the window closed too early; too many
            // is caught by the overrun check in open().
            EXPECT_EQ( events->polls(), c.polls.size() ) << c.name;
        }
    }

    TEST_F( OverviewTest, TheButtonsSwitchTheListsAndTheModeBitFollows )
    {
        addHeroes( 2 );
        addTowns( 1 );
        blue().ResetModes( Kingdom::OVERVIEWCSTL );

        // The polls are: 0 a click on towns, 1 empty, 2 a click on heroes, 3 a click on towns, 4
        // Escape. Frame 1 therefore shows the first click's result and frame 3 the second's.
        const auto events = open( then( then( clickAt( townsButton ), emptyPoll ),
                                        then( clickAt( heroesButton ), then( clickAt( townsButton ), closeByEscape ) ) ) );
        ASSERT_GE( events->frames().size(), 4U );
        // Each frame as the next poll began: towns after the first click, heroes after the second.
        EXPECT_EQ( frameAt( events->frames()[1], rowFloor( 0 ) ), overviewFrame( 11 ) );
        // Place 1 tells the lists apart as well: there is one town, so it is empty here, and there
        // are two heroes, so it holds a hero row in frame 3.
        EXPECT_EQ( frameAt( events->frames()[1], rowFloor( 1 ) ), overviewFrame( 8 ) );
        EXPECT_EQ( frameAt( events->frames()[1], at( townsButton.x, townsButton.y ) ), overviewFrame( 3 ) );
        EXPECT_EQ( frameAt( events->frames()[3], rowFloor( 1 ) ), overviewFrame( 10 ) );
        EXPECT_EQ( frameAt( events->frames()[3], at( heroesButton.x, heroesButton.y ) ), overviewFrame( 1 ) );
        EXPECT_TRUE( blue().Modes( Kingdom::OVERVIEWCSTL ) );
        EXPECT_EQ( blue().GetOverviewPosition(), 0 );

        // This opening starts on the towns, as the previous one ended there, and shows that the
        // bit is also cleared by a switch back, not only set.
        open( then( clickAt( heroesButton ), closeByEscape ) );
        EXPECT_FALSE( blue().Modes( Kingdom::OVERVIEWCSTL ) );
    }

    TEST_F( OverviewTest, TheTopRowIsRestoredClampedAndRememberedOnClosing )
    {
        struct Case
        {
            size_t heroes;
            int32_t remembered;
            // The top kept on closing: -1 for a list without rows.
            int32_t kept;
        };
        // The same clamp as in restoredTopRow(), seen through the window: 5 heroes with 3
        // remembered give 5 - 4 = 1, and 3 heroes with 2 remembered give 0. An empty list is the
        // one case that stores -1, which the next opening must accept as a remembered value.
        const Case cases[] = {
            { 5, 1, 1 }, { 5, 3, 1 }, { 6, 2, 2 },  { 5, -5, 0 }, { 6, std::numeric_limits<int32_t>::max(), 2 },
            { 3, 2, 0 }, { 4, 1, 0 }, { 0, 2, -1 },
        };
        // The six heroes are placed once, and each case then cuts the kingdom's list to the first
        // few of them. Adding them anew for each case would put the same heroes into the list
        // again.
        const std::vector<Heroes *> all = addHeroes( 6 );
        for ( const Case & c : cases ) {
            KingdomHeroes & heroes = blue().GetHeroes();
            // Replaces the list only; the heroes left out keep their tiles and colour, which the
            // rows do not depend on.
            heroes.assign( all.begin(), all.begin() + static_cast<std::ptrdiff_t>( c.heroes ) );
            blue().SetOverviewPosition( c.remembered );
            const auto events = open( closeByEscape );
            EXPECT_EQ( blue().GetOverviewPosition(), c.kept ) << c.heroes << " heroes, remembered " << c.remembered;
            // A visible row for every hero from the top down, empty places after them.
            const int32_t visible = std::min<int32_t>( static_cast<int32_t>( c.heroes ) - std::max( c.kept, 0 ), 4 );
            // Five heroes from top 1 leave 5 - 1 = 4 rows and fill the window; three from top 0
            // leave the fourth place empty. For the empty list the kept -1 counts as 0, which
            // gives no rows.
            for ( int32_t k = 0; k < 4; ++k ) {
                EXPECT_EQ( frameAt( events->frames().front(), rowFloor( k ) ), overviewFrame( k < visible ? 10 : 8 ) )
                    << c.heroes << " heroes, row " << k;
            }
        }
    }

    TEST_F( OverviewTest, FiveHeroesScrollFromTheFirstRowToTheSecondAndNoFurther )
    {
        addHeroes( 5 );
        struct Case
        {
            const char * name;
            std::vector<std::vector<SDL_Event>> polls;
        };
        // With five rows the only tops are 0 and 1, so a step of one row and a step of a page both
        // end at 1, and the second click on the button has nowhere to go. The wheel case moves the
        // mouse over the rows first, in the same poll, before it turns the wheel.
        const Case cases[] = {
            { "page down", { kit::keyStroke( SDLK_PAGEDOWN ) } },
            { "scroll-down button", clickAt( scrollDown ) },
            { "scroll-down button twice", then( clickAt( scrollDown ), clickAt( scrollDown ) ) },
            { "wheel", { { kit::mouseMotion( origin().x + 300, origin().y + 100 ), kit::mouseWheel( 0, -1 ) } } },
        };
        for ( const Case & c : cases ) {
            // Closing stores the top row, so without this reset the next case would start at 1 and
            // pass without scrolling.
            blue().SetOverviewPosition( 0 );
            open( then( c.polls, closeByEscape ) );
            EXPECT_EQ( blue().GetOverviewPosition(), 1 ) << c.name;
        }
        // And back up.
        open( then( { kit::keyStroke( SDLK_PAGEUP ) }, closeByEscape ) );
        // The page up starts from row 1, which the last case of the loop left stored.
        EXPECT_EQ( blue().GetOverviewPosition(), 0 );
    }

    // Clicks one point per opening and compares the screens asked for with the single one
    // expected, or with none.
    TEST_F( OverviewTest, ARowOpensItsHeroOrTownAndOtherPlacesOfTheRowDoNot )
    {
        const std::vector<Heroes *> heroes = addHeroes( 2 );
        const std::vector<Castle *> towns = addTowns( 2 );
        // The first town has the second hero as its guest; the second town has nobody.
        Heroes & guest = *heroes[1];
        const int32_t entrance = towns[0]->GetIndex();
        // The old tile has to be cleared first, since it is found through the hero's own position.
        // After SetCenter() the same call would name the entrance, and the hero would be left
        // standing on two tiles.
        world.GetTiles( guest.GetIndex() ).SetHeroes( nullptr );
        guest.SetCenter( Maps::GetPoint( entrance ) );
        world.GetTiles( entrance ).SetHeroes( &guest );

        struct Case
        {
            const char * name;
            bool towns;
            norvane::Point click;
            std::string request;
        };
        // The town rows have two icons, the town at x 17 and its hero at x 82. The same point at x
        // 82 opens the guest's screen in the first row and nothing in the second, where no hero
        // stands.
        const Case cases[] = {
            { "first hero's portrait", false, rowIcon( 0, 5, 4 ), "Game::OpenHeroesDialog " + heroes[0]->GetName() + " 0 0 0" },
            // The first row is already selected: the list's second click on it.
            { "second hero's portrait", false, rowIcon( 1, 5, 4 ), "Game::OpenHeroesDialog " + heroes[1]->GetName() + " 0 0 0" },
            { "a hero row's stats", false, rowIcon( 0, 60, 20 ), "" },
            { "first town's icon", true, rowIcon( 0, 17, 19 ), "Game::OpenCastleDialog " + towns[0]->GetName() },
            { "first town's guest", true, rowIcon( 0, 82, 19 ), "Game::OpenHeroesDialog " + guest.GetName() + " 0 0 0" },
            { "second town's icon", true, rowIcon( 1, 17, 19 ), "Game::OpenCastleDialog " + towns[1]->GetName() },
            { "second town without a hero", true, rowIcon( 1, 82, 19 ), "" },
        };
        for ( const Case & c : cases ) {
            if ( c.towns ) {
                blue().SetModes( Kingdom::OVERVIEWCSTL );
            }
            else {
                blue().ResetModes( Kingdom::OVERVIEWCSTL );
            }
            basic().clearRequests();
            open( then( { kit::leftClickAt( c.click ) }, closeByEscape ) );
            std::vector<std::string> opened;
            // The record also holds lines such as redraws and the opening of the overview itself,
            // so only those that begin with "Game::Open" are kept.
            for ( const std::string & line : basic().requests() ) {
                if ( line.rfind( "Game::Open", 0 ) == 0 ) {
                    opened.push_back( line );
                }
            }
            // The whole list is compared, so a click that opened the right screen twice, or a
            // second screen after it, fails too.
            EXPECT_EQ( opened, c.request.empty() ? std::vector<std::string>{} : std::vector<std::string>{ c.request } ) << c.name;
        }
    }

    TEST_F( OverviewTest, ATownRowShowsItsCaptainWithoutAHeroAndARightPressTellsOfHeroCaptainOrTown )
    {
        // Each box noted with what it describes and where it was asked to go.
        class BoxLog : public Dialog::Answerer
        {
        public:
            // The log belongs to the test, which empties it between cases while this object stays
            // installed with Dialog.
            explicit BoxLog( std::vector<std::string> & log ) : _log( log ) {}

            void QuickInfo( const Castle & castle, const norvane::Rect & area, const norvane::Point & point ) override
            {
                _log.push_back( "town " + castle.GetName() + placed( area, point ) );
            }

            void QuickInfo( const HeroBase & hero, const norvane::Rect & area, const norvane::Point & point ) override
            {
                // Captains and heroes arrive through the same overload, so the kind is written
                // into the line. A captain goes by the name of its town, which alone would not
                // tell it from the town's box.
                _log.push_back( ( hero.isCaptain() ? "captain " : "hero " ) + hero.GetName() + placed( area, point ) );
            }

        private:
            static std::string placed( const norvane::Rect & area, const norvane::Point & point )
            {
                // Gives, for example, " in 672x512 at 0,0": the size of the area the box belongs
                // to and the point it was asked to stand at.
                return " in " + std::to_string( area.width ) + "x" + std::to_string( area.height ) + " at " + std::to_string( point.x ) +
                       "," + std::to_string( point.y );
            }

            std::vector<std::string> & _log;
        };

        const std::vector<Heroes *> heroes = addHeroes( 1 );
        // A town with its captain's quarters and a guest, one with the quarters alone, one with neither.
        const std::vector<Castle *> towns = addTownsBuilt( { BUILD_CASTLE | BUILD_CAPTAIN, BUILD_CASTLE | BUILD_CAPTAIN, BUILD_CASTLE } );
        Heroes & guest = *heroes[0];
        const int32_t entrance = towns[0]->GetIndex();
        world.GetTiles( guest.GetIndex() ).SetHeroes( nullptr );
        guest.SetCenter( Maps::GetPoint( entrance ) );
        world.GetTiles( entrance ).SetHeroes( &guest );
        blue().SetModes( Kingdom::OVERVIEWCSTL );

        std::vector<std::string> boxes;
        Dialog::SetAnswerer( std::make_unique<BoxLog>( boxes ) );

        // The hero place of each row: the guest's portrait and mobility bar, the captain's portrait between an empty
        // bar and its mana gauge, nothing at all.
        const auto events = open( closeByEscape );
        ASSERT_FALSE( events->frames().empty() );
        const norvane::Image & shown = events->frames().front();
        // A display point inside the hero place of row k, whose corner is at (82, 19) of the row.
        // place( 0, 23, 10 ) is window point (135, 46).
        const auto place = []( const int32_t k, const int32_t dx, const int32_t dy ) {
            return at( 30 + 82 + dx, overviewRowsTop + k * overviewRowStep + 19 + dy );
        };
        EXPECT_EQ( frameAt( shown, place( 0, 8 + 15, 10 ) ),
                   std::to_string( ICN::MINIPORT ) + ":" + std::to_string( guest.GetPortraitId() ) );
        // Only the sheet is compared, because the frame of the bar depends on the movement points
        // the guest has.
        EXPECT_EQ( frameAt( shown, place( 0, 3, 21 ) ).rfind( std::to_string( ICN::MOBILITY ) + ":", 0 ), 0u );
        EXPECT_EQ( frameAt( shown, place( 1, 8 + 15, 10 ) ), std::to_string( ICN::MINICAPT ) + ":0" );
        EXPECT_EQ( frameAt( shown, place( 1, 3, 21 ) ), "none" );
        // The gauge begins after the bar and the portrait, hence the sum 42 from the corner of the
        // place. Its frame is asked of the captain rather than written as a number, so the check
        // follows the captain's mana.
        EXPECT_EQ( frameAt( shown, place( 1, 7 + 30 + 2 + 3, 21 ) ),
                   std::to_string( ICN::MANA ) + ":" + std::to_string( towns[1]->GetCaptain().GetManaIndexSprite() ) );
        // Without a guest or a captain the background of the town row shows through where a
        // portrait would be.
        EXPECT_EQ( frameAt( shown, place( 2, 8 + 15, 10 ) ), overviewFrame( 11 ) );

        struct Case
        {
            const char * name;
            norvane::Point press;
            std::vector<std::string> boxes;
        };
        // The overview's window with its border, and no place of their own: the boxes go where the mouse is.
        const std::string window = " in 672x512 at 0,0";
        // The area is the 640 x 480 window with 32 pixels more each way. The first town has both a
        // guest and a captain, so its case settles which of them is told of; a hero place with
        // nobody in it must bring no box.
        const Case cases[] = {
            { "the guest before the captain", rowIcon( 0, 82, 19 ), { "hero " + guest.GetName() + window } },
            { "the captain of a town without a hero", rowIcon( 1, 82, 19 ), { "captain " + towns[1]->GetName() + window } },
            { "a town without quarters or hero", rowIcon( 2, 82, 19 ), {} },
            { "the town's own icon", rowIcon( 1, 17, 19 ), { "town " + towns[1]->GetName() + window } },
        };
        for ( const Case & c : cases ) {
            boxes.clear();
            // A right press is a list of several polls by itself, so unlike leftClickAt() it is
            // not put in braces to make one poll of it.
            open( then( kit::rightPressAt( c.press ), closeByEscape ) );
            EXPECT_EQ( boxes, c.boxes ) << c.name;
        }
    }

    // The row must not go on showing what it was built with: the town screen can change who stands
    // in the town while the overview stays open.
    TEST_F( OverviewTest, AGuestLeavingTheTownShowsInItsRowOnceTheTownScreenCloses )
    {
        const std::vector<Heroes *> heroes = addHeroes( 1 );
        const std::vector<Castle *> towns = addTowns( 1 );
        Heroes & guest = *heroes[0];
        const int32_t entrance = towns[0]->GetIndex();
        world.GetTiles( guest.GetIndex() ).SetHeroes( nullptr );
        guest.SetCenter( Maps::GetPoint( entrance ) );
        world.GetTiles( entrance ).SetHeroes( &guest );
        // The town screen sends the guest out of the town.
        Castle::SetOpenDialogAnswerer( [&guest, entrance]( Castle &, bool, bool ) {
            // Clears the entrance and then places the guest at (20, 20), so that the tiles and the
            // hero's centre agree when the overview looks at the town again. The guest reference
            // lives as long as this test's body, and the fixture's destructor removes the lambda.
            world.GetTiles( entrance ).SetHeroes( nullptr );
            const int32_t outside = Maps::GetIndexFromAbsPoint( 20, 20 );
            guest.SetCenter( Maps::GetPoint( outside ) );
            world.GetTiles( outside ).SetHeroes( &guest );
            return 1;
        } );
        blue().SetModes( Kingdom::OVERVIEWCSTL );
        // The guest's army bar stands at y 41 of the row, the garrison's then at y 0; without a guest the garrison's
        // moves down to y 20.
        const norvane::Point guestArmy = at( 30 + 146 + 20, overviewRowsTop + 41 + 30 );
        // The empty poll gives the window a turn to draw what the town screen changed, so frame 2
        // is the one compared.
        const auto events = open( then( then( { kit::leftClickAt( rowIcon( 0, 17, 19 ) ) }, emptyPoll ), closeByEscape ) );
        ASSERT_GE( events->frames().size(), 3U );
        EXPECT_NE( frameAt( events->frames()[0], guestArmy ), overviewFrame( 11 ) );
        // The point is 71 pixels below the top of the row. The guest's bar covered it; the
        // garrison's bar at its new place does not reach it, so the row's background shows.
        EXPECT_EQ( frameAt( events->frames()[2], guestArmy ), overviewFrame( 11 ) );
    }

    // The dismissal shortens the list while the window is still open, so the rows have to be built
    // anew from the kingdom before they are drawn or clicked again.
    TEST_F( OverviewTest, DismissingAHeroRebuildsTheHeroesListAndKeepsTheRedrawsOfTheMap )
    {
        const std::vector<Heroes *> heroes = addHeroes( 6 );
        blue().ResetModes( Kingdom::OVERVIEWCSTL );
        // The last allowed top for six rows, 6 - 4 = 2, so the first visible row is the hero at
        // index 2. The position has to fall back afterwards.
        blue().SetOverviewPosition( 2 );
        _heroAnswer = Dialog::DISMISS;
        basic().SetRedraw( 0 );

        // The portrait of the first visible row, the third hero: a click on a row that is not the selected one.
        const Heroes * dismissed = heroes.at( 2 );
        const auto events = open( then( then( { kit::leftClickAt( rowIcon( 0, 5, 4 ) ) }, emptyPoll ), closeByEscape ) );
        EXPECT_EQ( _heroScreens, std::vector<std::string>{ dismissed->GetName() } );
        // The window passes the DISMISS answer on to the kingdom: the hero leaves its list and
        // becomes free. The pointer can still be read, as the hero itself is not deleted.
        EXPECT_EQ( blue().GetHeroes().size(), 5U );
        EXPECT_TRUE( dismissed->isFreeman() );
        // Back at the top with five rows: four show.
        EXPECT_EQ( blue().GetOverviewPosition(), 0 );
        ASSERT_GE( events->frames().size(), 3U );
        // Five heroes from top 0 fill all four places, so an empty place here would mean that the
        // list was not rebuilt properly.
        for ( int32_t k = 0; k < 4; ++k ) {
            EXPECT_EQ( frameAt( events->frames()[2], rowFloor( k ) ), overviewFrame( 10 ) ) << k;
        }
        // The map under the window was redrawn for the dismissal and must be drawn again once the window is gone.
        EXPECT_NE( basic().GetRedrawMask() & Interface::REDRAW_GAMEAREA, 0 );
    }

    TEST_F( OverviewTest, ADwellingCellOfABuiltDwellingRecruitsThroughTheRecruitWindow )
    {
        // The recruit window takes two of whatever it offers and notes how many it was offered.
        class TakeTwo : public Dialog::Answerer
        {
        public:
            explicit TakeTwo( std::vector<uint32_t> & offered ) : _offered( offered ) {}

            // The return value is the player's decision: the same monster and how many of it to
            // hire. Two is less than the seven on offer, so that taking the whole dwelling would
            // be noticed.
            Troop RecruitMonster( const Monster & monster, const uint32_t available, bool /* allowDowngrade */,
                                  int32_t /* offset */ ) override
            {
                _offered.push_back( available );
                return Troop( monster, 2 );
            }

        private:
            std::vector<uint32_t> & _offered;
        };

        // The dwelling has to be built for its cell to recruit; the count of seven set on the next
        // line is what the recruit window is offered.
        const std::vector<Castle *> towns = addTowns( 1, BUILD_CASTLE | DWELLING_MONSTER3 );
        Castle & town = *towns[0];
        *town.GetDwelling( DWELLING_MONSTER3 ) = 7;
        blue().AddFundsResource( Funds( Resource::GOLD, 10000 ) );
        std::vector<uint32_t> offered;
        Dialog::SetAnswerer( std::make_unique<TakeTwo>( offered ) );
        blue().SetModes( Kingdom::OVERVIEWCSTL );
        // The third cell of six 39 x 52 cells two pixels apart, at (349, 15) of the row.
        const norvane::Point cell = at( 30 + 349 + 2 * 41 + 20, overviewRowsTop + 15 + 26 );
        // Taken after the gift of gold, so that the difference at the end is the price of the
        // recruits alone.
        const Funds before = blue().GetFunds();
        const Monster pikeman( Race::KNIGHT, DWELLING_MONSTER3 );

        // The click lands at window point (481, 58): two cells of 39 pixels with their gaps of 2
        // are skipped by 2 * 41, and 20 and 26 lead near the middle of the third cell.
        open( then( { kit::leftClickAt( cell ) }, closeByEscape ) );

        EXPECT_EQ( offered, std::vector<uint32_t>{ 7 } );
        // Of the 7 on offer 2 are taken, so 5 stay in the dwelling, 2 join the town's army and the
        // gold falls by twice the price of one.
        EXPECT_EQ( town.getMonstersInDwelling( DWELLING_MONSTER3 ), 5U );
        EXPECT_EQ( town.GetArmy().GetCountMonsters( pikeman ), 2U );
        EXPECT_EQ( blue().GetFunds().Get( Resource::GOLD ), before.Get( Resource::GOLD ) - 2 * pikeman.GetCost().Get( Resource::GOLD ) );
    }

    TEST_F( OverviewTest, TheListAndTopRowSurviveTheWorldRecord )
    {
        addHeroes( 2 );
        addTowns( 6 );
        blue().ResetModes( Kingdom::OVERVIEWCSTL );
        blue().SetOverviewPosition( 0 );
        // The first poll shows the towns, the second pages down. Six rows allow a top of 6 - 4 = 2
        // at most, and the page stops there.
        open( then( clickAt( townsButton ), then( { kit::keyStroke( SDLK_PAGEDOWN ) }, closeByEscape ) ) );
        // Fatal checks, because the reload proves something only if the values to be kept differ
        // from the ones throughTheWorldRecord() resets them to.
        ASSERT_TRUE( blue().Modes( Kingdom::OVERVIEWCSTL ) );
        ASSERT_EQ( blue().GetOverviewPosition(), 2 );

        ASSERT_NO_FATAL_FAILURE( throughTheWorldRecord() );

        const auto events = open( closeByEscape );
        EXPECT_TRUE( blue().Modes( Kingdom::OVERVIEWCSTL ) );
        EXPECT_EQ( blue().GetOverviewPosition(), 2 );
        EXPECT_EQ( frameAt( events->frames().front(), at( 30 + 590, 8 ) ), overviewFrame( 7 ) );
        for ( int32_t k = 0; k < 4; ++k ) {
            EXPECT_EQ( frameAt( events->frames().front(), rowFloor( k ) ), overviewFrame( 11 ) ) << k;
        }
    }

    // Here the overview runs inside HumanTurn() as a player meets it, so the steps of an
    // AdventureScript supply the input in place of open() and its DialogEvents.
    TEST_F( OverviewTest, APersonOpensTheOverviewFromTheMapSwitchesAndScrollsItAndFindsItAgainAfterTheWorldRecord )
    {
        addTowns( 5 );
        blue().ResetModes( Kingdom::OVERVIEWCSTL );
        blue().SetOverviewPosition( 0 );
        std::filesystem::create_directories( NORVANE_GALLERY_DIR );

        // Turns a window point into the events of one click, made when the step is played rather
        // than when it is queued.
        const auto inside = []( const norvane::Point & point ) { return kit::leftClickAt( at( point.x, point.y ) ); };
        // What the display shows while the overview is open: the towns from the second one down.
        const auto expectTownsFromTheSecond = []( const char * shot ) {
            // Reads the live display, since no frames are kept in this run. It has to be called
            // from a step that is played while the overview is still open.
            const kit::DecodedPicture picture( display() );
            EXPECT_TRUE( picture.at( origin().x + 30 + 590, origin().y + 8 ).is( ICN::OVERVIEW, 7 ) ) << shot;
            for ( int32_t k = 0; k < 4; ++k ) {
                const norvane::Point floor = rowFloor( k );
                EXPECT_TRUE( picture.at( floor.x, floor.y ).is( ICN::OVERVIEW, 11 ) ) << shot << ", row " << k;
            }
            EXPECT_TRUE( norvane::Save( display(), std::string( NORVANE_GALLERY_DIR ) + "/kingdom_overview_" + shot + ".png" ) );
        };
        // The place of the overview's opening line in the request record; noteOverviewLine() sets
        // it, and redrawnAfterTheOverview() searches from the line after it.
        size_t overviewLine = 0;
        const auto redrawnAfterTheOverview = [&overviewLine]() {
            const std::vector<std::string> & requests = basic().requests();
            // Only the first redraw after the opening decides, and it must carry both flags at
            // once. substr( 7 ) cuts off "Redraw " with its space and leaves the number. No redraw
            // at all counts as a failure.
            for ( size_t i = overviewLine + 1; i < requests.size(); ++i ) {
                if ( requests[i].rfind( "Redraw ", 0 ) == 0 ) {
                    const int flags = std::stoi( requests[i].substr( 7 ) );
                    return ( flags & ( Interface::REDRAW_HEROES | Interface::REDRAW_CASTLES ) ) ==
                           ( Interface::REDRAW_HEROES | Interface::REDRAW_CASTLES );
                }
            }
            return false;
        };
        // Finds the first opening line in the record, so the record has to be emptied between two
        // openings, or the second call would find the first line again. The assertion leaves only
        // this lambda, not the test.
        const auto noteOverviewLine = [&overviewLine]() {
            const std::vector<std::string> & requests = basic().requests();
            const auto found =
                std::find( requests.begin(), requests.end(), "Kingdom::openOverviewDialog " + std::to_string( Color::BLUE ) );
            ASSERT_NE( found, requests.end() );
            overviewLine = static_cast<size_t>( found - requests.begin() );
        };

        // play() and add() only queue steps; they run during HumanTurn() below, each added
        // function returning the events of its poll. The lambdas refer to local variables of this
        // test, which therefore have to be declared before the turn is started.
        kit::AdventureScript script;
        ASSERT_TRUE( script.play( "wait" ) );
        // By the kingdom button: the towns, one row down, closed by "default exit".
        ASSERT_TRUE( script.play( "click the kingdom-summary button" ) );
        script.add( [&]() { return inside( townsButton ); } );
        script.add( [&]() { return inside( scrollDown ); } );
        // Returns no events: this step only looks at the window that the two clicks before it have
        // left.
        script.add( [&]() {
            expectTownsFromTheSecond( "from_the_button" );
            return std::vector<SDL_Event>();
        } );
        ASSERT_TRUE( script.play( "answer NO" ) );
        // Played after the overview has closed, back on the map: the list and the row are stored,
        // and the redraw it asked for has been carried out, so the mask is empty again.
        script.add( [&]() {
            EXPECT_TRUE( blue().Modes( Kingdom::OVERVIEWCSTL ) );
            EXPECT_EQ( blue().GetOverviewPosition(), 1 );
            noteOverviewLine();
            EXPECT_TRUE( redrawnAfterTheOverview() );
            EXPECT_EQ( basic().GetRedrawMask(), 0 );
            // Removes the first opening from the record, so that the later step finds the one made
            // by the hotkey.
            basic().clearRequests();
            return std::vector<SDL_Event>();
        } );
        // By the hotkey: the same list and row, closed by "default ready".
        ASSERT_TRUE( script.play( "press kingdom overview" ) );
        script.add( [&]() {
            expectTownsFromTheSecond( "from_the_hotkey" );
            return std::vector<SDL_Event>();
        } );
        ASSERT_TRUE( script.play( "answer YES" ) );
        script.add( [&]() {
            noteOverviewLine();
            EXPECT_TRUE( redrawnAfterTheOverview() );
            EXPECT_EQ( blue().GetOverviewPosition(), 1 );
            return std::vector<SDL_Event>();
        } );
        // Without heroes nobody may still move: the turn ends without a question.
        ASSERT_TRUE( script.play( "press end turn" ) );

        // Plays all the queued steps and returns when the last of them ends the turn.
        EXPECT_EQ( basic().HumanTurn( false ), norvane::GAME_END_TURN );
        // The checks inside steps that were not reached would be passed over in silence, so the
        // script has to have run to its end.
        EXPECT_TRUE( script.finished() ) << script.stepsLeft() << " steps not played";

        // The world record keeps the list and the row.
        ASSERT_NO_FATAL_FAILURE( throughTheWorldRecord() );
        const auto events = open( closeByEscape );
        EXPECT_TRUE( blue().Modes( Kingdom::OVERVIEWCSTL ) );
        EXPECT_EQ( blue().GetOverviewPosition(), 1 );
        ASSERT_FALSE( events->frames().empty() );
        for ( int32_t k = 0; k < 4; ++k ) {
            EXPECT_EQ( frameAt( events->frames().front(), rowFloor( k ) ), overviewFrame( 11 ) ) << k;
        }
    }

    namespace {
        // Sets up what the overview needs on top of a computer game: a display of 640 x 480, where
        // the window's corner is (0, 0), the default hotkeys, through which Escape closes the
        // window, and an emptied event state.
        class OverviewOnDamagedMaps : public kit::ComputerGame
        {
        protected:
            OverviewOnDamagedMaps()
            {
                EXPECT_TRUE( _video.isReady() );
                EXPECT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                display().resize( 640, 480 );
                Game::HotKeysDefaults();
                LocalEvent::GetClean();
            }

            kit::VideoSession _video;
            kit::IsolatedRoots _roots;
        };
    } // namespace

    // Only the opening, the closing and the stored row are checked, as what a damaged map leaves
    // in a kingdom is not known beforehand.
    TEST_F( OverviewOnDamagedMaps, TheLargestKingdomOpensBothListsWithAnyRememberedIndex )
    {
        setPersonality( AI::WARRIOR );
        const std::vector<uint8_t> sound = kit::mp2SampleMap().bytes();
        // Counts the openings, so that the test cannot pass by skipping all the maps.
        size_t opened = 0;
        for ( const kit::Mp2DamagedMap & damaged : kit::mp2DamagedMaps() ) {
            SCOPED_TRACE( damaged.what );
            // A map from which no game can be started has no kingdom to show, so it is passed over
            // and not counted as a failure.
            if ( !startGame( sound, damaged.bytes, 33 ) ) {
                continue;
            }
            // The kingdom with the most rows; its remembered index as a saved game might hold any, on both lists.
            Kingdom * kingdom = &world.GetKingdom( Color::BLUE );
            // Begins with Blue and changes only for a strictly larger sum of heroes and towns, so
            // Blue is kept on a tie.
            for ( const int color : Colors( Color::ALL ) ) {
                Kingdom & other = world.GetKingdom( color );
                if ( other.GetHeroes().size() + other.GetCastles().size() > kingdom->GetHeroes().size() + kingdom->GetCastles().size() ) {
                    kingdom = &other;
                }
            }
            struct Opening
            {
                int32_t remembered;
                bool towns;
            };
            // Values below, inside and far above the range are tried, with the largest integer on
            // both lists.
            const Opening openings[] = {
                { -5, false }, { 0, true }, { std::numeric_limits<int32_t>::max(), false }, { std::numeric_limits<int32_t>::max(), true }
            };
            for ( const Opening & opening : openings ) {
                if ( opening.towns ) {
                    kingdom->SetModes( Kingdom::OVERVIEWCSTL );
                }
                else {
                    kingdom->ResetModes( Kingdom::OVERVIEWCSTL );
                }
                kingdom->SetOverviewPosition( opening.remembered );
                // Made before the dialog opens and destroyed at the end of each round, so each
                // opening gets a fresh script.
                const kit::DialogEvents events( closeByEscape );
                kingdom->openOverviewDialog();
                EXPECT_EQ( events.overrun(), 0U );
                const int32_t rows = static_cast<int32_t>( opening.towns ? kingdom->GetCastles().size() : kingdom->GetHeroes().size() );
                // An empty list stores -1. Otherwise the expected value comes from
                // restoredTopRow(), whose own results the first test pins down with fixed numbers;
                // the row count here is whatever the map gave.
                EXPECT_EQ( kingdom->GetOverviewPosition(), rows == 0 ? -1 : KingdomOverview::restoredTopRow( opening.remembered, rows ) );
                ++opened;
            }
        }
        EXPECT_GT( opened, 0u );
    }

    // Saves one picture of each list for a person to look at; apart from the saving itself,
    // nothing in the pictures is checked.
    TEST_F( OverviewTest, Gallery )
    {
        std::filesystem::create_directories( NORVANE_GALLERY_DIR );
        const std::vector<Heroes *> heroes = addHeroes( 5 );
        // The first town has a guest, the second its captain, the third nobody.
        const std::vector<Castle *> towns = addTownsBuilt( { BUILD_CASTLE, BUILD_CASTLE | BUILD_CAPTAIN, BUILD_CASTLE } );
        // Moves the fifth hero into the first town, clearing the old tile before the centre
        // changes, as the tile is found by the hero's position.
        world.GetTiles( heroes[4]->GetIndex() ).SetHeroes( nullptr );
        heroes[4]->SetCenter( Maps::GetPoint( towns[0]->GetIndex() ) );
        world.GetTiles( towns[0]->GetIndex() ).SetHeroes( heroes[4] );
        for ( const bool towns_ : { false, true } ) {
            if ( towns_ ) {
                blue().SetModes( Kingdom::OVERVIEWCSTL );
            }
            else {
                blue().ResetModes( Kingdom::OVERVIEWCSTL );
            }
            // The first frame is taken because the display no longer shows the window once open()
            // has returned.
            const auto events = open( closeByEscape );
            ASSERT_FALSE( events->frames().empty() );
            EXPECT_TRUE( norvane::Save( events->frames().front(), std::string( NORVANE_GALLERY_DIR ) + "/kingdom_overview_" +
                                                                      ( towns_ ? "towns" : "heroes" ) + ".png" ) );
        }
    }
} // namespace overview_test
