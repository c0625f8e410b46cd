// The animation model of a monster on the battle screen: the animation states,
// and the animation reference that turns a monster's parsed record into the frame
// list and the horizontal frame offsets of every state, for the screens that play
// them (the battle field, and the idle creature pictures of windows).
//
// A reference is a value: it copies the record it is built from and never changes
// afterwards, except that asking for the idle state draws one of the monster's idle
// variants from the calling thread's ordinary generator, never from a battle's
// repeatable one. Frames are sprite indexes of the monster's battle sprite sheet;
// offsets are pixels. Main thread only.
#pragma once

#include <initializer_list>
#include <vector>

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

// The states that come in pairs: an attack and its return, a take-off and its landing.
struct monsterReturnAnim
{
    std::vector<int> start;
    std::vector<int> end;
};

class AnimationReference
{
public:
    // The states of monsters 1 to 66, built from their record; any other id keeps the
    // default record and has no frames at all. A monster without a usable record stands
    // on frame 1 and has no other state.
    explicit AnimationReference( const int monsterId );
    AnimationReference( const AnimationReference & ) = default;
    AnimationReference & operator=( const AnimationReference & ) = default;
    virtual ~AnimationReference() = default;

    // The frames of a state. ANIM_IDLE draws one of the idle variants anew on every call,
    // weighted by the record's priorities; a monster whose variants do not match its
    // priorities, or whose priorities are all too small to count, idles in its standing
    // frames. ANIM_NOTHING and every number outside the states give the standing frames.
    std::vector<int> getAnimationVector( const int animState ) const;

    // The horizontal shift of each frame of a state: the record's own shifts for the
    // three walking states, zeros as long as the state's frames for the others, and
    // nothing for ANIM_NOTHING or a number outside the states. For ANIM_IDLE the zeros
    // are as long as the first idle variant, whichever variant is drawn, or as the
    // standing frames for a monster without variants.
    std::vector<int> getAnimationOffset( const int animState ) const;

    int getMoveSpeed() const;

protected:
    // Appends a frame list of the record to the target; whether that list has frames.
    bool appendFrames( std::vector<int> & target, const int frameList ) const;

    int _monsterId;
    Bin_Info::MonsterAnimInfo _monsterInfo;

    std::vector<int> _static;
    std::vector<int> _moveFirstTile;
    std::vector<int> _moveOneTile;
    std::vector<int> _moveLastTile;
    std::vector<int> _moveOneTileSingle;
    monsterReturnAnim _flying;
    std::vector<int> _wince;
    std::vector<int> _death;
    // Up, front and down.
    monsterReturnAnim _melee[3];
    monsterReturnAnim _ranged[3];
    std::vector<std::vector<int>> _idle;
    std::vector<std::vector<int>> _offsetX;

private:
    // The x offsets of record lists joined in the order given; a list the record lacks adds nothing.
    std::vector<int> joinedOffsets( const std::initializer_list<int> frameLists ) const;
    const std::vector<int> & drawIdleVariant() const;
};
