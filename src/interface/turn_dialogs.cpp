// Stand-in: the turn dialogs and screen openers are being built.
#include "turn_dialogs.h"

#include <string>

#include "castle.h"
#include "heroes.h"
#include "interface_basic.h"

void ShowNewWeekDialog() {}
void ShowEventDayDialog() {}
void ShowWarningLostTownsDialog() {}

void Game::DialogPlayers( const int /* color */, std::string /* text */ ) {}

norvane::GameMode Game::StartBattleOnly()
{
    return norvane::GAME_MAIN_MENU;
}

void Game::OpenCastleDialog( Castle & castle, const bool updateFocus )
{
    Interface::Basic::Get().record( "Game::OpenCastleDialog " + castle.GetName() + ( updateFocus ? " from map" : "" ) );
}

void Game::OpenHeroesDialog( Heroes & hero, const bool updateFocus, const bool windowAnimation, const bool disableDismiss )
{
    Interface::Basic::Get().record( "Game::OpenHeroesDialog " + hero.GetName() + " " + std::to_string( updateFocus ) + " " +
                                    std::to_string( windowAnimation ) + " " + std::to_string( disableDismiss ) );
}
