// Luck and morale: two signed levels from -3 to 3 that heroes, captains, armies and
// troops carry. The unit names the seven levels, explains each sign and clamps the
// sums that heroes, armies and battle units add up, so that no level leaves the
// range. Plain functions over ints; nothing is kept.
#pragma once

namespace Luck {
    enum : int
    {
        CURSED = -3,
        AWFUL = -2,
        BAD = -1,
        NORMAL = 0,
        GOOD = 1,
        GREAT = 2,
        IRISH = 3
    };

    // The translated name of a level; "Unknown", untranslated, outside -3 to 3.
    const char * String( int level );
    // The translated help text for the sign of a level; "Unknown" outside -3 to 3.
    const char * Description( int level );
    // The level clamped to -3 to 3.
    int Normalize( int level );
} // namespace Luck

namespace Morale {
    enum : int
    {
        TREASON = -3,
        AWFUL = -2,
        POOR = -1,
        NORMAL = 0,
        GOOD = 1,
        GREAT = 2,
        BLOOD = 3
    };

    // The translated name of a level; "Unknown", untranslated, outside -3 to 3.
    const char * String( int level );
    // The translated help text for the sign of a level; "Unknown" outside -3 to 3.
    const char * Description( int level );
    // The level clamped to -3 to 3.
    int Normalize( int level );
} // namespace Morale
