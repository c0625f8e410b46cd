// Game difficulty levels, their names and the bonuses that computer players get at
// each level. Every caller applies a bonus only to a kingdom, hero or town that the
// computer controls. Plain functions over constant data.
#pragma once

namespace Difficulty {
    enum : int
    {
        EASY = 0,
        NORMAL = 1,
        HARD = 2,
        EXPERT = 3,
        IMPOSSIBLE = 4
    };

    // The translated name; "Unknown", untranslated, for any other level.
    const char * String( int level );

    // Tiles added to the fog-clearing radius of a computer player's heroes and towns.
    int GetScoutingBonus( int level );
    // Multiplies a computer kingdom's daily gold income (the product is truncated).
    double GetGoldIncomeBonus( int level );
    // Multiplies the weekly growth of a computer player's dwellings (truncated).
    double GetUnitGrowthBonus( int level );
    // Movement points added to a computer hero's daily maximum.
    int GetHeroMovementBonus( int level );
    // How many times stronger than its own the enemy army must be before a computer
    // hero thinks of retreating.
    double GetAIRetreatRatio( int level );
} // namespace Difficulty
