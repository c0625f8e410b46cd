#include "interface_basic.h"

#include <string>
#include <utility>

#include "castle.h"
#include "heroes.h"
#include "players.h"
#include "settings.h"

Interface::Basic & Interface::Basic::Get()
{
    static Basic basic;
    return basic;
}

void Interface::Basic::Redraw( const int32_t force )
{
    const int32_t flags = force | _redraw;
    if ( flags != 0 ) {
        record( "Redraw " + std::to_string( flags ) );
    }
    _redraw = 0;
}

void Interface::Basic::SetFocus( Heroes * hero )
{
    _focusHero = hero;
    _focusCastle = nullptr;
}

void Interface::Basic::SetFocus( Castle * castle )
{
    _focusCastle = castle;
    _focusHero = nullptr;
}

void Interface::Basic::ResetFocus( const int kind )
{
    record( "ResetFocus " + std::to_string( kind ) );
}

void Interface::Basic::RedrawFocus()
{
    // The focused hero or town and the panels that show it.
    SetRedraw( REDRAW_RADAR | REDRAW_GAMEAREA );
}

void Interface::Basic::CalculateHeroPath( Heroes * hero, const int32_t destinationIdx )
{
    if ( hero == nullptr || hero->Modes( Heroes::TOWN_GUARDIAN ) ) {
        return;
    }
    record( "CalculateHeroPath " + hero->GetName() + " " + std::to_string( destinationIdx ) );
    hero->SetMove( false );
    hero->calculatePath( destinationIdx );
    if ( destinationIdx < 0 && hero->GetPath().GetDestinationIndex() < 0 ) {
        return;
    }
    SetRedraw( REDRAW_GAMEAREA );
}

int32_t Interface::Basic::GetDimensionDoorDestination( const int32_t from, const int32_t distance, const bool water )
{
    return _dimensionDoorAnswerer ? _dimensionDoorAnswerer( from, distance, water ) : -1;
}

Heroes * Interface::GetFocusHeroes()
{
    Player * player = Settings::Get().GetPlayers().GetCurrent();
    return player != nullptr ? player->GetFocus().GetHeroes() : nullptr;
}

void Game::OpenCastleDialog( Castle & castle, const bool fromMap )
{
    Interface::Basic::Get().record( "Game::OpenCastleDialog " + castle.GetName() + ( fromMap ? " from map" : "" ) );
}

void Game::OpenHeroesDialog( Heroes & hero, const bool updateFocus, const bool windowAnimation, const bool disableDismiss )
{
    Interface::Basic::Get().record( "Game::OpenHeroesDialog " + hero.GetName() + " " + std::to_string( updateFocus ) + " " +
                                    std::to_string( windowAnimation ) + " " + std::to_string( disableDismiss ) );
}

void ViewWorld::ViewWorldWindow( const int color, const int mode, Interface::Basic & interface )
{
    interface.record( "ViewWorld::ViewWorldWindow " + std::to_string( color ) + " " + std::to_string( mode ) );
}
