#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "artifact.h"
#include "heroes.h"
#include "kit_hero.h"
#include "skill.h"

TEST( HeroStats, MovePointsSaturateInsteadOfWrapping )
{
    struct Case
    {
        uint32_t start;
        uint32_t added;
        uint32_t result;
    };
    constexpr uint32_t most = std::numeric_limits<uint32_t>::max();
    const Case cases[] = {
        { 0, 400, 400 }, { 1500, 1000, 2500 }, { most - 10, 10, most }, { most - 10, 11, most }, { most, most, most },
    };
    for ( const Case & c : cases ) {
        kit::HeroStub hero;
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
