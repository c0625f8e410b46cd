// Campaign awards: the names and descriptions the scenario screen lists, and which
// scenarios grant awards at all.
#include <gtest/gtest.h>

#include <string>

#include "campaign_awards.h"
#include "kit_translation.h"

namespace {
    using Campaign::CampaignAwardData;

    // The award with that id among those the scenario grants; fails the test when it is missing.
    CampaignAwardData grantedAward( const Campaign::ScenarioInfoId & scenario, const int id )
    {
        for ( const CampaignAwardData & award : CampaignAwardData::getCampaignAwardData( scenario ) ) {
            if ( award.id == id ) {
                return award;
            }
        }
        // ADD_FAILURE records the failure without leaving the function, which a fatal gtest
        // assertion could not do here because the function returns a value.
        ADD_FAILURE() << "no award " << id << " for " << scenario.campaignId << " " << scenario.scenarioId;
        // The placeholder lets the caller go on after the recorded failure; its id of -1 matches
        // none of the ids the tests ask for.
        return { -1, 99, 0 };
    }
} // namespace

// Each case finds its award through grantedAward, so a row checks both that the scenario grants
// the id and that the two texts match exactly.
TEST( CampaignAward, NamesAndDescriptionsOfEveryKind )
{
    struct Case
    {
        Campaign::ScenarioInfoId scenario;
        // An id means something only together with its scenario: 4 is the Dragon Alliance for { 1,
        // 6 } but the defeat of Rodmere for { 0, 8 }.
        int id;
        const char * name;
        const char * description;
    };
    const Case cases[] = {
        // A curse and an alliance without a custom name act on the creature and every upgrade of it.
        { { 1, 3 }, 3, "Dwarf bane", "Dwarves, Battle Dwarves will always run away from your army." },
        { { 1, 3 }, 2, "Ogre alliance", "Ogres, Ogre Lords will be willing to always join your army." },
        // A custom name replaces only the name.
        { { 1, 6 }, 4, "Dragon Alliance", "Green Dragons, Red Dragons, Black Dragons will be willing to always join your army." },
        { { 2, 6 }, 5, "Kraeger defeated", "Defeated Quarvex hero will not appear in the subsequent scenarios." },
        { { 0, 5 }, 1, "Sorceress Guild", "Lisvanne hero can be hired in the scenario." },
        { { 0, 8 }, 4, "Rodmere defeated", "Defeated Rodmere hero will not appear in the subsequent scenarios." },
        { { 0, 7 }, 3, "Ultimate Crown", "\"Ultimate Crown\" artifact will be carried over the scenario." },
        { { 4, 1 }, 0, "Set Earth Guardian", "\"Set Earth Guardian\" spell will be carried over the scenario." },
        { { 0, 6 }, 2, "Carry-over forces", "The army will be carried over the scenario." },
        { { 2, 2 }, 2, "Wood bonus", "The kingdom will have additional Wood at the start of the scenario." },
    };
    for ( const Case & c : cases ) {
        const CampaignAwardData award = grantedAward( c.scenario, c.id );
        EXPECT_EQ( award.getName(), c.name ) << c.scenario.campaignId << " " << c.scenario.scenarioId << " id " << c.id;
        EXPECT_EQ( award.getDescription(), c.description ) << c.scenario.campaignId << " " << c.scenario.scenarioId << " id " << c.id;
    }

    // The upgrade line starts at the award's creature, not at the bottom of its line.
    EXPECT_EQ( CampaignAwardData( 0, CampaignAwardData::TYPE_CREATURE_ALLIANCE, 37 ).getDescription(),
               "Red Dragons, Black Dragons will be willing to always join your army." );
    // Creature 23 is already the upgraded dwarf, so the list holds one name and no comma.
    EXPECT_EQ( CampaignAwardData( 0, CampaignAwardData::TYPE_CREATURE_CURSE, 23 ).getDescription(),
               "Battle Dwarves will always run away from your army." );
}

TEST( CampaignAward, UnknownTypesAndOutsideIdsGiveNothing )
{
    // Subtype 22 also serves a creature alliance in a later test, so it is type 8 that leaves both
    // texts empty.
    const CampaignAwardData unknown( 0, 8, 22 );
    EXPECT_EQ( unknown.getName(), "" );
    EXPECT_EQ( unknown.getDescription(), "" );

    // The list mixes scenarios that exist but grant nothing, such as { 0, 0 } and { 4, 3 }, with
    // ids outside the tables: campaigns -1 and 6, and { 0, 11 }, one past the last scenario of
    // campaign 0.
    for ( const Campaign::ScenarioInfoId & scenario :
          { Campaign::ScenarioInfoId{ 5, 0 }, Campaign::ScenarioInfoId{ 0, 0 }, Campaign::ScenarioInfoId{ -1, 2 },
            Campaign::ScenarioInfoId{ 6, 2 }, Campaign::ScenarioInfoId{ 0, 11 }, Campaign::ScenarioInfoId{ 4, 3 } } ) {
        EXPECT_TRUE( CampaignAwardData::getCampaignAwardData( scenario ).empty() ) << scenario.campaignId << " " << scenario.scenarioId;
    }
    // Campaign 2 is left out because it alone among 0 to 5 has an extra award, checked below; -1
    // and 6 lie just outside that range.
    for ( const int campaign : { -1, 0, 1, 3, 4, 5, 6 } ) {
        EXPECT_TRUE( CampaignAwardData::getExtraCampaignAwardData( campaign ).empty() ) << campaign;
    }
    // This has to be fatal, since front() on an empty list is undefined.
    ASSERT_EQ( CampaignAwardData::getExtraCampaignAwardData( 2 ).size(), 1u );
    EXPECT_EQ( CampaignAwardData::getExtraCampaignAwardData( 2 ).front().getName(), "Battle Garb of Anduran" );

    // A creature id past the creature table names no creature and still ends its line.
    const CampaignAwardData farCreature( 0, CampaignAwardData::TYPE_CREATURE_CURSE, 0xFFFFFFFFu );
    // Comparing with creature 0 instead of a literal keeps the check independent of the text shown
    // for it.
    EXPECT_EQ( farCreature.getName(), CampaignAwardData( 0, CampaignAwardData::TYPE_CREATURE_CURSE, 0 ).getName() );
    EXPECT_EQ( farCreature.getDescription(), CampaignAwardData( 0, CampaignAwardData::TYPE_CREATURE_CURSE, 0 ).getDescription() );
}

TEST( CampaignAward, ConstructorsFillOmittedFieldsWithDefaults )
{
    const CampaignAwardData plain( 3, CampaignAwardData::TYPE_GET_ARTIFACT, 6 );
    // A number in fourth place is the amount, while a string there is the custom name and leaves
    // the amount at 1.
    const CampaignAwardData counted( 2, CampaignAwardData::TYPE_RESOURCE_BONUS, 1, 2 );
    const CampaignAwardData named( 0, CampaignAwardData::TYPE_CREATURE_ALLIANCE, 22, "Dwarven Alliance" );
    const CampaignAwardData full( 2, CampaignAwardData::TYPE_CARRY_OVER_FORCES, 0, 0, 9 );

    struct Case
    {
        // The references stay valid because the four awards are declared before the table in the
        // same scope.
        const CampaignAwardData & award;
        uint32_t amount;
        int32_t start;
        const char * customName;
    };
    // The last row passes an amount of 0 explicitly, which must be kept and not turned into the
    // default of 1.
    const Case cases[] = { { plain, 1, 0, "" }, { counted, 2, 0, "" }, { named, 1, 0, "Dwarven Alliance" }, { full, 0, 9, "" } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( c.award.amount, c.amount ) << c.award.id;
        EXPECT_EQ( c.award.startScenarioId, c.start ) << c.award.id;
        EXPECT_EQ( c.award.customName, c.customName ) << c.award.id;
    }
}

TEST( CampaignAward, CustomNamesAndSuffixesAreTranslatedOnTheirOwn )
{
    const kit::KeyCatalogue catalogue( "award_names", { "Dwarven Alliance", " bane", " defeated", "Dwarf" } );
    // Without a bound catalogue the texts would stay in English and the bracketed expectations
    // would fail for the wrong reason.
    ASSERT_TRUE( catalogue.bound() );
    EXPECT_EQ( grantedAward( { 0, 2 }, 0 ).getName(), "[Dwarven Alliance]" );
    // Two pairs of brackets show two separate lookups joined afterwards; the suffix key includes
    // its leading space.
    EXPECT_EQ( grantedAward( { 1, 3 }, 3 ).getName(), "[Dwarf][ bane]" );
    // The hero's name is not among the keys, so it stays unmarked while the suffix is still
    // translated.
    EXPECT_EQ( grantedAward( { 0, 8 }, 4 ).getName(), "Rodmere[ defeated]" );
    // The custom name plays no part in the description.
    EXPECT_EQ( grantedAward( { 0, 2 }, 0 ).getDescription(), "Dwarves, Battle Dwarves will be willing to always join your army." );
}
