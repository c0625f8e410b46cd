#include "game_over.h"

#include "game.h"
#include "serialize.h"

GameOver::Result & GameOver::Result::Get()
{
    static Result result;
    return result;
}

void GameOver::Result::Reset()
{
    // The installed check belongs to whoever installed it and stays.
    _colors = Game::GetKingdomColors();
    _result = 0;
    _continueAfterVictory = false;
}

norvane::GameMode GameOver::Result::LocalCheckGameOver()
{
    return _check ? _check() : norvane::GAME_NONE;
}

StreamBase & GameOver::operator<<( StreamBase & stream, const Result & result )
{
    return stream << result._colors << result._result << result._continueAfterVictory;
}

StreamBase & GameOver::operator>>( StreamBase & stream, Result & result )
{
    return stream >> result._colors >> result._result >> result._continueAfterVictory;
}
