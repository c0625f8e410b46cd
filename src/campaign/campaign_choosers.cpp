#include "campaign_play.h"

// Placeholder bodies: the choosers fill these in.
norvane::GameMode Game::CampaignSelection()
{
    return norvane::GAME_MAIN_MENU;
}

norvane::GameMode Game::NewCairnholtCampaign()
{
    return norvane::GAME_MAIN_MENU;
}

norvane::GameMode Game::NewBrannockCampaign()
{
    return norvane::GAME_MAIN_MENU;
}
