/*
 * Draws the adventure map view into an off-screen picture and decodes the result to tell which
 * sheet and frame each part came from. The fixture prepares a small world, players and a focused
 * hero; each test then changes the hero's route, a tile or the loaded map and redraws with chosen
 * layer flags. Settings, the world, the game area and the fade task are shared by the whole
 * program, so what a test changes there can reach the next one. Fade tests depend on order: the
 * task is prepared first, then the tile is emptied, then the view is drawn.
 */
#include "interface_gamearea.h"

#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "direction.h"
#include "game.h"
#include "game_fade.h"
#include "ground.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "interface_basic.h"
#include "kit_dataset.h"
#include "kit_map_sheets.h"
#include "kit_map_view.h"
#include "kit_mp2.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "maps_tiles.h"
#include "monster.h"
#include "players.h"
#include "route.h"
#include "settings.h"
#include "world.h"

namespace {
    // An 8 x 8 grass map that blue, the human and current player, sees whole, drawn from the data set's coded sheets
    // into a 256 x 256 picture that shows it exactly (tile (x, y) at pixel (32x, 32y)). A hero stands on (2, 2).
    class GameAreaRedraw : public ::testing::Test
    {
    protected:
        static constexpr int32_t side = 8;
        // Tiles are numbered row by row, x + y * side, so (2, 2) is 2 + 2 * 8 = 18.
        static constexpr int32_t heroIndex = 2 + 2 * side;

        GameAreaRedraw()
        {
            // A constructor cannot use the ASSERT macros, because they return from the function,
            // so a failure here is recorded and the set-up carries on.
            EXPECT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );

            Players & players = Settings::Get().GetPlayers();
            players.Init( Color::BLUE | Color::RED );
            Players::Get( Color::BLUE )->SetControl( CONTROL_HUMAN );
            players.setCurrentColor( Color::BLUE );

            kit::WorldBuilder( side, side, kit::groundGrass ).build();
            for ( int32_t index = 0; index < side * side; ++index ) {
                world.GetTiles( index ).ClearFog( Color::BLUE );
            }

            hero = kit::placeHero( heroIndex, 0 );
            hero->SetColor( Color::BLUE );
            hero->setDirection( Direction::RIGHT );
            Players::Get( Color::BLUE )->GetFocus().Set( hero );

            // The area is exactly as large as the map, 8 * 32 = 256 pixels each way, so the view
            // has no margin and the tests can compute pixels from tile coordinates alone.
            area().SetAreaPosition( 0, 0, side * 32, side * 32 );
            // A fixed animation frame keeps pictures comparable from one draw to the next.
            Game::MapsAnimationFrame() = 0;
        }

        ~GameAreaRedraw() override
        {
            // The fade task outlives the fixture, so a task for no object replaces whatever a fade
            // test left behind.
            Game::ObjectFadeAnimation::PrepareFadeTask( MP2::OBJ_NONE, 0, -1, false, false );
            kit::clearMapViewScene();
        }

        static Interface::GameArea & area() { return Interface::Basic::Get().getGameArea(); }

        // Each call starts from a picture filled with 0, so two results differ only by what the
        // flags made the area draw; flags of 0 give the reference picture.
        static norvane::Image draw( const int flags )
        {
            norvane::Image picture( side * 32, side * 32 );
            picture._disableTransformLayer();
            picture.fill( 0 );
            area().Redraw( picture, flags );
            return picture;
        }

        // Steps to the right from the hero's tile, each costing `penalty`.
        void setRouteRight( const int steps, const uint32_t penalty ) const
        {
            // Each step starts where the previous one ended. Three steps from tile 18 reach 19, 20
            // and 21, and the last index, (5, 2), is also handed over as the destination.
            std::list<Route::Step> path;
            int32_t from = heroIndex;
            for ( int i = 0; i < steps; ++i ) {
                path.emplace_back( from, Direction::RIGHT, penalty );
                from = path.back().GetIndex();
            }
            hero->GetPath().setPath( path, from );
            // The path has to be shown as well as set for its arrows to be drawn.
            hero->GetPath().Show();
        }

        static std::string picturePixels( const norvane::Image & picture )
        {
            // One byte per pixel, copied by length, so zero bytes inside the picture do not end
            // the string.
            return std::string( picture.image(), picture.image() + picture.width() * picture.height() );
        }

        // A plain pointer to the hero set up by the kit; the fixture does not delete it.
        Heroes * hero{ nullptr };

    private:
        // As a member it exists before the constructor body opens the data set from it, and it is
        // destroyed only after the destructor body has cleared the scene.
        kit::IsolatedRoots _roots;
    };
} // namespace

TEST_F( GameAreaRedraw, HeroesNeedABottomOrTopLayerAndRoutesNeedHeroes )
{
    // Three steps of 100 cost 300 of the 1000 points, so the arrows stay plain and can be decoded.
    setRouteRight( 3, 100 );
    hero->IncreaseMovePoints( 1000 );

    // Heroes alone leave their shadows but draw no hero; routes without heroes draw nothing at all.
    const kit::DecodedPicture heroesAlone( draw( Interface::LAYER_HEROES ) );
    EXPECT_TRUE( heroesAlone.framesOf( ICN::KNGT32 ).empty() );
    EXPECT_FALSE( heroesAlone.framesOf( ICN::SHADOW32 ).empty() );
    // Comparing inside EXPECT_TRUE keeps a failure from printing both strings of 65536 bytes.
    EXPECT_TRUE( picturePixels( draw( Interface::LAYER_ROUTES ) ) == picturePixels( draw( 0 ) ) );

    const kit::DecodedPicture withHero( draw( Interface::LAYER_BOTTOM | Interface::LAYER_HEROES ) );
    EXPECT_FALSE( withHero.framesOf( ICN::KNGT32 ).empty() );
    EXPECT_TRUE( withHero.framesOf( ICN::ROUTE ).empty() );

    const kit::DecodedPicture withRoute( draw( Interface::LAYER_BOTTOM | Interface::LAYER_HEROES | Interface::LAYER_ROUTES ) );
    EXPECT_FALSE( withRoute.framesOf( ICN::KNGT32 ).empty() );
    EXPECT_FALSE( withRoute.framesOf( ICN::ROUTE ).empty() );
}

TEST_F( GameAreaRedraw, RouteArrowsTurnRedPastTheAllowedStepsAndEndWithSpriteZero )
{
    // The arrow frame depends on the ground's penalty as well as on the directions. Tile 0 serves
    // for the whole route, since the map is grass throughout.
    const uint32_t straight = static_cast<uint32_t>( Route::Path::GetIndexSprite(
        Direction::RIGHT, Direction::RIGHT, static_cast<uint32_t>( Maps::Ground::GetPenalty( world.GetTiles( 0 ), 0 ) ) ) );

    struct Case
    {
        const char * what;
        uint32_t movePoints;
        int spriteIndex;
        bool moving;
        // The arrow frame of "ROUTE.ICN" on tiles (3, 2), (4, 2) and (5, 2); -1 for none of that sheet.
        int expected[3];
    };
    const Case cases[] = {
        { "all allowed", 1000, 18, false, { static_cast<int>( straight ), static_cast<int>( straight ), 0 } },
        { "one allowed", 100, 18, false, { static_cast<int>( straight ), -1, -1 } },
        { "none allowed", 0, 18, false, { -1, -1, -1 } },
        // A hero three frames into its first step stands over that arrow.
        { "set off", 1000, 18 + 3, true, { -1, static_cast<int>( straight ), 0 } },
        // Frame 2 has not left yet.
        { "about to leave", 1000, 18 + 2, true, { static_cast<int>( straight ), static_cast<int>( straight ), 0 } },
    };

    for ( const Case & c : cases ) {
        // Points are added, not set, so without the reset a case would keep those of the case
        // before.
        hero->ResetMovePoints();
        hero->IncreaseMovePoints( c.movePoints );
        hero->SetSpriteIndex( c.spriteIndex );
        hero->SetMove( c.moving );
        setRouteRight( 3, 100 );

        const kit::DecodedPicture picture( draw( Interface::LAYER_ALL ) );
        for ( int step = 0; step < 3; ++step ) {
            const norvane::Point tile( 3 + step, 2 );
            const std::string what = std::string( c.what ) + ", step " + std::to_string( step );
            // A negative entry covers both a red arrow and one left out under a moving hero. For
            // step 0 the probe is pixel (3 * 32 + 4, 2 * 32 + 18) = (100, 82).
            if ( c.expected[step] < 0 ) {
                // Red arrows cannot be decoded: no arrow of the plain sheet lies on the tile.
                const kit::SheetFrame middle = picture.at( tile.x * 32 + 4, tile.y * 32 + 18 );
                EXPECT_NE( middle.sheet, ICN::ROUTE ) << what;
                continue;
            }
            const norvane::Sprite arrow = kit::mapSheetSprite( ICN::ROUTE, static_cast<uint32_t>( c.expected[step] ) );
            // The arrow sits 12 pixels left of and 2 below its own offset from the tile.
            const norvane::Point at( tile.x * 32 + arrow.x() - 12 + arrow.width() / 2, tile.y * 32 + arrow.y() + 2 + arrow.height() / 2 );
            EXPECT_TRUE( picture.at( at.x, at.y ).is( ICN::ROUTE, static_cast<uint32_t>( c.expected[step] ) ) ) << what;
        }
    }
    // The last case leaves the hero moving.
    hero->SetMove( false );
}

TEST_F( GameAreaRedraw, AFadingObjectIsDrawnFromItsSheetAtItsTileWithTheBottomLayer )
{
    // A resource the hero has just taken: captured, then gone from its tile.
    const int32_t index = 5 + 5 * side;
    Maps::Tiles & tile = world.GetTiles( index );
    tile = kit::objectTile( index, MP2::OBJ_RESOURCE, ICN::OBJNRSRC, 7 );
    // Assigning a new tile replaces the one whose fog the fixture had cleared.
    tile.ClearFog( Color::BLUE );
    // This has to come before the sprite is removed: afterwards the tile no longer tells which
    // sheet and frame to fade.
    Game::ObjectFadeAnimation::PrepareFadeTask( MP2::OBJ_RESOURCE, index, -1, true, false );
    tile.RemoveObjectSprite();
    tile.setAsEmpty();

    const norvane::Sprite sprite = kit::mapSheetSprite( ICN::OBJNRSRC, 7 );
    const kit::DecodedPicture picture( draw( Interface::LAYER_ALL ) );
    // Tile (5, 5) starts at pixel 160 both ways, and the sprite's own offset is added to that.
    EXPECT_EQ( picture.bounds( ICN::OBJNRSRC, 7 ),
               norvane::Rect( 5 * 32 + sprite.x(), 5 * 32 + sprite.y(), sprite.width(), sprite.height() ) );

    const kit::DecodedPicture withoutBottom( draw( Interface::LAYER_TOP | Interface::LAYER_MONSTERS_BOATS ) );
    EXPECT_EQ( withoutBottom.count( ICN::OBJNRSRC, 7 ), 0u );
}

TEST_F( GameAreaRedraw, AFadingMonsterIsDrawnFromTheMonsterMapSheetAtItsStandingPlace )
{
    const int32_t index = 5 + 5 * side;
    Maps::Tiles & tile = world.GetTiles( index );
    tile = kit::monsterTile( index, Monster::PEASANT );
    tile.ClearFog( Color::BLUE );
    Game::ObjectFadeAnimation::PrepareFadeTask( MP2::OBJ_MONSTER, index, -1, true, false );
    // The frame numbers are read from the task, as the tile is emptied next: objectIndex is the
    // body and animationIndex the idle frame drawn with it.
    const Game::ObjectFadeAnimation::FadeTask & task = Game::ObjectFadeAnimation::GetFadeTask();
    tile.RemoveObjectSprite();
    tile.setAsEmpty();

    const kit::DecodedPicture picture( draw( Interface::LAYER_ALL ) );
    const norvane::Sprite body = kit::mapSheetSprite( ICN::MINIMON, task.objectIndex );
    const norvane::Rect bounds = picture.bounds( ICN::MINIMON, task.objectIndex );
    // Monsters stand 16 pixels right of and 30 below their tile's corner; the idle frame may cover part of the body.
    EXPECT_GT( bounds.width, 0 );
    EXPECT_GE( bounds.x, 5 * 32 + body.x() + 16 );
    EXPECT_GE( bounds.y, 5 * 32 + body.y() + 30 );
    EXPECT_GT( picture.count( ICN::MINIMON, task.animationIndex ), 0u );

    // Puzzle drawing leaves monsters out, the fading one too.
    norvane::Image puzzle( side * 32, side * 32 );
    puzzle.fill( 0 );
    area().Redraw( puzzle, Interface::LAYER_ALL, true );
    EXPECT_EQ( kit::DecodedPicture( puzzle ).framesOf( ICN::MINIMON ).size(), 0u );
}

// Cuts the sample map at each record boundary, loads every piece and draws the view around each
// hero and town. The pictures are not compared; drawing has to run through, and the count shows
// that at least one view was drawn.
TEST_F( GameAreaRedraw, EveryHeroAndTownOfTheDamagedMapsTheLoaderAcceptsCanBeDrawn )
{
    Settings & conf = Settings::Get();
    // A copy, because the settings are shared and get their previous map info back at the end.
    const Maps::FileInfo savedInfo = conf.CurrentFileInfo();
    Maps::FileInfo info;
    info.width = 36;
    info.height = 36;
    conf.SetCurrentFileInfo( info );
    area().SetAreaPosition( 0, 0, 640, 480 );

    // The loaded maps bring their own heroes: nothing of this fixture's stays in focus.
    Players::Get( Color::BLUE )->GetFocus().Reset();
    const kit::Mp2Map sample = kit::mp2SampleMap();
    const std::vector<uint8_t> whole = sample.bytes();
    norvane::Image screen( 640, 480 );
    screen._disableTransformLayer();
    size_t views = 0;

    std::vector<size_t> cuts = kit::mp2RecordBoundaries( sample );
    // The full length is added as the last cut, so the undamaged map is loaded too.
    cuts.push_back( whole.size() );
    for ( const size_t cut : cuts ) {
        const std::vector<uint8_t> bytes = kit::mp2Truncated( whole, cut );
        if ( !world.LoadMapMP2( bytes.data(), bytes.size() ) ) {
            // Refusing a truncated map is an accepted outcome, not a failure.
            continue;
        }
        // The scroll limits depend on the map's size as well as the area's, so the area is set
        // again once a map is loaded.
        area().SetAreaPosition( 0, 0, 640, 480 );

        std::vector<norvane::Point> centres;
        for ( const Heroes * mapHero : world.GetAllHeroes() ) {
            // The list can hold empty entries and heroes whose position is not on the map; neither
            // gives a place to centre on.
            if ( mapHero != nullptr && Maps::isValidAbsPoint( mapHero->GetCenter().x, mapHero->GetCenter().y ) ) {
                centres.push_back( mapHero->GetCenter() );
            }
        }
        for ( const auto & town : world.GetAllCastles() ) {
            centres.push_back( town->GetCenter() );
        }
        for ( const norvane::Point & centre : centres ) {
            area().SetCenter( centre );
            // The same picture serves all views, so the previous one is wiped first.
            screen.fill( 0 );
            area().Redraw( screen, Interface::LAYER_ALL );
            ++views;
        }
    }
    // The whole sample map loads, with its heroes and towns.
    EXPECT_GT( views, 0u );

    conf.SetCurrentFileInfo( savedInfo );
}
