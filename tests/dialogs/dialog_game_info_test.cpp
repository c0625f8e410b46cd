// The game information window: the map description held to whole lines in its room,
// the score right-aligned, the window run through its real input loop (closing keys,
// the options shortcut), and the gallery with six players.
#include "dialog_game_info.h"

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "adventure_dialogs_fixture.h"
#include "color.h"
#include "dialog_program.h"
#include "difficulty.h"
#include "icn.h"
#include "kit_world.h"
#include "maps_fileinfo.h"
#include "players.h"
#include "race.h"
#include "world.h"

namespace {
    // Too long for the description's room on purpose: at a width of 350 it fills four lines in a
    // height of 45 and two in a height of 30, with text left over both times.
    const std::string gameInfoLongDescription =
        "The river kingdoms have quarrelled for a generation over the fords of the south. Whoever holds the three bridges holds the "
        "trade of the valley, and whoever holds the trade will hold the crown before the snows come again. Gather an army, take "
        "the bridges and keep them until the last of your rivals has given up the field for good.";

    // Top left corner of the window on a 640 x 480 display. The window is not quite centred: the
    // -16 moves it 8 pixels left of the middle and the +4 moves it 2 pixels down.
    norvane::Point gameInfoOrigin()
    {
        return { ( 640 - kit::gameInfoWidth - 16 ) / 2, ( 480 - kit::gameInfoHeight + 4 ) / 2 };
    }

    // The pixels of the rectangle (window coordinates) that are not the window's background.
    int32_t gameInfoDrawnOver( const kit::DecodedPicture & picture, const norvane::Rect & rect )
    {
        // The rectangle is shifted by the window's corner before each pixel is looked up, so
        // callers give offsets inside the window. A result of 0 means that the background picture
        // shows through the whole rectangle.
        const norvane::Point origin = gameInfoOrigin();
        int32_t count = 0;
        for ( int32_t y = rect.y; y < rect.y + rect.height; ++y ) {
            for ( int32_t x = rect.x; x < rect.x + rect.width; ++x ) {
                count += picture.at( origin.x + x, origin.y + y ).is( ICN::SCENIBKG, 0 ) ? 0 : 1;
            }
        }
        return count;
    }

    class GameInfo : public advkit::Fixture
    {
    protected:
        void SetUp() override
        {
            advkit::Fixture::SetUp();
            kit::WorldBuilder( 72, 72 ).build();
            world.SetCalendar( 9, 2, 1 );
            setMap( Color::ALL, "A short description." );
        }

        // Undoes what SetUp() and setMap() put into the global world, players and settings, before
        // the base fixture takes down its own part.
        void TearDown() override
        {
            world.Reset();
            Settings::Get().GetPlayers().clear();
            Settings::Get().SetCurrentFileInfo( _savedInfo );
            advkit::Fixture::TearDown();
        }

        // Makes a map for the given colours and installs it as the current one. Tests call it
        // again after SetUp() to replace the short description with another.
        static void setMap( const int colors, const std::string & description )
        {
            Maps::FileInfo info;
            info.name = "River Kingdoms";
            info.description = description;
            info.width = 72;
            info.height = 72;
            info.difficulty = Difficulty::HARD;
            info.kingdomColors = static_cast<uint8_t>( colors );
            // Blue is the one colour a human may take, and the loop below makes it the human
            // player; the other colours given are played by the computer.
            info.colorsAvailableForHumans = static_cast<uint8_t>( Color::BLUE );
            info.colorsAvailableForComp = static_cast<uint8_t>( colors );
            const int races[] = { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER };
            // The unions run 1, 2, 4, 8, 16, 32, a different bit for every slot, so no two players
            // are allied.
            for ( size_t i = 0; i < 6; ++i ) {
                info.races[i] = static_cast<uint8_t>( races[i] );
                info.unions[i] = static_cast<uint8_t>( 1 << i );
            }
            Settings & conf = Settings::Get();
            conf.SetCurrentFileInfo( info );
            conf.GetPlayers().Init( info );
            // Control is set after Init(), so these values replace whatever Init() chose for the
            // same colours.
            for ( const int color : Colors( colors ) ) {
                Players::SetPlayerControl( color, color == Color::BLUE ? CONTROL_HUMAN : CONTROL_AI );
                Players::SetPlayerInGame( color, true );
            }
        }

        // Plays the script against the real window. The overrun must be 0, so a script has to
        // contain enough input to close the window.
        static advkit::Run runInfo( const advkit::Script & script )
        {
            advkit::Run run = advkit::play( script, [] { Dialog::Windows::GameInfo(); } );
            EXPECT_EQ( run.overrun, 0u );
            return run;
        }

        // Initialised while the fixture is constructed, which is before SetUp() runs, so it holds
        // the file info from before setMap() replaced it.
        const Maps::FileInfo _savedInfo{ Settings::Get().CurrentFileInfo() };
    };
} // namespace

TEST_F( GameInfo, TheDescriptionIsDrawnInWholeLinesThatFitItsRoom )
{
    struct Case
    {
        const char * what;
        std::string text;
        int32_t height;
        int32_t lines;
    };
    // A line takes 11 pixels: 45 / 11 gives 4 whole lines, 30 / 11 gives 2, and 10 has no room for
    // one.
    const Case cases[] = { { "empty", "", 45, 0 },
                           { "one line", "A short description.", 45, 1 },
                           { "long, four lines fit", gameInfoLongDescription, 45, 4 },
                           { "long, two lines fit", gameInfoLongDescription, 30, 2 },
                           { "no room", gameInfoLongDescription, 10, 0 } };
    for ( const Case & c : cases ) {
        norvane::Image canvas( 400, 120 );
        // Filled with a marker value, so a pixel that differs from it afterwards was drawn by the
        // call.
        canvas.fill( advkit::untouched );
        EXPECT_EQ( Dialog::drawWholeLines( c.text, 20, 10, 350, c.height, canvas ), c.lines ) << c.what;
        // Rows are scanned from top to bottom, so the last assignment leaves the lowest drawn row;
        // -1 stays when nothing was drawn.
        int32_t lowest = -1;
        int32_t leftmost = 400;
        for ( int32_t y = 0; y < canvas.height(); ++y ) {
            for ( int32_t x = 0; x < canvas.width(); ++x ) {
                if ( canvas.image()[y * canvas.width() + x] != advkit::untouched ) {
                    lowest = y;
                    leftmost = std::min( leftmost, x );
                }
            }
        }
        if ( c.lines == 0 ) {
            EXPECT_EQ( lowest, -1 ) << c.what;
            continue;
        }
        // Nothing below the last whole line, nothing outside the width.
        EXPECT_LT( lowest, 10 + c.lines * 11 ) << c.what;
        // The last drawn row must lie inside the last counted line. For four lines that is from 10
        // + 33 = 43 up to, but not including, 10 + 44 = 54.
        EXPECT_GE( lowest, 10 + ( c.lines - 1 ) * 11 ) << c.what;
        EXPECT_GE( leftmost, 20 ) << c.what;
    }
}

TEST_F( GameInfo, ALongDescriptionStopsAboveTheOpponentsCaption )
{
    setMap( Color::ALL, gameInfoLongDescription );
    const advkit::Run run = runInfo( advkit::press( SDLK_ESCAPE ) );
    const kit::DecodedPicture picture( run.firstFrame );
    // The checks below use offsets from this corner, so they mean nothing if the window stands
    // elsewhere; hence the assertion that stops the test.
    ASSERT_EQ( picture.bounds( ICN::SCENIBKG, 0 ).x, gameInfoOrigin().x );
    // The fourth line is there; the rows where a fifth would start, above "Opponents", are untouched.
    EXPECT_GT( gameInfoDrawnOver( picture, { 52, 140, 350, 11 } ), 0 );
    // Row 151 is 140 + 11, the first row after the fourth line, checked over the full width of the
    // window.
    EXPECT_EQ( gameInfoDrawnOver( picture, { 0, 151, kit::gameInfoWidth, 1 } ), 0 );
    expectAllBack( "long description" );
}

TEST_F( GameInfo, TheScoreEndsAtTheSameRightEdgeWhateverItsLength )
{
    int32_t firstRight = -1;
    int32_t firstLeft = -1;
    // Two days far apart give scores of different length, which a right-aligned number must show
    // as a moved left edge and a fixed right one.
    for ( const uint32_t day : { 1u, 600u } ) {
        world.SetCalendar( day, 1, 1 );
        const advkit::Run run = runInfo( advkit::press( SDLK_RETURN ) );
        const kit::DecodedPicture picture( run.firstFrame );
        const norvane::Point origin = gameInfoOrigin();
        int32_t left = 1000;
        int32_t right = -1;
        // Scans the rows of the score from x = 290 to the window's right edge and keeps the
        // outermost columns that are not background.
        for ( int32_t y = 436; y < 447; ++y ) {
            for ( int32_t x = 290; x < kit::gameInfoWidth; ++x ) {
                if ( !picture.at( origin.x + x, origin.y + y ).is( ICN::SCENIBKG, 0 ) ) {
                    left = std::min( left, x );
                    right = std::max( right, x );
                }
            }
        }
        ASSERT_GE( right, 0 ) << day;
        EXPECT_LT( right, 385 ) << day;
        EXPECT_GE( right, 380 ) << day;
        // The first day stores its edges; the second is compared with them.
        if ( firstRight < 0 ) {
            firstRight = right;
            firstLeft = left;
        }
        else {
            EXPECT_EQ( right, firstRight );
            // The scores differ in length, so they start at different places.
            EXPECT_NE( left, firstLeft );
        }
        expectAllBack( std::to_string( day ) );
    }
}

TEST_F( GameInfo, OkAndBothDefaultKeysCloseAndTheOptionsButtonOpensTheOptions )
{
    const norvane::Point origin = gameInfoOrigin();
    // The extra 5 pixels put the click inside the button rather than on its corner.
    const norvane::Point ok{ origin.x + 178 + 5, origin.y + 426 + 5 };
    const norvane::Point options{ origin.x + 50 + 5, origin.y + 426 + 5 };
    struct Case
    {
        const char * what;
        advkit::Script script;
    };
    // The options window takes the first Escape; the information window is still open for the second.
    const Case cases[] = { { "enter", advkit::press( SDLK_RETURN ) },
                           { "escape", advkit::press( SDLK_ESCAPE ) },
                           { "ok", advkit::click( ok ) },
                           { "options", advkit::click( options ) + advkit::Script{ {} } + advkit::press( SDLK_ESCAPE ) +
                                            advkit::press( SDLK_ESCAPE ) } };
    for ( const Case & c : cases ) {
        const advkit::Run run = runInfo( c.script );
        expectAllBack( c.what );
    }
}

TEST_F( GameInfo, GalleryWithSixPlayers )
{
    world.SetCalendar( 40, 6, 2 );
    // The whole frame goes into the checksum, so the display around the window needs a fixed
    // colour too.
    norvane::Display::instance().fill( 40 );
    const advkit::Run run = runInfo( advkit::press( SDLK_ESCAPE ) );
    advkit::expectGallery( run.firstFrame, "game_info_six_players.png", 105741842U );
}

TEST_F( GameInfo, TheProgramsAnswerOpensTheWindow )
{
    // Dialog::GameInfo() is called here instead of the window function, so the window must be
    // reached through the installed answerer.
    Dialog::SetAnswerer( std::make_unique<Dialog::ProgramAnswerer>() );
    const advkit::Run run = advkit::play( advkit::press( SDLK_ESCAPE ), [] { Dialog::GameInfo(); } );
    EXPECT_EQ( run.overrun, 0u );
    EXPECT_EQ( kit::DecodedPicture( run.firstFrame ).bounds( ICN::SCENIBKG, 0 ).width, kit::gameInfoWidth );
    expectAllBack( "answerer" );
}
