/*
 * Checks that a new computer opponent gets a random personality, and that this survives a stream
 * round trip as a single int.
 */
#include "ai.h"

#include <set>

#include <gtest/gtest.h>

#include "serialize.h"

TEST( AI, EachOpponentDrawsOneOfTheThreePersonalities )
{
    std::set<int> seen;
    // If the draws are even, 300 of them miss a given personality with chance (2/3)^300,
    // practically zero.
    for ( int i = 0; i < 300; ++i ) {
        const AI::Normal ai;
        seen.insert( ai.GetPersonality() );
    }
    EXPECT_EQ( seen, ( std::set<int>{ AI::WARRIOR, AI::BUILDER, AI::EXPLORER } ) );
}

TEST( AI, PersonalityIsSavedAsOneIntAndNamedByItsValue )
{
    struct Case
    {
        int personality;
        const char * name;
    };
    // Values outside 1 to 3 must load unchanged, not be clamped or rejected; only their name falls
    // back to "base".
    const Case cases[] = { { 1, "Warrior" }, { 2, "Builder" }, { 3, "Explorer" }, { 0, "base" }, { 4, "base" }, { -7, "base" } };
    for ( const Case & c : cases ) {
        StreamBuf stream;
        stream << c.personality;
        AI::Normal ai;
        AI::operator>>( stream, ai );
        EXPECT_FALSE( stream.fail() );
        // Nothing left over means loading took exactly one int, so the stream is empty for the
        // write below.
        EXPECT_EQ( stream.size(), 0u );
        EXPECT_EQ( ai.GetPersonality(), c.personality );
        EXPECT_EQ( ai.GetPersonalityString(), c.name );

        AI::operator<<( stream, ai );
        int written = 0;
        stream >> written;
        EXPECT_EQ( written, c.personality );
        EXPECT_EQ( stream.size(), 0u );
    }
}
