// The campaign progress as the adventure rules ask it: the held awards and the
// current scenario's own victory and loss conditions.
#include <gtest/gtest.h>

#include "campaign_savedata.h"

TEST( CampaignProgress, ScenarioConditionsOfTheCurrentScenario )
{
    struct Case
    {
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
    Campaign::CampaignSaveData & progress = Campaign::CampaignSaveData::Get();
    for ( const Case & c : cases ) {
        progress.setCurrentScenarioInfoId( c.scenario );
        EXPECT_EQ( Campaign::getCurrentScenarioVictoryCondition(), c.victory ) << c.scenario.campaignId << " " << c.scenario.scenarioId;
        EXPECT_EQ( Campaign::getCurrentScenarioLossCondition(), c.loss ) << c.scenario.campaignId << " " << c.scenario.scenarioId;
    }
    progress.reset();
    EXPECT_EQ( Campaign::getCurrentScenarioLossCondition(), 0 );
}

TEST( CampaignProgress, AwardsAreHeldOnlyFromWonScenarios )
{
    Campaign::CampaignSaveData & progress = Campaign::CampaignSaveData::Get();
    progress.reset();
    EXPECT_TRUE( progress.getObtainedCampaignAwards().empty() );

    // An award id alone is nothing until its scenario is won.
    progress.addCampaignAward( 0 );
    EXPECT_TRUE( progress.getObtainedCampaignAwards().empty() );
    progress.setCurrentScenarioInfoId( { 0, 2 } );
    progress.addCurrentMapToFinished();
    ASSERT_EQ( progress.getObtainedCampaignAwards().size(), 1u );
    EXPECT_EQ( progress.getObtainedCampaignAwards().front().type, Campaign::CampaignAwardData::TYPE_CREATURE_ALLIANCE );

    progress.reset();
    EXPECT_TRUE( progress.getObtainedCampaignAwards().empty() );
}
