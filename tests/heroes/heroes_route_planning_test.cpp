#include <cstdint>
#include <list>
#include <vector>

#include <gtest/gtest.h>

#include "color.h"
#include "heroes.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "maps_tiles.h"
#include "monster.h"
#include "route.h"
#include "world.h"

namespace {
    // A grass map of the size, all explored, with a blue hero of peasants (a day of 1000
    // move points) standing on the tile.
    kit::HeroStub & routePlanningWorld( const int32_t width, const int32_t height, const int32_t heroIndex )
    {
        kit::WorldBuilder( width, height ).buildWithPassability();
        for ( int32_t i = 0; i < world.getSize(); ++i ) {
            world.GetTiles( i ).ClearFog( Color::ALL );
        }
        kit::HeroStub & hero = static_cast<kit::HeroStub &>( *kit::placeHero( heroIndex, 5 ) );
        hero.SetColor( Color::BLUE );
        hero.color = Color::BLUE;
        hero.army.JoinTroop( Monster( Monster::PEASANT ), 10, true );
        return hero;
    }

    void routePlanningSetMovePoints( Heroes & hero, const uint32_t points )
    {
        hero.ResetMovePoints();
        hero.IncreaseMovePoints( points );
    }

    class HeroesRoutePlanning : public ::testing::Test
    {
    protected:
        ~HeroesRoutePlanning() override { world.Reset(); }
    };
} // namespace

TEST_F( HeroesRoutePlanning, DaysToATileCountFullDaysAfterTodaysPoints )
{
    // 80 x 3: the hero at the start of the middle row; each tile along it costs 100.
    kit::HeroStub & hero = routePlanningWorld( 80, 3, 80 );
    ASSERT_EQ( hero.GetMaxMovePoints(), 1000u );

    struct Case
    {
        uint32_t movePoints;
        int32_t tilesAway;
        int days;
    };
    const Case cases[] = {
        { 500, 0, 0 }, { 500, 5, 1 }, { 500, 6, 2 }, { 500, 15, 2 }, { 500, 16, 3 }, { 0, 1, 2 }, { 0, 60, 7 }, { 0, 61, 8 }, { 0, 79, 8 },
    };
    for ( const Case & c : cases ) {
        routePlanningSetMovePoints( hero, c.movePoints );
        EXPECT_EQ( world.getDistance( hero, 80 + c.tilesAway ), static_cast<uint32_t>( 100 * c.tilesAway ) ) << c.tilesAway;
        EXPECT_EQ( hero.GetRangeRouteDays( 80 + c.tilesAway ), c.days ) << c.movePoints << " points, " << c.tilesAway << " tiles";
    }

    // Outside the map or unreachable: no days.
    EXPECT_EQ( hero.GetRangeRouteDays( -1 ), 0 );
    EXPECT_EQ( hero.GetRangeRouteDays( 240 ), 0 );
}

TEST_F( HeroesRoutePlanning, WorldQueriesSearchOnlyWhenTheHeroChanged )
{
    kit::HeroStub & hero = routePlanningWorld( 6, 6, 14 );
    routePlanningSetMovePoints( hero, 1000 );
    const PlayerWorldPathfinder & pathfinder = world.GetPathfinder();

    const std::list<Route::Step> path = world.getPath( hero, 17 );
    ASSERT_EQ( path.size(), 3u );
    EXPECT_EQ( path.back().GetIndex(), 17 );
    const uint64_t searches = pathfinder.getSearchCount();
    for ( int frame = 0; frame < 5; ++frame ) {
        EXPECT_EQ( world.getPath( hero, 17 ).size(), 3u );
        EXPECT_EQ( world.getDistance( hero, 17 ), 300u );
    }
    EXPECT_EQ( pathfinder.getSearchCount(), searches );

    // Each of the inputs makes a new search: move points, the maximum (a slower army keeps
    // it; a faster one raises it), colour, Pathfinding level, position; and a tile change.
    routePlanningSetMovePoints( hero, 900 );
    world.getDistance( hero, 17 );
    EXPECT_EQ( pathfinder.getSearchCount(), searches + 1 );
    hero.color = Color::RED;
    world.GetTiles( 17 ).ClearFog( Color::ALL );
    world.getDistance( hero, 17 );
    EXPECT_EQ( pathfinder.getSearchCount(), searches + 2 );
    hero.skillLevels[Skill::Secondary::PATHFINDING] = Skill::Level::BASIC;
    world.getDistance( hero, 17 );
    EXPECT_EQ( pathfinder.getSearchCount(), searches + 3 );
    world.GetTiles( 14 ).SetHeroes( nullptr );
    hero.SetCenter( Maps::GetPoint( 15 ) );
    world.GetTiles( 15 ).SetHeroes( &hero );
    EXPECT_EQ( world.getDistance( hero, 17 ), 200u );
    EXPECT_EQ( pathfinder.getSearchCount(), searches + 4 );
    world.resetPathfinder();
    world.getDistance( hero, 17 );
    EXPECT_EQ( pathfinder.getSearchCount(), searches + 5 );

    EXPECT_EQ( world.getDistance( hero, 15 ), 0u ) << "the hero's own tile";
    EXPECT_TRUE( world.getPath( hero, 15 ).empty() );
    EXPECT_EQ( world.getDistance( hero, 36 ), 0u );
    EXPECT_TRUE( world.getPath( hero, -5 ).empty() );
}

TEST_F( HeroesRoutePlanning, CalculatePathKeepsOrDropsTheDestination )
{
    kit::HeroStub & hero = routePlanningWorld( 6, 6, 14 );
    routePlanningSetMovePoints( hero, 1000 );

    EXPECT_TRUE( hero.calculatePath( 16 ) );
    EXPECT_EQ( hero.GetPath().GetDestinationIndex(), 16 );
    EXPECT_EQ( hero.GetPath().size(), 2u );

    // A negative index plans again to the same destination, from where the hero now is.
    world.GetTiles( 14 ).SetHeroes( nullptr );
    hero.SetCenter( Maps::GetPoint( 15 ) );
    world.GetTiles( 15 ).SetHeroes( &hero );
    EXPECT_TRUE( hero.calculatePath( -1 ) );
    EXPECT_EQ( hero.GetPath().GetDestinationIndex(), 16 );
    EXPECT_EQ( hero.GetPath().size(), 1u );

    // Its own tile, or no destination at all: no route.
    EXPECT_FALSE( hero.calculatePath( 15 ) );
    EXPECT_TRUE( hero.GetPath().empty() );
    EXPECT_EQ( hero.GetPath().GetDestinationIndex(), -1 );
    EXPECT_FALSE( hero.calculatePath( -1 ) );
    EXPECT_TRUE( hero.GetPath().empty() );
}
