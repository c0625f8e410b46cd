/*
 * Keeps the progress of the running campaign in one record shared by the whole process and moves
 * it to and from saved games. Both readers, for the present layout and the old one, fill a local
 * record, check it and then move it over the caller's, so a failed read leaves the caller's
 * progress as it was and shows in the stream's fail bit. The award and condition queries store no
 * results: they combine the record with the campaign tables on every call.
 */
#include "campaign_savedata.h"

#include <algorithm>
#include <cstddef>

#include "campaign_data.h"
#include "logging.h"
#include "serialize.h"
#include "troops.h"

namespace {
    bool isAwardHeld( const std::vector<int32_t> & held, const int32_t id )
    {
        return std::find( held.begin(), held.end(), id ) != held.end();
    }

    // The most a real campaign reaches: every scenario of the two sides won, a generous bound on the award ids (at
    // most seven a campaign grants, counted again after a change of sides), one troop per army slot.
    constexpr uint32_t maxFinishedScenarios = 47;
    constexpr uint32_t maxAwardIds = 64;
    constexpr uint32_t maxCarriedTroops = 5;

    // Reads a list's count and refuses it when it is beyond what a campaign reaches or beyond the bytes left, before
    // anything is allocated for it.
    bool readProgressListCount( StreamBase & stream, const uint32_t limit, const size_t itemSize, const char * what, uint32_t & count )
    {
        stream >> count;
        if ( stream.fail() ) {
            return false;
        }
        // The limit is tested first, which also keeps the product small: 47 won scenarios of 8
        // bytes need 376 bytes. Three troops need 24, so a count of 3 with 20 bytes left is
        // refused although it is within the limit of 5.
        if ( count > limit || static_cast<uint64_t>( count ) * itemSize > stream.sizeg() ) {
            ERROR_LOG( "The campaign progress lists " << count << " " << what << ": more than " << limit << " or than its remaining "
                                                      << stream.sizeg() << " bytes hold" );
            stream.setfail( true );
            return false;
        }
        return true;
    }

    template <class Item>
    bool readProgressList( StreamBase & stream, const uint32_t limit, const size_t itemSize, const char * what, std::vector<Item> & items )
    {
        uint32_t count = 0;
        if ( !readProgressListCount( stream, limit, itemSize, what, count ) ) {
            return false;
        }
        items.resize( count );
        for ( Item & item : items ) {
            stream >> item;
        }
        return !stream.fail();
    }

    bool isExistingScenario( const Campaign::ScenarioInfoId & scenario )
    {
        return Campaign::CampaignData::getScenario( scenario ) != nullptr;
    }

    // A damaged or crafted file must not name scenarios the tables do not hold: the scenario screen and the
    // completion look them up by position.
    bool areScenariosKnown( const Campaign::ScenarioInfoId & current, const std::vector<Campaign::ScenarioInfoId> & finished )
    {
        // The default id is what reset() leaves when no scenario is current, so it passes here. A
        // won scenario has no such exception and must be in the tables.
        if ( current != Campaign::ScenarioInfoId() && !isExistingScenario( current ) ) {
            ERROR_LOG( "The campaign progress names an unknown current scenario " << current.campaignId << ", " << current.scenarioId );
            return false;
        }
        for ( const Campaign::ScenarioInfoId & scenario : finished ) {
            if ( !isExistingScenario( scenario ) ) {
                ERROR_LOG( "The campaign progress names an unknown won scenario " << scenario.campaignId << ", " << scenario.scenarioId );
                return false;
            }
        }
        return true;
    }

    // Bytes an item takes in the stream, not in memory, used to compare a count with the bytes
    // left. They have to follow any change to what the item's operator>> reads.
    constexpr size_t progressIdSize = 4;
    constexpr size_t progressScenarioIdSize = 8;
    constexpr size_t progressTroopSize = 8;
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
    // Each entry lists its awards in getObtainedCampaignAwards(), so a second entry would show
    // them twice. A scenario won again keeps its first place, and the last entry stays what
    // getLastCompletedScenarioInfoID() returns.
    if ( std::find( _finishedMaps.begin(), _finishedMaps.end(), _currentScenario ) == _finishedMaps.end() ) {
        _finishedMaps.push_back( _currentScenario );
    }
}

void Campaign::CampaignSaveData::setCarryOverTroops( const Troops & troops )
{
    // The readers accept at most maxCarriedTroops entries, so the number of army slots and that
    // limit must change together.
    _carryOverTroops.clear();
    // Every slot, the empty ones too: the carried army keeps its arrangement.
    for ( size_t i = 0; i < troops.Size(); ++i ) {
        _carryOverTroops.push_back( *troops.GetTroop( i ) );
    }
}

void Campaign::CampaignSaveData::removeCampaignAward( const int awardId )
{
    // addCampaignAward() does not look for duplicates, so every copy of the id goes; an id that is
    // not held changes nothing.
    _obtainedAwards.erase( std::remove( _obtainedAwards.begin(), _obtainedAwards.end(), awardId ), _obtainedAwards.end() );
}

// Walks the tables rather than the held ids: an id held twice adds no second record, and an id
// that no visited table entry carries adds none.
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
    // The extras follow the campaign of the current scenario, so they change when another
    // campaign's scenario becomes current.
    for ( CampaignAwardData & award : CampaignAwardData::getExtraCampaignAwardData( _currentScenario.campaignId ) ) {
        if ( isAwardHeld( _obtainedAwards, award.id ) ) {
            result.push_back( std::move( award ) );
        }
    }
    return result;
}

// Looked up on each call, so a change of scenario counts at once; without a known current scenario
// the answer is VICTORY_NONE.
int Campaign::getCurrentScenarioVictoryCondition()
{
    const ScenarioData * scenario = CampaignData::getScenario( CampaignSaveData::Get().getCurrentScenarioInfoId() );
    return scenario == nullptr ? VICTORY_NONE : scenario->getVictoryCondition();
}

int Campaign::getCurrentScenarioLossCondition()
{
    const ScenarioData * scenario = CampaignData::getScenario( CampaignSaveData::Get().getCurrentScenarioInfoId() );
    return scenario == nullptr ? LOSS_NONE : scenario->getLossCondition();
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
    // This order is the saved-game format and operator>> repeats it; it differs from the order of
    // the members. Each list has to go out as a count followed by its items, since
    // readProgressList() takes it in that way.
    return stream << data._currentScenario << data._currentBonus << data._finishedMaps << data._daysPassed << data._obtainedAwards
                  << data._carryOverTroops;
}

StreamBase & Campaign::operator>>( StreamBase & stream, CampaignSaveData & data )
{
    // Read aside and taken over only when the whole record is sound.
    CampaignSaveData read;
    stream >> read._currentScenario >> read._currentBonus;
    if ( !readProgressList( stream, maxFinishedScenarios, progressScenarioIdSize, "won scenarios", read._finishedMaps ) ) {
        return stream;
    }
    stream >> read._daysPassed;
    if ( !readProgressList( stream, maxAwardIds, progressIdSize, "award ids", read._obtainedAwards ) ||
         !readProgressList( stream, maxCarriedTroops, progressTroopSize, "troops", read._carryOverTroops ) ) {
        return stream;
    }
    if ( !areScenariosKnown( read._currentScenario, read._finishedMaps ) ) {
        stream.setfail( true );
        return stream;
    }
    data = std::move( read );
    return stream;
}

void Campaign::CampaignSaveData::loadOldSaveSata( StreamBase & stream, CampaignSaveData & data )
{
    CampaignSaveData read;
    int32_t scenarioId = -1;
    int32_t campaignId = -1;
    std::vector<int32_t> finishedScenarios;
    // The old layout has the scenario number first and the campaign id after the won list, so no
    // full scenario id can be built until both are read.
    stream >> scenarioId >> read._currentBonus;
    if ( !readProgressList( stream, maxFinishedScenarios, progressIdSize, "won scenarios", finishedScenarios ) ) {
        return;
    }
    stream >> campaignId >> read._daysPassed;
    if ( !readProgressList( stream, maxAwardIds, progressIdSize, "award ids", read._obtainedAwards ) ||
         !readProgressList( stream, maxCarriedTroops, progressTroopSize, "troops", read._carryOverTroops ) ) {
        return;
    }

    read._currentScenario = ScenarioInfoId( campaignId, scenarioId );
    // The old layout named the won scenarios by their numbers inside the current campaign.
    for ( const int32_t finished : finishedScenarios ) {
        // With campaign 1 the list 0, 1, 2 becomes (1, 0), (1, 1), (1, 2).
        read._finishedMaps.emplace_back( campaignId, finished );
    }
    if ( !areScenariosKnown( read._currentScenario, read._finishedMaps ) ) {
        stream.setfail( true );
        return;
    }
    data = std::move( read );
}
