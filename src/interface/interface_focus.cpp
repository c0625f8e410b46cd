// Stand-in: the focus and the map cursor are being built.
#include <string>

#include "castle.h"
#include "heroes.h"
#include "interface_basic.h"
#include "players.h"
#include "settings.h"
#include "world.h"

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

Heroes * Interface::Basic::GetFocusHeroes() const
{
    return _focusHero;
}

Castle * Interface::Basic::GetFocusCastle() const
{
    return _focusCastle;
}

void Interface::Basic::ResetFocus( const int priority )
{
    record( "ResetFocus " + std::to_string( priority ) );
}

void Interface::Basic::RedrawFocus()
{
    SetRedraw( REDRAW_RADAR | REDRAW_GAMEAREA );
}

int Interface::Basic::GetCursorTileIndex( const int32_t /* index */ )
{
    return 0x1000;
}

int Interface::Basic::GetCursorFocusHeroes( const Heroes & /* hero */, const Maps::Tiles & /* tile */ )
{
    return 0x1000;
}

int Interface::Basic::GetCursorFocusShipmaster( const Heroes & /* hero */, const Maps::Tiles & /* tile */ )
{
    return 0x1000;
}

int Interface::Basic::GetCursorFocusCastle( const Castle & /* castle */, const Maps::Tiles & /* tile */ )
{
    return 0x1000;
}

void Interface::Basic::MouseCursorAreaClickLeft( const int32_t /* index */ ) {}

void Interface::Basic::MouseCursorAreaPressRight( const int32_t /* index */ ) const {}

Heroes * Interface::GetFocusHeroes()
{
    Player * player = Settings::Get().GetPlayers().GetCurrent();
    return player != nullptr ? player->GetFocus().GetHeroes() : nullptr;
}

Castle * Interface::GetFocusCastle()
{
    Player * player = Settings::Get().GetPlayers().GetCurrent();
    return player != nullptr ? player->GetFocus().GetCastle() : nullptr;
}

int Interface::GetFocusType()
{
    if ( GetFocusHeroes() != nullptr ) {
        return Focus::HEROES;
    }
    return GetFocusCastle() != nullptr ? Focus::CASTLE : Focus::NONE;
}

norvane::Point Interface::GetFocusCenter()
{
    return { world.w() / 2, world.h() / 2 };
}
