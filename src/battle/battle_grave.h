// The corpses of a battle: for every cell, the uids of the units that died there, in
// the order they died, so that the last one is the corpse on top (the one a
// resurrection raises and the one the battle screen draws). A two-cell unit lies on
// both its cells. An entry, once a cell has one, stays for the whole battle, even when
// its list empties again. The arena owns one graveyard per battle; it names units by
// uid and owns none. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "battle_board.h"

namespace Battle {
    class Unit;

    // Oldest first.
    using TroopUIDs = std::vector<uint32_t>;

    class Graveyard
    {
    public:
        // The unit goes on top of its head cell and, when two cells wide, of its tail cell.
        void AddTroop( const Unit & unit );
        // The first occurrence of the unit's uid leaves the lists of its cells.
        void RemoveTroop( const Unit & unit );

        // The corpse on top of the cell; 0 for none.
        uint32_t GetLastTroopUID( int32_t index ) const;
        TroopUIDs GetTroopUIDs( int32_t index ) const;
        // Every cell that ever held a corpse, in ascending order.
        Indexes GetClosedCells() const;

    private:
        // Lists get created on first use, with room for a few corpses.
        TroopUIDs & listOf( int32_t index );

        std::map<int32_t, TroopUIDs> _cells;
    };
} // namespace Battle
