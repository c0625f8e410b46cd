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
            animation.playAnimation();
            frames.push_back( animation.getFrame() );
        }
        return frames;
    };

    EXPECT_TRUE( state.switchAnimation( ANIM_MOVE ) );
    EXPECT_FALSE( state.isLastFrame() );
    EXPECT_EQ( playAll( state ), joinedLists( { 1, 2, 3 } ) );
    // At the end it stays on its last frame, unless it loops.
    state.playAnimation();
    EXPECT_EQ( state.getFrame(), numberedList( 3 ).back() );
    state.playAnimation( true );
    EXPECT_EQ( state.getFrame(), numberedList( 1 ).front() );

    Frames backwards = joinedLists( { 1, 2, 3 } );
    std::reverse( backwards.begin(), backwards.end() );
    EXPECT_TRUE( state.switchAnimation( ANIM_MOVE, true ) );
    EXPECT_EQ( playAll( state ), backwards );

    // A list of states plays one after the other; only the last one's last frame ends it.
    EXPECT_TRUE( state.switchAnimation( { ANIM_ATTACK_FRONT, ANIM_ATTACK_FRONT_RETURN, ANIM_WINCE } ) );
    EXPECT_EQ( state.getCurrentState(), ANIM_ATTACK_FRONT );
    EXPECT_EQ( playAll( state ), joinedLists( { 20, 21, 14, 15 } ) );
    EXPECT_EQ( state.getCurrentState(), ANIM_WINCE );
    // Looping starts the last state over.
    state.playAnimation( true );
    EXPECT_EQ( state.getCurrentState(), ANIM_WINCE );
    EXPECT_EQ( state.getFrame(), numberedList( 14 ).front() );

    EXPECT_TRUE( state.switchAnimation( std::vector<int>{} ) );
    EXPECT_EQ( state.getCurrentState(), ANIM_STAND );

    // A switch to a state without frames says so.
    AnimationState gargoyle( Monster::GARGOYLE );
    EXPECT_FALSE( gargoyle.switchAnimation( ANIM_SHOOT_UP ) );
    EXPECT_FALSE( gargoyle.isValid() );
    EXPECT_EQ( gargoyle.getFrame(), 0 );
    EXPECT_TRUE( gargoyle.isLastFrame() );
    gargoyle.playAnimation( true );
    EXPECT_EQ( gargoyle.getFrame(), 0 );
}

TEST( RandomizedDelay, RunsOutBetweenHalfAndOneAndAHalfOfItsDelay )
{
    kit::ManualClock clock;
    Rand::CurrentThreadRandomDevice().seed( 99 );

    RandomizedDelay never( 0 );
    clock.advance( 1000000 );
    EXPECT_FALSE( never.checkDelay() );

    for ( int period = 0; period < 50; ++period ) {
        RandomizedDelay delay( 100 );
        clock.advance( 49 );
        EXPECT_FALSE( delay.checkDelay() );
        clock.advance( 101 );
        EXPECT_TRUE( delay.checkDelay() );
        // A new period starts with every check that found the last one over.
        EXPECT_FALSE( delay.checkDelay() );
        clock.advance( 150 );
        EXPECT_TRUE( delay.checkDelay() );
        delay.reset();
        EXPECT_FALSE( delay.checkDelay() );
    }
}
