/*
 * Checks the race helpers with two kinds of input: the named races and numbers that are none of
 * them. Names are compared first as plain English, then through a catalogue bound by
 * kit::KeyCatalogue, which shows the key each text is looked up with. The random draw is judged by
 * its counts, and the table column by its order.
 */
#include "race.h"

#include <initializer_list>
#include <map>

#include <gtest/gtest.h>

#include "kit_translation.h"

TEST( Race, NamesOfRacesAndNeutralForEverythingElse )
{
    struct Case
    {
        int race;
        const char * name;
    };
    // 3, 256 and -1 are no race, and they must share the text of NONE instead of failing.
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
    // A stray value would add a seventh key here. Stopping at once also matters because
    // counts[race] below inserts a zero for a missing race.
    ASSERT_EQ( counts.size(), 6u );
    for ( const int race : { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER } ) {
        // Expected 1000 each; 250 is more than seven standard deviations.
        EXPECT_NEAR( counts[race], draws / 6, 250 ) << race;
    }
}

TEST( Race, NamesUseTheirTranslationKeysWithContexts )
{
    const kit::KeyCatalogue catalogue(
        "rules-race", { "race|Neutral", "Knight", "Barbarian", "Sorceress", "Warlock", "Wizard", "Necromancer", "Multi", "race|Random" } );
    if ( !catalogue.bound() ) {
        GTEST_SKIP() << "no catalogue compiler";
    }
    EXPECT_EQ( Race::String( Race::NONE ), kit::KeyCatalogue::marked( "race|Neutral" ) );
    // An unknown number takes the same key as NONE, context included.
    EXPECT_EQ( Race::String( 3 ), kit::KeyCatalogue::marked( "race|Neutral" ) );
    EXPECT_EQ( Race::String( Race::RANDOM ), kit::KeyCatalogue::marked( "race|Random" ) );
    EXPECT_EQ( Race::String( Race::MULTI ), kit::KeyCatalogue::marked( "Multi" ) );
    EXPECT_EQ( Race::String( Race::NECROMANCER ), kit::KeyCatalogue::marked( "Necromancer" ) );
}

TEST( Race, TableColumnsRunFromKnightToNecromancerAndNothingElseHasOne )
{
    // The position in this array is the expected column: Knight 0, Necromancer 5.
    const int factions[] = { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER };
    for ( int column = 0; column < 6; ++column ) {
        EXPECT_EQ( Race::TableColumn( factions[column] ), column );
    }
    // Two races joined by | have no column either; -1 means none.
    for ( const int other : std::initializer_list<int>{ Race::NONE, Race::MULTI, Race::RANDOM, Race::KNIGHT | Race::WIZARD, -1 } ) {
        EXPECT_EQ( Race::TableColumn( other ), -1 ) << other;
    }
}
