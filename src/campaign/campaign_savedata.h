// The progress of the running campaign: the scenarios won, the awards held, the troops
// carried over, the days the won scenarios took, the scenario being played and its
// chosen start bonus. One process-wide record; it answers what the army rules ask of it
// (the held awards and the current scenario's victory and loss conditions) and travels
// at the end of a campaign game's saved-game file in the stream form below. Neither
// condition looks at the game type: callers ask only in campaign games.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "campaign_awards.h"
#include "campaign_bonus.h"
#include "campaign_scenariodata.h"
#include "troop.h"

class StreamBase;
class Troops;

namespace Campaign {
    class CampaignSaveData
    {
    public:
        static CampaignSaveData & Get();

        // Forgets the won scenarios, the held awards, the carried troops and the days; no scenario is current. The
        // chosen bonus stays.
        void reset();

        const ScenarioInfoId & getCurrentScenarioInfoId() const { return _currentScenario; }
        void setCurrentScenarioInfoId( const ScenarioInfoId & scenarioInfo ) { _currentScenario = scenarioInfo; }
        const ScenarioBonusData & getCurrentScenarioBonus() const { return _currentBonus; }
        void setCurrentScenarioBonus( const ScenarioBonusData & bonus ) { _currentBonus = bonus; }
        const std::vector<ScenarioInfoId> & getFinishedMaps() const { return _finishedMaps; }
        // The last scenario won; only when one was.
        const ScenarioInfoId & getLastCompletedScenarioInfoID() const { return _finishedMaps.back(); }
        uint32_t getDaysPassed() const { return _daysPassed; }
        void addDaysPassed( const uint32_t days ) { _daysPassed += days; }
        const std::vector<Troop> & getCarryOverTroops() const { return _carryOverTroops; }
        // A copy of every slot, the empty ones included, replacing the troops carried so far.
        void setCarryOverTroops( const Troops & troops );
        // The current scenario joins the won ones, once.
        void addCurrentMapToFinished();
        void addCampaignAward( const int awardId ) { _obtainedAwards.push_back( awardId ); }
        void removeCampaignAward( const int awardId );

        // The held awards as full records: those of each won scenario in the order they
        // were won, then the campaign's extra awards.
        std::vector<CampaignAwardData> getObtainedCampaignAwards() const;

        // Reads the layout of saved games of format 9802 and older, which kept the won scenarios as numbers of the
        // current campaign. A damaged record sets the fail bit.
        static void loadOldSaveSata( StreamBase & stream, CampaignSaveData & data );

    private:
        friend StreamBase & operator<<( StreamBase & stream, const CampaignSaveData & data );
        friend StreamBase & operator>>( StreamBase & stream, CampaignSaveData & data );

        CampaignSaveData() = default;

        std::vector<ScenarioInfoId> _finishedMaps;
        std::vector<int32_t> _obtainedAwards;
        std::vector<Troop> _carryOverTroops;
        ScenarioInfoId _currentScenario;
        uint32_t _daysPassed{ 0 };
        ScenarioBonusData _currentBonus;
    };

    // The stream form inside saved games: the current scenario, its bonus, the won scenarios, the days, the award
    // ids and the carried troops. A record is refused (fail bit, error line, the progress unchanged) when a list is
    // longer than a campaign makes it or than the bytes left, or when it names a scenario the tables do not hold.
    StreamBase & operator<<( StreamBase & stream, const CampaignSaveData & data );
    StreamBase & operator>>( StreamBase & stream, CampaignSaveData & data );
    StreamBase & operator<<( StreamBase & stream, const ScenarioBonusData & bonus );
    StreamBase & operator>>( StreamBase & stream, ScenarioBonusData & bonus );

    // The campaign's own victory condition of the current scenario: 0 none, 1 capture the
    // dragon city, 2 obtain the Ultimate Crown, 3 obtain the Sphere of Negation.
    int getCurrentScenarioVictoryCondition();
    // The campaign's own loss condition of the current scenario: 0 none, 1 lose the last Sorceress town that has no
    // castle.
    int getCurrentScenarioLossCondition();
} // namespace Campaign
