#include "campaign_play.h"

#include "army.h"
#include "campaign_bonus.h"
#include "campaign_scenariodata.h"

// Placeholder bodies: the start and completion procedures fill these in.
bool Campaign::isBetrayalScenario( const ScenarioInfoId & /* scenario */ )
{
    return false;
}

bool Campaign::startScenario( const ScenarioInfoId & /* scenario */, const ScenarioData & /* data */, const ScenarioBonusData & /* bonus */ )
{
    return false;
}

void Campaign::SetScenarioBonus( const ScenarioInfoId & /* scenario */, const ScenarioBonusData & /* bonus */ ) {}

void Campaign::replaceArmy( Army & /* army */, const std::vector<Troop> & /* troops */ ) {}

void Campaign::playCurrentScenarioVideo() {}

void Campaign::playPreviosScenarioVideo() {}

norvane::GameMode Game::CompleteCampaignScenario( const bool /* isLoadedSaveFile */ )
{
    return norvane::GAME_MAIN_MENU;
}
