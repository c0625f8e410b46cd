#include "view_world.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "cursor.h"
#include "dialog_game.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "game_over.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "image_tool.h"
#include "interface_basic.h"
#include "interface_border.h"
#include "kingdom.h"
#include "kit_adventure_script.h"
#include "kit_dataset.h"
#include "kit_events.h"
#include "kit_hero.h"
#include "kit_human_turn.h"
#include "kit_map_view.h"
#include "kit_mp2.h"
#include "kit_screen.h"
#include "kit_viewworld_sheets.h"
#include "localevent.h"
#include "maps.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "radar_screen.h"
#include "resource.h"
#include "settings.h"
#include "ui_movable_sprite.h"
#include "world.h"

using namespace radar_test;

namespace view_world_test {
    namespace {
        // A colour no coded frame has: a pixel marked with it shows whether anything was drawn over it.
        constexpr uint8_t untouched = 64;
        constexpr int32_t border = 16;

        using Poll = std::function<std::vector<SDL_Event>()>;

        class ViewWorldScreen : public RadarScreen
        {
        protected:
            void TearDown() override
            {
                kit::clearMapViewScene();
                RadarScreen::TearDown();
            }

            // The adventure screen laid out for the display, with its radar built for the world.
            void layOut()
            {
                Interface::Radar & radar = basic().GetRadar();
                radar.SetPos( display().width() - 160, 16 );
                gameArea().generate( { display().width(), display().height() }, false );
                radar.SetHide( false );
                radar.Build();
            }

            // Opens the window for Blue; each poll's function runs when its poll comes (after the previous pass drew),
            // then the exit key closes it.
            void run( const int mode, const std::vector<Poll> & polls )
            {
                kit::AdventureScript script;
                for ( const Poll & poll : polls ) {
                    script.add( poll );
                }
                script.addEvents( kit::hotKeyPress( Game::EVENT_DEFAULT_EXIT ) );
                ViewWorld::ViewWorldWindow( Color::BLUE, mode, basic() );
                EXPECT_TRUE( script.finished() );
            }

            // A poll that keeps what the display shows, then gives its events.
            static Poll keep( norvane::Image & into, std::vector<SDL_Event> events = {} )
            {
                return [&into, events]() {
                    into = dialog_test::copyOf( display() );
                    return events;
                };
            }

            // A poll that marks a pixel of the map window, then gives its events.
            static Poll mark( const norvane::Point & at, std::vector<SDL_Event> events )
            {
                return [at, events]() {
                    norvane::SetPixel( display(), at.x, at.y, untouched );
                    return events;
                };
            }

            // Where a tile of a map that the view shows whole lies at level 2 (12 pixels per tile).
            static norvane::Point wholeMapTile( const int32_t side, const int32_t column, const int32_t row )
            {
                const ViewWorld::ZoomROIs zoom( ViewWorld::ZoomLevel2, { side * 16, side * 16 } );
                const int32_t sx = zoom.GetROIinPixels().x * 12 / 32;
                const int32_t sy = zoom.GetROIinPixels().y * 12 / 32;
                return { column * 12 - sx + border, row * 12 - sy + border };
            }

            static Poll give( std::vector<SDL_Event> events )
            {
                return [events]() { return events; };
            }

            static std::vector<SDL_Event> wheel( const norvane::Point & at, const int32_t turn )
            {
                return { kit::mouseMotion( at.x, at.y ), kit::mouseWheel( 0, turn ) };
            }
        };

        // The left edge of the cached picture on the display: the first column of row y that is not black.
        int32_t pictureLeft( const norvane::Image & shot, const int32_t y )
        {
            for ( int32_t x = border; x < 464; ++x ) {
                if ( widget_test::pixel( shot, x, y ) != 0 ) {
                    return x;
                }
            }
            return -1;
        }

        // The whole map drawn at once at full size, for comparing with the cache built block by block.
        norvane::Image wholeMap( const int flags )
        {
            Interface::GameArea area( Interface::Basic::Get().getGameArea() );
            area.SetAreaPosition( 0, 0, world.w() * 32, world.h() * 32 );
            norvane::Image picture( world.w() * 32, world.h() * 32 );
            picture._disableTransformLayer();
            picture.fill( 0 );
            area.Redraw( picture, flags );
            return picture;
        }
    } // namespace

    TEST_F( ViewWorldScreen, RegionsOfEveryLevelFollowTheCentreAndStopAtTheMapEdges )
    {
        // The classic 640 x 480 layout: a map window of 448 x 448; 800 x 600 gives 608 x 568.
        struct Case
        {
            int32_t displayWidth;
            int32_t displayHeight;
            int32_t mapSide;
            ViewWorld::ZoomLevel level;
            norvane::Point asked;
            norvane::Point centre;
            norvane::Rect regions[4];
            norvane::Rect tiles;
        };
        const Case cases[] = {
            { 640,
              480,
              72,
              ViewWorld::ZoomLevel2,
              { 1000, 1000 },
              { 1000, 1000 },
              { { -792, -792, 3584, 3584 }, { -194, -194, 2389, 2389 }, { 403, 403, 1194, 1194 }, { 776, 776, 448, 448 } },
              { 12, 12, 37, 37 } },
            // Past the top-left and the bottom-right edges the centre stops half a region inside.
            { 640,
              480,
              72,
              ViewWorld::ZoomLevel2,
              { -50, 3 },
              { 597, 597 },
              { { -1195, -1195, 3584, 3584 }, { -597, -597, 2389, 2389 }, { 0, 0, 1194, 1194 }, { 373, 373, 448, 448 } },
              { 0, 0, 37, 37 } },
            { 640,
              480,
              72,
              ViewWorld::ZoomLevel2,
              { 5000, 2000 },
              { 1707, 1707 },
              { { -85, -85, 3584, 3584 }, { 513, 513, 2389, 2389 }, { 1110, 1110, 1194, 1194 }, { 1483, 1483, 448, 448 } },
              { 34, 34, 37, 37 } },
            // A map narrower than the region is centred.
            { 640,
              480,
              72,
              ViewWorld::ZoomLevel0,
              { 100, 3000 },
              { 1152, 1152 },
              { { -640, -640, 3584, 3584 }, { -42, -42, 2389, 2389 }, { 555, 555, 1194, 1194 }, { 928, 928, 448, 448 } },
              { -20, -20, 112, 112 } },
            { 640,
              480,
              144,
              ViewWorld::ZoomLevel1,
              { 3000, 100 },
              { 3000, 1194 },
              { { 1208, -598, 3584, 3584 }, { 1806, 0, 2389, 2389 }, { 2403, 597, 1194, 1194 }, { 2776, 970, 448, 448 } },
              { 56, 0, 74, 74 } },
            { 640,
              480,
              144,
              ViewWorld::ZoomLevel3,
              { 4600, 0 },
              { 4384, 224 },
              { { 2592, -1568, 3584, 3584 }, { 3190, -970, 2389, 2389 }, { 3787, -373, 1194, 1194 }, { 4160, 0, 448, 448 } },
              { 130, 0, 14, 14 } },
            // A map window that is not square keeps the two axes apart.
            { 800,
              600,
              144,
              ViewWorld::ZoomLevel2,
              { 2000, 2000 },
              { 2000, 2000 },
              { { -432, -272, 4864, 4544 }, { 379, 486, 3242, 3029 }, { 1190, 1243, 1621, 1514 }, { 1696, 1716, 608, 568 } },
              { 37, 38, 50, 47 } },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( std::to_string( c.mapSide ) + " level " + std::to_string( c.level ) + " at " + std::to_string( c.asked.x ) +
                          ", " + std::to_string( c.asked.y ) );
            display().resize( c.displayWidth, c.displayHeight );
            buildWorld( c.mapSide, c.mapSide );
            layOut();
            const ViewWorld::ZoomROIs zoom( c.level, c.asked );
            EXPECT_EQ( zoom.GetZoomLevel(), c.level );
            EXPECT_EQ( zoom.GetCenter(), c.centre );
            for ( int level = 0; level < 4; ++level ) {
                EXPECT_EQ( zoom.GetROIinPixels( static_cast<ViewWorld::ZoomLevel>( level ) ), c.regions[level] ) << level;
            }
            EXPECT_EQ( zoom.GetROIinPixels(), c.regions[c.level] );
            EXPECT_EQ( zoom.GetROIinTiles(), c.tiles );
        }
    }

    TEST_F( ViewWorldScreen, ZoomStepsFollowTheirTableAndClampTheCentreForTheNewLevel )
    {
        buildWorld( 72, 72 );
        layOut();
        enum Step
        {
            IN,
            IN_CYCLING,
            OUT,
            OUT_CYCLING
        };
        struct Case
        {
            ViewWorld::ZoomLevel from;
            Step step;
            ViewWorld::ZoomLevel to;
        };
        const Case cases[] = {
            { ViewWorld::ZoomLevel0, IN, ViewWorld::ZoomLevel1 },  { ViewWorld::ZoomLevel0, IN_CYCLING, ViewWorld::ZoomLevel1 },
            { ViewWorld::ZoomLevel0, OUT, ViewWorld::ZoomLevel0 }, { ViewWorld::ZoomLevel0, OUT_CYCLING, ViewWorld::ZoomLevel2 },
            { ViewWorld::ZoomLevel1, IN, ViewWorld::ZoomLevel2 },  { ViewWorld::ZoomLevel1, IN_CYCLING, ViewWorld::ZoomLevel2 },
            { ViewWorld::ZoomLevel1, OUT, ViewWorld::ZoomLevel0 }, { ViewWorld::ZoomLevel1, OUT_CYCLING, ViewWorld::ZoomLevel0 },
            { ViewWorld::ZoomLevel2, IN, ViewWorld::ZoomLevel2 },  { ViewWorld::ZoomLevel2, IN_CYCLING, ViewWorld::ZoomLevel0 },
            { ViewWorld::ZoomLevel2, OUT, ViewWorld::ZoomLevel1 }, { ViewWorld::ZoomLevel2, OUT_CYCLING, ViewWorld::ZoomLevel1 },
            { ViewWorld::ZoomLevel3, IN, ViewWorld::ZoomLevel2 },  { ViewWorld::ZoomLevel3, IN_CYCLING, ViewWorld::ZoomLevel0 },
            { ViewWorld::ZoomLevel3, OUT, ViewWorld::ZoomLevel2 }, { ViewWorld::ZoomLevel3, OUT_CYCLING, ViewWorld::ZoomLevel2 },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( std::to_string( c.from ) + " step " + std::to_string( c.step ) );
            // Near the top-left corner, so that a wider region must move the centre.
            ViewWorld::ZoomROIs zoom( c.from, { 0, 0 } );
            const norvane::Point before = zoom.GetCenter();
            bool changed = false;
            switch ( c.step ) {
                case IN:
                    changed = zoom.zoomIn( false );
                    break;
                case IN_CYCLING:
                    changed = zoom.zoomIn( true );
                    break;
                case OUT:
                    changed = zoom.zoomOut( false );
                    break;
                case OUT_CYCLING:
                    changed = zoom.zoomOut( true );
                    break;
            }
            EXPECT_EQ( zoom.GetZoomLevel(), c.to );
            EXPECT_EQ( changed, c.to != c.from );
            // The centre it had, clamped for the new level.
            const ViewWorld::ZoomROIs fresh( c.to, before );
            EXPECT_EQ( zoom.GetCenter(), fresh.GetCenter() );
            EXPECT_EQ( zoom.GetROIinPixels(), fresh.GetROIinPixels() );
        }

        // Moving to the centre it already has changes nothing.
        ViewWorld::ZoomROIs zoom( ViewWorld::ZoomLevel2, { 1000, 1000 } );
        EXPECT_FALSE( zoom.ChangeCenter( { 1000, 1000 } ) );
        EXPECT_FALSE( zoom.updateCenter() );
        EXPECT_TRUE( zoom.ChangeCenter( { 1001, 1000 } ) );
        EXPECT_FALSE( zoom.changeZoom( ViewWorld::ZoomLevel2 ) );
    }

    TEST_F( ViewWorldScreen, TheCacheMatchesTheWholeMapScaledWhateverTheMapSize )
    {
        // Blocks are 18 tiles: 40 and 30 leave a narrow last block that the map view's limits shift, 10 and 12 are
        // smaller than one block.
        struct Case
        {
            int32_t width;
            int32_t height;
        };
        const Case cases[] = { { 36, 36 }, { 40, 40 }, { 20, 30 }, { 10, 12 }, { 44, 27 } };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( std::to_string( c.width ) + " x " + std::to_string( c.height ) );
            // Trees, resources and monsters along a diagonal, and fog along the top rows.
            buildWorld(
                c.width, c.height,
                [&c]( kit::WorldBuilder & builder ) {
                    for ( int32_t i = 1; i < std::min( c.width, c.height ) - 1; i += 3 ) {
                        builder.object( i * c.width + i, MP2::OBJ_RESOURCE );
                        builder.sprite( i * c.width + i, ICN::OBJNRSRC, static_cast<uint8_t>( 2 * i + 1 ), static_cast<uint32_t>( i + 1 ) );
                    }
                },
                [&c]( const int32_t index ) { return index / c.width < 3; } );
            layOut();

            for ( const ViewWorldMode mode : { ONLY_VISIBLE, VIEW_ALL } ) {
                const ViewWorld::CacheForMapWithResources cache( basic(), mode );
                const norvane::Image whole = wholeMap( mode == VIEW_ALL ? 0x9B : 0xBB );
                for ( int level = 0; level < 3; ++level ) {
                    const int32_t tileSize = ViewWorld::tileSizePerZoomLevel( static_cast<ViewWorld::ZoomLevel>( level ) );
                    const norvane::Image & cached = cache.cachedImage( static_cast<ViewWorld::ZoomLevel>( level ) );
                    ASSERT_EQ( cached.width(), c.width * tileSize );
                    ASSERT_EQ( cached.height(), c.height * tileSize );
                    EXPECT_TRUE( cached.singleLayer() );
                    norvane::Image expected( cached.width(), cached.height() );
                    norvane::Resize( whole, expected, false );
                    int32_t wrong = 0;
                    for ( int32_t y = 0; y < cached.height(); ++y ) {
                        for ( int32_t x = 0; x < cached.width(); ++x ) {
                            wrong += widget_test::pixel( cached, x, y ) != widget_test::pixel( expected, x, y ) ? 1 : 0;
                        }
                    }
                    EXPECT_EQ( wrong, 0 ) << "mode " << mode << " level " << level;
                }
            }
        }

        // The fog is in the plain cache and not in the one of the mode that shows everything.
        const ViewWorld::CacheForMapWithResources fogged( basic(), ONLY_VISIBLE );
        const ViewWorld::CacheForMapWithResources clear( basic(), VIEW_ALL );
        EXPECT_FALSE( dialog_test::sameImage( fogged.cachedImage( ViewWorld::ZoomLevel2 ), clear.cachedImage( ViewWorld::ZoomLevel2 ) ) );
    }

    TEST_F( ViewWorldScreen, ASmallMapOpensCentredAtLevel2WithBlackAroundAndTheScreenComesBack )
    {
        // 36 tiles at 12 pixels are 432, less than the 448 of the map window: the map's middle is the centre, the
        // region (1194 pixels) is wider than the map (1152), and the picture starts 7 pixels in.
        buildWorld( 36, 36 );
        layOut();
        display().fill( backdrop );
        basic().clearRequests();
        const norvane::Image before = dialog_test::copyOf( display() );
        norvane::Image shot;
        run( ONLY_VISIBLE, { keep( shot ) } );

        EXPECT_EQ( basic().requests(), std::vector<std::string>{ "ViewWorld::ViewWorldWindow 1 0" } );
        EXPECT_TRUE( dialog_test::sameImage( display(), before ) );

        for ( const int32_t along : { 30, 100, 300, 450 } ) {
            SCOPED_TRACE( along );
            EXPECT_EQ( pictureLeft( shot, along ), 23 );
            for ( const int32_t black : { 16, 22, 455, 463 } ) {
                EXPECT_EQ( widget_test::pixel( shot, black, along ), 0 ) << black;
                EXPECT_EQ( widget_test::pixel( shot, along, black ), 0 ) << black;
            }
            for ( const int32_t drawn : { 23, 454 } ) {
                EXPECT_NE( widget_test::pixel( shot, drawn, along ), 0 ) << drawn;
                EXPECT_NE( widget_test::pixel( shot, along, drawn ), 0 ) << drawn;
            }
        }
    }

    TEST_F( ViewWorldScreen, ThePanelStandsInTheRightColumnWithStoneOnTallDisplays )
    {
        struct Case
        {
            int32_t width;
            int32_t height;
            bool evil;
            // Where the panel's last rows start: 451 plus the stone rows filling the display's extra height.
            int32_t lowerTop;
        };
        const Case cases[] = { { 640, 480, false, 451 }, { 640, 480, true, 451 }, { 1024, 768, false, 739 }, { 800, 600, true, 571 } };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( std::to_string( c.width ) + " x " + std::to_string( c.height ) + ( c.evil ? " evil" : "" ) );
            Settings::Get().SetEvilInterface( c.evil );
            display().resize( c.width, c.height );
            buildWorld( 36, 36 );
            layOut();
            norvane::Image shot;
            run( VIEW_MINES, { keep( shot ) } );

            const kit::DecodedPicture picture( shot );
            const int panel = c.evil ? ICN::EVIWMINE : ICN::VIEWMINE;
            const int buttons = c.evil ? ICN::LGNDXTRE : ICN::LGNDXTRA;
            const int stone = c.evil ? ICN::STONBAKE : ICN::STONBACK;
            const int32_t x = c.width - 160;
            // The upper 275 rows, the stone between, the lower 13 rows; the buttons over them.
            EXPECT_TRUE( picture.fills( { x + 1, 176, 143, 128 }, panel, 0 ) );
            EXPECT_TRUE( picture.fills( { x + 1, c.lowerTop, 143, 13 }, panel, 0 ) );
            EXPECT_EQ( picture.count( panel, 0 ), static_cast<uint32_t>( 144 * 288 - 2 * 96 * 32 ) );
            EXPECT_EQ( picture.count( stone, 0 ), static_cast<uint32_t>( 144 * ( c.lowerTop - 451 ) ) );
            EXPECT_TRUE( picture.fills( { c.width - 128, 304, 96, 32 }, buttons, 0 ) );
            EXPECT_TRUE( picture.fills( { c.width - 128, 412, 96, 32 }, buttons, 2 ) );
            // The radar's copy at the top of the column shows the map, not the adventure screen's logo.
            EXPECT_EQ( picture.count( c.evil ? ICN::HEROLOGE : ICN::HEROLOGO, 0 ), 0U );
            EXPECT_NE( widget_test::pixel( shot, x + 70, 16 + 70 ), 0 );
        }
        Settings::Get().SetEvilInterface( false );
    }

    TEST_F( ViewWorldScreen, EachModeShowsItsKindThroughTheFogAndEverythingInSight )
    {
        // Row 10 is fogged for Blue, row 20 is in sight; each holds a green mine of sulfur, gems, a purple town, an
        // artifact and a red hero. A blue hero stands on a yellow mine of ore in sight.
        constexpr int32_t side = 36;
        constexpr int32_t mineColumn = 5;
        constexpr int32_t resourceColumn = 10;
        constexpr int32_t townColumn = 15;
        constexpr int32_t artifactColumn = 20;
        constexpr int32_t heroColumn = 25;
        constexpr int32_t heroOnMineColumn = 30;
        const auto at = []( const int32_t column, const int32_t row ) { return row * side + column; };
        buildWorld(
            side, side,
            [&at]( kit::WorldBuilder & builder ) {
                for ( const int32_t row : { 10, 20 } ) {
                    builder.object( at( mineColumn, row ), MP2::OBJ_MINES ).quantities( at( mineColumn, row ), Resource::SULFUR, 1 );
                    builder.object( at( resourceColumn, row ), MP2::OBJ_RESOURCE )
                        .quantities( at( resourceColumn, row ), Resource::GEMS, 5 );
                    builder.object( at( townColumn, row ), MP2::OBJ_CASTLE );
                    builder.object( at( artifactColumn, row ), MP2::OBJ_ARTIFACT );
                }
                builder.object( at( heroOnMineColumn, 20 ), MP2::OBJ_MINES ).quantities( at( heroOnMineColumn, 20 ), Resource::ORE, 2 );
            },
            []( const int32_t index ) { return index / side == 10; } );
        for ( const int32_t row : { 10, 20 } ) {
            world.CaptureObject( at( mineColumn, row ), Color::GREEN );
            world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, Color::PURPLE, "Hold " + std::to_string( row ),
                                                                       Maps::GetPoint( at( townColumn, row ) ) ) );
            static_cast<kit::HeroStub *>( kit::placeHero( at( heroColumn, row ), row ) )->color = Color::RED;
        }
        world.CaptureObject( at( heroOnMineColumn, 20 ), Color::YELLOW );
        static_cast<kit::HeroStub *>( kit::placeHero( at( heroOnMineColumn, 20 ), 3 ) )->color = Color::BLUE;
        layOut();

        struct Case
        {
            int mode;
            int panel;
            bool mine;
            bool resource;
            bool town;
            bool artifact;
            bool hero;
        };
        const Case cases[] = {
            { ONLY_VISIBLE, ICN::VIEWWRLD, false, false, false, false, false },
            { VIEW_ARTIFACTS, ICN::VIEWRTFX, false, false, false, true, false },
            { VIEW_MINES, ICN::VIEWMINE, true, false, false, false, false },
            { VIEW_RESOURCES, ICN::VIEWRSRC, false, true, false, false, false },
            { VIEW_HEROES, ICN::VIEWHROS, false, false, false, false, true },
            { VIEW_TOWNS, ICN::VIEWTWNS, false, false, true, false, false },
            { VIEW_ALL, ICN::VIEW_ALL, true, true, true, true, true },
            // An unknown mode is the plain view.
            { 9, ICN::VIEWWRLD, false, false, false, false, false },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( "mode " + std::to_string( c.mode ) );
            norvane::Image shot;
            run( c.mode, { keep( shot ) } );
            const kit::DecodedPicture picture( shot );
            // One column in: at a frame's left edge the decoder may read the pixels before it as another frame.
            EXPECT_TRUE( picture.fills( { 481, 176, 143, 128 }, c.panel, 0 ) );
            for ( const int32_t row : { 10, 20 } ) {
                SCOPED_TRACE( "row " + std::to_string( row ) );
                const bool inSight = row == 20;
                const auto frameAt = [&picture]( const norvane::Point & point, const int32_t dx, const int32_t dy ) {
                    return picture.at( point.x + dx, point.y + dy );
                };
                const norvane::Point mine = wholeMapTile( side, mineColumn, row );
                const norvane::Point resource = wholeMapTile( side, resourceColumn, row );
                const norvane::Point town = wholeMapTile( side, townColumn, row );
                const norvane::Point artifact = wholeMapTile( side, artifactColumn, row );
                const norvane::Point hero = wholeMapTile( side, heroColumn, row );
                // A mine's icon stands 6 pixels left of its tile, its resource letter (sulfur, frame 3) in its middle.
                EXPECT_EQ( frameAt( mine, -5, 1 ).is( ICN::MISC12, 1 ), inSight || c.mine );
                EXPECT_EQ( frameAt( mine, -1, 5 ).is( ICN::LETTER12, 3 ), inSight || c.mine );
                EXPECT_EQ( frameAt( resource, 1, 1 ).is( ICN::MISC12, 13 ), inSight || c.resource );
                EXPECT_EQ( frameAt( resource, 5, 5 ).is( ICN::LETTER12, 5 ), inSight || c.resource );
                EXPECT_EQ( frameAt( town, 1, 1 ).is( ICN::VWFLAG12, 5 ), inSight || c.town );
                EXPECT_EQ( frameAt( artifact, 1, 1 ).is( ICN::MISC12, 14 ), inSight || c.artifact );
                EXPECT_EQ( frameAt( hero, 1, 1 ).is( ICN::MISC12, 9 ), inSight || c.hero );
            }

            // The hero's icon covers the mine's where they overlap.
            const norvane::Point heroOnMine = wholeMapTile( side, heroOnMineColumn, 20 );
            EXPECT_TRUE( picture.at( heroOnMine.x - 5, heroOnMine.y + 1 ).is( ICN::MISC12, 3 ) );
            EXPECT_TRUE( picture.at( heroOnMine.x + 1, heroOnMine.y + 1 ).is( ICN::MISC12, 7 ) );
            EXPECT_TRUE( picture.at( heroOnMine.x + 6, heroOnMine.y + 1 ).is( ICN::MISC12, 7 ) );
        }
    }

    TEST_F( ViewWorldScreen, TheWheelAndTheZoomButtonStepTheLevelAndOnlyAChangeRedraws )
    {
        // The left edge of the 36-tile map's picture tells the level: 23 at level 2, 131 at level 1, 168 at level 0.
        buildWorld( 36, 36 );
        layOut();
        const norvane::Point mapPoint( 100, 100 );
        const norvane::Point marked( 40, 40 );
        const norvane::Point zoomButton( 640 - 128 + 48, 304 + 16 );
        norvane::Image shots[6];
        const auto keepAndMark = [&marked]( norvane::Image & into, std::vector<SDL_Event> events ) -> Poll {
            return [&into, marked, events]() {
                into = dialog_test::copyOf( display() );
                norvane::SetPixel( display(), marked.x, marked.y, untouched );
                return events;
            };
        };
        run( ONLY_VISIBLE, { keepAndMark( shots[0], wheel( mapPoint, 1 ) ), keepAndMark( shots[1], wheel( mapPoint, -1 ) ),
                             keepAndMark( shots[2], wheel( mapPoint, -1 ) ), keepAndMark( shots[3], wheel( mapPoint, -1 ) ),
                             keepAndMark( shots[4], kit::leftClickAt( zoomButton ) ), keep( shots[5] ) } );

        struct Expected
        {
            int32_t left;
            // The mark of the previous poll is still there: the pass drew nothing.
            bool markKept;
        };
        const Expected expected[] = { { 23, false }, { 23, true }, { 131, false }, { 168, false }, { 168, true }, { 23, false } };
        for ( int i = 0; i < 6; ++i ) {
            SCOPED_TRACE( i );
            EXPECT_EQ( pictureLeft( shots[i], 200 ), expected[i].left );
            EXPECT_EQ( widget_test::pixel( shots[i], marked.x, marked.y ) == untouched, expected[i].markKept );
        }
    }

    TEST_F( ViewWorldScreen, DraggingInsideTheMapPansAndStopsAtTheEdgeButNotFromOutside )
    {
        // A 72-tile map opens over what the map view shows: the centre 1152, 208 pixels of the level-2 picture off to the left.
        // The busy scene, so that no row of the picture repeats itself every few tiles.
        kit::buildMapViewScene( 72, 6, 12 );
        layOut();
        norvane::Image start;
        norvane::Image moved;
        norvane::Image fromPanel;
        norvane::Image atEdge;
        const auto press = []( const int32_t x, const int32_t y ) {
            return std::vector<SDL_Event>{ kit::mouseMotion( x, y ), kit::mouseDown( SDL_BUTTON_LEFT, x, y ) };
        };
        const auto moveTo = []( const int32_t x, const int32_t y ) { return std::vector<SDL_Event>{ kit::mouseMotion( x, y ) }; };
        const auto release = []( const int32_t x, const int32_t y ) {
            return std::vector<SDL_Event>{ kit::mouseUp( SDL_BUTTON_LEFT, x, y ) };
        };
        const auto events = []( std::vector<SDL_Event> list ) -> Poll { return [list]() { return list; }; };
        run( ONLY_VISIBLE, { keep( start, press( 200, 200 ) ), events( moveTo( 224, 200 ) ), keep( moved, release( 224, 200 ) ),
                             events( press( 490, 250 ) ), events( moveTo( 300, 250 ) ), keep( fromPanel, release( 300, 250 ) ),
                             events( press( 100, 100 ) ), events( moveTo( 460, 100 ) ), keep( atEdge, release( 460, 100 ) ) } );

        const auto shifted = []( const norvane::Image & later, const norvane::Image & earlier, const int32_t shift ) {
            int32_t wrong = 0;
            for ( const int32_t y : { 40, 200, 400 } ) {
                for ( int32_t x = border; x + shift < 464; ++x ) {
                    wrong += widget_test::pixel( later, x + shift, y ) != widget_test::pixel( earlier, x, y ) ? 1 : 0;
                }
            }
            return wrong;
        };
        // 24 pixels to the right at 12 pixels per tile move the centre 64 map pixels left; the picture follows.
        EXPECT_EQ( shifted( moved, start, 24 ), 0 );
        EXPECT_GT( shifted( moved, start, 0 ), 0 );
        EXPECT_EQ( shifted( fromPanel, moved, 0 ), 0 );
        // Far past the left edge the picture stops with the map's first column at the window's edge.
        EXPECT_EQ( shifted( atEdge, start, 208 ), 0 );
    }

    TEST_F( ViewWorldScreen, ItOpensOnEveryDamagedMapTheLoaderTakes )
    {
        size_t opened = 0;
        kit::loadEachDamagedMap( [this, &opened]( const kit::Mp2DamagedMap & damaged ) {
            SCOPED_TRACE( damaged.what );
            layOut();
            // Once per map, the modes taking turns.
            norvane::Image shot;
            run( static_cast<int>( opened % 7 ), { keep( shot, wheel( { 100, 100 }, -1 ) ), give( kit::leftClickAt( { 500, 100 } ) ) } );
            EXPECT_FALSE( shot.empty() );
            ++opened;
        } );
        EXPECT_GT( opened, 0U );
    }

    TEST_F( ViewWorldScreen, Gallery )
    {
        std::filesystem::create_directories( NORVANE_GALLERY_DIR );
        kit::buildMapViewScene( 72, 8, 20 );
        layOut();
        struct Shot
        {
            const char * name;
            int mode;
            bool evil;
        };
        const Shot shots[] = { { "plain", ONLY_VISIBLE, false }, { "artifacts", VIEW_ARTIFACTS, false },
                               { "mines", VIEW_MINES, false },   { "resources", VIEW_RESOURCES, false },
                               { "heroes", VIEW_HEROES, false }, { "towns", VIEW_TOWNS, false },
                               { "all", VIEW_ALL, false },       { "plain_evil", ONLY_VISIBLE, true } };
        for ( const Shot & shot : shots ) {
            Settings::Get().SetEvilInterface( shot.evil );
            norvane::Image picture;
            run( shot.mode, { keep( picture ) } );
            EXPECT_TRUE( norvane::Save( picture, std::string( NORVANE_GALLERY_DIR ) + "/view_world_" + shot.name + ".png" ) );
        }
        Settings::Get().SetEvilInterface( false );
    }

    namespace {
        // The adventure options answer with their world button.
        class WorldButtonAnswerer : public Dialog::Answerer
        {
        public:
            int AdventureOptions( const bool /* digAllowed */ ) override { return ADVENTURE_OPTIONS_WORLD; }
        };

        // Blue, played by a person, on a 72 x 72 map at 640 x 480 with a town, mines, resources and an artifact, and fog
        // over the bottom rows; the adventure screen laid out in its column. Time moves only when a test moves it.
        class WorldViewFromTheMap : public ::testing::Test
        {
        protected:
            static constexpr int32_t side = 72;

            WorldViewFromTheMap()
            {
                EXPECT_TRUE( _video.isReady() );
                EXPECT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                kit::startHumanTurn( [this]() { return _now; } );
                Dialog::SetAnswerer( std::make_unique<WorldButtonAnswerer>() );

                Settings & settings = Settings::Get();
                settings.ExtResetModes( Settings::GAME_AUTOSAVE_BEGIN_DAY );
                settings.ExtResetModes( Settings::GAME_REMEMBER_LAST_FOCUS );

                kit::WorldBuilder builder( side, side );
                for ( int32_t i = 3; i < side - 3; i += 4 ) {
                    builder.object( i * side + i, MP2::OBJ_RESOURCE ).quantities( i * side + i, Resource::WOOD, 5 );
                    builder.object( i * side + side - 1 - i, MP2::OBJ_MINES ).quantities( i * side + side - 1 - i, Resource::ORE, 2 );
                }
                builder.object( 5 * side + 30, MP2::OBJ_ARTIFACT );
                builder.object( townIndex, MP2::OBJ_CASTLE );
                builder.buildWithPassability();
                for ( int32_t i = 0; i < world.getSize(); ++i ) {
                    if ( i / side < side - 6 ) {
                        world.GetTiles( i ).ClearFog( Color::ALL );
                    }
                }
                world.SetCalendar( 1, 1, 1 );
                world.GetAllCastles().AddCastle(
                    std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Town", Maps::GetPoint( townIndex ) ) );
                world.GetKingdom( Color::BLUE ).AddCastle( world.getCastle( Maps::GetPoint( townIndex ) ) );

                kit::layOutAdventureScreen();
                basic().GetRadar().Build();
                basic().clearRequests();
                // The game never ends here: these tests are about the screen, not about winning.
            GameOver::Result::Get().SetCheck( [] { return norvane::GAME_NONE; } );
            }

            ~WorldViewFromTheMap() override
            {
                Dialog::SetAnswerer( nullptr );
                GameOver::Result::Get().SetCheck( {} );
                kit::endHumanTurn();
            }

            static Interface::Basic & basic() { return Interface::Basic::Get(); }
            static norvane::Display & display() { return norvane::Display::instance(); }

            // What the window must leave as it found it.
            struct Witness
            {
                std::vector<uint8_t> world;
                norvane::Image display;
                norvane::Point mapOffset;
                norvane::Rect radarFrame;
                int32_t redraw{ 0 };
            };

            static Witness witness()
            {
                const norvane::MovableSprite & frame = basic().GetRadar().viewFrame();
                return { kit::worldRecordBytes(),
                         dialog_test::copyOf( display() ),
                         basic().getGameArea().getTopLeftOffset(),
                         { frame.x(), frame.y(), frame.width(), frame.height() },
                         basic().GetRedrawMask() };
            }

            static void expectSame( const Witness & after, const Witness & before )
            {
                EXPECT_EQ( after.world, before.world );
                EXPECT_TRUE( dialog_test::sameImage( after.display, before.display ) );
                EXPECT_EQ( after.mapOffset, before.mapOffset );
                EXPECT_EQ( after.radarFrame, before.radarFrame );
                EXPECT_EQ( after.redraw, before.redraw );
            }

            // Inside the window, with a shot of the view before and after each: a drag across the map and a click on the
            // radar at level 2, the wheel down to level 1, the zoom button to level 0; then the exit key.
            void playInsideTheWindow( std::vector<norvane::Image> & shots )
            {
                const auto events = [this]( std::vector<SDL_Event> list ) { _script.addEvents( std::move( list ) ); };
                const auto shoot = [this, &shots]() {
                    _script.add( [&shots]() {
                        shots.push_back( dialog_test::copyOf( display() ) );
                        return std::vector<SDL_Event>{};
                    } );
                };
                shoot();
                events( { kit::mouseMotion( 300, 300 ), kit::mouseDown( SDL_BUTTON_LEFT, 300, 300 ) } );
                events( { kit::mouseMotion( 250, 260 ) } );
                events( { kit::mouseUp( SDL_BUTTON_LEFT, 250, 260 ) } );
                shoot();
                events( kit::leftClickAt( { 480 + 20, 16 + 120 } ) );
                shoot();
                events( { kit::mouseMotion( 200, 200 ), kit::mouseWheel( 0, -1 ) } );
                shoot();
                events( kit::leftClickAt( { 640 - 128 + 48, 304 + 16 } ) );
                shoot();
                events( kit::hotKeyPress( Game::EVENT_DEFAULT_EXIT ) );
            }

            static constexpr int32_t townIndex = 8 * side + 8;

            kit::VideoSession _video;
            kit::IsolatedRoots _roots;
            uint64_t _now{ 1000 };
            kit::AdventureScript _script;
        };

        // Each step of the window changed what it shows.
        void expectEachStepRedrew( const std::vector<norvane::Image> & shots )
        {
            for ( size_t i = 1; i < shots.size(); ++i ) {
                EXPECT_FALSE( dialog_test::sameImage( shots[i], shots[i - 1] ) ) << i;
            }
        }
    } // namespace

    TEST_F( WorldViewFromTheMap, TheHotKeyAndTheWorldButtonOpenItAndItLeavesTheGameAndTheScreenAsTheyWere )
    {
        Witness before;
        Witness afterHotKey;
        Witness afterButton;
        std::vector<norvane::Image> byHotKey;
        std::vector<norvane::Image> byButton;
        ASSERT_TRUE( _script.play( "wait" ) );
        _script.add( [&before]() {
            before = witness();
            return std::vector<SDL_Event>{};
        } );
        ASSERT_TRUE( _script.play( "press view world" ) );
        playInsideTheWindow( byHotKey );
        _script.add( [&afterHotKey]() {
            afterHotKey = witness();
            return std::vector<SDL_Event>{};
        } );
        ASSERT_TRUE( _script.play( "click the adventure-options button" ) );
        playInsideTheWindow( byButton );
        // The click came in one pass, so the button was shown pressed while it acted; the next pass lets it go.
        ASSERT_TRUE( _script.play( "wait" ) );
        _script.add( [&afterButton]() {
            afterButton = witness();
            return std::vector<SDL_Event>{};
        } );
        ASSERT_TRUE( _script.play( "press end turn" ) );

        EXPECT_EQ( basic().HumanTurn( false ), norvane::GAME_END_TURN );
        EXPECT_TRUE( _script.finished() );
        size_t opened = 0;
        for ( const std::string & request : basic().requests() ) {
            opened += request == "ViewWorld::ViewWorldWindow 1 0" ? 1 : 0;
        }
        EXPECT_EQ( opened, 2U );
        ASSERT_EQ( byHotKey.size(), 5U );
        ASSERT_EQ( byButton.size(), 5U );
        expectEachStepRedrew( byHotKey );
        expectEachStepRedrew( byButton );
        expectSame( afterHotKey, before );
        expectSame( afterButton, before );
    }

    TEST_F( WorldViewFromTheMap, EveryModeZoomsAndPansAndLeavesTheGameAndTheScreenAsTheyWere )
    {
        basic().Redraw( Interface::REDRAW_ALL );
        display().render();
        for ( int mode = ONLY_VISIBLE; mode <= VIEW_ALL; ++mode ) {
            SCOPED_TRACE( mode );
            const Witness before = witness();
            std::vector<norvane::Image> shots;
            playInsideTheWindow( shots );
            ViewWorld::ViewWorldWindow( Color::BLUE, mode, basic() );
            EXPECT_TRUE( _script.finished() );
            ASSERT_EQ( shots.size(), 5U );
            expectEachStepRedrew( shots );
            expectSame( witness(), before );
        }
    }
} // namespace view_world_test
