/*
 * Checks what a hero becomes after it reads a hero record of a map. Each test fills a
 * kit::Mp2HeroRecord, readHero turns it into bytes and passes them to Heroes::LoadFromMP2, and the
 * getters and mode flags then show which values were taken, replaced or dropped. The heroes belong
 * to the global world's pool, which the fixture fills anew for each test. Within a test every
 * reading takes another hero id, so a reference kept from an earlier reading still shows that
 * reading's result.
 */
#include "heroes.h"

#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "color.h"
#include "kit_mp2.h"
#include "kit_world.h"
#include "maps.h"
#include "monster.h"
#include "players.h"
#include "race.h"
#include "serialize.h"
#include "settings.h"
#include "skill.h"
#include "world.h"

namespace {
    // A 20 x 20 world with the hero pool and a blue computer player.
    class HeroRecordFixture : public ::testing::Test
    {
    protected:
        HeroRecordFixture()
        {
            Settings::Get().GetPlayers().Init( Color::BLUE );
            Players::SetPlayerControl( Color::BLUE, CONTROL_AI );
            kit::WorldBuilder( 20, 20 ).build();
            world.GetAllHeroes().Init();
        }

        ~HeroRecordFixture() override
        {
            // The world and the settings are global, so a map or player left here would carry over
            // into the next test.
            world.Reset();
            Settings::Get().GetPlayers().clear();
        }

        // Hero `id` reads the record at tile 45 for blue, as a hero of the race.
        static Heroes & readHero( const int id, const kit::Mp2HeroRecord & record, const int race )
        {
            // The reference points into the pool and holds only until the fixture resets the
            // world; the id must name a hero of the pool, as the pointer is used unchecked.
            Heroes & hero = *world.GetHeroes( id );
            const std::vector<uint8_t> bytes = kit::mp2HeroRecord( record );
            StreamBuf stream( bytes );
            hero.LoadFromMP2( 45, Color::BLUE, race, stream );
            return hero;
        }

        // The sum counts level-ups without fixing which of the four skills each one raised.
        static int primarySkillTotal( const Heroes & hero )
        {
            return hero.GetAttack() + hero.GetDefense() + hero.GetPower() + hero.GetKnowledge();
        }
    };
} // namespace

TEST_F( HeroRecordFixture, ARecordOfNoFlagsKeepsTheHerosOwnDefaults )
{
    // Hero 0 is a Knight.
    const std::string name = world.GetHeroes( 0 )->GetName();
    const Heroes & hero = readHero( 0, {}, Race::KNIGHT );

    EXPECT_EQ( hero.GetIndex(), 45 );
    EXPECT_EQ( hero.GetColor(), Color::BLUE );
    EXPECT_GE( hero.GetExperience(), 40u );
    EXPECT_LE( hero.GetExperience(), 90u );
    EXPECT_EQ( hero.GetLevel(), 1 );
    EXPECT_FALSE( hero.Modes( Heroes::MAP_CUSTOMISED | Heroes::CUSTOM_SKILLS | Heroes::PATROL ) );
    // Its own army is valid, so it counts as the army the map gave.
    EXPECT_TRUE( hero.GetArmy().isValid() );
    EXPECT_TRUE( hero.Modes( Heroes::CUSTOM_ARMY ) );
    EXPECT_EQ( hero.GetPortraitId(), 0 );
    EXPECT_EQ( hero.GetName(), name );
    EXPECT_FALSE( hero.HaveSpellBook() );
    EXPECT_EQ( hero.GetSpellPoints(), hero.GetMaxSpellPoints() );
    EXPECT_EQ( hero.GetMovePoints(), hero.GetMaxMovePoints() );
}

TEST_F( HeroRecordFixture, APortraitAbove71IsTheHerosOwnWithTheRecordsRace )
{
    kit::Mp2HeroRecord record;
    record.customPortrait = 1;
    record.portrait = 200;
    // Portrait 200 lies past 71, so hero 3 falls back to its own id, while the race passed in
    // still applies and the hero still counts as customised.
    const Heroes & hero = readHero( 3, record, Race::WARLOCK );
    EXPECT_EQ( hero.GetPortraitId(), 3 );
    EXPECT_EQ( hero.GetRace(), Race::WARLOCK );
    EXPECT_TRUE( hero.Modes( Heroes::MAP_CUSTOMISED ) );

    record.portrait = 30;
    EXPECT_EQ( readHero( 4, record, Race::KNIGHT ).GetPortraitId(), 30 );
}

TEST_F( HeroRecordFixture, ExperienceRaisesLevelsAndCustomSkillsStayAsGiven )
{
    kit::Mp2HeroRecord record;
    record.experience = 5000;
    // Hero 1 is changed in place by the reading, so its total must be taken first.
    const int before = primarySkillTotal( *world.GetHeroes( 1 ) );
    const Heroes & free = readHero( 1, record, Race::KNIGHT );
    const int level = Heroes::GetLevelFromExperience( 5000 );
    EXPECT_GT( level, 1 );
    // A hero begins on level 1, so reaching level n takes n - 1 level-ups, each worth one primary
    // point: level 4 would add 3.
    EXPECT_EQ( primarySkillTotal( free ), before + level - 1 );
    EXPECT_TRUE( free.Modes( Heroes::MAP_CUSTOMISED ) );

    // Custom skills: Logistics advanced and invalid pairs; level-ups add primary skills only.
    record.customSkills = 1;
    // The record counts secondary skills from 0 and the enum from 1, hence the - 1. Only the first
    // pair is valid: 254 gives no skill even with a level of 3 beside it, so the count below is 1.
    record.skills = { Skill::Secondary::LOGISTICS - 1, 254, 255, 255, 255, 255, 255, 255 };
    record.skillLevels = { 2, 3, 0, 0, 0, 0, 0, 0 };
    const int beforeCustom = primarySkillTotal( *world.GetHeroes( 2 ) );
    const Heroes & custom = readHero( 2, record, Race::KNIGHT );
    EXPECT_EQ( primarySkillTotal( custom ), beforeCustom + level - 1 );
    EXPECT_EQ( custom.GetSecondarySkills().Count(), 1 );
    EXPECT_EQ( custom.GetLevelSkill( Skill::Secondary::LOGISTICS ), Skill::Level::ADVANCED );
    EXPECT_TRUE( custom.Modes( Heroes::CUSTOM_SKILLS ) );

    // The largest experience raises the hero 78 levels at most.
    record.experience = 0xFFFFFFFFu;
    EXPECT_EQ( readHero( 5, record, Race::KNIGHT ).GetLevel(), Heroes::GetLevelFromExperience( 0xFFFFFFFFu ) );
}

TEST_F( HeroRecordFixture, ACustomArmyOfNoValidTroopGivesOneFirstCreature )
{
    kit::Mp2HeroRecord record;
    record.customArmy = 1;
    // No monsters are set, so these counts belong to no creature and must not bring troops in by
    // themselves.
    record.counts = { 10, 10, 10, 10, 10 };
    const Heroes & hero = readHero( 6, record, Race::KNIGHT );
    EXPECT_FALSE( hero.Modes( Heroes::CUSTOM_ARMY ) );
    EXPECT_EQ( hero.GetArmy().GetCount(), 1u );
    const Troop * troop = hero.GetArmy().GetTroop( 0 );
    ASSERT_NE( troop, nullptr );
    EXPECT_EQ( troop->GetID(), Monster( Race::KNIGHT, DWELLING_MONSTER1 ).GetID() );
    EXPECT_EQ( troop->GetCount(), 1u );

    // Valid troops fill the slots from the first, the rest empty.
    record.monsters = { 0, 1, 255, 255, 255 };
    record.counts = { 12, 3, 0, 0, 0 };
    const Heroes & custom = readHero( 7, record, Race::KNIGHT );
    EXPECT_TRUE( custom.Modes( Heroes::CUSTOM_ARMY ) );
    // GetCount counts the filled slots, here two holding 12 and 3, not the 15 creatures in them.
    EXPECT_EQ( custom.GetArmy().GetCount(), 2u );
    EXPECT_EQ( custom.GetArmy().GetTroop( 0 )->GetCount(), 12u );
}

TEST_F( HeroRecordFixture, ArtifactsTheBagRefusesAreLost )
{
    kit::Mp2HeroRecord record;
    // The second book is the one refused, and 255 stands for no artifact, so one of the three
    // entries stays in the bag.
    record.artifacts = { Artifact::MAGIC_BOOK, Artifact::MAGIC_BOOK, 255 };
    const Heroes & hero = readHero( 8, record, Race::KNIGHT );
    EXPECT_TRUE( hero.HaveSpellBook() );
    EXPECT_EQ( hero.GetCountArtifacts(), 1u );
}

TEST_F( HeroRecordFixture, MagicRacesGetABookWithTheirFirstSpellAndOthersNone )
{
    struct Case
    {
        int id;
        int race;
        bool book;
    };
    // Ids 9 (Barbarian), 18 (Sorceress), 27 (Warlock), 36 (Wizard), 45 (Necromancer).
    const Case cases[] = { { 9, Race::BARBARIAN, false },
                           { 18, Race::SORCERESS, true },
                           { 27, Race::WARLOCK, true },
                           { 36, Race::WIZARD, true },
                           { 45, Race::NECROMANCER, true } };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.race );
        Heroes & pooled = *world.GetHeroes( c.id );
        // Start from a hero without a book, as a map may make one.
        pooled.GetBagArtifacts().RemoveArtifact( Artifact::MAGIC_BOOK );
        // Both names refer to the same pooled hero, so a book seen below can only come from this
        // reading.
        const Heroes & hero = readHero( c.id, {}, c.race );
        EXPECT_EQ( hero.HaveSpellBook(), c.book );
        if ( c.book ) {
            EXPECT_TRUE( hero.HaveSpell( Spell( Skill::Primary::GetInitialSpell( c.race ) ), true ) );
        }
    }
}

TEST_F( HeroRecordFixture, NameAndPatrol )
{
    kit::Mp2HeroRecord record;
    record.customName = 1;
    record.name = "Wanderer";
    record.patrol = 1;
    record.patrolRadius = 4;
    const Heroes & patrolling = readHero( 10, record, Race::BARBARIAN );
    EXPECT_EQ( patrolling.GetName(), "Wanderer" );
    EXPECT_TRUE( patrolling.Modes( Heroes::PATROL ) );
    // The patrol centres on the tile of the record: on a map 20 wide, 45 = 2 * 20 + 5 is the point
    // (5, 2).
    EXPECT_EQ( patrolling.GetCenterPatrol(), Maps::GetPoint( 45 ) );
    EXPECT_EQ( patrolling.GetSquarePatrol(), 4 );

    // The radius is read with or without the flag.
    record.patrol = 0;
    const Heroes & idle = readHero( 11, record, Race::BARBARIAN );
    EXPECT_FALSE( idle.Modes( Heroes::PATROL ) );
    EXPECT_EQ( idle.GetSquarePatrol(), 4 );
}
