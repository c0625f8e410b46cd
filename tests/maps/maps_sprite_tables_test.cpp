/*
 * Checks the predicates that tell, for one sprite sheet at a time, which sprite indexes are
 * shadows or reefs. They are called as plain functions, so no world or map is needed. The first
 * test sweeps the whole 8-bit range and compares count, lowest and highest hit. The other two
 * probe single indexes and the edges of runs, where a slip could leave those three numbers
 * unchanged.
 */
#include "maps_sprite_tables.h"

#include <gtest/gtest.h>

TEST( MapsSpriteTables, ShadowSetsHoldTheirSprites )
{
    struct Case
    {
        const char * sheet;
        bool ( *isShadow )( uint8_t );
        // Number of shadow indexes, then the lowest and the highest. For "water 2" the values 1,
        // 1, 1 pin the whole set: index 1 alone.
        int count;
        int first;
        int last;
    };
    const Case cases[] = {
        { "mountains", ObjMnts1::isShadow, 22, 0, 80 },  { "mountains 2", ObjMnts2::isShadow, 30, 0, 110 },
        { "crack", ObjCrck::isShadow, 22, 2, 237 },      { "dirt", ObjDirt::isShadow, 51, 0, 200 },
        { "desert", ObjDsrt::isShadow, 32, 11, 118 },    { "grass", ObjGras::isShadow, 32, 0, 147 },
        { "grass 2", ObjGra2::isShadow, 53, 5, 128 },    { "lava", ObjLava::isShadow, 11, 10, 116 },
        { "lava 2", ObjLav2::isShadow, 44, 7, 78 },      { "lava 3", ObjLav3::isShadow, 135, 1, 243 },
        { "multi", ObjMult::isShadow, 65, 1, 130 },      { "multi 2", ObjMul2::isShadow, 57, 14, 206 },
        { "snow", ObjSnow::isShadow, 41, 21, 207 },      { "swamp", ObjSwmp::isShadow, 37, 2, 215 },
        { "town", ObjTown::isShadow, 12, 0, 176 },       { "water", ObjWatr::isShadow, 69, 12, 240 },
        { "water 2", ObjWat2::isShadow, 1, 1, 1 },       { "trees", ObjTree::isShadow, 12, 0, 34 },
        { "location 1", ObjXlc1::isShadow, 32, 1, 133 }, { "location 2", ObjXlc2::isShadow, 29, 2, 91 },
        { "location 3", ObjXlc3::isShadow, 53, 0, 137 },
    };
    for ( const Case & c : cases ) {
        int count = 0;
        int first = -1;
        int last = -1;
        // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not
        // end.
        for ( int index = 0; index < 256; ++index ) {
            if ( c.isShadow( static_cast<uint8_t>( index ) ) ) {
                ++count;
                first = first < 0 ? index : first;
                last = index;
            }
        }
        EXPECT_EQ( count, c.count ) << c.sheet;
        EXPECT_EQ( first, c.first ) << c.sheet;
        EXPECT_EQ( last, c.last ) << c.sheet;
    }
}

TEST( MapsSpriteTables, NeighboursOfShadowSpritesAreNotShadows )
{
    EXPECT_TRUE( ObjTown::isShadow( 16 ) );
    EXPECT_FALSE( ObjTown::isShadow( 15 ) );
    for ( int index = 176; index <= 239; ++index ) {
        EXPECT_TRUE( ObjLav3::isShadow( static_cast<uint8_t>( index ) ) ) << index;
    }
    for ( int index = 240; index <= 242; ++index ) {
        EXPECT_FALSE( ObjLav3::isShadow( static_cast<uint8_t>( index ) ) ) << index;
    }
    EXPECT_TRUE( ObjLav3::isShadow( 243 ) );
    EXPECT_FALSE( ObjWat2::isShadow( 0 ) );
    // Sprites in the third and fourth word of the set.
    EXPECT_TRUE( ObjCrck::isShadow( 201 ) );
    // With 64 indexes to a word, 201 is 3 * 64 + 9 and 137 below is 2 * 64 + 9.
    EXPECT_FALSE( ObjCrck::isShadow( 202 ) );
    EXPECT_TRUE( ObjMul2::isShadow( 128 + 9 ) );
}

TEST( MapsSpriteTables, ReefsAreSprites111To135OfTheSecondLocationSheet )
{
    struct Case
    {
        int index;
        bool reefs;
    };
    // Both edges are probed from both sides: 110 and 111, 135 and 136.
    const Case cases[] = { { 0, false }, { 110, false }, { 111, true }, { 120, true }, { 135, true }, { 136, false }, { 255, false } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( ObjXlc2::isReefs( static_cast<uint8_t>( c.index ) ), c.reefs ) << c.index;
    }
}
