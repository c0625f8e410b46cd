#include "campaign_bonus.h"

// The per-campaign tables come with the bonus names and descriptions.
std::vector<Campaign::ScenarioBonusData> Campaign::ScenarioBonusData::getCampaignBonusData( const ScenarioInfoId & /*scenarioInfo*/ )
{
    return {};
}
