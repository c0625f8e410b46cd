#include "battle_animation.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "agg.h"
#include "kit_clock.h"
#include "kit_dataset.h"
#include "kit_frm.h"
#include "kit_monster_records.h"
#include "monster.h"
#include "rand.h"

TEST( AnimationReference, HoldsTheMonstersRecordOrTheDefault )
{
    kit::IsolatedRoots roots;
    ASSERT_TRUE( kit::makeDataset( roots.first() ) );
    ASSERT_TRUE( AGG::ReadDataDir() );

    EXPECT_EQ( AnimationReference( Monster::PEASANT ).getMoveSpeed(), static_cast<int>( kit::datasetPeasantRecord().moveSpeed ) );
    // The Ranger's record is the Archer's, walked faster.
    EXPECT_EQ( AnimationReference( Monster::RANGER ).getMoveSpeed(), 380 );

    // No record in the archives, or no creature behind the id.
    for ( const int id : { static_cast<int>( Monster::GOBLIN ), 0, -1, 67, 71, 1000 } ) {
        EXPECT_EQ( AnimationReference( id ).getMoveSpeed(), 450 ) << id;
    }

    // A copy is a value of its own.
    AnimationReference copy( Monster::UNKNOWN );
    copy = AnimationReference( Monster::PEASANT );
    EXPECT_EQ( copy.getMoveSpeed(), static_cast<int>( kit::datasetPeasantRecord().moveSpeed ) );
}

namespace {
    using Frames = std::vector<int>;

    // The frames of a list of the numbered record.
    Frames numberedList( const int list )
    {
        if ( list == Bin_Info::STAND ) {
            return { 50 };
        }
        return { 7 * list + 1, 7 * list + 2 };
    }

    Frames joinedLists( const std::initializer_list<int> lists )
    {
        Frames frames;
        for ( const int list : lists ) {
            const Frames part = numberedList( list );
            frames.insert( frames.end(), part.begin(), part.end() );
        }
        return frames;
    }

    // The offsets of a walking list of the numbered record.
    Frames numberedOffsets( const std::initializer_list<int> lists )
    {
        Frames offsets;
        for ( const int list : lists ) {
            offsets.push_back( 10 * list + 1 );
            offsets.push_back( 10 * list + 2 );
        }
        return offsets;
    }

    kit::FrmRecord withoutLists( kit::FrmRecord record, const std::initializer_list<size_t> lists )
    {
        for ( const size_t list : lists ) {
            record.withFrames( list, {} );
        }
        return record;
    }

    kit::FrmRecord centaurRecord( const kit::FrmRecord & numbered )
    {
        kit::FrmRecord record( numbered );
        record.withIdles( { 0.5f, 0.25f }, {} );
        record.idleDelay = 2000;
        record.projectileOffsets = { kit::FrmPoint{ 3, -4 }, kit::FrmPoint{ 5, 6 }, kit::FrmPoint{ 7, 8 } };
        return record;
    }

    // Every record of this test program, one per monster, so that the records the program
    // keeps for the rest of the run are the same whichever test reads them first.
    std::vector<kit::MonsterRecord> animationTestRecords()
    {
        const kit::FrmRecord numbered = kit::numberedFrmRecord();
        return {
            // A shooter whose record also has the blow that hits two cells, an idle delay and missile offsets.
            { Monster::CENTAUR, centaurRecord( numbered ) },
            // Only the blow that hits two cells, and no walk of one cell of its own.
            { Monster::DRUID, withoutLists( numbered, { 5, 28, 29, 30, 31, 32, 33 } ) },
            // Neither second attack set; three idle priorities but the second idle list is empty.
            { Monster::GARGOYLE, withoutLists( numbered, { 22, 30 } ).withIdles( { 0.5f, 0.5f, 0.5f }, {} ).withFrames( 9, {} ) },
            // A priority too small to count beside one that counts.
            { Monster::MINOTAUR, kit::FrmRecord( numbered ).withIdles( { 1.0f, 0.004f }, {} ) },
            // Priorities of which none counts.
            { Monster::HYDRA, kit::FrmRecord( numbered ).withIdles( { 0.0f, 0.001f }, {} ) },
            // Priorities no record should hold: only the last is a usable number.
            { Monster::BOAR,
              kit::FrmRecord( numbered )
                  .withIdles( { std::numeric_limits<float>::quiet_NaN(), -1.0f, std::numeric_limits<float>::infinity() }, {} ) },
        };
    }

    class AnimationReferenceStates : public ::testing::Test
    {
    protected:
        AnimationReferenceStates() { Rand::CurrentThreadRandomDevice().seed( 20240611 ); }

        // How often each frame list comes up in many draws of the idle state.
        static std::map<Frames, int> idleDraws( const AnimationReference & reference, const int draws )
        {
            std::map<Frames, int> counts;
            for ( int i = 0; i < draws; ++i ) {
                ++counts[reference.getAnimationVector( Monster_Info::ANIM_IDLE )];
            }
            return counts;
        }

    private:
        kit::ServedMonsterRecords _records{ animationTestRecords() };
    };
} // namespace

TEST_F( AnimationReferenceStates, EveryStateJoinsItsRecordLists )
{
    using namespace Monster_Info;
    const AnimationReference reference( Monster::CENTAUR );

    struct Case
    {
        int state;
        Frames frames;
        Frames offsets;
    };
    const Frames standing = numberedList( Bin_Info::STAND );
    const Case cases[] = {
        { ANIM_NOTHING, standing, {} },
        { ANIM_STAND, standing, { 0 } },
        { ANIM_MOVE_BEGIN, joinedLists( { 0, 2, 3 } ), numberedOffsets( { 0, 2, 3 } ) },
        { ANIM_MOVE, joinedLists( { 1, 2, 3 } ), numberedOffsets( { 1, 2, 3 } ) },
        { ANIM_MOVE_FINISH, joinedLists( { 1, 2, 4 } ), numberedOffsets( { 1, 2, 4 } ) },
        { ANIM_MOVE_SINGLE, numberedList( 5 ), { 0, 0 } },
        { ANIM_TAKEOFF, numberedList( 0 ), { 0, 0 } },
        { ANIM_LANDING, numberedList( 4 ), { 0, 0 } },
        { ANIM_ATTACK_UP, numberedList( 16 ), { 0, 0 } },
        { ANIM_ATTACK_UP_RETURN, numberedList( 17 ), { 0, 0 } },
        { ANIM_ATTACK_FRONT, numberedList( 20 ), { 0, 0 } },
        { ANIM_ATTACK_FRONT_RETURN, numberedList( 21 ), { 0, 0 } },
        { ANIM_ATTACK_DOWN, numberedList( 24 ), { 0, 0 } },
        { ANIM_ATTACK_DOWN_RETURN, numberedList( 25 ), { 0, 0 } },
        // The shots win over the blow that hits two cells.
        { ANIM_SHOOT_UP, numberedList( 28 ), { 0, 0 } },
        { ANIM_SHOOT_UP_RETURN, numberedList( 29 ), { 0, 0 } },
        { ANIM_SHOOT_FRONT, numberedList( 30 ), { 0, 0 } },
        { ANIM_SHOOT_FRONT_RETURN, numberedList( 31 ), { 0, 0 } },
        { ANIM_SHOOT_DOWN, numberedList( 32 ), { 0, 0 } },
        { ANIM_SHOOT_DOWN_RETURN, numberedList( 33 ), { 0, 0 } },
        { ANIM_WINCE, joinedLists( { 14, 15 } ), { 0, 0, 0, 0 } },
        { ANIM_DEATH, numberedList( 13 ), { 0, 0 } },
        { -1, standing, {} },
        { 23, standing, {} },
        { 1000, standing, {} },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( reference.getAnimationVector( c.state ), c.frames ) << c.state;
        EXPECT_EQ( reference.getAnimationOffset( c.state ), c.offsets ) << c.state;
    }

    // Both idle variants are two frames long; idling never moves.
    EXPECT_EQ( reference.getAnimationOffset( ANIM_IDLE ), Frames( 2, 0 ) );
}

TEST_F( AnimationReferenceStates, TheSecondAttackSetFallsBackToTheTwoCellBlowOrStaysEmpty )
{
    using namespace Monster_Info;
    const AnimationReference druid( Monster::DRUID );
    const AnimationReference gargoyle( Monster::GARGOYLE );

    const int states[] = { ANIM_SHOOT_UP,           ANIM_SHOOT_UP_RETURN, ANIM_SHOOT_FRONT,
                           ANIM_SHOOT_FRONT_RETURN, ANIM_SHOOT_DOWN,      ANIM_SHOOT_DOWN_RETURN };
    const int twoCellLists[] = { 18, 19, 22, 23, 26, 27 };
    for ( size_t i = 0; i < 6; ++i ) {
        EXPECT_EQ( druid.getAnimationVector( states[i] ), numberedList( twoCellLists[i] ) ) << states[i];
        EXPECT_TRUE( gargoyle.getAnimationVector( states[i] ).empty() ) << states[i];
        EXPECT_TRUE( gargoyle.getAnimationOffset( states[i] ).empty() ) << states[i];
    }

    // Without a walk of one cell of its own, the monster walks its cell as in a longer walk.
    EXPECT_EQ( druid.getAnimationVector( ANIM_MOVE_SINGLE ), joinedLists( { 1, 2, 3 } ) );
    EXPECT_EQ( druid.getAnimationOffset( ANIM_MOVE_SINGLE ), Frames( 6, 0 ) );
}

TEST_F( AnimationReferenceStates, IdleVariantsAreDrawnByTheirPriorities )
{
    // Priorities 0.5 and 0.25 weigh 50 and 25: two draws in three give the first variant.
    const std::map<Frames, int> centaur = idleDraws( AnimationReference( Monster::CENTAUR ), 3000 );
    ASSERT_EQ( centaur.size(), 2u );
    EXPECT_NEAR( centaur.at( numberedList( 8 ) ), 2000, 150 );
    EXPECT_NEAR( centaur.at( numberedList( 9 ) ), 1000, 150 );

    // A priority of 0.004 weighs nothing: that variant never plays.
    const std::map<Frames, int> minotaur = idleDraws( AnimationReference( Monster::MINOTAUR ), 500 );
    EXPECT_EQ( minotaur, ( std::map<Frames, int>{ { numberedList( 8 ), 500 } } ) );

    // Whatever a record holds for a priority, only a positive number counts.
    const std::map<Frames, int> boar = idleDraws( AnimationReference( Monster::BOAR ), 500 );
    EXPECT_EQ( boar, ( std::map<Frames, int>{ { numberedList( 10 ), 500 } } ) );
}

TEST_F( AnimationReferenceStates, WithoutAVariantToDrawTheMonsterIdlesStanding )
{
    struct Case
    {
        int monsterId;
        const char * why;
    };
    const Case cases[] = { { Monster::GARGOYLE, "an idle list is missing, so the variants no longer match the priorities" },
                           { Monster::HYDRA, "no priority counts" } };
    for ( const Case & c : cases ) {
        const AnimationReference reference( c.monsterId );
        for ( int i = 0; i < 20; ++i ) {
            EXPECT_EQ( reference.getAnimationVector( Monster_Info::ANIM_IDLE ), numberedList( Bin_Info::STAND ) ) << c.why;
        }
    }

    // The gargoyle's first variant still sets how long its idle offsets are.
    EXPECT_EQ( AnimationReference( Monster::GARGOYLE ).getAnimationOffset( Monster_Info::ANIM_IDLE ), Frames( 2, 0 ) );
}

TEST_F( AnimationReferenceStates, AMonsterWithoutARecordOnlyStandsOnFrameOne )
{
    // The troll has no record in the archives.
    const AnimationReference troll( Monster::TROLL );
    for ( int state = -1; state <= 23; ++state ) {
        const bool standing = state < Monster_Info::ANIM_MOVE_BEGIN || state > Monster_Info::ANIM_DEATH;
        EXPECT_EQ( troll.getAnimationVector( state ), standing ? Frames{ 1 } : Frames{} ) << state;
    }
    EXPECT_EQ( troll.getAnimationOffset( Monster_Info::ANIM_STAND ), Frames{ 0 } );
    EXPECT_EQ( troll.getAnimationOffset( Monster_Info::ANIM_IDLE ), Frames{ 0 } );
    EXPECT_TRUE( troll.getAnimationOffset( Monster_Info::ANIM_MOVE ).empty() );

    // No creature behind the id: not even a pose.
    for ( const int id : { 0, -1, 67, 71, 1000 } ) {
        const AnimationReference none( id );
        for ( int state = -1; state <= 23; ++state ) {
            EXPECT_TRUE( none.getAnimationVector( state ).empty() ) << id << " " << state;
            EXPECT_TRUE( none.getAnimationOffset( state ).empty() ) << id << " " << state;
        }
    }
}

TEST_F( AnimationReferenceStates, TheRecordGivesTheIdleDelayAndMissileOffsets )
{
    const AnimationReference centaur( Monster::CENTAUR );
    EXPECT_EQ( centaur.getIdleDelay(), 2000u );
    EXPECT_EQ( centaur.getProjectileOffset( 0 ), norvane::Point( 3, -4 ) );
    EXPECT_EQ( centaur.getProjectileOffset( 2 ), norvane::Point( 7, 8 ) );
    EXPECT_EQ( centaur.getProjectileOffset( 3 ), norvane::Point() );
    EXPECT_EQ( AnimationReference( Monster::TROLL ).getIdleDelay(), 0u );
    EXPECT_EQ( AnimationReference( Monster::TROLL ).getProjectileOffset( 0 ), norvane::Point() );
}

TEST_F( AnimationReferenceStates, AStatePlaysItsFramesOnce )
{
    using namespace Monster_Info;
    AnimationState state( Monster::CENTAUR );
    EXPECT_EQ( state.getCurrentState(), ANIM_STAND );
    EXPECT_EQ( state.getFrame(), 50 );
    EXPECT_TRUE( state.isLastFrame() );
    EXPECT_TRUE( state.isValid() );

    const auto playAll = []( AnimationState & animation ) {
        Frames frames{ animation.getFrame() };
        while ( !animation.isLastFrame() ) {
            frames.push_back( animation.playAnimation() );
        }
        return frames;
    };

    EXPECT_TRUE( state.switchAnimation( ANIM_MOVE ) );
    EXPECT_FALSE( state.isLastFrame() );
    EXPECT_EQ( playAll( state ), joinedLists( { 1, 2, 3 } ) );
    // At the end it stays on its last frame, unless it loops.
    EXPECT_EQ( state.playAnimation(), numberedList( 3 ).back() );
    EXPECT_EQ( state.playAnimation( true ), numberedList( 1 ).front() );

    // Dying backwards is rising from the ground.
    EXPECT_TRUE( state.switchAnimation( ANIM_DEATH, true ) );
    EXPECT_EQ( state.getCurrentState(), ANIM_DEATH );
    EXPECT_EQ( playAll( state ), ( Frames{ numberedList( 13 )[1], numberedList( 13 )[0] } ) );

    // A list of states plays as one run; the state is the last one's from the start.
    EXPECT_TRUE( state.switchAnimation( { ANIM_LANDING, ANIM_STAND } ) );
    EXPECT_EQ( state.getCurrentState(), ANIM_STAND );
    EXPECT_EQ( playAll( state ), joinedLists( { 4, 7 } ) );
    // Looping starts the whole run over.
    EXPECT_EQ( state.playAnimation( true ), numberedList( 4 ).front() );

    Frames backwards = joinedLists( { 20, 21, 14, 15 } );
    std::reverse( backwards.begin(), backwards.end() );
    EXPECT_TRUE( state.switchAnimation( { ANIM_ATTACK_FRONT, ANIM_ATTACK_FRONT_RETURN, ANIM_WINCE }, true ) );
    EXPECT_EQ( state.getCurrentState(), ANIM_WINCE );
    EXPECT_EQ( playAll( state ), backwards );

    // A number outside the states is kept, and plays the standing frames.
    EXPECT_TRUE( state.switchAnimation( 40 ) );
    EXPECT_EQ( state.getCurrentState(), 40 );
    EXPECT_EQ( state.getFrame(), 50 );
}

TEST_F( AnimationReferenceStates, ASwitchWithoutFramesKeepsTheAnimationPlaying )
{
    using namespace Monster_Info;
    // The gargoyle has no second attack set.
    AnimationState gargoyle( Monster::GARGOYLE );
    ASSERT_TRUE( gargoyle.switchAnimation( ANIM_MOVE ) );
    gargoyle.playAnimation();
    const int frame = gargoyle.getFrame();

    struct Case
    {
        const char * name;
        std::vector<int> states;
    };
    const Case cases[] = {
        { "one state without frames", { ANIM_SHOOT_UP } },
        { "a list of them", { ANIM_SHOOT_UP, ANIM_SHOOT_FRONT } },
        { "an empty list", {} },
    };
    for ( const Case & c : cases ) {
        const bool switched = c.states.size() == 1 ? gargoyle.switchAnimation( c.states.front() ) : gargoyle.switchAnimation( c.states );
        EXPECT_FALSE( switched ) << c.name;
        EXPECT_EQ( gargoyle.getCurrentState(), ANIM_MOVE ) << c.name;
        EXPECT_EQ( gargoyle.getFrame(), frame ) << c.name;
        EXPECT_TRUE( gargoyle.isValid() ) << c.name;
    }

    // States without frames add nothing to a list: the state is the last that has frames.
    EXPECT_TRUE( gargoyle.switchAnimation( { ANIM_ATTACK_UP, ANIM_SHOOT_UP } ) );
    EXPECT_EQ( gargoyle.getCurrentState(), ANIM_ATTACK_UP );
    EXPECT_EQ( gargoyle.animationLength(), 2u );

    // No creature behind the id: nothing to switch to, and nothing to wait for.
    for ( const int id : { 0, 67, -1 } ) {
        AnimationState none( id );
        EXPECT_FALSE( none.switchAnimation( ANIM_STAND ) ) << id;
        EXPECT_FALSE( none.switchAnimation( { ANIM_DEATH, ANIM_IDLE } ) ) << id;
        EXPECT_FALSE( none.isValid() ) << id;
        EXPECT_EQ( none.getFrame(), 0 ) << id;
        EXPECT_EQ( none.playAnimation( true ), 0 ) << id;
        EXPECT_TRUE( none.isLastFrame() ) << id;
        EXPECT_EQ( none.getCurrentState(), ANIM_STAND ) << id;
    }
}

TEST( AnimationSequence, StepsThroughItsFrames )
{
    struct Case
    {
        Frames frames;
        // The progress at each position; the last of them is the last frame.
        std::vector<double> progress;
    };
    const Case cases[] = {
        { {}, { 0 } },
        { { 9 }, { 0 } },
        { { 4, 5 }, { 0, 0.5 } },
        { { 1, 2, 3, 4 }, { 0, 0.25, 0.5, 0.75 } },
    };
    for ( const Case & c : cases ) {
        AnimationSequence sequence( c.frames );
        const int first = c.frames.empty() ? 0 : c.frames.front();
        const int last = c.frames.empty() ? 0 : c.frames.back();
        EXPECT_EQ( sequence.animationLength(), c.frames.size() );
        EXPECT_EQ( sequence.isValid(), !c.frames.empty() );
        EXPECT_EQ( sequence.firstFrame(), first );

        for ( size_t position = 0; position < c.progress.size(); ++position ) {
            EXPECT_EQ( sequence.getFrame(), c.frames.empty() ? 0 : c.frames[position] ) << c.frames.size();
            EXPECT_DOUBLE_EQ( sequence.movementProgress(), c.progress[position] ) << c.frames.size() << " " << position;
            // An empty sequence counts as finished at once, so that no loop waits on it for ever.
            EXPECT_EQ( sequence.isLastFrame(), position + 1 == c.progress.size() ) << c.frames.size() << " " << position;
            if ( position + 1 < c.progress.size() ) {
                EXPECT_EQ( sequence.playAnimation(), c.frames[position + 1] );
            }
        }

        // Without loop it stays on the last frame; with it, it starts over.
        EXPECT_EQ( sequence.playAnimation(), last );
        EXPECT_EQ( sequence.playAnimation(), last );
        EXPECT_TRUE( sequence.isLastFrame() );
        EXPECT_EQ( sequence.playAnimation( true ), first );

        sequence.playAnimation();
        EXPECT_EQ( sequence.restartAnimation(), first );
        EXPECT_DOUBLE_EQ( sequence.movementProgress(), 0 );
    }

    // New frames start from the first.
    AnimationSequence sequence( Frames{ 1, 2, 3 } );
    sequence.playAnimation();
    sequence.playAnimation();
    sequence = Frames{ 7, 8 };
    EXPECT_EQ( sequence.getFrame(), 7 );
    EXPECT_FALSE( sequence.isLastFrame() );
}

namespace {
    Bin_Info::MonsterAnimInfo parsedRecord( const int monsterId, const kit::FrmRecord & record )
    {
        return Bin_Info::MonsterAnimInfo( monsterId, kit::frmBytes( record ) );
    }
} // namespace

TEST( AnimationReference, BuildsFromARecordGivenToIt )
{
    using namespace Monster_Info;
    Rand::CurrentThreadRandomDevice().seed( 7 );

    // Records the resources would refuse are still drawn as far as they go.
    const AnimationReference noStand( Monster::CENTAUR, parsedRecord( Monster::CENTAUR, kit::numberedFrmRecord().withFrames( 7, {} ) ) );
    EXPECT_EQ( noStand.getAnimationVector( ANIM_STAND ), Frames{ 1 } );
    EXPECT_EQ( noStand.getAnimationVector( ANIM_MOVE ), joinedLists( { 1, 2, 3 } ) );

    AnimationState noWince( Monster::CENTAUR, parsedRecord( Monster::CENTAUR, withoutLists( kit::numberedFrmRecord(), { 14, 15 } ) ) );
    ASSERT_TRUE( noWince.switchAnimation( ANIM_ATTACK_UP ) );
    EXPECT_FALSE( noWince.switchAnimation( ANIM_WINCE ) );
    EXPECT_EQ( noWince.getCurrentState(), ANIM_ATTACK_UP );
    EXPECT_EQ( noWince.getFrame(), numberedList( 16 ).front() );

    // An id outside the monsters ignores the record.
    for ( const int id : { 0, 67, -1 } ) {
        const AnimationReference none( id, parsedRecord( Monster::CENTAUR, kit::numberedFrmRecord() ) );
        EXPECT_TRUE( none.getAnimationVector( ANIM_STAND ).empty() ) << id;
        EXPECT_EQ( none.getMoveSpeed(), 450 ) << id;
    }
    const AnimationReference empty;
    EXPECT_TRUE( empty.getAnimationVector( ANIM_STAND ).empty() );
    EXPECT_TRUE( empty.getAnimationOffset( ANIM_IDLE ).empty() );
    EXPECT_EQ( empty.getIdleDelay(), 0u );

    // Idle count 3 with list 9 empty leaves the variants of lists 8 and 10; with one weight
    // for each of them they are drawn, with three weights they no longer match and the
    // monster idles standing.
    Bin_Info::MonsterAnimInfo gap =
        parsedRecord( Monster::CENTAUR, kit::numberedFrmRecord().withIdles( { 0.5f, 0.5f, 0.5f }, {} ).withFrames( 9, {} ) );
    const AnimationReference threeWeights( Monster::CENTAUR, gap );
    std::map<Frames, int> draws;
    for ( int i = 0; i < 50; ++i ) {
        ++draws[threeWeights.getAnimationVector( ANIM_IDLE )];
    }
    EXPECT_EQ( draws, ( std::map<Frames, int>{ { numberedList( 7 ), 50 } } ) );

    gap.idlePriorities = { 0.5f, 0.5f };
    const AnimationReference twoWeights( Monster::CENTAUR, gap );
    draws.clear();
    for ( int i = 0; i < 200; ++i ) {
        ++draws[twoWeights.getAnimationVector( ANIM_IDLE )];
    }
    ASSERT_EQ( draws.size(), 2u );
    EXPECT_GT( draws[numberedList( 8 )], 50 );
    EXPECT_GT( draws[numberedList( 10 )], 50 );

    // Without idle variants the idle offsets go with the standing frames drawn instead.
    const AnimationReference noIdle( Monster::CENTAUR, parsedRecord( Monster::CENTAUR, kit::numberedFrmRecord().withIdles( {}, {} ) ) );
    EXPECT_EQ( noIdle.getAnimationVector( ANIM_IDLE ), numberedList( 7 ) );
    EXPECT_EQ( noIdle.getAnimationOffset( ANIM_IDLE ), Frames{ 0 } );
}

TEST( AnimationReference, TheRecordGivesSpeedsAndPlacesOnTheMonster )
{
    const AnimationReference full( Monster::CENTAUR, parsedRecord( Monster::CENTAUR, kit::fullFrmRecord() ) );
    EXPECT_EQ( full.getMoveSpeed(), 500 );
    EXPECT_EQ( full.getFlightSpeed(), 250 );
    EXPECT_EQ( full.getShootingSpeed(), 700 );
    EXPECT_EQ( full.getIdleDelay(), 1500u );
    EXPECT_EQ( full.getBlindOffset(), norvane::Point( 4, -30 ) );
    EXPECT_EQ( full.getTroopCountOffset( false ), 6 );
    EXPECT_EQ( full.getTroopCountOffset( true ), -8 );
    EXPECT_EQ( full.getProjectileOffset( 1 ), norvane::Point( 12, -25 ) );
    EXPECT_EQ( full.getProjectileOffset( 3 ), norvane::Point() );

    const AnimationReference none;
    EXPECT_EQ( none.getMoveSpeed(), 450 );
    EXPECT_EQ( none.getFlightSpeed(), 0 );
    EXPECT_EQ( none.getShootingSpeed(), 0 );
    EXPECT_EQ( none.getBlindOffset(), norvane::Point() );
    EXPECT_EQ( none.getTroopCountOffset( true ), 0 );
    EXPECT_EQ( none.getProjectileOffset( 0 ), norvane::Point() );
}

TEST( AnimationReference, AFrameWithoutAnOffsetOfItsOwnStaysInPlace )
{
    Rand::CurrentThreadRandomDevice().seed( 11 );
    // The first idle variant is two frames long, the others up to six: the idle offsets
    // describe only the first.
    const AnimationReference full( Monster::CENTAUR, parsedRecord( Monster::CENTAUR, kit::fullFrmRecord() ) );
    const Frames offsets = full.getAnimationOffset( Monster_Info::ANIM_IDLE );
    ASSERT_EQ( offsets, Frames( 2, 0 ) );

    size_t longest = 0;
    for ( int i = 0; i < 200; ++i ) {
        const Frames variant = full.getAnimationVector( Monster_Info::ANIM_IDLE );
        longest = std::max( longest, variant.size() );
        for ( size_t position = 0; position < variant.size(); ++position ) {
            EXPECT_EQ( frameXOffset( offsets, position ), 0 );
        }
    }
    EXPECT_GT( longest, offsets.size() );

    const Frames walk = full.getAnimationOffset( Monster_Info::ANIM_MOVE );
    EXPECT_EQ( frameXOffset( walk, 0 ), 11 );
    EXPECT_EQ( frameXOffset( walk, walk.size() - 1 ), 32 );
    EXPECT_EQ( frameXOffset( walk, walk.size() ), 0 );
    EXPECT_EQ( frameXOffset( {}, 0 ), 0 );
}

TEST( RandomizedDelay, RunsOutBetweenThreeAndFiveQuartersOfItsDelay )
{
    kit::ManualClock clock;
    Rand::CurrentThreadRandomDevice().seed( 99 );

    // A monster that never idles.
    RandomizedDelay never( 0 );
    clock.advance( 1000000 );
    EXPECT_FALSE( never.checkDelay() );

    // Each period's wait, found by stepping the clock a millisecond at a time.
    RandomizedDelay delay( 1000 );
    std::map<bool, int> shorterThanBase;
    for ( int period = 0; period < 40; ++period ) {
        uint64_t waited = 0;
        while ( !delay.checkDelay() && waited <= 2000 ) {
            clock.advance( 1 );
            ++waited;
        }
        EXPECT_GE( waited, 750u ) << period;
        EXPECT_LE( waited, 1250u ) << period;
        ++shorterThanBase[waited < 1000];
    }
    // The waits differ from period to period, on both sides of the base delay.
    EXPECT_EQ( shorterThanBase.size(), 2u );

    // The first wait runs from construction, though it is drawn at the first check.
    RandomizedDelay late( 1000 );
    clock.advance( 1250 );
    EXPECT_TRUE( late.checkDelay() );
    EXPECT_FALSE( late.checkDelay() );

    // A new period drawn after a reset runs from the reset.
    clock.advance( 700 );
    late.reset();
    clock.advance( 749 );
    EXPECT_FALSE( late.checkDelay() );
    clock.advance( 501 );
    EXPECT_TRUE( late.checkDelay() );
}

TEST( RandomizedDelay, AHugeDelayIsNotCutShort )
{
    kit::ManualClock clock;
    Rand::CurrentThreadRandomDevice().seed( 5 );

    // Three halves of four billion do not fit in 32 bits: cut there the wait would be far shorter.
    constexpr uint32_t base = 4000000000u;
    for ( int period = 0; period < 10; ++period ) {
        RandomizedDelay delay( base );
        EXPECT_FALSE( delay.checkDelay() );
        clock.advance( uint64_t{ base } * 3 / 4 - 1 );
        EXPECT_FALSE( delay.checkDelay() ) << period;
        clock.advance( uint64_t{ base } / 2 + 1 );
        EXPECT_TRUE( delay.checkDelay() ) << period;
    }
}
