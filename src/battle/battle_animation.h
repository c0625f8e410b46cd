// The animation model of a monster on the battle screen: the ids of the 34 frame
// lists of a monster's animation record, and the animation reference that holds a
// monster's parsed record for the screens that play it.
//
// A reference is a value: it copies the record it is built from and never changes
// afterwards. Main thread only.
#pragma once

#include "bin_info.h"

namespace Monster_Info {
    // The frame lists of an animation record. A walk is a begin, steps across cells
    // (each a begin, the step and an end) and a finish; a flyer's begin and finish are
    // its take-off and landing.
    enum AnimationType : int
    {
        MOVE_BEGIN = 0,
        MOVE_CELL_BEGIN = 1,
        MOVE_CELL = 2,
        MOVE_CELL_END = 3,
        MOVE_FINISH = 4,
        // A walk of one cell.
        MOVE_SINGLE_CELL = 5,
        // Never played; only its x offset list is kept.
        UNUSED = 6,
        STAND = 7,
        IDLE_1 = 8,
        IDLE_2 = 9,
        IDLE_3 = 10,
        IDLE_4 = 11,
        IDLE_5 = 12,
        DEATH = 13,
        WINCE = 14,
        WINCE_RETURN = 15,
        MELEE_UP = 16,
        MELEE_UP_RETURN = 17,
        // The melee attacks that also hit the cell behind the target.
        TWO_CELL_MELEE_UP = 18,
        TWO_CELL_MELEE_UP_RETURN = 19,
        MELEE_FRONT = 20,
        MELEE_FRONT_RETURN = 21,
        TWO_CELL_MELEE_FRONT = 22,
        TWO_CELL_MELEE_FRONT_RETURN = 23,
        MELEE_DOWN = 24,
        MELEE_DOWN_RETURN = 25,
        TWO_CELL_MELEE_DOWN = 26,
        TWO_CELL_MELEE_DOWN_RETURN = 27,
        SHOOT_UP = 28,
        SHOOT_UP_RETURN = 29,
        SHOOT_FRONT = 30,
        SHOOT_FRONT_RETURN = 31,
        SHOOT_DOWN = 32,
        SHOOT_DOWN_RETURN = 33
    };

    // The number of frame lists of a record.
    constexpr int animationTypeCount = 34;
} // namespace Monster_Info

class AnimationReference
{
public:
    // The record of monsters 1 to 66; any other id keeps the default record, without frames.
    explicit AnimationReference( const int monsterId );

    int getMoveSpeed() const;

protected:
    int _monsterId;
    Bin_Info::MonsterAnimInfo _monsterInfo;
};
