#include "monster.h"

#include <climits>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace {
    const std::set<int> levelOne{ 1, 2, 12, 13, 21, 30, 39, 48, 49, 58 };
    const std::set<int> levelTwo{ 3, 4, 5, 14, 15, 22, 23, 24, 25, 31, 40, 41, 50, 51, 59 };
    const std::set<int> levelThree{
        6, 7, 8, 9, 16, 17, 18, 19, 26, 27, 32, 33, 34, 42, 43, 44, 45, 52, 53, 54, 55, 60, 62, 63, 64, 65, 66
    };
    const std::set<int> levelFour{ 10, 11, 20, 28, 29, 35, 36, 37, 38, 46, 47, 56, 57, 61 };

    std::set<int> allCreatures()
    {
        std::set<int> ids;
        for ( int id = 1; id <= 66; ++id ) {
            ids.insert( id );
        }
        return ids;
    }

    // Enough draws that a member missing from the results would be a fault, not bad luck.
    std::set<int> drawn( const int draws, const int id )
    {
        std::set<int> ids;
        for ( int i = 0; i < draws; ++i ) {
            ids.insert( Monster( id ).GetID() );
        }
        return ids;
    }
} // namespace

TEST( Monster, KeepsCreatureIdsAndRefusesIdsBeyondThePlaceholders )
{
    struct Case
    {
        int id;
        int expected;
    };
    const Case cases[] = { { 0, 0 }, { 1, 1 }, { 66, 66 }, { -5, -5 }, { INT_MIN, INT_MIN }, { 72, 0 }, { 1000, 0 }, { INT_MAX, 0 } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Monster( c.id ).GetID(), c.expected ) << c.id;
    }
}

TEST( Monster, PlaceholdersBecomeACreatureOfTheirLevel )
{
    EXPECT_EQ( drawn( 1000, Monster::RANDOM_MONSTER_LEVEL_1 ), levelOne );
    EXPECT_EQ( drawn( 1500, Monster::RANDOM_MONSTER_LEVEL_2 ), levelTwo );
    EXPECT_EQ( drawn( 3000, Monster::RANDOM_MONSTER_LEVEL_3 ), levelThree );
    EXPECT_EQ( drawn( 1500, Monster::RANDOM_MONSTER_LEVEL_4 ), levelFour );
    EXPECT_EQ( drawn( 8000, Monster::RANDOM_MONSTER ), allCreatures() );
}

TEST( Monster, RandDrawsFromTheLevelsGroup )
{
    const std::map<Monster::LevelType, std::set<int>> groups{
        { Monster::LEVEL_1, levelOne }, { Monster::LEVEL_2, levelTwo }, { Monster::LEVEL_3, levelThree }, { Monster::LEVEL_4, levelFour }
    };
    for ( const auto & [level, group] : groups ) {
        for ( int i = 0; i < 200; ++i ) {
            EXPECT_EQ( group.count( Monster::Rand( level ).GetID() ), 1u ) << level;
        }
    }
    for ( int i = 0; i < 200; ++i ) {
        const int id = Monster::Rand( Monster::LEVEL_ANY ).GetID();
        EXPECT_GE( id, 1 );
        EXPECT_LE( id, 66 );
    }
    EXPECT_EQ( Monster::Rand( static_cast<Monster::LevelType>( 5 ) ).GetID(), Monster::UNKNOWN );
    EXPECT_EQ( Monster::Rand( static_cast<Monster::LevelType>( -1 ) ).GetID(), Monster::UNKNOWN );

    // The groups split the creatures between them.
    std::set<int> all;
    for ( const auto & entry : groups ) {
        all.insert( entry.second.begin(), entry.second.end() );
    }
    EXPECT_EQ( all, allCreatures() );
}

TEST( Monster, SpeedComesFromTheTable )
{
    struct Case
    {
        int id;
        uint32_t speed;
    };
    const Case cases[] = { { Monster::PEASANT, 2 },         { Monster::RANGER, 4 },
                           { Monster::CHAMPION, 7 },        { Monster::PHOENIX, 7 },
                           { Monster::EARTH_ELEMENTAL, 3 }, { Monster::FIRE_ELEMENTAL, 5 },
                           { Monster::UNKNOWN, 2 },         { -5, 2 } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Monster( c.id ).GetSpeed(), c.speed ) << c.id;
    }
}
