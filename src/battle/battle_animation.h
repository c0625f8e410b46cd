// The animation model of a monster on the battle screen: the animation states,
// and the animation reference that turns a monster's parsed record into the frame
// list and the horizontal frame offsets of every state, for the screens that play
// them (the battle field, and the idle creature pictures of windows); the animation
// state that a battle unit plays through, and the randomized timer that tells a
// standing unit when to idle.
//
// A reference is a value: it copies the record it is built from and never changes
// afterwards, except that asking for the idle state draws one of the monster's idle
// variants from the calling thread's ordinary generator, never from a battle's
// repeatable one. The idle timer draws from that ordinary generator too, so nothing
// here touches a battle's outcome. Frames are sprite indexes of the monster's battle
// sprite sheet; offsets are pixels; delays are milliseconds. Nothing here draws.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "bin_info.h"
#include "math_base.h"
#include "timing.h"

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

    // How long a standing monster waits before it idles; 0 for a monster that never idles.
    uint32_t getIdleDelay() const;

    // Where a missile leaves for a shot up (0), straight (1) or down (2); the origin for
    // an index the record holds no offset for.
    norvane::Point getProjectileOffset( size_t index ) const;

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

// The state a monster plays on the battle field: the current state, or a queue of
// states played one after the other, and the frame within it. A new state starts
// standing.
class AnimationState : public AnimationReference
{
public:
    explicit AnimationState( const int monsterId );

    // Starts the state from its first frame, or with reverse from its last; whether it
    // has any frame to show.
    bool switchAnimation( const int animState, const bool reverse = false );
    // Plays the states in the order given, each from its first frame (from its last
    // with reverse); whether the first has any frame. An empty list is the standing state.
    bool switchAnimation( const std::vector<int> & animationList, const bool reverse = false );

    // One frame on. At the end of a state the next queued state starts; with loop the
    // last state starts over; otherwise it stays on its last frame.
    void playAnimation( const bool loop = false );

    int getCurrentState() const { return _currentState; }
    // The sprite index of the frame shown; 0 for a state without frames.
    int getFrame() const;
    // On the last frame of the last queued state (also for a state without frames).
    bool isLastFrame() const;
    // The state has frames to show.
    bool isValid() const { return !_frames.empty(); }

private:
    void startState( const int animState );

    int _currentState{ Monster_Info::ANIM_STAND };
    std::vector<int> _frames;
    size_t _frameIndex{ 0 };
    // The states still to come after the current one.
    std::vector<int> _queue;
    bool _reverse{ false };
};

// A timer that runs out after a random share of its delay, between half of it and one
// and a half times it, so that the units of a battle field do not idle in step. Each
// check that finds it run out starts a new period. It reads the engine's clock, which
// tests may replace.
class RandomizedDelay
{
public:
    // A delay of 0 never runs out.
    explicit RandomizedDelay( const uint32_t delayMs );

    bool checkDelay();
    // Starts a new period now.
    void reset();

private:
    uint32_t _delayMs;
    norvane::TimeDelay _timer;
};
