// The start bonuses of campaign scenarios: the names the scenario screen lists, the
// help texts, the per-campaign tables and the record as saved games carry it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign_bonus.h"
#include "campaign_savedata.h"
#include "kit_translation.h"
#include "serialize.h"

namespace {
    using Campaign::ScenarioBonusData;

    std::vector<std::string> bonusNamesOf( const Campaign::ScenarioInfoId & scenario )
    {
        std::vector<std::string> names;
        for ( const ScenarioBonusData & bonus : ScenarioBonusData::getCampaignBonusData( scenario ) ) {
            names.push_back( bonus.getName() );
        }
        return names;
    }
} // namespace

TEST( ScenarioBonus, NamesShortenArtifactsAndSpellsAndCountOnlyWhereACountMeansSomething )
{
    struct Case
    {
        ScenarioBonusData bonus;
        const char * name;
    };
    const Case cases[] = {
        // One of a resource, an artifact, a troop or a skill point is named without a count.
        { { 0, 64, 1 }, "Gold" },
        { { 0, 64, 2000 }, "2000 Gold" },
        { { 5, 2, 2 }, "2 Defense Skill" },
        { { 5, 3, 1 }, "Spell Power" },
        { { 2, 11, 3 }, "3 Crusaders" },
        { { 2, 11, 1 }, "Crusader" },
        { { 1, 17, 2 }, "2 Thunder Mace" },
        // The amount of a secondary skill is its level, and a spell or a race is never counted.
        { { 6, 3, 2 }, "Advanced Logistics" },
        { { 6, 3, 1 }, "Basic Logistics" },
        { { 3, 8, 2 }, "Resurrect" },
        { { 4, 8, 3 }, "Warlock" },
        // Short names for the listed artifacts and spells, full names for the others.
        { { 1, 17, 1 }, "Thunder Mace" },
        { { 1, 11, 1 }, "Witch's Broach of Magic" },
        { { 3, 44, 1 }, "Summon Earth" },
        { { 3, 1, 1 }, "Fireball" },
        // A race with its race army reads like the race alone.
        { { 7, 8, 1 }, "Warlock" },
        { { 4, 8, 1 }, "Warlock" },
        // Types outside the list have no name.
        { { 8, 64, 2000 }, "" },
        { { 9, 1, 1 }, "" },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( c.bonus.getName(), c.name ) << c.bonus.type << ":" << c.bonus.subtype << ":" << c.bonus.amount;
    }
}

TEST( ScenarioBonus, DescriptionsNameTheFullItemAndTheCount )
{
    struct Case
    {
        ScenarioBonusData bonus;
        const char * description;
    };
    const Case cases[] = {
        { { 1, 17, 1 }, "The main hero will have \"Thunder Mace of Dominion\" artifact at the start of the scenario." },
        { { 0, 64, 2000 }, "The kingdom will have additional 2000 Gold at the start of the scenario." },
        { { 2, 11, 3 }, "The main hero will have 3 Crusaders at the start of the scenario." },
        { { 2, 11, 1 }, "The main hero will have 1 Crusader at the start of the scenario." },
        { { 3, 44, 1 }, "The main hero will have \"Summon Earth Elemental\" spell at the start of the scenario." },
        { { 4, 8, 1 }, "The starting race of the scenario will be Warlock." },
        { { 7, 8, 1 }, "The starting race of the scenario will be Warlock." },
        { { 5, 2, 2 }, "The main hero will have additional 2 Defense Skill at the start of the scenario." },
        { { 6, 3, 2 }, "The main hero will have Advanced Logistics at the start of the scenario." },
        { { 8, 8, 1 }, "" },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( c.bonus.getDescription(), c.description ) << c.bonus.type << ":" << c.bonus.subtype << ":" << c.bonus.amount;
    }
}

TEST( ScenarioBonus, EveryScenarioOfTheSixCampaignsOffersThreeAndNothingBeyond )
{
    const int scenarioCounts[] = { 11, 12, 8, 8, 4, 4 };
    for ( int campaign = 0; campaign < 6; ++campaign ) {
        for ( int scenario = 0; scenario < scenarioCounts[campaign]; ++scenario ) {
            const std::vector<std::string> names = bonusNamesOf( { campaign, scenario } );
            ASSERT_EQ( names.size(), 3u ) << campaign << " " << scenario;
            for ( const std::string & name : names ) {
                EXPECT_FALSE( name.empty() ) << campaign << " " << scenario;
            }
        }
        EXPECT_TRUE( bonusNamesOf( { campaign, scenarioCounts[campaign] } ).empty() ) << campaign;
        EXPECT_TRUE( bonusNamesOf( { campaign, -1 } ).empty() ) << campaign;
    }
    for ( const Campaign::ScenarioInfoId & outside :
          { Campaign::ScenarioInfoId{ 6, 0 }, Campaign::ScenarioInfoId{ -1, 0 }, Campaign::ScenarioInfoId{ -1, -1 } } ) {
        EXPECT_TRUE( bonusNamesOf( outside ).empty() ) << outside.campaignId << " " << outside.scenarioId;
    }
}

TEST( ScenarioBonus, TablesOfEachCampaignReachTheirOwnScenarios )
{
    struct Case
    {
        Campaign::ScenarioInfoId scenario;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        { { 0, 0 }, { "2000 Gold", "Thunder Mace", "Minor Scroll" } },
        { { 0, 7 }, { "Wizard", "Sorceress", "Knight" } },
        { { 0, 10 }, { "Necromancer", "Warlock", "Barbarian" } },
        { { 1, 7 }, { "Basic Logistics", "Power Axe", "White Pearl" } },
        { { 1, 11 }, { "Wizard", "Sorceress", "Knight" } },
        { { 2, 5 }, { "2000 Gold", "3 Crusaders", "Traveler's Boots" } },
        { { 2, 7 }, { "View Heroes", "5 Magi", "Advanced Logistics" } },
        { { 3, 0 }, { "1000 Gold", "50 Wood", "10 Crystal" } },
        { { 3, 7 }, { "Basic Leadership", "Basic Archery", "Spell Power" } },
        { { 4, 1 }, { "Mage's Ring", "Foremost Scroll", "Fireblast" } },
        { { 4, 3 }, { "5 Wood", "5 Ore", "1000 Gold" } },
        { { 5, 0 }, { "Nomad Boots", "500 Gold", "Basic Scouting" } },
        { { 5, 3 }, { "Basic Necromancy", "Basic Logistics", "2000 Gold" } },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( bonusNamesOf( c.scenario ), c.names ) << c.scenario.campaignId << " " << c.scenario.scenarioId;
    }

    // Only one scenario offers a race with its race army; its names match the plain races.
    for ( const ScenarioBonusData & bonus : ScenarioBonusData::getCampaignBonusData( { 1, 6 } ) ) {
        EXPECT_EQ( bonus.type, ScenarioBonusData::STARTING_RACE_AND_ARMY );
    }
    EXPECT_EQ( bonusNamesOf( { 1, 6 } ), bonusNamesOf( { 1, 1 } ) );
}

TEST( ScenarioBonus, StreamKeepsEveryFieldEvenOfAnUnknownType )
{
    const ScenarioBonusData written[] = { { 0, 64, 2000 }, { 6, 3, 2 }, { 9, 0xFFFFFFFFu, 7 }, { 2, 0xFFFFFFFFu, 0x80000000u } };
    for ( const bool bigEndian : { true, false } ) {
        StreamBuf stream;
        stream.setbigendian( bigEndian );
        for ( const ScenarioBonusData & bonus : written ) {
            stream << bonus;
        }
        EXPECT_EQ( stream.size(), sizeof( written ) );
        for ( const ScenarioBonusData & expected : written ) {
            ScenarioBonusData read;
            stream >> read;
            EXPECT_EQ( read.type, expected.type );
            EXPECT_EQ( read.subtype, expected.subtype );
            EXPECT_EQ( read.amount, expected.amount );
        }
        EXPECT_FALSE( stream.fail() );
    }

    // Big-endian saved games put the type first, most significant byte first.
    StreamBuf stream;
    stream.setbigendian( true );
    stream << ScenarioBonusData( 9, 2, 0x01020304u );
    const std::vector<uint8_t> expectedBytes = { 0, 0, 0, 9, 0, 0, 0, 2, 1, 2, 3, 4 };
    EXPECT_EQ( std::vector<uint8_t>( stream.data(), stream.data() + stream.size() ), expectedBytes );

    // Whatever a file holds shows no name for an unknown type and names no real creature
    // for a subtype past the creature table.
    EXPECT_EQ( written[2].getName(), "" );
    EXPECT_EQ( written[2].getDescription(), "" );
    EXPECT_EQ( written[3].getName(), ScenarioBonusData( 2, 0, 0x80000000u ).getName() );
    EXPECT_EQ( ScenarioBonusData( 2, 70, 2 ).getName(), ScenarioBonusData( 2, 0, 2 ).getName() );
}

TEST( ScenarioBonus, ShortNamesTakeTheCatalogueEntryOfTheirContext )
{
    {
        const kit::KeyCatalogue catalogue( "bonus_ctx",
                                           { "campaignBonus|Thunder Mace", "Thunder Mace", "campaignBonus|Resurrect",
                                             "The main hero will have \"%{artifact}\" artifact at the start of the scenario." } );
        ASSERT_TRUE( catalogue.bound() );
        EXPECT_EQ( ScenarioBonusData( 1, 17, 1 ).getName(), kit::KeyCatalogue::marked( "campaignBonus|Thunder Mace" ) );
        EXPECT_EQ( ScenarioBonusData( 3, 8, 1 ).getName(), kit::KeyCatalogue::marked( "campaignBonus|Resurrect" ) );
        // The description is translated first and filled in afterwards, with the full
        // artifact name, which this catalogue leaves alone.
        EXPECT_EQ( ScenarioBonusData( 1, 17, 1 ).getDescription(),
                   "[The main hero will have \"Thunder Mace of Dominion\" artifact at the start of the scenario.]" );
    }
    {
        // Without an entry of its own the short name drops its context and stays English,
        // even where the plain text is translated: the spell's full name shows that.
        const kit::KeyCatalogue catalogue( "bonus_plain", { "Thunder Mace", "Resurrect" } );
        ASSERT_TRUE( catalogue.bound() );
        EXPECT_EQ( ScenarioBonusData( 1, 17, 1 ).getName(), "Thunder Mace" );
        EXPECT_EQ( ScenarioBonusData( 3, 8, 1 ).getName(), "Resurrect" );
        EXPECT_EQ( ScenarioBonusData( 3, 8, 1 ).getDescription(),
                   "The main hero will have \"" + kit::KeyCatalogue::marked( "Resurrect" ) + "\" spell at the start of the scenario." );
    }
    EXPECT_EQ( ScenarioBonusData( 1, 17, 1 ).getName(), "Thunder Mace" );
}
