// The campaign progress as the adventure rules ask it: the held awards and the
// current scenario's own victory and loss conditions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "army.h"
#include "campaign_child_checks.h"
#include "campaign_savedata.h"
#include "kit_campaign.h"
#include "monster.h"
#include "serialize.h"

// The condition functions take no argument and answer for whatever scenario the shared progress
// object holds, so each case first sets the scenario and then asks. The conditions are compared as
// plain numbers, which pins their values as well as their meaning.
TEST( CampaignProgress, ScenarioConditionsOfTheCurrentScenario )
{
    struct Case
    {
        // The campaign comes first and the scenario second, so { 0, 2 } is scenario 2 of campaign
        // 0.
        Campaign::ScenarioInfoId scenario;
        int victory;
        int loss;
    };
    const Case cases[] = {
        // No scenario, a campaign outside the six, a scenario beyond its campaign.
        { { -1, -1 }, 0, 0 },
        { { 6, 2 }, 0, 0 },
        { { 0, 11 }, 0, 0 },
        { { 0, 1 }, 0, 0 },
        // The dwarves must be saved; the dragon city; the two artifacts.
        { { 0, 2 }, 0, 1 },
        { { 1, 6 }, 1, 0 },
        { { 0, 7 }, 2, 0 },
        { { 1, 8 }, 2, 0 },
        { { 4, 2 }, 3, 0 },
        { { 1, 2 }, 0, 0 },
    };
    // Get() hands out one object that all these tests share. What a test leaves in it is seen by
    // the next one in the same run.
    Campaign::CampaignSaveData & progress = Campaign::CampaignSaveData::Get();
    for ( const Case & c : cases ) {
        progress.setCurrentScenarioInfoId( c.scenario );
        EXPECT_EQ( Campaign::getCurrentScenarioVictoryCondition(), c.victory ) << c.scenario.campaignId << " " << c.scenario.scenarioId;
        EXPECT_EQ( Campaign::getCurrentScenarioLossCondition(), c.loss ) << c.scenario.campaignId << " " << c.scenario.scenarioId;
    }
    progress.reset();
    EXPECT_EQ( Campaign::getCurrentScenarioLossCondition(), 0 );
}

// The award is added before the win and not again afterwards, so the win alone must be enough to
// make an id that is already held count.
TEST( CampaignProgress, AwardsAreHeldOnlyFromWonScenarios )
{
    Campaign::CampaignSaveData & progress = Campaign::CampaignSaveData::Get();
    progress.reset();
    EXPECT_TRUE( progress.getObtainedCampaignAwards().empty() );

    // An award id alone is nothing until its scenario is won.
    progress.addCampaignAward( 0 );
    EXPECT_TRUE( progress.getObtainedCampaignAwards().empty() );
    progress.setCurrentScenarioInfoId( { 0, 2 } );
    // The call takes no argument and records the current scenario, so the scenario has to be set
    // before it.
    progress.addCurrentMapToFinished();
    // A fatal check, because front() on an empty vector is undefined.
    ASSERT_EQ( progress.getObtainedCampaignAwards().size(), 1u );
    EXPECT_EQ( progress.getObtainedCampaignAwards().front().type, Campaign::CampaignAwardData::TYPE_CREATURE_ALLIANCE );

    progress.reset();
    EXPECT_TRUE( progress.getObtainedCampaignAwards().empty() );
}

namespace {
    using Campaign::CampaignSaveData;
    using Campaign::ScenarioInfoId;

    // Writes the whole shared progress to bytes, so one comparison covers everything that is
    // saved, including parts the getters filter, such as duplicate or unknown award ids.
    std::vector<uint8_t> progressTestBytes()
    {
        StreamBuf stream;
        // The byte order has to be set before the first value is written, and the reader below
        // sets the same one.
        stream.setbigendian( true );
        stream << CampaignSaveData::Get();
        return stream.getRaw();
    }

    // True when the record was taken.
    bool readProgressTestBytes( const std::vector<uint8_t> & bytes, const bool oldLayout )
    {
        StreamBuf stream( bytes );
        stream.setbigendian( true );
        if ( oldLayout ) {
            CampaignSaveData::loadOldSaveSata( stream, CampaignSaveData::Get() );
        }
        else {
            stream >> CampaignSaveData::Get();
        }
        return !stream.fail();
    }

    // reset() keeps the chosen bonus, so a test that compares saved bytes sets the bonus itself
    // and does not depend on what ran before it.
    void setProgressTestBonus( const uint32_t type, const uint32_t subtype, const uint32_t amount )
    {
        Campaign::ScenarioBonusData bonus;
        bonus.type = type;
        bonus.subtype = subtype;
        bonus.amount = amount;
        CampaignSaveData::Get().setCurrentScenarioBonus( bonus );
    }
} // namespace

TEST( CampaignProgress, AFreshRecord )
{
    // Calling reset() would not give a fresh record, since the bonus outlives it. The checks
    // therefore run through the child helper and report to the object it passes in, not through
    // the EXPECT macros.
    CAMPAIGN_EXPECT_IN_CHILD( []( campaign_test::ChildChecks & checks ) {
        const CampaignSaveData & progress = CampaignSaveData::Get();
        checks.expect( progress.getFinishedMaps().empty() && progress.getCarryOverTroops().empty(), "no won scenario, no troop" );
        checks.expect( progress.getObtainedCampaignAwards().empty(), "no award" );
        checks.expect( progress.getCurrentScenarioInfoId() == ScenarioInfoId( -1, -1 ), "no scenario" );
        checks.expect( progress.getDaysPassed() == 0, "no day" );
        const Campaign::ScenarioBonusData & bonus = progress.getCurrentScenarioBonus();
        checks.expect( bonus.type == 0 && bonus.subtype == 0 && bonus.amount == 0, "no bonus" );
        checks.expect( Campaign::getCurrentScenarioVictoryCondition() == 0 && Campaign::getCurrentScenarioLossCondition() == 0,
                       "no condition" );
    } );
}

TEST( CampaignProgress, RecordingWinsAwardsAndDays )
{
    CampaignSaveData & progress = CampaignSaveData::Get();
    progress.reset();
    setProgressTestBonus( 4, 16, 1 );
    progress.setCurrentScenarioInfoId( { 0, 2 } );
    progress.addCurrentMapToFinished();
    progress.addCurrentMapToFinished();
    EXPECT_EQ( progress.getFinishedMaps(), ( std::vector<ScenarioInfoId>{ { 0, 2 } } ) ) << "a scenario won twice counts once";
    EXPECT_EQ( progress.getLastCompletedScenarioInfoID(), ScenarioInfoId( 0, 2 ) );
    // Days add up and do not overwrite: 12 and then 30 give 42.
    progress.addDaysPassed( 12 );
    progress.addDaysPassed( 30 );
    EXPECT_EQ( progress.getDaysPassed(), 42u );

    // Held twice, the Dwarven Alliance is still one award; removed, it is gone with every copy.
    progress.addCampaignAward( 0 );
    progress.addCampaignAward( 0 );
    ASSERT_EQ( progress.getObtainedCampaignAwards().size(), 1u );
    EXPECT_EQ( progress.getObtainedCampaignAwards()[0].id, 0 );
    progress.addCampaignAward( 3 );
    progress.addCampaignAward( 3 );
    progress.removeCampaignAward( 3 );
    // Id 7 was never added, so removing it must change nothing.
    progress.removeCampaignAward( 7 );
    kit::CampaignProgressRecord expected;
    expected.currentCampaign = 0;
    expected.currentScenario = 2;
    expected.bonusType = 4;
    expected.bonusSubtype = 16;
    expected.bonusAmount = 1;
    expected.won = { { 0, 2 } };
    expected.days = 42;
    // The saved list keeps both copies of id 0, although the getter reported a single award. Both
    // copies of id 3 are gone after one removal.
    expected.awards = { 0, 0 };
    EXPECT_EQ( progressTestBytes(), kit::campaignProgressBytes( expected ) );

    progress.reset();
    EXPECT_TRUE( progress.getFinishedMaps().empty() );
    EXPECT_EQ( progress.getDaysPassed(), 0u );
    EXPECT_EQ( progress.getCurrentScenarioInfoId(), ScenarioInfoId() );
    EXPECT_EQ( progress.getCurrentScenarioBonus().type, 4u ) << "the chosen bonus stays";
    EXPECT_EQ( progress.getCurrentScenarioBonus().subtype, 16u );
    EXPECT_EQ( progress.getCurrentScenarioBonus().amount, 1u );
    EXPECT_TRUE( progress.getObtainedCampaignAwards().empty() );
}

TEST( CampaignProgress, CarriedTroopsKeepEverySlot )
{
    Army army;
    // Fatal, because the lines below use the slots up to index 4 through pointers.
    ASSERT_EQ( army.Size(), 5u );
    // Slots 0, 2 and 4 are filled and 1 and 3 left empty, so closing up the gaps would move the
    // archers out of slot 2 and be noticed.
    army.GetTroop( 0 )->Set( Monster( Monster::PEASANT ), 30 );
    army.GetTroop( 2 )->Set( Monster( Monster::ARCHER ), 8 );
    army.GetTroop( 4 )->Set( Monster( Monster::PIKEMAN ), 5 );

    CampaignSaveData & progress = CampaignSaveData::Get();
    progress.reset();
    // The expected record below leaves its bonus fields untouched, so the bonus is zeroed to match
    // it.
    setProgressTestBonus( 0, 0, 0 );
    progress.setCarryOverTroops( army );
    ASSERT_EQ( progress.getCarryOverTroops().size(), 5u );
    EXPECT_TRUE( progress.getCarryOverTroops()[1].isEmpty() );
    EXPECT_EQ( progress.getCarryOverTroops()[2].GetCount(), 8u );

    kit::CampaignProgressRecord record;
    // An empty slot is saved with the monster id the army itself holds there and a count of 0. The
    // id is taken from the army so that the test assumes no particular value.
    record.troops = { { Monster::PEASANT, 30 },
                      { army.GetTroop( 1 )->GetID(), 0 },
                      { Monster::ARCHER, 8 },
                      { army.GetTroop( 3 )->GetID(), 0 },
                      { Monster::PIKEMAN, 5 } };
    EXPECT_EQ( progressTestBytes(), kit::campaignProgressBytes( record ) ) << "count 5, the empty slots included";

    // A later army replaces the carried one.
    Army smaller;
    // Only slot 0 is filled. Slot 2 held 8 archers before and must now be empty, which tells a
    // replacement from a merge.
    smaller.GetTroop( 0 )->Set( Monster( Monster::PEASANT ), 1 );
    progress.setCarryOverTroops( smaller );
    EXPECT_EQ( progress.getCarryOverTroops()[0].GetCount(), 1u );
    EXPECT_TRUE( progress.getCarryOverTroops()[2].isEmpty() );
    progress.reset();
}

TEST( CampaignProgress, BothLayoutsReadAsWritten )
{
    CampaignSaveData & progress = CampaignSaveData::Get();

    kit::CampaignProgressRecord empty;
    empty.bonusType = 9;
    // The largest 32-bit value must survive reading and writing unchanged.
    empty.bonusSubtype = 0xFFFFFFFF;
    kit::CampaignProgressRecord full;
    full.currentCampaign = 2;
    full.currentScenario = 6;
    full.bonusType = 2;
    full.bonusSubtype = 11;
    full.bonusAmount = 3;
    // Scenario 3 is left out, so the won list is not an unbroken run and cannot be rebuilt from
    // its length.
    full.won = { { 2, 0 }, { 2, 1 }, { 2, 2 }, { 2, 4 }, { 2, 5 } };
    // Only 15 below the 32-bit maximum, so a narrower or signed reading of the days would show.
    full.days = 0xFFFFFFF0;
    // In stored order, one that names no award among them.
    full.awards = { 3, 0, 77, 1, 2 };
    full.troops = { { Monster::ELF, 12 }, { 0, 0 }, { Monster::DWARF, 4 }, { 0, 0 }, { 0, 0 } };

    // The order matters: the checks after the loop look at the progress left by the full record,
    // which is read last.
    for ( const kit::CampaignProgressRecord & record : { empty, full } ) {
        progress.reset();
        // A scenario that neither record uses, so a read that failed to replace it would show in
        // the bytes.
        progress.setCurrentScenarioInfoId( { 1, 1 } );
        ASSERT_TRUE( readProgressTestBytes( kit::campaignProgressBytes( record ), false ) );
        EXPECT_EQ( progressTestBytes(), kit::campaignProgressBytes( record ) );
    }
    // The held ids stay as read, the one of no award too.
    ASSERT_EQ( progress.getObtainedCampaignAwards().size(), 4u );
    EXPECT_EQ( progress.getObtainedCampaignAwards()[0].id, 0 );
    EXPECT_EQ( progress.getObtainedCampaignAwards()[3].id, 3 );

    // The old layout kept the numbers of the current campaign's won scenarios.
    kit::CampaignProgressRecord old;
    old.currentCampaign = 1;
    old.currentScenario = 4;
    old.won = { { 1, 0 }, { 1, 1 }, { 1, 2 } };
    old.days = 25;
    old.awards = { 1 };
    old.bonusType = 4;
    old.bonusSubtype = 32;
    old.bonusAmount = 1;
    progress.reset();
    ASSERT_TRUE( readProgressTestBytes( kit::campaignProgressOldBytes( old ), true ) );
    // The campaign of each win comes from the current campaign, here 1, so the stored numbers 0, 1
    // and 2 become { 1, 0 }, { 1, 1 } and { 1, 2 }.
    EXPECT_EQ( progress.getFinishedMaps(), ( std::vector<ScenarioInfoId>{ { 1, 0 }, { 1, 1 }, { 1, 2 } } ) );
    EXPECT_EQ( progress.getCurrentScenarioInfoId(), ScenarioInfoId( 1, 4 ) );
    EXPECT_EQ( progressTestBytes(), kit::campaignProgressBytes( old ) ) << "written back in the current layout";
    ASSERT_EQ( progress.getObtainedCampaignAwards().size(), 1u );
    EXPECT_EQ( progress.getObtainedCampaignAwards()[0].type, Campaign::CampaignAwardData::TYPE_HIREABLE_HERO );
    progress.reset();
}

TEST( CampaignProgress, DamagedRecordsAreRefused )
{
    CampaignSaveData & progress = CampaignSaveData::Get();
    // The description also steers the check: a record whose text contains "cut" needs no error
    // message, but it must still be refused and leave the progress alone. Keep that word out of
    // descriptions of other damage.
    for ( const kit::DamagedCampaignProgress & damaged : kit::damagedCampaignProgressRecords() ) {
        SCOPED_TRACE( damaged.what + ( damaged.oldLayout ? ", old layout" : "" ) );
        progress.reset();
        // Bonus, scenario, win and award are all given values first, so a refused read that had
        // already changed one of them would differ from the bytes taken below.
        setProgressTestBonus( 1, 2, 3 );
        progress.setCurrentScenarioInfoId( { 0, 1 } );
        progress.addCurrentMapToFinished();
        progress.addCampaignAward( 5 );
        const std::vector<uint8_t> before = progressTestBytes();

        // Capturing must begin before the read and be ended by fetching the text, so that only
        // messages from this record are searched.
        testing::internal::CaptureStderr();
        EXPECT_FALSE( readProgressTestBytes( damaged.bytes, damaged.oldLayout ) );
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ( progressTestBytes(), before ) << "the progress is left as it was";
        // A cut record is told by the stream alone; the saved-game reader reports it.
        if ( damaged.what.find( "cut" ) == std::string::npos ) {
            EXPECT_NE( errors.find( "[ERROR]" ), std::string::npos ) << errors;
        }
    }
    progress.reset();
}
