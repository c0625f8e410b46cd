/*
 * Checks the numbers a hero derives from skills, artifacts, troops, castle and surroundings:
 * movement, vision and spell points. Most tests are tables in which each row gets a fresh hero,
 * writes its inputs straight into the hero's fields, calls the method under test and compares the
 * result. The checks are EXPECT macros, so a failing row is reported with its name or inputs and
 * the later rows still run. Tests that depend on the map or on game options run on a fixture,
 * because the world and the settings are global and outlive a single hero.
 */
#include <cstdint>
#include <limits>
#include <map>

#include <gtest/gtest.h>

#include "artifact.h"
#include "castle.h"
#include "color.h"
#include "difficulty.h"
#include "heroes.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "settings.h"
#include "skill.h"
#include "world.h"

TEST( HeroStats, MovePointsSaturateInsteadOfWrapping )
{
    struct Case
    {
        uint32_t start;
        uint32_t added;
        uint32_t result;
    };
    constexpr uint32_t most = std::numeric_limits<uint32_t>::max();
    // The rows with most - 10 sit on both sides of the limit: adding 10 lands exactly on the
    // maximum, while adding 11 would wrap to 0 in plain uint32_t arithmetic and has to stay at the
    // maximum.
    const Case cases[] = {
        { 0, 400, 400 }, { 1500, 1000, 2500 }, { most - 10, 10, most }, { most - 10, 11, most }, { most, most, most },
    };
    for ( const Case & c : cases ) {
        kit::HeroStub hero;
        // The starting value is added rather than assigned, so the expected sums rely on a new
        // hero having zero move points.
        hero.IncreaseMovePoints( c.start );
        hero.IncreaseMovePoints( c.added );
        EXPECT_EQ( hero.GetMovePoints(), c.result ) << c.start << " + " << c.added;
    }
}

TEST( HeroStats, MovementSkillsFollowTheLogisticsRule )
{
    struct Case
    {
        int level;
        uint32_t value;
        uint32_t points;
        uint32_t result;
    };
    // Level 0 leaves the points unchanged. A value of 10 adds exactly a tenth, 1200 + 120 = 1320,
    // but 33 and 66 count as full thirds: 1500 becomes 2000 and 2500, where a plain percentage
    // would give 1995 and 2490. The last row doubles the largest uint32_t and must saturate.
    const Case cases[] = {
        { 0, 0, 1200, 1200 },   { 1, 10, 1200, 1320 },
        { 1, 33, 1500, 2000 },  { 2, 66, 1500, 2500 },
        { 3, 100, 1500, 3000 }, { 3, 100, std::numeric_limits<uint32_t>::max(), std::numeric_limits<uint32_t>::max() },
    };
    for ( const Case & c : cases ) {
        kit::HeroStub hero;
        hero.skillLevels[Skill::Secondary::LOGISTICS] = c.level;
        hero.skillValues[Skill::Secondary::LOGISTICS] = c.value;
        EXPECT_EQ( hero.UpdateMovementPoints( c.points, Skill::Secondary::LOGISTICS ), c.result ) << c.level << " " << c.value;
    }
}

TEST( HeroStats, VisionGrowsWithTelescopesScoutingAndCrystalBalls )
{
    struct Case
    {
        uint32_t balls;
        uint32_t telescopes;
        uint32_t scouting;
        uint32_t visions;
        int scoute;
    };
    // One crystal ball gives the same distance of 8 as none; the second raises it to 16. Scouting
    // range starts from 4 and adds one for each telescope plus the skill value, so the last row is
    // 4 + 2 + 3 = 9.
    const Case cases[] = {
        { 0, 0, 0, 8, 4 },
        { 1, 1, 0, 8, 5 },
        { 2, 2, 3, 16, 9 },
    };
    for ( const Case & c : cases ) {
        kit::HeroStub hero;
        hero.artifacts[Artifact::CRYSTAL_BALL] = c.balls;
        hero.artifacts[Artifact::TELESCOPE] = c.telescopes;
        hero.skillValues[Skill::Secondary::SCOUTING] = c.scouting;
        EXPECT_EQ( hero.GetVisionsDistance(), c.visions ) << c.balls;
        EXPECT_EQ( hero.GetScoute(), c.scoute ) << c.telescopes << " " << c.scouting;
    }
}

namespace {
    // The first monster of that speed, so that the tables below name speeds, not monsters.
    Monster statsMonsterOfSpeed( const uint32_t speed )
    {
        // Scans in id order and stops at the first match, so equal speeds resolve to the lowest
        // id.
        for ( int id = Monster::PEASANT; id <= Monster::WATER_ELEMENTAL; ++id ) {
            const Monster monster( id );
            if ( monster.GetSpeed() == speed ) {
                return monster;
            }
        }
        // ADD_FAILURE marks the test as failed without leaving the function, which still has to
        // return some monster.
        ADD_FAILURE() << "no monster of speed " << speed;
        return Monster( Monster::PEASANT );
    }

    // Lets a test put visits into the hero's own list without a map object under them.
    class StatsHero : public kit::HeroStub
    {
    public:
        using Heroes::_visitedObjects;
    };

    // Gives each test an 8 by 8 map with lighthouses on tiles 10 and 12, the same indices the
    // movement test captures later. Add or move one here and those calls must follow.
    class HeroStatsWorld : public testing::Test
    {
    protected:
        HeroStatsWorld()
        {
            kit::WorldBuilder builder( 8, 8 );
            builder.object( 10, MP2::OBJ_LIGHTHOUSE ).object( 12, MP2::OBJ_LIGHTHOUSE );
            builder.build();
        }
        // GoogleTest destroys the fixture after each test, even when expectations failed, so the
        // global state is restored here. The movement table, for one, ends on an Expert row that
        // would otherwise carry over into later tests.
        ~HeroStatsWorld() override
        {
            Settings::Get().SetGameDifficulty( Difficulty::NORMAL );
            Settings::Get().ExtResetModes( Settings::CASTLE_MAGEGUILD_POINTS_TURN );
            world.Reset();
        }
    };
} // namespace

TEST_F( HeroStatsWorld, MaximumMovePointsFollowSpeedSkillsArtifactsLighthousesAndDifficulty )
{
    struct Case
    {
        const char * name;
        bool atSea;
        uint32_t speed;
        // The level and value go to Navigation at sea and to Logistics on land, so a row describes
        // just one of the two skills.
        int skillLevel;
        uint32_t skillValue;
        std::map<int, uint32_t> artifacts;
        bool stables;
        // How many of the two lighthouses belong to the hero's colour, from 0 to 2.
        int lighthouses;
        int control;
        int difficulty;
        uint32_t expected;
    };
    // On land the base grows by 100 per step of speed: 1000 at speed 2, 1200 at 4, 1500 at 7.
    // Speed 6 with Logistics 33 gives 1400 plus a third, cut down to 1866. At sea the base is 1500
    // and each lighthouse adds 500. Artifacts add per copy, so two pairs of nomad boots give 1200
    // + 2 * 600 = 2400. The extra 75 on Expert goes to the computer alone, on land and at sea.
    const Case cases[] = {
        { "speed 4", false, 4, 0, 0, {}, false, 0, CONTROL_HUMAN, Difficulty::NORMAL, 1200 },
        { "speed 4, basic Logistics", false, 4, 1, 10, {}, false, 0, CONTROL_HUMAN, Difficulty::NORMAL, 1320 },
        { "speed 2", false, 2, 0, 0, {}, false, 0, CONTROL_HUMAN, Difficulty::NORMAL, 1000 },
        { "speed 7", false, 7, 0, 0, {}, false, 0, CONTROL_HUMAN, Difficulty::NORMAL, 1500 },
        { "speed 6, Logistics 33", false, 6, 1, 33, {}, false, 0, CONTROL_HUMAN, Difficulty::NORMAL, 1866 },
        { "two nomad boots",
          false,
          4,
          0,
          0,
          { { Artifact::NOMAD_BOOTS_OF_MOBILITY, 2 } },
          false,
          0,
          CONTROL_HUMAN,
          Difficulty::NORMAL,
          2400 },
        { "traveler's boots",
          false,
          4,
          0,
          0,
          { { Artifact::TRAVELERS_BOOTS_OF_MOBILITY, 1 } },
          false,
          0,
          CONTROL_HUMAN,
          Difficulty::NORMAL,
          1500 },
        { "compass on land",
          false,
          4,
          0,
          0,
          { { Artifact::TRUE_COMPASS_OF_MOBILITY, 1 } },
          false,
          0,
          CONTROL_HUMAN,
          Difficulty::NORMAL,
          1700 },
        { "stables", false, 4, 0, 0, {}, true, 0, CONTROL_HUMAN, Difficulty::NORMAL, 1600 },
        { "at sea", true, 4, 0, 0, {}, false, 0, CONTROL_HUMAN, Difficulty::NORMAL, 1500 },
        { "Navigation 33", true, 4, 1, 33, {}, false, 0, CONTROL_HUMAN, Difficulty::NORMAL, 2000 },
        { "Navigation 66", true, 4, 2, 66, {}, false, 0, CONTROL_HUMAN, Difficulty::NORMAL, 2500 },
        { "Navigation 100", true, 4, 3, 100, {}, false, 0, CONTROL_HUMAN, Difficulty::NORMAL, 3000 },
        { "boots at sea count nothing",
          true,
          4,
          0,
          0,
          { { Artifact::NOMAD_BOOTS_OF_MOBILITY, 2 } },
          false,
          0,
          CONTROL_HUMAN,
          Difficulty::NORMAL,
          1500 },
        { "astrolabe",
          true,
          4,
          0,
          0,
          { { Artifact::SAILORS_ASTROLABE_OF_MOBILITY, 1 } },
          false,
          0,
          CONTROL_HUMAN,
          Difficulty::NORMAL,
          2500 },
        { "compass at sea",
          true,
          4,
          0,
          0,
          { { Artifact::TRUE_COMPASS_OF_MOBILITY, 1 } },
          false,
          0,
          CONTROL_HUMAN,
          Difficulty::NORMAL,
          2000 },
        { "two lighthouses", true, 4, 0, 0, {}, false, 2, CONTROL_HUMAN, Difficulty::NORMAL, 2500 },
        { "lighthouses on land", false, 4, 0, 0, {}, false, 2, CONTROL_HUMAN, Difficulty::NORMAL, 1200 },
        { "computer on Normal", false, 4, 0, 0, {}, false, 0, CONTROL_AI, Difficulty::NORMAL, 1200 },
        { "computer on Expert", false, 4, 0, 0, {}, false, 0, CONTROL_AI, Difficulty::EXPERT, 1275 },
        { "computer at sea on Expert", true, 4, 0, 0, {}, false, 0, CONTROL_AI, Difficulty::EXPERT, 1575 },
        { "human on Expert", false, 4, 0, 0, {}, false, 0, CONTROL_HUMAN, Difficulty::EXPERT, 1200 },
    };
    for ( const Case & c : cases ) {
        StatsHero hero;
        hero.color = Color::BLUE;
        hero.control = c.control;
        hero.army.JoinTroop( statsMonsterOfSpeed( c.speed ), 10, true );
        hero.SetShipMaster( c.atSea );
        const int skill = c.atSea ? Skill::Secondary::NAVIGATION : Skill::Secondary::LOGISTICS;
        hero.skillLevels[skill] = c.skillLevel;
        hero.skillValues[skill] = c.skillValue;
        hero.artifacts = c.artifacts;
        if ( c.stables ) {
            hero._visitedObjects.emplace_front( 20, MP2::OBJ_STABLES );
        }
        // Ownership stays in the shared world from row to row, so both lighthouses are assigned
        // every time. Giving the unowned ones to RED takes back what an earlier row gave to BLUE.
        world.CaptureObject( 10, c.lighthouses > 0 ? Color::BLUE : Color::RED );
        world.CaptureObject( 12, c.lighthouses > 1 ? Color::BLUE : Color::RED );
        Settings::Get().SetGameDifficulty( c.difficulty );
        EXPECT_EQ( hero.GetMaxMovePoints(), c.expected ) << c.name;
    }
}

TEST_F( HeroStatsWorld, ANewDayFillsMovePointsAndAScaleOfMinusOneWithoutTroops )
{
    StatsHero hero;
    // Without a troop or a mobility artifact a day on land has no points: no division.
    hero.ActionNewDay();
    EXPECT_EQ( hero.GetMovePoints(), 0u );
    EXPECT_EQ( hero.MovePointsScaleFixed(), -1 );

    hero.army.JoinTroop( statsMonsterOfSpeed( 4 ), 5, true );
    hero._visitedObjects.emplace_front( 20, MP2::OBJ_STABLES );
    hero.ActionNewDay();
    // Speed 4 gives 1200 and the stables 400. The scale is in thousandths of the current maximum,
    // so a full hero reads 1000.
    EXPECT_EQ( hero.GetMovePoints(), 1600u );
    EXPECT_EQ( hero.MovePointsScaleFixed(), 1000 );
    // The stables lasted the week: the next maximum has no bonus, the points stay.
    hero.ActionNewWeek();
    EXPECT_EQ( hero.GetMaxMovePoints(), 1200u );
    // The 1600 points are now measured against 1200: 1600 * 1000 / 1200 = 1333 after truncation,
    // so the scale may exceed 1000.
    EXPECT_EQ( hero.MovePointsScaleFixed(), 1333 );
    // Leaves 1600 - 1000 = 600 points, half of the 1200 maximum.
    hero.ApplyPenaltyMovement( 1000 );
    EXPECT_EQ( hero.MovePointsScaleFixed(), 500 );
}

TEST_F( HeroStatsWorld, SpellPointsRefillFromGuildsRingsAndMysticism )
{
    struct Case
    {
        const char * name;
        uint32_t start;
        int guildBuildings;
        bool perTurn;
        uint32_t rings;
        uint32_t mysticism;
        uint32_t expected;
    };
    // Knowledge 10 makes the maximum 100. A day restores 1 point, plus 2 per power ring and the
    // Mysticism value. With the per-turn option each guild level adds 20, so level 3 gives 10 + 1
    // + 60 = 71; without it a guild fills the hero up. The row starting at 98 would reach 106 and
    // is capped at 100, yet a hero already above the maximum keeps the surplus.
    const Case cases[] = {
        { "level 3 guild, per turn", 10, BUILD_MAGEGUILD1 | BUILD_MAGEGUILD2 | BUILD_MAGEGUILD3, true, 0, 0, 71 },
        { "level 1 guild, per turn", 10, BUILD_MAGEGUILD1, true, 0, 0, 31 },
        { "guild fills", 10, BUILD_MAGEGUILD1, false, 0, 0, 100 },
        { "no guild", 10, 0, true, 0, 0, 11 },
        { "no guild, option off", 10, 0, false, 0, 0, 11 },
        { "power ring", 10, 0, false, 1, 0, 13 },
        { "mysticism", 10, 0, false, 0, 3, 14 },
        { "never above the maximum", 98, 0, false, 2, 3, 100 },
        { "at the maximum nothing changes", 100, BUILD_MAGEGUILD1, false, 0, 0, 100 },
        { "above the maximum nothing changes", 150, BUILD_MAGEGUILD1, false, 0, 0, 150 },
    };
    for ( const Case & c : cases ) {
        // Declared before the hero, which keeps a pointer to it: locals are destroyed in reverse
        // order, so the town outlives the hero.
        Castle town( Race::WIZARD, Color::BLUE, "Ashfold", norvane::Point( 2, 2 ),
                     BUILD_CASTLE | static_cast<uint32_t>( c.guildBuildings ) );
        // The option is global and survives the previous row, so it is switched off explicitly as
        // well as on.
        c.perTurn ? Settings::Get().ExtSetModes( Settings::CASTLE_MAGEGUILD_POINTS_TURN )
                  : Settings::Get().ExtResetModes( Settings::CASTLE_MAGEGUILD_POINTS_TURN );
        StatsHero hero;
        hero.knowledge = 10;
        hero.castle = &town;
        hero.SetSpellPoints( c.start );
        hero.artifacts[Artifact::POWER_RING] = c.rings;
        hero.skillValues[Skill::Secondary::MYSTICISM] = c.mysticism;
        hero.ReplenishSpellPoints();
        EXPECT_EQ( hero.GetSpellPoints(), c.expected ) << c.name;
    }
}

TEST( HeroStats, EffectiveSkillsClampAndSpellPointsFollowKnowledge )
{
    // A hero without the stub's bare answers: the real clamps apply.
    class PlainHero : public Heroes
    {
    public:
        using Skill::Primary::knowledge;
        using Skill::Primary::power;
    };
    PlainHero hero;
    hero.power = 0;
    EXPECT_EQ( hero.GetPower(), 1 );
    hero.power = -5;
    EXPECT_EQ( hero.GetPower(), 1 );
    hero.knowledge = 300;
    EXPECT_EQ( hero.GetKnowledge(), 255 );
    // Built on the clamped knowledge, 255 * 10; the raw 300 would give 3000.
    EXPECT_EQ( hero.GetMaxSpellPoints(), 2550u );

    hero.IncreasePrimarySkill( Skill::Primary::POWER );
    hero.IncreasePrimarySkill( 0 );
    hero.IncreasePrimarySkill( 5 );
    // Only the POWER call may change this field, -5 + 1 = -4; the codes 0 and 5 must leave it
    // alone. The raw field is read because GetPower() would return 1 for any of these values and
    // hide a wrong increase.
    EXPECT_EQ( hero.power, -4 );
}
