/*
 * Checks a Troop, a monster id paired with a count: the totals worked out from the two, their
 * limits for huge stacks, and the record they are saved as. Troops are mostly built from a
 * Monster. Ids that a Monster would not hold are brought in by reading a record through a
 * StreamBuf, the same route a saved game takes. The record is two big-endian words, the id and
 * then the count.
 */
#include "troop.h"

#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "kit_army.h"
#include "serialize.h"

namespace {
    // Writes the troop to a fresh big-endian stream and returns a copy of the bytes.
    std::vector<uint8_t> writtenTroop( const Troop & troop )
    {
        StreamBuf stream;
        stream.setbigendian( true );
        stream << troop;
        // Two pointers in the braces select the range constructor of the vector, since a pointer
        // cannot become a uint8_t element.
        return { stream.data(), stream.data() + stream.size() };
    }
} // namespace

TEST( Troop, ValidityStrengthAndTotals )
{
    const Troop peasants( Monster( Monster::PEASANT ), 10 );
    EXPECT_TRUE( peasants.isValid() );
    // 0.92 for one Peasant, times ten.
    EXPECT_NEAR( peasants.GetStrength(), 9.2, 1e-9 );
    EXPECT_EQ( peasants.GetHitPoints(), 10u );
    // The name follows the count: plural for ten, singular for one in the next line.
    EXPECT_STREQ( peasants.GetName(), "Peasants" );
    EXPECT_STREQ( Troop( Monster( Monster::PEASANT ), 1 ).GetName(), "Peasant" );

    // Nothing set, no real monster, or a count of zero: any one of these is enough to make a troop
    // empty.
    for ( const Troop & empty : { Troop(), Troop( Monster( Monster::UNKNOWN ), 5 ), Troop( Monster( Monster::PEASANT ), 0 ) } ) {
        EXPECT_FALSE( empty.isValid() );
        EXPECT_TRUE( empty.isEmpty() );
    }

    const Troop archers( Monster( Monster::ARCHER ), 3 );
    // Attack and shots describe one creature and are not multiplied by the count of three.
    EXPECT_EQ( archers.GetAttackString(), "5" );
    EXPECT_EQ( archers.GetShotString(), "12" );
    // The bonuses are added to attack and defense before the strength is worked out: 5 + 2 = 7 and
    // 3 + 1 = 4. The result for one Archer is then multiplied by the count.
    EXPECT_NEAR( archers.GetStrengthWithBonus( 2, 1 ), Monster( Monster::ARCHER ).GetMonsterStrength( 7, 4 ) * 3, 1e-9 );
}

TEST( Troop, PricesAndHitPointsOfHugeStacksDoNotWrap )
{
    // 500,000 Black Dragons cost 2,000,000,000 gold: near the 32-bit limit, exact.
    const Troop dragons( Monster( Monster::BLACK_DRAGON ), 500000 );
    EXPECT_EQ( dragons.GetCost().gold, 2000000000 );
    // Two sulfur for each dragon.
    EXPECT_EQ( dragons.GetCost().sulfur, 1000000 );
    // Twice as many would wrap a 32-bit price: the amount is held at the limit instead.
    EXPECT_EQ( Troop( Monster( Monster::BLACK_DRAGON ), 1000000 ).GetCost().gold, INT32_MAX );
    // 300 hit points times 20,000,000 is beyond 32 bits, so the total has to be carried in a wider
    // type.
    EXPECT_EQ( Troop( Monster( Monster::BLACK_DRAGON ), 20000000 ).GetHitPoints(), 6000000000u );
    // 500 gold for each of the three.
    EXPECT_EQ( Troop( Monster( Monster::GREEN_DRAGON ), 3 ).GetUpgradeCost().gold, 1500 );
}

TEST( Troop, SetResolvesPlaceholdersWhileSetMonsterKeepsThem )
{
    // A Monster cannot hold a placeholder, but a saved troop can.
    const std::vector<uint8_t> bytes = kit::troopRecord( Monster::RANDOM_MONSTER_LEVEL_1, 7 );
    StreamBuf stream( bytes );
    stream.setbigendian( true );
    Troop placeholder;
    stream >> placeholder;
    ASSERT_FALSE( stream.fail() );
    EXPECT_EQ( placeholder.GetID(), Monster::RANDOM_MONSTER_LEVEL_1 );

    Troop kept( Monster( Monster::PEASANT ), 3 );
    // SetMonster() takes over the id and nothing else: the count stays at 3 and does not become
    // the placeholder's 7.
    kept.SetMonster( placeholder );
    EXPECT_EQ( kept.GetID(), Monster::RANDOM_MONSTER_LEVEL_1 );
    EXPECT_EQ( kept.GetCount(), 3u );

    // The ids a level 1 placeholder may turn into. The choice is random, so the test asks for
    // membership and not for one id.
    const std::set<int> levelOne{ 1, 2, 12, 13, 21, 30, 39, 48, 49, 58 };
    Troop resolved;
    resolved.Set( placeholder );
    EXPECT_EQ( levelOne.count( resolved.GetID() ), 1u );
    EXPECT_EQ( resolved.GetCount(), 7u );

    // Every lookup with an id outside the table reads the empty row.
    const std::vector<uint8_t> strayBytes = kit::troopRecord( 100000, 2 );
    StreamBuf strayStream( strayBytes );
    strayStream.setbigendian( true );
    Troop stray;
    strayStream >> stray;
    // The troop keeps the stray id as it was read; just the lookups below fall back to the empty
    // row.
    EXPECT_EQ( stray.GetID(), 100000 );
    EXPECT_EQ( stray.GetHitPoints(), 0u );
    EXPECT_EQ( stray.GetStrength(), 0.0 );
    EXPECT_STREQ( stray.GetName(), "Unknown Monsters" );
}

TEST( Troop, RecordBytesAndDamagedRecords )
{
    // 0x26 is 38, the id of the Black Dragon, followed by the count of 3.
    EXPECT_EQ( writtenTroop( Troop( Monster( Monster::BLACK_DRAGON ), 3 ) ), ( std::vector<uint8_t>{ 0, 0, 0, 0x26, 0, 0, 0, 3 } ) );

    struct Case
    {
        std::vector<uint8_t> bytes;
        bool fails;
    };
    // The largest accepted count is 0x7FFFFFFF; one more sets the top bit and is refused. The last
    // record holds a whole id but just half of its count.
    const Case cases[] = { { kit::troopRecord( Monster::ARCHER, 0x7FFFFFFF ), false },
                           { kit::troopRecord( Monster::ARCHER, 0x80000000 ), true },
                           { kit::troopRecord( Monster::ARCHER, 0xFFFFFFFF ), true },
                           { { 0, 0, 0, 2, 0, 0 }, true } };
    for ( const Case & c : cases ) {
        // Differs from the records in both id and count, so a half-applied read would show. In the
        // short record the id can be read, and it still must not reach the troop.
        Troop troop( Monster( Monster::PEASANT ), 4 );
        StreamBuf stream( c.bytes.data(), c.bytes.size() );
        stream.setbigendian( true );
        stream >> troop;
        EXPECT_EQ( stream.fail(), c.fails );
        if ( c.fails ) {
            // A refused record leaves the troop as it was.
            EXPECT_EQ( troop.GetID(), Monster::PEASANT );
            EXPECT_EQ( troop.GetCount(), 4u );
        }
        else {
            EXPECT_EQ( troop.GetID(), Monster::ARCHER );
            EXPECT_EQ( troop.GetCount(), 0x7FFFFFFFu );
        }
    }
}
