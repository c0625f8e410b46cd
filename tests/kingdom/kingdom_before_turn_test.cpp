/*
 * Checks what the start of a turn does to the routes of a kingdom's heroes: under human control a
 * path is planned again to the same destination, under computer control none is left. The heroes
 * get a route that does not fit where they stand, so a path merely kept can be told from a new
 * one. World and players are global, so the fixture fills them before the test and empties them
 * after it.
 */
#include <cstdint>
#include <list>

#include <gtest/gtest.h>

#include "color.h"
#include "direction.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "maps_tiles.h"
#include "monster.h"
#include "players.h"
#include "route.h"
#include "settings.h"
#include "world.h"

namespace {
    // An explored 12 x 12 grass map with a blue human player and a red computer player.
    class KingdomBeforeTurnFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            kit::WorldBuilder( 12, 12 ).buildWithPassability();
            for ( int32_t i = 0; i < world.getSize(); ++i ) {
                world.GetTiles( i ).ClearFog( Color::ALL );
            }
            Settings::Get().GetPlayers().Init( Color::BLUE | Color::RED );
            Players::SetPlayerControl( Color::BLUE, CONTROL_HUMAN );
            Players::SetPlayerControl( Color::RED, CONTROL_AI );
            for ( const int color : { Color::BLUE, Color::RED } ) {
                Players::SetPlayerInGame( color, true );
                world.GetKingdom( color ).SetColor( color );
            }
        }

        void TearDown() override
        {
            Settings::Get().GetPlayers().clear();
            world.Reset();
        }

        // A hero of the colour on the tile whose route is one stale step east toward the
        // destination.
        static kit::HeroStub & addHeroWithStaleRoute( const int color, const int id, const int32_t index, const int32_t destination )
        {
            // The cast holds because the kit places its own stub type behind the plain hero
            // pointer.
            kit::HeroStub & hero = static_cast<kit::HeroStub &>( *kit::placeHero( index, id ) );
            hero.SetColor( color );
            hero.color = color;
            hero.control = color == Color::BLUE ? CONTROL_HUMAN : CONTROL_AI;
            hero.army.JoinTroop( Monster( Monster::PEASANT ), 10, true );
            hero.IncreaseMovePoints( 1000 );
            world.GetKingdom( color ).AddHeroes( &hero );
            std::list<Route::Step> steps;
            // The map is 12 wide, so index + 12 lies one row below the hero: for tile 13 the step
            // starts at 25, where he is not.
            steps.emplace_back( index + 12, Direction::RIGHT, 100 );
            hero.GetPath().setPath( steps, destination );
            return hero;
        }
    };

    TEST_F( KingdomBeforeTurnFixture, AHumanKingdomPlansAgainAndOthersStartWithoutRoutes )
    {
        kit::HeroStub & blue = addHeroWithStaleRoute( Color::BLUE, 5, 13, 13 + 4 );
        kit::HeroStub & red = addHeroWithStaleRoute( Color::RED, 6, 61, 61 + 3 );

        world.GetKingdom( Color::BLUE ).ActionBeforeTurn();
        world.GetKingdom( Color::RED ).ActionBeforeTurn();

        const Route::Path & bluePath = blue.GetPath();
        // The stale route had one step; four steps lead from 13 to 17, so the length alone proves
        // a new plan.
        ASSERT_EQ( bluePath.size(), 4u );
        EXPECT_EQ( bluePath.front().GetFrom(), 13 ) << "planned from where the hero stands";
        EXPECT_EQ( bluePath.back().GetIndex(), 17 );
        EXPECT_EQ( bluePath.GetDestinationIndex(), 17 );

        EXPECT_TRUE( red.GetPath().empty() );
    }
} // namespace
