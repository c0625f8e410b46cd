/*
 * Checks what a map tile reads out of its quantity bytes and what it takes from the world's table
 * of captured objects. A count, a join condition or an artifact variant is written through one
 * method and read through others, which shows how the values are packed. Owners and guards are
 * instead found by the object's uid, and the last test follows such records through changes of
 * owner in a table of its own.
 */
#include "maps_tiles.h"

#include <gtest/gtest.h>

#include "color.h"
#include "kit_world.h"
#include "settings.h"
#include "world.h"

TEST( MapsTiles, MonsterCountAndJoinConditions )
{
    Maps::Tiles tile = kit::monsterTile( 0, Monster::TROLL );
    // The count is split over two bytes, the high one first: 0x1234 is stored as 0x12 and 0x34.
    tile.MonsterSetCount( 0x1234 );
    EXPECT_EQ( tile.GetQuantity1(), 0x12 );
    EXPECT_EQ( tile.GetQuantity2(), 0x34 );
    EXPECT_EQ( tile.MonsterCount(), 0x1234u );
    const Troop troop = tile.QuantityTroop();
    EXPECT_EQ( troop.GetID(), Monster::TROLL );
    EXPECT_EQ( troop.GetCount(), 0x1234u );

    struct Case
    {
        uint8_t condition;
        bool skip;
        bool free;
    };
    // Condition 0 means the monsters never join and 2 that they join for free. Values 1 and 3 are
    // neither, so both questions answer false.
    const Case cases[] = { { 0, true, false }, { 1, false, false }, { 2, false, true }, { 3, false, false } };
    for ( const Case & c : cases ) {
        tile.MonsterSetJoinCondition( c.condition );
        EXPECT_EQ( tile.MonsterJoinConditionSkip(), c.skip ) << static_cast<int>( c.condition );
        EXPECT_EQ( tile.MonsterJoinConditionFree(), c.free ) << static_cast<int>( c.condition );
    }

    // Only a wandering monster tile has a join condition; a hero standing on it hides it.
    tile.SetObject( MP2::OBJ_HEROES );
    EXPECT_TRUE( tile.MonsterJoinConditionSkip() );
    EXPECT_FALSE( tile.MonsterJoinConditionFree() );
    EXPECT_EQ( tile.GetObject( true ), MP2::OBJ_HEROES );
    EXPECT_EQ( tile.GetObject( false ), MP2::OBJ_NONE );
}

TEST( MapsTiles, VariantColourAndDwellers )
{
    Maps::Tiles tile;
    tile.SetObject( MP2::OBJ_ARTIFACT );
    tile.QuantitySetExt( 3 );
    // Both values share the second quantity byte, the variant in the upper four bits and the extra
    // value in the lower four. Setting 9 after 3 gives 0x93, so neither overwrites the other.
    tile.QuantitySetVariant( 9 );
    EXPECT_EQ( tile.QuantityVariant(), 9 );
    EXPECT_EQ( tile.QuantityExt(), 3 );
    EXPECT_EQ( tile.GetQuantity2(), 0x93 );

    tile.SetObject( MP2::OBJ_DRAGON_CITY );
    tile.MonsterSetCount( 2 );
    EXPECT_EQ( tile.QuantityTroop().GetID(), Monster::RED_DRAGON );
    EXPECT_EQ( tile.QuantityTroop().GetCount(), 2u );

    // A captured object's owner and guards live in the world's table.
    tile = kit::objectTile( 777, MP2::OBJ_SAWMILL );
    EXPECT_EQ( tile.QuantityColor(), Color::NONE );
    // This is a reference into the world's table, so the changes below are seen by the tile, which
    // has the same uid 777.
    CapturedObject & record = world.GetCapturedObject( 777 );
    record.objCol.color = Color::ORANGE;
    record.guardians = Troop( Monster( Monster::OGRE ), 6 );
    EXPECT_EQ( tile.QuantityColor(), Color::ORANGE );
    EXPECT_EQ( tile.QuantityMonster().GetID(), Monster::OGRE );
    EXPECT_EQ( tile.QuantityTroop().GetCount(), 6u );
    // Clears the record in the table itself, since the world outlives this test.
    record = CapturedObject();

    // Mills are captured only while the world option says so.
    Settings & conf = Settings::Get();
    EXPECT_FALSE( MP2::isCaptureObject( MP2::OBJ_WINDMILL ) );
    conf.ExtSetModes( Settings::WORLD_EXT_OBJECTS_CAPTURED );
    EXPECT_TRUE( MP2::isCaptureObject( MP2::OBJ_WINDMILL ) );
    conf.ExtResetModes( Settings::WORLD_EXT_OBJECTS_CAPTURED );
    EXPECT_TRUE( MP2::isCaptureObject( MP2::OBJ_MINES ) );
    EXPECT_FALSE( MP2::isCaptureObject( MP2::OBJ_DRAGON_CITY ) );

    tile.SetObject( MP2::OBJ_BARRIER );
    EXPECT_EQ( tile.QuantityColor(), 0 );
}

TEST( CapturedObjects, ANewOwnerSendsTheGuardsHome )
{
    CapturedObjects objects;
    EXPECT_EQ( objects.GetColor( 5 ), 0 );
    objects.Set( 5, MP2::OBJ_MINES, Color::BLUE );
    objects.Get( 5 ).guardians = Troop( Monster( Monster::GHOST ), 9 );
    // Setting the same owner again keeps the 9 ghosts.
    objects.Set( 5, MP2::OBJ_MINES, Color::BLUE );
    EXPECT_EQ( objects.Get( 5 ).GetTroop().GetCount(), 9u );
    // SetColor() changes the owner alone and leaves the guards; only Set() with a different colour
    // dismisses them, as the step from RED to GREEN shows.
    objects.SetColor( 5, Color::RED );
    EXPECT_EQ( objects.Get( 5 ).GetTroop().GetCount(), 9u );
    objects.Set( 5, MP2::OBJ_MINES, Color::GREEN );
    EXPECT_FALSE( objects.Get( 5 ).GetTroop().isValid() );
    EXPECT_EQ( objects.GetColor( 5 ), Color::GREEN );
}
