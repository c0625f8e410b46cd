/*
 * Checks how map tiles answer movement questions: which directions a tile allows, whether a step
 * onto it succeeds, what its ground costs, and which tile an object belongs to. Apart from the
 * penalty test, the tests describe a small map with kit::WorldBuilder, build it into the global
 * world and then read tiles back by index, row times width plus column. Placement has to come
 * before the build, and tile references are taken after it. The passability mask needs
 * buildWithPassability(), while the tests on object parts use plain build(). Since world and
 * Settings are shared by the whole process, a changed setting is put back by hand.
 */
#include <gtest/gtest.h>

#include <functional>

#include "color.h"
#include "direction.h"
#include "ground.h"
#include "kit_world.h"
#include "maps_tiles.h"
#include "settings.h"
#include "world.h"

TEST( MapsTilesPassability, MasksFollowTheSpritesAndTheTileBelow )
{
    // Each case builds a 5 x 5 grass map and reads the tile at (2, 1), above (2, 2).
    constexpr int32_t probe = 7;
    // One row down on a map five tiles wide: 7 is 1 * 5 + 2, and 7 + 5 = 12.
    constexpr int32_t below = 12;
    struct Case
    {
        const char * name;
        // Adds the case's objects to an otherwise empty grass map. It runs before the build, so
        // the mask is computed with them in place.
        std::function<void( kit::WorldBuilder & )> place;
        int32_t index;
        uint16_t mask;
    };
    const Case cases[] = {
        { "a free corner tile", []( kit::WorldBuilder & ) {}, 0, 312 },
        { "a free tile", []( kit::WorldBuilder & ) {}, probe, 511 },
        { "a shadow-only tile above a mountain",
          []( kit::WorldBuilder & b ) {
              // The mountain below would matter to a solid sprite, but the probe carries only a
              // shadow, so it keeps 511, the same mask as the free tile.
              b.object( probe, MP2::OBJ_TREES ).sprite( probe, ICN::TREDECI, 0, 3 );
              b.object( below, MP2::OBJ_MOUNTAINS ).sprite( below, ICN::MTNGRAS, 1, 4 );
          },
          probe, 511 },
        { "the inner tile of an object",
          []( kit::WorldBuilder & b ) {
              // Both tiles carry uid 5, which makes them parts of one object, and the part with
              // another part below it is closed from every side.
              b.object( probe, MP2::OBJ_TREES ).sprite( probe, ICN::OBJNGRAS, 1, 5 );
              b.object( below, MP2::OBJ_TREES ).sprite( below, ICN::OBJNGRAS, 2, 5 );
          },
          probe, 0 },
        { "land above water",
          []( kit::WorldBuilder & b ) {
              // The probe has the same sprite as in the previous case, but nothing continues it
              // below. Here the water alone closes the tile.
              b.object( probe, MP2::OBJ_TREES ).sprite( probe, ICN::OBJNGRAS, 1, 5 );
              b.ground( below, kit::groundWater );
          },
          probe, 0 },
        { "a tile above a short object's part",
          []( kit::WorldBuilder & b ) {
              // The mask 504 is 511 without its three lowest bits. The stones below take away the
              // bottom direction as well, which the monster in the next case does not.
              b.object( probe, MP2::OBJ_FLOWERS ).sprite( probe, ICN::OBJNMULT, 4, 5 );
              b.object( below, MP2::OBJ_NON_ACTION_STONE_LITHS ).sprite( below, ICN::OBJNMULT, 5, 6 );
          },
          probe, 504 & ~Direction::BOTTOM },
        { "a tile above a monster",
          []( kit::WorldBuilder & b ) {
              b.object( probe, MP2::OBJ_FLOWERS ).sprite( probe, ICN::MONS32, 4, 5 );
              b.object( below, MP2::OBJ_MONSTER ).sprite( below, ICN::MONS32, 5, 6 );
          },
          probe, 504 },
        { "a tile above an unrelated tall object",
          []( kit::WorldBuilder & b ) {
              // The probe's sprite is the one used above the stones, and the lower sprite is the
              // same too. Only the lower object's type differs, and that turns a partly open tile
              // into a closed one.
              b.object( probe, MP2::OBJ_FLOWERS ).sprite( probe, ICN::OBJNMULT, 4, 5 );
              b.object( below, MP2::OBJ_TREES ).sprite( below, ICN::OBJNMULT, 5, 6 );
          },
          probe, 0 },
        { "the entrance of a town",
          []( kit::WorldBuilder & b ) { b.object( probe, MP2::OBJ_CASTLE ).sprite( probe, ICN::OBJNTOWN, 13, 5 ); }, probe, 288 },
        { "a reef", []( kit::WorldBuilder & b ) { b.object( probe, MP2::OBJ_REEFS ).sprite( probe, ICN::X_LOC2, 111, 5 ); }, probe, 0 },
    };

    // The setting is global and has to be on before the maps are built. The loop uses EXPECT
    // rather than ASSERT, so a failed case does not return early and skip the line that switches
    // it off.
    Settings::Get().EnableBrannockSupport( true );
    for ( const Case & c : cases ) {
        // A new builder for each case keeps one case's objects out of the next map.
        kit::WorldBuilder builder( 5, 5 );
        c.place( builder );
        builder.buildWithPassability();
        EXPECT_EQ( world.GetTiles( c.index ).GetPassable(), c.mask ) << c.name;
    }
    Settings::Get().EnableBrannockSupport( false );
}

TEST( MapsTilesPassability, StepsOntoWaterAndLandAndUnderFog )
{
    // Row 0 water, row 1 land, row 2 land; (0, 0) holds a boat, (1, 0) a hero.
    kit::WorldBuilder builder( 3, 3 );
    builder.ground( 0, kit::groundWater ).ground( 1, kit::groundWater ).ground( 2, kit::groundWater );
    builder.object( 0, MP2::OBJ_BOAT ).object( 1, MP2::OBJ_HEROES ).object( 4, MP2::OBJ_COAST );
    builder.buildWithPassability();
    // Fog is lifted for all colours first, so that the answers below depend on water, land and
    // objects. The exception is Color::NONE, which is still refused.
    for ( int32_t index = 0; index < 9; ++index ) {
        world.GetTiles( index ).ClearFog( Color::ALL );
    }

    struct Case
    {
        int32_t index;
        bool fromWater;
        int color;
        bool pass;
    };
    const Case cases[] = {
        { 2, true, Color::BLUE, true },   // open water from water
        { 0, true, Color::BLUE, false },  // a boat from water
        { 3, true, Color::BLUE, false },  // land without a coast from water
        { 4, true, Color::BLUE, true },   // the coast from water
        { 2, false, Color::BLUE, false }, // open water from land
        { 0, false, Color::BLUE, true },  // a boat from land
        { 1, false, Color::BLUE, true },  // a hero on water from land
        { 4, false, Color::NONE, false }, // no colour never sees
    };
    for ( const Case & c : cases ) {
        // The third argument says whether fog is skipped. It stays false here, so the Color::NONE
        // case can fail on sight alone.
        EXPECT_EQ( world.GetTiles( c.index ).isPassableFrom( Direction::BOTTOM, c.fromWater, false, c.color ), c.pass )
            << c.index << " " << c.fromWater;
    }

    // Fog stops a colour that has not seen the tile, unless it is skipped.
    Maps::Tiles & fogged = world.GetTiles( 7 );
    // In -1 all bits are set, so the fog is lifted for RED among the others.
    fogged.ClearFog( -1 );
    EXPECT_TRUE( fogged.isPassableFrom( Direction::TOP, false, false, Color::RED ) );
    MP2::mp2tile_t record;
    record.groundSprite = kit::groundGrass;
    // Initialising the tile again brings the fog back. The ground is set to grass first so that
    // the tile stays land, and the last check passes with fog skipped, which proves that fog alone
    // caused the refusal.
    fogged.Init( 7, record );
    EXPECT_FALSE( fogged.isPassableFrom( Direction::TOP, false, false, Color::RED ) );
    EXPECT_TRUE( fogged.isPassableFrom( Direction::TOP, false, true, Color::RED ) );
}

TEST( MapsTilesPassability, TrollBridgesOpenTheirTopLeftSide )
{
    kit::WorldBuilder builder( 3, 3 );
    // Tile 4 is the centre of the 3 x 3 map and has neighbours on all sides, so a refused top left
    // comes from the bridge and not from the map's edge.
    builder.object( 4, MP2::OBJ_TROLL_BRIDGE ).object( 5, MP2::OBJ_WATCH_TOWER );
    builder.buildWithPassability();
    Maps::Tiles & bridge = world.GetTiles( 4 );
    EXPECT_FALSE( bridge.isPassableTo( Direction::TOP_LEFT ) );
    bridge.SetObjectPassable( true );
    EXPECT_TRUE( bridge.isPassableTo( Direction::TOP_LEFT ) );
    bridge.SetObjectPassable( false );
    EXPECT_FALSE( bridge.isPassableTo( Direction::TOP_LEFT ) );

    Maps::Tiles & tower = world.GetTiles( 5 );
    // The mask is saved before the call because the test is that SetObjectPassable leaves objects
    // such as the watch tower unchanged.
    const uint16_t before = tower.GetPassable();
    tower.SetObjectPassable( true );
    EXPECT_EQ( tower.GetPassable(), before );
}

TEST( MapsTilesPassability, GroundPenaltiesByPathfindingLevel )
{
    struct Case
    {
        uint16_t sprite;
        int level;
        int penalty;
    };
    // Desert costs 200 at level 0, 150 at level 2 and 100 at level 3. Levels outside the known
    // range, 4 and -1, fall back to the full 200 instead of the cheapest cost.
    const Case cases[] = { { kit::groundDesert, 0, 200 },
                           { kit::groundDesert, 2, 150 },
                           { kit::groundDesert, 3, 100 },
                           { kit::groundDesert, 4, 200 },
                           { kit::groundDesert, -1, 200 },
                           { 100, 0, 150 },
                           { 150, 1, 150 },
                           { 380, 0, 125 },
                           { 420, 1, 100 },
                           { kit::groundGrass, 0, 100 },
                           { kit::groundWater, 0, 100 } };
    // The penalty needs only the tile's ground, so a lone tile outside the world is enough, and
    // SetTile replaces its ground for each case.
    Maps::Tiles tile;
    for ( const Case & c : cases ) {
        tile.SetTile( c.sprite, 0 );
        EXPECT_EQ( Maps::Ground::GetPenalty( tile, c.level ), c.penalty ) << c.sprite << " " << c.level;
    }
    EXPECT_STREQ( Maps::Ground::String( Maps::Ground::LAVA ), "Lava" );
    // A value that matches no ground still yields a readable string.
    EXPECT_STREQ( Maps::Ground::String( 3 ), "Unknown" );
}

TEST( MapsTilesPassability, TheMainTileIsSearchedWithoutWrappingAroundTheMapSides )
{
    // A mine's entrance at the right edge, (4, 1); one of its parts at (3, 1).
    kit::WorldBuilder builder( 5, 5 );
    builder.object( 9, MP2::OBJ_MINES ).sprite( 9, ICN::OBJNGRAS, 1, 9 );
    builder.object( 8, MP2::OBJ_NON_ACTION_MINES ).sprite( 8, ICN::OBJNGRAS, 2, 9 );
    // A tile at the left edge of the next row carrying the same uid sits one index past
    // the entrance, but two map sides away from it.
    builder.object( 10, MP2::OBJ_NON_ACTION_MINES ).sprite( 10, ICN::OBJNGRAS, 3, 9 );
    builder.object( 0, MP2::OBJ_TREES ).sprite( 0, ICN::OBJNGRAS, 1, 2 );
    builder.build();

    EXPECT_EQ( Maps::Tiles::getIndexOfMainTile( world.GetTiles( 9 ) ), 9 );
    EXPECT_EQ( Maps::Tiles::getIndexOfMainTile( world.GetTiles( 8 ) ), 9 );
    // The uid matches, but index 9 is column 4 of row 1 and index 10 is column 0 of row 2. A
    // search by index offset alone would wrongly join them, so -1 is expected.
    EXPECT_EQ( Maps::Tiles::getIndexOfMainTile( world.GetTiles( 10 ) ), -1 );
    // A decoration without an action partner is its own main tile.
    EXPECT_EQ( Maps::Tiles::getIndexOfMainTile( world.GetTiles( 0 ) ), 0 );

    // A part of a detached object is detached when it shares the entrance's uid.
    EXPECT_TRUE( world.GetTiles( 9 ).isDetachedObject() );
    EXPECT_TRUE( world.GetTiles( 8 ).isDetachedObject() );
    EXPECT_FALSE( world.GetTiles( 10 ).isDetachedObject() );
    EXPECT_FALSE( world.GetTiles( 0 ).isDetachedObject() );
}

TEST( MapsTilesPassability, TallObjectsAndTileSets )
{
    kit::WorldBuilder builder( 3, 3 );
    // Tile 1 lies directly above tile 4 and shares uid 4 with it, so the object reaches upwards.
    // Tile 2 repeats this above tile 5 with uid 5, but with a sprite that is only a shadow.
    builder.object( 4, MP2::OBJ_TREES ).sprite( 4, ICN::OBJNGRAS, 1, 4 ).sprite( 4, ICN::OBJNMULT, 4, 8, 0, true );
    builder.object( 1, MP2::OBJ_TREES ).sprite( 1, ICN::OBJNGRAS, 2, 4 );
    builder.object( 5, MP2::OBJ_TREES ).sprite( 5, ICN::OBJNGRAS, 1, 5 );
    builder.object( 2, MP2::OBJ_TREES ).sprite( 2, ICN::OBJNGRAS, 0, 5 );
    builder.build();

    EXPECT_TRUE( world.GetTiles( 4 ).isTallObject() );
    // The same object above, but only its shadow.
    EXPECT_FALSE( world.GetTiles( 5 ).isTallObject() );
    // Tile 1 is in the top row, so there is no tile above it into which its object could continue.
    EXPECT_FALSE( world.GetTiles( 1 ).isTallObject() );

    // The tile set number sits in the upper six bits of the byte, and the tile's methods work with
    // the shifted number.
    const uint8_t gras = static_cast<uint8_t>( kit::tilesetOf( ICN::OBJNGRAS ) >> 2 );
    const uint8_t mult = static_cast<uint8_t>( kit::tilesetOf( ICN::OBJNMULT ) >> 2 );
    // Vectors compare in order, so the main sprite's set has to come before that of the added
    // sprite.
    EXPECT_EQ( world.GetTiles( 4 ).getValidTileSets(), ( std::vector<uint8_t>{ gras, mult } ) );
    // One match in the list is enough, whatever its position, and an empty list matches nothing.
    EXPECT_TRUE( world.GetTiles( 1 ).containsTileSet( { mult, gras } ) );
    EXPECT_FALSE( world.GetTiles( 1 ).containsTileSet( { mult } ) );
    EXPECT_FALSE( world.GetTiles( 1 ).containsTileSet( {} ) );
}
