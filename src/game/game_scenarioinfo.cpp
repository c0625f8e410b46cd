#include "game_scenarioinfo.h"

norvane::GameMode Game::ScenarioInfo()
{
    return norvane::GAME_MAIN_MENU;
}

norvane::GameMode Game::SelectScenario()
{
    return norvane::GAME_SCENARIO_INFO;
}
