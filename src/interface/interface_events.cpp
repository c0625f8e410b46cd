// Stand-in: the adventure commands are being built.
#include <string>

#include "heroes.h"
#include "interface_basic.h"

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

void Interface::Basic::ShowPathOrStartMoveHero( Heroes * /* hero */, const int32_t /* destinationIdx */ ) {}
void Interface::Basic::MoveHeroFromArrowKeys( Heroes & /* hero */, const int /* direction */ ) {}

norvane::GameMode Interface::Basic::EventEndTurn()
{
    return norvane::GAME_END_TURN;
}
norvane::GameMode Interface::Basic::EventExit()
{
    return norvane::GAME_NONE;
}
norvane::GameMode Interface::Basic::EventNewGame()
{
    return norvane::GAME_NONE;
}
norvane::GameMode Interface::Basic::EventLoadGame()
{
    return norvane::GAME_NONE;
}
norvane::GameMode Interface::Basic::EventSaveGame()
{
    return norvane::GAME_NONE;
}
norvane::GameMode Interface::Basic::EventFileDialog()
{
    return norvane::GAME_NONE;
}
norvane::GameMode Interface::Basic::EventSystemDialog()
{
    return norvane::GAME_NONE;
}
norvane::GameMode Interface::Basic::EventAdventureDialog()
{
    return norvane::GAME_NONE;
}
norvane::GameMode Interface::Basic::EventGameInfo()
{
    return norvane::GAME_NONE;
}
void Interface::Basic::EventPuzzleMaps() {}
void Interface::Basic::EventKingdomInfo() {}
void Interface::Basic::EventViewWorld() {}
void Interface::Basic::EventNextHero() {}
void Interface::Basic::EventNextTown() {}
void Interface::Basic::EventContinueMovement() {}
void Interface::Basic::EventCastSpell() {}
void Interface::Basic::EventSwitchHeroSleeping() {}
norvane::GameMode Interface::Basic::EventDefaultAction( const norvane::GameMode mode )
{
    return mode;
}
void Interface::Basic::EventOpenFocus() {}
norvane::GameMode Interface::Basic::EventDigArtifact()
{
    return norvane::GAME_NONE;
}
void Interface::Basic::EventKeyArrowPress( const int /* direction */ ) {}
void Interface::Basic::EventSwitchShowRadar() {}
void Interface::Basic::EventSwitchShowButtons() {}
void Interface::Basic::EventSwitchShowStatus() {}
void Interface::Basic::EventSwitchShowIcons() {}
void Interface::Basic::EventSwitchShowControlPanel() {}
