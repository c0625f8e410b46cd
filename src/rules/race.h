// Races: the six factions of towns, heroes and monsters, and a few marker values.
// Each race is one bit, so that a set of races is one int mask. Plain functions over
// ints; nothing is kept.
#pragma once

namespace Race {
    enum : int
    {
        // Neutral monsters and unowned things.
        NONE = 0,
        KNIGHT = 1,
        BARBARIAN = 2,
        SORCERESS = 4,
        WARLOCK = 8,
        WIZARD = 16,
        NECROMANCER = 32,
        // Several races at once.
        MULTI = 64,
        // A race still to be drawn when the game starts.
        RANDOM = 128
    };

    // The translated name of a race; the neutral name for anything else, combined
    // masks included.
    const char * String( int race );

    // One of the six faction bits, with equal chance, from the calling thread's
    // ordinary generator.
    int Rand();

    // The column of a faction in the per-race tables (Knight 0 to Necromancer 5), -1 for
    // any other value.
    int TableColumn( int race );
} // namespace Race
