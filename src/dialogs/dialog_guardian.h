// The guard a hero leaves at a captured object of his colour: the window moves troops
// between the hero's army and the guard, and chooses into how many stacks the guard
// splits when it fights.
//
// A guard holds at most 65535 creatures, the most a map object's record keeps. The
// rules of a move are plain functions, so that they can be checked without a window:
// the window applies them to the troop the player clicked.
//
// The window changes the hero's army and the object's split at once; the guard is the
// caller's copy, which it stores when the window reports a change. Draws onto the
// display and puts back what it covered. Main thread only.
#pragma once

#include <cstdint>

#include "troop.h"

class Heroes;
struct CapturedObject;

namespace Dialog {
    namespace Guardian {
        // The most a guard holds, and the most that may be swapped into the other side.
        constexpr uint32_t maximumGuard = 65535;
        constexpr uint32_t maximumSwap = 65534;

        // An army troop given to the guard: the same monster joins it up to the cap (the rest stays in the army), another
        // one is swapped with it. False, changing nothing, when the army troop is too big to swap.
        bool MoveToGuard( Troop & armyTroop, Troop & guard );

        // The guard given to an army cell: the same monster joins the cell, an empty cell takes the guard, another
        // monster is swapped with it. False, changing nothing, when the cell's troop is too big to swap.
        bool MoveToArmy( Troop & guard, Troop & armyCell );

        // Whether the guard may fight in that many stacks: 1 always, 3 with more than 2 creatures, 5 with more than 4.
        bool SplitAllowed( int split, const Troop & guard );

        // Whether the guard differs in monster or count from what it was.
        bool Changed( const Troop & before, const Troop & after );
    } // namespace Guardian

    namespace Windows {
        // True when the guard changed; the object's split may have changed either way. Read-only keeps the troops where
        // they are but still lets the split be chosen.
        bool SetGuardian( Heroes & hero, Troop & troop, CapturedObject & object, bool readOnly );
    } // namespace Windows
} // namespace Dialog
