/*
 * Checks the skill rules for heroes: starting values, level-up choices, texts, modifiers, the
 * necromancy bonus and the saved form of primary and secondary skills. Seeded level-up choices are
 * compared with referencePick, fed either with primary weights written in the test or with the
 * secondary table filtered by secondaryCandidates. Stream tests work on raw big-endian bytes
 * through written and readSecSkills, so they pin the field order as well as the values. Most cases
 * use a kit::HeroStub or a bare skill object. The necromancy test also registers towns in the
 * shared global world, which its fixture clears afterwards.
 */
#include "skill.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "kingdom.h"
#include "kit_hero.h"
#include "kit_rules.h"
#include "race.h"
#include "serialize.h"
#include "spell.h"
#include "world.h"

namespace {
    using Weights = std::vector<std::pair<int, uint32_t>>;

    // The seeded weighted pick, worked out independently of the engine: weights become
    // whole percentages of their sum, a number from 0 to the sum of those percentages is
    // drawn from a fresh MT19937 by the rejection rule of the engine's uniform draw, and
    // the first value whose running sum reaches it wins.
    int referencePick( const Weights & weights, const uint32_t seed )
    {
        // At least one weight must be non-zero when the list has entries, because this sum becomes
        // a divisor below. An empty list is fine: the loops do nothing and the function ends in 0.
        uint32_t sum = 0;
        for ( const auto & entry : weights ) {
            sum += entry.second;
        }
        Weights scaled;
        uint32_t total = 0;
        for ( const auto & entry : weights ) {
            // Integer division drops the fraction, so the percentages may add up to less than 100.
            // The Knight's secondary weights sum to 32: a weight of 3 becomes 9, 5 becomes 15, and
            // all of them together give 96. The draw must therefore use this total and not a fixed
            // 100.
            scaled.emplace_back( entry.first, entry.second * 100 / sum );
            total += entry.second * 100 / sum;
        }

        std::mt19937 generator( seed );
        // Both ends of the range 0 to total are possible results, hence one bucket more than the
        // total.
        const uint32_t buckets = total + 1;
        const uint32_t scaling = UINT32_MAX / buckets;
        uint32_t value = 0;
        // Raw values that do not fill a whole bucket are drawn again, which keeps the buckets
        // equally likely. For a total of 100 there are 101 buckets of 42524428 raw values each, so
        // the 68 raw values from 4294967228 upward are rejected.
        do {
            value = static_cast<uint32_t>( generator() );
        } while ( value >= buckets * scaling );
        const uint32_t drawn = value / scaling;

        uint32_t running = 0;
        for ( const auto & entry : scaled ) {
            running += entry.second;
            // The comparison includes equality and the draw starts at 0, so the first entry wins
            // one draw more than its percentage. With 35, 45, 10, 10 the first entry takes 0 to
            // 35, the second 36 to 80, the third 81 to 90 and the last 91 to 100.
            if ( drawn <= running ) {
                return entry.first;
            }
        }
        // Reached only for an empty list, since the draw cannot exceed the final running sum.
        return 0;
    }

    // Level-up weights of the secondary skills by skill id 1 to 14.
    const std::map<int, std::array<uint32_t, 14>> secondaryWeights{
        { Race::KNIGHT, { 3, 2, 3, 2, 3, 2, 5, 2, 1, 1, 4, 1, 0, 3 } },
        { Race::BARBARIAN, { 4, 3, 3, 4, 2, 3, 3, 1, 1, 2, 3, 1, 0, 2 } },
        { Race::SORCERESS, { 2, 3, 2, 1, 2, 4, 1, 4, 3, 3, 3, 2, 0, 2 } },
        { Race::WARLOCK, { 2, 1, 2, 4, 2, 2, 1, 5, 3, 1, 3, 3, 1, 2 } },
        { Race::WIZARD, { 2, 1, 2, 2, 2, 2, 2, 5, 4, 2, 3, 3, 0, 2 } },
        { Race::NECROMANCER, { 3, 1, 2, 1, 2, 2, 0, 4, 3, 1, 3, 3, 5, 2 } },
    };

    // Lists the skills a race may be offered, in ascending id order. The order matters because
    // referencePick walks running sums: the same weights in another order would give another skill
    // for the same seed. The race must have a row in the table, otherwise at() throws.
    Weights secondaryCandidates( const int race, const std::vector<int> & exclude )
    {
        Weights weights;
        for ( int skill = 1; skill <= 14; ++skill ) {
            const uint32_t weight = secondaryWeights.at( race )[static_cast<size_t>( skill - 1 )];
            // Excluded skills are left out before the percentages are worked out, so the remaining
            // ones share the whole range. Without skill 7 the Knight's sum falls from 32 to 27 and
            // a weight of 3 rises from 9 to 11 percent.
            if ( weight != 0 && std::find( exclude.begin(), exclude.end(), skill ) == exclude.end() ) {
                weights.emplace_back( skill, weight );
            }
        }
        return weights;
    }

    // Shared by the level-up tests. The list covers both ends of the 32-bit range and the value
    // where the top bit is first set, so a signed or narrowed seed would show up as a different
    // pick.
    const std::vector<uint32_t> seeds{ 0, 1, 2, 7, 42, 1000, 65535, 123456789, 0x80000000u, 0xFFFFFFFFu };

    // Returns the bytes that the stream operator produces for primary skills. A hero can be passed
    // directly because it binds to its Skill::Primary base. The bytes are copied out because the
    // stream ends with this function.
    std::vector<uint8_t> written( const Skill::Primary & skills )
    {
        StreamBuf stream;
        stream.setbigendian( true );
        stream << skills;
        return std::vector<uint8_t>( stream.data(), stream.data() + stream.size() );
    }

    // Flattens the skills to pairs of id and level in stored order, so that a comparison checks
    // positions too. Empty entries are not filtered out and appear with a zero id or level.
    std::vector<std::pair<int, int>> entries( const Skill::SecSkills & skills )
    {
        std::vector<std::pair<int, int>> result;
        for ( const Skill::Secondary & skill : skills.ToVector() ) {
            result.emplace_back( skill.Skill(), skill.Level() );
        }
        return result;
    }

    // Reads secondary skills from raw bytes and reports through failed whether the stream ran into
    // an error. The caller gets the resulting object either way.
    Skill::SecSkills readSecSkills( const std::vector<uint8_t> & bytes, bool & failed )
    {
        StreamBuf stream( bytes );
        stream.setbigendian( true );
        Skill::SecSkills skills;
        // The target starts with one skill, so a read that appended to the old content, or left it
        // in place after a failure, would be noticed.
        skills.AddSkill( Skill::Secondary( Skill::Secondary::WISDOM, 1 ) );
        stream >> skills;
        failed = stream.fail();
        return skills;
    }

    // The blue kingdom with some Necromancer towns, emptied again at the end of the test.
    class NecromancyFixture : public ::testing::Test
    {
    protected:
        // The kingdoms were given pointers to the elements of towns. A destructor body runs before
        // the members are destroyed, so the kingdoms are emptied while those towns still exist.
        // Clearing the global world also keeps one test's towns out of the next.
        ~NecromancyFixture() override { world.GetKingdoms().clear(); }

        // Builds the towns and hands them to the blue kingdom; the first ones get a shrine, so
        // addTowns( 2, 1 ) puts shrines at x 0 and 1 and none at x 2. Meant for one call per test,
        // because the second loop walks the whole container and would register earlier towns
        // again.
        void addTowns( const int shrines, const int plain )
        {
            for ( int i = 0; i < shrines + plain; ++i ) {
                const uint32_t buildings = BUILD_CASTLE | ( i < shrines ? static_cast<uint32_t>( BUILD_SHRINE ) : 0U );
                towns.emplace_back( Race::NECROMANCER, Color::BLUE, "Town", norvane::Point( i, 0 ), buildings );
            }
            for ( Castle & town : towns ) {
                world.GetKingdom( Color::BLUE ).AddCastle( &town );
            }
        }

        // Owns the towns that the kingdom refers to by pointer. A deque keeps its elements in
        // place when it grows at the end, where a vector could move them and leave the pointers
        // dangling.
        std::deque<Castle> towns;
    };
} // namespace

// The same race can start differently by type: a Barbarian hero has attack 3, a Barbarian captain
// 1. The expected arrays are in the order attack, defense, power, knowledge.
TEST( SkillPrimary, StartingSkillsFollowTheRaceRowForCaptainsAndHeroes )
{
    struct Case
    {
        int type;
        int race;
        std::array<int, 4> expected;
    };
    const Case cases[] = {
        { HeroBase::HEROES, Race::BARBARIAN, { 3, 1, 1, 1 } },
        { HeroBase::CAPTAIN, Race::BARBARIAN, { 1, 1, 1, 1 } },
        { HeroBase::HEROES, Race::KNIGHT, { 2, 2, 1, 1 } },
        { HeroBase::HEROES, Race::SORCERESS, { 0, 0, 2, 3 } },
        { HeroBase::HEROES, Race::WARLOCK, { 0, 0, 3, 2 } },
        { HeroBase::HEROES, Race::WIZARD, { 0, 1, 2, 2 } },
        { HeroBase::HEROES, Race::NECROMANCER, { 1, 0, 2, 2 } },
        { HeroBase::CAPTAIN, Race::WIZARD, { 0, 0, 2, 2 } },
        // Neither a race with a row nor a known type: the skills stay.
        { HeroBase::HEROES, Race::MULTI, { 9, 9, 9, 9 } },
        { HeroBase::HEROES, Race::NONE, { 9, 9, 9, 9 } },
        { 3, Race::KNIGHT, { 9, 9, 9, 9 } },
        { 0, Race::KNIGHT, { 9, 9, 9, 9 } },
    };
    for ( const Case & c : cases ) {
        kit::HeroStub hero;
        // No starting row contains a 9, so a value that LoadDefaults failed to set cannot pass for
        // a correct one, and the rows of nines prove that nothing was touched.
        hero.setPrimary( 9, 9, 9, 9 );
        hero.LoadDefaults( c.type, c.race );
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // macro arguments at the commas inside the braces.
        EXPECT_EQ( ( std::array<int, 4>{ hero.GetAttack(), hero.GetDefense(), hero.GetPower(), hero.GetKnowledge() } ), c.expected )
            << "type " << c.type << ", race " << c.race;
    }
}

TEST( SkillPrimary, InitialSpellsAndNames )
{
    EXPECT_EQ( Skill::Primary::GetInitialSpell( Race::KNIGHT ), 0 );
    EXPECT_EQ( Skill::Primary::GetInitialSpell( Race::BARBARIAN ), 0 );
    EXPECT_EQ( Skill::Primary::GetInitialSpell( Race::SORCERESS ), Spell::BLESS );
    EXPECT_EQ( Skill::Primary::GetInitialSpell( Race::WARLOCK ), Spell::CURSE );
    EXPECT_EQ( Skill::Primary::GetInitialSpell( Race::WIZARD ), Spell::STONESKIN );
    EXPECT_EQ( Skill::Primary::GetInitialSpell( Race::NECROMANCER ), Spell::HASTE );
    // A race without a row of its own gives 0, the same answer as the races that start without a
    // spell.
    EXPECT_EQ( Skill::Primary::GetInitialSpell( Race::MULTI ), 0 );

    EXPECT_STREQ( Skill::Primary::String( Skill::Primary::ATTACK ), "Attack Skill" );
    EXPECT_STREQ( Skill::Primary::String( Skill::Primary::KNOWLEDGE ), "Knowledge" );
    // Ids 0 and 5 lie just outside the valid range of 1 to 4.
    EXPECT_STREQ( Skill::Primary::String( 0 ), "Unknown" );
    EXPECT_STREQ( Skill::Primary::String( 5 ), "Unknown" );
}

// Levels 9 and 10 of the Sorceress sit on either side of a change of weights: 10, 10, 30, 50
// becomes 20, 20, 30, 30. At level 9 a draw of 20 still picks defense, while 21 picks power.
TEST( SkillPrimary, LevelUpDrawsTheRaceWeightsOfTheLevelWithTheSeed )
{
    struct Case
    {
        int race;
        int level;
        std::array<uint32_t, 4> weights;
    };
    const Case cases[] = {
        { Race::KNIGHT, 1, { 35, 45, 10, 10 } },    { Race::KNIGHT, 10, { 25, 25, 25, 25 } },
        { Race::SORCERESS, 9, { 10, 10, 30, 50 } }, { Race::SORCERESS, 10, { 20, 20, 30, 30 } },
        { Race::BARBARIAN, 2, { 55, 35, 5, 5 } },   { Race::NECROMANCER, 30, { 25, 25, 25, 25 } },
    };
    for ( const Case & c : cases ) {
        const Weights weights{ { 1, c.weights[0] }, { 2, c.weights[1] }, { 3, c.weights[2] }, { 4, c.weights[3] } };
        for ( const uint32_t seed : seeds ) {
            kit::HeroStub hero;
            hero.setPrimary( 5, 5, 5, 5 );
            const int expected = referencePick( weights, seed );
            ASSERT_EQ( hero.LevelUp( c.race, c.level, seed ), expected ) << "race " << c.race << ", level " << c.level << ", seed " << seed;

            std::array<int, 4> raised{ 5, 5, 5, 5 };
            // The pick is an id from 1 to 4 and the array counts from 0. Comparing all four values
            // also proves that the other three skills stayed at 5.
            ++raised[static_cast<size_t>( expected - 1 )];
            EXPECT_EQ( ( std::array<int, 4>{ hero.GetAttack(), hero.GetDefense(), hero.GetPower(), hero.GetKnowledge() } ), raised );
        }
    }

    kit::HeroStub hero;
    hero.setPrimary( 5, 5, 5, 5 );
    // Without a row of weights there is nothing to draw from: the result is 0 and the sum stays at
    // 4 times 5.
    EXPECT_EQ( hero.LevelUp( Race::MULTI, 3, 42 ), 0 );
    EXPECT_EQ( hero.GetAttack() + hero.GetDefense() + hero.GetPower() + hero.GetKnowledge(), 20 );

    // Skills read from a saved game at the top of the range stay there whichever one is raised.
    constexpr int top = std::numeric_limits<int>::max();
    for ( uint32_t seed = 0; seed < 16; ++seed ) {
        hero.setPrimary( top, top, top, top );
        // The skill is still chosen and reported even though its value cannot grow any further.
        EXPECT_NE( hero.LevelUp( Race::KNIGHT, 3, seed ), 0 );
        EXPECT_EQ( ( std::array<int, 4>{ hero.GetAttack(), hero.GetDefense(), hero.GetPower(), hero.GetKnowledge() } ),
                   ( std::array<int, 4>{ top, top, top, top } ) );
    }
}

// The accessors list power before knowledge but the record has them the other way round, so values
// 1, 2, 3, 4 are stored as 1, 2, 4, 3. Both directions are checked separately, since a swap made
// in both the writer and the reader would cancel out in a round trip.
TEST( SkillPrimary, StreamHoldsKnowledgeBeforePower )
{
    kit::HeroStub hero;
    hero.setPrimary( 1, 2, 3, 4 );
    EXPECT_EQ( written( hero ), kit::primarySkillsRecord( 1, 2, 4, 3 ) );

    // Knowledge is 11 and power 12 here, which the check below sees in swapped order. The -7 shows
    // that the sign survives.
    const std::vector<uint8_t> record = kit::primarySkillsRecord( -7, 20, 11, 12 );
    StreamBuf stream( record );
    stream.setbigendian( true );
    kit::HeroStub read;
    stream >> static_cast<Skill::Primary &>( read );
    EXPECT_FALSE( stream.fail() );
    EXPECT_EQ( ( std::array<int, 4>{ read.GetAttack(), read.GetDefense(), read.GetPower(), read.GetKnowledge() } ),
               ( std::array<int, 4>{ -7, 20, 12, 11 } ) );

    // Cut short: the stream reports it.
    StreamBuf shortStream( record.data(), 10 );
    shortStream.setbigendian( true );
    shortStream >> read;
    EXPECT_TRUE( shortStream.fail() );
}

// The modifiers block is added only when the hero supplies text for it; a null hero is accepted
// and gives the plain description.
TEST( SkillPrimary, DescriptionListsModifiersOnlyWhenThereAreSome )
{
    const std::string knowledge =
        "Your knowledge determines how many spell points your hero may have. Under normal circumstances, a hero is "
        "limited to 10 spell points per level of knowledge.";
    kit::HeroStub hero;
    EXPECT_EQ( Skill::Primary::StringDescription( Skill::Primary::KNOWLEDGE, &hero ), knowledge );
    EXPECT_EQ( Skill::Primary::StringDescription( Skill::Primary::KNOWLEDGE, nullptr ), knowledge );

    hero.modifiers = "White Pearl +1\n";
    EXPECT_EQ( Skill::Primary::StringDescription( Skill::Primary::KNOWLEDGE, &hero ),
               knowledge + "\n \nCurrent Modifiers:\n \nWhite Pearl +1\n" );
    EXPECT_EQ( Skill::Primary::StringDescription( Skill::Primary::ATTACK, &hero ),
               "Your attack skill is a bonus added to each creature's attack skill.\n \nCurrent Modifiers:\n \nWhite Pearl +1\n" );
    // An unknown skill id yields an empty text even though the hero has modifiers at this point.
    EXPECT_EQ( Skill::Primary::StringDescription( 0, &hero ), "" );
}

// Id and level are checked independently: 15 with level 2 keeps the level and loses only the id.
// An entry is valid only when both are non-zero.
TEST( SkillSecondary, IdsAndLevelsOutsideTheirRangeBecomeZero )
{
    struct Case
    {
        int skill;
        int level;
        int expectedSkill;
        int expectedLevel;
    };
    const Case cases[] = {
        { 15, 2, 0, 2 }, { 3, 4, 3, 0 }, { 14, 3, 14, 3 }, { -1, 1, 0, 1 }, { 1, -1, 1, 0 }, { INT_MAX, INT_MIN, 0, 0 },
    };
    for ( const Case & c : cases ) {
        const Skill::Secondary skill( c.skill, c.level );
        EXPECT_EQ( skill.Skill(), c.expectedSkill ) << c.skill << ", " << c.level;
        EXPECT_EQ( skill.Level(), c.expectedLevel ) << c.skill << ", " << c.level;
        EXPECT_EQ( skill.isValid(), c.expectedSkill != 0 && c.expectedLevel != 0 );
    }

    Skill::Secondary skill( Skill::Secondary::LOGISTICS, 1 );
    skill.NextLevel();
    skill.NextLevel();
    // From level 1 the first two calls reach 3; this third one must leave it there.
    skill.NextLevel();
    EXPECT_EQ( skill.Level(), Skill::Level::EXPERT );
    EXPECT_EQ( skill.GetValues(), 30u );
    // An unknown id becomes 0, which has no values. The first sprite index equals the id and the
    // second is one less, so it drops to -1, and callers must not use that as an index.
    skill.SetSkill( 99 );
    EXPECT_EQ( skill.GetValues(), 0u );
    EXPECT_EQ( skill.GetIndexSprite1(), 0 );
    EXPECT_EQ( skill.GetIndexSprite2(), -1 );
}

TEST( SkillSecondary, ValuesNamesAndSprites )
{
    EXPECT_EQ( Skill::Secondary( Skill::Secondary::ESTATES, 3 ).GetValues(), 500u );
    EXPECT_EQ( Skill::Secondary( Skill::Secondary::NAVIGATION, 2 ).GetValues(), 66u );
    EXPECT_EQ( Skill::Secondary( Skill::Secondary::WISDOM, 0 ).GetValues(), 0u );
    EXPECT_EQ( Skill::Secondary( Skill::Secondary::EAGLEEYE, 2 ).GetIndexSprite1(), 12 );
    EXPECT_EQ( Skill::Secondary( Skill::Secondary::EAGLEEYE, 2 ).GetIndexSprite2(), 11 );

    EXPECT_STREQ( Skill::Secondary( Skill::Secondary::EAGLEEYE, 2 ).GetName(), "Advanced Eagle Eye" );
    EXPECT_STREQ( Skill::Secondary( Skill::Secondary::PATHFINDING, 1 ).GetName(), "Basic Pathfinding" );
    EXPECT_STREQ( Skill::Secondary( Skill::Secondary::ESTATES, 3 ).GetName(), "Expert Estates" );
    // Level 0 or id 0 makes the full name a lower-case "unknown", unlike String, which answers
    // "Unknown" for a bad id.
    EXPECT_STREQ( Skill::Secondary( Skill::Secondary::ESTATES, 0 ).GetName(), "unknown" );
    EXPECT_STREQ( Skill::Secondary( 0, 2 ).GetName(), "unknown" );

    EXPECT_STREQ( Skill::Secondary::String( Skill::Secondary::EAGLEEYE ), "Eagle Eye" );
    EXPECT_STREQ( Skill::Secondary::String( 0 ), "Unknown" );
    EXPECT_STREQ( Skill::Secondary::String( 15 ), "Unknown" );
    EXPECT_STREQ( Skill::Level::String( Skill::Level::ADVANCED ), "Advanced" );
    EXPECT_STREQ( Skill::Level::String( 0 ), "None" );
    EXPECT_STREQ( Skill::Level::String( 4 ), "None" );

    ASSERT_NE( GameStatic::GetSkillValues( 1 ), nullptr );
    EXPECT_EQ( GameStatic::GetSkillValues( 0 ), nullptr );
    EXPECT_EQ( GameStatic::GetSkillValues( 15 ), nullptr );
    EXPECT_EQ( GameStatic::GetSkillStats( Race::MULTI ), nullptr );
    // Race ids can be combined with a bitwise or, but a combination matches no single race and so
    // has no stats.
    EXPECT_EQ( GameStatic::GetSkillStats( Race::KNIGHT | Race::BARBARIAN ), nullptr );
}

TEST( SkillSecSkills, StartingSkillsByRace )
{
    using Entries = std::vector<std::pair<int, int>>;
    const std::map<int, Entries> expected{
        { Race::KNIGHT, { { Skill::Secondary::LEADERSHIP, 1 }, { Skill::Secondary::BALLISTICS, 1 } } },
        { Race::BARBARIAN, { { Skill::Secondary::PATHFINDING, 2 } } },
        { Race::SORCERESS, { { Skill::Secondary::NAVIGATION, 2 }, { Skill::Secondary::WISDOM, 1 } } },
        { Race::WARLOCK, { { Skill::Secondary::SCOUTING, 2 }, { Skill::Secondary::WISDOM, 1 } } },
        { Race::WIZARD, { { Skill::Secondary::WISDOM, 2 } } },
        { Race::NECROMANCER, { { Skill::Secondary::NECROMANCY, 1 }, { Skill::Secondary::WISDOM, 1 } } },
        { Race::MULTI, {} },
        { Race::RANDOM, {} },
    };
    for ( const auto & [race, skills] : expected ) {
        EXPECT_EQ( entries( Skill::SecSkills( race ) ), skills ) << "race " << race;
    }
    // The separator follows each skill, the last one included, hence the trailing comma and space.
    EXPECT_EQ( Skill::SecSkills( Race::KNIGHT ).String(), "Basic Leadership, Basic Ballistics, " );
}

// The order of the steps matters here, because each block builds on the entries left by the one
// before.
TEST( SkillSecSkills, AddSkillReplacesLevelsFillsPlaceholdersAndStopsAtEight )
{
    Skill::SecSkills skills;
    skills.AddSkill( Skill::Secondary( Skill::Secondary::WISDOM, 2 ) );
    // Adding a held skill overwrites its level even when the new one is lower, so Wisdom goes from
    // 2 to 1. The Luck entry with level 0 is not valid and is not added.
    skills.AddSkill( Skill::Secondary( Skill::Secondary::WISDOM, 1 ) );
    skills.AddSkill( Skill::Secondary( Skill::Secondary::LUCK, 0 ) );
    EXPECT_EQ( entries( skills ), ( std::vector<std::pair<int, int>>{ { Skill::Secondary::WISDOM, 1 } } ) );

    // Wisdom has id 8 and is already at index 0, so ids 1 to 7 go to indexes 1 to 7 and the last
    // pass only rewrites Wisdom. That makes exactly eight skills.
    for ( int skill = 1; skill <= 8; ++skill ) {
        skills.AddSkill( Skill::Secondary( skill, 1 ) );
    }
    EXPECT_EQ( skills.Count(), 8 );
    skills.AddSkill( Skill::Secondary( Skill::Secondary::ESTATES, 3 ) );
    EXPECT_EQ( skills.GetLevel( Skill::Secondary::ESTATES ), 0 );
    EXPECT_EQ( skills.ToVector().size(), 8u );

    // An empty entry takes the next new skill in its place.
    skills.FindSkill( Skill::Secondary::ARCHERY )->Reset();
    skills.AddSkill( Skill::Secondary( Skill::Secondary::ESTATES, 3 ) );
    // Index 2 is where Archery was. The total of 10 below is seven skills at level 1 plus Estates
    // at 3.
    EXPECT_EQ( skills.ToVector()[2].Skill(), Skill::Secondary::ESTATES );
    EXPECT_EQ( skills.GetValues( Skill::Secondary::ESTATES ), 500u );
    EXPECT_EQ( skills.GetTotalLevel(), 10 );
    EXPECT_EQ( skills.FindSkill( Skill::Secondary::ARCHERY ), nullptr );

    Skill::SecSkills filled( Race::WIZARD );
    // Padding with empty entries brings the list to eight while Count still sees only the Wizard's
    // Wisdom. The second call finds the list full and adds nothing.
    filled.FillMax( Skill::Secondary() );
    EXPECT_EQ( filled.ToVector().size(), 8u );
    EXPECT_EQ( filled.Count(), 1 );
    filled.FillMax( Skill::Secondary( Skill::Secondary::LUCK, 1 ) );
    EXPECT_EQ( filled.ToVector().size(), 8u );
}

TEST( SkillSecSkills, LevelUpOffersMatchTheSeededReference )
{
    for ( const int race : { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER } ) {
        const Skill::SecSkills skills( race );
        for ( const uint32_t seed1 : seeds ) {
            // Unsigned arithmetic wraps, so each first seed gives a fixed and well-spread second
            // one; seed 0 gives 1.
            const uint32_t seed2 = seed1 * 2654435761u + 1;
            Skill::Secondary first;
            Skill::Secondary second;
            skills.FindSkillsForLevelUp( race, seed1, seed2, first, second );

            const int expectedFirst = referencePick( secondaryCandidates( race, {} ), seed1 );
            // The second offer is drawn from the candidates without the first, so the two can
            // never be the same skill. No starting skill is expert, so nothing else has to be
            // excluded.
            const int expectedSecond = referencePick( secondaryCandidates( race, { expectedFirst } ), seed2 );
            ASSERT_EQ( first.Skill(), expectedFirst ) << "race " << race << ", seed " << seed1;
            ASSERT_EQ( second.Skill(), expectedSecond ) << "race " << race << ", seed " << seed2;
            // An offer is one level above the current one. A skill not yet held counts as level 0
            // and is offered at 1, while the Barbarian's Pathfinding at 2 would be offered at 3.
            EXPECT_EQ( first.Level(), skills.GetLevel( expectedFirst ) + 1 );
            EXPECT_EQ( second.Level(), skills.GetLevel( expectedSecond ) + 1 );
        }
    }
}

TEST( SkillSecSkills, EightSkillsOfferOnlyUpgradesAndAllExpertOffersNothing )
{
    // A Barbarian with eight skills, two of them expert.
    Skill::SecSkills skills;
    const std::vector<std::pair<int, int>> held{ { Skill::Secondary::PATHFINDING, 3 }, { Skill::Secondary::SCOUTING, 3 },
                                                 { Skill::Secondary::ARCHERY, 1 },     { Skill::Secondary::LOGISTICS, 2 },
                                                 { Skill::Secondary::WISDOM, 1 },      { Skill::Secondary::LUCK, 2 },
                                                 { Skill::Secondary::ESTATES, 1 },     { Skill::Secondary::MYSTICISM, 1 } };
    for ( const auto & [skill, level] : held ) {
        skills.AddSkill( Skill::Secondary( skill, level ) );
    }
    // The two expert skills plus the six that are not held; with all eight places taken, a new
    // skill has no room. The other six have Barbarian weights 3, 3, 1, 1, 2, 2, which become 25,
    // 25, 8, 8, 16, 16 percent, a total of 98.
    const std::vector<int> cannotOffer{ Skill::Secondary::PATHFINDING, Skill::Secondary::SCOUTING,   Skill::Secondary::DIPLOMACY,
                                        Skill::Secondary::NAVIGATION,  Skill::Secondary::LEADERSHIP, Skill::Secondary::BALLISTICS,
                                        Skill::Secondary::EAGLEEYE,    Skill::Secondary::NECROMANCY };
    for ( const uint32_t seed : seeds ) {
        Skill::Secondary first;
        Skill::Secondary second;
        // For the largest seed, seed + 1 wraps to 0, which is well defined for unsigned values.
        skills.FindSkillsForLevelUp( Race::BARBARIAN, seed, seed + 1, first, second );
        EXPECT_EQ( first.Skill(), referencePick( secondaryCandidates( Race::BARBARIAN, cannotOffer ), seed ) );
        for ( const Skill::Secondary & offer : { first, second } ) {
            EXPECT_TRUE( offer.isValid() );
            EXPECT_EQ( std::count( cannotOffer.begin(), cannotOffer.end(), offer.Skill() ), 0 ) << offer.Skill();
            EXPECT_EQ( offer.Level(), skills.GetLevel( offer.Skill() ) + 1 );
        }
    }

    // Every skill expert: nothing to offer, the results stay as the caller passed them.
    Skill::SecSkills experts;
    for ( int skill = 1; skill <= 8; ++skill ) {
        experts.AddSkill( Skill::Secondary( skill, 3 ) );
    }
    Skill::Secondary first;
    Skill::Secondary second;
    experts.FindSkillsForLevelUp( Race::KNIGHT, 5, 6, first, second );
    EXPECT_EQ( first.Skill(), 0 );
    EXPECT_EQ( first.Level(), 0 );
    EXPECT_EQ( second.Skill(), 0 );
    EXPECT_EQ( second.Level(), 0 );

    // Seven experts and one advanced skill: only that one can be offered, the second offer is empty.
    experts.FindSkill( 4 )->SetLevel( 2 );
    experts.FindSkillsForLevelUp( Race::KNIGHT, 5, 6, first, second );
    EXPECT_EQ( first.Skill(), 4 );
    EXPECT_EQ( first.Level(), 3 );
    EXPECT_FALSE( second.isValid() );
    EXPECT_EQ( second.Skill(), 0 );
}

// A weight of 0 must keep a skill out of both offers for every seed tried. The offset between the
// seeds gives the second offer a draw of its own.
TEST( SkillSecSkills, NecromancyIsOfferedAndTaughtOnlyWhereTheRaceAllows )
{
    for ( const int race : { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WIZARD } ) {
        EXPECT_EQ( Skill::SecondaryGetWeightSkillFromRace( race, Skill::Secondary::NECROMANCY ), 0 );
        const Skill::SecSkills skills( race );
        for ( uint32_t seed = 0; seed < 300; ++seed ) {
            Skill::Secondary first;
            Skill::Secondary second;
            skills.FindSkillsForLevelUp( race, seed, seed + 7919, first, second );
            ASSERT_NE( first.Skill(), Skill::Secondary::NECROMANCY ) << "race " << race << ", seed " << seed;
            ASSERT_NE( second.Skill(), Skill::Secondary::NECROMANCY ) << "race " << race << ", seed " << seed;
        }
    }
    EXPECT_EQ( Skill::SecondaryGetWeightSkillFromRace( Race::WARLOCK, Skill::Secondary::NECROMANCY ), 1 );
    EXPECT_EQ( Skill::SecondaryGetWeightSkillFromRace( Race::NECROMANCER, Skill::Secondary::NECROMANCY ), 5 );
    EXPECT_EQ( Skill::SecondaryGetWeightSkillFromRace( Race::MULTI, Skill::Secondary::WISDOM ), 0 );
    EXPECT_EQ( Skill::SecondaryGetWeightSkillFromRace( Race::KNIGHT, 0 ), 0 );
    EXPECT_EQ( Skill::SecondaryPriorityFromRace( Race::MULTI, {}, 3 ), 0 );

    // Comparing whole sets checks both directions: no forbidden id turns up and no allowed one is
    // missing. Ids 7 and 13, Leadership and Necromancy, are absent. With 2000 draws over twelve
    // ids, missing one by chance is practically impossible if the odds are roughly even.
    std::set<int> taught;
    for ( int i = 0; i < 2000; ++i ) {
        taught.insert( Skill::Secondary::RandForWitchsHut() );
    }
    EXPECT_EQ( taught, ( std::set<int>{ 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 14 } ) );
}

TEST( SkillSecSkills, StreamWritesCountIdAndLevelAndKeepsEightEntries )
{
    Skill::SecSkills skills( Race::KNIGHT );
    StreamBuf out;
    out.setbigendian( true );
    out << skills;
    EXPECT_EQ( std::vector<uint8_t>( out.data(), out.data() + out.size() ), kit::secSkillsRecord( { { 7, 1 }, { 11, 1 } } ) );

    std::vector<std::array<int32_t, 2>> ten;
    for ( int32_t i = 1; i <= 10; ++i ) {
        // Levels cycle through 2, 3, 1, so the eighth entry has level 1 + 8 % 3 = 3, which is
        // checked below.
        ten.push_back( { i, 1 + i % 3 } );
    }
    bool failed = false;
    const Skill::SecSkills read = readSecSkills( kit::secSkillsRecord( ten ), failed );
    EXPECT_FALSE( failed );
    // Entries nine and ten are dropped without marking the stream as failed.
    ASSERT_EQ( read.ToVector().size(), 8u );
    EXPECT_EQ( read.ToVector()[7].Skill(), 8 );
    EXPECT_EQ( read.ToVector()[7].Level(), 3 );

    // Ids and levels outside their range read as empty; the entry keeps its place.
    const Skill::SecSkills damaged = readSecSkills( kit::secSkillsRecord( { { 15, 2 }, { 3, 4 }, { -5, -1 }, { 14, 3 } } ), failed );
    EXPECT_FALSE( failed );
    EXPECT_EQ( entries( damaged ), ( std::vector<std::pair<int, int>>{ { 0, 2 }, { 3, 0 }, { 0, 0 }, { 14, 3 } } ) );
    // Only the last entry has both a valid id and a valid level; the other three keep their places
    // but do not count.
    EXPECT_EQ( damaged.Count(), 1 );
}

// The record holds two entries but claims more. A count of 3 is too large by just one, and at two
// 32-bit values per entry 536870912 entries come to 2^32 bytes, a product that wraps to 0 in 32
// bits.
TEST( SkillSecSkills, ACountBeyondTheRecordFailsWithoutAllocating )
{
    for ( const int64_t count : { int64_t{ 4294967295 }, int64_t{ 3 }, int64_t{ 536870912 } } ) {
        bool failed = false;
        const Skill::SecSkills read = readSecSkills( kit::secSkillsRecord( { { 1, 1 }, { 2, 2 } }, count ), failed );
        EXPECT_TRUE( failed ) << count;
        // Neither the two readable entries nor the Wisdom put in beforehand may remain after a
        // failed read.
        EXPECT_TRUE( read.ToVector().empty() ) << count;
    }
    bool failed = false;
    // Two bytes are too few even for the count itself.
    EXPECT_TRUE( readSecSkills( { 0, 0 }, failed ).ToVector().empty() );
    EXPECT_TRUE( failed );
}

// The list is appended to and not replaced, so several sources can build one text. Levels 0 and 4
// give 0 and add no line, and a null list is accepted.
TEST( SkillModifiers, LeadershipLuckAndSignedValues )
{
    std::string list;
    EXPECT_EQ( Skill::GetLeadershipModifiers( 2, &list ), 2 );
    EXPECT_EQ( list, "Advanced Leadership +2\n" );
    EXPECT_EQ( Skill::GetLuckModifiers( 3, &list ), 3 );
    EXPECT_EQ( list, "Advanced Leadership +2\nExpert Luck +3\n" );
    EXPECT_EQ( Skill::GetLuckModifiers( 0, &list ), 0 );
    EXPECT_EQ( Skill::GetLeadershipModifiers( 4, nullptr ), 0 );
    EXPECT_EQ( list, "Advanced Leadership +2\nExpert Luck +3\n" );

    // Non-zero values get a space and a sign, while zero is attached directly. INT_MIN is included
    // because negating it would overflow an int.
    for ( const auto & [value, text] :
          std::vector<std::pair<int, std::string>>{ { -1, "x -1" }, { 0, "x0" }, { 2, "x +2" }, { INT_MIN, "x -2147483648" } } ) {
        std::string modifier = "x";
        Skill::StringAppendModifiers( modifier, value );
        EXPECT_EQ( modifier, text );
    }
}

TEST_F( NecromancyFixture, BonusCountsShrinesAndSpadesUpToSeven )
{
    addTowns( 2, 1 );
    kit::HeroStub hero( Race::NECROMANCER );
    hero.color = Color::BLUE;
    // One artifact with id 102 adds 1 to the 2 shrines, which makes the bonus 3. Each point is
    // worth 10 percent on top of the 30 for expert level, hence 60.
    hero.artifacts[102] = 1;
    hero.secondary.AddSkill( Skill::Secondary( Skill::Secondary::NECROMANCY, 3 ) );

    EXPECT_EQ( Skill::GetNecromancyBonus( hero ), 3u );
    EXPECT_EQ( Skill::GetNecromancyPercent( hero ), 60u );

    const Skill::Secondary expert( Skill::Secondary::NECROMANCY, 3 );
    EXPECT_EQ( expert.GetNameWithBonus( hero ), "Expert Necromancy (+3)" );
    EXPECT_EQ( Skill::Level::StringWithBonus( hero, expert ), "Expert+3" );
    EXPECT_EQ(
        expert.GetDescription( hero ),
        "Expert Necromancy (+3) allows 60 percent of the creatures killed in combat to be brought back from the dead as Skeletons." );
    // A lower level names what that level would give with the same shrines and spade.
    EXPECT_EQ( Skill::Secondary( Skill::Secondary::NECROMANCY, 1 ).GetDescription( hero ),
               "Basic Necromancy (+3) allows 40 percent of the creatures killed in combat to be brought back from the dead as Skeletons." );

    // Added to the 2 shrines in 32 bits this count would wrap round to 1, so the cap must hold for
    // huge counts too. The bonus stops at 7, and 30 plus 70 gives 100 percent.
    hero.artifacts[102] = 0xFFFFFFFFu;
    EXPECT_EQ( Skill::GetNecromancyBonus( hero ), 7u );
    EXPECT_EQ( Skill::GetNecromancyPercent( hero ), 100u );

    // Another colour's kingdom has no shrines.
    hero.color = Color::RED;
    hero.artifacts.clear();
    EXPECT_EQ( Skill::GetNecromancyBonus( hero ), 0u );
    EXPECT_EQ( expert.GetNameWithBonus( hero ), "Expert Necromancy" );
    EXPECT_EQ( Skill::Level::StringWithBonus( hero, expert ), "Expert" );
}

// The wording can change with the level and not just the number, as in Pathfinding at expert
// level. Diplomacy at level 0 keeps its general sentence under the name "unknown" and ends in a
// space, because the sentence that depends on the level is absent.
TEST( SkillSecondary, DescriptionsByLevel )
{
    const kit::HeroStub hero;
    struct Case
    {
        int skill;
        int level;
        std::string text;
    };
    const Case cases[] = {
        { 1, 2, "Advanced Pathfinding reduces the movement penalty for rough terrain by 50 percent." },
        { 1, 3, "Expert Pathfinding eliminates the movement penalty for rough terrain." },
        { 1, 0, "unknown" },
        { 4, 1, "Basic Scouting increases your hero's viewable area by one square." },
        { 4, 3, "Expert Scouting increases your hero's viewable area by 3 squares." },
        { 5, 1,
          "Basic Diplomacy allows you to negotiate with monsters who are weaker than your group. Approximately 25 percent of the creatures "
          "may offer "
          "to join you." },
        { 5, 3,
          "Expert Diplomacy allows you to negotiate with monsters who are weaker than your group. All of the creatures may offer to join "
          "you." },
        { 5, 0, "unknown allows you to negotiate with monsters who are weaker than your group. " },
        { 8, 3, "Expert Wisdom allows your hero to learn fifth level spells." },
        { 9, 1, "Basic Mysticism regenerates 2 of your hero's spell points per day." },
        { 12, 1,
          "Basic Eagle Eye gives your hero a 20 percent chance to learn any given 1st or 2nd level enemy spell used against him in a "
          "combat." },
        { 14, 2, "Your hero produces 250 gold pieces per day as tax revenue from estates." },
        { 0, 2, "unknown" },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Skill::Secondary( c.skill, c.level ).GetDescription( hero ), c.text ) << c.skill << ", " << c.level;
    }
}
