// The campaigns and their scenarios as data: the identity every campaign record is
// keyed by.
#pragma once

#include <cstdint>

namespace Campaign {
    // A scenario: its campaign and its number inside it; (-1, -1) for none.
    struct ScenarioInfoId
    {
        ScenarioInfoId() = default;
        ScenarioInfoId( const int campaignId_, const int scenarioId_ ) : campaignId( campaignId_ ), scenarioId( scenarioId_ ) {}

        bool operator==( const ScenarioInfoId & other ) const { return campaignId == other.campaignId && scenarioId == other.scenarioId; }

        int32_t campaignId{ -1 };
        int32_t scenarioId{ -1 };
    };
} // namespace Campaign
