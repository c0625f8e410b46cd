/*
 * Pins the prices of PaymentConditions and the incomes of ProfitConditions, including what they
 * give for input without a row of its own. A returned Funds goes through amounts() into an array
 * of seven numbers, so one comparison also catches a resource that should not be there, and gold()
 * builds the expected row where gold alone is involved. The recruit price also depends on a switch
 * in the program-wide Settings, which RecruitCostOption holds for the length of a scope.
 */
#include "payment.h"

#include <array>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "castle.h"
#include "profit.h"
#include "race.h"
#include "settings.h"

namespace {
    // The seven amounts in the order of the Funds constructor: ore, wood, mercury, sulfur, crystal, gems, gold.
    std::array<int32_t, 7> amounts( const Funds & funds )
    {
        // Ore stands before wood, so an expected row that begins { 15, 5 } means 15 ore and 5
        // wood. Swapping two entries here would silently change the meaning of every written row.
        return { funds.ore, funds.wood, funds.mercury, funds.sulfur, funds.crystal, funds.gems, funds.gold };
    }

    // With 0 this is also the empty row that the tables expect where a lookup finds nothing.
    std::array<int32_t, 7> gold( const int32_t amount )
    {
        return { 0, 0, 0, 0, 0, 0, amount };
    }

    // Switches the recruit-cost option for one test and back again.
    class RecruitCostOption
    {
    public:
        // The old state is read in the initialiser list, before the body calls set(). Reading it
        // afterwards would only give back the new state, and the destructor could not restore
        // anything.
        explicit RecruitCostOption( const bool on ) : _wasOn( Settings::Get().ExtHeroRecruitCostDependedFromLevel() ) { set( on ); }
        // A copy would restore the option a second time at its own end, perhaps while another
        // guard is in force, so copying is ruled out.
        RecruitCostOption( const RecruitCostOption & ) = delete;
        RecruitCostOption & operator=( const RecruitCostOption & ) = delete;
        // Restoring in the destructor covers every way out of the scope, an early return included.
        ~RecruitCostOption() { set( _wasOn ); }

    private:
        static void set( const bool on )
        {
            if ( on ) {
                Settings::Get().ExtSetModes( Settings::HEROES_COST_DEPENDED_FROM_LEVEL );
            }
            else {
                Settings::Get().ExtResetModes( Settings::HEROES_COST_DEPENDED_FROM_LEVEL );
            }
        }

        bool _wasOn;
    };
} // namespace

TEST( PaymentConditions, RecruitCostGrowsWithTheLevelOnlyWithItsOption )
{
    const int levels[] = { -3, 0, 1, 2, 5, 40 };
    {
        // The inner braces matter: this guard must have restored the option before the next one
        // reads and changes it.
        const RecruitCostOption option( false );
        for ( const int level : levels ) {
            EXPECT_EQ( amounts( PaymentConditions::RecruitHero( level ) ), gold( 2500 ) ) << level;
        }
    }
    {
        const RecruitCostOption option( true );
        // Each level above the first adds 500 to 2500: level 5 costs 2500 + 4 * 500 = 4500 and
        // level 40 costs 2500 + 39 * 500 = 22000. Levels -3 and 0 are priced like level 1, not
        // below it.
        const int32_t expected[] = { 2500, 2500, 2500, 3000, 4500, 22000 };
        for ( size_t i = 0; i < std::size( levels ); ++i ) {
            EXPECT_EQ( amounts( PaymentConditions::RecruitHero( levels[i] ) ), gold( expected[i] ) ) << levels[i];
        }
        // A level no hero reaches is held at the gold limit instead of wrapping round.
        EXPECT_EQ( PaymentConditions::RecruitHero( INT32_MAX ).gold, INT32_MAX );
    }
}

TEST( PaymentConditions, FixedPrices )
{
    // The outer parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    EXPECT_EQ( amounts( PaymentConditions::BuyBoat() ), ( std::array<int32_t, 7>{ 0, 10, 0, 0, 0, 0, 1000 } ) );
    EXPECT_EQ( amounts( PaymentConditions::ForAlchemist() ), gold( 750 ) );

    // From 1 to 3 the price falls by 250 a step, from 1250 to 750. Any other number tried here, on
    // either side, costs 500, the same as the call without an argument.
    const std::pair<int, int32_t> books[] = { { 1, 1250 }, { 2, 1000 }, { 3, 750 }, { 0, 500 }, { 4, 500 }, { -1, 500 } };
    for ( const auto & [shrine, price] : books ) {
        EXPECT_EQ( amounts( PaymentConditions::BuySpellBook( shrine ) ), gold( price ) ) << shrine;
    }
    EXPECT_EQ( amounts( PaymentConditions::BuySpellBook() ), gold( 500 ) );
}

TEST( PaymentConditions, BuildingPricesComeFromTheRaceRows )
{
    struct Case
    {
        int race;
        uint32_t building;
        std::array<int32_t, 7> expected;
    };
    // The building has to match a row exactly. A castle and a statue in one value cost nothing,
    // not the sum of 6250 gold, so an all-zero price can mean that no row was found and must not
    // be read as a free building.
    const Case cases[] = {
        // Rows for every race.
        { Race::KNIGHT, BUILD_CASTLE, { 20, 20, 0, 0, 0, 0, 5000 } },
        { Race::NECROMANCER, BUILD_MAGEGUILD2, { 5, 5, 4, 4, 4, 4, 1000 } },
        { Race::NONE, BUILD_STATUE, { 5, 0, 0, 0, 0, 0, 1250 } },
        // The special building differs by race; race 0 takes the first row.
        { Race::KNIGHT, BUILD_SPEC, { 15, 5, 0, 0, 0, 0, 1500 } },
        { Race::WARLOCK, BUILD_SPEC, { 10, 5, 0, 0, 0, 0, 3000 } },
        { Race::WIZARD, BUILD_SPEC, { 5, 5, 5, 5, 5, 5, 1500 } },
        { Race::NONE, BUILD_SPEC, { 15, 5, 0, 0, 0, 0, 1500 } },
        // The shrine is the Necromancer's alone.
        { Race::NECROMANCER, BUILD_SHRINE, { 0, 10, 0, 0, 10, 0, 4000 } },
        { Race::KNIGHT, BUILD_SHRINE, { 0, 0, 0, 0, 0, 0, 0 } },
        // Dwellings, and upgrades a race does not have.
        { Race::KNIGHT, DWELLING_MONSTER1, gold( 200 ) },
        { Race::SORCERESS, DWELLING_MONSTER6, { 30, 0, 20, 0, 0, 0, 10000 } },
        { Race::NECROMANCER, DWELLING_MONSTER6, { 10, 10, 5, 5, 5, 5, 10000 } },
        { Race::WARLOCK, DWELLING_UPGRADE7, { 5, 0, 0, 10, 0, 0, 5000 } },
        { Race::KNIGHT, DWELLING_UPGRADE7, gold( 0 ) },
        { Race::WARLOCK, DWELLING_UPGRADE2, gold( 0 ) },
        // No row at all.
        { Race::KNIGHT, BUILD_TENT, gold( 0 ) },
        { Race::KNIGHT, BUILD_NOTHING, gold( 0 ) },
        { Race::MULTI, BUILD_SPEC, gold( 0 ) },
        { Race::KNIGHT, BUILD_CASTLE | BUILD_STATUE, gold( 0 ) },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( amounts( PaymentConditions::BuyBuilding( c.race, c.building ) ), c.expected )
            << "race " << c.race << ", building " << c.building;
    }
}

TEST( ProfitConditions, BuildingIncomeOfTheSpecialBuildingIsTheWarlocksAlone )
{
    struct Case
    {
        // FromBuilding() takes the building first and the race second, the reverse of
        // BuyBuilding(); the fields follow that order.
        uint32_t building;
        int race;
        int32_t gold;
    };
    const Case cases[] = {
        { BUILD_CASTLE, Race::KNIGHT, 1000 },
        { BUILD_CASTLE, Race::NONE, 1000 },
        { BUILD_STATUE, Race::WIZARD, 250 },
        { BUILD_TENT, Race::BARBARIAN, 250 },
        { BUILD_SPEC, Race::WARLOCK, 500 },
        { BUILD_SPEC, Race::KNIGHT, 0 },
        { BUILD_SPEC, Race::NECROMANCER, 0 },
        { BUILD_SPEC, Race::MULTI, 0 },
        { BUILD_WELL, Race::WARLOCK, 0 },
        { BUILD_SHRINE, Race::NECROMANCER, 0 },
        { BUILD_CASTLE | BUILD_STATUE, Race::KNIGHT, 0 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( amounts( ProfitConditions::FromBuilding( c.building, c.race ) ), gold( c.gold ) )
            << "building " << c.building << ", race " << c.race;
    }
}

TEST( ProfitConditions, ArtifactAndMineIncomes )
{
    EXPECT_EQ( amounts( ProfitConditions::FromArtifact( 7 ) ), gold( 10000 ) );
    EXPECT_EQ( amounts( ProfitConditions::FromArtifact( 32 ) ), gold( 500 ) );
    // The Tax Lien's amount is positive; the kingdom subtracts it.
    EXPECT_EQ( amounts( ProfitConditions::FromArtifact( 69 ) ), gold( 250 ) );
    EXPECT_EQ( amounts( ProfitConditions::FromArtifact( 71 ) ), ( std::array<int32_t, 7>{ 0, 0, 0, 1, 0, 0, 0 } ) );
    EXPECT_EQ( amounts( ProfitConditions::FromArtifact( 75 ) ), ( std::array<int32_t, 7>{ 1, 0, 0, 0, 0, 0, 0 } ) );
    EXPECT_EQ( amounts( ProfitConditions::FromArtifact( 76 ) ), ( std::array<int32_t, 7>{ 0, 0, 0, 0, 1, 0, 0 } ) );
    // The ids with an income lie scattered: 7 pays and 8 does not, 69 and 71 pay and 70 does not.
    // A test by range would therefore pay for the wrong artifacts.
    for ( const int none : { -1, 0, 8, 70, 77, 103, 1000 } ) {
        EXPECT_EQ( amounts( ProfitConditions::FromArtifact( none ) ), gold( 0 ) ) << none;
    }

    EXPECT_EQ( amounts( ProfitConditions::FromMine( Resource::GOLD ) ), gold( 1000 ) );
    EXPECT_EQ( amounts( ProfitConditions::FromMine( Resource::WOOD ) ), ( std::array<int32_t, 7>{ 0, 2, 0, 0, 0, 0, 0 } ) );
    EXPECT_EQ( amounts( ProfitConditions::FromMine( Resource::ORE ) ), ( std::array<int32_t, 7>{ 2, 0, 0, 0, 0, 0, 0 } ) );
    EXPECT_EQ( amounts( ProfitConditions::FromMine( Resource::GEMS ) ), ( std::array<int32_t, 7>{ 0, 0, 0, 0, 0, 1, 0 } ) );
    EXPECT_EQ( amounts( ProfitConditions::FromMine( Resource::UNKNOWN ) ), gold( 0 ) );
    // Two resources in one value name no mine, so the result is empty instead of both incomes
    // added.
    EXPECT_EQ( amounts( ProfitConditions::FromMine( Resource::GOLD | Resource::WOOD ) ), gold( 0 ) );
}
