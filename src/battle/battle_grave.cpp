/*
 * Keeps, for each board cell, the UIDs of the units that fell there, oldest first. A wide unit is
 * entered under both its head and its tail cell, and removal looks in the same two cells, so the
 * unit must still report the position it was added with.
 */
#include "battle_grave.h"

#include <algorithm>
#include <utility>

#include "battle_troop.h"

// Appending keeps the latest death at the back, where GetLastTroopUID looks. Duplicates are not
// checked, so a unit is to be added once per death.
void Battle::Graveyard::AddTroop( const Unit & unit )
{
    const int32_t head = unit.GetHeadIndex();
    if ( Board::isValidIndex( head ) ) {
        listOf( head ).push_back( unit.GetUID() );
    }

    const int32_t tail = unit.GetTailIndex();
    if ( unit.isWide() && Board::isValidIndex( tail ) ) {
        listOf( tail ).push_back( unit.GetUID() );
    }
}

void Battle::Graveyard::RemoveTroop( const Unit & unit )
{
    const auto removeFrom = [&unit, this]( const int32_t index ) {
        if ( !Board::isValidIndex( index ) ) {
            return;
        }
        TroopUIDs & uids = listOf( index );
        const auto it = std::find( uids.begin(), uids.end(), unit.GetUID() );
        if ( it != uids.end() ) {
            // Erasing keeps the order of the others, so the next latest becomes the last.
            uids.erase( it );
        }
    };

    removeFrom( unit.GetHeadIndex() );
    if ( unit.isWide() ) {
        removeFrom( unit.GetTailIndex() );
    }
}

uint32_t Battle::Graveyard::GetLastTroopUID( const int32_t index ) const
{
    const auto it = _cells.find( index );
    // 0 stands for no unit, whether the cell has no list or an emptied one.
    return ( it == _cells.end() || it->second.empty() ) ? 0 : it->second.back();
}

Battle::TroopUIDs Battle::Graveyard::GetTroopUIDs( const int32_t index ) const
{
    const auto it = _cells.find( index );
    return it == _cells.end() ? TroopUIDs() : it->second;
}

Battle::Indexes Battle::Graveyard::GetClosedCells() const
{
    Indexes cells;
    cells.reserve( _cells.size() );
    for ( const auto & entry : _cells ) {
        cells.push_back( entry.first );
    }
    return cells;
}

Battle::TroopUIDs & Battle::Graveyard::listOf( const int32_t index )
{
    const auto it = _cells.find( index );
    if ( it != _cells.end() ) {
        return it->second;
    }

    TroopUIDs uids;
    // Rarely more than a few units die on one cell.
    uids.reserve( 4 );
    return _cells.emplace( index, std::move( uids ) ).first->second;
}
