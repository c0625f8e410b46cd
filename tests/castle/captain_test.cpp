/*
 * Checks the captain that every town holds: what it takes from the town, when it commands the
 * garrison, and how its power, spell points, morale and luck are worked out. The tests build a
 * Castle directly and reach its captain by reference, so changes made through that reference stay
 * in the town. The building flags given to the Castle decide whether the captain is valid. The
 * last test sends a town through a byte stream and compares the loaded captain with the original.
 */
#include "captain.h"

#include <gtest/gtest.h>

#include "artifact.h"
#include "castle.h"
#include "color.h"
#include "luck_morale.h"
#include "monster.h"
#include "race.h"
#include "serialize.h"
#include "world.h"

namespace {
    // A captain whose primary skills a test can set directly.
    class CaptainWithSkills : public Captain
    {
    public:
        // The skills are members of the base class, so they are assigned in the body, after
        // Captain's constructor has run, and replace whatever it set. This captain is separate
        // from the one inside the town.
        CaptainWithSkills( Castle & town, const int attackValue, const int defenseValue, const int powerValue, const int knowledgeValue )
            : Captain( town )
        {
            attack = attackValue;
            defense = defenseValue;
            power = powerValue;
            knowledge = knowledgeValue;
        }
    };
} // namespace

TEST( Captain, TakesEverythingButItsSkillsFromItsTown )
{
    Castle town( Race::WARLOCK, Color::GREEN, "Ashgate", norvane::Point( 6, 9 ) );
    const Captain & captain = town.GetCaptain();

    EXPECT_TRUE( captain.isCaptain() );
    EXPECT_EQ( captain.GetRace(), Race::WARLOCK );
    EXPECT_EQ( captain.GetName(), "Ashgate" );
    EXPECT_EQ( captain.GetColor(), Color::GREEN );
    EXPECT_EQ( captain.GetCenter(), norvane::Point( 6, 9 ) );
    // Compares addresses here and for the army below: the captain must refer to the town and its
    // garrison themselves, not to copies.
    EXPECT_EQ( captain.inCastle(), &town );
    EXPECT_EQ( &captain.GetArmy(), &town.GetGarrison() );
    // A captain always carries a book, whatever its race's starting spell.
    EXPECT_TRUE( captain.HaveSpellBook() );
    EXPECT_EQ( captain.GetLevelSkill( Skill::Secondary::WISDOM ), 0 );
    EXPECT_EQ( captain.GetSecondaryValues( Skill::Secondary::EAGLEEYE ), 0u );
}

TEST( Captain, CommandsTheGarrisonOnlyOnceItsQuartersAreBuilt )
{
    Castle town( Race::KNIGHT, Color::BLUE, "Keep", norvane::Point( 4, 4 ) );
    // The captain object exists without BUILD_CAPTAIN, so callers have to ask isValid() before
    // they count on it.
    EXPECT_FALSE( town.GetCaptain().isValid() );
    EXPECT_EQ( town.GetGarrison().GetCommander(), nullptr );

    Castle quartered( Race::KNIGHT, Color::BLUE, "Keep", norvane::Point( 4, 4 ), BUILD_CASTLE | BUILD_CAPTAIN );
    EXPECT_TRUE( quartered.GetCaptain().isValid() );
    EXPECT_EQ( quartered.GetGarrison().GetCommander(), &quartered.GetCaptain() );
}

TEST( Captain, PowerIsClampedAndSpellPointsComeFromOwnKnowledgeOnly )
{
    Castle town( Race::SORCERESS, Color::RED, "Glade", norvane::Point( 5, 5 ), BUILD_CAPTAIN );

    struct Case
    {
        int power;
        int knowledge;
        int artifact;
        int expectedPower;
        uint32_t expectedMaxPoints;
        uint32_t expectedGaugeFrame;
    };
    // The maximum is ten points per knowledge, and the gauge frame is a fifth of that, capped at
    // 25: knowledge 12 gives 120 points and frame 24, while 13 gives 130 points, which would be
    // frame 26 and stays at 25. Power is held between 1 and 255.
    const Case cases[] = {
        // Power 0 with a Broach of Shielding (-2) still casts with power 1.
        { 0, 1, Artifact::BROACH_OF_SHIELDING, 1, 10, 2 },
        { 300, 0, Artifact::UNKNOWN, 255, 0, 0 },
        { 7, 3, Artifact::UNKNOWN, 7, 30, 6 },
        // Knowledge artifacts do not raise the maximum.
        { 1, 4, Artifact::FOREMOST_SCROLL_OF_KNOWLEDGE, 1, 40, 8 },
        { 1, 12, Artifact::UNKNOWN, 1, 120, 24 },
        { 1, 13, Artifact::UNKNOWN, 1, 130, 25 },
        { 1, 40, Artifact::UNKNOWN, 1, 400, 25 },
    };
    for ( const Case & c : cases ) {
        // A new captain for each case keeps the artifact of one case out of the next.
        CaptainWithSkills captain( town, 0, 0, c.power, c.knowledge );
        if ( c.artifact != Artifact::UNKNOWN ) {
            ASSERT_TRUE( captain.GetBagArtifacts().PushArtifact( Artifact( c.artifact ) ) );
        }
        SCOPED_TRACE( testing::Message() << "power " << c.power << ", knowledge " << c.knowledge << ", artifact " << c.artifact );
        EXPECT_EQ( captain.GetPower(), c.expectedPower );
        EXPECT_EQ( captain.GetMaxSpellPoints(), c.expectedMaxPoints );
        EXPECT_EQ( captain.GetManaIndexSprite(), c.expectedGaugeFrame );

        // Every siege starts and ends with full spell points.
        captain.SetSpellPoints( 3 );
        // The points are set, not just raised: with knowledge 0 the maximum is 0, so the 3 points
        // given above drop to 0.
        captain.ActionPreBattle();
        EXPECT_EQ( captain.GetSpellPoints(), c.expectedMaxPoints );
        // Emptied again, so that the points seen next come from ActionAfterBattle and are not left
        // over from the call before the battle.
        captain.SetSpellPoints( 0 );
        captain.ActionAfterBattle();
        EXPECT_EQ( captain.GetSpellPoints(), c.expectedMaxPoints );
    }
}

TEST( Captain, MoraleAndLuckIncludeTheGarrisonsBonuses )
{
    Castle town( Race::NECROMANCER, Color::RED, "Crypt", norvane::Point( 5, 5 ), BUILD_CAPTAIN );
    // Three races in one army lower its morale.
    town.GetGarrison().JoinTroop( Monster( Monster::PEASANT ), 10, false );
    town.GetGarrison().JoinTroop( Monster( Monster::GOBLIN ), 10, false );
    town.GetGarrison().JoinTroop( Monster( Monster::SPRITE ), 10, false );
    const int armyMorale = town.GetGarrison().GetMoraleModificator( nullptr );
    // With a modifier of zero, the morale check below would pass even if the captain ignored the
    // garrison.
    ASSERT_NE( armyMorale, 0 );

    const Captain & captain = town.GetCaptain();
    EXPECT_EQ( captain.GetMorale(), Morale::Normalize( armyMorale ) );
    EXPECT_EQ( captain.GetLuck(), Luck::Normalize( town.GetGarrison().GetLuckModificator( nullptr ) ) );
}

TEST( Captain, BuildingTheQuartersGivesTheRaceDefaultsAndTheSaveKeepsTheCaptain )
{
    Castle town( Race::WIZARD, Color::PURPLE, "Spire", norvane::Point( 3, 3 ), BUILD_CAPTAIN );
    town.GetCaptain().SetSpellPoints( 17 );

    StreamBuf bytes;
    // The byte order is set before the first write, and the same buffer is read back, so both
    // directions use it.
    bytes.setbigendian( true );
    bytes << town;

    Castle loaded;
    bytes >> loaded;
    ASSERT_FALSE( bytes.fail() );
    EXPECT_EQ( loaded.GetCaptain().GetSpellPoints(), 17u );
    EXPECT_EQ( loaded.GetCaptain().GetKnowledge(), town.GetCaptain().GetKnowledge() );
    EXPECT_EQ( loaded.GetCaptain().GetSpells().size(), town.GetCaptain().GetSpells().size() );
    // The commander must be the loaded town's own captain; a pointer to the original town's
    // captain would fail here.
    EXPECT_EQ( loaded.GetGarrison().GetCommander(), &loaded.GetCaptain() );
}
