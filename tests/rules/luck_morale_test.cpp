/*
 * Checks the names and descriptions of luck and morale levels from -3 to 3, and the clamping that
 * brings any sum into that range. Names and descriptions do not clamp by themselves, so a sum has
 * to pass through Normalize first or it is shown as "Unknown". A generated catalogue holds all the
 * keys and marks its translations, which tells a translated text from a plain one.
 */
#include "luck_morale.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_translation.h"

namespace {
    // Ordered from level -3 to 3, since the test finds a key at index level + 3. The part before
    // the bar is the context, which keeps "luck|Awful" apart from "morale|Awful".
    const std::array<std::string, 7> luckKeys{ "luck|Cursed", "luck|Awful", "luck|Bad",  "luck|Normal",
                                               "luck|Good",   "luck|Great", "luck|Irish" };
    const std::array<std::string, 7> moraleKeys{ "morale|Treason", "morale|Awful", "morale|Poor",  "morale|Normal",
                                                 "morale|Good",    "morale|Great", "morale|Blood!" };

    // Descriptions are looked up by their full English text without a context, so these must match
    // the game's wording exactly.
    const std::string badLuck = "Bad luck sometimes falls on your armies in combat, causing their attacks to only do half damage.";
    const std::string neutralLuck = "Neutral luck means your armies will never get lucky or unlucky attacks on the enemy.";
    const std::string goodLuck = "Good luck sometimes lets your armies get lucky attacks (double strength) in combat.";
    const std::string badMorale = "Bad morale may cause your armies to freeze in combat.";
    const std::string neutralMorale = "Neutral morale means your armies will never be blessed with extra attacks or freeze in combat.";
    const std::string goodMorale = "Good morale may give your armies extra attacks in combat.";
} // namespace

TEST( LuckMorale, LevelsHaveTheirKeysAndTextsAndOthersAreUnknown )
{
    std::vector<std::string> keys( luckKeys.begin(), luckKeys.end() );
    keys.insert( keys.end(), moraleKeys.begin(), moraleKeys.end() );
    // "Unknown" gets an entry as well, so a fallback that was looked up would come back marked and
    // fail the plain comparison.
    keys.insert( keys.end(), { badLuck, neutralLuck, goodLuck, badMorale, neutralMorale, goodMorale, "Unknown" } );
    const kit::KeyCatalogue catalogue( "rules-luck-morale", keys );
    if ( !catalogue.bound() ) {
        GTEST_SKIP() << "no catalogue compiler";
    }

    for ( int level = -3; level <= 3; ++level ) {
        // Level -3 becomes row 0, level 0 row 3 and level 3 row 6.
        const size_t row = static_cast<size_t>( level + 3 );
        EXPECT_EQ( Luck::String( level ), kit::KeyCatalogue::marked( luckKeys[row] ) ) << level;
        EXPECT_EQ( Morale::String( level ), kit::KeyCatalogue::marked( moraleKeys[row] ) ) << level;

        // Only the sign chooses the description: -1 and -3 share one text, and 0 has its own.
        const std::string & luckText = level < 0 ? badLuck : level == 0 ? neutralLuck : goodLuck;
        const std::string & moraleText = level < 0 ? badMorale : level == 0 ? neutralMorale : goodMorale;
        EXPECT_EQ( Luck::Description( level ), kit::KeyCatalogue::marked( luckText ) ) << level;
        EXPECT_EQ( Morale::Description( level ), kit::KeyCatalogue::marked( moraleText ) ) << level;
    }

    // The fallback is never translated, and an unclamped sum has no name.
    for ( const int level : { -4, 4, 5, -100 } ) {
        EXPECT_STREQ( Luck::String( level ), "Unknown" ) << level;
        EXPECT_STREQ( Morale::String( level ), "Unknown" ) << level;
        EXPECT_STREQ( Luck::Description( level ), "Unknown" ) << level;
        EXPECT_STREQ( Morale::Description( level ), "Unknown" ) << level;
    }
    // The sum 4 has no name, but clamped to 3 it gets that of the highest level.
    EXPECT_EQ( Morale::String( Morale::Normalize( 4 ) ), kit::KeyCatalogue::marked( "morale|Blood!" ) );
}

TEST( LuckMorale, NormalizeClampsSumsToThreeEitherWay )
{
    struct Case
    {
        int level;
        int expected;
    };
    // 4 and -4 are the first sums to be changed, while 3 and -3 stay as they are.
    const Case cases[] = { { 7, 3 }, { 4, 3 }, { 3, 3 }, { 1, 1 }, { 0, 0 }, { -2, -2 }, { -3, -3 }, { -4, -3 }, { -10, -3 } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Luck::Normalize( c.level ), c.expected ) << c.level;
        EXPECT_EQ( Morale::Normalize( c.level ), c.expected ) << c.level;
    }
}
