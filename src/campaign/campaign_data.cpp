#include "game_campaign.h"

// The campaign tables come with the campaign data; until then no campaign is offered.
bool Game::isCairnholtCampaignPresent()
{
    return false;
}

bool Game::isBrannockCampaignPresent()
{
    return false;
}
