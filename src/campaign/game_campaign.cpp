#include "game_campaign.h"

norvane::GameMode Game::SelectCampaignScenario( const norvane::GameMode cancelMode, const bool /* allowToRestart */ )
{
    return cancelMode;
}
