/*
 * Checks the bonuses that each difficulty level gives and the names of the levels. One table
 * drives all five bonus functions, and a generated catalogue shows which names are looked up for
 * translation. Levels outside the known range are part of both tests, because the functions answer
 * them with fallbacks.
 */
#include "difficulty.h"

#include <gtest/gtest.h>

#include "kit_translation.h"

TEST( Difficulty, BonusesOfEveryLevelAndOfUnknownLevels )
{
    struct Case
    {
        int level;
        int scouting;
        double gold;
        double growth;
        int movement;
        double retreat;
    };
    // Levels -1 and 5 lie just outside the range. They get factors of 1.0 and no extra scouting or
    // movement, but the retreat ratio of the easy level, 100 / 6.
    const Case cases[] = {
        { Difficulty::EASY, 0, 0.75, 1.0, 0, 100 / 6.0 },
        { Difficulty::NORMAL, 1, 1.0, 1.0, 0, 100 / 7.5 },
        { Difficulty::HARD, 2, 1.29, 1.2, 0, 100 / 8.5 },
        { Difficulty::EXPERT, 3, 1.45, 1.32, 75, 100 / 8.5 },
        { Difficulty::IMPOSSIBLE, 4, 1.6, 1.44, 75, 100 / 10.0 },
        { -1, 0, 1.0, 1.0, 0, 100 / 6.0 },
        { 5, 0, 1.0, 1.0, 0, 100 / 6.0 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Difficulty::GetScoutingBonus( c.level ), c.scouting ) << c.level;
        EXPECT_DOUBLE_EQ( Difficulty::GetGoldIncomeBonus( c.level ), c.gold ) << c.level;
        EXPECT_DOUBLE_EQ( Difficulty::GetUnitGrowthBonus( c.level ), c.growth ) << c.level;
        EXPECT_EQ( Difficulty::GetHeroMovementBonus( c.level ), c.movement ) << c.level;
        EXPECT_DOUBLE_EQ( Difficulty::GetAIRetreatRatio( c.level ), c.retreat ) << c.level;
    }
    // Written as plain decimals so that the ratio does not rest on the divisions in the table
    // alone; a whole-number division would give 16.
    EXPECT_DOUBLE_EQ( Difficulty::GetAIRetreatRatio( Difficulty::EASY ), 16.666666666666668 );
    EXPECT_DOUBLE_EQ( Difficulty::GetAIRetreatRatio( Difficulty::HARD ), 11.764705882352942 );
}

TEST( Difficulty, NamesUseTheirContextKeysAndUnknownIsNotTranslated )
{
    // "Unknown" is in the catalogue so that translating the fallback would be noticed.
    const kit::KeyCatalogue catalogue( "rules-difficulty", { "difficulty|Easy", "difficulty|Normal", "difficulty|Hard", "difficulty|Expert",
                                                             "difficulty|Impossible", "Unknown" } );
    if ( !catalogue.bound() ) {
        GTEST_SKIP() << "no catalogue compiler";
    }
    const char * keys[] = { "difficulty|Easy", "difficulty|Normal", "difficulty|Hard", "difficulty|Expert", "difficulty|Impossible" };
    // The level itself indexes the keys, so EASY must be 0 and the levels must follow each other
    // without gaps.
    for ( int level = Difficulty::EASY; level <= Difficulty::IMPOSSIBLE; ++level ) {
        EXPECT_EQ( Difficulty::String( level ), kit::KeyCatalogue::marked( keys[level] ) ) << level;
    }
    EXPECT_STREQ( Difficulty::String( 5 ), "Unknown" );
    EXPECT_STREQ( Difficulty::String( -1 ), "Unknown" );
}
