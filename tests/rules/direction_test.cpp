/*
 * Checks directions as bit masks, where the bits 1 to 128 run clockwise round a tile and 256 is
 * its centre. Naming and the diagonal test accept combined masks, while reflecting and turning
 * need exactly one bit and otherwise answer 0 or false. The fixed ring list is checked last.
 */
#include "direction.h"

#include <vector>

#include <gtest/gtest.h>

TEST( Direction, NamesStartAtTheCentreAndGoClockwiseFromTheTop )
{
    struct Case
    {
        int mask;
        const char * expected;
    };
    // An unknown bit is skipped beside a known one, as in the last row, and gives "unknown" only
    // when no known bit is set.
    const Case cases[] = {
        { 0, "unknown" },
        { 512, "unknown" },
        { Direction::TOP_LEFT, "top-left" },
        { Direction::TOP | Direction::TOP_LEFT, "top, top-left" },
        { Direction::CENTER | Direction::LEFT, "center, left" },
        { 0x1FF, "center, top, top-right, right, bottom-right, bottom, bottom-left, left, top-left" },
        { 0x200 | Direction::BOTTOM, "bottom" },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Direction::String( c.mask ), c.expected ) << c.mask;
    }
}

TEST( Direction, DiagonalsAndReflections )
{
    EXPECT_FALSE( Direction::isDiagonal( Direction::TOP ) );
    // One diagonal bit is enough, whatever else the mask holds.
    EXPECT_TRUE( Direction::isDiagonal( Direction::TOP | Direction::TOP_LEFT ) );
    EXPECT_TRUE( Direction::isDiagonal( Direction::BOTTOM_LEFT ) );
    EXPECT_FALSE( Direction::isDiagonal( Direction::CENTER | Direction::LEFT | Direction::RIGHT | Direction::BOTTOM ) );

    struct Case
    {
        int direction;
        int reflected;
    };
    // The opposite facing is four steps along the ring, so 1 becomes 16 and 16 becomes 1. The
    // centre reflects to itself.
    const Case cases[] = {
        { 1, 16 },  { 16, 1 },    { 2, 32 }, { 32, 2 }, { 4, 64 },  { 64, 4 }, { 8, 128 },
        { 128, 8 }, { 256, 256 }, { 0, 0 },  { 3, 0 },  { 512, 0 }, { -1, 0 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Direction::Reflect( c.direction ), c.reflected ) << c.direction;
    }
}

TEST( Direction, ClockwiseTurnsIncludeTheOppositeFacingExceptFromTheBottom )
{
    // The facings each facing reaches turning clockwise, as a mask.
    struct Case
    {
        int from;
        int clockwise;
    };
    // Each row holds the next four facings, wrapping from 128 to 1, and the fourth is the opposite
    // one. The row of 32 stops after three, without 2.
    const Case cases[] = {
        { 1, 2 | 4 | 8 | 16 },     { 2, 4 | 8 | 16 | 32 }, { 4, 8 | 16 | 32 | 64 }, { 8, 16 | 32 | 64 | 128 },
        { 16, 32 | 64 | 128 | 1 }, { 32, 64 | 128 | 1 },   { 64, 128 | 1 | 2 | 4 }, { 128, 1 | 2 | 4 | 8 },
    };
    const std::vector<int> probes{ 0, 1, 2, 3, 4, 8, 16, 32, 64, 128, 256, 0x1FF, -1 };
    for ( const Case & c : cases ) {
        for ( const int to : probes ) {
            // A power of two shares no bit with the number below it: 4 & 3 is 0, but 3 & 2 is 2.
            // Mixed masks are thus expected to be false even when they contain a reachable facing.
            const bool single = to > 0 && ( to & ( to - 1 ) ) == 0;
            EXPECT_EQ( Direction::ShortDistanceClockWise( c.from, to ), single && ( c.clockwise & to ) != 0 ) << c.from << " to " << to;
        }
    }
    for ( const int from : { 0, 3, 256, 512 } ) {
        for ( const int to : probes ) {
            EXPECT_FALSE( Direction::ShortDistanceClockWise( from, to ) ) << from << " to " << to;
        }
    }
    // Between these two opposite facings, only one way counts as clockwise.
    EXPECT_FALSE( Direction::ShortDistanceClockWise( 32, 2 ) );
    EXPECT_TRUE( Direction::ShortDistanceClockWise( 2, 32 ) );
}

TEST( Direction, AllListsTheRingWithoutTheCentreOnce )
{
    EXPECT_EQ( Direction::All(), ( std::vector<int>{ 1, 2, 4, 8, 16, 32, 64, 128 } ) );
    // Equal addresses show that the calls return one shared list and not a fresh copy.
    EXPECT_EQ( &Direction::All(), &Direction::All() );
}
