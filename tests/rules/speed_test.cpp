/*
 * Checks the names of the speed grades and how Slow and Haste change a grade. The naming test
 * needs a bound catalogue and is skipped without one. The other test compares four functions with
 * one fixed table and needs no setup.
 */
#include "speed.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_translation.h"

TEST( Speed, NamesAreTranslatedWithTheirContextAndOtherGradesAreUnknown )
{
    const std::vector<std::string> keys{ "speed|Standing", "speed|Crawling",  "speed|Very Slow",  "speed|Slow",    "speed|Average",
                                         "speed|Fast",     "speed|Very Fast", "speed|Ultra Fast", "speed|Blazing", "speed|Instant" };
    // "Unknown" is in the catalogue so that a translated fallback would show.
    std::vector<std::string> catalogueKeys = keys;
    catalogueKeys.emplace_back( "Unknown" );
    const kit::KeyCatalogue catalogue( "rules-speed", catalogueKeys );
    if ( !catalogue.bound() ) {
        GTEST_SKIP() << "no catalogue compiler";
    }

    // The grade itself is the index into keys, so that list must keep the order of the enum and
    // grow with it.
    for ( int speed = Speed::STANDING; speed <= Speed::INSTANT; ++speed ) {
        EXPECT_EQ( Speed::String( speed ), kit::KeyCatalogue::marked( keys[static_cast<size_t>( speed )] ) ) << speed;
    }
    for ( const int speed : { -1, 10, 100 } ) {
        EXPECT_STREQ( Speed::String( speed ), "Unknown" ) << speed;
    }
}

TEST( Speed, SlowAndHasteFollowTheSpellTable )
{
    struct Case
    {
        int speed;
        int slow;
        int fast;
        // Haste adds its 2 grades without a limit; Slow has no amount and uses the table.
        int hasted;
    };
    // Slow halves and rounds up, so 7 becomes 4. Grade 8 separates the two fast functions: one
    // stops at 9, the other gives 8 + 2 = 10.
    const Case cases[] = {
        { -1, 0, 0, 1 }, { 0, 0, 0, 2 }, { 1, 1, 3, 3 }, { 2, 1, 4, 4 },  { 3, 2, 5, 5 },  { 4, 2, 6, 6 },
        { 5, 3, 7, 7 },  { 6, 3, 8, 8 }, { 7, 4, 9, 9 }, { 8, 4, 9, 10 }, { 9, 5, 9, 11 }, { 10, 0, 0, 12 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Speed::GetOriginalSlow( c.speed ), c.slow ) << c.speed;
        EXPECT_EQ( Speed::GetOriginalFast( c.speed ), c.fast ) << c.speed;
        EXPECT_EQ( Speed::GetSlowSpeedFromSpell( c.speed ), c.slow ) << c.speed;
        EXPECT_EQ( Speed::GetHasteSpeedFromSpell( c.speed ), c.hasted ) << c.speed;
    }
}
