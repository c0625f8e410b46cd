// The walking search of the battle board written out plainly, step by step as the rules
// state it, with no pruning but theirs: the reference the board's own, faster search is
// compared with, in tests and in the path fuzz target. It reads the running battle
// through the same cell, position and board rules the game uses and marks nothing.
// It tries every simple path within the budget where a destination cannot be reached,
// so keep budgets small on crowded boards.
#pragma once

#include "battle_board.h"
#include "battle_cell.h"

namespace Battle {
    class Unit;
}

namespace kit {
    struct PlainPath
    {
        // The head cell after each step, from the first step to the destination.
        Battle::Indexes heads;
        // The tail cell after each step for a two-cell unit; empty for a one-cell unit.
        Battle::Indexes tails;
    };

    // Empty when the destination is not a position of the unit or is out of reach.
    PlainPath plainBoardPath( const Battle::Unit & unit, const Battle::Position & destination );

    // Moves the unit's head to the cell, its tail behind it by its facing, when both cells
    // are on the board and hold no object and no other unit; otherwise the unit leaves
    // the board. Whether it stands on the board now.
    bool placeUnitIfFree( Battle::Unit & unit, int32_t head );
} // namespace kit
