#include "monster_anim.h"

#include <cstddef>

#include "monster.h"
#include "rand.h"

namespace {
    constexpr std::array<uint8_t, 15> monsterAnimationSequence{ 0, 0, 1, 2, 1, 0, 0, 0, 3, 4, 5, 4, 3, 0, 0 };
} // namespace

namespace norvane {
    const std::array<uint8_t, 15> & getMonsterAnimationSequence()
    {
        return monsterAnimationSequence;
    }

    RandomMonsterAnimation::RandomMonsterAnimation( const Monster & monster )
        : _reference( monster.GetID() ), _icnID( monster.GetMonsterSprite() ), _isFlyer( monster.isFlying() )
    {
        // The standing pose is listed twice so that the creature rests more often than it does anything else.
        for ( const int moveId :
              { Monster_Info::ANIM_STAND, Monster_Info::ANIM_STAND, Monster_Info::ANIM_IDLE, Monster_Info::ANIM_ATTACK_UP,
                Monster_Info::ANIM_ATTACK_FRONT, Monster_Info::ANIM_ATTACK_DOWN, Monster_Info::ANIM_SHOOT_UP,
                Monster_Info::ANIM_SHOOT_FRONT, Monster_Info::ANIM_SHOOT_DOWN, Monster_Info::ANIM_MOVE, Monster_Info::ANIM_MOVE,
                Monster_Info::ANIM_WINCE, Monster_Info::ANIM_DEATH } ) {
            _addValidMove( moveId );
        }

        increment();
    }

    void RandomMonsterAnimation::increment()
    {
        if ( !_frameSet.empty() ) {
            _updateFrameInfo();
            return;
        }

        // Without a single move there is nothing to choose from: the creature keeps its pose.
        if ( _validMoves.empty() ) {
            return;
        }

        _offsetSet.clear();
        const int moveId = _validMoves[Rand::Get( static_cast<uint32_t>( _validMoves.size() - 1 ), 0 )];

        switch ( moveId ) {
            case Monster_Info::ANIM_STAND: {
                const uint32_t repeats = Rand::Get( 10, 20 );
                for ( uint32_t i = 0; i < repeats; ++i ) {
                    _pushFrames( Monster_Info::ANIM_STAND );
                }
                break;
            }
            case Monster_Info::ANIM_MOVE: {
                _pushFrames( _isFlyer ? Monster_Info::ANIM_TAKEOFF : Monster_Info::ANIM_MOVE_BEGIN );
                const uint32_t steps = Rand::Get( 3, 5 );
                for ( uint32_t i = 0; i < steps; ++i ) {
                    _pushFrames( Monster_Info::ANIM_MOVE );
                }
                _pushFrames( _isFlyer ? Monster_Info::ANIM_LANDING : Monster_Info::ANIM_MOVE_FINISH );
                break;
            }
            case Monster_Info::ANIM_ATTACK_UP:
            case Monster_Info::ANIM_ATTACK_FRONT:
            case Monster_Info::ANIM_ATTACK_DOWN:
            case Monster_Info::ANIM_SHOOT_UP:
            case Monster_Info::ANIM_SHOOT_FRONT:
            case Monster_Info::ANIM_SHOOT_DOWN:
                // Each attack state is followed by its return.
                _pushFrames( moveId );
                _pushFrames( moveId + 1 );
                break;
            default:
                // The idle, wince and death states play once.
                _pushFrames( moveId );
                break;
        }

        // Every move ends in the resting pose.
        _pushFrames( Monster_Info::ANIM_STAND );

        if ( _frameSet.empty() ) {
            return;
        }
        _updateFrameInfo();
    }

    void RandomMonsterAnimation::reset()
    {
        _frameSet.clear();
        _offsetSet.clear();

        _pushFrames( Monster_Info::ANIM_STAND );
        _updateFrameInfo();
    }

    void RandomMonsterAnimation::_addValidMove( const int moveId )
    {
        // Asking for the idle state draws a variant; any variant has frames when one has.
        if ( !_reference.getAnimationVector( moveId ).empty() ) {
            _validMoves.push_back( moveId );
        }
    }

    void RandomMonsterAnimation::_pushFrames( const int moveId )
    {
        const std::vector<int> frames = _reference.getAnimationVector( moveId );
        _frameSet.insert( _frameSet.end(), frames.begin(), frames.end() );

        if ( moveId == Monster_Info::ANIM_IDLE ) {
            // The variant drawn may be longer or shorter than the one the offsets describe; idling never moves.
            _offsetSet.insert( _offsetSet.end(), frames.size(), 0 );
        }
        else {
            const std::vector<int> offsets = _reference.getAnimationOffset( moveId );
            _offsetSet.insert( _offsetSet.end(), offsets.begin(), offsets.end() );
        }

        // A frame without an offset of its own is drawn in place; offsets without a frame are dropped.
        _offsetSet.resize( _frameSet.size(), 0 );
    }

    void RandomMonsterAnimation::_updateFrameInfo()
    {
        if ( _frameSet.empty() ) {
            return;
        }

        _frameId = _frameSet.front();
        _frameSet.pop_front();

        if ( !_offsetSet.empty() ) {
            _frameOffset = _offsetSet.front();
            _offsetSet.pop_front();
        }
    }
} // namespace norvane
