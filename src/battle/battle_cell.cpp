#include "battle_cell.h"

Battle::Cell::Cell( const int32_t index ) : _index( index ) {}

void Battle::Cell::SetArea( const norvane::Rect & /* area */ ) {}

int Battle::Cell::GetTriangleDirection( const norvane::Point & /* point */ ) const
{
    return 0;
}

bool Battle::Cell::isPositionIncludePoint( const norvane::Point & point ) const
{
    return GetTriangleDirection( point ) != 0;
}

bool Battle::Cell::isPassable1( const bool checkUnit ) const
{
    return _object == 0 && ( !checkUnit || _unit == nullptr );
}

bool Battle::Cell::isPassable3( const Unit & /* unit */, const bool /* checkByFacing */ ) const
{
    return false;
}

bool Battle::Cell::isPassable4( const Unit & /* unit */, const Cell & /* from */ ) const
{
    return false;
}

void Battle::Position::Set( const int32_t /* index */, const bool /* wide */, const bool /* reflect */ ) {}

void Battle::Position::Swap() {}

norvane::Rect Battle::Position::GetRect() const
{
    return {};
}

bool Battle::Position::isReflect() const
{
    return false;
}

bool Battle::Position::contains( const int32_t /* index */ ) const
{
    return false;
}

Battle::Position Battle::Position::GetPositionWhenMoved( const Unit & /* unit */, const int32_t /* index */ )
{
    return {};
}

Battle::Position Battle::Position::GetReachable( const Unit & /* unit */, const int32_t /* index */ )
{
    return {};
}
