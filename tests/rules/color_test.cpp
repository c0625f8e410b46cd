/*
 * Checks colours as bit masks, with one bit from 1 to 32 for each of the six: their slots, counts,
 * lists, conversion from plain numbers and names. Input that is no single colour falls back to
 * slot 6, Color::NONE or a fixed English word, depending on the function. The last test binds a
 * catalogue for the whole program and must reset it, or later tests would read German names.
 */
#include "color.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_files.h"
#include "kit_mo.h"
#include "translations.h"

TEST( Color, SlotOfEachValue )
{
    struct Case
    {
        int color;
        int index;
    };
    // The slot is the position of the bit, so 1 gives 0 and 32 gives 5. Mixed masks such as 3,
    // bits above 32 and negative numbers share slot 6.
    const Case cases[] = { { Color::BLUE, 0 },
                           { Color::GREEN, 1 },
                           { Color::RED, 2 },
                           { Color::YELLOW, 3 },
                           { Color::ORANGE, 4 },
                           { Color::PURPLE, 5 },
                           { 0, 6 },
                           { 3, 6 },
                           { 64, 6 },
                           { 128, 6 },
                           { -1, 6 } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Color::GetIndex( c.color ), c.index ) << c.color;
    }
}

TEST( Color, MasksCountAndListOnlyTheSixColours )
{
    EXPECT_EQ( Color::Count( 0xFF ), 6 );
    EXPECT_EQ( Color::Count( 0 ), 0 );
    // 0x29 is 32 + 8 + 1, hence three colours. In 0x30, which is 32 + 16, the lowest bit comes
    // first.
    EXPECT_EQ( Color::Count( 0x29 ), 3 );
    EXPECT_EQ( Color::GetFirst( 0x30 ), Color::ORANGE );
    EXPECT_EQ( Color::GetFirst( 64 ), Color::NONE );
    EXPECT_EQ( Color::GetFirst( 0xFF ), Color::BLUE );

    EXPECT_TRUE( Colors( 0 ).empty() );
    EXPECT_EQ( Colors( 0x29 ), ( std::vector<int32_t>{ 1, 8, 32 } ) );
    // Only bits from 64 upwards are set here, so nothing is listed.
    EXPECT_EQ( Colors( 0xFFC0 ), ( std::vector<int32_t>{} ) );
    EXPECT_EQ( Colors( Color::ALL ).size(), 6u );
}

TEST( Color, FromIntKeepsOnlySingleColours )
{
    for ( const int color : { 1, 2, 4, 8, 16, 32 } ) {
        EXPECT_EQ( Color::FromInt( color ), color );
    }
    // 3 and 63 hold valid colour bits, but more than one, so they are refused like 0.
    for ( const int value : { 0, 3, 63, 64, 128, -1 } ) {
        EXPECT_EQ( Color::FromInt( value ), Color::NONE ) << value;
    }
}

TEST( Color, Names )
{
    struct Case
    {
        int color;
        const char * name;
    };
    // A mixed mask is named like an empty one, whereas 128 has a word of its own.
    const Case cases[] = { { Color::BLUE, "Blue" }, { Color::PURPLE, "Purple" }, { 0, "None" }, { 3, "None" }, { 128, "Unknown" } };
    for ( const Case & c : cases ) {
        EXPECT_STREQ( Color::String( c.color ), c.name ) << c.color;
    }

    struct CodeCase
    {
        int code;
        const char * name;
    };
    // Codes count from 1 to 8 and are not masks: code 3 is one colour, while mask 3 is two.
    const CodeCase codes[] = { { 1, "Aqua" }, { 3, "Brown" }, { 8, "Red" }, { 0, "None" }, { 9, "None" }, { -1, "None" } };
    for ( const CodeCase & c : codes ) {
        EXPECT_STREQ( norvane::getBarrierColorName( c.code ), c.name ) << c.code;
        EXPECT_STREQ( norvane::getTentColorName( c.code ), c.name ) << c.code;
    }
}

TEST( Color, OnlyRealColourNamesAreTranslated )
{
    kit::RawMo catalogue;
    // "None" and "Unknown" have entries on purpose: a lookup of either fallback would return the
    // German word and fail below. The tent context has no entry, so its name stays "Blue" and does
    // not borrow "Blau".
    catalogue.pairs = { { "Blue", "Blau" }, { "None", "Keine" }, { "Unknown", "Unbekannt" }, { "barrier|Blue", "Blaue" } };
    const kit::TempDir folder;
    const std::string path = folder.file( "de.mo" );
    ASSERT_TRUE( kit::writeFile( path, catalogue.build() ) );
    ASSERT_TRUE( Translation::bindDomain( "de", path.c_str() ) );

    EXPECT_STREQ( Color::String( Color::BLUE ), "Blau" );
    EXPECT_STREQ( Color::String( 0 ), "None" );
    EXPECT_STREQ( Color::String( 128 ), "Unknown" );
    // Barrier and tent names have contexts of their own.
    EXPECT_STREQ( norvane::getBarrierColorName( 2 ), "Blaue" );
    EXPECT_STREQ( norvane::getTentColorName( 2 ), "Blue" );
    EXPECT_STREQ( norvane::getBarrierColorName( 0 ), "None" );

    Translation::reset();
}
