/*
 * Pins down the game palette and the tables that replace one colour index by another. The palette
 * is 768 bytes, three components of 0 to 63 for each of 256 colours, while a remap table has 256
 * entries, entry i being the index that stands in for i. Chosen entries are compared with fixed
 * numbers, and loops then check rules that hold across whole tables, such as staying within a ramp
 * or repeating after 20 steps. The palette is shared state, so the test that replaces it declares
 * a guard first.
 */
#include "pal.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "kit_image.h"

using PAL::PaletteType;

namespace {
    using Bytes = std::vector<uint8_t>;

    // The table that changes nothing, expected for STANDARD, for unknown types and for cycling
    // steps that are multiples of 20.
    Bytes identity()
    {
        Bytes table( 256 );
        for ( size_t i = 0; i < table.size(); ++i ) {
            table[i] = static_cast<uint8_t>( i );
        }
        return table;
    }
} // namespace

TEST( GamePalette, BuiltInDefaultHoldsSeventyTwoColours )
{
    const uint8_t * palette = norvane::getGamePalette();

    int coloured = 0;
    for ( int i = 0; i < 256; ++i ) {
        // A colour counts unless all three components are zero, so the near-black 1, 1, 1 at index
        // 35 is among the 72.
        if ( palette[3 * i] != 0 || palette[3 * i + 1] != 0 || palette[3 * i + 2] != 0 ) {
            ++coloured;
        }
    }
    EXPECT_EQ( coloured, 72 );

    struct Case
    {
        int index;
        uint8_t red, green, blue;
    };
    const Case cases[] = { { 0, 0, 0, 0 },      { 14, 53, 53, 53 }, { 35, 1, 1, 1 },    { 37, 63, 59, 55 },
                           { 62, 9, 3, 0 },     { 111, 0, 0, 0 },   { 115, 56, 49, 0 }, { 130, 19, 8, 0 },
                           { 198, 63, 57, 39 }, { 211, 32, 15, 1 }, { 230, 13, 18, 1 }, { 255, 0, 0, 0 } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( palette[3 * c.index], c.red ) << c.index;
        EXPECT_EQ( palette[3 * c.index + 1], c.green ) << c.index;
        EXPECT_EQ( palette[3 * c.index + 2], c.blue ) << c.index;
    }
}

TEST( GamePalette, OnlyWholePalettesAreTakenAndComponentsKeepSixBits )
{
    kit::GamePaletteGuard guard;
    // A copy is needed: getGamePalette() gives a pointer to the bytes, and comparing the live
    // palette with itself would prove nothing.
    const Bytes before( norvane::getGamePalette(), norvane::getGamePalette() + 768 );

    // One byte short, one byte over and empty are each ignored, leaving the former palette in
    // place.
    norvane::setGamePalette( Bytes( 767, 5 ) );
    norvane::setGamePalette( Bytes( 769, 5 ) );
    norvane::setGamePalette( {} );
    EXPECT_EQ( Bytes( norvane::getGamePalette(), norvane::getGamePalette() + 768 ), before );

    Bytes palette( 768, 10 );
    palette[0] = 63;
    palette[1] = 64;
    palette[2] = 255;
    palette[3] = 100;
    // Only the low six bits of a component survive: 64 becomes 0, 255 becomes 63 and 100 becomes
    // 100 - 64 = 36. Values up to 63 pass unchanged, and nothing is clamped.
    norvane::setGamePalette( palette );
    const uint8_t * now = norvane::getGamePalette();
    EXPECT_EQ( now[0], 63 );
    EXPECT_EQ( now[1], 0 );
    EXPECT_EQ( now[2], 63 );
    EXPECT_EQ( now[3], 36 );
    EXPECT_EQ( now[767], 10 );
}

TEST( RemapTables, SpotValuesOfEveryType )
{
    struct Case
    {
        PaletteType type;
        int index;
        uint8_t expected;
    };
    // Many cases sit on both sides of a boundary. The text types map 9 and 37 to 0 but 10 and 36
    // to a colour, and GRAY_TEXT adds 5 up to a ceiling of 36, so 30 gives 35 while 31 and 36 both
    // give 36. NO_CYCLE moves indices such as 214, 221 and 241 out of the cycling ranges and
    // leaves 242 alone.
    const Case cases[] = {
        { PaletteType::STANDARD, 77, 77 },     { PaletteType::YELLOW_TEXT, 9, 0 },    { PaletteType::YELLOW_TEXT, 10, 114 },
        { PaletteType::YELLOW_TEXT, 22, 122 }, { PaletteType::YELLOW_TEXT, 36, 130 }, { PaletteType::YELLOW_TEXT, 37, 0 },
        { PaletteType::WHITE_TEXT, 9, 0 },     { PaletteType::WHITE_TEXT, 10, 10 },   { PaletteType::WHITE_TEXT, 36, 36 },
        { PaletteType::WHITE_TEXT, 37, 0 },    { PaletteType::GRAY_TEXT, 10, 15 },    { PaletteType::GRAY_TEXT, 30, 35 },
        { PaletteType::GRAY_TEXT, 31, 36 },    { PaletteType::GRAY_TEXT, 36, 36 },    { PaletteType::GRAY_TEXT, 200, 0 },
        { PaletteType::RED, 0, 197 },          { PaletteType::RED, 10, 180 },         { PaletteType::GRAY, 0, 36 },
        { PaletteType::GRAY, 37, 10 },         { PaletteType::BROWN, 0, 50 },         { PaletteType::BROWN, 255, 42 },
        { PaletteType::TAN, 10, 198 },         { PaletteType::TAN, 255, 213 },        { PaletteType::NO_CYCLE, 214, 188 },
        { PaletteType::NO_CYCLE, 221, 118 },   { PaletteType::NO_CYCLE, 241, 69 },    { PaletteType::NO_CYCLE, 242, 242 },
        { PaletteType::MIRROR_IMAGE, 40, 37 }, { PaletteType::MIRROR_IMAGE, 50, 46 }, { PaletteType::MIRROR_IMAGE, 223, 222 },
        { PaletteType::MIRROR_IMAGE, 5, 5 },   { PaletteType::DARKENING, 9, 0 },      { PaletteType::DARKENING, 40, 46 },
        { PaletteType::DARKENING, 213, 213 },  { PaletteType::DARKENING, 216, 216 },  { PaletteType::DARKENING, 235, 81 },
        { PaletteType::DARKENING, 243, 245 },  { PaletteType::DARKENING, 246, 0 },
    };
    for ( const Case & c : cases ) {
        const Bytes & table = PAL::GetPalette( c.type );
        // Stops the test before a short table could be indexed out of bounds.
        ASSERT_EQ( table.size(), 256U );
        EXPECT_EQ( table[c.index], c.expected ) << "type " << int( c.type ) << " index " << c.index;
    }

    EXPECT_EQ( PAL::GetPalette( PaletteType::STANDARD ), identity() );
    // The types run from 0 to 10, so 11 is the first value past the end. Such values fall back to
    // the identity table.
    EXPECT_EQ( PAL::GetPalette( static_cast<PaletteType>( 11 ) ), identity() );
    EXPECT_EQ( PAL::GetPalette( static_cast<PaletteType>( 255 ) ), identity() );
}

TEST( RemapTables, HueTablesStayInsideTheirRampAndKeepIt )
{
    struct Case
    {
        PaletteType type;
        int first;
        int last;
        int fixedUpTo; // the indices first .. fixedUpTo map to themselves
    };
    // Where fixedUpTo equals last, applying the table twice is the same as applying it once: RED
    // sends 0 to 197, and 197 stays 197. TAN lacks this property, as only its first index is
    // fixed.
    const Case cases[] = { { PaletteType::RED, 179, 217, 217 },
                           { PaletteType::GRAY, 10, 36, 36 },
                           { PaletteType::BROWN, 37, 62, 62 },
                           { PaletteType::TAN, 198, 213, 198 } };

    for ( const Case & c : cases ) {
        const Bytes & table = PAL::GetPalette( c.type );
        for ( int i = 0; i < 256; ++i ) {
            EXPECT_GE( table[i], c.first ) << "type " << int( c.type ) << " index " << i;
            EXPECT_LE( table[i], c.last ) << "type " << int( c.type ) << " index " << i;
        }
        for ( int i = c.first; i <= c.fixedUpTo; ++i ) {
            EXPECT_EQ( table[i], i ) << "type " << int( c.type );
        }
    }
    // Only 198 of the tan ramp is its own colour.
    EXPECT_NE( PAL::GetPalette( PaletteType::TAN )[199], 199 );
}

TEST( RemapTables, CombineAppliesFirstThenSecond )
{
    const Bytes & gray = PAL::GetPalette( PaletteType::GRAY );
    const Bytes & red = PAL::GetPalette( PaletteType::RED );

    for ( int type = 0; type <= 10; ++type ) {
        const Bytes & table = PAL::GetPalette( static_cast<PaletteType>( type ) );
        // STANDARD as the second table must hand back the first one unchanged, for every type.
        EXPECT_EQ( PAL::CombinePalettes( table, PAL::GetPalette( PaletteType::STANDARD ) ), table ) << type;
    }

    const Bytes combined = PAL::CombinePalettes( gray, red );
    ASSERT_EQ( combined.size(), 256U );
    for ( int i = 0; i < 256; ++i ) {
        // The order matters: gray sends 0 to 36, so entry 0 is red[36], whereas the reverse order
        // would give gray[red[0]], which is gray[197].
        EXPECT_EQ( combined[i], red[gray[i]] );
    }

    // Either argument with a size other than 256 gives an empty table, so a caller has to check
    // for that before indexing.
    EXPECT_TRUE( PAL::CombinePalettes( Bytes( 255, 0 ), red ).empty() );
    EXPECT_TRUE( PAL::CombinePalettes( red, Bytes( 257, 0 ) ).empty() );
}

TEST( CyclingPalette, StepsRotateTheFourRanges )
{
    EXPECT_EQ( PAL::GetCyclingPalette( 0 ), identity() );
    EXPECT_EQ( PAL::GetCyclingPalette( 20 ), identity() );

    struct Case
    {
        uint32_t step;
        int index;
        int expected;
    };
    // The ranges 214-217, 218-221 and 238-241 go down by one index per step and wrap to their top,
    // while 231-235 goes up and wraps to its bottom. At step 5 the range of five is back at its
    // start, so 231 gives 231, but a range of four has gone one step past a full turn, so 214
    // gives 217 as at step 1.
    const Case cases[] = {
        { 1, 214, 217 }, { 1, 215, 214 }, { 1, 216, 215 }, { 1, 217, 216 }, { 1, 218, 221 }, { 1, 219, 218 },
        { 1, 231, 232 }, { 1, 234, 235 }, { 1, 235, 231 }, { 1, 238, 241 }, { 1, 241, 240 }, { 2, 214, 216 },
        { 2, 231, 233 }, { 4, 214, 214 }, { 4, 241, 241 }, { 4, 231, 235 }, { 5, 231, 231 }, { 5, 214, 217 },
    };
    for ( const Case & c : cases ) {
        const Bytes table = PAL::GetCyclingPalette( c.step );
        ASSERT_EQ( table.size(), 256U );
        EXPECT_EQ( table[c.index], c.expected ) << "step " << c.step << " index " << c.index;
    }

    // Everything outside the four ranges stays, at every step.
    for ( uint32_t step = 0; step < 20; ++step ) {
        const Bytes table = PAL::GetCyclingPalette( step );
        for ( int i = 0; i < 256; ++i ) {
            // 214 to 221 is two separate ranges of four, joined here only because they are
            // adjacent.
            const bool cycles = ( i >= 214 && i <= 221 ) || ( i >= 231 && i <= 235 ) || ( i >= 238 && i <= 241 );
            if ( !cycles ) {
                EXPECT_EQ( table[i], i ) << "step " << step;
            }
        }
        // Ranges of four and five come back together after 20 steps, their least common multiple,
        // so steps 0 to 19 cover every distinct table.
        EXPECT_EQ( table, PAL::GetCyclingPalette( step + 20 ) ) << step;
    }
}
