// The animation model of a monster on the battle screen: the animation states,
// and the animation reference that holds a monster's parsed record for the
// screens that play it.
//
// A reference is a value: it copies the record it is built from and never changes
// afterwards. Main thread only.
#pragma once

#include "bin_info.h"

namespace Monster_Info {
    // The animation states of a monster on the battle field. Each is built from frame
    // lists of the monster's animation record; any other number behaves as ANIM_NOTHING.
    enum AnimationType : int
    {
        ANIM_NOTHING = 0,
        ANIM_STAND = 1,
        ANIM_IDLE = 2,
        ANIM_MOVE_BEGIN = 3,
        ANIM_MOVE = 4,
        ANIM_MOVE_FINISH = 5,
        ANIM_MOVE_SINGLE = 6,
        ANIM_TAKEOFF = 7,
        ANIM_LANDING = 8,
        ANIM_ATTACK_UP = 9,
        ANIM_ATTACK_UP_RETURN = 10,
        ANIM_ATTACK_FRONT = 11,
        ANIM_ATTACK_FRONT_RETURN = 12,
        ANIM_ATTACK_DOWN = 13,
        ANIM_ATTACK_DOWN_RETURN = 14,
        ANIM_SHOOT_UP = 15,
        ANIM_SHOOT_UP_RETURN = 16,
        ANIM_SHOOT_FRONT = 17,
        ANIM_SHOOT_FRONT_RETURN = 18,
        ANIM_SHOOT_DOWN = 19,
        ANIM_SHOOT_DOWN_RETURN = 20,
        ANIM_WINCE = 21,
        ANIM_DEATH = 22
    };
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
