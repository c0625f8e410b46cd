/*
 * Checks the radar: the miniature map picture, the object dots over it, the frame around the
 * visible tiles, and its response to clicks, drags, the wheel and right presses. Most tests build
 * a world, place a radar of their own, unhide it, call Build to prepare the picture and frame and
 * Redraw to put them on the display, then read single pixels. Map sizes are chosen so that
 * positions can be worked out by hand from a 144 pixel square. Input goes through the shared event
 * state first and then to the radar, and effects on the map show in the game area's offset and the
 * redraw mask.
 */
#include "interface_radar.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "castle.h"
#include "ground.h"
#include "heroes.h"
#include "icn.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_hero.h"
#include "kit_radar_sheets.h"
#include "localevent.h"
#include "logging.h"
#include "maps.h"
#include "mp2.h"
#include "race.h"
#include "radar_screen.h"

using namespace radar_test;

namespace {
    // Plays the polls to the radar's input handling, one poll per pass as the adventure screen's loop does.
    void playToRadar( Interface::Radar & radar, const std::vector<std::vector<SDL_Event>> & polls )
    {
        // Takes the whole sequence at once; each HandleEvents call in the loop uses up one poll of
        // it.
        kit::ScriptedEvents events( polls );
        LocalEvent & le = LocalEvent::Get();
        for ( size_t i = 0; i < polls.size(); ++i ) {
            le.HandleEvents( false, false );
            radar.QueueEventProcessing();
        }
        // Fails when polls are left over, which would mean that part of the input was never
        // played.
        EXPECT_TRUE( events.finished() );
    }

    // Press and release are two polls, so the radar gets one pass with the button held and another
    // after its release.
    std::vector<std::vector<SDL_Event>> clickAt( const int32_t x, const int32_t y )
    {
        return { { kit::mouseMotion( x, y ), kit::mouseDown( SDL_BUTTON_LEFT, x, y ) }, { kit::mouseUp( SDL_BUTTON_LEFT, x, y ) } };
    }

    // The motion puts the cursor over the radar before the wheel turns; a turn of 1 is up and -1
    // is down.
    std::vector<std::vector<SDL_Event>> wheelAt( const int32_t x, const int32_t y, const int32_t turn )
    {
        return { { kit::mouseMotion( x, y ), kit::mouseWheel( 0, turn ) } };
    }
} // namespace

// Both tables give palette indexes and have a fallback: 0 for a ground that is not a known single
// kind, 16 for an owner that is not exactly one player.
TEST( RadarColours, GroundAndOwnerTables )
{
    struct GroundCase
    {
        int ground;
        uint8_t colour;
    };
    // UNKNOWN, 3 and 512 match none of the kinds above and must give 0.
    const GroundCase grounds[] = { { Maps::Ground::DESERT, 118 },
                                   { Maps::Ground::SNOW, 13 },
                                   { Maps::Ground::SWAMP, 104 },
                                   { Maps::Ground::WASTELAND, 205 },
                                   { Maps::Ground::BEACH, 41 },
                                   { Maps::Ground::LAVA, 32 },
                                   { Maps::Ground::DIRT, 54 },
                                   { Maps::Ground::GRASS, 99 },
                                   { Maps::Ground::OCEAN, 77 },
                                   { Maps::Ground::UNKNOWN, 0 },
                                   { 3, 0 },
                                   { 512, 0 } };
    for ( const GroundCase & c : grounds ) {
        EXPECT_EQ( Interface::GetPaletteIndexFromGround( c.ground ), c.colour ) << c.ground;
    }

    struct ColourCase
    {
        int color;
        uint8_t colour;
    };
    // No owner, two owners combined and an unlisted bit all give the neutral 16.
    const ColourCase colours[] = { { Color::BLUE, 71 },
                                   { Color::GREEN, 103 },
                                   { Color::RED, 189 },
                                   { Color::YELLOW, 112 },
                                   { Color::ORANGE, 205 },
                                   { Color::PURPLE, 135 },
                                   { Color::NONE, 16 },
                                   { Color::BLUE | Color::RED, 16 },
                                   { 64, 16 } };
    for ( const ColourCase & c : colours ) {
        EXPECT_EQ( Interface::GetPaletteIndexFromColor( c.color ), c.colour ) << c.color;
    }
}

// Trees and mountains darken or shift the ground's own colour by 3 palette steps: grass goes from
// 99 to 102, desert from 118 to 121. Other objects, such as a resource, leave the ground's colour
// as it is.
TEST_F( RadarScreen, PictureShowsEachTilesGroundTreesMountainsAndRoads )
{
    // A 144-tile map is drawn one pixel per tile, without scaling.
    struct Case
    {
        // A number in the ground sprite sheet, from which the kind of ground follows; the table
        // samples each of the nine kinds.
        uint16_t groundSprite;
        MP2::MapObjectType object;
        bool road;
        uint8_t colour;
    };
    const Case cases[] = {
        { kit::groundWater, MP2::OBJ_NONE, false, 77 },
        { kit::groundGrass, MP2::OBJ_NONE, false, 99 },
        { 100, MP2::OBJ_NONE, false, 13 },
        { 150, MP2::OBJ_NONE, false, 104 },
        { 210, MP2::OBJ_NONE, false, 32 },
        { kit::groundDesert, MP2::OBJ_NONE, false, 118 },
        { 330, MP2::OBJ_NONE, false, 54 },
        { 380, MP2::OBJ_NONE, false, 205 },
        { 420, MP2::OBJ_NONE, false, 41 },
        { kit::groundGrass, MP2::OBJ_TREES, false, 102 },
        { kit::groundDesert, MP2::OBJ_MOUNTAINS, false, 121 },
        { 380, MP2::OBJ_TREES, false, 208 },
        { kit::groundWater, MP2::OBJ_MOUNTAINS, false, 80 },
        { kit::groundGrass, MP2::OBJ_RESOURCE, false, 99 },
        // A road wins over its ground and a mountain alike.
        { 100, MP2::OBJ_MOUNTAINS, true, 122 },
        { kit::groundGrass, MP2::OBJ_NONE, true, 122 },
    };
    // Equal to the radar's side, so a tile's coordinates are also its pixel's and no scaling can
    // blend neighbours.
    constexpr int32_t side = 144;
    buildWorld( side, side, [&cases]( kit::WorldBuilder & builder ) {
        uint32_t uid = 1;
        for ( size_t i = 0; i < std::size( cases ); ++i ) {
            // Puts case i at column 3 * i of row 5, so the last of the 16 is at column 45 and no
            // two cases touch.
            const int32_t index = static_cast<int32_t>( i ) * 3 + 5 * side;
            builder.ground( index, cases[i].groundSprite );
            if ( cases[i].object != MP2::OBJ_NONE ) {
                builder.object( index, cases[i].object );
            }
            if ( cases[i].road ) {
                // Each road sprite gets its own uid, so the two road cases are separate objects.
                builder.sprite( index, ICN::ROAD, 2, uid++, 2 );
            }
        }
    } );

    Interface::Radar radar( basic() );
    // Makes just the terrain picture; nothing needs to be placed or drawn on the display for this
    // test.
    radar.Generate();
    ASSERT_EQ( radar.picture().width(), side );
    ASSERT_EQ( radar.picture().height(), side );
    EXPECT_EQ( radar.offsetX(), 0 );
    EXPECT_EQ( radar.offsetY(), 0 );
    for ( size_t i = 0; i < std::size( cases ); ++i ) {
        const int32_t x = static_cast<int32_t>( i ) * 3;
        EXPECT_EQ( widget_test::pixel( radar.picture(), x, 5 ), cases[i].colour ) << i;
    }
    // A tile that no case touched keeps the builder's grass, which shows that the cases did not
    // spill over.
    EXPECT_EQ( widget_test::pixel( radar.picture(), 0, 0 ), grassColour );
}

// The longer side of the map is scaled to 144 and the other by the same factor, with the rest
// split into two equal margins. A map of 50 by 72 becomes 50 * 144 / 72 = 100 wide and leaves (
// 144 - 100 ) / 2 = 22 on each side.
TEST_F( RadarScreen, NonSquareMapsAreLetterboxed )
{
    struct Case
    {
        int32_t width;
        int32_t height;
        int32_t pictureWidth;
        int32_t pictureHeight;
        int32_t offsetX;
        int32_t offsetY;
    };
    // Covers wide, tall and square maps, one that needs no scaling (144 by 108) and one that has
    // to shrink (252 by 252).
    const Case cases[] = {
        { 72, 36, 144, 72, 0, 36 },    { 36, 72, 72, 144, 36, 0 },  { 36, 36, 144, 144, 0, 0 },
        { 144, 108, 144, 108, 0, 18 }, { 50, 72, 100, 144, 22, 0 }, { 252, 252, 144, 144, 0, 0 },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( std::to_string( c.width ) + " x " + std::to_string( c.height ) );
        buildWorld( c.width, c.height );
        Interface::Radar radar( basic() );
        radar.Generate();
        EXPECT_EQ( radar.picture().width(), c.pictureWidth );
        EXPECT_EQ( radar.picture().height(), c.pictureHeight );
        EXPECT_EQ( radar.offsetX(), c.offsetX );
        EXPECT_EQ( radar.offsetY(), c.offsetY );
    }
}

// A dot is 144 divided by the longer side, rounded up, so that it covers its tile and never
// vanishes: 108 tiles give 1.33 and so 2 pixels, 252 give 0.57 and so 1.
TEST_F( RadarScreen, DotSizesFollowTheMapSize )
{
    // A resource at one tile and a fogged tile elsewhere; the dot of tile (x, y) starts at x * 144 / side.
    struct Case
    {
        int32_t width;
        int32_t height;
        int32_t dot;
    };
    const Case cases[] = { { 36, 36, 4 }, { 108, 108, 2 }, { 144, 144, 1 }, { 72, 36, 2 }, { 72, 72, 2 }, { 252, 252, 1 } };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( std::to_string( c.width ) + " x " + std::to_string( c.height ) );
        // Tile (5, 7); the fogged one below is tile (10, 3), far enough away that the two dots do
        // not meet even on the largest map.
        const int32_t resource = 5 + 7 * c.width;
        const int32_t fogged = 10 + 3 * c.width;
        // The last argument decides the fog per tile, so exactly one tile is dark and the rest of
        // the terrain stays visible around both dots.
        buildWorld(
            c.width, c.height, [resource]( kit::WorldBuilder & builder ) { builder.object( resource, MP2::OBJ_RESOURCE ); },
            [fogged]( const int32_t index ) { return index == fogged; } );
        display().fill( backdrop );

        Interface::Radar radar( basic() );
        placeClassic( radar );
        // A radar starts hidden and would draw its logo instead of the map.
        radar.SetHide( false );
        radar.Build();
        radar.Redraw();

        const norvane::Rect area = radar.GetArea();
        const int32_t drawnWidth = area.width - 2 * radar.offsetX();
        const int32_t drawnHeight = area.height - 2 * radar.offsetY();
        // Multiplies before dividing, as integers: on the 108 map tile (5, 7) starts at 5 * 144 /
        // 108 = 6 and 7 * 144 / 108 = 9. Dividing first would round the scale down to 1 and
        // misplace the dot.
        const auto dotOf = [&]( const int32_t index ) {
            return norvane::Point{ area.x + radar.offsetX() + ( index % c.width ) * drawnWidth / c.width,
                                   area.y + radar.offsetY() + ( index / c.width ) * drawnHeight / c.height };
        };
        for ( const auto & [index, colour] : { std::pair<int32_t, uint8_t>{ resource, itemDot }, { fogged, 0 } } ) {
            const norvane::Point dot = dotOf( index );
            for ( int32_t dy = 0; dy < c.dot; ++dy ) {
                for ( int32_t dx = 0; dx < c.dot; ++dx ) {
                    EXPECT_EQ( at( dot.x + dx, dot.y + dy ), colour ) << index << " " << dx << " " << dy;
                }
            }
            // Exactly that size: the terrain shows right beside and below it.
            EXPECT_EQ( at( dot.x + c.dot, dot.y ), grassColour ) << index;
            // Together with the line above this fixes the upper limit of the size, while the loop
            // fixes the lower one.
            EXPECT_EQ( at( dot.x, dot.y + c.dot ), grassColour ) << index;
        }
    }
}

// A map of 72 by 36 is drawn 72 pixels high with margins of 36, so it takes rows 36 to 107 of the
// area. The margins are left untouched, not painted.
TEST_F( RadarScreen, TheLetterboxLeavesTheMarginsAndDrawsTheMapBetweenThem )
{
    buildWorld( 72, 36 );
    display().fill( backdrop );
    Interface::Radar radar( basic() );
    placeClassic( radar );
    radar.SetHide( false );
    radar.Build();
    radar.Redraw();

    const norvane::Rect area = radar.GetArea();
    ASSERT_EQ( area.x, 480 );
    // Left edge, middle and right edge; at each, the last margin row and the first map row are
    // compared, and likewise at the bottom.
    for ( const int32_t x : { area.x, area.x + 71, area.x + 143 } ) {
        EXPECT_EQ( at( x, area.y + 35 ), backdrop ) << x;
        EXPECT_NE( at( x, area.y + 36 ), backdrop ) << x;
        EXPECT_NE( at( x, area.y + 107 ), backdrop ) << x;
        EXPECT_EQ( at( x, area.y + 108 ), backdrop ) << x;
    }
    // The view frame stays within the drawn part.
    EXPECT_GE( radar.viewFrame().y(), area.y + 36 );
    EXPECT_LE( radar.viewFrame().y() + radar.viewFrame().height(), area.y + 108 );
}

// A click is converted over the full 144 by 144 area, margins included: y = 100 gives row 100 * 36
// / 144 = 25. So each point of the area gives a valid tile, up to (71, 35) for the last pixel.
TEST_F( RadarScreen, AClickMapsTheWholeAreaToTheMapIgnoringTheLetterbox )
{
    buildWorld( 72, 36 );
    Interface::Radar radar( basic() );
    placeClassic( radar );
    radar.SetHide( false );
    radar.Build();
    const norvane::Rect area = radar.GetArea();

    struct Case
    {
        int32_t x;
        int32_t y;
        norvane::Point tile;
    };
    const Case cases[] = {
        // In the top margin: still a row, by the full height.
        { 70, 2, { 35, 0 } },
        // Row 25 by the full height; the drawn part alone would give 32, which the view clamps differently.
        { 70, 100, { 35, 25 } },
        { 10, 70, { 5, 17 } },
        // In the bottom margin.
        { 143, 143, { 71, 35 } },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( std::to_string( c.x ) + ", " + std::to_string( c.y ) );
        // Centres the view on the tile directly to learn the offset it should end at, clamping at
        // the map's edges included, instead of working that out here.
        gameArea().SetCenter( c.tile );
        const norvane::Point expected = gameArea().getTopLeftOffset();
        // Moves the view back to the middle, so the test depends on the click to bring it to the
        // expected place.
        gameArea().SetCenter( { 36, 18 } );

        playToRadar( radar, clickAt( area.x + c.x, area.y + c.y ) );
        EXPECT_EQ( gameArea().getTopLeftOffset(), expected );
    }
}

// The mask tells whether a click asked for a redraw, so basic().Redraw() is called before each one
// to clear it.
TEST_F( RadarScreen, AClickRedrawsTheMapOnlyWhenTheViewMoved )
{
    buildWorld( 72, 72 );
    Interface::Radar radar( basic() );
    placeClassic( radar );
    radar.SetHide( false );
    radar.Build();
    const norvane::Rect area = radar.GetArea();

    basic().Redraw();
    playToRadar( radar, clickAt( area.x + 20, area.y + 20 ) );
    EXPECT_EQ( basic().GetRedrawMask(), Interface::REDRAW_GAMEAREA );
    const norvane::Point frame{ radar.viewFrame().x(), radar.viewFrame().y() };
    // Two pixels per tile on a map of 72, so the frame starts at twice the first visible column.
    EXPECT_EQ( frame.x, area.x + gameArea().GetVisibleTileROI().x * 2 );

    basic().Redraw();
    // The same spot again leaves the view where it is, so no redraw is requested.
    playToRadar( radar, clickAt( area.x + 20, area.y + 20 ) );
    EXPECT_EQ( basic().GetRedrawMask(), 0 );

    // Outside the area nothing happens; a held button dragged over the radar follows the mouse.
    playToRadar( radar, clickAt( area.x - 5, area.y + 100 ) );
    EXPECT_EQ( basic().GetRedrawMask(), 0 );
    // The second poll holds just a motion, with no release before it, so the button still counts
    // as held and the view follows.
    playToRadar( radar, { { kit::mouseMotion( area.x + 20, area.y + 20 ), kit::mouseDown( SDL_BUTTON_LEFT, area.x + 20, area.y + 20 ) },
                          { kit::mouseMotion( area.x + 120, area.y + 120 ) } } );
    EXPECT_EQ( basic().GetRedrawMask(), Interface::REDRAW_GAMEAREA );
    EXPECT_GT( radar.viewFrame().x(), frame.x );
    // The event state is shared between tests; without the release the next one would start with
    // the button held.
    playToRadar( radar, { { kit::mouseUp( SDL_BUTTON_LEFT, area.x + 120, area.y + 120 ) } } );
}

// The expected frame is worked out from the visible tiles: clamped to the map, then scaled like
// the terrain and shifted by the letterbox margin.
TEST_F( RadarScreen, TheViewFrameCoversTheVisibleTiles )
{
    struct Case
    {
        int32_t width;
        int32_t height;
        norvane::Point centre;
    };
    // Centres in the corners push the view past the map's edge, and a map of 36 by 36 is small
    // enough to test the clamping on both sides.
    const Case cases[] = { { 72, 72, { 36, 36 } }, { 72, 72, { 0, 0 } },   { 72, 72, { 71, 71 } },
                           { 36, 36, { 18, 18 } }, { 72, 36, { 50, 10 } }, { 144, 144, { 100, 20 } } };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( std::to_string( c.width ) + " x " + std::to_string( c.height ) );
        buildWorld( c.width, c.height );
        display().fill( backdrop );
        Interface::Radar radar( basic() );
        placeClassic( radar );
        radar.SetHide( false );
        gameArea().SetCenter( c.centre );
        radar.Build();
        radar.Redraw();

        const norvane::Rect area = radar.GetArea();
        const norvane::Rect roi = gameArea().GetVisibleTileROI();
        const int32_t drawnWidth = area.width - 2 * radar.offsetX();
        const int32_t drawnHeight = area.height - 2 * radar.offsetY();
        // The visible area may begin before column 0; without the clamp the frame would start left
        // of the map picture.
        const int32_t left = std::max( 0, roi.x );
        const int32_t top = std::max( 0, roi.y );
        const norvane::MovableSprite & frame = radar.viewFrame();
        // Clamps the right edge to the map before taking the difference, so tiles beyond either
        // edge do not widen the frame.
        EXPECT_EQ( frame.width(), ( std::min( roi.x + roi.width, c.width ) - left ) * drawnWidth / c.width );
        EXPECT_EQ( frame.height(), ( std::min( roi.y + roi.height, c.height ) - top ) * drawnHeight / c.height );
        EXPECT_EQ( frame.x(), area.x + radar.offsetX() + drawnWidth * left / c.width );
        EXPECT_EQ( frame.y(), area.y + radar.offsetY() + drawnHeight * top / c.height );
        EXPECT_FALSE( frame.isHidden() );

        // A dotted outline: every sixth pixel of the top edge left out.
        int32_t dotted = 0;
        for ( int32_t x = frame.x(); x < frame.x() + frame.width(); ++x ) {
            // Counts pixels of the outline's colour along the top edge; the gaps show the terrain
            // underneath.
            dotted += at( x, frame.y() ) == 181 ? 1 : 0;
        }
        // Allows one pixel for where the pattern starts and for rounding: a width of 24 needs at
        // least 24 * 5 / 6 - 1 = 19 dotted pixels, and fewer than 24.
        EXPECT_GE( dotted, frame.width() * 5 / 6 - 1 );
        EXPECT_LT( dotted, frame.width() );
    }
}

// Checks which objects show a dot in each view mode, in the open and under fog. A mode that
// reveals one kind of object shows it through fog, while other fogged tiles stay black.
TEST_F( RadarScreen, ObjectDotsByModeAndFog )
{
    constexpr int32_t side = 144;
    // The six objects sit on row 10, ten columns apart. With one pixel per tile each can be read
    // at its own coordinates.
    constexpr int32_t mine = 10 + 10 * side;
    constexpr int32_t heroOnMine = 20 + 10 * side;
    constexpr int32_t resource = 30 + 10 * side;
    constexpr int32_t artifact = 40 + 10 * side;
    constexpr int32_t town = 50 + 10 * side;
    constexpr int32_t hero = 60 + 10 * side;
    // The world with every tile fogged for blue, or none.
    const auto makeWorld = []( const bool fogged ) {
        buildWorld(
            side, side,
            []( kit::WorldBuilder & builder ) {
                builder.object( mine, MP2::OBJ_MINES );
                builder.object( heroOnMine, MP2::OBJ_MINES );
                builder.object( resource, MP2::OBJ_RESOURCE );
                builder.object( artifact, MP2::OBJ_ARTIFACT );
                builder.object( town, MP2::OBJ_CASTLE );
            },
            [fogged]( int32_t ) { return fogged; } );
        // Owners are set after the world is built, as the tiles must exist first. Each owner has a
        // different colour, so a wrong dot also tells which object it was taken from.
        world.CaptureObject( mine, Color::GREEN );
        world.CaptureObject( heroOnMine, Color::YELLOW );
        world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, Color::PURPLE, "Radarhold", Maps::GetPoint( town ) ) );
        // This hero is red and stands on a yellow mine, so the dot shows whether the hero or the
        // mine was read: 189 or 112.
        static_cast<kit::HeroStub *>( kit::placeHero( heroOnMine, 0 ) )->color = Color::RED;
        static_cast<kit::HeroStub *>( kit::placeHero( hero, 1 ) )->color = Color::BLUE;
    };

    makeWorld( false );
    Interface::Radar radar( basic() );
    placeClassic( radar );
    const norvane::Rect area = radar.GetArea();
    const auto dot = [&area]( const int32_t index ) { return at( area.x + index % side, area.y + index / side ); };

    struct Case
    {
        ViewWorldMode mode;
        bool fogged;
        uint8_t mine;
        uint8_t heroOnMine;
        uint8_t resource;
        uint8_t artifact;
        uint8_t town;
        uint8_t hero;
    };
    // Columns follow the order of the struct. In the first mines row the lone hero gives the
    // backdrop, because under him there is just grass, which gets no dot.
    const Case cases[] = {
        { ONLY_VISIBLE, false, 103, 189, 16, 16, 135, 71 },
        { ONLY_VISIBLE, true, 0, 0, 0, 0, 0, 0 },
        // The mines mode reads the object under a standing hero.
        { VIEW_MINES, false, 103, 112, 16, 16, 135, backdrop },
        { VIEW_MINES, true, 103, 112, 0, 0, 0, 0 },
        { VIEW_ARTIFACTS, true, 0, 0, 0, 16, 0, 0 },
        { VIEW_RESOURCES, true, 0, 0, 16, 0, 0, 0 },
        { VIEW_HEROES, true, 0, 189, 0, 0, 0, 71 },
        { VIEW_TOWNS, true, 0, 0, 0, 0, 135, 0 },
        { VIEW_ALL, true, 103, 189, 16, 16, 135, 71 },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( std::to_string( c.mode ) + ( c.fogged ? " fogged" : "" ) );
        // Rebuilt for every case because the fog differs; the radar itself stays the same and
        // reads the current world.
        makeWorld( c.fogged );
        display().fill( backdrop );
        // Draws dots without the terrain, as Build and Redraw are not called here; that is why
        // bare grass keeps the backdrop. The colour is the player whose fog applies.
        radar.RedrawObjects( Color::BLUE, c.mode );
        EXPECT_EQ( dot( mine ), c.mine );
        EXPECT_EQ( dot( heroOnMine ), c.heroOnMine );
        EXPECT_EQ( dot( resource ), c.resource );
        EXPECT_EQ( dot( artifact ), c.artifact );
        EXPECT_EQ( dot( town ), c.town );
        EXPECT_EQ( dot( hero ), c.hero );
        // Open grass has no dot; fogged grass is black unless every tile shows.
        EXPECT_EQ( dot( 5 + 100 * side ), ( c.fogged && c.mode != VIEW_ALL ) ? 0 : backdrop );
    }
}

// A hidden radar draws a logo over its whole area in place of the map, from a different sheet for
// each theme.
TEST_F( RadarScreen, AHiddenRadarShowsTheLogoOfTheTheme )
{
    buildWorld( 36, 36 );
    for ( const bool evil : { false, true } ) {
        SCOPED_TRACE( evil ? "evil" : "good" );
        Settings::Get().SetEvilInterface( evil );
        display().fill( backdrop );
        Interface::Radar radar( basic() );
        EXPECT_TRUE( radar.isHidden() );
        placeClassic( radar );
        radar.Build();
        radar.Redraw();
        const kit::DecodedPicture picture( display() );
        const int logo = evil ? ICN::HEROLOGE : ICN::HEROLOGO;
        EXPECT_TRUE( picture.fills( radar.GetArea(), logo, 0 ) );
        // Counts the logo over the entire display: the exact square means that nothing covers it
        // and none of it falls outside the area.
        EXPECT_EQ( picture.count( logo, 0 ), static_cast<uint32_t>( kit::radarLogoSide * kit::radarLogoSide ) );
    }
}

// In this layout the radar is a window with a border of 16, so the content starts 16 inside the
// given position and the frame is 144 + 32 = 176 wide.
TEST_F( RadarScreen, WithTheInterfaceHiddenTheRadarOptionDecides )
{
    buildWorld( 36, 36 );
    Settings::Get().SetHideInterface( true );
    display().fill( backdrop );
    Interface::Radar radar( basic() );
    radar.SetPos( 16, 16 );
    // The game area is given the whole display, since no side panels take up room in this layout.
    gameArea().generate( { display().width(), display().height() }, true );
    radar.SetHide( false );
    // The frame at the given place, the content inside its border; the place is remembered.
    EXPECT_EQ( radar.GetRect(), norvane::Rect( 16, 16, 176, 176 ) );
    EXPECT_EQ( radar.GetArea(), norvane::Rect( 32, 32, 144, 144 ) );
    EXPECT_EQ( Settings::Get().PosRadar(), norvane::Point( 16, 16 ) );

    Settings::Get().SetShowRadar( false );
    // A copy, since the display itself is about to be drawn on. With the option off, Build and
    // Redraw must leave each pixel as it was.
    const norvane::Image before = dialog_test::copyOf( display() );
    radar.Build();
    radar.Redraw();
    EXPECT_TRUE( dialog_test::sameImage( display(), before ) );

    Settings::Get().SetShowRadar( true );
    // Redraw alone is enough: the picture was already prepared by the Build call made while the
    // option was off.
    radar.Redraw();
    // The window's background around the map, the map inside.
    EXPECT_NE( at( 20, 20 ), backdrop );
    // The first pixel of the content shows terrain because a square map has no letterbox margin.
    EXPECT_EQ( at( 32, 32 ), grassColour );
}

// The wheel switches between two sizes, the standard 144 by 144 and one pixel per tile. It acts
// just in the hidden layout, where the radar is a window of its own.
TEST_F( RadarScreen, TheWheelResizesTheRadarOnlyWithTheInterfaceHidden )
{
    buildWorld( 72, 36 );
    Interface::Radar radar( basic() );
    placeClassic( radar );
    radar.SetHide( false );
    radar.Build();
    norvane::Rect area = radar.GetArea();
    playToRadar( radar, wheelAt( area.x + 10, area.y + 10, 1 ) );
    EXPECT_EQ( radar.GetArea(), area );

    Settings::Get().SetHideInterface( true );
    radar.SetPos( 16, 16 );
    gameArea().generate( { display().width(), display().height() }, true );
    area = radar.GetArea();
    // Clears the mask, so that the check after the wheel sees nothing but the wheel's request.
    basic().Redraw();

    // Up: one pixel per tile, the picture unscaled.
    playToRadar( radar, wheelAt( area.x + 10, area.y + 10, 1 ) );
    // The corner stays at (32, 32) and the area shrinks to the map's own 72 by 36, which leaves no
    // margin.
    EXPECT_EQ( radar.GetArea(), norvane::Rect( 32, 32, 72, 36 ) );
    EXPECT_EQ( radar.picture().width(), 72 );
    EXPECT_EQ( radar.picture().height(), 36 );
    EXPECT_EQ( radar.offsetY(), 0 );
    // The smaller window uncovers part of the map, so the game area has to be drawn again.
    EXPECT_EQ( basic().GetRedrawMask(), Interface::REDRAW_GAMEAREA );

    // A second turn up changes nothing.
    basic().Redraw();
    // The point (40, 40) lies inside both the small and the standard area, so the same spot works
    // for both of the following turns.
    playToRadar( radar, wheelAt( 40, 40, 1 ) );
    EXPECT_EQ( radar.GetArea(), norvane::Rect( 32, 32, 72, 36 ) );
    EXPECT_EQ( basic().GetRedrawMask(), 0 );

    // Down: back to the standard size, letterboxed again.
    playToRadar( radar, wheelAt( 40, 40, -1 ) );
    EXPECT_EQ( radar.GetArea(), norvane::Rect( 32, 32, 144, 144 ) );
    EXPECT_EQ( radar.offsetY(), 36 );
    EXPECT_EQ( basic().GetRedrawMask(), Interface::REDRAW_GAMEAREA );
}

// The explanation stays up while the right button is held. Afterwards the display must be as
// before and the view must not have moved.
TEST_F( RadarScreen, ARightPressExplainsTheRadarUntilReleased )
{
    buildWorld( 36, 36 );
    Interface::Radar radar( basic() );
    placeClassic( radar );
    radar.SetHide( false );
    radar.Build();
    radar.Redraw();
    const norvane::Rect area = radar.GetArea();
    const norvane::Image before = dialog_test::copyOf( display() );
    const norvane::Point centre = gameArea().getTopLeftOffset();

    // In this mode the dialog's text goes to the error output, where it can be captured. The mode
    // is switched off again right after the text is taken, so later tests are not affected.
    Logging::setTextSupportMode( true );
    testing::internal::CaptureStderr();
    // Three polls: the press, an empty one during which the button stays held, and the release
    // that closes the dialog.
    kit::DialogEvents events(
        { { kit::mouseMotion( area.x + 50, area.y + 50 ), kit::mouseDown( SDL_BUTTON_RIGHT, area.x + 50, area.y + 50 ) },
          {},
          { kit::mouseUp( SDL_BUTTON_RIGHT, area.x + 50, area.y + 50 ) } } );
    // Reads the press alone. The dialog opened by the next call polls the other two itself, so it
    // returns once the release arrives.
    LocalEvent::Get().HandleEvents( false, false );
    radar.QueueEventProcessing();
    const std::string text = testing::internal::GetCapturedStderr();
    Logging::setTextSupportMode( false );

    EXPECT_NE( text.find( "World Map" ), std::string::npos ) << text;
    EXPECT_NE( text.find( "A miniature view of the known world. Left click to move viewing area." ), std::string::npos ) << text;
    // Zero means that the dialog closed on the release and did not go on asking for events after
    // the script had ended.
    EXPECT_EQ( events.overrun(), 0U );
    // A fatal check, because the next line reads the second frame.
    ASSERT_GE( events.frames().size(), 2U );
    EXPECT_FALSE( dialog_test::sameImage( events.frames()[1], before ) );
    EXPECT_TRUE( dialog_test::sameImage( display(), before ) );
    EXPECT_EQ( gameArea().getTopLeftOffset(), centre );
}

// The copy takes over the prepared picture and its margin but has its own place, its own type and
// no view frame. It is visible even though the radar it came from is hidden.
TEST_F( RadarScreen, TheWorldViewCopyKeepsThePictureWithItsLetterbox )
{
    buildWorld( 72, 36 );
    display().resize( 1024, 768 );
    Interface::Radar radar( basic() );
    placeClassic( radar );
    // Prepares the picture before the copy is made, since the copy takes over what the source
    // holds.
    radar.Build();

    const Interface::Radar copy = Interface::Radar::MakeRadarViewWorld( radar );
    EXPECT_EQ( copy.type(), Interface::Radar::RADAR_VIEW_WORLD );
    EXPECT_FALSE( copy.isHidden() );
    EXPECT_TRUE( radar.isHidden() );
    // Sits 16 from the top and right edges: 1024 - 144 - 16 = 864.
    EXPECT_EQ( copy.GetArea(), norvane::Rect( 1024 - 160, 16, 144, 144 ) );
    EXPECT_EQ( copy.picture().width(), 144 );
    EXPECT_EQ( copy.picture().height(), 72 );
    // Its dots must land on its terrain: the margin goes with the picture.
    EXPECT_EQ( copy.offsetY(), 36 );
    EXPECT_TRUE( copy.viewFrame().isHidden() );
}

TEST_F( RadarScreen, SetRedrawAsksForTheRadarAndIsRecorded )
{
    Interface::Radar radar( basic() );
    radar.SetRedraw();
    EXPECT_EQ( basic().GetRedrawMask(), Interface::REDRAW_RADAR );
    // A fatal check, because calling back() on an empty list is undefined.
    ASSERT_FALSE( basic().requests().empty() );
    EXPECT_EQ( basic().requests().back(), "Radar::SetRedraw" );
}

// Without tiles there is no terrain and nothing to scale, so Build and Redraw must get through
// with an empty picture and leave the area as it was.
TEST_F( RadarScreen, AnEmptyWorldDrawsNoDotsAndNoFrame )
{
    world.Reset();
    Interface::Radar radar( basic() );
    placeClassic( radar );
    // Unhidden on purpose: a hidden radar would paint its logo and the backdrop check below would
    // fail.
    radar.SetHide( false );
    display().fill( backdrop );
    radar.Build();
    radar.Redraw();
    EXPECT_TRUE( radar.picture().empty() );
    EXPECT_TRUE( radar.viewFrame().isHidden() );
    EXPECT_EQ( at( radar.GetArea().x, radar.GetArea().y ), backdrop );
}
