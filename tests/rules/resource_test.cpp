/*
 * Checks Funds, the seven resource amounts, and the Resource tables and random draw. Most Funds
 * tests build a value with the constructor, which takes ore first, and compare it through
 * storedAmounts, which lists wood first, so a mixed-up order shows at once. Limits are a recurring
 * theme: sums, products and conversions must stop at the 32-bit bounds instead of wrapping. The
 * Resource tests run each id through its tables and back, then try ids and indexes that belong to
 * no resource.
 */
#include "resource.h"

#include <array>
#include <climits>
#include <cstdint>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "kit_rules.h"
#include "kit_translation.h"
#include "monster_info.h"
#include "serialize.h"

namespace {
    // The seven amounts in storage order.
    std::array<int32_t, 7> storedAmounts( const Funds & funds )
    {
        return { funds.wood, funds.mercury, funds.ore, funds.sulfur, funds.crystal, funds.gems, funds.gold };
    }

    // The byte order has to be set before the amounts are written. The bytes are copied out
    // because the stream and its buffer end with this function.
    std::vector<uint8_t> writtenFunds( const Funds & funds )
    {
        StreamBuf stream;
        stream.setbigendian( true );
        stream << funds;
        return std::vector<uint8_t>( stream.data(), stream.data() + stream.size() );
    }

    using Amounts = std::array<int32_t, 7>;
} // namespace

TEST( Funds, ConstructorTakesOreFirstWhileTheRecordKeepsStorageOrder )
{
    // The second argument is wood, so the 10 must come first in the record although it was given
    // second.
    const Funds funds( 0, 10, 0, 0, 0, 0, 1000 );
    EXPECT_EQ( funds.wood, 10 );
    EXPECT_EQ( funds.gold, 1000 );
    EXPECT_EQ( writtenFunds( funds ), kit::fundsRecord( { 10, 0, 0, 0, 0, 0, 1000 } ) );

    // Ore, wood, mercury, sulfur, crystal, gems, gold in; wood, mercury, ore, ... out.
    const Funds distinct( 1, 2, 3, 4, 5, 6, -7 );
    EXPECT_EQ( storedAmounts( distinct ), ( Amounts{ 2, 3, 1, 4, 5, 6, -7 } ) );
    EXPECT_EQ( writtenFunds( distinct ), kit::fundsRecord( { 2, 3, 1, 4, 5, 6, -7 } ) );
    EXPECT_EQ( distinct.String(), "ore: 1, wood: 2, mercury: 3, sulfur: 4, crystal: 5, gems: 6, gold: -7" );

    // Reading needs the same byte order as writing; the round trip must give back all seven
    // amounts, the negative gold included.
    const std::vector<uint8_t> bytes = writtenFunds( distinct );
    StreamBuf in( bytes );
    in.setbigendian( true );
    Funds read;
    in >> read;
    EXPECT_FALSE( in.fail() );
    EXPECT_EQ( storedAmounts( read ), storedAmounts( distinct ) );
}

TEST( Funds, ShortRecordSetsTheFailBit )
{
    std::vector<uint8_t> bytes = kit::fundsRecord( { 1, 2, 3, 4, 5, 6, 7 } );
    // The cut falls at the end of the record, where gold lies. Wood is read first, so it is
    // already set when the stream fails.
    bytes.resize( bytes.size() - 1 );
    StreamBuf in( bytes );
    in.setbigendian( true );
    Funds read;
    in >> read;
    EXPECT_TRUE( in.fail() );
    EXPECT_EQ( read.wood, 1 );
}

TEST( Funds, SingleResourceConstructorsSetOnlyValidResources )
{
    EXPECT_EQ( storedAmounts( Funds( Resource::ORE, 5u ) ), ( Amounts{ 0, 0, 5, 0, 0, 0, 0 } ) );
    // 4000000000 is above INT32_MAX (2147483647) and must stop there, not turn negative.
    EXPECT_EQ( storedAmounts( Funds( Resource::GOLD, 4000000000u ) ), ( Amounts{ 0, 0, 0, 0, 0, 0, INT32_MAX } ) );
    EXPECT_EQ( storedAmounts( Funds( ResourceCount( Resource::GEMS, -3 ) ) ), ( Amounts{ 0, 0, 0, 0, 0, -3, 0 } ) );
    // Ids are single flags, as GetValidItems joins them with |. 3 and 65 have two bits set, and 0,
    // 128 and -1 name no resource, so every amount stays zero.
    for ( const int id : { 0, 3, 65, 128, -1 } ) {
        EXPECT_EQ( storedAmounts( Funds( id, 9u ) ), Amounts{} ) << id;
        EXPECT_EQ( storedAmounts( Funds( ResourceCount( id, 9 ) ) ), Amounts{} ) << id;
    }

    // The packed price widens without sign.
    const cost_t cost{ 65535, 255, 1, 2, 3, 4, 200 };
    // Gold comes first in the packed price and last in storage. 255 and 200 would turn negative if
    // a byte were widened with its sign, as would 65535 from two bytes.
    EXPECT_EQ( storedAmounts( Funds( cost ) ), ( Amounts{ 255, 1, 2, 3, 4, 200, 65535 } ) );
    // Starting from nines shows that assignment replaces every amount, with nothing added or left
    // over.
    Funds assigned( 9, 9, 9, 9, 9, 9, 9 );
    assigned = cost;
    EXPECT_EQ( storedAmounts( assigned ), storedAmounts( Funds( cost ) ) );
}

TEST( Funds, AccessByIdReadsAndWritesOnlyResources )
{
    Funds funds( 1, 2, 3, 4, 5, 6, 7 );
    const std::map<int, int32_t> expected{ { Resource::WOOD, 2 },   { Resource::MERCURY, 3 }, { Resource::ORE, 1 },
                                           { Resource::SULFUR, 4 }, { Resource::CRYSTAL, 5 }, { Resource::GEMS, 6 },
                                           { Resource::GOLD, 7 } };
    for ( const auto & entry : expected ) {
        EXPECT_EQ( funds.Get( entry.first ), entry.second ) << entry.first;
        // Has to stop the test on null, since the next line reads through the pointer.
        ASSERT_NE( funds.GetPtr( entry.first ), nullptr );
        EXPECT_EQ( *funds.GetPtr( entry.first ), entry.second );
    }
    // For an unknown id GetPtr gives null but Get gives 0, so Get alone cannot tell an unknown id
    // from an empty resource.
    for ( const int id : { 0, 3, 65, 127, -64 } ) {
        EXPECT_EQ( funds.GetPtr( id ), nullptr ) << id;
        EXPECT_EQ( funds.Get( id ), 0 ) << id;
    }
}

TEST( Funds, ArithmeticHoldsAtTheThirtyTwoBitLimits )
{
    const Funds small( 1, 2, 3, 4, 5, 6, 7 );
    EXPECT_EQ( storedAmounts( small + small ), ( Amounts{ 4, 6, 2, 8, 10, 12, 14 } ) );
    EXPECT_EQ( storedAmounts( small - small * 2 ), ( Amounts{ -2, -3, -1, -4, -5, -6, -7 } ) );

    // Ore is already full and gold has room for 5 of the 10 added, so both end exactly at
    // INT32_MAX.
    Funds rich( INT32_MAX, 0, 0, 0, 0, 0, INT32_MAX - 5 );
    rich += Funds( 1, 0, 0, 0, 0, 0, 10 );
    EXPECT_EQ( rich.ore, INT32_MAX );
    EXPECT_EQ( rich.gold, INT32_MAX );

    Funds poor( INT32_MIN, 0, 0, 0, 0, 0, 0 );
    // Ore would fall one below INT32_MIN and stays there. Taking away -1 wood from 0 gives 1.
    poor -= Funds( 1, -1, 0, 0, 0, 0, 0 );
    EXPECT_EQ( poor.ore, INT32_MIN );
    EXPECT_EQ( poor.wood, 1 );

    // A debt multiplied stays a debt.
    EXPECT_EQ( ( Funds( -3, 0, 0, 0, 0, 0, 0 ) * 4000000000u ).ore, INT32_MIN );
    // Zero times any amount clears it, so nothing of the old value may remain.
    EXPECT_EQ( storedAmounts( small * 0 ), Amounts{} );
}

TEST( Funds, HalfAMillionOfTheDearestCreatureCostsTheMostATreasuryHolds )
{
    // The creature whose price has the most gold.
    cost_t dearest{};
    for ( int id = 1; id <= 66; ++id ) {
        const cost_t & cost = norvane::getMonsterData( id ).generalStats.cost;
        // Strictly greater, so the first creature wins among equal gold prices.
        if ( cost.gold > dearest.gold ) {
            dearest = cost;
        }
    }
    // Makes sure the product really passes the limit, which takes a price of at least 4295 gold
    // (4295 * 500000 = 2147500000). With a cheaper creature the check on gold below would show no
    // clamping.
    ASSERT_GT( static_cast<uint64_t>( dearest.gold ) * 500000u, static_cast<uint64_t>( INT32_MAX ) );

    const Funds total = Funds( dearest ) * 500000u;
    EXPECT_EQ( total.gold, INT32_MAX );
    // Only the gold is cut off at the limit; an amount that fits is multiplied exactly.
    EXPECT_EQ( total.gems, dearest.gems * 500000 );

    Funds times( dearest );
    times *= 500000u;
    EXPECT_EQ( storedAmounts( times ), storedAmounts( total ) );

    // No treasury can pay it, not even the fullest one.
    const Funds fullest( INT32_MAX - 1, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX - 1 );
    // The clamped price is INT32_MAX gold and this treasury holds one less, so the comparison
    // still fails. Clamping must not make an overflowing price payable.
    EXPECT_FALSE( fullest >= total );
}

TEST( Funds, CanPayOnlyWhenEveryResourceSuffices )
{
    const Funds price( 3, 0, 0, 0, 0, 0, 1000 );
    EXPECT_TRUE( Funds( 3, 0, 0, 0, 0, 0, 1000 ) >= price );
    EXPECT_TRUE( Funds( 9, 9, 9, 9, 9, 9, 9999 ) >= price );
    // One ore short is enough to refuse, whatever the surplus elsewhere.
    EXPECT_FALSE( Funds( 2, 99, 99, 99, 99, 99, 99999 ) >= price );
    EXPECT_FALSE( Funds( 3, 0, 0, 0, 0, 0, 999 ) >= price );
    // A resource that costs nothing still takes part: -1 wood is below the 0 asked.
    EXPECT_FALSE( Funds( 3, -1, 0, 0, 0, 0, 1000 ) >= price );
}

TEST( Funds, LowestQuotientIsHowOftenACostCanBePaid )
{
    struct Case
    {
        const char * what;
        Funds held;
        Funds cost;
        int32_t expected;
    };
    // Each positive cost gives held / cost and the smallest quotient wins: 10 / 3 = 3 and 5000 /
    // 1000 = 5 give 3. Where the cost has no gold, the gold held takes part undivided, so 2 gold
    // beats 10 / 3. INT32_MIN / -1 does not fit in 32 bits and must give INT32_MAX.
    const Case cases[] = {
        { "gold and ore", Funds( 10, 0, 0, 0, 0, 0, 5000 ), Funds( 3, 0, 0, 0, 0, 0, 1000 ), 3 },
        { "ore only, gold to spare", Funds( 10, 0, 0, 0, 0, 0, 5000 ), Funds( 3, 0, 0, 0, 0, 0, 0 ), 3 },
        { "a cost without gold never beats the gold held", Funds( 10, 0, 0, 0, 0, 0, 2 ), Funds( 3, 0, 0, 0, 0, 0, 0 ), 2 },
        { "gold only", Funds( 0, 0, 0, 0, 0, 0, 999 ), Funds( 0, 0, 0, 0, 0, 0, 100 ), 9 },
        { "the scarcest resource decides", Funds( 9, 9, 9, 1, 9, 9, 9000 ), Funds( 1, 1, 1, 1, 1, 1, 1 ), 1 },
        { "each resource counts", Funds( 9, 9, 9, 9, 9, 0, 9000 ), Funds( 0, 0, 0, 0, 0, 1, 10 ), 0 },
        { "negative amounts in the cost are ignored", Funds( 0, 0, 0, 0, 0, 0, 50 ), Funds( -4, -1, 0, 0, 0, 0, 10 ), 5 },
        { "a debt gives a negative quotient", Funds( 0, 0, 0, 0, 0, 0, -50 ), Funds( 0, 0, 0, 0, 0, 0, 10 ), -5 },
        { "division truncates toward zero", Funds( 0, 0, 0, 0, 0, 0, -59 ), Funds( 0, 0, 0, 0, 0, 0, 10 ), -5 },
        { "the lowest amount over a negative gold price", Funds( 0, 0, 0, 0, 0, 0, INT32_MIN ), Funds( 0, 0, 0, 0, 0, 0, -1 ), INT32_MAX },
        { "nothing asked", Funds( 0, 0, 0, 0, 0, 0, 77 ), Funds(), 77 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( c.held.getLowestQuotient( c.cost ), c.expected ) << c.what;
    }
}

TEST( Funds, CountsTrimsAndResetsItsAmounts )
{
    // Leaves ore -3, wood 5 and gold -150. A debt counts as a valid item, since only a zero amount
    // is left out.
    Funds funds = Funds( 0, 5, 0, 0, 0, 0, 100 ) - Funds( 3, 0, 0, 0, 0, 0, 250 );
    EXPECT_EQ( funds.GetValidItems(), Resource::ORE | Resource::WOOD | Resource::GOLD );
    EXPECT_EQ( funds.GetValidItemsCount(), 3u );

    // Trim turns the debts into zeros in the object itself, so the next lines see only the wood.
    EXPECT_EQ( storedAmounts( funds.Trim() ), ( Amounts{ 5, 0, 0, 0, 0, 0, 0 } ) );
    EXPECT_EQ( funds.GetValidItems(), Resource::WOOD );
    EXPECT_EQ( funds.GetValidItemsCount(), 1u );

    EXPECT_EQ( storedAmounts( funds.Reset() ), Amounts{} );
    EXPECT_EQ( funds.GetValidItems(), 0 );
    EXPECT_EQ( funds.GetValidItemsCount(), 0u );
}

TEST( Resource, TablesOfNamesSpritesAndIcons )
{
    struct Case
    {
        int id;
        const char * name;
        uint32_t mapSprite;
        uint32_t icon;
    };
    // Map sprites are the odd numbers, 2 * icon + 1: gems have icon 5 and sprite 11. Both
    // directions are checked for each row.
    const Case cases[] = {
        { Resource::WOOD, "Wood", 1, 0 },     { Resource::MERCURY, "Mercury", 3, 1 }, { Resource::ORE, "Ore", 5, 2 },
        { Resource::SULFUR, "Sulfur", 7, 3 }, { Resource::CRYSTAL, "Crystal", 9, 4 }, { Resource::GEMS, "Gems", 11, 5 },
        { Resource::GOLD, "Gold", 13, 6 },
    };
    for ( const Case & c : cases ) {
        EXPECT_STREQ( Resource::String( c.id ), c.name );
        EXPECT_EQ( Resource::GetIndexSprite( c.id ), c.mapSprite );
        EXPECT_EQ( Resource::FromIndexSprite( c.mapSprite ), c.id );
        EXPECT_EQ( Resource::getIconIcnIndex( c.id ), c.icon );
        EXPECT_EQ( Resource::getResourceTypeFromIconIndex( c.icon ), c.id );
    }

    for ( const int id : { 0, 3, 65, 128, -1 } ) {
        EXPECT_STREQ( Resource::String( id ), "Unknown" ) << id;
        EXPECT_EQ( Resource::GetIndexSprite( id ), 0u ) << id;
        // The wood icon stands in for anything else.
        EXPECT_EQ( Resource::getIconIcnIndex( id ), 0u ) << id;
    }
    // Even numbers lie between the resource sprites, and 14 and up are past gold at 13; 0 means no
    // resource.
    for ( const uint32_t index : { 0u, 2u, 12u, 14u, 15u, 0xFFFFFFFFu } ) {
        EXPECT_EQ( Resource::FromIndexSprite( index ), 0 ) << index;
    }
    for ( const uint32_t index : { 7u, 64u, 0xFFFFFFFFu } ) {
        EXPECT_EQ( Resource::getResourceTypeFromIconIndex( index ), 0 ) << index;
    }
}

TEST( Resource, TextsAreTranslatedFromTheirKeys )
{
    // The whole text is the lookup key, so it has to match the program's own character for
    // character.
    const std::string description = "There are seven resources in Valdrath, used to build and improves castles, purchase troops and "
                                    "recruit heroes. Gold is the most common, "
                                    "required for virtually everything. Wood and ore are used for most buildings. Gems, Mercury, Sulfur "
                                    "and Crystal are rare magical resources "
                                    "used for the most powerful creatures and buildings.";
    const kit::KeyCatalogue catalogue( "rules-resource", { "Wood", "Gold", "Unknown", description } );
    if ( !catalogue.bound() ) {
        GTEST_SKIP() << "no catalogue compiler";
    }
    EXPECT_EQ( Resource::getDescription(), kit::KeyCatalogue::marked( description ) );
    EXPECT_EQ( Resource::String( Resource::GOLD ), kit::KeyCatalogue::marked( "Gold" ) );
    // The catalogue holds "Unknown" too, yet the name of an unknown id comes back unmarked, so it
    // is not translated.
    EXPECT_STREQ( Resource::String( 3 ), "Unknown" );
}

TEST( Resource, RandomResourceLeavesGoldOutUnlessAllowed )
{
    const int draws = 7000;
    std::map<int, int> withGold;
    std::map<int, int> withoutGold;
    for ( int i = 0; i < draws; ++i ) {
        ++withGold[Resource::Rand( true )];
        ++withoutGold[Resource::Rand( false )];
    }

    ASSERT_EQ( withGold.size(), 7u );
    ASSERT_EQ( withoutGold.size(), 6u );
    // Uses count because operator[] would insert the missing key.
    EXPECT_EQ( withoutGold.count( Resource::GOLD ), 0u );
    for ( const auto & entry : withGold ) {
        // Expected 1000; 250 is more than eight standard deviations.
        EXPECT_NEAR( entry.second, draws / 7, 250 ) << entry.first;
    }
    for ( const auto & entry : withoutGold ) {
        // 7000 / 6 is 1166 in whole numbers, and 250 is about eight standard deviations here as
        // well.
        EXPECT_NEAR( entry.second, draws / 6, 250 ) << entry.first;
    }
}
