// Duvizu's campaign played through headless as the scenario screen and the
// completion drive the progress: each scenario chosen among those after the last won,
// won with its day count and its awards, into Vivedadad's side by the betrayal and on
// to the end. After each step the held awards match the table, and the record reads
// back from both layouts to the same state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "campaign_awards.h"
#include "campaign_data.h"
#include "campaign_savedata.h"
#include "kit_campaign.h"
#include "serialize.h"

namespace {
    using Campaign::CampaignData;
    using Campaign::CampaignSaveData;
    using Campaign::ScenarioInfoId;

    struct HeldAward
    {
        int32_t id;
        uint32_t type;
    };

    struct ChainStep
    {
        ScenarioInfoId scenario;
        uint32_t days;
        // The campaign's own conditions while it is played.
        int victory;
        int loss;
        // getObtainedCampaignAwards after the win, in its order.
        std::vector<HeldAward> held;
    };

    using A = Campaign::CampaignAwardData;

    const std::vector<ChainStep> duvizuChain = {
        { { 0, 0 }, 11, 0, 0, {} },
        { { 0, 1 }, 20, 0, 0, {} },
        { { 0, 2 }, 9, 0, 1, { { 0, A::TYPE_CREATURE_ALLIANCE } } },
        { { 0, 3 }, 31, 0, 0, { { 0, A::TYPE_CREATURE_ALLIANCE } } },
        // The betrayal: the awards of the side left behind are dropped when it starts.
        { { 0, 10 }, 14, 0, 0, {} },
        { { 1, 5 }, 40, 0, 0, {} },
        { { 1, 6 }, 7, 1, 0, { { 4, A::TYPE_CREATURE_ALLIANCE } } },
        { { 1, 7 }, 22, 0, 0, { { 4, A::TYPE_CREATURE_ALLIANCE } } },
        { { 1, 8 }, 18, 2, 0, { { 4, A::TYPE_CREATURE_ALLIANCE }, { 5, A::TYPE_GET_ARTIFACT } } },
        { { 1, 10 }, 50, 0, 0, { { 4, A::TYPE_CREATURE_ALLIANCE }, { 5, A::TYPE_GET_ARTIFACT } } },
    };

    std::vector<uint8_t> chainProgressBytes()
    {
        StreamBuf stream;
        stream.setbigendian( true );
        stream << CampaignSaveData::Get();
        return stream.getRaw();
    }

    bool chainReadProgress( const std::vector<uint8_t> & bytes, const bool oldLayout )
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

    std::string heldText( const std::vector<A> & awards )
    {
        std::string text;
        for ( const A & award : awards ) {
            text += "(" + std::to_string( award.id ) + ", " + std::to_string( award.type ) + ") ";
        }
        return text;
    }

    std::string heldText( const std::vector<HeldAward> & awards )
    {
        std::string text;
        for ( const HeldAward & award : awards ) {
            text += "(" + std::to_string( award.id ) + ", " + std::to_string( award.type ) + ") ";
        }
        return text;
    }

    // The state a saved game's reader must rebuild: held awards and the two conditions.
    std::string observedState()
    {
        return heldText( CampaignSaveData::Get().getObtainedCampaignAwards() ) + "| " +
               std::to_string( Campaign::getCurrentScenarioVictoryCondition() ) + " " +
               std::to_string( Campaign::getCurrentScenarioLossCondition() );
    }
} // namespace

TEST( CampaignChain, DuvizuThroughTheBetrayalToTheEnd )
{
    CampaignSaveData & progress = CampaignSaveData::Get();
    // A new campaign.
    progress.reset();
    ASSERT_EQ( CampaignData::getCampaignData( 0 ).getStartingScenarios(), ( std::vector<ScenarioInfoId>{ { 0, 0 } } ) );
    progress.setCurrentScenarioInfoId( { 0, 0 } );

    uint32_t days = 0;
    std::vector<ScenarioInfoId> won;
    for ( const ChainStep & step : duvizuChain ) {
        const std::string where = std::to_string( step.scenario.campaignId ) + ", " + std::to_string( step.scenario.scenarioId );
        SCOPED_TRACE( where );

        // The scenario start: the chosen scenario follows the last one won.
        if ( !won.empty() ) {
            const std::vector<ScenarioInfoId> & next = CampaignData::getScenariosAfter( progress.getLastCompletedScenarioInfoID() );
            ASSERT_NE( std::find( next.begin(), next.end(), step.scenario ), next.end() );
        }
        const std::vector<ScenarioInfoId> & after = CampaignData::getScenariosAfter( step.scenario );
        const bool betrayal = std::any_of( after.begin(), after.end(),
                                           [&step]( const ScenarioInfoId & id ) { return id.campaignId != step.scenario.campaignId; } );
        if ( betrayal ) {
            for ( int32_t id = 0; id < 64; ++id ) {
                progress.removeCampaignAward( id );
            }
        }
        Campaign::ScenarioBonusData bonus;
        bonus.type = 4;
        bonus.subtype = static_cast<uint32_t>( step.scenario.scenarioId );
        bonus.amount = 1;
        progress.setCurrentScenarioBonus( bonus );
        progress.setCurrentScenarioInfoId( step.scenario );
        EXPECT_EQ( Campaign::getCurrentScenarioVictoryCondition(), step.victory );
        EXPECT_EQ( Campaign::getCurrentScenarioLossCondition(), step.loss );

        // The win.
        progress.addCurrentMapToFinished();
        progress.addDaysPassed( step.days );
        for ( const A & award : A::getCampaignAwardData( step.scenario ) ) {
            progress.addCampaignAward( award.id );
        }
        const bool last = CampaignData::getCampaignData( step.scenario.campaignId ).isLastScenario( step.scenario );
        if ( !last ) {
            progress.setCurrentScenarioInfoId( after.front() );
        }
        days += step.days;
        won.push_back( step.scenario );

        EXPECT_EQ( progress.getFinishedMaps(), won );
        EXPECT_EQ( progress.getDaysPassed(), days );
        EXPECT_EQ( heldText( progress.getObtainedCampaignAwards() ), heldText( step.held ) );
        EXPECT_EQ( last, &step == &duvizuChain.back() );

        // The record read back from the current layout.
        const std::string state = observedState();
        const std::vector<uint8_t> bytes = chainProgressBytes();
        progress.reset();
        ASSERT_TRUE( chainReadProgress( bytes, false ) );
        EXPECT_EQ( chainProgressBytes(), bytes );
        EXPECT_EQ( observedState(), state );

        // While every won scenario and the current one are of one campaign, the old layout holds the same state.
        const ScenarioInfoId current = progress.getCurrentScenarioInfoId();
        if ( std::all_of( won.begin(), won.end(),
                          [&current]( const ScenarioInfoId & id ) { return id.campaignId == current.campaignId; } ) ) {
            kit::CampaignProgressRecord record;
            record.currentCampaign = current.campaignId;
            record.currentScenario = current.scenarioId;
            record.bonusType = bonus.type;
            record.bonusSubtype = bonus.subtype;
            record.bonusAmount = bonus.amount;
            for ( const ScenarioInfoId & id : won ) {
                record.won.emplace_back( id.campaignId, id.scenarioId );
            }
            record.days = days;
            for ( const A & award : progress.getObtainedCampaignAwards() ) {
                record.awards.push_back( award.id );
            }
            progress.reset();
            ASSERT_TRUE( chainReadProgress( kit::campaignProgressOldBytes( record ), true ) );
            EXPECT_EQ( observedState(), state ) << "old layout";
            EXPECT_EQ( chainProgressBytes(), bytes ) << "old layout";
        }
    }
    EXPECT_EQ( progress.getCurrentScenarioInfoId(), ScenarioInfoId( 1, 10 ) );
    progress.reset();
}
