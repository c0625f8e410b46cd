#include "campaign_savedata.h"

#include <algorithm>
#include <cstddef>

#include "serialize.h"

namespace {
    bool isAwardHeld( const std::vector<int32_t> & held, const int32_t id )
    {
        return std::find( held.begin(), held.end(), id ) != held.end();
    }

    // A condition of the campaign's own that a scenario carries.
    struct ScenarioCondition
    {
        int campaignId;
        int scenarioId;
        int condition;
    };

    // The scenarios with a victory condition of their own.
    constexpr ScenarioCondition scenarioVictories[] = { { 0, 7, 2 }, { 1, 6, 1 }, { 1, 8, 2 }, { 4, 2, 3 } };

    // The scenarios that carry a loss condition of the campaign's own: only the one where the dwarves must be saved.
    constexpr ScenarioCondition scenarioLosses[] = { { 0, 2, 1 } };

    template <size_t N>
    int scenarioConditionOf( const ScenarioCondition ( &table )[N], const Campaign::ScenarioInfoId & scenario )
    {
        for ( const ScenarioCondition & row : table ) {
            if ( row.campaignId == scenario.campaignId && row.scenarioId == scenario.scenarioId ) {
                return row.condition;
            }
        }
        return 0;
    }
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
    _carryOverTroops.clear();
    _currentScenario = ScenarioInfoId();
    _daysPassed = 0;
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
    return scenarioConditionOf( scenarioVictories, CampaignSaveData::Get().getCurrentScenarioInfoId() );
}

int Campaign::getCurrentScenarioLossCondition()
{
    return scenarioConditionOf( scenarioLosses, CampaignSaveData::Get().getCurrentScenarioInfoId() );
}

StreamBase & Campaign::operator<<( StreamBase & stream, const ScenarioInfoId & id )
{
    return stream << id.campaignId << id.scenarioId;
}

StreamBase & Campaign::operator>>( StreamBase & stream, ScenarioInfoId & id )
{
    return stream >> id.campaignId >> id.scenarioId;
}

StreamBase & Campaign::operator<<( StreamBase & stream, const ScenarioBonusData & bonus )
{
    return stream << bonus.type << bonus.subtype << bonus.amount;
}

StreamBase & Campaign::operator>>( StreamBase & stream, ScenarioBonusData & bonus )
{
    return stream >> bonus.type >> bonus.subtype >> bonus.amount;
}

StreamBase & Campaign::operator<<( StreamBase & stream, const CampaignSaveData & data )
{
    return stream << data._currentScenario << data._currentBonus << data._finishedMaps << data._daysPassed << data._obtainedAwards
                  << data._carryOverTroops;
}

StreamBase & Campaign::operator>>( StreamBase & stream, CampaignSaveData & data )
{
    // The lists are read by the stream's sequence reader, which refuses a count larger than the bytes left.
    return stream >> data._currentScenario >> data._currentBonus >> data._finishedMaps >> data._daysPassed >> data._obtainedAwards
           >> data._carryOverTroops;
}

void Campaign::CampaignSaveData::loadOldSaveSata( StreamBase & stream, CampaignSaveData & data )
{
    int32_t scenarioId = -1;
    int32_t campaignId = -1;
    std::vector<int32_t> finishedScenarios;
    stream >> scenarioId >> data._currentBonus >> finishedScenarios >> campaignId >> data._daysPassed >> data._obtainedAwards
        >> data._carryOverTroops;

    data._currentScenario = ScenarioInfoId( campaignId, scenarioId );
    // The old layout named the won scenarios by their numbers inside the current campaign.
    data._finishedMaps.clear();
    for ( const int32_t finished : finishedScenarios ) {
        data._finishedMaps.emplace_back( campaignId, finished );
    }
}
