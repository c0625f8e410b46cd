/*
 * Checks how a castle rates its own defence against a given attacker, and how the castle
 * building's description grows with towers and a moat. The fixture builds a fresh small world for
 * each test, and its helpers place one Blue town, fill hero armies and put heroes in the guest or
 * guard place. The tests then compare the town's answer with a sum built from the strengths of the
 * same armies and of the main tower. The world and the settings are program-wide, so set-up and
 * tear-down have to bracket each test.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "battle_board.h"
#include "battle_tower.h"
#include "castle.h"
#include "color.h"
#include "heroes.h"
#include "kingdom.h"
#include "monster.h"
#include "race.h"
#include "settings.h"
#include "skill.h"
#include "troop.h"
#include "world.h"

namespace {
    class CastleDefenceFixture : public ::testing::Test
    {
    protected:
        // The map must exist before the kingdom is fetched from it. The guardians option outlives
        // the world, so TearDown has to clear it separately.
        void SetUp() override
        {
            world.NewMaps( 12, 12 );
            Settings::Get().ExtSetModes( Settings::CASTLE_ALLOW_GUARDIANS );
            world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
        }
        void TearDown() override
        {
            Settings::Get().ExtResetModes( Settings::CASTLE_ALLOW_GUARDIANS );
            world.Reset();
        }

        // The town stands at (5, 5) every time, so a test that needs another one clears the
        // castles first. The world owns the castle, and a reference from before the clearing must
        // not be used again.
        static Castle & addTown( const uint32_t buildings, const int race = Race::KNIGHT )
        {
            const norvane::Point center( 5, 5 );
            world.GetAllCastles().AddCastle( std::make_unique<Castle>( race, Color::BLUE, "Bastion", center, buildings ) );
            return *world.GetAllCastles().Get( center );
        }

        // The hero comes from the world's own list and its army is emptied first, so its strength
        // is that of the one troop given here. Use a different id for each hero in a test.
        static Heroes & heroWith( const int id, const int monster, const uint32_t count )
        {
            Heroes & hero = *world.GetHeroes( id );
            hero.GetArmy().Clean();
            hero.GetArmy().JoinTroop( Monster( monster ), count, false );
            return hero;
        }

        // A guest stands on the town's own centre tile, and the recruitment has to succeed there.
        static Heroes & guestOf( const Castle & town, const int id, const int monster, const uint32_t count )
        {
            Heroes & hero = heroWith( id, monster, count );
            EXPECT_TRUE( hero.Recruit( Color::BLUE, town.GetCenter() ) );
            return hero;
        }

        // A guard stands one tile above the centre, at (5, 4) for a town at (5, 5), and also needs
        // the guardian flag, which is set after the recruitment.
        static Heroes & guardOf( const Castle & town, const int id, const int monster, const uint32_t count )
        {
            Heroes & hero = heroWith( id, monster, count );
            EXPECT_TRUE( hero.Recruit( Color::BLUE, norvane::Point( town.GetCenter().x, town.GetCenter().y - 1 ) ) );
            hero.SetModes( Heroes::TOWN_GUARDIAN );
            return hero;
        }

        // The tower is valued as a troop of Archers as large as its count, with its bonus passed
        // as the first argument and zero as the second.
        static double mainTowerStrength( const Castle & town )
        {
            const Battle::TowerStrength tower = Battle::GetTowerStrength( town, Battle::TOWER_MAIN );
            return Troop( Monster( Monster::ARCHER ), tower.count ).GetStrengthWithBonus( static_cast<int>( tower.bonus ), 0 );
        }
    };
} // namespace

// With a tent in place of a castle, the turret and the moat must add nothing: the result is the
// guest's army plus the garrison.
TEST_F( CastleDefenceFixture, APlainTownIsWorthItsArmiesAlone )
{
    Castle & town = addTown( BUILD_TENT | BUILD_LEFTTURRET | BUILD_MOAT );
    town.GetGarrison().JoinTroop( Monster( Monster::PIKEMAN ), 12, false );
    const Heroes & guest = guestOf( town, 1, Monster::SWORDSMAN, 5 );

    const double armies = guest.GetArmy().GetStrength() + town.GetGarrison().GetStrength();
    EXPECT_DOUBLE_EQ( town.GetGarrisonStrength( nullptr ), armies );
}

// There is no troop and no hero here, so the result must be zero although the towers and the moat
// are built.
TEST_F( CastleDefenceFixture, AnEmptyCastleIsWorthNothingWhateverItsTowers )
{
    const Castle & town = addTown( BUILD_CASTLE | BUILD_LEFTTURRET | BUILD_RIGHTTURRET | BUILD_MOAT );
    EXPECT_DOUBLE_EQ( town.GetGarrisonStrength( nullptr ), 0.0 );
}

TEST_F( CastleDefenceFixture, TowersAndTheMoatWeighAccordingToTheAttacker )
{
    // These three stand in no town and serve as attackers. The first and the third have equal
    // armies, so Ballistics alone tells them apart.
    Heroes & footmen = heroWith( 20, Monster::SWORDSMAN, 30 );
    Heroes & archers = heroWith( 21, Monster::ARCHER, 30 );
    Heroes & engineers = heroWith( 22, Monster::SWORDSMAN, 30 );
    engineers.LearnSkill( Skill::Secondary( Skill::Secondary::BALLISTICS, Skill::Level::BASIC ) );
    // The rows below rest on this split, so the test stops here if the armies are not classed this
    // way.
    ASSERT_TRUE( footmen.GetArmy().isMeleeDominantArmy() );
    ASSERT_FALSE( archers.GetArmy().isMeleeDominantArmy() );

    struct Case
    {
        const char * name;
        uint32_t buildings;
        const Heroes * attacker;
        // Main towers counted: the main one, plus a half for each turret.
        double towers;
        // Multiplies the garrison and the towers together, not the towers alone.
        double factor;
    };
    // Common to all rows, which therefore differ in the moat, the turrets and the attacker.
    const uint32_t castle = BUILD_CASTLE | BUILD_MAGEGUILD1 | BUILD_MAGEGUILD2 | DWELLING_MONSTER1;
    // An unknown attacker is rated like melee without Ballistics: 1.25, or 1.45 with a moat.
    // Shooters and Ballistics lower this to 1.15 and 1.2. One turret gives 1 + 0.5 = 1.5 towers.
    const Case cases[] = {
        { "no attacker, moat, both turrets", castle | BUILD_MOAT | BUILD_LEFTTURRET | BUILD_RIGHTTURRET, nullptr, 2.0, 1.45 },
        { "no attacker, no moat", castle, nullptr, 1.0, 1.25 },
        { "melee without Ballistics, moat", castle | BUILD_MOAT | BUILD_RIGHTTURRET, &footmen, 1.5, 1.45 },
        { "melee without Ballistics", castle | BUILD_LEFTTURRET, &footmen, 1.5, 1.25 },
        { "shooters, moat", castle | BUILD_MOAT, &archers, 1.0, 1.2 },
        { "shooters", castle, &archers, 1.0, 1.15 },
        { "melee with Ballistics, moat", castle | BUILD_MOAT, &engineers, 1.0, 1.2 },
        { "melee with Ballistics", castle, &engineers, 1.0, 1.15 },
    };
    for ( const Case & c : cases ) {
        world.GetAllCastles().Clear();
        Castle & town = addTown( c.buildings );
        town.GetGarrison().JoinTroop( Monster( Monster::PIKEMAN ), 12, false );
        const double expected = ( town.GetGarrison().GetStrength() + c.towers * mainTowerStrength( town ) ) * c.factor;
        // The tolerance is relative, since the order of the floating-point steps may differ from
        // the one used here.
        EXPECT_NEAR( town.GetGarrisonStrength( c.attacker ), expected, expected * 1e-12 ) << c.name;
    }
}

// The guard's army stands in for the garrison and is not added to it: the ten Peasants drop out
// while guardians are allowed, and come back in the guard's place when the option is off.
TEST_F( CastleDefenceFixture, TheGuardCountsOnlyWhenGuardiansAreAllowed )
{
    Castle & town = addTown( BUILD_TENT );
    town.GetGarrison().JoinTroop( Monster( Monster::PEASANT ), 10, false );
    const Heroes & guest = guestOf( town, 1, Monster::ARCHER, 4 );
    const Heroes & guard = guardOf( town, 2, Monster::CAVALRY, 6 );

    EXPECT_DOUBLE_EQ( town.GetGarrisonStrength( nullptr ), guest.GetArmy().GetStrength() + guard.GetArmy().GetStrength() );

    Settings::Get().ExtResetModes( Settings::CASTLE_ALLOW_GUARDIANS );
    EXPECT_DOUBLE_EQ( town.GetGarrisonStrength( nullptr ), guest.GetArmy().GetStrength() + town.GetGarrison().GetStrength() );
}

TEST_F( CastleDefenceFixture, TheCastleDescriptionEndsWithTheTowersAndTheMoat )
{
    // The static form knows no town, so its text keeps the placeholder that the town's own form
    // has to fill.
    const std::string plain = Castle::GetDescriptionBuilding( BUILD_CASTLE, Race::KNIGHT );
    ASSERT_NE( plain.find( "%{count}" ), std::string::npos );

    // A town that has not built its castle yet: only the income is filled in.
    const Castle & tent = addTown( BUILD_TENT | BUILD_MOAT );
    const std::string tentText = tent.GetDescriptionBuilding( BUILD_CASTLE );
    EXPECT_EQ( tentText.find( "%{count}" ), std::string::npos );
    // This separator comes before each added section, so its absence shows that the tent's moat is
    // not described.
    EXPECT_EQ( tentText.find( "\n \n" ), std::string::npos );

    world.GetAllCastles().Clear();
    const Castle & walls = addTown( BUILD_CASTLE | BUILD_LEFTTURRET );
    const std::string wallsText = walls.GetDescriptionBuilding( BUILD_CASTLE );
    // The tent's text was copied into a string, so it still serves as the common beginning after
    // its town is gone.
    EXPECT_EQ( wallsText, tentText + "\n \n" + Battle::Tower::GetInfo( walls ) );

    world.GetAllCastles().Clear();
    const Castle & moat = addTown( BUILD_CASTLE | BUILD_MOAT );
    // The order is fixed: income text, towers, then moat.
    EXPECT_EQ( moat.GetDescriptionBuilding( BUILD_CASTLE ),
               tentText + "\n \n" + Battle::Tower::GetInfo( moat ) + "\n \n" + Battle::Board::GetMoatInfo() );
    // The moat's own description is left as it is.
    EXPECT_EQ( moat.GetDescriptionBuilding( BUILD_MOAT ), Castle::GetDescriptionBuilding( BUILD_MOAT, Race::KNIGHT ) );
}
