/*
 * Checks how map tiles pick, replace and drop their sprites: owner flags, boats, mines, artifacts,
 * resources and expansion objects. Maps come from kit::WorldBuilder as 3 x 3 tiles; once built,
 * they are reached through the global world, changed by a Maps::Tiles call and read back. Tiles
 * count row by row, so 4 is the centre, 3 and 5 its sides and 1 the tile above. A sprite can be
 * the main one or sit in an addon list, so some checks look in both. Settings and artifact
 * statistics outlive a test, so tests that change them reset them.
 */
#include <gtest/gtest.h>

#include "artifact.h"
#include "color.h"
#include "direction.h"
#include "kit_world.h"
#include "maps_tiles.h"
#include "race.h"
#include "resource.h"
#include "settings.h"
#include "world.h"

namespace {
    // Collects the sprite index of each flag on the tile, first from the level 1 list and then
    // from level 2. The result keeps duplicates, so comparing it with a one-element vector proves
    // both the index and that there is no second flag. The tile's main sprite is not looked at.
    std::vector<uint8_t> flagIndexes( const Maps::Tiles & tile )
    {
        std::vector<uint8_t> indexes;
        for ( const Maps::Addons * addons : { &tile.getLevel1Addons(), &tile.getLevel2Addons() } ) {
            for ( const Maps::TilesAddon & addon : *addons ) {
                if ( Maps::TilesAddon::isFlag32( addon ) ) {
                    indexes.push_back( addon.index );
                }
            }
        }
        return indexes;
    }

    // Holds the expansion option for the length of a scope. The destructor always switches it off
    // instead of restoring an earlier value, so tests using it end with the option off even when
    // an ASSERT leaves them early.
    struct ExpansionSupportForSpriteTests
    {
        explicit ExpansionSupportForSpriteTests( const bool enable ) { Settings::Get().EnableBrannockSupport( enable ); }
        ~ExpansionSupportForSpriteTests() { Settings::Get().EnableBrannockSupport( false ); }
    };
} // namespace

TEST( MapsTilesSprites, CapturedObjectsShowTheirOwnersFlagOnTheRightTiles )
{
    struct Case
    {
        MP2::MapObjectType object;
        int color;
        // The tile expected to carry the flag, which need not be the captured one. For an object
        // on tile 4, the castle is flagged on 3 and 5, the laboratory on 1 above it and the
        // sawmill on 2 to the upper right.
        int32_t flagTile;
        // The flag sprites expected on that tile; an empty list means the object gets no flag
        // there, as with the obelisk.
        std::vector<uint8_t> indexes;
        // Tells which addon list must hold the flag: level 2 when true, level 1 when false. It has
        // no effect in a row without a flag.
        bool up;
    };
    // A 3 x 3 map, the object in the middle (index 4).
    const Case cases[] = {
        { MP2::OBJ_CASTLE, Color::PURPLE, 3, { 10 }, true },
        { MP2::OBJ_CASTLE, Color::PURPLE, 5, { 11 }, true },
        { MP2::OBJ_CASTLE, 64, 3, { 12 }, true },
        { MP2::OBJ_CASTLE, 64, 5, { 13 }, true },
        { MP2::OBJ_MINES, Color::RED, 4, { 16 }, true },
        { MP2::OBJ_WATER_WHEEL, Color::BLUE, 4, { 14 }, false },
        { MP2::OBJ_WINDMILL, Color::YELLOW, 4, { 45 }, false },
        { MP2::OBJ_ALCHEMIST_LAB, Color::GREEN, 1, { 22 }, true },
        { MP2::OBJ_SAWMILL, Color::ORANGE, 2, { 32 }, true },
        { MP2::OBJ_OBELISK, Color::BLUE, 4, {}, false },
    };
    // The map is built anew for each row, so a flag left by an earlier row cannot disturb the
    // check that a list holds exactly one addon.
    for ( const Case & c : cases ) {
        kit::WorldBuilder( 3, 3 ).build();
        // The capture is made on the object's own tile, and the flag is then looked up on
        // flagTile. A purple castle, for example, puts 10 on tile 3 and 11 on tile 5 in two rows
        // that make the same call.
        world.GetTiles( 4 ).CaptureFlags32( c.object, c.color );
        const Maps::Tiles & tile = world.GetTiles( c.flagTile );
        EXPECT_EQ( flagIndexes( tile ), c.indexes ) << c.object << " " << c.color;
        // FindFlags() gives a null pointer on a tile without flags, so the level may be read only
        // in rows that expect one.
        if ( !c.indexes.empty() ) {
            EXPECT_EQ( ( c.up ? tile.getLevel2Addons() : tile.getLevel1Addons() ).size(), 1u ) << c.object;
            EXPECT_EQ( tile.FindFlags()->level, 3 );
        }
    }

    // A castle at the map's left edge flags only its right side.
    kit::WorldBuilder( 3, 3 ).build();
    // Tile 3 is the first of the middle row. Plain index arithmetic would take 2 as its left
    // neighbour, but that is the last tile of the row above, so tile 2 must stay without a flag.
    world.GetTiles( 3 ).CaptureFlags32( MP2::OBJ_CASTLE, Color::BLUE );
    EXPECT_EQ( flagIndexes( world.GetTiles( 4 ) ), ( std::vector<uint8_t>{ 1 } ) );
    EXPECT_TRUE( flagIndexes( world.GetTiles( 2 ) ).empty() );
}

TEST( MapsTilesSprites, AChangeOfOwnerMovesTheOneFlagAndNoOwnerTakesItAway )
{
    kit::WorldBuilder( 3, 3 ).build();
    Maps::Tiles & mine = world.GetTiles( 4 );
    mine.CaptureFlags32( MP2::OBJ_MINES, Color::RED );
    // The uid is remembered before the owner changes, to show later that the same flag was altered
    // and not replaced by a new one.
    const uint32_t flagUid = mine.FindFlags()->uniq;
    mine.CaptureFlags32( MP2::OBJ_MINES, Color::GREEN );
    // The mine's flag was put in the level 2 list, as the first test shows. This call passes false
    // and a different index, yet it still finds that flag: one flag remains, now with index 14 and
    // its old uid.
    mine.CorrectFlags32( Color::BLUE, 14, false );
    EXPECT_EQ( flagIndexes( mine ), ( std::vector<uint8_t>{ 14 } ) );
    EXPECT_EQ( mine.FindFlags()->uniq, flagUid );

    // Capture by Color::NONE is the way to give an object up: the flag goes and FindFlags() finds
    // nothing.
    mine.CaptureFlags32( MP2::OBJ_MINES, Color::NONE );
    EXPECT_EQ( mine.FindFlags(), nullptr );

    // The tile has no flag at this point, so one is added first to give removeFlags() something to
    // take away.
    mine.CorrectFlags32( Color::RED, 5, false );
    mine.removeFlags();
    EXPECT_EQ( mine.FindFlags(), nullptr );
}

TEST( MapsTilesSprites, BoatsFaceTheirDirection )
{
    struct Case
    {
        int direction;
        // The sprite index expected on the tile. The right-hand directions go up in steps of 9,
        // and each left-hand one is its right-hand counterpart plus 128: TOP_RIGHT is 9 and
        // TOP_LEFT 137, RIGHT is 18 and LEFT 146.
        uint8_t index;
        // The direction worked out again from the sprite. It differs from the input for CENTER and
        // UNKNOWN, which are drawn with index 18 and therefore read back as RIGHT.
        int readBack;
    };
    const Case cases[] = { { Direction::TOP, 0, Direction::TOP },        { Direction::TOP_RIGHT, 9, Direction::TOP_RIGHT },
                           { Direction::RIGHT, 18, Direction::RIGHT },   { Direction::BOTTOM_RIGHT, 27, Direction::BOTTOM_RIGHT },
                           { Direction::BOTTOM, 36, Direction::BOTTOM }, { Direction::TOP_LEFT, 137, Direction::TOP_LEFT },
                           { Direction::LEFT, 146, Direction::LEFT },    { Direction::BOTTOM_LEFT, 155, Direction::BOTTOM_LEFT },
                           { Direction::CENTER, 18, Direction::RIGHT },  { Direction::UNKNOWN, 18, Direction::RIGHT } };
    for ( const Case & c : cases ) {
        kit::WorldBuilder( 3, 3, kit::groundWater ).build();
        Maps::Tiles & tile = world.GetTiles( 4 );
        // Without a boat there is no direction to report, so the tile answers UNKNOWN and not a
        // default heading.
        EXPECT_EQ( tile.getBoatDirection(), Direction::UNKNOWN );
        tile.setBoat( c.direction );
        EXPECT_EQ( tile.GetObject(), MP2::OBJ_BOAT );
        EXPECT_EQ( tile.GetObjectTileset(), 27 );
        EXPECT_EQ( tile.GetObjectSpriteIndex(), c.index ) << c.direction;
        EXPECT_EQ( tile.getBoatDirection(), c.readBack ) << c.direction;
        // The tile had no sprite to keep.
        EXPECT_TRUE( tile.getLevel1Addons().empty() );
    }

    // A sprite that was there stays below the boat.
    kit::WorldBuilder builder( 3, 3, kit::groundWater );
    // The sprite has uid 8 but the tile's object is OBJ_NONE, so this is plain decoration on the
    // water. setBoat() has to move it into the level 1 list to make room for the boat's main
    // sprite.
    builder.object( 4, MP2::OBJ_NONE ).sprite( 4, ICN::OBJNWATR, 1, 8 );
    builder.build();
    world.GetTiles( 4 ).setBoat( Direction::LEFT );
    ASSERT_EQ( world.GetTiles( 4 ).getLevel1Addons().size(), 1u );
    EXPECT_EQ( world.GetTiles( 4 ).getLevel1Addons().front().uniq, 8u );
    // The tile still reports uid 8 after the boat arrives, the same uid as the sprite now lying in
    // level 1.
    EXPECT_EQ( world.GetTiles( 4 ).GetObjectUID(), 8u );
}

TEST( MapsTilesSprites, TakenObjectsLeaveWithTheirShadowsOnly )
{
    struct Case
    {
        MP2::MapObjectType object;
        ICN::IcnId icn;
        // Whether the sprite with the object's uid on the tile to the left survives the removal.
        // It does for a monster, while the three other kinds lose it together with the object.
        bool leftKeepsItsSprite;
    };
    const Case cases[] = { { MP2::OBJ_MONSTER, ICN::MONS32, true },
                           { MP2::OBJ_RESOURCE, ICN::OBJNRSRC, false },
                           { MP2::OBJ_ARTIFACT, ICN::OBJNARTI, false },
                           { MP2::OBJ_CAMPFIRE, ICN::OBJNMULT, false } };
    for ( const Case & c : cases ) {
        kit::WorldBuilder builder( 3, 3 );
        // The object and its left-hand part share uid 21, and the part's index is one lower: 13
        // and 12. The grass sprite with uid 22 belongs to something else and must survive in each
        // row.
        builder.object( 4, c.object ).sprite( 4, c.icn, 13, 21 ).sprite( 3, c.icn, 12, 21 ).sprite( 3, ICN::OBJNGRAS, 2, 22 );
        builder.build();
        world.GetTiles( 4 ).RemoveObjectSprite();
        EXPECT_EQ( world.GetTiles( 4 ).GetObjectUID(), 0u ) << c.object;
        EXPECT_EQ( world.GetTiles( 4 ).GetObjectTileset(), 0 ) << c.object;
        // RemoveObjectSprite() clears the sprite but leaves the object type as it was, so changing
        // the type is a separate step.
        EXPECT_EQ( world.GetTiles( 4 ).GetObject(), c.object );
        const Maps::Tiles & left = world.GetTiles( 3 );
        // Two sprites share the left tile, and either may be the main one while the other waits in
        // level 1. Both places are searched so that the check does not depend on their order.
        EXPECT_EQ( left.GetObjectUID() == 21 || left.FindAddonLevel1( 21 ) != nullptr, c.leftKeepsItsSprite ) << c.object;
        EXPECT_TRUE( left.GetObjectUID() == 22 || left.FindAddonLevel1( 22 ) != nullptr ) << c.object;
    }
}

TEST( MapsTilesSprites, AFreedJailLeavesWhatLayUnderItsUpperTiles )
{
    // The jail's entrance at (2, 1) of a 3 x 3 map, its sprites on (0..2, 0..1).
    ExpansionSupportForSpriteTests expansion( true );
    kit::WorldBuilder builder( 3, 3 );
    // All five jail sprites carry uid 30, which ties the tiles together. The artifact sprite on
    // tile 2 has its own uid 31, so it is not removed along with the jail.
    builder.object( 5, MP2::OBJ_JAIL ).sprite( 5, ICN::X_LOC2, 9, 30 );
    builder.sprite( 4, ICN::X_LOC2, 8, 30 ).sprite( 3, ICN::X_LOC2, 7, 30 );
    builder.object( 2, MP2::OBJ_JAIL ).sprite( 2, ICN::X_LOC2, 6, 30 ).sprite( 2, ICN::OBJNARTI, 19, 31, 1 );
    builder.sprite( 1, ICN::X_LOC2, 5, 30 );
    builder.buildWithPassability();

    // Only the entrance tile is told to remove its sprite. The other four tiles must lose theirs
    // through that one call.
    world.GetTiles( 5 ).RemoveObjectSprite();
    for ( const int32_t index : { 1, 2, 3, 4, 5 } ) {
        EXPECT_FALSE( world.GetTiles( index ).doesObjectExist( 30 ) ) << index;
    }
    // 511 has all nine low bits set, so no direction is blocked any more. The map was built with
    // passability for this check.
    EXPECT_EQ( world.GetTiles( 5 ).GetPassable(), 511 );
    // The upper jail tile held an artifact underneath.
    EXPECT_EQ( world.GetTiles( 2 ).GetObject(), MP2::OBJ_ARTIFACT );
}

TEST( MapsTilesSprites, EmptiedTilesBecomeCoastBesideWater )
{
    kit::WorldBuilder builder( 3, 3 );
    // The water is in the centre, so every other tile touches it, if only by a corner. Tile 0 does
    // so diagonally, which is enough to become coast.
    builder.ground( 4, kit::groundWater ).object( 0, MP2::OBJ_TREES ).object( 4, MP2::OBJ_TREES ).object( 2, MP2::OBJ_NONE );
    builder.build();

    world.GetTiles( 0 ).setAsEmpty();
    EXPECT_EQ( world.GetTiles( 0 ).GetObject(), MP2::OBJ_COAST );
    // Tile 4 is water itself, and an emptied water tile gets OBJ_NONE because coast is meant for
    // land.
    world.GetTiles( 4 ).setAsEmpty();
    EXPECT_EQ( world.GetTiles( 4 ).GetObject(), MP2::OBJ_NONE );

    kit::WorldBuilder corner( 3, 3 );
    // With water in the corner at 8, only tiles 4, 5 and 7 touch it. Tile 0 is two steps away and
    // so becomes OBJ_NONE when emptied.
    corner.ground( 8, kit::groundWater ).object( 0, MP2::OBJ_TREES ).object( 7, MP2::OBJ_TREES );
    corner.build();
    world.GetTiles( 0 ).setAsEmpty();
    EXPECT_EQ( world.GetTiles( 0 ).GetObject(), MP2::OBJ_NONE );
    // updateEmpty touches only empty tiles.
    world.GetTiles( 7 ).updateEmpty();
    world.GetTiles( 5 ).updateEmpty();
    EXPECT_EQ( world.GetTiles( 7 ).GetObject(), MP2::OBJ_TREES );
    EXPECT_EQ( world.GetTiles( 5 ).GetObject(), MP2::OBJ_COAST );
}

TEST( MapsTilesSprites, AnAbandonedMineTurnsIntoAMineOfItsResource )
{
    kit::WorldBuilder builder( 3, 3 );
    // The first quantity names the resource. GOLD leads to overlay index 4 on the entrance, the
    // same value as in the table at the end of this test.
    builder.object( 4, MP2::OBJ_ABANDONED_MINE ).quantities( 4, Resource::GOLD, 10 );
    builder.sprite( 4, ICN::OBJNGRAS, 6, 40 ).sprite( 4, ICN::EXTRAOVR, 5, 40 );
    // The right-hand tile belongs to the same mine through uid 40. Its dirt sprite comes after the
    // grass one and so becomes the main sprite, leaving the grass sprite in level 1.
    builder.object( 5, MP2::OBJ_NON_ACTION_ABANDONED_MINE ).sprite( 5, ICN::OBJNGRAS, 7, 40 ).sprite( 5, ICN::OBJNDIRT, 9, 40 );
    // Tiles 3, 1 and 0 get the object type but no sprites, so their change must come from the type
    // alone. The trees on tile 2 show that a neighbour of another type is left as it is.
    builder.object( 3, MP2::OBJ_NON_ACTION_ABANDONED_MINE ).object( 1, MP2::OBJ_NON_ACTION_ABANDONED_MINE );
    builder.object( 0, MP2::OBJ_NON_ACTION_ABANDONED_MINE ).object( 2, MP2::OBJ_TREES );
    builder.build();

    Maps::Tiles::UpdateAbandoneMineSprite( world.GetTiles( 4 ) );
    const Maps::Tiles & entrance = world.GetTiles( 4 );
    // Sorted: the later of the two layer-0 sprites is the main one.
    EXPECT_EQ( entrance.GetObjectTileset(), kit::tilesetOf( ICN::EXTRAOVR ) );
    EXPECT_EQ( entrance.GetObjectSpriteIndex(), 4 );
    ASSERT_EQ( entrance.getLevel1Addons().size(), 1u );
    // The grass sprite moves to another sheet: index 6 becomes 82 here and 7 becomes 83 on the
    // right-hand tile, a shift of 76 both times.
    EXPECT_EQ( entrance.getLevel1Addons().front().tileset, 128 );
    EXPECT_EQ( entrance.getLevel1Addons().front().index, 82 );

    const Maps::Tiles & right = world.GetTiles( 5 );
    EXPECT_EQ( right.GetObject(), MP2::OBJ_NON_ACTION_MINES );
    EXPECT_EQ( right.GetObjectTileset(), 104 );
    EXPECT_EQ( right.GetObjectSpriteIndex(), 113 );
    EXPECT_EQ( right.getLevel1Addons().front().tileset, 128 );
    EXPECT_EQ( right.getLevel1Addons().front().index, 83 );

    for ( const int32_t index : { 0, 1, 3 } ) {
        EXPECT_EQ( world.GetTiles( index ).GetObject(), MP2::OBJ_NON_ACTION_MINES ) << index;
    }
    EXPECT_EQ( world.GetTiles( 2 ).GetObject(), MP2::OBJ_TREES );

    struct Case
    {
        int resource;
        uint8_t index;
    };
    for ( const Case & c : { Case{ Resource::ORE, 0 }, Case{ Resource::SULFUR, 1 }, Case{ Resource::CRYSTAL, 2 }, Case{ Resource::GEMS, 3 },
                             Case{ Resource::GOLD, 4 }, Case{ Resource::WOOD, 5 } } ) {
        uint8_t tileset = kit::tilesetOf( ICN::EXTRAOVR );
        // The function rewrites the index in place, so each row starts again from 5. Only WOOD
        // ends with the value it started from.
        uint8_t index = 5;
        Maps::Tiles::UpdateAbandoneMineLeftSprite( tileset, index, c.resource );
        EXPECT_EQ( index, c.index ) << c.resource;
    }
}

TEST( MapsTilesSprites, ExpansionObjectsAreNamedByTheirSprites )
{
    struct Case
    {
        ICN::IcnId icn;
        uint8_t index;
        MP2::MapObjectType object;
    };
    // The rows sit on the edges of the known ranges: 136 is still named in X_LOC1 and 137 is not,
    // and in X_LOC3 index 59 has no object. The arena shows that neighbouring sprites differ, with
    // 70 as the entrance between two non-action parts.
    const Case cases[] = { { ICN::X_LOC1, 3, MP2::OBJ_ALCHEMISTS_TOWER },
                           { ICN::X_LOC1, 69, MP2::OBJ_NON_ACTION_ARENA },
                           { ICN::X_LOC1, 70, MP2::OBJ_ARENA },
                           { ICN::X_LOC1, 71, MP2::OBJ_NON_ACTION_ARENA },
                           { ICN::X_LOC1, 94, MP2::OBJ_EARTH_SUMMONING_ALTAR },
                           { ICN::X_LOC1, 136, MP2::OBJ_NON_ACTION_WATER_SUMMONING_ALTAR },
                           { ICN::X_LOC1, 137, MP2::OBJ_NONE },
                           { ICN::X_LOC2, 9, MP2::OBJ_JAIL },
                           { ICN::X_LOC2, 111, MP2::OBJ_REEFS },
                           { ICN::X_LOC2, 136, MP2::OBJ_NONE },
                           { ICN::X_LOC3, 50, MP2::OBJ_EYE_OF_THE_MAGI },
                           { ICN::X_LOC3, 59, MP2::OBJ_NONE } };
    // Filled while the expansion is on, in the order of cases, so that the last loop can ask about
    // the same tileset bytes with it off.
    std::vector<uint8_t> tilesets;
    {
        // The guard lives only inside these braces. The loop after them relies on the option being
        // off again.
        ExpansionSupportForSpriteTests expansion( true );
        for ( const Case & c : cases ) {
            tilesets.push_back( kit::tilesetOf( c.icn ) );
            EXPECT_EQ( Maps::Tiles::GetBrannockObject( tilesets.back(), c.index ), c.object )
                << c.icn << " " << static_cast<int>( c.index );
        }

        // Code 249 takes the code of the first sprite that names one.
        kit::WorldBuilder builder( 3, 3 );
        builder.object( 4, static_cast<MP2::MapObjectType>( 249 ) ).sprite( 4, ICN::OBJNGRAS, 1, 3 ).sprite( 4, ICN::X_LOC2, 4, 3, 1 );
        // The grass sprite names no expansion object, so code 121 has to come through unchanged.
        builder.object( 5, static_cast<MP2::MapObjectType>( 121 ) ).sprite( 5, ICN::OBJNGRAS, 1, 3 );
        builder.object( 0, MP2::OBJ_SKELETON ).sprite( 0, ICN::OBJNDSRT, 83, 4 );
        // OBJ_COAST on a water tile contradicts the ground, and the fix turns it into OBJ_NONE.
        builder.ground( 1, kit::groundWater ).object( 1, MP2::OBJ_COAST );
        builder.build();
        for ( int32_t index = 0; index < 9; ++index ) {
            Maps::Tiles::fixTileObjectType( world.GetTiles( index ) );
        }
        EXPECT_EQ( world.GetTiles( 4 ).GetObject(), MP2::OBJ_STABLES );
        EXPECT_EQ( world.GetTiles( 5 ).GetObject(), 121 );
        EXPECT_EQ( world.GetTiles( 0 ).GetObject(), MP2::OBJ_NON_ACTION_SKELETON );
        EXPECT_EQ( world.GetTiles( 1 ).GetObject(), MP2::OBJ_NONE );
    }
    // Without the expansion the sheets are not known at all.
    for ( size_t i = 0; i < tilesets.size(); ++i ) {
        EXPECT_EQ( Maps::Tiles::GetBrannockObject( tilesets[i], cases[i].index ), MP2::OBJ_NONE );
    }
}

TEST( MapsTilesSprites, ColoursAndRacesReadFromSprites )
{
    ExpansionSupportForSpriteTests expansion( true );
    const uint8_t loc1 = kit::tilesetOf( ICN::X_LOC1 );
    const uint8_t xloc3 = kit::tilesetOf( ICN::X_LOC3 );
    // Colours run from 1 to 8 and 0 means that the sprite is no barrier. Index 60 gives 1 and 102
    // gives 8, while 59 and 103 lie just outside.
    EXPECT_EQ( Maps::Tiles::ColorFromBarrierSprite( xloc3, 59 ), 0 );
    EXPECT_EQ( Maps::Tiles::ColorFromBarrierSprite( xloc3, 60 ), 1 );
    EXPECT_EQ( Maps::Tiles::ColorFromBarrierSprite( xloc3, 102 ), 8 );
    EXPECT_EQ( Maps::Tiles::ColorFromBarrierSprite( xloc3, 103 ), 0 );
    // Index 60 is a barrier in X_LOC3 only; the same index in another sheet gives 0.
    EXPECT_EQ( Maps::Tiles::ColorFromBarrierSprite( loc1, 60 ), 0 );
    EXPECT_EQ( Maps::Tiles::ColorFromTravellerTentSprite( xloc3, 110 ), 1 );
    EXPECT_EQ( Maps::Tiles::ColorFromTravellerTentSprite( xloc3, 138 ), 8 );
    EXPECT_EQ( Maps::Tiles::ColorFromTravellerTentSprite( xloc3, 139 ), 0 );

    // The results fit seven sprites for each colour, with the race as the remainder. Index 13 is 1
    // * 7 + 6, the second colour and the random race, and 40 is 5 * 7 + 5. The casts to int make
    // both pairs the same type.
    EXPECT_EQ( Maps::Tiles::ColorRaceFromHeroSprite( 0 ), std::make_pair( int( Color::BLUE ), int( Race::KNIGHT ) ) );
    EXPECT_EQ( Maps::Tiles::ColorRaceFromHeroSprite( 13 ), std::make_pair( int( Color::GREEN ), int( Race::RANDOM ) ) );
    EXPECT_EQ( Maps::Tiles::ColorRaceFromHeroSprite( 40 ), std::make_pair( int( Color::PURPLE ), int( Race::NECROMANCER ) ) );
}

TEST( MapsTilesSprites, ARandomArtifactThatCannotBeDrawnStaysAPlaceholder )
{
    kit::WorldBuilder builder( 3, 3 );
    builder.object( 4, MP2::OBJ_RANDOM_ARTIFACT_MAJOR ).sprite( 4, ICN::OBJNARTI, 163, 50 ).sprite( 3, ICN::OBJNARTI, 162, 50 );
    builder.build();

    // With every artifact excluded there is nothing left to draw, which forces the failing case.
    for ( int id = 0; id < Artifact::UNKNOWN; ++id ) {
        norvane::ExcludeArtifactFromRandom( id );
    }
    Maps::Tiles::UpdateRNDArtifactSprite( world.GetTiles( 4 ) );
    EXPECT_EQ( world.GetTiles( 4 ).GetObject(), MP2::OBJ_RANDOM_ARTIFACT_MAJOR );
    EXPECT_EQ( world.GetTiles( 4 ).GetObjectSpriteIndex(), 163 );
    // Brings the excluded artifacts back; without this the second draw would have nothing to
    // choose from either.
    norvane::ResetArtifactStats();

    // Drawn: the artifact's sprite, and its shadow on the left.
    Maps::Tiles::UpdateRNDArtifactSprite( world.GetTiles( 4 ) );
    const Maps::Tiles & tile = world.GetTiles( 4 );
    EXPECT_EQ( tile.GetObject(), MP2::OBJ_ARTIFACT );
    const Artifact artifact = Artifact::FromMP2IndexSprite( tile.GetObjectSpriteIndex() );
    EXPECT_TRUE( artifact.isValid() );
    EXPECT_EQ( tile.GetObjectSpriteIndex(), artifact.IndexSprite() );
    // The shadow must follow the artifact that was drawn: its index is one lower, just as the
    // placeholder pair was 163 and 162.
    EXPECT_EQ( world.GetTiles( 3 ).GetObjectSpriteIndex() + 1, tile.GetObjectSpriteIndex() );
    norvane::ResetArtifactStats();

    builder.object( 4, MP2::OBJ_RANDOM_RESOURCE ).sprite( 4, ICN::OBJNRSRC, 17, 51 ).sprite( 3, ICN::OBJNRSRC, 16, 51 );
    builder.build();
    Maps::Tiles::UpdateRNDResourceSprite( world.GetTiles( 4 ) );
    EXPECT_EQ( world.GetTiles( 4 ).GetObject(), MP2::OBJ_RESOURCE );
    EXPECT_NE( Resource::FromIndexSprite( world.GetTiles( 4 ).GetObjectSpriteIndex() ), 0 );
}

TEST( MapsTilesSprites, TheUltimateArtifactIsBuriedOnOpenLandOnly )
{
    kit::WorldBuilder builder( 3, 3 );
    builder.ground( 0, kit::groundWater );
    // Tiles 2 and 5 both hold OBJ_TREES but differ in their TREDECI sprite, and only tile 2 is
    // accepted. The object type alone therefore does not decide.
    builder.object( 2, MP2::OBJ_TREES ).sprite( 2, ICN::TREDECI, 0, 3 );
    builder.object( 5, MP2::OBJ_TREES ).sprite( 5, ICN::TREDECI, 1, 4 );
    builder.buildWithPassability();
    EXPECT_FALSE( world.GetTiles( 0 ).GoodForUltimateArtifact() );
    EXPECT_TRUE( world.GetTiles( 4 ).GoodForUltimateArtifact() );
    EXPECT_TRUE( world.GetTiles( 2 ).GoodForUltimateArtifact() );
    EXPECT_FALSE( world.GetTiles( 5 ).GoodForUltimateArtifact() );
}
