#include "race.h"

#include <map>

#include <gtest/gtest.h>

TEST( Race, NamesOfRacesAndNeutralForEverythingElse )
{
    struct Case
    {
        int race;
        const char * name;
    };
    const Case cases[] = {
        { Race::KNIGHT, "Knight" },
        { Race::BARBARIAN, "Barbarian" },
        { Race::SORCERESS, "Sorceress" },
        { Race::WARLOCK, "Warlock" },
        { Race::WIZARD, "Wizard" },
        { Race::NECROMANCER, "Necromancer" },
        { Race::MULTI, "Multi" },
        { Race::RANDOM, "Random" },
        { Race::NONE, "Neutral" },
        { 3, "Neutral" },
        { 256, "Neutral" },
        { -1, "Neutral" },
    };
    for ( const Case & c : cases ) {
        EXPECT_STREQ( Race::String( c.race ), c.name ) << c.race;
    }
}

TEST( Race, RandomRaceIsOneOfTheSixFactionsEquallyOften )
{
    std::map<int, int> counts;
    const int draws = 6000;
    for ( int i = 0; i < draws; ++i ) {
        ++counts[Race::Rand()];
    }
    ASSERT_EQ( counts.size(), 6u );
    for ( const int race : { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER } ) {
        // Expected 1000 each; 250 is more than seven standard deviations.
        EXPECT_NEAR( counts[race], draws / 6, 250 ) << race;
    }
}
