/*
 * Damages a small world step by step and checks that kit::checkWorldInvariants() names the damage.
 * The fixture builds a world that reports no errors; the tests then alter heroes, tiles, towns,
 * kingdom lists or armies and look for a piece of text in the returned error list. Legal states
 * that look odd are tried too and must report nothing. The world is one global object, so the
 * fixture resets it after each test.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "race.h"
#include "world.h"

namespace {
    // A 10 x 10 world with its 73 heroes, one blue town at (4, 4) and blue hero 6 at (1, 1).
    class WorldInvariantsFixture : public ::testing::Test
    {
    protected:
        WorldInvariantsFixture() { buildWorld(); }

        // Static and repeatable, because the army test calls it again for each case to throw away
        // the damage of the case before. The build comes first, since the tiles and the hero and
        // town lists filled below belong to the world it makes.
        static void buildWorld()
        {
            kit::WorldBuilder( 10, 10 ).build();
            world.GetAllHeroes().Init();
            world.GetAllCastles().AddCastle(
                std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Oakrest", norvane::Point( 4, 4 ), BUILD_CASTLE ) );
            hero().SetColor( Color::BLUE );
            hero().SetCenter( { 1, 1 } );
            // Hero and tile must agree: the centre (1, 1) is index 1 * 10 + 1 = 11, and unless
            // that tile names the hero the fresh world would already report an error.
            world.GetTiles( hero().GetIndex() ).SetHeroes( &hero() );
        }

        ~WorldInvariantsFixture() override { world.Reset(); }

        static Heroes & hero() { return *world.GetHeroes( 6 ); }

        // Looks for a part of a message, so other errors may be present as well; it proves that
        // the damage is told, not that nothing else is.
        static bool reports( const std::string & text )
        {
            const std::vector<std::string> errors = kit::checkWorldInvariants();
            return std::any_of( errors.begin(), errors.end(),
                                [&text]( const std::string & error ) { return error.find( text ) != std::string::npos; } );
        }
    };
} // namespace

TEST_F( WorldInvariantsFixture, HeroesMustStandWhereTheirTileAndThePoolPutThem )
{
    ASSERT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );

    // Moved without its tile: the old tile names it, the new one does not.
    hero().SetCenter( { 2, 1 } );
    // Index 12 is row 1 times the width 10 plus column 2.
    EXPECT_TRUE( reports( "hero tile 12 does not name hero 6 of colour 1" ) );

    // A guardian stands above its town without marking the tile; a free hero stands nowhere.
    world.GetTiles( Maps::GetIndexFromAbsPoint( 1, 1 ) ).SetHeroes( nullptr );
    hero().SetModes( Heroes::TOWN_GUARDIAN );
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
    hero().ResetModes( Heroes::TOWN_GUARDIAN );
    // With the guardian mode gone, colour 0 is what excuses the unmarked tile.
    hero().SetColor( 0 );
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );

    // Two heroes swapped in the pool.
    AllHeroes & pool = world.GetAllHeroes();
    std::swap( pool[10], pool[11] );
    EXPECT_TRUE( reports( "the pool holds hero 11 at 10" ) );
    EXPECT_TRUE( reports( "the pool holds hero 10 at 11" ) );
    std::swap( pool[10], pool[11] );
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
}

TEST_F( WorldInvariantsFixture, TownsAndKingdomListsAreChecked )
{
    world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, 0, "Farmoor", norvane::Point( 12, 3 ), BUILD_CASTLE ) );
    EXPECT_TRUE( reports( "town Farmoor at 12,3 lies outside the map" ) );

    // Clear drops Oakrest together with the town off the map, so Oakrest is made again before the
    // kingdom lists it.
    world.GetAllCastles().Clear();
    world.GetAllCastles().AddCastle(
        std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Oakrest", norvane::Point( 4, 4 ), BUILD_CASTLE ) );
    Castle * town = world.getCastle( { 4, 4 } );
    ASSERT_NE( town, nullptr );
    Kingdom & blue = world.GetKingdoms().GetKingdom( Color::BLUE );
    blue.SetColor( Color::BLUE );
    blue.AddCastle( town );
    blue.AddHeroes( &hero() );
    // Empty entries are skipped.
    blue.GetHeroes().push_back( nullptr );
    blue.GetCastles().push_back( nullptr );
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );

    // The town changes colour but stays in blue's list, and that mismatch is what must be
    // reported.
    town->SetColor( Color::RED );
    EXPECT_TRUE( reports( "lists town Oakrest of colour 4" ) );
}

TEST_F( WorldInvariantsFixture, KingdomHeroesMustStandOnTheirTilesAndTownsBeListed )
{
    Castle * town = world.getCastle( { 4, 4 } );
    ASSERT_NE( town, nullptr );
    Kingdom & blue = world.GetKingdoms().GetKingdom( Color::BLUE );
    blue.SetColor( Color::BLUE );
    blue.AddHeroes( &hero() );
    // The fresh world reports nothing about this unlisted town; the error is expected once the
    // kingdom has its colour and hero.
    EXPECT_TRUE( reports( "town Oakrest of colour 1 is not listed once by its kingdom" ) );
    blue.AddCastle( town );
    ASSERT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );

    // The kingdom's hero leaves its tile without the tile knowing.
    world.GetTiles( hero().GetIndex() ).SetHeroes( nullptr );
    EXPECT_TRUE( reports( "kingdom 0 hero 6 stands on tile 11, which does not name it" ) );
    world.GetTiles( hero().GetIndex() ).SetHeroes( &hero() );

    // Still listed after it became free.
    hero().SetColor( Color::NONE );
    // The tile still names the hero here, so the colour alone is what is wrong.
    EXPECT_TRUE( reports( "kingdom 0 hero 6 is free" ) );
    hero().SetColor( Color::BLUE );
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
}

TEST_F( WorldInvariantsFixture, ArmySlotsAndAIRolesAreChecked )
{
    struct Case
    {
        const char * what;
        std::function<void()> damage;
        const char * report;
    };
    // The lambdas capture nothing and look the hero or town up when they run, so they act on the
    // world rebuilt for their case.
    const std::vector<Case> cases = {
        { "a hero's troop emptied without its monster", [] { hero().GetArmy().GetTroop( 1 )->SetCount( 0 ); }, "hero 6 holds monster" },
        { "a town's troop emptied without its monster",
          [] {
              Troop * troop = world.getCastle( { 4, 4 } )->GetArmy().GetTroop( 0 );
              troop->SetMonster( Monster( Monster::PIKEMAN ) );
              troop->SetCount( 0 );
          },
          "town Oakrest holds monster 4 with 0 creatures in slot 0" },
        { "an AI role of 2", [] { hero().setAIRole( 2 ); }, "hero 6 has AI role 2" },
        { "an AI role of -1", [] { hero().setAIRole( -1 ); }, "hero 6 has AI role -1" },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.what );
        buildWorld();
        // The hero's army as a new hero has it: a troop in slot 1 for the damage to empty.
        hero().GetArmy().GetTroop( 1 )->Set( Monster( Monster::ARCHER ), 3 );
        ASSERT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );

        c.damage();
        EXPECT_TRUE( reports( c.report ) );
    }
}
