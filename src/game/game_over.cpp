#include "game_over.h"

GameOver::Result & GameOver::Result::Get()
{
    static Result result;
    return result;
}

void GameOver::Result::Reset()
{
    // Nothing is kept yet beyond the installed check, which belongs to whoever installed it.
}

norvane::GameMode GameOver::Result::LocalCheckGameOver()
{
    return _check ? _check() : norvane::GAME_NONE;
}
