#include "campaign_savedata.h"

#include <algorithm>

namespace {
    bool isAwardHeld( const std::vector<int32_t> & held, const int32_t id )
    {
        return std::find( held.begin(), held.end(), id ) != held.end();
    }

    // The scenarios that carry a victory condition of the campaign's own.
    struct ScenarioVictory
    {
        int campaignId;
        int scenarioId;
        int condition;
    };

    constexpr ScenarioVictory scenarioVictories[] = { { 0, 7, 2 }, { 1, 6, 1 }, { 1, 8, 2 }, { 4, 2, 3 } };
} // namespace

Campaign::CampaignSaveData & Campaign::CampaignSaveData::Get()
{
    static CampaignSaveData instance;
    return instance;
}

void Campaign::CampaignSaveData::reset()
{
    _finishedMaps.clear();
    _obtainedAwards.clear();
    _currentScenario = ScenarioInfoId();
}

void Campaign::CampaignSaveData::addCurrentMapToFinished()
{
    if ( std::find( _finishedMaps.begin(), _finishedMaps.end(), _currentScenario ) == _finishedMaps.end() ) {
        _finishedMaps.push_back( _currentScenario );
    }
}

void Campaign::CampaignSaveData::removeCampaignAward( const int awardId )
{
    _obtainedAwards.erase( std::remove( _obtainedAwards.begin(), _obtainedAwards.end(), awardId ), _obtainedAwards.end() );
}

std::vector<Campaign::CampaignAwardData> Campaign::CampaignSaveData::getObtainedCampaignAwards() const
{
    std::vector<CampaignAwardData> result;
    for ( const ScenarioInfoId & scenario : _finishedMaps ) {
        for ( CampaignAwardData & award : CampaignAwardData::getCampaignAwardData( scenario ) ) {
            if ( isAwardHeld( _obtainedAwards, award.id ) ) {
                result.push_back( std::move( award ) );
            }
        }
    }
    for ( CampaignAwardData & award : CampaignAwardData::getExtraCampaignAwardData( _currentScenario.campaignId ) ) {
        if ( isAwardHeld( _obtainedAwards, award.id ) ) {
            result.push_back( std::move( award ) );
        }
    }
    return result;
}

int Campaign::getCurrentScenarioVictoryCondition()
{
    const ScenarioInfoId & current = CampaignSaveData::Get().getCurrentScenarioInfoId();
    for ( const ScenarioVictory & victory : scenarioVictories ) {
        if ( victory.campaignId == current.campaignId && victory.scenarioId == current.scenarioId ) {
            return victory.condition;
        }
    }
    return 0;
}
