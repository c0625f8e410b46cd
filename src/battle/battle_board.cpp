#include "battle_board.h"

#include "game_static.h"
#include "tools.h"
#include "translations.h"

Battle::Board::Board()
{
    _cells.reserve( sizeInCells );
    for ( int32_t index = 0; index < sizeInCells; ++index ) {
        _cells.emplace_back( index );
    }
}

Battle::Cell * Battle::Board::cellAt( const int32_t index )
{
    return isValidIndex( index ) ? &_cells[static_cast<size_t>( index )] : nullptr;
}

const Battle::Cell * Battle::Board::cellAt( const int32_t index ) const
{
    return isValidIndex( index ) ? &_cells[static_cast<size_t>( index )] : nullptr;
}

void Battle::Board::SetArea( const norvane::Rect & /* area */ ) {}

void Battle::Board::Reset() {}

int32_t Battle::Board::GetIndexAbsPosition( const norvane::Point & /* point */ ) const
{
    return -1;
}

std::string Battle::Board::GetMoatInfo()
{
    std::string text =
        Translation::gettext( "The Moat reduces by -%{count} the defense skill of any unit and slows to half movement rate." );
    StringReplace( text, "%{count}", static_cast<int>( GameStatic::GetBattleMoatReduceDefense() ) );
    return text;
}

bool Battle::Board::isValidDirection( const int32_t /* index */, const int /* direction */ )
{
    return false;
}

int32_t Battle::Board::GetIndexDirection( const int32_t /* index */, const int /* direction */ )
{
    return -1;
}

int Battle::Board::GetDirection( const int32_t /* from */, const int32_t /* to */ )
{
    return NO_DIRECTION;
}

bool Battle::Board::isNearIndexes( const int32_t /* first */, const int32_t /* second */ )
{
    return false;
}

uint32_t Battle::Board::GetDistance( const int32_t /* first */, const int32_t /* second */ )
{
    return 0;
}

int Battle::Board::GetReflectDirection( const int /* direction */ )
{
    return NO_DIRECTION;
}

bool Battle::Board::isReflectDirection( const int /* direction */ )
{
    return false;
}

bool Battle::Board::IsLeftDirection( const int32_t /* from */, const int32_t /* to */, const bool leftBefore )
{
    return leftBefore;
}

bool Battle::Board::isNegativeDistance( const int32_t /* first */, const int32_t /* second */ )
{
    return false;
}

int Battle::Board::DistanceFromOriginX( const int32_t /* index */, const bool /* reflect */ )
{
    return 1;
}

bool Battle::Board::isCastleIndex( const int32_t /* index */ )
{
    return false;
}

bool Battle::Board::isOutOfWallsIndex( const int32_t /* index */ )
{
    return true;
}

bool Battle::Board::isMoatIndex( const int32_t /* index */, const Unit & /* unit */ )
{
    return false;
}

bool Battle::Board::isBridgeIndex( const int32_t /* index */, const Unit & /* unit */ )
{
    return false;
}

Battle::Cell * Battle::Board::GetCell( const int32_t /* index */, const int /* direction */ )
{
    return nullptr;
}

Battle::Indexes Battle::Board::GetAroundIndexes( const int32_t /* center */, const int32_t /* exclude */ )
{
    return {};
}

Battle::Indexes Battle::Board::GetMoveWideIndexes( const int32_t /* head */, const bool /* reflect */ )
{
    return {};
}

Battle::Indexes Battle::Board::GetDistanceIndexes( const int32_t /* center */, const uint32_t /* radius */ )
{
    return {};
}
