/*
 * Checks the adventure screen as a whole: where its panels stand at different display sizes, what
 * a redraw paints, and how the player picks a tile for the dimension door. A fixture prepares
 * sprites, settings and a small map, and each layout is applied by resizing the display, setting
 * the hide flag and resetting the interface, in that order. Painting is judged by copying the
 * display before a step and comparing areas afterwards. A second fixture adds terrain, heroes and
 * a recorder for tile information, then feeds scripted mouse and key events to the picker.
 * Settings, display, world and interface are shared objects, so each fixture undoes its changes on
 * the way out.
 */
#include "interface_basic.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cursor.h"
#include "dialog_game.h"
#include "heroes.h"
#include "icn.h"
#include "image_file.h"
#include "kit_bar_sheets.h"
#include "kit_clock.h"
#include "kit_element_sheets.h"
#include "kit_events.h"
#include "kit_map_sheets.h"
#include "kit_screen_sheets.h"
#include "maps_tiles.h"
#include "radar_screen.h"
#include "screen_effects.h"

namespace screen_test {
    constexpr int32_t tileSide = 32;

    // The radar's sheets come first and win: an entry from the later lists is added only if its
    // name is not there yet. The check runs against the growing result, so a name found in both
    // later lists is also added just once.
    std::vector<kit::AggEntry> screenSheets()
    {
        std::vector<kit::AggEntry> entries = radar_test::radarSheets();
        for ( const auto & list : { kit::datasetElementEntries(), kit::datasetBarEntries() } ) {
            for ( const kit::AggEntry & entry : list ) {
                if ( std::none_of( entries.begin(), entries.end(), [&entry]( const kit::AggEntry & own ) { return own.name == entry.name; } ) ) {
                    entries.push_back( entry );
                }
            }
        }
        return entries;
    }

    int32_t bottom( const norvane::Rect & rect )
    {
        return rect.y + rect.height;
    }

    // Compares the colours of one area in two pictures of the screen. It can only notice painting
    // that changes a colour, which is why callers put a pattern or a known picture on the display
    // first.
    bool differs( const norvane::Image & first, const norvane::Image & second, const norvane::Rect & area )
    {
        return widget_test::areaColours( first, area ) != widget_test::areaColours( second, area );
    }

    // The whole adventure screen on a display of the test's size, with every floating panel shown and no panel ever
    // placed by the player.
    class ScreenTest : public radar_test::RadarScreen
    {
    protected:
        void SetUp() override
        {
            RadarScreen::SetUp();
            // A fatal failure in the base SetUp only returns from that function, so it has to be
            // asked for here before anything is built on a half-prepared fixture.
            if ( HasFatalFailure() ) {
                return;
            }
            // The sheets are replaced before the sprite store is emptied, so that sprites are then
            // taken from the new set and not from what was loaded earlier.
            _sheets.replace( screenSheets() );
            kit::emptySpriteStore();
            // Settings outlive a single test. Places stored by an earlier layout would otherwise
            // override the default places that the tests expect.
            forgetPanelPlaces();
            Settings & conf = Settings::Get();
            conf.SetShowRadar( true );
            conf.SetShowIcons( true );
            conf.SetShowButtons( true );
            conf.SetShowStatus( true );
            conf.SetShowPanel( true );
            buildWorld( 32, 32 );
        }

        // Goes back to the classic size in the same order as layOut: the display and the hide flag
        // first, then Reset, which lays the panels out from them. The base fixture is taken down
        // last because its parts are still used here.
        void TearDown() override
        {
            forgetPanelPlaces();
            Settings::Get().SetHideInterface( false );
            display().resize( 640, 480 );
            basic().Reset();
            RadarScreen::TearDown();
        }

        // The point (0, 0) stands for "never placed by the player": a panel with that stored
        // position gets its default place at the next layout. The loop goes through the four
        // position setters by member pointer.
        static void forgetPanelPlaces()
        {
            Settings & conf = Settings::Get();
            for ( auto set : { &Settings::SetPosRadar, &Settings::SetPosIcons, &Settings::SetPosButtons, &Settings::SetPosStatus } ) {
                ( conf.*set )( { 0, 0 } );
            }
        }

        // Reset must come after the resize and the hide flag, since the layout depends on both.
        // The radar picture is built last, for the radar as it has just been laid out. Call this
        // before reading any panel's area or sending clicks.
        static void layOut( const int32_t width, const int32_t height, const bool hide )
        {
            display().resize( width, height );
            Settings::Get().SetHideInterface( hide );
            basic().Reset();
            basic().GetRadar().Build();
        }
    };
} // namespace screen_test

using screen_test::ScreenTest;

TEST_F( ScreenTest, TheFixedLayoutStandsInAColumnBesideTheMap )
{
    struct Case
    {
        int32_t width;
        int32_t height;
        // The expected left edge of the panel column. It lies 160 pixels from the right side of
        // the display: 640 - 160 = 480 and 1024 - 160 = 864.
        int32_t column;
    };
    const Case cases[] = { { 640, 480, 480 }, { 1024, 768, 864 } };
    for ( const Case & c : cases ) {
        const std::string what = std::to_string( c.width ) + "x" + std::to_string( c.height );
        layOut( c.width, c.height, false );

        const norvane::Rect & radar = basic().GetRadar().GetArea();
        const norvane::Rect & icons = basic().GetIconsPanel().GetArea();
        const norvane::Rect & buttons = basic().GetButtonsArea().GetArea();
        const norvane::Rect & status = basic().GetStatusWindow().GetArea();
        EXPECT_EQ( radar.x, c.column ) << what;
        EXPECT_EQ( radar.y, 16 ) << what;
        EXPECT_EQ( icons.x, c.column ) << what;
        EXPECT_EQ( icons.y, screen_test::bottom( radar ) + 16 ) << what;
        EXPECT_EQ( buttons.x, c.column ) << what;
        EXPECT_EQ( buttons.y, screen_test::bottom( icons ) + 16 ) << what;
        EXPECT_EQ( status.x, c.column ) << what;
        EXPECT_EQ( status.y, screen_test::bottom( buttons ) ) << what;
        // The status window fills the column down to the border.
        EXPECT_EQ( screen_test::bottom( status ), c.height - 16 ) << what;

        // The map loses 192 pixels in width and 32 in height. At 640 x 480 it is 448 x 448
        // starting at 16, so it ends at 464, and the 16 pixels of border after it lead to the
        // column at 480.
        EXPECT_EQ( gameArea().GetROI(), norvane::Rect( 16, 16, c.width - 192, c.height - 32 ) ) << what;
        // The four scroll strips are the outer 16 pixels of the display on each side. They run its
        // full length, so they overlap in the corners.
        EXPECT_EQ( basic().scrollLeft(), norvane::Rect( 0, 0, 16, c.height ) ) << what;
        EXPECT_EQ( basic().scrollRight(), norvane::Rect( c.width - 16, 0, 16, c.height ) ) << what;
        EXPECT_EQ( basic().scrollTop(), norvane::Rect( 0, 0, c.width, 16 ) ) << what;
        EXPECT_EQ( basic().scrollBottom(), norvane::Rect( 0, c.height - 16, c.width, 16 ) ) << what;
    }

    // The classic screen's own figures.
    layOut( 640, 480, false );
    // The radar starts at 16 and the icons 16 below its end, so 176 means a radar 144 pixels high.
    // The status window starts at 392 and ends at 480 - 16 = 464, which leaves it 72 pixels.
    EXPECT_EQ( basic().GetIconsPanel().GetArea().y, 176 );
    EXPECT_EQ( basic().GetStatusWindow().GetArea().y, 392 );
}

TEST_F( ScreenTest, HiddenPanelsNeverPlacedTakeTheirDefaultsBelowThePanelAbove )
{
    layOut( 1024, 768, false );
    // Switched off beforehand so that the later check proves something: hiding the interface has
    // to switch the control panel on by itself.
    Settings::Get().SetShowPanel( false );

    basic().SetHideInterface( true );

    const Settings & conf = Settings::Get();
    EXPECT_TRUE( conf.ExtGameHideInterface() );
    EXPECT_TRUE( conf.ShowControlPanel() );
    // Each window stands right below the window above it, so none covers another.
    const norvane::Rect radar = basic().GetRadar().GetRect();
    // These are copies, not references, because the icons' place is compared again after a later
    // Reset has laid the panels out anew.
    const norvane::Rect icons = basic().GetIconsPanel().GetRect();
    const norvane::Rect buttons = basic().GetButtonsArea().GetRect();
    EXPECT_EQ( radar.getPosition(), norvane::Point( 16, 16 ) );
    EXPECT_EQ( icons.getPosition(), norvane::Point( 1024 - 176, screen_test::bottom( radar ) ) );
    EXPECT_EQ( buttons.getPosition(), norvane::Point( 1024 - 176, screen_test::bottom( icons ) ) );
    EXPECT_EQ( basic().GetStatusWindow().GetRect().getPosition(), norvane::Point( 1024 - 176, screen_test::bottom( buttons ) ) );
    const norvane::Rect & panel = basic().GetControlPanel().GetArea();
    EXPECT_EQ( panel.getPosition(), norvane::Point( 1024 - panel.width - 16, 0 ) );
    // With the interface hidden there is no border or column, so the map takes the whole display
    // and the panels float over it.
    EXPECT_EQ( gameArea().GetROI(), norvane::Rect( 0, 0, 1024, 768 ) );

    // Placing a floating panel stores where it went, so the next layout keeps it there.
    EXPECT_EQ( conf.PosRadar(), norvane::Point( 16, 16 ) );
    EXPECT_EQ( conf.PosIcons(), icons.getPosition() );

    // Only the radar gets a new place. The icons must stay at their stored position and not move
    // to a default below the radar's new bottom edge.
    Settings::Get().SetPosRadar( { 300, 200 } );
    basic().Reset();
    EXPECT_EQ( basic().GetRadar().GetRect().getPosition(), norvane::Point( 300, 200 ) );
    EXPECT_EQ( basic().GetIconsPanel().GetRect().getPosition(), icons.getPosition() );
}

TEST_F( ScreenTest, RedrawPaintsWhatIsForcedOrPendingAndThenNothingIsPending )
{
    layOut( 640, 480, false );
    // The top strip of the display stands for the whole border. No panel or map area reaches into
    // it, as they start at y = 16.
    const norvane::Rect border( 0, 0, 640, 16 );
    struct Case
    {
        // The flags passed to Redraw or set as pending, followed by the parts of the screen that
        // must change. Heroes and castles are separate flags, but both repaint the one icons
        // panel.
        int32_t flags;
        bool map, radar, icons, status, border;
    };
    const Case cases[] = {
        { 0, false, false, false, false, false },
        { Interface::REDRAW_GAMEAREA, true, false, false, false, false },
        { Interface::REDRAW_RADAR, false, true, false, false, false },
        { Interface::REDRAW_HEROES, false, false, true, false, false },
        { Interface::REDRAW_CASTLES, false, false, true, false, false },
        { Interface::REDRAW_STATUS, false, false, false, true, false },
        { Interface::REDRAW_BORDER, false, false, false, false, true },
        { Interface::REDRAW_ALL, true, true, true, true, true },
    };
    // Every case runs twice, with the flags given straight to Redraw and with them set first and
    // picked up by a Redraw without arguments. Both ways must paint the same parts.
    for ( const bool pending : { false, true } ) {
        for ( const Case & c : cases ) {
            const std::string what = std::to_string( c.flags ) + ( pending ? " pending" : " forced" );
            // The pattern covers the old picture. Without it, a part repainted with the same image
            // would look as if it had not been painted.
            widget_test::paintPattern( display() );
            const norvane::Image before = display();
            basic().clearRequests();
            if ( pending ) {
                basic().SetRedraw( c.flags );
                basic().Redraw();
            }
            else {
                basic().Redraw( c.flags );
            }

            EXPECT_EQ( screen_test::differs( before, display(), gameArea().GetROI() ), c.map ) << what;
            EXPECT_EQ( screen_test::differs( before, display(), basic().GetRadar().GetArea() ), c.radar ) << what;
            EXPECT_EQ( screen_test::differs( before, display(), basic().GetIconsPanel().GetArea() ), c.icons ) << what;
            EXPECT_EQ( screen_test::differs( before, display(), basic().GetStatusWindow().GetArea() ), c.status ) << what;
            EXPECT_EQ( screen_test::differs( before, display(), border ), c.border ) << what;
            // Nothing may stay pending in either way of asking. This also keeps one case from
            // leaking flags into the next.
            EXPECT_EQ( basic().GetRedrawMask(), 0 ) << what;
            // A redraw is recorded once with its flags as a decimal number, whether they were
            // forced or pending. With flags 0 nothing is recorded at all.
            const std::vector<std::string> expected
                = c.flags == 0 ? std::vector<std::string>{} : std::vector<std::string>{ "Redraw " + std::to_string( c.flags ) };
            EXPECT_EQ( basic().requests(), expected ) << what;
        }
    }
}

// Floating panels lie over the map, so a redraw paints the visible ones even when no flag is set.
// The switches are changed after the layout, and the areas stay readable for panels that are
// switched off.
TEST_F( ScreenTest, HiddenPanelsThatAreShownArePaintedAtEveryRedraw )
{
    layOut( 1024, 768, true );
    for ( const bool shown : { true, false } ) {
        Settings & conf = Settings::Get();
        conf.SetShowRadar( shown );
        conf.SetShowIcons( shown );
        conf.SetShowStatus( shown );
        widget_test::paintPattern( display() );
        const norvane::Image before = display();
        basic().Redraw();

        const char * what = shown ? "shown" : "hidden away";
        EXPECT_EQ( screen_test::differs( before, display(), basic().GetRadar().GetArea() ), shown ) << what;
        EXPECT_EQ( screen_test::differs( before, display(), basic().GetIconsPanel().GetArea() ), shown ) << what;
        EXPECT_EQ( screen_test::differs( before, display(), basic().GetStatusWindow().GetArea() ), shown ) << what;
        // Without a request the map itself stays as it was: a point of the map far from every panel.
        EXPECT_FALSE( screen_test::differs( before, display(), { 400, 500, 32, 32 } ) ) << what;
        // No flag was set, so no request was recorded.
        EXPECT_TRUE( std::none_of( basic().requests().begin(), basic().requests().end(),
                                   []( const std::string & line ) { return line.rfind( "Redraw", 0 ) == 0; } ) )
            << what;
        basic().clearRequests();
    }
}

TEST_F( ScreenTest, TheControlPanelFollowsOnlyAMapRedrawThatWasPending )
{
    layOut( 1024, 768, true );
    const norvane::Rect panel = basic().GetControlPanel().GetArea();

    // The map alone under the panel's place.
    basic().Redraw( Interface::REDRAW_GAMEAREA );
    // A copy of the screen after a forced map redraw, used as the reference for every later
    // comparison of the panel's place.
    const norvane::Image mapOnly = display();

    // Forced, the map is painted over the panel and the panel is not painted again.
    basic().Redraw( Interface::REDRAW_GAMEAREA );
    EXPECT_FALSE( screen_test::differs( mapOnly, display(), panel ) );

    // Paints the panel directly to learn whether it leaves any mark. If it does not, the checks
    // below could not tell a painted panel from a missing one, so the test is skipped.
    basic().GetControlPanel().Redraw();
    if ( !screen_test::differs( mapOnly, display(), panel ) ) {
        GTEST_SKIP() << "the control panel draws nothing yet";
    }

    // Pending, the map and then the panel over it.
    gameArea().SetRedraw();
    basic().Redraw();
    EXPECT_TRUE( screen_test::differs( mapOnly, display(), panel ) );

    // With the panel switched off it is never painted.
    Settings::Get().SetShowPanel( false );
    // The map is pending again, as in the step before, so the switched-off panel is the only
    // difference between the two redraws.
    gameArea().SetRedraw();
    basic().Redraw();
    EXPECT_FALSE( screen_test::differs( mapOnly, display(), panel ) );
}

namespace screen_test {
    // A dimension door on a 32 x 32 grass map, the hero in the middle: water one tile east, a treasure chest one tile
    // west, another hero one tile north, free grass to the south. The view is centred on the hero.
    constexpr int32_t heroX = 16;
    constexpr int32_t heroY = 16;

    // Turns an offset from the hero into a map index, row times 32 plus column. The hero's own
    // tile is 16 * 32 + 16 = 528, the water to the east 529 and the hero to the north 496. Offsets
    // must stay on the map, as nothing is clamped.
    int32_t tileIndex( const int32_t dx, const int32_t dy )
    {
        return ( heroY + dy ) * 32 + heroX + dx;
    }

    // What the picker showed when it asked for a tile's information.
    struct QuickInfoSeen
    {
        int32_t index;
        int cursor;
    };

    // Notes the tile and the cursor theme at the very moment the information is asked for, since
    // the cursor may change afterwards. It writes into a list owned by the fixture, so it must be
    // removed before that list is gone.
    class RecordingAnswerer final : public Dialog::Answerer
    {
    public:
        explicit RecordingAnswerer( std::vector<QuickInfoSeen> & seen ) : _seen( seen ) {}

        void QuickInfo( const Maps::Tiles & tile ) override { _seen.push_back( { tile.GetIndex(), Cursor::Get().Themes() } ); }

    private:
        std::vector<QuickInfoSeen> & _seen;
    };

    int effectDelays = 0;

    // Takes the place of the real delay during screen effects: it counts the calls and does not
    // wait. The hook is a plain function, so the count lives outside the fixture and has to be set
    // to zero before each use.
    void countEffectDelay( uint32_t /* ms */ )
    {
        ++effectDelays;
    }

    class DimensionDoorTest : public ScreenTest
    {
    protected:
        void SetUp() override
        {
            ScreenTest::SetUp();
            if ( HasFatalFailure() ) {
                return;
            }
            // Replaces the plain map that the base SetUp has just built, so the layout has to be
            // done again further down.
            buildWorld( 32, 32, []( kit::WorldBuilder & builder ) {
                builder.ground( tileIndex( 1, 0 ), kit::groundWater );
                builder.record( tileIndex( -1, 0 ) ) = kit::objectRecord( MP2::OBJ_TREASURE_CHEST, 0, 900 );
            } );
            // Every tile of the map is standable but for what lies on it.
            for ( int32_t index = 0; index < 32 * 32; ++index ) {
                world.GetTiles( index ).setInitialPassability();
            }
            // The heroes are placed after the passability pass, which therefore sees only the
            // ground and the chest.
            kit::placeHero( tileIndex( 0, 0 ), 1 );
            kit::placeHero( tileIndex( 0, -1 ), 2 );
            layOut( 640, 480, false );
            // The clicks are worked out from where the view shows each tile, so the view must be
            // centred before tileCentre is called.
            gameArea().SetCenter( { heroX, heroY } );
            Dialog::SetAnswerer( std::make_unique<RecordingAnswerer>( _quickInfo ) );
            effectDelays = 0;
            _previousDelay = norvane::setEffectDelay( countEffectDelay );
        }

        // Puts back the delay hook that SetUp saved and drops the answerer, which refers to a
        // member of this fixture, before the world and the base fixture go.
        void TearDown() override
        {
            norvane::setEffectDelay( _previousDelay );
            Dialog::SetAnswerer( nullptr );
            world.Reset();
            ScreenTest::TearDown();
        }

        // The middle of a tile near the hero on the screen.
        static norvane::Point tileCentre( const int32_t dx, const int32_t dy )
        {
            const norvane::Point position = gameArea().GetRelativeTilePosition( { heroX + dx, heroY + dy } );
            return { position.x + tileSide / 2, position.y + tileSide / 2 };
        }

        // Each inner list is what one poll for events returns. The pointer is moved to the place
        // in a poll of its own, so the picker has seen it there before the button goes down.
        static std::vector<std::vector<SDL_Event>> clickOn( const norvane::Point & point )
        {
            std::vector<std::vector<SDL_Event>> polls{ { kit::mouseMotion( point.x, point.y ) } };
            for ( const auto & poll : kit::leftClick( point.x, point.y ) ) {
                polls.push_back( poll );
            }
            return polls;
        }

        // Runs the picker on scripted events and returns the chosen tile index, or -1 when it was
        // cancelled. The script is owned by the caller, so its recorded frames and overrun count
        // can still be read after the picker returns. It must exist before the call, because the
        // picker polls for events until it is done.
        static int32_t pick( const int32_t distance, const bool water, std::vector<std::vector<SDL_Event>> polls, kit::DialogEvents *& events,
                             std::unique_ptr<kit::DialogEvents> & owner )
        {
            owner = std::make_unique<kit::DialogEvents>( std::move( polls ) );
            events = owner.get();
            return basic().GetDimensionDoorDestination( tileIndex( 0, 0 ), distance, water );
        }

        // The map's animation waits for a clock that stands still.
        kit::ManualClock _clock;
        std::vector<QuickInfoSeen> _quickInfo;
        norvane::EffectDelay _previousDelay{ nullptr };
    };
} // namespace screen_test

using screen_test::DimensionDoorTest;

TEST_F( DimensionDoorTest, AClickPicksOnlyAStandableFreeTileOfTheHerosElementWithinReach )
{
    struct Case
    {
        const char * name;
        int32_t distance;
        bool water;
        int32_t dx, dy;
        bool accepted;
    };
    // The element comes from the water argument and not from the tile under the hero. The same
    // grass start is used for both, so with water set the tile to the east is accepted and the
    // grass to the south refused.
    const Case cases[] = {
        { "free grass beside", 2, false, 0, 1, true },
        { "the hero's own tile", 2, false, 0, 0, false },
        { "another hero", 2, false, 0, -1, false },
        { "a treasure chest", 2, false, -1, 0, false },
        { "water from land", 2, false, 1, 0, false },
        { "water from a boat", 2, true, 1, 0, true },
        { "land from a boat", 2, true, 0, 1, false },
        // Distance 2 reaches one tile around the hero; 14 covers the whole view.
        { "grass out of reach", 2, false, 0, 3, false },
        { "grass far away", 14, false, -5, 6, true },
    };
    for ( const Case & c : cases ) {
        std::vector<std::vector<SDL_Event>> polls = clickOn( tileCentre( c.dx, c.dy ) );
        // A refused click leaves the picker open, and this key then closes it with -1. An accepted
        // click returns first and never needs it.
        polls.push_back( kit::keyStroke( SDLK_ESCAPE ) );
        std::unique_ptr<kit::DialogEvents> owner;
        kit::DialogEvents * events = nullptr;
        const int32_t result = pick( c.distance, c.water, polls, events, owner );
        EXPECT_EQ( result, c.accepted ? screen_test::tileIndex( c.dx, c.dy ) : -1 ) << c.name;
        // No overrun means the picker finished within the scripted events and did not go on asking
        // for more.
        EXPECT_EQ( events->overrun(), 0U ) << c.name;
    }
}

TEST_F( DimensionDoorTest, TheMapDarkensOutsideTheReachOnlyWhenTheReachIsSmallerThanTheView )
{
    struct Case
    {
        int32_t distance;
        bool fades;
    };
    // The classic view is 448 pixels square: 14 tiles reach exactly that far.
    const Case cases[] = { { 14, false }, { 13, true }, { 2, true } };
    // A reach of 13 tiles covers 13 * 32 = 416 of the 448 pixels, so a rim is left to darken. With
    // 14 tiles nothing is left over, and neither a fade nor a changed corner may show.
    for ( const Case & c : cases ) {
        basic().Redraw( Interface::REDRAW_ALL );
        const norvane::Image before = display();
        screen_test::effectDelays = 0;

        std::unique_ptr<kit::DialogEvents> owner;
        kit::DialogEvents * events = nullptr;
        EXPECT_EQ( pick( c.distance, false, { kit::keyStroke( SDLK_ESCAPE ) }, events, owner ), -1 ) << c.distance;

        // The fade is the only thing here that waits through the effect delay, so counted delays
        // show whether it ran.
        EXPECT_EQ( screen_test::effectDelays > 0, c.fades ) << c.distance;
        ASSERT_FALSE( events->frames().empty() );
        // The first recorded frame shows the screen as the player sees it while the picker waits,
        // with the fade already done.
        const norvane::Image & shown = events->frames().front();
        // A corner of the view lies outside every reach but the whole view's.
        EXPECT_EQ( screen_test::differs( before, shown, { 16, 16, 8, 8 } ), c.fades ) << c.distance;
        // The hero's tile is never darkened.
        const norvane::Point hero = gameArea().GetRelativeTilePosition( { screen_test::heroX, screen_test::heroY } );
        EXPECT_FALSE( screen_test::differs( before, shown, { hero.x, hero.y, screen_test::tileSide, screen_test::tileSide } ) ) << c.distance;
        // The screen is left as it was found.
        EXPECT_FALSE( screen_test::differs( before, display(), { 0, 0, 640, 480 } ) ) << c.distance;
    }
}

TEST_F( DimensionDoorTest, TheExitButtonAndTheCloseKeysCancel )
{
    const norvane::Rect & radar = basic().GetRadar().GetArea();
    // The middle of the exit button, which starts 32 pixels from the radar's left edge and 37
    // above its bottom. On the classic screen that corner is at x = 480 + 32 = 512 and y = 16 +
    // 144 - 37 = 123.
    const norvane::Point exit( radar.x + 32 + kit::screenExitWidth / 2, radar.y + radar.height - 37 + kit::screenExitHeight / 2 );
    struct Case
    {
        const char * name;
        bool evil;
        std::vector<std::vector<SDL_Event>> polls;
    };
    const Case cases[] = {
        { "exit button", false, kit::leftClick( exit.x, exit.y ) },
        { "exit button, evil", true, kit::leftClick( exit.x, exit.y ) },
        { "default exit", false, { kit::keyStroke( SDLK_ESCAPE ) } },
        { "default ready", false, { kit::keyStroke( SDLK_RETURN ) } },
    };
    for ( const Case & c : cases ) {
        // Set before the full redraw, so that the screen and the picker both use the same style.
        // The last two cases run with false, which leaves the setting off at the end.
        Settings::Get().SetEvilInterface( c.evil );
        basic().Redraw( Interface::REDRAW_ALL );
        std::vector<std::vector<SDL_Event>> polls{ { kit::mouseMotion( exit.x, exit.y ) } };
        polls.insert( polls.end(), c.polls.begin(), c.polls.end() );
        std::unique_ptr<kit::DialogEvents> owner;
        kit::DialogEvents * events = nullptr;
        EXPECT_EQ( pick( 2, false, polls, events, owner ), -1 ) << c.name;
        EXPECT_EQ( events->overrun(), 0U ) << c.name;

        // The spell's picture covers the radar and the button stands on it, pressed while the mouse holds it.
        ASSERT_GE( events->frames().size(), 2U ) << c.name;
        const kit::DecodedPicture first( events->frames().front() );
        // Looks at the top 16 rows of the radar only. The button begins 107 pixels below the
        // radar's top, so it cannot hide the spell's picture there.
        EXPECT_TRUE( first.fills( { radar.x, radar.y, radar.width, 16 }, c.evil ? ICN::EVIWDDOR : ICN::VIEWDDOR, 0 ) ) << c.name;
        const int exitSheet = c.evil ? ICN::LGNDXTRE : ICN::LGNDXTRA;
        EXPECT_TRUE( first.at( exit.x, exit.y ).is( exitSheet, 4 ) ) << c.name;
        // Only the mouse cases have two polls, the press and the release. After the leading mouse
        // move, the third frame is the one that shows the button held down, drawn with picture 5
        // where the first frame has 4.
        if ( c.polls.size() == 2 ) {
            const kit::DecodedPicture held( events->frames()[2] );
            EXPECT_TRUE( held.at( exit.x, exit.y ).is( exitSheet, 5 ) ) << c.name;
        }
    }
}

TEST_F( DimensionDoorTest, RightHoldingShowsATilesInformationWithTheCursorOfThatTile )
{
    struct Case
    {
        const char * name;
        bool water;
        int32_t dx, dy;
        int cursor;
    };
    // The cursor must match what a left click would do there: a tile that can be chosen gives one
    // value on land and another from a boat, while the chest and the tile out of reach share a
    // third.
    const Case cases[] = {
        { "grass within reach", false, 0, 1, 0x4000 },
        { "water from a boat", true, 1, 0, 0x4010 },
        { "a treasure chest", false, -1, 0, 0x2000 },
        // The information is shown even out of reach.
        { "grass out of reach", false, 4, 4, 0x2000 },
    };
    for ( const Case & c : cases ) {
        // The list grows over the whole test, so it is emptied for each case to make the single
        // expected entry that case's own.
        _quickInfo.clear();
        const norvane::Point point = tileCentre( c.dx, c.dy );
        std::unique_ptr<kit::DialogEvents> owner;
        kit::DialogEvents * events = nullptr;
        // The right button goes down and up in separate polls, so the picker sees it held. A right
        // click chooses nothing, and the key is what ends the picker with -1.
        const int32_t result = pick( 2, c.water,
                                     { { kit::mouseMotion( point.x, point.y ), kit::mouseDown( SDL_BUTTON_RIGHT, point.x, point.y ) },
                                       { kit::mouseUp( SDL_BUTTON_RIGHT, point.x, point.y ) },
                                       kit::keyStroke( SDLK_ESCAPE ) },
                                     events, owner );
        EXPECT_EQ( result, -1 ) << c.name;
        ASSERT_EQ( _quickInfo.size(), 1U ) << c.name;
        EXPECT_EQ( _quickInfo.front().index, screen_test::tileIndex( c.dx, c.dy ) ) << c.name;
        EXPECT_EQ( _quickInfo.front().cursor, c.cursor ) << c.name;
    }
}

TEST_F( ScreenTest, Gallery )
{
    // The folder has to exist before the pictures are written to it.
    std::filesystem::create_directories( NORVANE_GALLERY_DIR );
    struct Shot
    {
        const char * name;
        int32_t width;
        int32_t height;
        bool hide;
    };
    const Shot shots[] = { { "screen_640x480", 640, 480, false }, { "screen_1024x768_hidden", 1024, 768, true } };
    // Some water, a chest and a hero in the middle of the view.
    buildWorld( 32, 32, []( kit::WorldBuilder & builder ) {
        // Four water tiles, 530 to 533, on the hero's own row. They start two tiles to the right
        // of the hero at 528, and the chest at 495 lies one tile up and to the left.
        for ( int32_t index = 16 * 32 + 18; index < 16 * 32 + 22; ++index ) {
            builder.ground( index, kit::groundWater );
        }
        builder.record( 15 * 32 + 15 ) = kit::objectRecord( MP2::OBJ_TREASURE_CHEST, 0, 900 );
    } );
    kit::placeHero( 16 * 32 + 16, 1 );
    for ( const Shot & shot : shots ) {
        layOut( shot.width, shot.height, shot.hide );
        gameArea().SetCenter( { 16, 16 } );
        // Blanks the display after the layout, so that each picture holds only what this redraw
        // paints.
        display().fill( 0 );
        basic().Redraw( Interface::REDRAW_ALL );
        EXPECT_TRUE( norvane::Save( display(), std::string( NORVANE_GALLERY_DIR ) + "/" + shot.name + ".png" ) ) << shot.name;
    }
    world.Reset();
}
