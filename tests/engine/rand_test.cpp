/*
 * Pins down the exact numbers the random module yields for a given seed, so that seeded results
 * stay reproducible. Expected values come from constants or from a standard generator with the
 * same seed, and are compared with range draws, shuffles and weighted queue picks. Draws without a
 * seed are checked only for their range or for keeping the same set of values. The deterministic
 * generator carries state: a draw moves its seed on first, so the order of calls in its test
 * matters.
 */
#include "rand.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

TEST( Rand, GeneratorIsTheStandardMersenneTwister )
{
    // 5489 is the default seed of std::mt19937, and the C++ standard fixes its 10000th output as
    // 4123659995. Skipping 9999 outputs makes the next call that one.
    Rand::Generator gen( 5489 );
    EXPECT_EQ( gen(), 3499211612u );
    EXPECT_EQ( gen(), 581869302u );

    Rand::Generator fresh( 5489 );
    fresh.discard( 9999 );
    EXPECT_EQ( fresh(), 4123659995u );
}

TEST( Rand, LazyGeneratorGivesTheOutputsOfTheStandardOne )
{
    // Past 624 outputs both twist a second and a third time.
    for ( const uint32_t seed : { 0u, 1u, 5489u, 0x80000000u, 0xFFFFFFFFu, 123456789u } ) {
        Rand::Generator standard( seed );
        Rand::LazyGenerator lazy( seed );
        for ( int output = 0; output < 1500; ++output ) {
            ASSERT_EQ( lazy(), static_cast<uint32_t>( standard() ) ) << "seed " << seed << ", output " << output;
        }
    }
}

TEST( Rand, SeededShuffleIsTheShuffleOfAStandardGenerator )
{
    for ( uint32_t seed = 0; seed < 300; ++seed ) {
        // Lengths 0 and 1 leave nothing to swap, and odd and even ones pair up their places
        // differently. 1400 values take about 700 draws, more than the 624 words of one twist.
        for ( const size_t count : { size_t{ 0 }, size_t{ 1 }, size_t{ 2 }, size_t{ 5 }, size_t{ 6 }, size_t{ 13 }, size_t{ 1400 } } ) {
            std::vector<int> shuffled( count );
            std::iota( shuffled.begin(), shuffled.end(), 0 );
            std::vector<int> expected = shuffled;

            Rand::ShuffleWithSeed( shuffled, seed );
            Rand::Generator gen( seed );
            Rand::ShuffleWithGen( expected, gen );
            ASSERT_EQ( shuffled, expected ) << "seed " << seed << ", " << count << " values";
        }
    }
}

TEST( Rand, ShufflesKnownInAdvanceAreTheSeededShuffles )
{
    // Lists of different lengths, an odd number of them, equal seeds, and a list long enough to
    // draw past the words seeded together.
    const std::vector<std::pair<size_t, uint32_t>> lists = { { 6, 10 }, { 9, 11 }, { 0, 3 }, { 2, 0xFFFFFFFF }, { 1400, 11 } };
    std::vector<std::vector<int>> shuffled;
    std::vector<std::vector<int>> expected;
    for ( const std::pair<size_t, uint32_t> & list : lists ) {
        std::vector<int> values( list.first );
        std::iota( values.begin(), values.end(), 0 );
        shuffled.push_back( values );
        Rand::Generator gen( list.second );
        Rand::ShuffleWithGen( values, gen );
        expected.push_back( values );
    }
    // Runs the first 5, 2, 1 and 0 lists as one batch. lists2 is a fresh copy each time because
    // the shuffle works in place through the pointers, and it must not grow while they are held.
    for ( const size_t count : { lists.size(), size_t{ 2 }, size_t{ 1 }, size_t{ 0 } } ) {
        std::vector<std::vector<int>> lists2 = shuffled;
        std::vector<std::pair<std::vector<int> *, uint32_t>> shuffles;
        for ( size_t i = 0; i < count; ++i ) {
            shuffles.emplace_back( &lists2[i], lists[i].second );
        }
        Rand::ShuffleWithSeeds( shuffles );
        for ( size_t i = 0; i < count; ++i ) {
            EXPECT_EQ( lists2[i], expected[i] ) << count << " lists, list " << i;
        }
    }
}

TEST( Rand, FullRangeReturnsTheRawOutput )
{
    for ( const uint32_t seed : { 0u, 1u, 5489u, 0xFFFFFFFFu } ) {
        Rand::Generator gen( seed );
        // The range holds 2^32 values, a count that wraps to 0 in 32 bits, so it cannot be a
        // divisor and the output is used as it is.
        EXPECT_EQ( Rand::GetWithSeed( 0, 0xFFFFFFFF, seed ), gen() ) << seed;
        EXPECT_EQ( Rand::GetWithSeed( 0xFFFFFFFF, 0, seed ), Rand::GetWithSeed( 0, 0xFFFFFFFF, seed ) ) << seed;
    }
}

TEST( Rand, RangeIsReducedByDivisionWithRejection )
{
    // 3499211612 is below 6 * 715827882, so it maps to 1 + 3499211612 / 715827882.
    EXPECT_EQ( Rand::GetWithSeed( 1, 6, 5489 ), 5u );
    EXPECT_EQ( Rand::GetWithSeed( 6, 1, 5489 ), 5u );

    // With 2^31 + 1 buckets the scaling is 1 and the limit 2^31 + 1: the first output,
    // 3499211612, is rejected and the second one, 581869302, is the result.
    EXPECT_EQ( Rand::GetWithSeed( 0, 0x80000000u, 5489 ), 581869302u );
    EXPECT_EQ( Rand::GetWithSeed( 10, 10 + 0x80000000u, 5489 ), 10 + 581869302u );

    for ( uint32_t seed = 0; seed < 200; ++seed ) {
        Rand::Generator gen( seed );
        const uint32_t first = static_cast<uint32_t>( gen() );
        const uint32_t scaling = 0xFFFFFFFFu / 6;
        // 6 * scaling is 4294967292; an output at or above it is rejected and redrawn, so the
        // first output alone then predicts nothing.
        if ( first < 6 * scaling ) {
            EXPECT_EQ( Rand::GetWithSeed( 1, 6, seed ), 1 + first / scaling ) << seed;
        }
        EXPECT_EQ( Rand::GetWithSeed( 100, 3, seed ), Rand::GetWithSeed( 3, 100, seed ) );
    }
}

TEST( Rand, EqualBoundsStillConsumeAnOutput )
{
    Rand::Generator gen( 5489 );
    // A single possible result still uses up 3499211612, so the next output is the second one.
    // Skipping the draw would shift everything drawn later from the same generator.
    EXPECT_EQ( Rand::GetWithGen( 3, 3, gen ), 3u );
    EXPECT_EQ( gen(), 581869302u );
}

TEST( Rand, FreeDrawsStayInTheRangeInEitherOrder )
{
    EXPECT_EQ( Rand::Get( 5, 5 ), 5u );

    std::set<uint32_t> seen;
    for ( int i = 0; i < 2000; ++i ) {
        const uint32_t value = Rand::Get( 7, 0 );
        ASSERT_LE( value, 7u );
        seen.insert( value );
    }
    EXPECT_EQ( seen.size(), 8u );
}

TEST( Rand, EachThreadOwnsItsGenerator )
{
    const Rand::Generator * mine = &Rand::CurrentThreadRandomDevice();
    const Rand::Generator * other = nullptr;
    std::thread worker( [&other]() { other = &Rand::CurrentThreadRandomDevice(); } );
    // The join makes sure the address is written before it is read. It is only compared, never
    // followed, since the worker has ended by then.
    worker.join();
    EXPECT_NE( mine, other );
    EXPECT_EQ( mine, &Rand::CurrentThreadRandomDevice() );
}

TEST( Rand, DeterministicGeneratorAdvancesTheSeedByOne )
{
    Rand::DeterministicRandomGenerator generator( 0 );
    const uint32_t first = generator.Get( 1, 6 );
    // The seed moves from 0 to 1 before the draw, so the result belongs to seed 1, not 0.
    EXPECT_EQ( first, Rand::GetWithSeed( 1, 6, 1 ) );
    EXPECT_EQ( generator.GetSeed(), 1u );

    Rand::DeterministicRandomGenerator again( 0 );
    EXPECT_EQ( again.Get( 1, 6 ), first );
    for ( int i = 0; i < 20; ++i ) {
        EXPECT_EQ( generator.Get( 0, 1000 ), again.Get( 0, 1000 ) );
    }

    // 0xFFFFFFFF plus one wraps, so the next draw uses seed 0.
    generator.UpdateSeed( 0xFFFFFFFF );
    EXPECT_EQ( generator.Get( 0, 0xFFFFFFFF ), Rand::GetWithSeed( 0, 0xFFFFFFFF, 0 ) );
    EXPECT_EQ( generator.GetSeed(), 0u );

    const std::vector<std::string> names = { "a", "b", "c" };
    // Addresses are compared, since the call returns a reference into the list itself; the index
    // 0..2 is drawn with seed 1.
    EXPECT_EQ( &generator.Get( names ), &names[Rand::GetWithSeed( 0, 2, 1 )] );
    EXPECT_EQ( generator.GetSeed(), 1u );
}

TEST( RandQueue, WeightsBecomePercentagesAndTheFirstEntryTakesZero )
{
    Rand::Queue queue( 4 );
    queue.Push( 7, 1 );
    queue.Push( 9, 3 );
    queue.Push( 11, 0 );
    // The entry of weight 0 is not stored. Weights 1 and 3 become 25 and 75 percent.
    EXPECT_EQ( queue.Size(), 2u );

    struct Case
    {
        uint32_t draw;
        int32_t value;
    };
    // The draw runs from 0 to 100 with both ends possible. Value 7 takes 0..25, which is 26
    // numbers, and value 9 takes 26..100, which is 75.
    const Case cases[] = { { 0, 7 }, { 25, 7 }, { 26, 9 }, { 100, 9 } };
    for ( const Case & c : cases ) {
        uint32_t total = 0;
        EXPECT_EQ( queue.Get( [&total, &c]( const uint32_t sum ) {
            total = sum;
            return c.draw;
        } ),
                   c.value )
            << c.draw;
        EXPECT_EQ( total, 100u );
    }

    Rand::Queue uneven;
    uneven.Push( 1, 1 );
    uneven.Push( 2, 1000 );
    uint32_t total = 0;
    EXPECT_EQ( uneven.Get( [&total]( const uint32_t sum ) {
        total = sum;
        return 0u;
    } ),
               1 );
    // Shares round down: 100 / 1001 is 0 and 100000 / 1001 is 99. An entry with a share of 0 still
    // wins on a draw of 0, while 1 already goes to the second entry.
    EXPECT_EQ( total, 99u );
    EXPECT_EQ( uneven.Get( []( uint32_t ) { return 1u; } ), 2 );

    Rand::Queue thirds;
    for ( int32_t value = 1; value <= 3; ++value ) {
        thirds.Push( value, 5 );
    }
    EXPECT_EQ( thirds.Get( [&total]( const uint32_t sum ) {
        total = sum;
        return sum;
    } ),
               3 );
    // Three shares of 33 add up to 99; the highest draw, the sum itself, lands on the last entry.
    EXPECT_EQ( total, 99u );
}

TEST( RandQueue, SeededPickRepeatsAndFreePickStaysInTheQueue )
{
    Rand::Queue queue;
    queue.Push( 7, 1 );
    queue.Push( 9, 3 );
    const uint32_t draw = Rand::GetWithSeed( 0, 100, 1234 );
    EXPECT_EQ( queue.GetWithSeed( 1234 ), draw <= 25 ? 7 : 9 );
    EXPECT_EQ( queue.GetWithSeed( 1234 ), draw <= 25 ? 7 : 9 );

    for ( int i = 0; i < 50; ++i ) {
        const int32_t value = queue.Get();
        EXPECT_TRUE( value == 7 || value == 9 );
    }
}

TEST( RandQueue, EmptyQueueGivesZeroWithAnErrorLine )
{
    Rand::Queue queue;
    // Capturing starts before the call because the line is written during it. The line also tells
    // this 0 apart from a stored value of 0.
    testing::internal::CaptureStderr();
    EXPECT_EQ( queue.Get(), 0 );
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE( log.find( "\tGet:  weight not found, return 0\n" ), std::string::npos ) << log;
}

TEST( RandShuffle, SeededShuffleRepeatsAndSwapsTwoPlacesPerDraw )
{
    std::vector<int> values( 50 );
    std::iota( values.begin(), values.end(), 0 );
    std::vector<int> first = values;
    std::vector<int> second = values;
    Rand::ShuffleWithSeed( first, 77 );
    Rand::ShuffleWithSeed( second, 77 );
    EXPECT_EQ( first, second );
    EXPECT_NE( first, values );
    std::sort( first.begin(), first.end() );
    EXPECT_EQ( first, values );

    for ( uint32_t seed = 0; seed < 20; ++seed ) {
        // Three elements: one draw over 0..5 picks the places of a[1] and a[2].
        std::vector<int> three = { 10, 11, 12 };
        std::vector<int> expected = three;
        const uint32_t x = Rand::GetWithSeed( 0, 5, seed );
        // With x = 5 the places are 5 / 3 = 1 and 5 % 3 = 2, so nothing moves; x = 0 gives {11,
        // 10, 12} and then {12, 10, 11}. The order of the swaps matters, as the second may move
        // what the first one placed.
        std::swap( expected[1], expected[x / 3] );
        std::swap( expected[2], expected[x % 3] );
        Rand::ShuffleWithSeed( three, seed );
        EXPECT_EQ( three, expected ) << seed;

        // Two elements: one draw over 0..1.
        std::vector<int> two = { 1, 2 };
        Rand::ShuffleWithSeed( two, seed );
        // A draw of 0 swaps the second element with the first; 1 swaps it with itself.
        EXPECT_EQ( two, Rand::GetWithSeed( 0, 1, seed ) == 0 ? ( std::vector<int>{ 2, 1 } ) : ( std::vector<int>{ 1, 2 } ) ) << seed;
    }

    std::vector<int> one = { 5 };
    Rand::ShuffleWithSeed( one, 3 );
    EXPECT_EQ( one, std::vector<int>{ 5 } );
    std::vector<int> none;
    Rand::ShuffleWithSeed( none, 3 );
    EXPECT_TRUE( none.empty() );
}

TEST( RandShuffle, LongListsAreShuffledRepeatably )
{
    // The last two of 70000 places have 69999 * 70000 combinations, about 4.9 billion, more than
    // one 32-bit draw can tell apart.
    std::vector<int> values( 70000 );
    std::iota( values.begin(), values.end(), 0 );
    std::vector<int> shuffled = values;
    Rand::ShuffleWithSeed( shuffled, 9 );

    std::vector<int> again = values;
    Rand::ShuffleWithSeed( again, 9 );
    EXPECT_EQ( shuffled, again );
    std::sort( shuffled.begin(), shuffled.end() );
    EXPECT_EQ( shuffled, values );

    std::vector<int> free = values;
    Rand::Shuffle( free );
    std::sort( free.begin(), free.end() );
    EXPECT_EQ( free, values );
}
