// The monster animation model on records of any bytes. The first input byte is the
// monster id (signed, so that ids outside the table come too), the second seeds the
// ordinary generator, so that an input always draws the same idle variants and waits,
// and with its bit 0 set pads a rest shorter than a record to the record size, as the
// record parser's own target does. The parsed record, usable or not, builds a
// reference and a playing state: every state is switched forwards and backwards and
// played past its end, lists of states are switched, idle variants are drawn with
// their offsets read beside their frames, and the idle timer runs out on a clock the
// target moves. The flight and missile geometry of the battle screen runs on the record's
// flight speed, missile start offsets and angles, towards points taken from the input:
// every point list stays within the path's length over its step (a step below 1 counting
// as 1) plus 2, and every missile frame within the record's angles. A broken promise of
// the model stops the run.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "battle_animation.h"
#include "battle_scene.h"
#include "bin_info.h"
#include "fuzz_target.h"
#include "kit_clock.h"
#include "kit_dataset.h"
#include "kit_frm.h"
#include "kit_monster_records.h"
#include "monster.h"
#include "rand.h"
#include "tools.h"

namespace fuzz_anim_model {
    namespace {
        constexpr int firstStateTried = -1;
        constexpr int lastStateTried = Monster_Info::ANIM_DEATH + 2;

        void animModelExpect( const bool holds )
        {
            if ( !holds ) {
                std::abort();
            }
        }

        // Reads every offset beside the frames it goes with, past the end of a shorter list too.
        int readOffsetsBeside( const std::vector<int> & frames, const std::vector<int> & offsets )
        {
            int sum = 0;
            for ( size_t position = 0; position < frames.size(); ++position ) {
                sum += frames[position] + frameXOffset( offsets, position );
            }
            return sum;
        }

        // Plays the current animation past its end without and then with loop.
        void playPastTheEnd( AnimationState & state )
        {
            const uint32_t length = state.animationLength();
            animModelExpect( length <= 34 * 16 );
            animModelExpect( state.isValid() == ( length > 0 ) );
            animModelExpect( state.getFrame() == state.firstFrame() );

            for ( uint32_t step = 0; step < length + 2; ++step ) {
                const double progress = state.movementProgress();
                animModelExpect( progress >= 0 && progress < 1 );
                const int frame = state.playAnimation();
                animModelExpect( frame == state.getFrame() );
            }
            // However long it is, a run without loop ends on its last frame and stays there.
            animModelExpect( state.isLastFrame() );
            const int last = state.getFrame();
            animModelExpect( state.playAnimation() == last );

            animModelExpect( state.playAnimation( true ) == state.firstFrame() );
            animModelExpect( state.restartAnimation() == state.firstFrame() );
        }
        // Both ends, and no more points than a step of at least 1 pixel allows along the path.
        void expectBoundedLine( const std::vector<norvane::Point> & points, const norvane::Point & from, const norvane::Point & to,
                                const int64_t step )
        {
            const double length = std::hypot( static_cast<double>( to.x ) - from.x, static_cast<double>( to.y ) - from.y );
            const double bound = length / static_cast<double>( step < 1 ? 1 : step ) + 2;
            animModelExpect( !points.empty() );
            animModelExpect( static_cast<double>( points.size() ) <= bound );
            animModelExpect( points.front() == from );
        }

        // Flights from a corner of the field towards a point of the input, and shots from the
        // record's start offsets towards it, at every angle the record lists and beyond.
        void flightAndMissileGeometry( const AnimationReference & reference, const Bin_Info::MonsterAnimInfo & info,
                                       const norvane::Point & target )
        {
            const norvane::Point from{ 22, 40 };
            const int flightSpeed = reference.getFlightSpeed();
            expectBoundedLine( Battle::BattleScreen::FlightPoints( from, target, flightSpeed ), from, target, flightSpeed );

            const size_t angles = info.projectileAngles.size();
            for ( size_t index = 0; index < 3; ++index ) {
                const norvane::Point offset = reference.getProjectileOffset( index );
                const norvane::Point start{ from.x + offset.x, from.y + offset.y };
                const double angle = norvane::GetAngle( start, target );
                for ( const double shot : { angle, 90.0, -90.0, 0.0, 1e9, -1e9 } ) {
                    const uint32_t frame = info.getProjectileID( shot );
                    animModelExpect( angles == 0 ? frame == 0 : frame < angles );
                }
                for ( const int32_t width : { int32_t{ 0 }, int32_t{ -5 }, int32_t{ 24 }, int32_t{ 26 }, offset.x } ) {
                    const int64_t step = width < 25 ? 25 : width;
                    expectBoundedLine( Battle::BattleScreen::MissilePoints( start, target, width, false ), start, target, step );
                }
                expectBoundedLine( Battle::BattleScreen::MissilePoints( start, target, 0, true ), start, target, 50 );
            }
        }
    } // namespace

    int testOneInput( const uint8_t * data, size_t size )
    {
        kit::FrmFuzzInput input;
        if ( !kit::readFrmFuzzInput( data, size, input ) ) {
            return 0;
        }
        const int monsterId = input.monsterId;
        Rand::CurrentThreadRandomDevice().seed( input.control );

        const Bin_Info::MonsterAnimInfo info( monsterId, input.record );
        const AnimationReference reference( monsterId, info );
        // Sums wrap: the record's numbers may be anything.
        volatile uint32_t sink = 0;
        for ( const int value :
              { reference.getMoveSpeed(), reference.getFlightSpeed(), reference.getShootingSpeed(), reference.getBlindOffset().x,
                reference.getTroopCountOffset( true ), reference.getTroopCountOffset( false ) } ) {
            sink = sink + static_cast<uint32_t>( value );
        }
        for ( size_t index = 0; index < 4; ++index ) {
            sink = sink + static_cast<uint32_t>( reference.getProjectileOffset( index ).y );
        }

        // Every state's frames with their offsets, the idle state drawn several times.
        for ( int animState = firstStateTried; animState <= lastStateTried; ++animState ) {
            const int draws = animState == Monster_Info::ANIM_IDLE ? 8 : 1;
            for ( int draw = 0; draw < draws; ++draw ) {
                sink = sink + static_cast<uint32_t>( readOffsetsBeside( reference.getAnimationVector( animState ),
                                                                        reference.getAnimationOffset( animState ) ) );
            }
        }

        // A target anywhere around the field, from the input's third and fourth bytes.
        const norvane::Point target{ size > 3 ? static_cast<int8_t>( data[2] ) * 8 : 300,
                                     size > 3 ? static_cast<int8_t>( data[3] ) * 6 : 200 };
        flightAndMissileGeometry( reference, info, target );

        AnimationState state( monsterId, info );
        animModelExpect( state.getCurrentState() == Monster_Info::ANIM_STAND );
        playPastTheEnd( state );
        for ( int animState = firstStateTried; animState <= lastStateTried; ++animState ) {
            for ( const bool reverse : { false, true } ) {
                const int before = state.getCurrentState();
                const bool switched = state.switchAnimation( animState, reverse );
                animModelExpect( state.getCurrentState() == ( switched ? animState : before ) );
                playPastTheEnd( state );
            }
        }

        // Lists of states, among them one taken from the input's last bytes.
        std::vector<int> fromInput;
        for ( size_t i = size > 8 ? size - 8 : 2; i < size; ++i ) {
            fromInput.push_back( static_cast<int8_t>( data[i] ) % ( lastStateTried + 2 ) );
        }
        const std::vector<int> lists[] = { {},
                                           { Monster_Info::ANIM_LANDING, Monster_Info::ANIM_STAND },
                                           { Monster_Info::ANIM_TAKEOFF, Monster_Info::ANIM_MOVE, Monster_Info::ANIM_LANDING },
                                           { Monster_Info::ANIM_IDLE, Monster_Info::ANIM_IDLE, Monster_Info::ANIM_DEATH },
                                           fromInput };
        for ( const std::vector<int> & list : lists ) {
            for ( const bool reverse : { false, true } ) {
                state.switchAnimation( list, reverse );
                playPastTheEnd( state );
            }
        }

        // The idle wait of the record, checked before it can have run out and after it surely has.
        kit::ManualClock clock;
        const uint32_t idleDelay = reference.getIdleDelay();
        RandomizedDelay delay( idleDelay );
        for ( int period = 0; period < 3; ++period ) {
            animModelExpect( !delay.checkDelay() || idleDelay < 2 );
            clock.advance( uint64_t{ idleDelay } * 5 / 4 + 1 );
            animModelExpect( delay.checkDelay() == ( idleDelay != 0 ) );
        }
        return 0;
    }

    FuzzSeeds seeds()
    {
        const kit::FrmRecord full = kit::fullFrmRecord();

        kit::FrmRecord noStand = kit::numberedFrmRecord();
        noStand.withFrames( Bin_Info::STAND, {} ).withFrames( Bin_Info::SHOOT_FRONT, {} );

        kit::FrmRecord idleGap = kit::fullFrmRecord();
        idleGap.withFrames( Bin_Info::IDLE_2, {} );

        kit::FrmRecord hugeDelay = kit::numberedFrmRecord();
        hugeDelay.idleDelay = 0xFFFFFFF0u;

        kit::FrmRecord longLists = kit::fullFrmRecord();
        for ( const size_t list : { 0, 1, 2, 3, 4, 13 } ) {
            longLists.withFrames( list, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 } );
        }
        longLists.frameCounts[Bin_Info::MOVE_CELL] = 200;

        return { kit::frmFuzzSeed( Monster::CENTAUR, 1, full ),
                 kit::frmFuzzSeed( Monster::DRUID, 2, idleGap ),
                 kit::frmFuzzSeed( Monster::GARGOYLE, 3, noStand ),
                 kit::frmFuzzSeed( Monster::HYDRA, 5, hugeDelay ),
                 kit::frmFuzzSeed( Monster::BLACK_DRAGON, 7, longLists ),
                 kit::frmFuzzSeed( Monster::PEASANT, 1, kit::datasetPeasantRecord() ),
                 kit::frmFuzzSeed( Monster::ARCHER, 1, kit::datasetArcherRecord() ),
                 kit::frmFuzzSeed( Monster::WATER_ELEMENTAL, 0, kit::validFrmRecord() ),
                 kit::frmFuzzSeed( 0, 1, full ) };
    }
} // namespace fuzz_anim_model
