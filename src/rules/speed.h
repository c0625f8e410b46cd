// Speed grades of creatures on the battle board, 0 to 9: a higher grade moves
// farther. Besides the names, the unit holds what the Slow and Haste spells make
// of a grade. Plain functions over ints; nothing is kept.
#pragma once

namespace Speed {
    enum : int
    {
        STANDING = 0,
        CRAWLING = 1,
        VERYSLOW = 2,
        SLOW = 3,
        AVERAGE = 4,
        FAST = 5,
        VERYFAST = 6,
        ULTRAFAST = 7,
        BLAZING = 8,
        INSTANT = 9
    };

    // The translated name of a grade; "Unknown", untranslated, for anything else.
    const char * String( int speed );

    // The grade a slowed or a hasted creature moves with when the spell gives no
    // amount of its own; 0 for grades outside 1 to 9. Haste never goes past 9 here.
    int GetOriginalSlow( int speed );
    int GetOriginalFast( int speed );

    // The grade under the Slow or Haste spell: the spell's amount taken off or added
    // without any limit (a hasted 8 becomes 10), or the fixed table above when the
    // spell has no amount.
    int GetSlowSpeedFromSpell( int speed );
    int GetHasteSpeedFromSpell( int speed );
} // namespace Speed
