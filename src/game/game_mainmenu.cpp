#include "game_mainmenu.h"

norvane::GameMode Game::MainMenu( bool /*isFirstGameRun*/ )
{
    return norvane::GAME_QUIT;
}
