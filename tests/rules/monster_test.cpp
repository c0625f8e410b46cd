/*
 * Checks the rules of creatures through the public calls of Monster: ids and random draws, speeds,
 * dwellings, upgrades, strength and stack sizes. The four level sets are the shared reference: the
 * placeholder test compares them with what drawn() collects over many draws, and the Rand() test
 * checks single draws and their union against them. Several tests walk a local table of Case rows
 * and stream the row's key into the assertion, so a failure names its input. The last test changes
 * the program-wide Settings and therefore keeps the old difficulty and game type first.
 */
#include "monster.h"

#include <climits>
#include <cstdint>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "difficulty.h"
#include "race.h"
#include "resource.h"
#include "settings.h"
#include "spell.h"

namespace {
    // The ids are written out here instead of being asked of Monster, so a creature that changes
    // its level has to be moved by hand between these sets. Their sizes are 10, 15, 27 and 14,
    // which makes 66; since their union is checked to be 1 to 66, no id can stand in two of them.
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
            // A new Monster for each pass makes each pass a draw of its own. The set drops
            // repeats, so callers compare which creatures turned up, not how often.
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
    // The refusal works upwards only: 72, 1000 and INT_MAX become 0, while -5 and INT_MIN are kept
    // as given. Code that uses GetID() as a table index therefore needs its own lower bound.
    const Case cases[] = { { 0, 0 }, { 1, 1 }, { 66, 66 }, { -5, -5 }, { INT_MIN, INT_MIN }, { 72, 0 }, { 1000, 0 }, { INT_MAX, 0 } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Monster( c.id ).GetID(), c.expected ) << c.id;
    }
}

TEST( Monster, PlaceholdersBecomeACreatureOfTheirLevel )
{
    // Equality fails both for a stranger in the results and for a member that never came up. If
    // the 10 creatures of level 1 are equally likely, a given one is missed in 1000 draws with a
    // chance of 0.9^1000, about 10^-46. A larger group needs more draws to stay that certain.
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
        // These 200 draws only show that no draw leaves its group; that every member can come up
        // is left to the placeholder test.
        for ( int i = 0; i < 200; ++i ) {
            EXPECT_EQ( group.count( Monster::Rand( level ).GetID() ), 1u ) << level;
        }
    }
    for ( int i = 0; i < 200; ++i ) {
        const int id = Monster::Rand( Monster::LEVEL_ANY ).GetID();
        EXPECT_GE( id, 1 );
        EXPECT_LE( id, 66 );
    }
    // A level may arrive as a cast number. 5 and -1 must give UNKNOWN, not a draw from some
    // neighbouring group.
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
    // The last two rows hold the fallback: a negative id, which the constructor keeps, is answered
    // with the same speed 2 as UNKNOWN.
    const Case cases[] = { { Monster::PEASANT, 2 },         { Monster::RANGER, 4 },
                           { Monster::CHAMPION, 7 },        { Monster::PHOENIX, 7 },
                           { Monster::EARTH_ELEMENTAL, 3 }, { Monster::FIRE_ELEMENTAL, 5 },
                           { Monster::UNKNOWN, 2 },         { -5, 2 } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Monster( c.id ).GetSpeed(), c.speed ) << c.id;
    }
}

TEST( Monster, SpellsAndDwellingsGiveTheirCreatures )
{
    EXPECT_EQ( Monster( Spell( Spell::SUMMON_EARTH_ELEMENTAL ) ).GetID(), Monster::EARTH_ELEMENTAL );
    EXPECT_EQ( Monster( Spell( Spell::SET_WATER_GUARDIAN ) ).GetID(), Monster::WATER_ELEMENTAL );
    EXPECT_EQ( Monster( Spell( Spell::HAUNT ) ).GetID(), Monster::GHOST );
    // A spell that brings no creature gives UNKNOWN, so a caller has to test the id before using
    // the result as a troop.
    EXPECT_EQ( Monster( Spell( Spell::FIREBALL ) ).GetID(), Monster::UNKNOWN );

    struct Case
    {
        int race;
        uint32_t building;
        int expected;
    };
    // The building is matched as a whole value, not bit by bit: 0x00300000 holds the two dwelling
    // bits 0x00100000 and 0x00200000 and yet gives UNKNOWN. An unfit race (64) or a bit that is no
    // dwelling (0x00000001) ends the same way.
    const Case cases[] = { { Race::WARLOCK, 0x80000000, Monster::BLACK_DRAGON }, { Race::KNIGHT, 0x80000000, Monster::CRUSADER },
                           { Race::BARBARIAN, 0x08000000, Monster::WOLF },       { Race::NECROMANCER, 0x00100000, Monster::SKELETON },
                           { Race::WIZARD, 0x40000000, Monster::TITAN },         { 64, 0x00100000, Monster::UNKNOWN },
                           { Race::KNIGHT, 0x00000001, Monster::UNKNOWN },       { Race::KNIGHT, 0x00300000, Monster::UNKNOWN } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Monster( c.race, c.building ).GetID(), c.expected ) << c.race << " " << c.building;
        EXPECT_EQ( Monster::FromDwelling( c.race, c.building ).GetID(), c.expected );
    }

    // Every creature that a dwelling hires names that dwelling back.
    for ( const int race : { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER } ) {
        // The bit doubles from 0x00100000 to 0x02000000, six values for each of six races, so 36
        // round trips are made. Only the bit is compared; a wrong creature with the same dwelling
        // bit would pass here, and the table above is what pins single creatures.
        for ( uint32_t bit = 0x00100000; bit <= 0x02000000; bit <<= 1 ) {
            EXPECT_EQ( Monster( race, bit ).GetDwelling(), bit ) << race << " " << bit;
        }
    }
    EXPECT_EQ( Monster( Monster::BLACK_DRAGON ).GetDwelling(), 0x80000000u );
    // Zero means that no dwelling hires the creature, so it must not be passed on as a building.
    EXPECT_EQ( Monster( Monster::ROGUE ).GetDwelling(), 0u );
}

TEST( Monster, UpgradeChainAndPrices )
{
    // Both ends of the chain return themselves: the Black Dragon upgrades to the Black Dragon and
    // the Peasant downgrades to the Peasant. A loop along the chain must stop at an unchanged id,
    // as UNKNOWN never comes.
    EXPECT_EQ( Monster( Monster::GREEN_DRAGON ).GetUpgrade().GetID(), Monster::RED_DRAGON );
    EXPECT_EQ( Monster( Monster::RED_DRAGON ).GetUpgrade().GetID(), Monster::BLACK_DRAGON );
    EXPECT_EQ( Monster( Monster::BLACK_DRAGON ).GetUpgrade().GetID(), Monster::BLACK_DRAGON );
    EXPECT_EQ( Monster( Monster::BLACK_DRAGON ).GetDowngrade().GetID(), Monster::RED_DRAGON );
    EXPECT_EQ( Monster( Monster::PEASANT ).GetDowngrade().GetID(), Monster::PEASANT );
    EXPECT_FALSE( Monster( Monster::GOBLIN ).isAllowUpgrade() );
    EXPECT_TRUE( Monster( Monster::ARCHER ).isAllowUpgrade() );

    Monster archer( Monster::ARCHER );
    // Upgrade() changes the object itself, whereas GetUpgrade() hands back the next creature.
    archer.Upgrade();
    EXPECT_EQ( archer.GetID(), Monster::RANGER );

    const Funds redToBlack = Monster( Monster::RED_DRAGON ).GetUpgradeCost();
    EXPECT_EQ( redToBlack.gold, 500 );
    EXPECT_EQ( redToBlack.sulfur, 1 );
    EXPECT_EQ( Monster( Monster::ARCHER ).GetUpgradeCost().gold, 50 );
    // A Goblin cannot be upgraded but still has a cost of 40, so the cost does not tell whether an
    // upgrade exists; isAllowUpgrade() does.
    EXPECT_EQ( Monster( Monster::GOBLIN ).GetUpgradeCost().gold, 40 );
}

TEST( Monster, StrengthOfTheWeakestAndTheStrongest )
{
    EXPECT_NEAR( Monster( Monster::PEASANT ).GetMonsterStrength(), 0.92, 0.005 );
    EXPECT_NEAR( Monster( Monster::BLACK_DRAGON ).GetMonsterStrength(), 504.26, 0.005 );
    // Explicit skills replace the creature's own.
    EXPECT_NEAR( Monster( Monster::PEASANT ).GetMonsterStrength( 0, 0 ), 0.8, 1e-9 );
    EXPECT_EQ( Monster( Monster::UNKNOWN ).GetMonsterStrength(), 0.0 );
}

TEST( Monster, CountFromHitPointsRoundsUpAndNeverDividesByZero )
{
    EXPECT_EQ( Monster::GetCountFromHitPoints( Monster( Monster::PEASANT ), 0 ), 0u );
    // Dividing 51 by the Paladin's 50 hit points rounds up to 2, while 50 gives exactly 1, so a
    // full creature is not counted twice.
    EXPECT_EQ( Monster::GetCountFromHitPoints( Monster( Monster::PALADIN ), 51 ), 2u );
    EXPECT_EQ( Monster::GetCountFromHitPoints( Monster( Monster::PALADIN ), 50 ), 1u );
    EXPECT_EQ( Monster::GetCountFromHitPoints( Monster( Monster::UNKNOWN ), 100 ), 0u );
    EXPECT_EQ( Monster::GetCountFromHitPoints( Monster( Monster::PEASANT ), UINT64_MAX ), UINT32_MAX );
}

TEST( Monster, PicturesAndPredicates )
{
    // UNKNOWN shares sprite index 0 with the Peasant, so this index cannot tell that there is no
    // creature. ICNMonh() can: it gives 347 for one and 0 for the other.
    EXPECT_EQ( Monster( Monster::UNKNOWN ).GetSpriteIndex(), 0u );
    EXPECT_EQ( Monster( Monster::PEASANT ).GetSpriteIndex(), 0u );
    EXPECT_EQ( Monster( Monster::ARCHER ).GetSpriteIndex(), 1u );
    EXPECT_EQ( Monster( Monster::PEASANT ).ICNMonh(), 347 );
    EXPECT_EQ( Monster( Monster::WATER_ELEMENTAL ).ICNMonh(), 412 );
    EXPECT_EQ( Monster( Monster::UNKNOWN ).ICNMonh(), 0 );
    EXPECT_EQ( Monster::GetMissileICN( Monster::ARCHER ), 13 );
    EXPECT_EQ( Monster::GetMissileICN( Monster::WAR_TROLL ), 887 );
    EXPECT_EQ( Monster::GetMissileICN( Monster::PEASANT ), 0 );

    EXPECT_TRUE( Monster( Monster::SKELETON ).isUndead() );
    EXPECT_FALSE( Monster( Monster::SKELETON ).isAffectedByMorale() );
    EXPECT_FALSE( Monster( Monster::FIRE_ELEMENTAL ).isAffectedByMorale() );
    EXPECT_TRUE( Monster( Monster::PEASANT ).isAffectedByMorale() );
    EXPECT_TRUE( Monster( Monster::RANGER ).isTwiceAttack() );
    EXPECT_TRUE( Monster( Monster::ARCHER ).isArchers() );
    EXPECT_TRUE( Monster( Monster::PHOENIX ).isFlying() );
    EXPECT_TRUE( Monster( Monster::CAVALRY ).isWide() );

    EXPECT_EQ( Monster( Monster::PEASANT ).GetRandomUnitLevel(), 1 );
    EXPECT_EQ( Monster( Monster::BLACK_DRAGON ).GetRandomUnitLevel(), 4 );
    EXPECT_EQ( Monster( Monster::UNKNOWN ).GetRandomUnitLevel(), 0 );
}

TEST( Monster, RandomStackSizesStayInTheirBounds )
{
    Settings & conf = Settings::Get();
    const int difficulty = conf.GameDifficulty();
    const int gameType = conf.GameType();
    conf.SetGameType( Settings::TYPE_STANDARD );

    struct Case
    {
        int id;
        // This is the argument of GetRNDSize(), while scalingOption is the switch in Settings.
        // Difficulty counts only with the argument false and the switch on: the Black Dragon on
        // IMPOSSIBLE stays at 4 to 8 in the other two combinations and becomes 7 to 15 in this
        // one.
        bool withoutScaling;
        bool scalingOption;
        int difficulty;
        uint32_t low;
        uint32_t high;
    };
    // In each row the low bound is half the high one, rounded down: 25 gives 12 and 15 gives 7.
    // HARD raises the Peasant's 80 to 104, a factor of 1.3, and the low bound follows from 40 to
    // 52.
    const Case cases[] = { { Monster::PEASANT, true, true, Difficulty::IMPOSSIBLE, 40, 80 },
                           { Monster::BLACK_DRAGON, true, true, Difficulty::IMPOSSIBLE, 4, 8 },
                           { Monster::GARGOYLE, true, false, Difficulty::NORMAL, 12, 25 },
                           { Monster::BLACK_DRAGON, false, false, Difficulty::IMPOSSIBLE, 4, 8 },
                           { Monster::BLACK_DRAGON, false, true, Difficulty::IMPOSSIBLE, 7, 15 },
                           { Monster::BLACK_DRAGON, false, true, Difficulty::EASY, 3, 6 },
                           { Monster::PEASANT, false, true, Difficulty::HARD, 52, 104 },
                           { Monster::UNKNOWN, true, true, Difficulty::NORMAL, 0, 0 } };
    for ( const Case & c : cases ) {
        conf.SetGameDifficulty( c.difficulty );
        if ( c.scalingOption ) {
            conf.ExtSetModes( Settings::WORLD_NEUTRAL_ARMY_DIFFICULTY_SCALING );
        }
        else {
            conf.ExtResetModes( Settings::WORLD_NEUTRAL_ARMY_DIFFICULTY_SCALING );
        }

        std::set<uint32_t> sizes;
        // Both ends must really be drawn, since the checks below ask for equality. The widest row,
        // 52 to 104, has 53 values; if they are equally likely, 2000 draws miss a given end with a
        // chance of about 3 in 10^17.
        for ( int i = 0; i < 2000; ++i ) {
            sizes.insert( Monster( c.id ).GetRNDSize( c.withoutScaling ) );
        }
        EXPECT_EQ( *sizes.begin(), c.low ) << c.id << " " << c.difficulty;
        EXPECT_EQ( *sizes.rbegin(), c.high ) << c.id << " " << c.difficulty;
    }

    // The EXPECT checks above do not leave the function, so these lines run even after a row has
    // failed.
    conf.ExtResetModes( Settings::WORLD_NEUTRAL_ARMY_DIFFICULTY_SCALING );
    conf.SetGameDifficulty( difficulty );
    conf.SetGameType( gameType );
}
