#include "interface_gamearea.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "color.h"
#include "cursor.h"
#include "image.h"
#include "interface_basic.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_hero.h"
#include "kit_screen.h"
#include "localevent.h"
#include "players.h"
#include "screen.h"
#include "settings.h"
#include "world.h"

namespace {
    // A fresh open-water world of the size, reset afterwards.
    class GameAreaGeometry : public ::testing::Test
    {
    protected:
        ~GameAreaGeometry() override { world.Reset(); }

        static Interface::GameArea & areaOnMap( const int32_t width, const int32_t height )
        {
            world.NewMaps( width, height );
            return Interface::Basic::Get().getGameArea();
        }
    };
} // namespace

TEST_F( GameAreaGeometry, ScrollLimitsCentreSmallMapsAndLetLargeOnesTravelPastTheEdges )
{
    struct Case
    {
        int32_t areaWidth;
        int32_t areaHeight;
        int32_t mapTiles;
        int32_t minX, maxX, minY, maxY;
    };
    const Case cases[] = {
        // A 36-tile map (1152 pixels) on a 1280 by 1280 area is centred: it cannot scroll either way.
        { 1280, 1280, 36, -64, -64, -64, -64 },
        // Only the wider side centres it; the shorter side scrolls.
        { 1280, 1024, 36, -64, -64, -528, 640 },
        // A 448 area on 72 tiles: the centre reaches 16 pixels left of the map and the map's right edge.
        { 448, 448, 72, -240, 2080, -240, 2080 },
        // Exactly the map's size is not smaller than the map, so it is centred too.
        { 1152, 448, 36, 0, 0, -240, 928 },
        // An odd size halves with truncation.
        { 449, 449, 72, -240, 2080, -240, 2080 },
    };

    for ( const Case & c : cases ) {
        const std::string what =
            std::to_string( c.areaWidth ) + "x" + std::to_string( c.areaHeight ) + " on " + std::to_string( c.mapTiles );
        Interface::GameArea & area = areaOnMap( c.mapTiles, c.mapTiles );
        area.SetAreaPosition( 0, 0, c.areaWidth, c.areaHeight );
        EXPECT_EQ( area.getMinLeftOffset(), c.minX ) << what;
        EXPECT_EQ( area.getMaxLeftOffset(), c.maxX ) << what;
        EXPECT_EQ( area.getMinTopOffset(), c.minY ) << what;
        EXPECT_EQ( area.getMaxTopOffset(), c.maxY ) << what;
    }
}

TEST_F( GameAreaGeometry, CentringClampsToTheLimitsAndASmallMapNeverMoves )
{
    Interface::GameArea & area = areaOnMap( 36, 72 );
    area.SetAreaPosition( 0, 0, 1280, 448 );

    // Horizontally the map is centred whatever the request; vertically the offset follows and stops at the limits.
    area.SetCenter( { 0, 0 } );
    EXPECT_EQ( area.getTopLeftOffset(), norvane::Point( -64, 16 - 224 ) );
    area.SetCenter( { 35, 10 } );
    EXPECT_EQ( area.getTopLeftOffset(), norvane::Point( -64, 10 * 32 + 16 - 224 ) );
    area.SetCenter( { 35, 71 } );
    EXPECT_EQ( area.getTopLeftOffset(), norvane::Point( -64, 71 * 32 + 16 - 224 ) );
    area.SetCenter( { 35, 500 } );
    EXPECT_EQ( area.getTopLeftOffset(), norvane::Point( -64, 2080 ) );
    area.SetCenter( { -20, -20 } );
    EXPECT_EQ( area.getTopLeftOffset(), norvane::Point( -64, -240 ) );

    area.SetCenterInPixels( { 500, 1000 } );
    EXPECT_EQ( area.getTopLeftOffset(), norvane::Point( -64, 1000 - 224 ) );
    EXPECT_EQ( area.getCurrentCenterInPixels(), norvane::Point( -64 + 640, 1000 ) );

    area.ShiftCenter( { 100, 5000 } );
    EXPECT_EQ( area.getTopLeftOffset(), norvane::Point( -64, 2080 ) );
    area.ShiftCenter( { 0, -5000 } );
    EXPECT_EQ( area.getTopLeftOffset(), norvane::Point( -64, -240 ) );
}

TEST_F( GameAreaGeometry, GenerateFillsTheScreenOrTheBorderWindowAndCentresOnTheMiddleTile )
{
    Interface::GameArea & area = areaOnMap( 72, 72 );

    area.generate( { 640, 480 }, false );
    EXPECT_EQ( area.GetROI(), norvane::Rect( 16, 16, 448, 448 ) );
    EXPECT_EQ( area.getVisibleTileCount(), norvane::Size( 15, 15 ) );
    // Tile 36 starts at pixel 1152; its middle (1168) lies at the area's middle (224).
    EXPECT_EQ( area.getTopLeftOffset(), norvane::Point( 1168 - 224, 1168 - 224 ) );

    area.generate( { 1000, 700 }, true );
    EXPECT_EQ( area.GetROI(), norvane::Rect( 0, 0, 1000, 700 ) );
    // Partial tiles round up, and one spare column and row cover a view between tiles.
    EXPECT_EQ( area.getVisibleTileCount(), norvane::Size( 33, 23 ) );
    EXPECT_EQ( area.getTopLeftOffset(), norvane::Point( 1168 - 500, 1168 - 350 ) );
}

TEST_F( GameAreaGeometry, TheFirstVisibleTileRoundsNegativeOffsetsAwayFromTheMap )
{
    Interface::GameArea & area = areaOnMap( 72, 72 );
    area.SetAreaPosition( 0, 0, 448, 448 );

    struct Case
    {
        int32_t offset;
        int32_t firstTile;
    };
    // Negative offsets keep an extra column: -32 gives -2, not -1.
    const Case cases[] = { { 0, 0 }, { 31, 0 }, { 32, 1 }, { 100, 3 }, { -1, -1 }, { -31, -2 }, { -32, -2 }, { -33, -2 }, { -65, -3 } };
    for ( const Case & c : cases ) {
        area.SetCenterInPixels( norvane::Point( c.offset, c.offset ) + area._middlePoint() );
        ASSERT_EQ( area.getTopLeftOffset(), norvane::Point( c.offset, c.offset ) );
        EXPECT_EQ( area.GetVisibleTileROI(), norvane::Rect( c.firstTile, c.firstTile, 15, 15 ) ) << "offset " << c.offset;
    }
}

TEST_F( GameAreaGeometry, ScreenPointsMapToTilesOnlyOnTheMap )
{
    Interface::GameArea & area = areaOnMap( 10, 8 );
    area.SetAreaPosition( 16, 16, 448, 448 );
    // The 320 by 256 map is centred: its first pixel lies at (16 + 64, 16 + 96).
    ASSERT_EQ( area.getTopLeftOffset(), norvane::Point( -64, -96 ) );
    EXPECT_EQ( area.GetRelativeTilePosition( { 0, 0 } ), norvane::Point( 80, 112 ) );
    EXPECT_EQ( area.GetRelativeTilePosition( { 9, 7 } ), norvane::Point( 80 + 288, 112 + 224 ) );

    struct Case
    {
        norvane::Point point;
        int32_t index;
    };
    const Case cases[] = {
        { { 80, 112 }, 0 },        { { 80 + 319, 112 + 255 }, 79 }, { { 80 + 33, 112 + 64 }, 21 }, { { 79, 112 }, -1 }, // left of the map
        { { 80, 111 }, -1 },                                                                                            // above it
        { { 80 + 320, 112 }, -1 }, // beyond the last column
        { { 80, 112 + 256 }, -1 }, // beyond the last row
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( area.GetValidTileIdFromPoint( c.point ), c.index ) << c.point.x << "," << c.point.y;
    }
}

TEST_F( GameAreaGeometry, RectFixedClipsToTheAreaAndMovesThePosition )
{
    Interface::GameArea & area = areaOnMap( 72, 72 );
    area.SetAreaPosition( 16, 16, 100, 80 );

    struct Case
    {
        norvane::Point position;
        int32_t width, height;
        norvane::Rect part;
        norvane::Point landsAt;
    };
    const Case cases[] = {
        { { 20, 20 }, 32, 32, { 0, 0, 32, 32 }, { 20, 20 } },    // wholly inside
        { { 0, 10 }, 32, 32, { 16, 6, 16, 26 }, { 16, 16 } },    // cut on the left and top
        { { 100, 80 }, 32, 32, { 0, 0, 16, 16 }, { 100, 80 } },  // cut on the right and bottom
        { { 0, 0 }, 200, 200, { 16, 16, 100, 80 }, { 16, 16 } }, // larger than the area
        { { -20, 20 }, 32, 32, { 0, 0, 0, 0 }, { -20, 20 } },    // wholly left of the area
        { { 116, 20 }, 32, 32, { 0, 0, 0, 0 }, { 116, 20 } },    // starts at the right edge
    };
    for ( const Case & c : cases ) {
        norvane::Point position = c.position;
        const norvane::Rect part = area.RectFixed( position, c.width, c.height );
        const bool visible = part.width > 0 && part.height > 0;
        EXPECT_EQ( visible, c.part.width > 0 ) << c.position.x << "," << c.position.y;
        if ( visible ) {
            EXPECT_EQ( part, c.part ) << c.position.x << "," << c.position.y;
            EXPECT_EQ( position, c.landsAt ) << c.position.x << "," << c.position.y;
        }
    }
}

TEST_F( GameAreaGeometry, BlitOnTileDrawsOnlyInsideTheAreaAndMirrorsTheVisiblePart )
{
    Interface::GameArea & area = areaOnMap( 72, 72 );
    area.SetAreaPosition( 4, 4, 8, 8 );
    area.SetCenterInPixels( area._middlePoint() );
    ASSERT_EQ( area.getTopLeftOffset(), norvane::Point( 0, 0 ) );

    // A 4 by 1 sprite with colours 1, 2, 3, 4 whose offset puts it 2 pixels left of the area.
    norvane::Sprite sprite( 4, 1, -2, 0 );
    sprite.reset();
    for ( uint8_t i = 0; i < 4; ++i ) {
        norvane::SetPixel( sprite, i, 0, static_cast<uint8_t>( i + 1 ) );
    }

    auto row = []( const norvane::Image & image ) { return std::string( image.image() + 4 * 16, image.image() + 4 * 16 + 8 ); };

    norvane::Image dst( 16, 16 );
    dst.fill( 0 );
    area.BlitOnTile( dst, sprite, { 0, 0 } );
    // Columns 2 and 3 of the sprite land on screen columns 4 and 5; nothing lands left of the area.
    EXPECT_EQ( row( dst ), std::string( "\0\0\0\0\3\4\0\0", 8 ) );

    dst.fill( 0 );
    area.BlitOnTile( dst, sprite, sprite.x(), sprite.y(), { 0, 0 }, true, 255 );
    // Mirrored the sprite reads 4, 3, 2, 1, of which the last two are visible.
    EXPECT_EQ( row( dst ), std::string( "\0\0\0\0\2\1\0\0", 8 ) );

    // The ground tile copy: a tile at (1, 0) starts 32 pixels right, wholly outside this small area.
    norvane::Image tile( 32, 32 );
    tile.fill( 9 );
    dst.fill( 0 );
    area.DrawTile( dst, tile, { 1, 0 } );
    EXPECT_EQ( row( dst ), std::string( 8, '\0' ) );
    area.DrawTile( dst, tile, { 0, 0 } );
    EXPECT_EQ( row( dst ), std::string( "\0\0\0\0\x09\x09\x09\x09", 8 ) );
    // Nothing outside the area was written.
    EXPECT_EQ( dst.image()[3 * 16 + 5], 0 );
    EXPECT_EQ( dst.image()[12 * 16 + 5], 0 );
    EXPECT_EQ( dst.image()[5 * 16 + 12], 0 );
}

TEST_F( GameAreaGeometry, SetRedrawAsksTheOwnerForTheMap )
{
    Interface::Basic & basic = Interface::Basic::Get();
    basic.Redraw();
    basic.getGameArea().SetRedraw();
    EXPECT_EQ( basic.GetRedrawMask(), Interface::REDRAW_GAMEAREA );
    basic.Redraw();
    basic.clearRequests();
}

TEST( InterfaceFocus, TheFocusedHeroIsTheCurrentPlayersOnly )
{
    Players & players = Settings::Get().GetPlayers();
    players.Init( Color::BLUE | Color::RED );
    kit::HeroStub blueHero;
    kit::HeroStub redHero;
    Players::Get( Color::BLUE )->GetFocus().Set( &blueHero );
    Players::Get( Color::RED )->GetFocus().Set( &redHero );

    players.setCurrentColor( Color::RED );
    EXPECT_EQ( Interface::GetFocusHeroes(), &redHero );

    // A town in focus is no hero.
    Players::Get( Color::RED )->GetFocus().Set( static_cast<Castle *>( nullptr ) );
    EXPECT_EQ( Interface::GetFocusHeroes(), nullptr );

    // No current player: nothing is in focus.
    players.setCurrentColor( Color::NONE );
    EXPECT_EQ( Interface::GetFocusHeroes(), nullptr );

    players.clear();
}

TEST_F( GameAreaGeometry, TheScrollCursorPointsTheWayOfThePendingDirection )
{
    Interface::GameArea & area = areaOnMap( 72, 72 );
    area.SetAreaPosition( 16, 16, 448, 448 );

    struct Case
    {
        int32_t direction;
        int cursor;
    };
    // Both bits of an axis, or a value beyond the four bits' meaningful sums, show no arrow.
    const Case cases[] = { { 0, 0 },       { 1, 0x1026 },  { 2, 0x1022 }, { 3, 0 },  { 4, 0x1020 },  { 5, 0x1027 },
                           { 6, 0x1021 },  { 7, 0 },       { 8, 0x1024 }, { 9, 0x1025 }, { 10, 0x1023 }, { 11, 0 },
                           { 12, 0 },      { 15, 0 } };
    for ( const Case & c : cases ) {
        // From the middle of the map every way is open.
        area.SetCenter( { 36, 36 } );
        area.SetScroll( c.direction );
        EXPECT_EQ( area.NeedScroll(), c.direction != 0 ) << c.direction;
        EXPECT_EQ( area.GetScrollCursor(), c.cursor ) << c.direction;
    }
    area.SetCenter( { 36, 36 } );
    EXPECT_FALSE( area.NeedScroll() );
}

TEST_F( GameAreaGeometry, AScrollIsRequestedOnlyWhereTheViewCanStillMove )
{
    Interface::GameArea & area = areaOnMap( 72, 72 );
    area.SetAreaPosition( 16, 16, 448, 448 );

    struct Case
    {
        const char * name;
        norvane::Point offset;
        int32_t direction;
        int32_t pending;
    };
    const Case cases[] = {
        { "left at the left limit", { -240, 500 }, Interface::SCROLL_LEFT, 0 },
        // Only the vertical axis can move, yet the whole request is kept: the cursor shows the diagonal.
        { "up-left at the left limit", { -240, 500 }, Interface::SCROLL_LEFT | Interface::SCROLL_UP, 5 },
        { "up-left in the corner", { -240, -240 }, Interface::SCROLL_LEFT | Interface::SCROLL_UP, 0 },
        { "right at the right limit", { 2080, 500 }, Interface::SCROLL_RIGHT, 0 },
        { "down at the bottom limit", { 500, 2080 }, Interface::SCROLL_DOWN, 0 },
        { "down-right at the bottom limit", { 500, 2080 }, Interface::SCROLL_DOWN | Interface::SCROLL_RIGHT, 10 },
        { "right one pixel before the limit", { 2079, 500 }, Interface::SCROLL_RIGHT, 2 },
    };
    for ( const Case & c : cases ) {
        area.SetCenterInPixels( c.offset + area._middlePoint() );
        ASSERT_EQ( area.getTopLeftOffset(), c.offset ) << c.name;
        area.SetScroll( c.direction );
        EXPECT_EQ( area.NeedScroll(), c.pending != 0 ) << c.name;
        if ( c.pending != 0 ) {
            EXPECT_EQ( area.GetScrollCursor(), c.pending == 5 ? 0x1027 : ( c.pending == 10 ? 0x1023 : 0x1022 ) ) << c.name;
        }
        area.SetCenter( { 36, 36 } );
    }

    // A map narrower than the area is centred and never scrolls that way.
    Interface::GameArea & narrow = areaOnMap( 36, 72 );
    narrow.SetAreaPosition( 0, 0, 1280, 448 );
    narrow.SetScroll( Interface::SCROLL_LEFT );
    narrow.SetScroll( Interface::SCROLL_RIGHT );
    EXPECT_FALSE( narrow.NeedScroll() );
}

TEST_F( GameAreaGeometry, AScrollStepMovesByTheSpeedAndStopsAtTheLimits )
{
    Interface::GameArea & area = areaOnMap( 72, 72 );
    area.SetAreaPosition( 16, 16, 448, 448 );
    const int previousSpeed = Settings::Get().ScrollSpeed();

    struct Case
    {
        int speed;
        norvane::Point from;
        int32_t direction;
        norvane::Point to;
    };
    const Case cases[] = {
        { 1, { 500, 500 }, Interface::SCROLL_LEFT, { 496, 500 } },
        { 2, { 500, 500 }, Interface::SCROLL_RIGHT, { 508, 500 } },
        { 3, { 500, 500 }, Interface::SCROLL_UP, { 500, 484 } },
        { 4, { 500, 500 }, Interface::SCROLL_DOWN, { 500, 532 } },
        { 4, { 500, 500 }, Interface::SCROLL_DOWN | Interface::SCROLL_LEFT, { 468, 532 } },
        // A step past a limit stops at the limit.
        { 4, { -230, 2070 }, Interface::SCROLL_LEFT | Interface::SCROLL_DOWN, { -240, 2080 } },
        // With both bits of an axis left wins, as up wins over down.
        { 4, { 500, 500 }, 15, { 468, 468 } },
    };
    for ( const Case & c : cases ) {
        Settings::Get().SetScrollSpeed( c.speed );
        area.SetCenterInPixels( c.from + area._middlePoint() );
        area.SetScroll( c.direction );
        area.Scroll();
        EXPECT_EQ( area.getTopLeftOffset(), c.to ) << c.speed << " " << c.direction;
        EXPECT_FALSE( area.NeedScroll() );
    }
    Settings::Get().SetScrollSpeed( previousSpeed );
}

namespace {
    // The map view of the adventure screen at 640 x 480 with the mouse driven through the real input.
    class GameAreaMouse : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() );
            norvane::Display::instance().resize( 640, 480 );
            world.NewMaps( 72, 72 );
            Settings::Get().SetHideInterface( false );
            Interface::Basic::Get().Reset();
            _previousSpeed = Settings::Get().ScrollSpeed();
        }

        void TearDown() override
        {
            Settings::Get().SetScrollSpeed( _previousSpeed );
            Settings::Get().SetHideInterface( false );
            Settings::Get().SetShowPanel( true );
            Interface::Basic::Get().Reset();
            Interface::Basic::Get().Redraw();
            Interface::Basic::Get().clearRequests();
            world.Reset();
        }

        static Interface::GameArea & area() { return Interface::Basic::Get().getGameArea(); }

        // Plays the polls one by one, the map handling the mouse after each as the human turn does.
        static void play( const std::vector<std::vector<SDL_Event>> & polls )
        {
            kit::ScriptedEvents events( polls );
            for ( size_t poll = 0; poll < polls.size(); ++poll ) {
                LocalEvent::Get().HandleEvents( false );
                area().QueueEventProcessing();
            }
        }

        kit::VideoSession _session;
        int _previousSpeed{ 1 };
        // The screen sets the pointer as the mouse moves; the next test finds the one this test found.
        const CursorRestorer _pointer;
    };

    // A theme the map never shows: a spell cursor.
    constexpr int cursorSentinel = 0x3005;
} // namespace

TEST_F( GameAreaMouse, TheCursorIsSetAgainOnlyForAnotherTileOrAfterAScrollStep )
{
    const norvane::Point tile = area().GetRelativeTilePosition( { 30, 30 } );
    play( { { kit::mouseMotion( tile.x + 12, tile.y + 12 ) } } );
    EXPECT_NE( Cursor::Get().Themes(), cursorSentinel );

    // Within the same tile nothing is set.
    Cursor::Get().SetThemes( cursorSentinel );
    play( { { kit::mouseMotion( tile.x + 20, tile.y + 20 ) } } );
    EXPECT_EQ( Cursor::Get().Themes(), cursorSentinel );

    // A scroll request that cannot move the view does not ask for the cursor either.
    area().SetCenterInPixels( norvane::Point( area().getMinLeftOffset(), area().getTopLeftOffset().y ) + area()._middlePoint() );
    const norvane::Point edgeTile = area().GetRelativeTilePosition( { 0, 30 } );
    play( { { kit::mouseMotion( edgeTile.x + 12, edgeTile.y + 12 ) } } );
    Cursor::Get().SetThemes( cursorSentinel );
    area().SetScroll( Interface::SCROLL_LEFT );
    play( { {} } );
    EXPECT_EQ( Cursor::Get().Themes(), cursorSentinel );

    // A four-pixel step leaves the mouse on the same tile, yet the cursor is set again once.
    Settings::Get().SetScrollSpeed( 1 );
    area().SetScroll( Interface::SCROLL_RIGHT );
    area().Scroll();
    play( { {} } );
    EXPECT_NE( Cursor::Get().Themes(), cursorSentinel );
    Cursor::Get().SetThemes( cursorSentinel );
    play( { {} } );
    EXPECT_EQ( Cursor::Get().Themes(), cursorSentinel );
}

TEST_F( GameAreaMouse, TheControlPanelKeepsItsClicksFromTheMap )
{
    Settings::Get().SetHideInterface( true );
    Interface::Basic::Get().Reset();
    const norvane::Rect panel = Interface::Basic::Get().GetControlPanel().GetArea();
    ASSERT_GT( panel.width, 0 );

    struct Case
    {
        const char * name;
        bool panelShown;
        norvane::Point point;
        bool consumed;
    };
    const Case cases[] = {
        { "on the shown panel", true, { panel.x + 5, panel.y + 5 }, false },
        { "on the panel switched off", false, { panel.x + 5, panel.y + 5 }, true },
        { "beside the panel", true, { panel.x - 40, panel.y + 100 }, true },
    };
    for ( const Case & c : cases ) {
        ASSERT_GE( area().GetValidTileIdFromPoint( c.point ), 0 ) << c.name;
        Settings::Get().SetShowPanel( c.panelShown );
        std::vector<std::vector<SDL_Event>> polls{ { kit::mouseMotion( c.point.x, c.point.y ) } };
        for ( const auto & poll : kit::leftClick( c.point.x, c.point.y ) ) {
            polls.push_back( poll );
        }
        play( polls );
        // A click the map took is gone; one it left alone is still there for the panel.
        EXPECT_EQ( !LocalEvent::Get().MouseClickLeft(), c.consumed ) << c.name;
    }
}
