#include "battle_grave.h"

void Battle::Graveyard::AddTroop( const Unit & /* unit */ ) {}

void Battle::Graveyard::RemoveTroop( const Unit & /* unit */ ) {}

uint32_t Battle::Graveyard::GetLastTroopUID( const int32_t /* index */ ) const
{
    return 0;
}

Battle::TroopUIDs Battle::Graveyard::GetTroopUIDs( const int32_t /* index */ ) const
{
    return {};
}

Battle::Indexes Battle::Graveyard::GetClosedCells() const
{
    return {};
}

Battle::TroopUIDs & Battle::Graveyard::listOf( const int32_t index )
{
    return _cells[index];
}
