#include "game_credits.h"

void Game::ShowCredits() {}

norvane::GameMode Game::Credits()
{
    ShowCredits();
    return norvane::GAME_MAIN_MENU;
}
