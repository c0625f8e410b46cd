/*
 * Joins the frame lists of a monster's parsed record into one list for each animation state, plays
 * such a list frame by frame, and times the pauses between idle animations. Control runs in one
 * direction: a constructor checks the monster id, stores the record and calls buildStates, after
 * which the queries read the lists built there. AnimationState adds the playing part by copying a
 * state's list into its own sequence at each switch, so playing and reversing leave the built
 * lists untouched. RandomizedDelay shares no data with these classes; whoever owns a unit has to
 * poll it and start the idle state.
 */
#include "battle_animation.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "monster.h"
#include "rand.h"

namespace {
    // A priority of the record as a weight of the draw: a hundred times the priority,
    // truncated. The priority is a float from a file: anything that is not a positive
    // number counts as 0, and the weight is held far below where the draw's 32-bit
    // percentages of up to five weights would overflow.
    uint32_t idleDrawWeight( const float priority )
    {
        // In single precision, as the record stores it, so that a priority of 0.29 weighs 29.
        constexpr float maxWeight = 1000000.0f;

        const float weight = 100.0f * priority;
        // The comparison is negated so that a NaN, which fails it, ends up here as well. So do
        // negative priorities and those too small to reach one whole unit: 0.005 gives 0.5 and
        // weighs 0.
        if ( !( weight >= 1.0f ) ) {
            return 0;
        }
        // The cap has to come before the cast, because converting a float too large for the
        // integer type is undefined; an infinite priority ends here too. Five capped weights times
        // a hundred make 500,000,000, which fits in 32 bits.
        if ( weight >= maxWeight ) {
            return static_cast<uint32_t>( maxWeight );
        }
        return static_cast<uint32_t>( weight );
    }
} // namespace

int frameXOffset( const std::vector<int> & offsets, const size_t position )
{
    return position < offsets.size() ? offsets[position] : 0;
}

AnimationSequence & AnimationSequence::operator=( const std::vector<int> & frames )
{
    _frames = frames;
    // A position kept from a longer list could lie past the end of the new one, where getFrame
    // returns 0 instead of a sprite index.
    _position = 0;
    return *this;
}

int AnimationSequence::playAnimation( const bool loop )
{
    if ( _frames.empty() ) {
        return 0;
    }

    // The step comes before the read, so the first call after a start returns the second frame;
    // the first one has to be fetched with getFrame or restartAnimation. With frames 4, 5, 6
    // successive calls return 5, 6 and then 6 again, or 4 when looping.
    if ( !isLastFrame() ) {
        ++_position;
    }
    else if ( loop ) {
        _position = 0;
    }
    return getFrame();
}

int AnimationSequence::restartAnimation()
{
    _position = 0;
    return getFrame();
}

int AnimationSequence::getFrame() const
{
    return _position < _frames.size() ? _frames[_position] : 0;
}

int AnimationSequence::firstFrame() const
{
    return _frames.empty() ? 0 : _frames.front();
}

bool AnimationSequence::isLastFrame() const
{
    // One is added to the position rather than taken from the size, which is unsigned and would
    // wrap round for an empty list. With three frames, position 2 gives 3 >= 3 and is the last.
    return static_cast<size_t>( _position ) + 1 >= _frames.size();
}

double AnimationSequence::movementProgress() const
{
    // An empty list would otherwise divide zero by zero and give a NaN.
    if ( _frames.size() < 2 ) {
        return 0;
    }
    // The divisor is the number of frames, not the last position: four frames give 0, 0.25, 0.5
    // and 0.75.
    return static_cast<double>( _position ) / static_cast<double>( _frames.size() );
}

AnimationReference::AnimationReference( const int monsterId ) : _monsterId( monsterId )
{
    // Leaving here skips buildStates, so even the standing list stays empty, unlike for a valid id
    // with an empty record. The check also keeps negative ids from turning into huge unsigned ones
    // in the cast below.
    if ( monsterId < Monster::PEASANT || monsterId > Monster::WATER_ELEMENTAL ) {
        return;
    }

    _monsterInfo = Bin_Info::GetMonsterInfo( static_cast<uint32_t>( monsterId ) );
    buildStates();
}

AnimationReference::AnimationReference( const int monsterId, const Bin_Info::MonsterAnimInfo & info ) : _monsterId( monsterId )
{
    if ( monsterId < Monster::PEASANT || monsterId > Monster::WATER_ELEMENTAL ) {
        return;
    }

    _monsterInfo = info;
    // The record must be stored before this call, since buildStates reads everything from
    // _monsterInfo.
    buildStates();
}

// Meant to run once per object, from a constructor: the lists are appended to, not replaced, so a
// second run would double their frames.
void AnimationReference::buildStates()
{
    // A monster without a usable record still has a pose to be drawn in.
    if ( !appendFrames( _static, Bin_Info::STAND ) ) {
        _static.push_back( 1 );
    }

    // The recoil and the return from it form a single state here, while attacks keep the two
    // halves apart so that they can be started separately.
    appendFrames( _wince, Bin_Info::WINCE );
    appendFrames( _wince, Bin_Info::WINCE_RETURN );
    appendFrames( _death, Bin_Info::DEATH );

    // The variants keep the record's order; a missing list is skipped, so that the
    // variants no longer match the priorities and the monster idles standing.
    const uint32_t idleCount = std::min<uint32_t>( _monsterInfo.idleAnimationCount, Bin_Info::IDLE_5 - Bin_Info::IDLE_1 + 1 );
    for ( uint32_t i = 0; i < idleCount; ++i ) {
        std::vector<int> variant;
        if ( appendFrames( variant, Bin_Info::IDLE_1 + static_cast<int>( i ) ) ) {
            _idle.push_back( std::move( variant ) );
        }
    }

    // These stay indexed by the record's frame list numbers, not by animation state; joinedOffsets
    // puts them together per state when asked.
    _offsetX = _monsterInfo.frameXOffsets;

    // The three walking states share the middle list and differ at the ends: the first tile opens
    // with MOVE_BEGIN and the last one closes with MOVE_FINISH. getAnimationOffset joins its
    // offsets in the same order, so a change of order here must be made there too, or frames are
    // drawn with another frame's shift.
    appendFrames( _moveOneTile, Bin_Info::MOVE_CELL_BEGIN );
    appendFrames( _moveOneTile, Bin_Info::MOVE_CELL );
    appendFrames( _moveOneTile, Bin_Info::MOVE_CELL_END );

    if ( !appendFrames( _moveOneTileSingle, Bin_Info::MOVE_SINGLE_CELL ) ) {
        // This copies the finished list, so it must come after the three appends to _moveOneTile.
        _moveOneTileSingle = _moveOneTile;
    }

    appendFrames( _moveFirstTile, Bin_Info::MOVE_BEGIN );
    appendFrames( _moveFirstTile, Bin_Info::MOVE_CELL );
    appendFrames( _moveFirstTile, Bin_Info::MOVE_CELL_END );

    appendFrames( _moveLastTile, Bin_Info::MOVE_CELL_BEGIN );
    appendFrames( _moveLastTile, Bin_Info::MOVE_CELL );
    appendFrames( _moveLastTile, Bin_Info::MOVE_FINISH );

    // Take-off and landing reuse the lists that open and close a walk, but without the cell frames
    // between them.
    appendFrames( _flying.start, Bin_Info::MOVE_BEGIN );
    appendFrames( _flying.end, Bin_Info::MOVE_FINISH );

    // The index is the direction, 0 up, 1 front and 2 down, and getAnimationVector relies on it
    // for both _melee and _ranged.
    appendFrames( _melee[0].start, Bin_Info::MELEE_UP );
    appendFrames( _melee[0].end, Bin_Info::MELEE_UP_RETURN );
    appendFrames( _melee[1].start, Bin_Info::MELEE_FRONT );
    appendFrames( _melee[1].end, Bin_Info::MELEE_FRONT_RETURN );
    appendFrames( _melee[2].start, Bin_Info::MELEE_DOWN );
    appendFrames( _melee[2].end, Bin_Info::MELEE_DOWN_RETURN );

    // Shooters play their shots as the second attack; the monsters whose blow also hits
    // the cell behind play that blow instead. The shooting frames win where a record has both.
    if ( _monsterInfo.hasAnim( Bin_Info::SHOOT_FRONT ) ) {
        // The front list alone decides for all three directions. A record with a front shot but no
        // upward one leaves the upward pair empty rather than filling it from the two-cell blow,
        // and switching to that state then fails.
        appendFrames( _ranged[0].start, Bin_Info::SHOOT_UP );
        appendFrames( _ranged[0].end, Bin_Info::SHOOT_UP_RETURN );
        appendFrames( _ranged[1].start, Bin_Info::SHOOT_FRONT );
        appendFrames( _ranged[1].end, Bin_Info::SHOOT_FRONT_RETURN );
        appendFrames( _ranged[2].start, Bin_Info::SHOOT_DOWN );
        appendFrames( _ranged[2].end, Bin_Info::SHOOT_DOWN_RETURN );
    }
    else if ( _monsterInfo.hasAnim( Bin_Info::TWO_CELL_MELEE_FRONT ) ) {
        appendFrames( _ranged[0].start, Bin_Info::TWO_CELL_MELEE_UP );
        appendFrames( _ranged[0].end, Bin_Info::TWO_CELL_MELEE_UP_RETURN );
        appendFrames( _ranged[1].start, Bin_Info::TWO_CELL_MELEE_FRONT );
        appendFrames( _ranged[1].end, Bin_Info::TWO_CELL_MELEE_FRONT_RETURN );
        appendFrames( _ranged[2].start, Bin_Info::TWO_CELL_MELEE_DOWN );
        appendFrames( _ranged[2].end, Bin_Info::TWO_CELL_MELEE_DOWN_RETURN );
    }
}

bool AnimationReference::appendFrames( std::vector<int> & target, const int frameList ) const
{
    // A list without frames leaves the target as it was, so callers that join several lists can
    // ignore the result; the ones that need a fallback test it.
    if ( !_monsterInfo.hasAnim( frameList ) ) {
        return false;
    }

    const std::vector<int> & frames = _monsterInfo.animationFrames[static_cast<size_t>( frameList )];
    target.insert( target.end(), frames.begin(), frames.end() );
    return true;
}

std::vector<int> AnimationReference::getAnimationVector( const int animState ) const
{
    switch ( animState ) {
        case Monster_Info::ANIM_IDLE:
            // Two calls may return variants of different lengths, so a caller that needs both the
            // frames and their count must keep the vector it got instead of asking again.
            return drawIdleVariant();
        case Monster_Info::ANIM_MOVE_BEGIN:
            return _moveFirstTile;
        case Monster_Info::ANIM_MOVE:
            return _moveOneTile;
        case Monster_Info::ANIM_MOVE_FINISH:
            return _moveLastTile;
        case Monster_Info::ANIM_MOVE_SINGLE:
            return _moveOneTileSingle;
        case Monster_Info::ANIM_TAKEOFF:
            return _flying.start;
        case Monster_Info::ANIM_LANDING:
            return _flying.end;
        case Monster_Info::ANIM_ATTACK_UP:
            return _melee[0].start;
        case Monster_Info::ANIM_ATTACK_UP_RETURN:
            return _melee[0].end;
        case Monster_Info::ANIM_ATTACK_FRONT:
            return _melee[1].start;
        case Monster_Info::ANIM_ATTACK_FRONT_RETURN:
            return _melee[1].end;
        case Monster_Info::ANIM_ATTACK_DOWN:
            return _melee[2].start;
        case Monster_Info::ANIM_ATTACK_DOWN_RETURN:
            return _melee[2].end;
        case Monster_Info::ANIM_SHOOT_UP:
            return _ranged[0].start;
        case Monster_Info::ANIM_SHOOT_UP_RETURN:
            return _ranged[0].end;
        case Monster_Info::ANIM_SHOOT_FRONT:
            return _ranged[1].start;
        case Monster_Info::ANIM_SHOOT_FRONT_RETURN:
            return _ranged[1].end;
        case Monster_Info::ANIM_SHOOT_DOWN:
            return _ranged[2].start;
        case Monster_Info::ANIM_SHOOT_DOWN_RETURN:
            return _ranged[2].end;
        case Monster_Info::ANIM_WINCE:
            return _wince;
        case Monster_Info::ANIM_DEATH:
            return _death;
        default:
            return _static;
    }
}

std::vector<int> AnimationReference::getAnimationOffset( const int animState ) const
{
    switch ( animState ) {
        case Monster_Info::ANIM_NOTHING:
            return {};
        case Monster_Info::ANIM_IDLE:
            // The length is taken from the first variant without a draw, so asking for offsets
            // does not advance the random generator. If the first variant has 4 frames and the
            // drawn one has 6, the last two find no entry and frameXOffset gives them 0.
            return std::vector<int>( _idle.empty() ? _static.size() : _idle.front().size(), 0 );
        case Monster_Info::ANIM_MOVE_BEGIN:
            return joinedOffsets( { Bin_Info::MOVE_BEGIN, Bin_Info::MOVE_CELL, Bin_Info::MOVE_CELL_END } );
        case Monster_Info::ANIM_MOVE:
            return joinedOffsets( { Bin_Info::MOVE_CELL_BEGIN, Bin_Info::MOVE_CELL, Bin_Info::MOVE_CELL_END } );
        case Monster_Info::ANIM_MOVE_FINISH:
            return joinedOffsets( { Bin_Info::MOVE_CELL_BEGIN, Bin_Info::MOVE_CELL, Bin_Info::MOVE_FINISH } );
        default:
            break;
    }

    // Without this check a number outside the states would fall through to the standing frames in
    // getAnimationVector and get zeros instead of an empty list.
    if ( animState < Monster_Info::ANIM_STAND || animState > Monster_Info::ANIM_DEATH ) {
        return {};
    }
    // Every other state plays on the spot. None of them draws: only the idle state does.
    return std::vector<int>( getAnimationVector( animState ).size(), 0 );
}

int AnimationReference::getMoveSpeed() const
{
    return static_cast<int>( _monsterInfo.moveSpeed );
}

int AnimationReference::getFlightSpeed() const
{
    return static_cast<int>( _monsterInfo.flightSpeed );
}

int AnimationReference::getShootingSpeed() const
{
    return static_cast<int>( _monsterInfo.shootingSpeed );
}

std::vector<int> AnimationReference::joinedOffsets( const std::initializer_list<int> frameLists ) const
{
    std::vector<int> offsets;
    for ( const int frameList : frameLists ) {
        if ( frameList >= 0 && static_cast<size_t>( frameList ) < _offsetX.size() ) {
            offsets.insert( offsets.end(), _offsetX[static_cast<size_t>( frameList )].begin(),
                            _offsetX[static_cast<size_t>( frameList )].end() );
        }
    }
    return offsets;
}

// Returns a reference to a list held by this object, so it must not outlive it; getAnimationVector
// hands a copy to its callers.
const std::vector<int> & AnimationReference::drawIdleVariant() const
{
    // Priorities are matched to variants by index. With three priorities and only two variants
    // built, a weight could belong to the wrong variant, so none is drawn.
    if ( _idle.empty() || _monsterInfo.idlePriorities.size() != _idle.size() ) {
        return _static;
    }

    Rand::Queue variants( static_cast<uint32_t>( _idle.size() ) );
    for ( size_t i = 0; i < _idle.size(); ++i ) {
        // The value pushed is the variant's index, which is what Get hands back for the lookup
        // below. Priorities of 0.25 and 0.75 enter with weights 25 and 75.
        variants.Push( static_cast<int32_t>( i ), idleDrawWeight( _monsterInfo.idlePriorities[i] ) );
    }
    // With no variant left to choose the draw would have nothing to pick from.
    if ( variants.Size() == 0 ) {
        return _static;
    }

    return _idle[static_cast<size_t>( variants.Get() )];
}

uint32_t AnimationReference::getIdleDelay() const
{
    return _monsterInfo.idleAnimationDelay;
}

norvane::Point AnimationReference::getBlindOffset() const
{
    return _monsterInfo.blindOffset;
}

int AnimationReference::getTroopCountOffset( const bool reflected ) const
{
    return reflected ? _monsterInfo.troopCountOffsetMirrored : _monsterInfo.troopCountOffsetNormal;
}

norvane::Point AnimationReference::getProjectileOffset( const size_t index ) const
{
    return index < _monsterInfo.projectileOffsets.size() ? _monsterInfo.projectileOffsets[index] : norvane::Point();
}

// The base class is constructed before the members, so _static is already filled when the sequence
// copies it. For an id out of range it is empty, and the sequence starts out invalid and already
// finished.
AnimationState::AnimationState( const int monsterId ) : AnimationReference( monsterId ), _currentSequence( _static ) {}

AnimationState::AnimationState( const int monsterId, const Bin_Info::MonsterAnimInfo & info )
    : AnimationReference( monsterId, info ), _currentSequence( _static )
{}

bool AnimationState::switchAnimation( const int animState, const bool reverse )
{
    // The frames are fetched once and kept, so an idle variant is drawn at the switch and a looped
    // idle repeats that same variant until the next switch.
    std::vector<int> frames = getAnimationVector( animState );
    if ( frames.empty() ) {
        return false;
    }

    // Also a number outside the states is kept: it plays the standing frames.
    _currentState = animState;
    if ( reverse ) {
        std::reverse( frames.begin(), frames.end() );
    }
    // Assigning a vector also rewinds the sequence, so a reversed run starts on what was the
    // state's last frame.
    _currentSequence = frames;
    return true;
}

bool AnimationState::switchAnimation( const std::vector<int> & animationList, const bool reverse )
{
    std::vector<int> frames;
    // Tracks the last state that added frames. For an attack followed by its return, where the
    // return has no frames, the current state becomes the attack.
    int lastState = _currentState;
    for ( const int animState : animationList ) {
        const std::vector<int> stateFrames = getAnimationVector( animState );
        if ( stateFrames.empty() ) {
            continue;
        }
        frames.insert( frames.end(), stateFrames.begin(), stateFrames.end() );
        lastState = animState;
    }
    if ( frames.empty() ) {
        return false;
    }

    // The screens wait for the end of the whole run, so it already counts as its last state.
    _currentState = lastState;
    if ( reverse ) {
        // Reversing the joined run also swaps the order of the states: frames 1, 2 of one state
        // and 3 of the next play as 3, 2, 1. The current state is still the last one listed,
        // although its frames now come first.
        std::reverse( frames.begin(), frames.end() );
    }
    _currentSequence = frames;
    return true;
}

// Zero needs its own flag because the halved delay cannot tell it from 1, which also halves to 0
// but does run out. The delay given to the timer here is only a placeholder until the first check
// draws the real wait.
RandomizedDelay::RandomizedDelay( const uint32_t delayMs ) : _timer( delayMs ), _halfDelayMs( delayMs / 2 ), _neverRunsOut( delayMs == 0 )
{
    _timer.reset();
}

bool RandomizedDelay::checkDelay()
{
    if ( _neverRunsOut ) {
        return false;
    }

    // The wait is drawn once per period. A new draw at every check would let a frequently polled
    // timer run out on the first short value, pulling the waits towards the lower bound.
    if ( !_isArmed ) {
        // Idling is only for the eye, so the ordinary generator serves, never a battle's. A record's
        // delay may be near the top of 32 bits, where three halves of it no longer fit there.
        const uint64_t half = _halfDelayMs;
        // For a delay of 1000 the half is 500, so a draw from 0 to 500 is added to 1500 / 2 = 750,
        // giving 750 to 1250.
        _timer.setDelay( Rand::Get( 0, _halfDelayMs ) + ( 3 * half ) / 2 );
        _isArmed = true;
    }

    if ( !_timer.isPassed() ) {
        return false;
    }
    // The next period starts at this check, not at the moment the wait ran out, so late polling
    // does not build up a backlog and each period reports true once.
    reset();
    return true;
}

void RandomizedDelay::reset()
{
    _timer.reset();
    _isArmed = false;
}
