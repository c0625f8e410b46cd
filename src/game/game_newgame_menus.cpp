#include "game_newgame.h"

// The new-game menus come with the game flow; until then they lead back to the main menu.
norvane::GameMode Game::NewGame()
{
    return norvane::GAME_MAIN_MENU;
}

norvane::GameMode Game::NewMulti()
{
    return norvane::GAME_MAIN_MENU;
}

int Game::SelectCountPlayers()
{
    return 0;
}
