// Heroes walked, fast and animated, along routes that do not lead from where they stand over the map,
// and heroes standing where no tile is: none ever stands off the map, none steps along a
// broken link of its route, and the world keeps its invariants.
#include <cstdint>
#include <list>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "color.h"
#include "direction.h"
#include "heroes.h"
#include "heroes_move.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "route.h"
#include "world.h"

namespace {
    constexpr int32_t badRouteSide = 8;
    constexpr int32_t badRouteHeroId = 7;

    // An explored 8 x 8 grass map with a Blue hero of Peasants; visits are only counted.
    class HeroesBadRoutes : public ::testing::Test
    {
    protected:
        HeroesBadRoutes()
        {
            kit::WorldBuilder( badRouteSide, badRouteSide ).buildWithPassability();
            for ( int32_t i = 0; i < world.getSize(); ++i ) {
                world.GetTiles( i ).ClearFog( Color::ALL );
            }
            hero = static_cast<kit::HeroStub *>( kit::placeHero( 0, badRouteHeroId ) );
            hero->SetColor( Color::BLUE );
            hero->color = Color::BLUE;
            hero->army.JoinTroop( Monster( Monster::PEASANT ), 10, true );
            HeroMovement::SetActionHandler( [this]( Heroes &, int32_t, bool ) { ++visits; } );
        }

        ~HeroesBadRoutes() override
        {
            HeroMovement::SetActionHandler( {} );
            world.Reset();
        }

        HeroesBadRoutes( const HeroesBadRoutes & ) = delete;
        HeroesBadRoutes & operator=( const HeroesBadRoutes & ) = delete;

        // Puts the hero on the index, on the map or not, with the route and move points for every step.
        void stand( const int32_t index, const std::list<Route::Step> & steps )
        {
            if ( Maps::isValidAbsIndex( hero->GetIndex() ) && world.GetTiles( hero->GetIndex() ).GetHeroes() == hero ) {
                world.GetTiles( hero->GetIndex() ).SetHeroes( nullptr );
            }
            hero->SetCenter( Maps::GetPoint( index ) );
            if ( Maps::isValidAbsIndex( index ) ) {
                world.GetTiles( index ).SetHeroes( hero );
            }
            hero->setDirection( Direction::RIGHT );
            hero->SetSpriteIndex( 18 );
            hero->GetPath().setPath( steps, steps.empty() ? -1 : steps.back().GetIndex() );
            hero->ResetMovePoints();
            hero->IncreaseMovePoints( 2000 );
        }

        struct Stood
        {
            int32_t index;
            // The tile of the index names the hero.
            bool tileNamesHero;
        };

        // Movement ticks until the hero stops; where it stood after each call. An animated
        // step takes at most a half turn and nine walking ticks.
        std::vector<Stood> walk( const bool fast )
        {
            std::vector<Stood> stood;
            hero->SetMove( true );
            const int calls = fast ? 40 : 400;
            for ( int call = 0; call < calls && hero->isMoveEnabled(); ++call ) {
                hero->Move( fast );
                const int32_t index = hero->GetIndex();
                stood.push_back( { index, Maps::isValidAbsIndex( index ) && world.GetTiles( index ).GetHeroes() == hero } );
            }
            return stood;
        }

        kit::HeroStub * hero{ nullptr };
        int visits{ 0 };
    };

    constexpr int32_t badRouteIndex( const int32_t x, const int32_t y )
    {
        return y * badRouteSide + x;
    }
} // namespace

TEST_F( HeroesBadRoutes, ARouteIsWalkedOnlyUpToItsFirstBrokenLink )
{
    struct Case
    {
        const char * name;
        int32_t start;
        // (from, direction) of each step, 100 points each.
        std::vector<std::pair<int32_t, int>> steps;
        // Where the hero stops.
        int32_t stop;
    };
    const Case cases[] = {
        { "the second step starts two tiles away",
          badRouteIndex( 2, 2 ),
          { { badRouteIndex( 2, 2 ), Direction::RIGHT }, { badRouteIndex( 5, 2 ), Direction::RIGHT } },
          badRouteIndex( 3, 2 ) },
        { "the third step leaves the right edge",
          badRouteIndex( 5, 4 ),
          { { badRouteIndex( 5, 4 ), Direction::RIGHT },
            { badRouteIndex( 6, 4 ), Direction::RIGHT },
            { badRouteIndex( 7, 4 ), Direction::RIGHT } },
          badRouteIndex( 7, 4 ) },
        { "the second step wraps from the last column into the next row",
          badRouteIndex( 6, 1 ),
          { { badRouteIndex( 6, 1 ), Direction::RIGHT }, { badRouteIndex( 7, 1 ), Direction::BOTTOM_RIGHT } },
          badRouteIndex( 7, 1 ) },
        { "the second step leaves the bottom edge",
          badRouteIndex( 3, 6 ),
          { { badRouteIndex( 3, 6 ), Direction::BOTTOM }, { badRouteIndex( 3, 7 ), Direction::BOTTOM_LEFT } },
          badRouteIndex( 3, 7 ) },
        { "the second step goes nowhere (the centre)",
          badRouteIndex( 1, 1 ),
          { { badRouteIndex( 1, 1 ), Direction::BOTTOM }, { badRouteIndex( 1, 2 ), Direction::CENTER } },
          badRouteIndex( 1, 2 ) },
        { "the second step names two directions at once",
          badRouteIndex( 1, 1 ),
          { { badRouteIndex( 1, 1 ), Direction::BOTTOM }, { badRouteIndex( 1, 2 ), Direction::TOP | Direction::RIGHT } },
          badRouteIndex( 1, 2 ) },
        { "the first step starts off the map", badRouteIndex( 0, 0 ), { { -1, Direction::RIGHT } }, badRouteIndex( 0, 0 ) },
    };
    for ( const bool fast : { true, false } ) {
        for ( const Case & c : cases ) {
            SCOPED_TRACE( std::string( c.name ) + ( fast ? ", fast" : ", animated" ) );
            std::list<Route::Step> steps;
            for ( const auto & [from, direction] : c.steps ) {
                steps.emplace_back( from, direction, 100 );
            }
            stand( c.start, steps );
            walk( fast );
            EXPECT_EQ( hero->GetIndex(), c.stop );
            EXPECT_FALSE( hero->isMoveEnabled() );
            EXPECT_TRUE( hero->GetPath().empty() ) << "the broken route is dropped";
            EXPECT_EQ( world.GetTiles( c.stop ).GetHeroes(), hero );
            EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
        }
    }
}

TEST_F( HeroesBadRoutes, AHeroStandingOffTheMapNeverStepsOntoIt )
{
    for ( const int32_t start : { -1, -badRouteSide, badRouteSide * badRouteSide, badRouteSide * badRouteSide + 3 } ) {
        for ( const bool fast : { true, false } ) {
            SCOPED_TRACE( std::to_string( start ) + ( fast ? ", fast" : ", animated" ) );
            // A route that would be sound from the tile the step names.
            std::list<Route::Step> steps;
            steps.emplace_back( start, Direction::RIGHT, 100 );
            steps.emplace_back( badRouteIndex( 1, 1 ), Direction::RIGHT, 100 );
            stand( start, steps );
            const int32_t placed = hero->GetIndex();
            ASSERT_FALSE( Maps::isValidAbsIndex( placed ) );
            const int visitsBefore = visits;
            walk( fast );
            EXPECT_EQ( hero->GetIndex(), placed );
            EXPECT_FALSE( hero->isMoveEnabled() );
            EXPECT_EQ( hero->GetMovePoints(), 2000u ) << "nothing was paid";
            EXPECT_EQ( visits, visitsBefore );
            for ( int32_t index = 0; index < world.getSize(); ++index ) {
                EXPECT_NE( world.GetTiles( index ).GetHeroes(), hero ) << index;
            }
        }
    }
}

// Routes of random links from random tiles, on and off the map, with any direction value:
// wherever the hero stands after a call, it is a tile of the map that names it, reached
// from the previous one by one sound link of its route.
TEST_F( HeroesBadRoutes, RandomBrokenRoutesNeverTakeAHeroOffTheMap )
{
    std::mt19937 random( 20261214 );
    const int directions[] = { Direction::TOP_LEFT,
                               Direction::TOP,
                               Direction::TOP_RIGHT,
                               Direction::RIGHT,
                               Direction::BOTTOM_RIGHT,
                               Direction::BOTTOM,
                               Direction::BOTTOM_LEFT,
                               Direction::LEFT,
                               Direction::CENTER,
                               0,
                               Direction::TOP | Direction::BOTTOM,
                               0xFFFF };
    const int32_t size = badRouteSide * badRouteSide;
    std::uniform_int_distribution<int32_t> anyTile( -badRouteSide, size + badRouteSide );
    std::uniform_int_distribution<int32_t> mapTile( 0, size - 1 );
    std::uniform_int_distribution<size_t> anyDirection( 0, std::size( directions ) - 1 );
    std::uniform_int_distribution<size_t> compassDirection( 0, 7 );
    std::uniform_int_distribution<int> stepCount( 1, 5 );
    std::uniform_int_distribution<int> chance( 0, 3 );

    // The corpus must both walk links and stop at broken ones.
    int linksWalked = 0;
    int stoppedShort = 0;
    for ( int run = 0; run < 300; ++run ) {
        SCOPED_TRACE( run );
        const int32_t start = mapTile( random );
        // Mostly chained links of compass directions, each one sometimes replaced by a link from anywhere or in any
        // direction value.
        std::list<Route::Step> steps;
        int32_t from = start;
        const int count = stepCount( random );
        for ( int i = 0; i < count; ++i ) {
            const int32_t linkFrom = chance( random ) == 0 ? anyTile( random ) : from;
            const size_t direction = chance( random ) == 0 ? anyDirection( random ) : compassDirection( random );
            steps.emplace_back( linkFrom, directions[direction], 100 );
            from = steps.back().GetIndex();
        }
        const std::list<Route::Step> route = steps;
        for ( const bool fast : { true, false } ) {
            SCOPED_TRACE( fast ? "fast" : "animated" );
            stand( start, steps );

            int32_t previous = start;
            auto link = route.begin();
            for ( const Stood & after : walk( fast ) ) {
                const int32_t stood = after.index;
                ASSERT_TRUE( Maps::isValidAbsIndex( stood ) );
                ASSERT_TRUE( after.tileNamesHero );
                if ( stood == previous ) {
                    continue;
                }
                ASSERT_NE( link, route.end() );
                EXPECT_EQ( link->GetFrom(), previous );
                EXPECT_TRUE( Maps::isValidDirection( previous, link->GetDirection() ) );
                EXPECT_EQ( stood, Maps::GetDirectionIndex( previous, link->GetDirection() ) );
                previous = stood;
                ++link;
                ++linksWalked;
            }
            if ( link != route.end() ) {
                ++stoppedShort;
            }
            EXPECT_FALSE( hero->isMoveEnabled() );
            ASSERT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
        }
    }
    EXPECT_GT( linksWalked, 400 );
    EXPECT_GT( stoppedShort, 200 );
}
