// The start bonuses a campaign scenario offers: the player picks one before the
// scenario starts.
#pragma once

#include <cstdint>
#include <vector>

#include "campaign_scenariodata.h"

namespace Campaign {
    // The start bonus chosen for a scenario as the progress record keeps it.
    struct ScenarioBonusData
    {
        uint32_t type{ 0 };
        uint32_t subtype{ 0 };
        uint32_t amount{ 0 };

        // The bonuses offered before a scenario, in table order; empty for a scenario outside the tables.
        static std::vector<ScenarioBonusData> getCampaignBonusData( const ScenarioInfoId & scenarioInfo );
    };
} // namespace Campaign
