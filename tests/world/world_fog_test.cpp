/*
 * Checks which tiles a turn's reveal clears for a player and its friends, and what the hero pool
 * and the kingdoms hold after a new map, a reset and the defaults. Both tests work on the global
 * world and player list, which the fixture fills before the body and empties after it. The players
 * must exist before the world is built, because the kingdoms are checked against their colours.
 */
#include <memory>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "heroes.h"
#include "kit_world.h"
#include "maps.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "settings.h"
#include "world.h"

namespace {
    class WorldFogFixture : public testing::Test
    {
    protected:
        // Blue and Green name each other as friends, and each set includes the player's own
        // colour. Red is in play but in neither set, which makes its town the enemy case.
        WorldFogFixture()
        {
            Players & players = Settings::Get().GetPlayers();
            players.Init( Color::BLUE | Color::GREEN | Color::RED );
            Players::Get( Color::BLUE )->SetFriends( Color::BLUE | Color::GREEN );
            Players::Get( Color::GREEN )->SetFriends( Color::BLUE | Color::GREEN );
        }

        ~WorldFogFixture() override
        {
            world.Reset();
            Settings::Get().GetPlayers().clear();
        }
    };
} // namespace

TEST_F( WorldFogFixture, ATurnClearsTheFogAroundEverythingOfThePlayerAndItsFriends )
{
    // Tile indexes are y * 24 + x: 20 * 24 + 3 = 483 is the mine at { 3, 20 } in the cases below.
    kit::WorldBuilder( 24, 24 )
        .object( 3 * 24 + 3, MP2::OBJ_CASTLE )
        .object( 3 * 24 + 20, MP2::OBJ_CASTLE )
        .object( 20 * 24 + 3, MP2::OBJ_MINES )
        .build();
    world.GetAllCastles().AddCastle(
        std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Oakrest", norvane::Point( 3, 3 ), BUILD_CASTLE ) );
    world.GetAllCastles().AddCastle(
        std::make_unique<Castle>( Race::WARLOCK, Color::RED, "Emberhold", norvane::Point( 20, 3 ), BUILD_CASTLE ) );
    Heroes * green = world.GetHeroes( 7 );
    green->SetColor( Color::GREEN );
    green->SetCenter( { 20, 20 } );
    // A mine of the friend: the player's alliance sees around it too.
    world.CaptureObject( 20 * 24 + 3, Color::GREEN );

    struct Case
    {
        const char * what;
        norvane::Point point;
        bool clear;
    };
    const Case cases[] = {
        { "the player's town", { 3, 3 }, true }, { "a friend's hero", { 20, 20 }, true },        { "a friend's mine", { 3, 20 }, true },
        { "an enemy town", { 20, 3 }, false },   { "the middle of the map", { 12, 12 }, false },
    };
    // Everything has to start fogged; otherwise a clear tile after the reveal would prove nothing.
    for ( const Case & c : cases ) {
        EXPECT_TRUE( world.GetTiles( c.point.x, c.point.y ).isFog( Color::BLUE ) ) << c.what;
    }

    world.ClearFog( Color::BLUE );
    for ( const Case & c : cases ) {
        EXPECT_EQ( world.GetTiles( c.point.x, c.point.y ).isFog( Color::BLUE ), !c.clear ) << c.what;
        // The reveal is asked for Blue alone, yet Green must see the same tiles.
        EXPECT_EQ( world.GetTiles( c.point.x, c.point.y ).isFog( Color::GREEN ), !c.clear ) << c.what;
    }
}

TEST_F( WorldFogFixture, NewMapsAndDefaultsFillThePoolAndSetUpThePlayersKingdoms )
{
    world.NewMaps( 10, 10 );
    EXPECT_EQ( world.getSize(), 100 );
    EXPECT_EQ( world.GetAllHeroes().size(), 73U );
    EXPECT_EQ( world.GetAllCastles().size(), 0U );
    EXPECT_EQ( world.GetKingdom( Color::BLUE ).GetColor(), Color::BLUE );
    EXPECT_GT( world.GetKingdom( Color::BLUE ).GetFunds().gold, 0 );
    // Yellow was not among the players given to Init, so it gets no kingdom of its own colour.
    EXPECT_EQ( world.GetKingdom( Color::YELLOW ).GetColor(), 0 );

    world.Reset();
    EXPECT_EQ( world.GetKingdom( Color::BLUE ).GetColor(), 0 );
    world.Defaults();
    EXPECT_EQ( world.GetAllHeroes().size(), 73U );
    for ( int id = 0; id < 73; ++id ) {
        const int stored = world.GetAllHeroes()[static_cast<size_t>( id )]->GetID();
        // A slot holds the hero whose id equals its position, or else one with id 72.
        EXPECT_TRUE( stored == id || stored == 72 ) << id;
    }
    EXPECT_EQ( world.GetKingdom( Color::RED ).GetColor(), Color::RED );
}
