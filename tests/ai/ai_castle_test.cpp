/*
 * Checks how the computer player runs a town: what it buys, in which order and at what price, and
 * how it strengthens a garrison or a hero in the castle. The fixture fills the global world and
 * player list and empties them after each test. A test usually puts a red town on the map with
 * addTown, gives its kingdom an exact sum with setFunds, calls into AI, then compares the town's
 * building bits, the funds left or the troops. Loops that add a town per case reuse one map point,
 * so they clear the castles first.
 */
#include "ai_castle.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai.h"
#include "army.h"
#include "artifact.h"
#include "artifact_bag.h"
#include "castle.h"
#include "color.h"
#include "kingdom.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "monster.h"
#include "payment.h"
#include "players.h"
#include "race.h"
#include "rand.h"
#include "resource.h"
#include "settings.h"
#include "world.h"

namespace {
    // Every bit but the tent's: a town has either a tent or a castle, and building the castle
    // takes the tent bit away.
    constexpr uint32_t everyBuilding = 0xFFFFFFFF & ~static_cast<uint32_t>( BUILD_TENT );

    // A 12 x 12 world on day 2 of the first week with a blue human kingdom and a red
    // computer kingdom; the computer's towns stand at (5, 5) and the thread's generator is
    // seeded.
    class AICastleFixture : public ::testing::Test
    {
    protected:
        AICastleFixture()
        {
            world.NewMaps( 12, 12 );
            world.SetCalendar( 2, 1, 1 );
            kit::setBlueHumanRedComputerPlayers();
            for ( const int color : { Color::BLUE, Color::RED } ) {
                world.GetKingdom( color ).SetColor( color );
            }
            // A fixed seed makes the drawn factors the same on each run, so a failure can be
            // repeated.
            Rand::CurrentThreadRandomDevice().seed( 33 );
        }

        // The world and the players are global and outlive the test, so what the constructor and
        // the test put there is taken out again. Subtracting a kingdom's funds from themselves
        // leaves it with nothing.
        ~AICastleFixture() override
        {
            for ( const int color : { Color::BLUE, Color::RED } ) {
                Kingdom & kingdom = world.GetKingdom( color );
                kingdom.OddFundsResource( kingdom.GetFunds() );
            }
            world.GetAllCastles().Clear();
            Settings::Get().GetPlayers().clear();
            world.Reset();
        }

        // A red town that may build today.
        static Castle & addTown( const int race, const uint32_t buildings, const bool capital = false )
        {
            const norvane::Point center{ 5, 5 };
            world.GetAllCastles().AddCastle( std::make_unique<Castle>( race, Color::RED, "Harrowgate", center, buildings ) );
            // The pointer was moved into the castle list, which now owns the town, so the town is
            // looked up again by its position. The reference is good only until the list is
            // cleared.
            Castle & town = *world.GetAllCastles().Get( center );
            // ALLOWBUILD is the town's permission for one building today; a successful build uses
            // it up, and tests set or reset it to choose whether the town may still build.
            town.SetModes( Castle::ALLOWBUILD | Castle::ALLOWCASTLE );
            if ( capital ) {
                town.SetModes( Castle::CAPITAL );
            }
            return town;
        }

        // Replaces the kingdom's funds rather than adding to them: the old amount is subtracted
        // first, so a case starts with exactly the sum given, whatever the last one left over.
        static void setFunds( const Funds & funds )
        {
            Kingdom & kingdom = world.GetKingdom( Color::RED );
            kingdom.OddFundsResource( kingdom.GetFunds() );
            kingdom.AddFundsResource( funds );
        }

        static const Funds & funds() { return world.GetKingdom( Color::RED ).GetFunds(); }

        // Built anew on each call, so it still gives the starting sum after the kingdom has spent
        // some of its own.
        static Funds riches() { return { 1000, 1000, 1000, 1000, 1000, 1000, 1000000 }; }
    };

    // Drops the priorities but keeps the order, so a list can be compared with a plain vector of
    // building bits.
    std::vector<uint32_t> buildingsOf( const std::vector<AI::BuildOrder> & list )
    {
        std::vector<uint32_t> buildings;
        for ( const AI::BuildOrder & entry : list ) {
            buildings.push_back( entry.building );
        }
        return buildings;
    }
} // namespace

TEST_F( AICastleFixture, TheCapitalPaysThePlainPriceAndNeverDrawsOtherTownsDrawTheirFactor )
{
    Castle & capital = addTown( Race::KNIGHT, BUILD_CASTLE, true );
    // A copy of the generator's state. If it still equals the live generator after the calls, not
    // a single number was drawn.
    const Rand::Generator before = Rand::CurrentThreadRandomDevice();
    // The lower bounds here are 2 and 20, so a result of 1 can only mean that the range was
    // ignored.
    EXPECT_EQ( AI::GetResourceMultiplier( capital, 2, 3 ), 1u );
    EXPECT_EQ( AI::GetResourceMultiplier( capital, 20, 21 ), 1u );
    EXPECT_TRUE( before == Rand::CurrentThreadRandomDevice() );

    capital.ResetModes( Castle::CAPITAL );
    std::set<uint32_t> drawn;
    // Two hundred draws from a range of two values make it practically certain that both turn up,
    // and the set comparison also fails on a value outside the range.
    for ( int i = 0; i < 200; ++i ) {
        drawn.insert( AI::GetResourceMultiplier( capital, 20, 21 ) );
    }
    EXPECT_EQ( drawn, ( std::set<uint32_t>{ 20, 21 } ) );
}

TEST_F( AICastleFixture, BuildIfEnoughResourcesNeedsTheMultiplierTimesThePriceWithinOneTo99 )
{
    const Funds price = PaymentConditions::BuyBuilding( Race::KNIGHT, BUILD_STATUE );
    struct Case
    {
        uint32_t multiplier;
        uint32_t held;
        bool built;
    };
    // The funds are held times the price. With multiplier 3, three prices are enough and two are
    // not. Multipliers 0 and 100 are refused with 200 prices in hand, so the limits refuse them
    // and not a lack of money; 99 is the highest accepted.
    const Case cases[] = {
        { 0, 200, false }, { 100, 200, false }, { 1, 1, true }, { 99, 99, true }, { 3, 3, true }, { 3, 2, false }, { 2, 1, false },
    };
    for ( const Case & c : cases ) {
        const std::string name = "multiplier " + std::to_string( c.multiplier ) + ", held " + std::to_string( c.held );
        world.GetAllCastles().Clear();
        Castle & town = addTown( Race::KNIGHT, BUILD_CASTLE );
        setFunds( price * c.held );

        EXPECT_EQ( AI::BuildIfEnoughResources( town, BUILD_STATUE, c.multiplier ), c.built ) << name;
        EXPECT_EQ( town.isBuild( BUILD_STATUE ), c.built ) << name;
        // Only the plain price is paid, however much wealth the factor asked for.
        EXPECT_EQ( funds().gold, price.gold * static_cast<int32_t>( c.built ? c.held - 1 : c.held ) ) << name;
    }

    // A building already there is never bought again.
    world.GetAllCastles().Clear();
    Castle & town = addTown( Race::KNIGHT, BUILD_CASTLE | BUILD_STATUE );
    // With this much money, a refusal can only come from the statue that already stands.
    setFunds( riches() );
    EXPECT_FALSE( AI::BuildIfEnoughResources( town, BUILD_STATUE, 1 ) );
    EXPECT_FALSE( AI::BuildIfAvailable( town, BUILD_STATUE ) );
    EXPECT_EQ( funds().gold, riches().gold );
}

TEST_F( AICastleFixture, BuildOrdersFollowTheTownsRace )
{
    // Kept by reference because its address is compared below, to show that a race without its own
    // order shares this very list.
    const std::vector<AI::BuildOrder> & generic = AI::GetBuildOrder( 0 );
    struct Case
    {
        int race;
        size_t length;
        // The race's special building and second growth building, with their factors; 0 when absent.
        int special;
        int growth;
    };
    const Case cases[] = {
        { Race::KNIGHT, 25, 5, 20 },  { Race::BARBARIAN, 21, 0, 10 }, { Race::SORCERESS, 21, 0, 10 },
        { Race::WARLOCK, 24, 0, 10 }, { Race::WIZARD, 22, 2, 8 },     { Race::NECROMANCER, 23, 0, 8 },
    };
    for ( const Case & c : cases ) {
        const std::string name = Race::String( c.race );
        const std::vector<AI::BuildOrder> & order = AI::GetBuildOrder( c.race );
        // Must be an ASSERT: the checks below index from the end of the list, and a shorter one
        // would be read out of bounds.
        ASSERT_EQ( order.size(), c.length ) << name;

        // Every order starts with the income buildings and ends with the harbour and the market.
        EXPECT_EQ( order[0].building, BUILD_CASTLE ) << name;
        EXPECT_EQ( order[0].priority, 2 ) << name;
        EXPECT_EQ( order[1].building, BUILD_STATUE ) << name;
        EXPECT_EQ( order[1].priority, 1 ) << name;
        EXPECT_EQ( order[c.length - 2].building, BUILD_SHIPYARD ) << name;
        EXPECT_EQ( order[c.length - 2].priority, 4 ) << name;
        EXPECT_EQ( order[c.length - 1].building, BUILD_MARKETPLACE ) << name;
        EXPECT_EQ( order[c.length - 1].priority, 10 ) << name;

        std::set<uint32_t> distinct;
        // Zero can stand for "not listed" because each listed priority is checked to be at least
        // 1.
        int special = 0;
        int growth = 0;
        for ( const AI::BuildOrder & entry : order ) {
            EXPECT_GE( entry.priority, 1 ) << name;
            EXPECT_TRUE( distinct.insert( entry.building ).second ) << name << " lists a building twice";
            special = entry.building == BUILD_SPEC ? entry.priority : special;
            growth = entry.building == BUILD_WEL2 ? entry.priority : growth;
        }
        EXPECT_EQ( special, c.special ) << name;
        EXPECT_EQ( growth, c.growth ) << name;
        // Every dwelling is on every list.
        for ( const uint32_t dwelling :
              { DWELLING_MONSTER1, DWELLING_MONSTER2, DWELLING_MONSTER3, DWELLING_MONSTER4, DWELLING_MONSTER5, DWELLING_MONSTER6 } ) {
            EXPECT_EQ( distinct.count( dwelling ), 1u ) << name;
        }
    }

    // The Warlock has no order of its own; only the generic order reaches for the second upgrade.
    EXPECT_EQ( &AI::GetBuildOrder( Race::WARLOCK ), &generic );
    EXPECT_EQ( buildingsOf( generic )[2], DWELLING_UPGRADE7 );
    // The Necromancer's list has 23 entries, so index 20 is the last place before the shipyard at
    // 21 and the market at 22.
    EXPECT_EQ( buildingsOf( AI::GetBuildOrder( Race::NECROMANCER ) )[20], BUILD_SHRINE );

    EXPECT_EQ( buildingsOf( AI::GetIncomeStructures( Race::WARLOCK ) ),
               ( std::vector<uint32_t>{ BUILD_CASTLE, BUILD_STATUE, BUILD_SPEC } ) );
    for ( const int race : { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WIZARD, Race::NECROMANCER } ) {
        EXPECT_EQ( buildingsOf( AI::GetIncomeStructures( race ) ), ( std::vector<uint32_t>{ BUILD_CASTLE, BUILD_STATUE } ) );
    }
    // The order counts: the left turret comes first, and it is what a threatened Knight town buys
    // in the garrison test below.
    EXPECT_EQ( buildingsOf( AI::GetDefensiveStructures() ),
               ( std::vector<uint32_t>{ BUILD_LEFTTURRET, BUILD_RIGHTTURRET, BUILD_MOAT, BUILD_CAPTAIN, BUILD_MAGEGUILD1, BUILD_SPEC,
                                        BUILD_TAVERN } ) );
    // Index 5 is BUILD_SPEC in the list just compared.
    EXPECT_EQ( AI::GetDefensiveStructures()[5].priority, 2 );
}

TEST_F( AICastleFixture, DevelopmentBuildsAtMostOneStepADay )
{
    // Starts from a tent, so the first step has to be the castle. The dwelling is there to show
    // that the tent bit alone is replaced.
    Castle & town = addTown( Race::KNIGHT, BUILD_TENT | DWELLING_MONSTER1 );
    setFunds( riches() );

    EXPECT_TRUE( AI::CastleDevelopment( town ) );
    EXPECT_EQ( town.GetBuildings(), static_cast<uint32_t>( BUILD_CASTLE | DWELLING_MONSTER1 ) );

    // However rich, the town waits for the next day.
    EXPECT_FALSE( AI::CastleDevelopment( town ) );
    EXPECT_EQ( town.GetBuildings(), static_cast<uint32_t>( BUILD_CASTLE | DWELLING_MONSTER1 ) );

    // Stands in for the next morning: the calendar does not move, only the permission to build
    // comes back.
    town.SetModes( Castle::ALLOWBUILD );
    EXPECT_TRUE( AI::CastleDevelopment( town ) );
    EXPECT_EQ( town.GetBuildings(), static_cast<uint32_t>( BUILD_CASTLE | BUILD_STATUE | DWELLING_MONSTER1 ) );
}

TEST_F( AICastleFixture, OnTheLastDayOfTheWeekATownWithoutAWellTriesOnlyTheWell )
{
    struct Case
    {
        const char * name;
        uint32_t day;
        uint32_t buildings;
        bool result;
        uint32_t added;
    };
    const Case cases[] = {
        { "last day, the Well bought", 7, BUILD_CASTLE, true, BUILD_WELL },
        // A tent cannot have a Well: the day passes without the castle it could afford.
        { "last day, no Well possible", 14, BUILD_TENT, false, 0 },
        { "other day", 13, BUILD_TENT, true, BUILD_CASTLE },
        { "last day, Well standing", 7, BUILD_TENT | BUILD_WELL, true, BUILD_CASTLE },
    };
    for ( const Case & c : cases ) {
        world.GetAllCastles().Clear();
        // The week follows from the day, rounded up: day 7 gives 13 / 7 = 1, day 13 gives 19 / 7 =
        // 2 and day 14 gives 20 / 7 = 2.
        world.SetCalendar( c.day, ( c.day + 6 ) / 7, 1 );
        Castle & town = addTown( Race::BARBARIAN, c.buildings );
        setFunds( riches() );

        EXPECT_EQ( AI::CastleDevelopment( town ), c.result ) << c.name;
        // The tent bit is masked on both sides because the castle replaces it. For "other day" the
        // left side is the castle alone, and the right side is nothing plus the added castle.
        EXPECT_EQ( town.GetBuildings() & ~static_cast<uint32_t>( BUILD_TENT ),
                   ( c.buildings & ~static_cast<uint32_t>( BUILD_TENT ) ) | c.added )
            << c.name;
    }
}

TEST_F( AICastleFixture, ATownWithFewNeighbouringRegionsBuysItsShipyardBeforeItsBuildOrder )
{
    // Water two rows below the entrance; the map has no regions, so the town has no neighbours.
    kit::WorldBuilder builder( 12, 12 );
    // Tile indexes run row by row, so row 7 of this map is 84 to 95.
    for ( int32_t x = 0; x < 12; ++x ) {
        builder.ground( 7 * 12 + x, kit::groundWater );
    }
    builder.build();
    // Repeats the calendar and colours of the fixture's constructor, now for the map just built.
    world.SetCalendar( 2, 1, 1 );
    for ( const int color : { Color::BLUE, Color::RED } ) {
        world.GetKingdom( color ).SetColor( color );
    }
    Castle & town = addTown( Race::KNIGHT, BUILD_CASTLE | BUILD_STATUE );
    // Checked first, so that a map without water near the town fails here and not as a wrong
    // purchase below.
    ASSERT_TRUE( town.HaveNearlySea() );

    // The plain price is enough (no neighbours: factor 1); the cheaper Well of the build order waits.
    setFunds( PaymentConditions::BuyBuilding( Race::KNIGHT, BUILD_SHIPYARD ) );
    EXPECT_TRUE( AI::CastleDevelopment( town ) );
    EXPECT_EQ( town.GetBuildings(), static_cast<uint32_t>( BUILD_CASTLE | BUILD_STATUE | BUILD_SHIPYARD ) );
}

TEST_F( AICastleFixture, ACapitalBuysAnyEntryAtItsPlainPriceOtherTownsWaitForTheirFactor )
{
    // Everything but the market (factor 10) stands, so the market is the only entry left to try.
    const Funds price = PaymentConditions::BuyBuilding( Race::KNIGHT, BUILD_MARKETPLACE );
    struct Case
    {
        bool capital;
        uint32_t held;
        bool built;
    };
    // The capital buys with a single price in hand. For another town 9 and 11 prices lie on either
    // side of the market's factor of 10, so the first must wait and the second buys.
    const Case cases[] = { { true, 1, true }, { false, 1, false }, { false, 9, false }, { false, 11, true } };
    for ( const Case & c : cases ) {
        world.GetAllCastles().Clear();
        Castle & town = addTown( Race::KNIGHT, everyBuilding & ~static_cast<uint32_t>( BUILD_MARKETPLACE ), c.capital );
        setFunds( price * c.held );

        EXPECT_EQ( AI::CastleDevelopment( town ), c.built ) << "capital " << c.capital << ", held " << c.held;
        EXPECT_EQ( town.isBuild( BUILD_MARKETPLACE ), c.built ) << "capital " << c.capital << ", held " << c.held;
    }
}

TEST_F( AICastleFixture, AThreatenedTownBuysOneDefenceThenRecruitsAndArrangesItsGarrison )
{
    struct Case
    {
        const char * name;
        bool mayBuild;
        uint32_t added;
    };
    const Case cases[] = {
        { "may build", true, BUILD_LEFTTURRET },
        // A town that already built today still recruits and arranges.
        { "built today", false, 0 },
    };
    for ( const Case & c : cases ) {
        world.GetAllCastles().Clear();
        const uint32_t buildings = BUILD_CASTLE | DWELLING_MONSTER1 | DWELLING_MONSTER2;
        Castle & town = addTown( Race::KNIGHT, buildings );
        if ( !c.mayBuild ) {
            town.ResetModes( Castle::ALLOWBUILD );
        }
        *town.GetDwelling( DWELLING_MONSTER1 ) = 20;
        *town.GetDwelling( DWELLING_MONSTER2 ) = 5;
        setFunds( riches() );

        AI::Get().CastleTurn( town, true );

        // Compares the whole mask, so a second purchase would fail the test even though the funds
        // could pay for it.
        EXPECT_EQ( town.GetBuildings(), buildings | c.added ) << c.name;
        // One shooter: it takes slot 0, the other troop the middle.
        const Army & army = town.GetArmy();
        // The archers come from the second dwelling, so slot 0 shows that the troops were arranged
        // and not left in the order of the dwellings.
        EXPECT_EQ( army.GetTroop( 0 )->GetID(), Monster::ARCHER ) << c.name;
        EXPECT_EQ( army.GetTroop( 0 )->GetCount(), 5u ) << c.name;
        EXPECT_EQ( army.GetTroop( 2 )->GetID(), Monster::PEASANT ) << c.name;
        EXPECT_EQ( army.GetTroop( 2 )->GetCount(), 20u ) << c.name;
        EXPECT_EQ( town.getMonstersInDwelling( DWELLING_MONSTER1 ), 0u ) << c.name;
    }

    // Without a threat the town only develops: nobody is recruited.
    world.GetAllCastles().Clear();
    Castle & town = addTown( Race::KNIGHT, BUILD_CASTLE | DWELLING_MONSTER1 );
    *town.GetDwelling( DWELLING_MONSTER1 ) = 20;
    setFunds( riches() );
    AI::Get().CastleTurn( town, false );
    EXPECT_EQ( town.getMonstersInDwelling( DWELLING_MONSTER1 ), 20u );
    // The statue follows the castle in the build order, so its presence shows that the town did
    // develop on this turn.
    EXPECT_TRUE( town.isBuild( BUILD_STATUE ) );
}

TEST_F( AICastleFixture, AReinforcedHeroGetsABookTheTownsBestTroopsAndMeetsAgainOnlyWhenItsArmyChanged )
{
    struct Case
    {
        const char * name;
        uint32_t buildings;
        uint32_t recruits;
        bool fullBag;
        bool book;
        bool armyChanged;
    };
    const Case cases[] = {
        { "guild and recruits", BUILD_CASTLE | BUILD_MAGEGUILD1 | DWELLING_MONSTER1 | DWELLING_MONSTER2, 5, false, true, true },
        { "full bag", BUILD_CASTLE | BUILD_MAGEGUILD1, 0, true, false, false },
        { "no guild, nothing to gain", BUILD_CASTLE, 0, false, false, false },
    };
    for ( const Case & c : cases ) {
        world.GetAllCastles().Clear();
        Castle & town = addTown( Race::KNIGHT, c.buildings );
        // Only the first case has this dwelling, so its stock is written only there.
        if ( town.isBuild( DWELLING_MONSTER2 ) ) {
            *town.GetDwelling( DWELLING_MONSTER2 ) = c.recruits;
        }
        setFunds( riches() );

        kit::HeroStub hero( Race::KNIGHT );
        hero.SetColor( Color::RED );
        hero.color = Color::RED;
        hero.control = CONTROL_AI;
        hero.army.JoinTroop( Monster( Monster::PEASANT ), 10, true );
        // The two heroes of the kingdom met today.
        kit::HeroStub other( Race::KNIGHT );
        other.SetID( 7 );
        other.SetColor( Color::RED );
        other.color = Color::RED;
        hero.SetID( 6 );
        world.GetKingdom( Color::RED ).AddHeroes( &hero );
        world.GetKingdom( Color::RED ).AddHeroes( &other );
        // The meeting is marked on both heroes, since a changed army has to clear both marks and
        // not just that of the reinforced hero.
        hero.markHeroMeeting( 7 );
        other.markHeroMeeting( 6 );
        if ( c.fullBag ) {
            // Fills each slot with an ordinary artifact, leaving no room for a spell book.
            for ( size_t slot = 0; slot < BagArtifacts::SLOT_COUNT; ++slot ) {
                hero.bag.PushArtifact( Artifact( Artifact::MEDAL_OF_VALOR ) );
            }
            ASSERT_TRUE( hero.IsFullBagArtifacts() );
        }

        AI::ReinforceHeroInCastle( hero, town, funds() );

        EXPECT_EQ( hero.HaveSpellBook(), c.book ) << c.name;
        // Gold must drop exactly when something was bought. With a full bag and no recruits it has
        // to stay untouched, so a book that cannot be carried is not paid for.
        EXPECT_EQ( funds().gold < riches().gold, c.book || c.recruits > 0 ) << c.name;
        EXPECT_EQ( hero.hasMetWithHero( 7 ), !c.armyChanged ) << c.name;
        EXPECT_EQ( other.hasMetWithHero( 6 ), !c.armyChanged ) << c.name;
        // Both heroes are locals of this loop pass while the kingdom was given their addresses, so
        // they must leave it before the pass ends or it would keep dangling pointers.
        world.GetKingdom( Color::RED ).RemoveHeroes( &hero );
        world.GetKingdom( Color::RED ).RemoveHeroes( &other );
        if ( c.recruits > 0 ) {
            // The archers the town bought joined the hero and stand in the shooters' slot.
            EXPECT_EQ( hero.army.GetTroop( 0 )->GetID(), Monster::ARCHER ) << c.name;
            EXPECT_EQ( hero.army.GetTroop( 0 )->GetCount(), c.recruits ) << c.name;
            EXPECT_FALSE( town.GetArmy().isValid() ) << c.name;
        }
    }
}
