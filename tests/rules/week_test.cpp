/*
 * Checks how weeks are drawn, named and serialized by comparing Week with an independent
 * calculation and with records built by the kit. expectedWeek turns the counters and a seed into a
 * type and a creature through seededDraw, and the first test runs Week::RandomWeek against it over
 * many seeds, collecting the results to prove coverage as well as equality. The last two tests
 * pass bytes through readWeek, which hands back the stream's failure state along with the week.
 */
#include "week.h"

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_rules.h"
#include "kit_translation.h"
#include "serialize.h"

namespace {
    // The order is part of the expectation: a draw from 1 to 30 picks an entry by position, so
    // swapping two entries would change which creature a seed gives.
    const std::vector<int32_t> monthMonsters{ 1,  2,  4,  6,  8,  12, 13, 15, 16, 18, 21, 22, 24, 26, 28,
                                              30, 31, 32, 33, 35, 39, 40, 41, 43, 44, 48, 49, 51, 53, 55 };
    const std::vector<int32_t> weekMonsters{ 1,  2,  3,  4,  5,  6,  7,  8,  9,  12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27,
                                             28, 30, 31, 32, 33, 34, 35, 39, 40, 41, 42, 43, 44, 45, 48, 49, 50, 51, 52, 53, 54, 55, 56 };

    // The seeded draw worked out from the standard generator alone.
    uint32_t seededDraw( const uint32_t from, const uint32_t to, const uint32_t seed )
    {
        std::mt19937 generator( seed );
        // Both ends are included. The range must not span all 32-bit values, or count would wrap
        // to 0 and the division below would have no result.
        const uint32_t count = to - from + 1;
        // Equal buckets keep the draw even. For 1 to 24 the count is 24 and the bucket 178956970,
        // so the last 16 values, from 4294967280 up, fit no bucket and are drawn again.
        const uint32_t bucket = UINT32_MAX / count;
        for ( ;; ) {
            const uint32_t value = generator();
            if ( value < count * bucket ) {
                return from + value / bucket;
            }
        }
    }

    Week expectedWeek( const uint32_t month, const uint32_t week, const bool isNewMonth, const uint32_t seed )
    {
        // These sums wrap modulo 2^32, as unsigned arithmetic guarantees. The different constants
        // give type and creature their own generator seeds, so neither draw uses up values of the
        // other.
        const uint32_t mixed = ( seed << 6 ) + ( seed >> 2 );
        const uint32_t typeSeed = seed ^ ( mixed + 0xA0472966u );
        const uint32_t monsterSeed = seed ^ ( mixed + 0x9E3BD190u );

        const uint32_t counter = isNewMonth ? month : week;
        // Counters 2, 5, 8 and so on belong to creatures: 2 + 1 divides by 3, while 3 + 1 leaves 1
        // and leads to a named type with monster 0.
        if ( ( counter + 1 ) % 3 != 0 ) {
            return { static_cast<int32_t>( seededDraw( isNewMonth ? 1 : 2, 24, typeSeed ) ), 0 };
        }
        const std::vector<int32_t> & monsters = isNewMonth ? monthMonsters : weekMonsters;
        // The draw starts at 1, so 1 comes off to reach index 0; the highest draw, 30 for months
        // or 47 for weeks, lands on the last entry.
        return { 25, monsters[seededDraw( 1, static_cast<uint32_t>( monsters.size() ), monsterSeed ) - 1] };
    }

    Week readWeek( const std::vector<uint8_t> & bytes, bool & failed )
    {
        StreamBuf in( bytes );
        in.setbigendian( true );
        // Starting from ANT rather than UNNAMED means that a failed read which left the week
        // untouched would be noticed by the damaged record test.
        Week week( Week::ANT, 0 );
        in >> week;
        failed = in.fail();
        return week;
    }

} // namespace

TEST( Week, SeededChoiceMatchesTheStandardGeneratorAndPlagueStrikesOnlyMonths )
{
    std::set<int32_t> monthTypes;
    std::set<int32_t> weekTypes;
    std::set<int32_t> monthCreatures;
    std::set<int32_t> weekCreatures;
    for ( uint32_t seed = 0; seed < 3000; ++seed ) {
        // Seeds of every size, so the shifted and added parts wrap too.
        const uint32_t s = seed * 2654435761u;
        // Counters 2 and 5 are the creature ones, so months and weeks each get 6000 creature
        // draws, plenty for the full lists to turn up in the sets.
        for ( uint32_t counter = 0; counter < 6; ++counter ) {
            for ( const bool isNewMonth : { true, false } ) {
                const Week week = Week::RandomWeek( counter, counter, isNewMonth, s );
                const Week expected = expectedWeek( counter, counter, isNewMonth, s );
                ASSERT_EQ( week.GetType(), expected.GetType() ) << s << " " << counter << " " << isNewMonth;
                ASSERT_EQ( week.GetMonster(), expected.GetMonster() ) << s << " " << counter << " " << isNewMonth;

                const bool creaturePeriod = ( counter + 1 ) % 3 == 0;
                EXPECT_EQ( week.GetType() == Week::MONSTERS, creaturePeriod );
                ( isNewMonth ? monthTypes : weekTypes ).insert( week.GetType() );
                if ( creaturePeriod ) {
                    ( isNewMonth ? monthCreatures : weekCreatures ).insert( week.GetMonster() );
                }
                else {
                    EXPECT_EQ( week.GetMonster(), 0 );
                }
            }
        }
    }

    // Plague and every named type appear among months; weeks never see plague.
    EXPECT_EQ( monthTypes.size(), 25u );
    EXPECT_EQ( monthTypes.count( Week::PLAGUE ), 1u );
    // Draws from 2 to 24 give 23 named types, and MONSTERS makes 24; months also draw 1, hence
    // their 25.
    EXPECT_EQ( weekTypes.size(), 24u );
    EXPECT_EQ( weekTypes.count( Week::PLAGUE ), 0u );
    EXPECT_EQ( monthCreatures, std::set<int32_t>( monthMonsters.begin(), monthMonsters.end() ) );
    EXPECT_EQ( weekCreatures, std::set<int32_t>( weekMonsters.begin(), weekMonsters.end() ) );
}

TEST( Week, TheWeekAndTheMonthCountersEachDecideTheirOwnKind )
{
    // A new month looks only at the month counter, a new week only at the week counter.
    EXPECT_EQ( Week::RandomWeek( 2, 0, true, 77 ).GetType(), Week::MONSTERS );
    // The unused counter holds 2, which would give a creature period, so mixing up the first two
    // arguments would show here.
    EXPECT_NE( Week::RandomWeek( 0, 2, true, 77 ).GetType(), Week::MONSTERS );
    EXPECT_EQ( Week::RandomWeek( 0, 5, false, 77 ).GetType(), Week::MONSTERS );
    EXPECT_NE( Week::RandomWeek( 5, 0, false, 77 ).GetType(), Week::MONSTERS );
}

TEST( Week, NamesUseTheirKeysTheCreatureOrUnnamed )
{
    const std::vector<std::string> keys{ "week|PLAGUE",    "week|Ant",       "week|Grasshopper", "week|Dragonfly", "week|Spider",
                                         "week|Butterfly", "week|Bumblebee", "week|Locust",      "week|Earthworm", "week|Hornet",
                                         "week|Beetle",    "week|Squirrel",  "week|Rabbit",      "week|Gopher",    "week|Badger",
                                         "week|Eagle",     "week|Weasel",    "week|Raven",       "week|Mongoose",  "week|Aardvark",
                                         "week|Lizard",    "week|Tortoise",  "week|Hedgehog",    "week|Condor" };
    std::vector<std::string> catalogueKeys = keys;
    // "Unnamed" gets a catalogue entry too, so the plain comparisons at the end prove that this
    // name comes back untranslated.
    catalogueKeys.insert( catalogueKeys.end(), { "Wolf", "Unknown Monster", "Unnamed" } );
    const kit::KeyCatalogue catalogue( "rules-week", catalogueKeys );
    if ( !catalogue.bound() ) {
        GTEST_SKIP() << "no catalogue compiler";
    }

    for ( int32_t type = Week::PLAGUE; type <= Week::CONDOR; ++type ) {
        // Types count from 1 with the plague, so type 24, the condor, uses keys[23].
        EXPECT_EQ( Week( type, 0 ).GetName(), kit::KeyCatalogue::marked( keys[static_cast<size_t>( type - 1 )] ) ) << type;
    }
    EXPECT_EQ( Week( Week::MONSTERS, 15 ).GetName(), kit::KeyCatalogue::marked( "Wolf" ) );
    EXPECT_EQ( Week( Week::MONSTERS, 0 ).GetName(), kit::KeyCatalogue::marked( "Unknown Monster" ) );
    EXPECT_EQ( Week( Week::MONSTERS, 5000 ).GetName(), kit::KeyCatalogue::marked( "Unknown Monster" ) );
    EXPECT_STREQ( Week( Week::UNNAMED, 0 ).GetName(), "Unnamed" );
    // Creature 15 is the Wolf under MONSTERS, but a type outside the table ignores it.
    EXPECT_STREQ( Week( 26, 15 ).GetName(), "Unnamed" );
    EXPECT_STREQ( Week( -1, 0 ).GetName(), "Unnamed" );
}

TEST( Week, RecordIsTypeThenMonster )
{
    StreamBuf out;
    out.setbigendian( true );
    out << Week( Week::MONSTERS, 49 );
    EXPECT_EQ( std::vector<uint8_t>( out.data(), out.data() + out.size() ), kit::weekRecord( 25, 49 ) );

    // Starts as true so that the false expected below has to come from readWeek.
    bool failed = true;
    const Week read = readWeek( kit::weekRecord( 25, 49 ), failed );
    EXPECT_FALSE( failed );
    EXPECT_EQ( read.GetType(), Week::MONSTERS );
    EXPECT_EQ( read.GetMonster(), 49 );
}

TEST( Week, DamagedRecordsFailAndReadAsAnUnnamedWeek )
{
    struct Case
    {
        const char * what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> shortRecord = kit::weekRecord( Week::ANT, 0 );
    shortRecord.pop_back();
    const Case cases[] = {
        { "type past the table", kit::weekRecord( 26, 0 ) },
        { "negative type", kit::weekRecord( -1, 0 ) },
        { "monster past the creatures", kit::weekRecord( 25, 67 ) },
        { "negative monster", kit::weekRecord( 25, -5 ) },
        { "huge monster", kit::weekRecord( 25, INT32_MAX ) },
        { "short record", shortRecord },
        { "nothing", {} },
    };
    for ( const Case & c : cases ) {
        bool failed = false;
        // Each capture has to be ended by GetCapturedStderr before the next pass, as the framework
        // allows one at a time. The text itself is dropped.
        testing::internal::CaptureStderr();
        const Week read = readWeek( c.bytes, failed );
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE( failed ) << c.what;
        EXPECT_EQ( read.GetType(), Week::UNNAMED ) << c.what;
        EXPECT_EQ( read.GetMonster(), 0 ) << c.what;
    }
}
