// The animation model of a monster on the battle screen: the animation states; a
// played list of frames; the animation reference that turns a monster's parsed
// record into the frame list and the horizontal frame offsets of every state, for
// the screens that play them (the battle field, and the idle creature pictures of
// windows); the animation state that a battle unit plays through, and the
// randomized timer that tells a standing unit when to idle.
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

// The offset of the frame at a position of a state's frames: offset lists may be
// shorter than the frames drawn beside them (an idle variant longer than the first),
// and a frame without an offset of its own is drawn in place.
int frameXOffset( const std::vector<int> & offsets, const size_t position );

// A list of sprite indexes played one after the other, and the position reached.
class AnimationSequence
{
public:
    explicit AnimationSequence( const std::vector<int> & frames ) : _frames( frames ) {}
    AnimationSequence( const AnimationSequence & ) = default;
    AnimationSequence & operator=( const AnimationSequence & ) = default;
    // New frames start from the first.
    AnimationSequence & operator=( const std::vector<int> & frames );
    virtual ~AnimationSequence() = default;

    // One frame on and the frame now shown. On the last frame it starts over with loop
    // and stays put without; 0 when there are no frames.
    int playAnimation( const bool loop = false );
    // Back to the first frame, which it returns; 0 when there are no frames.
    virtual int restartAnimation();

    // 0 when there are no frames.
    int getFrame() const;
    int firstFrame() const;
    uint32_t animationLength() const { return static_cast<uint32_t>( _frames.size() ); }

    // On the last frame. A sequence without frames has nothing left to play, so it counts
    // as finished at once: a loop that waits for the last frame never waits on it.
    bool isLastFrame() const;
    // The share of the frames played before the current one, from 0 up to (n - 1) / n,
    // never 1; 0 for fewer than two frames. It places a walking unit between two cells.
    virtual double movementProgress() const;
    virtual bool isValid() const { return !_frames.empty(); }

private:
    std::vector<int> _frames;
    uint32_t _position{ 0 };
};

// The states that come in pairs: an attack and its return, a take-off and its landing.
struct monsterReturnAnim
{
    std::vector<int> start;
    std::vector<int> end;
};

class AnimationReference
{
public:
    // No monster: every list is empty.
    AnimationReference() = default;
    // The states of monsters 1 to 66, built from their record as the resources hand it out;
    // any other id has no frames at all. A monster without a usable record stands on frame
    // 1 and has no other state.
    explicit AnimationReference( const int monsterId );
    // The same from a record given here rather than read from the resources.
    AnimationReference( const int monsterId, const Bin_Info::MonsterAnimInfo & info );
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
    // standing frames for a monster without variants. Read them with frameXOffset: a
    // list may be shorter than the frames it goes with.
    std::vector<int> getAnimationOffset( const int animState ) const;

    // Milliseconds per animation: a walk across a cell, a flight step and a shot.
    int getMoveSpeed() const;
    int getFlightSpeed() const;
    int getShootingSpeed() const;

    // How long a standing monster waits before it idles; 0 for a monster that never idles.
    uint32_t getIdleDelay() const;

    // Where a blinding effect is drawn on the monster.
    norvane::Point getBlindOffset() const;
    // The shift of the troop count box of a unit facing left (reflected) or right.
    int getTroopCountOffset( const bool reflected ) const;
    // Where a missile leaves for a shot up (0), straight (1) or down (2); the origin for
    // an index the record holds no offset for.
    norvane::Point getProjectileOffset( size_t index ) const;

protected:
    // Appends a frame list of the record to the target; whether that list has frames.
    bool appendFrames( std::vector<int> & target, const int frameList ) const;

    int _monsterId{ 0 };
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
    void buildStates();
    // The x offsets of record lists joined in the order given; a list the record lacks adds nothing.
    std::vector<int> joinedOffsets( const std::initializer_list<int> frameLists ) const;
    const std::vector<int> & drawIdleVariant() const;
};

// The state a monster plays on the battle field and its frames. It starts standing
// and changes only when switched: whoever starts an animation switches back to
// standing when it is over.
class AnimationState : public AnimationReference
{
public:
    explicit AnimationState( const int monsterId );
    AnimationState( const int monsterId, const Bin_Info::MonsterAnimInfo & info );

    // Starts the state from its first frame, or with reverse from its last; whether it
    // has frames. A state without frames changes nothing: the animation playing goes on.
    bool switchAnimation( const int animState, const bool reverse = false );
    // Plays the states in the order given as one run of frames, the whole run backwards
    // with reverse. The state is at once the last one given that has frames; whether
    // any of them has frames. An empty list or a list without frames changes nothing.
    bool switchAnimation( const std::vector<int> & animationList, const bool reverse = false );

    int getCurrentState() const { return _currentState; }

    int playAnimation( const bool loop = false ) { return _currentSequence.playAnimation( loop ); }
    int restartAnimation() { return _currentSequence.restartAnimation(); }
    int getFrame() const { return _currentSequence.getFrame(); }
    int firstFrame() const { return _currentSequence.firstFrame(); }
    uint32_t animationLength() const { return _currentSequence.animationLength(); }
    // Also for a state without frames, which has nothing left to play.
    bool isLastFrame() const { return _currentSequence.isLastFrame(); }
    double movementProgress() const { return _currentSequence.movementProgress(); }
    bool isValid() const { return _currentSequence.isValid(); }

private:
    int _currentState{ Monster_Info::ANIM_STAND };
    AnimationSequence _currentSequence;
};

// A timer that runs out after a random share of its delay, between three quarters and
// five quarters of it, so that the units of a battle field do not idle in step. The
// wait is drawn at the first check of a period and measured from the period's start;
// each check that finds it run out starts a new period. It reads the engine's clock,
// which tests may replace.
class RandomizedDelay
{
public:
    // A delay of 0 belongs to a monster that never idles: it never runs out.
    explicit RandomizedDelay( const uint32_t delayMs );

    bool checkDelay();
    // Starts a new period now, its wait drawn anew at the next check.
    void reset();

private:
    norvane::TimeDelay _timer;
    uint32_t _halfDelayMs;
    bool _isArmed{ false };
    bool _neverRunsOut;
};
