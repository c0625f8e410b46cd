// The progress of the running campaign: the scenarios won, the awards held and the
// scenario being played. One process-wide record; so far it answers what the army
// rules ask of it (the held awards and the current scenario's victory and loss
// conditions). Neither condition looks at the game type: callers ask only in campaign games.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "campaign_awards.h"

namespace Campaign {
    class CampaignSaveData
    {
    public:
        static CampaignSaveData & Get();

        // Forgets the won scenarios and the held awards; no scenario is current.
        void reset();

        const ScenarioInfoId & getCurrentScenarioInfoId() const { return _currentScenario; }
        void setCurrentScenarioInfoId( const ScenarioInfoId & scenarioInfo ) { _currentScenario = scenarioInfo; }
        // The current scenario joins the won ones, once.
        void addCurrentMapToFinished();
        void addCampaignAward( const int awardId ) { _obtainedAwards.push_back( awardId ); }
        void removeCampaignAward( const int awardId );

        // The held awards as full records: those of each won scenario in the order they
        // were won, then the campaign's extra awards.
        std::vector<CampaignAwardData> getObtainedCampaignAwards() const;

    private:
        CampaignSaveData() = default;

        std::vector<ScenarioInfoId> _finishedMaps;
        std::vector<int32_t> _obtainedAwards;
        ScenarioInfoId _currentScenario;
    };

    // The campaign's own victory condition of the current scenario: 0 none, 1 capture the
    // dragon city, 2 obtain the Ultimate Crown, 3 obtain the Sphere of Negation.
    int getCurrentScenarioVictoryCondition();
    // The campaign's own loss condition of the current scenario: 0 none, 1 lose the last Sorceress town that has no
    // castle.
    int getCurrentScenarioLossCondition();
} // namespace Campaign
