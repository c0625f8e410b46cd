// Stand-in: the day loop is being built.
#include "game_startgame.h"

#include "game.h"
#include "interface_basic.h"

norvane::GameMode Game::StartGame()
{
    return Interface::Basic::Get().StartGame();
}

Game::MusicRestorer::MusicRestorer()
    : _music( Game::CurrentMusic() )
{}

Game::MusicRestorer::~MusicRestorer()
{
    Game::SetCurrentMusic( _music );
}

norvane::GameMode Interface::Basic::StartGame()
{
    return norvane::GAME_MAIN_MENU;
}
