#include <gtest/gtest.h>

#include <functional>

#include "ai.h"
#include "color.h"
#include "kit_world.h"
#include "maps_tiles.h"
#include "players.h"
#include "serialize.h"
#include "settings.h"
#include "world.h"

namespace {
    // Blue (human) and red (computer) are allies; green plays alone.
    struct FogPlayers
    {
        FogPlayers()
        {
            Players & players = Settings::Get().GetPlayers();
            players.Init( Color::BLUE | Color::RED | Color::GREEN );
            Players::SetPlayerControl( Color::BLUE, CONTROL_HUMAN );
            Players::SetPlayerControl( Color::GREEN, CONTROL_HUMAN );
            Players::SetPlayerControl( Color::RED, CONTROL_AI );
            Players::Get( Color::BLUE )->SetFriends( Color::BLUE | Color::RED );
            Players::Get( Color::RED )->SetFriends( Color::BLUE | Color::RED );
            Players::Get( Color::GREEN )->SetFriends( Color::GREEN );
            Settings::Get().SetGameDifficulty( 0 );
        }
        ~FogPlayers()
        {
            Settings::Get().GetPlayers().clear();
            Settings::Get().SetGameDifficulty( 1 );
        }
    };

    // Masks set by hand go through the tile's save record, the only way in besides the map.
    void setPassableThroughSaveRecord( Maps::Tiles & tile, const uint16_t mask )
    {
        StreamBuf out;
        out.setbigendian( true );
        out << tile;
        std::vector<uint8_t> bytes = out.getRaw();
        bytes[6] = static_cast<uint8_t>( mask >> 8 );
        bytes[7] = static_cast<uint8_t>( mask & 0xFF );
        StreamBuf in( bytes );
        in.setbigendian( true );
        in >> tile;
    }

    int32_t countFogged( const int color )
    {
        int32_t count = 0;
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            count += world.GetTiles( index ).isFog( color ) ? 1 : 0;
        }
        return count;
    }
} // namespace

TEST( MapsTilesFog, RevealCirclesGrowByTheirRadiusAndStopAtTheMapSides )
{
    FogPlayers players;
    struct Case
    {
        int32_t center;
        int radius;
        int32_t revealed;
    };
    // A 15 x 15 map; 112 is its middle.
    const Case cases[] = { { 112, 1, 9 }, { 112, 2, 25 }, { 112, 3, 45 }, { 112, 4, 69 }, { 112, 5, 97 }, { 0, 1, 4 },
                           { 14, 2, 9 },  { 112, 0, 0 },  { 112, -3, 0 }, { -1, 3, 0 },   { 225, 3, 0 } };
    for ( const Case & c : cases ) {
        kit::WorldBuilder( 15, 15 ).build();
        EXPECT_EQ( Maps::getFogTileCountToBeRevealed( c.center, c.radius, Color::BLUE ), c.revealed ) << c.center << " " << c.radius;
        Maps::ClearFog( c.center, c.radius, Color::BLUE );
        EXPECT_EQ( 225 - countFogged( Color::BLUE ), c.revealed ) << c.center << " " << c.radius;
        // Allies see it too; the others do not.
        EXPECT_EQ( 225 - countFogged( Color::RED ), c.revealed );
        EXPECT_EQ( countFogged( Color::GREEN ), 225 );
        EXPECT_EQ( Maps::getFogTileCountToBeRevealed( c.center, c.radius, Color::BLUE ), 0 );
    }

    // The corners of the 7 x 7 square stay fogged at radius 3.
    kit::WorldBuilder( 15, 15 ).build();
    Maps::ClearFog( 112, 3, Color::BLUE );
    EXPECT_TRUE( world.GetTiles( 112 - 3 * 15 - 3 ).isFog( Color::BLUE ) );
    EXPECT_FALSE( world.GetTiles( 112 - 3 * 15 - 2 ).isFog( Color::BLUE ) );

    // A colour no player has clears nothing.
    Maps::ClearFog( 0, 3, Color::PURPLE );
    EXPECT_TRUE( world.GetTiles( 0 ).isFog( Color::PURPLE ) );
}

TEST( MapsTilesFog, AComputerPlayerIsToldOfEveryTileItDiscoversAndSeesFartherOnHarderLevels )
{
    FogPlayers players;
    auto * opponent = dynamic_cast<AI::Normal *>( &AI::Get() );
    ASSERT_NE( opponent, nullptr );

    kit::WorldBuilder( 15, 15 ).build();
    const size_t before = opponent->GetMapObjects().size();
    Maps::ClearFog( 112, 1, Color::RED );
    EXPECT_EQ( opponent->GetMapObjects().size() - before, 9u );
    // Seen tiles are not told again.
    Maps::ClearFog( 112, 2, Color::RED );
    EXPECT_EQ( opponent->GetMapObjects().size() - before, 25u );
    EXPECT_EQ( 225 - countFogged( Color::BLUE ), 25 );

    // On Normal the computer sees one tile farther; humans do not.
    Settings::Get().SetGameDifficulty( 1 );
    kit::WorldBuilder( 15, 15 ).build();
    EXPECT_EQ( Maps::getFogTileCountToBeRevealed( 112, 1, Color::RED ), 25 );
    EXPECT_EQ( Maps::getFogTileCountToBeRevealed( 112, 1, Color::BLUE ), 9 );
}

TEST( MapsTilesFog, MonstersGuardTheTilesTheyCanStepTo )
{
    struct Case
    {
        const char * name;
        std::function<void( kit::WorldBuilder & )> place;
        int32_t target;
        std::vector<int32_t> guards;
    };
    // 5 x 5 grass maps; 12 is the middle.
    const Case cases[] = {
        { "a monster guards its own tile and the tiles around it",
          []( kit::WorldBuilder & b ) { b.object( 12, MP2::OBJ_MONSTER ); },
          12,
          { 12 } },
        { "a neighbour", []( kit::WorldBuilder & b ) { b.object( 12, MP2::OBJ_MONSTER ); }, 6, { 12 } },
        { "two tiles away", []( kit::WorldBuilder & b ) { b.object( 12, MP2::OBJ_MONSTER ); }, 2, {} },
        { "a chest beside a monster",
          []( kit::WorldBuilder & b ) { b.object( 12, MP2::OBJ_MONSTER ).object( 13, MP2::OBJ_TREASURE_CHEST ); },
          13,
          {} },
        { "water beside a monster on land",
          []( kit::WorldBuilder & b ) { b.object( 12, MP2::OBJ_MONSTER ).ground( 13, kit::groundWater ); },
          13,
          {} },
        { "land beside a monster on water",
          []( kit::WorldBuilder & b ) { b.object( 12, MP2::OBJ_MONSTER ).ground( 12, kit::groundWater ); },
          13,
          {} },
        { "the order around a monster's own tile",
          []( kit::WorldBuilder & b ) { b.object( 12, MP2::OBJ_MONSTER ).object( 6, MP2::OBJ_MONSTER ).object( 18, MP2::OBJ_MONSTER ); },
          12,
          { 6, 12, 18 } },
        { "a monster at the map's side does not wrap to the other side",
          []( kit::WorldBuilder & b ) { b.object( 9, MP2::OBJ_MONSTER ); },
          10,
          {} },
        { "a monster behind a closed side",
          []( kit::WorldBuilder & b ) {
              b.object( 2, MP2::OBJ_MONSTER ).object( 7, MP2::OBJ_TREES ).sprite( 7, ICN::OBJNGRAS, 1, 3 );
              b.object( 12, MP2::OBJ_TREES ).sprite( 12, ICN::OBJNGRAS, 2, 3 );
          },
          7,
          {} },
    };
    for ( const Case & c : cases ) {
        kit::WorldBuilder builder( 5, 5 );
        c.place( builder );
        builder.buildWithPassability();
        EXPECT_EQ( Maps::getMonstersProtectingTile( c.target ), c.guards ) << c.name;
        EXPECT_EQ( Maps::isTileUnderProtection( c.target ), !c.guards.empty() ) << c.name;
    }
    EXPECT_TRUE( Maps::getMonstersProtectingTile( -1 ).empty() );
    EXPECT_FALSE( Maps::isTileUnderProtection( 25 ) );
}

TEST( MapsTilesFog, ADiagonalMonsterGuardsAroundTheCorner )
{
    struct Case
    {
        int32_t monster;
        uint16_t targetMask;
        uint16_t monsterMask;
        bool guards;
    };
    // The target at 12 of a 5 x 5 map; masks set by hand, the diagonal step always closed.
    const Case cases[] = {
        { 18, 511 & ~16, 511, true },         // bottom-right: T has bottom, M has left
        { 18, 511 & ~16 & ~32, 511, false },  // ...but T is closed below
        { 18, 511 & ~16, 511 & ~128, false }, // ...or M is closed to its left
        { 16, 511 & ~64, 511, true },         // bottom-left: T has bottom, M has right
        { 6, 511 & ~1, 511 & ~8, false },     // top-left: M needs its right side
        { 6, 511 & ~1, 511 & ~128, true },    // top-left: T has top, M has right
        { 8, 511 & ~4, 511, true },           // top-right: T has top, M has left
        { 13, 511 & ~8, 511, false },         // a straight neighbour never goes around
    };
    for ( const Case & c : cases ) {
        kit::WorldBuilder builder( 5, 5 );
        builder.object( c.monster, MP2::OBJ_MONSTER );
        builder.build();
        setPassableThroughSaveRecord( world.GetTiles( 12 ), c.targetMask );
        setPassableThroughSaveRecord( world.GetTiles( c.monster ), c.monsterMask );
        EXPECT_EQ( !Maps::getMonstersProtectingTile( 12 ).empty(), c.guards ) << c.monster << " " << c.targetMask << " " << c.monsterMask;
    }
}
