#include "monster_anim.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kit_monster_records.h"
#include "monster.h"
#include "monster_info.h"
#include "rand.h"

namespace {
    using Lists = std::vector<int>;

    // One frame as shown: the list of the numbered record it comes from, and its offset.
    struct ShownFrame
    {
        int list;
        int offset;
    };

    // Every record of this test program, one per monster, so that the records the program
    // keeps for the rest of the run are the same whichever test reads them first.
    std::vector<kit::MonsterRecord> idleAnimationRecords()
    {
        kit::FrmRecord walker = kit::numberedFrmRecord();
        // No second attack set: neither shots nor the blow that hits two cells.
        walker.withFrames( 22, {} ).withFrames( 30, {} );

        // An idle list without an idle animation that would play it.
        kit::FrmRecord noIdle = kit::numberedFrmRecord();
        noIdle.withIdles( {}, {} );

        return { { Monster::MINOTAUR, walker },
                 { Monster::GRIFFIN, walker },
                 { Monster::CENTAUR, kit::numberedFrmRecord() },
                 { Monster::HALFLING, noIdle } };
    }

    class IdleAnimation : public ::testing::Test
    {
    protected:
        IdleAnimation() { Rand::CurrentThreadRandomDevice().seed( 4242 ); }

        // The current frame and the frames of `count` increments after it.
        static std::vector<ShownFrame> play( norvane::RandomMonsterAnimation & animation, const size_t count )
        {
            std::vector<ShownFrame> shown;
            shown.reserve( count + 1 );
            shown.push_back( { kit::numberedFrameList( animation.frameId() ), animation.offset() } );
            for ( size_t i = 0; i < count; ++i ) {
                animation.increment();
                shown.push_back( { kit::numberedFrameList( animation.frameId() ), animation.offset() } );
            }
            return shown;
        }

        // The moves between the standing frames, each as the lists of its frames in order,
        // with the number of standing frames that follow it. A move still playing at the
        // end is left out.
        struct Move
        {
            Lists lists;
            size_t standingAfter{ 0 };
        };

        static std::vector<Move> movesOf( const std::vector<ShownFrame> & shown )
        {
            std::vector<Move> moves;
            Move current;
            for ( const ShownFrame & frame : shown ) {
                if ( frame.list == 7 ) {
                    if ( !current.lists.empty() || !moves.empty() ) {
                        if ( current.lists.empty() ) {
                            ++moves.back().standingAfter;
                        }
                        else {
                            current.standingAfter = 1;
                            moves.push_back( current );
                            current = {};
                        }
                    }
                    continue;
                }
                current.lists.push_back( frame.list );
            }
            return moves;
        }

        // Every frame list twice: each list of the numbered record has two frames.
        static Lists framesOfLists( const Lists & lists )
        {
            Lists frames;
            for ( const int list : lists ) {
                frames.push_back( list );
                frames.push_back( list );
            }
            return frames;
        }

        // A walk or a flight across `cells` cells.
        static Lists travel( const bool flyer, const int cells )
        {
            Lists lists = flyer ? Lists{ 0 } : Lists{ 0, 2, 3 };
            for ( int i = 0; i < cells; ++i ) {
                lists.insert( lists.end(), { 1, 2, 3 } );
            }
            const Lists finish = flyer ? Lists{ 4 } : Lists{ 1, 2, 4 };
            lists.insert( lists.end(), finish.begin(), finish.end() );
            return framesOfLists( lists );
        }

    private:
        kit::ServedMonsterRecords _records{ idleAnimationRecords() };
    };
} // namespace

TEST( MonsterAnimationSequence, IsTheSharedFifteenStepPattern )
{
    const std::vector<uint8_t> expected{ 0, 0, 1, 2, 1, 0, 0, 0, 3, 4, 5, 4, 3, 0, 0 };
    const std::array<uint8_t, 15> & steps = norvane::getMonsterAnimationSequence();
    EXPECT_EQ( std::vector<uint8_t>( steps.begin(), steps.end() ), expected );
}

TEST_F( IdleAnimation, EveryMoveIsOneOfTheCreaturesOwnAndEndsStanding )
{
    struct Case
    {
        int monsterId;
        bool flyer;
    };
    for ( const Case c : { Case{ Monster::MINOTAUR, false }, Case{ Monster::GRIFFIN, true } } ) {
        norvane::RandomMonsterAnimation animation{ Monster( c.monsterId ) };
        EXPECT_EQ( animation.icnFile(), norvane::getMonsterData( c.monsterId ).icnId );

        std::map<Lists, int> allowed{ { framesOfLists( { 8 } ), 0 },      { framesOfLists( { 16, 17 } ), 0 },
                                      { framesOfLists( { 20, 21 } ), 0 }, { framesOfLists( { 24, 25 } ), 0 },
                                      { framesOfLists( { 14, 15 } ), 0 }, { framesOfLists( { 13 } ), 0 } };
        for ( int cells = 3; cells <= 5; ++cells ) {
            allowed.emplace( travel( c.flyer, cells ), 0 );
        }

        const std::vector<ShownFrame> shown = play( animation, 60000 );
        for ( const Move & move : movesOf( shown ) ) {
            const auto found = allowed.find( move.lists );
            ASSERT_NE( found, allowed.end() ) << c.monsterId << ": a move of " << move.lists.size() << " frames is none of its own";
            ++found->second;
        }
        for ( const auto & [lists, count] : allowed ) {
            EXPECT_GT( count, 0 ) << c.monsterId << ": a move of " << lists.size() << " frames never played";
        }

        // Walking frames move by the record's offsets; a flyer's take-off and landing stay in place,
        // as do all frames of the other moves.
        for ( const ShownFrame & frame : shown ) {
            const bool inPlace = frame.list > 5 || ( c.flyer && ( frame.list == 0 || frame.list == 4 ) );
            if ( inPlace ) {
                EXPECT_EQ( frame.offset, 0 ) << c.monsterId << " list " << frame.list;
            }
            else {
                EXPECT_TRUE( frame.offset == 10 * frame.list + 1 || frame.offset == 10 * frame.list + 2 )
                    << c.monsterId << " list " << frame.list;
            }
        }
    }
}

TEST_F( IdleAnimation, EachListedMoveHasItsShareOfTheChoices )
{
    // Thirteen entries: standing and walking twice each, idling, three attacks, three shots,
    // wincing and dying once.
    norvane::RandomMonsterAnimation animation{ Monster( Monster::CENTAUR ) };
    std::vector<Move> moves = movesOf( play( animation, 300000 ) );
    // The poses after the last move may be cut short.
    moves.pop_back();

    std::map<int, double> byFirstList;
    size_t standingMovesFollowed = 0;
    for ( const Move & move : moves ) {
        ++byFirstList[move.lists.front()];
        const size_t standingPoses = move.standingAfter - 1;
        // A standing move holds the pose 10 to 20 times, and then once more.
        if ( standingPoses > 0 ) {
            ++standingMovesFollowed;
            EXPECT_GE( standingPoses, 11u );
        }
    }

    // The first list of each move: 8 idle, 16 20 24 attacks, 28 30 32 shots, 14 wince, 13 death, 0 walk.
    const int onceListed[] = { 8, 16, 20, 24, 28, 30, 32, 14, 13 };
    double once = 0;
    for ( const int list : onceListed ) {
        once += byFirstList[list];
    }
    once /= std::size( onceListed );
    ASSERT_GT( once, 500 );
    for ( const int list : onceListed ) {
        EXPECT_NEAR( byFirstList[list] / once, 1.0, 0.15 ) << list;
    }
    EXPECT_NEAR( byFirstList[0] / once, 2.0, 0.3 );
    EXPECT_EQ( byFirstList.size(), std::size( onceListed ) + 1 );

    // After a move, the next is a standing one two times in thirteen.
    EXPECT_NEAR( static_cast<double>( standingMovesFollowed ) / static_cast<double>( moves.size() ), 2.0 / 13, 0.02 );
}

TEST_F( IdleAnimation, TheSameSeedPlaysTheSameFrames )
{
    std::vector<std::pair<int, int>> runs[2];
    for ( auto & run : runs ) {
        Rand::CurrentThreadRandomDevice().seed( 99 );
        norvane::RandomMonsterAnimation animation{ Monster( Monster::CENTAUR ) };
        for ( int i = 0; i < 2000; ++i ) {
            run.emplace_back( animation.frameId(), animation.offset() );
            animation.increment();
        }
    }
    EXPECT_EQ( runs[0], runs[1] );
}

TEST_F( IdleAnimation, ResetReturnsToTheStandingPoseFromAnyMove )
{
    norvane::RandomMonsterAnimation animation{ Monster( Monster::MINOTAUR ) };
    // Into the middle of a move that shifts the creature.
    for ( int i = 0; i < 100000 && animation.offset() == 0; ++i ) {
        animation.increment();
    }
    ASSERT_NE( animation.offset(), 0 );

    animation.reset();
    EXPECT_EQ( animation.frameId(), 50 );
    EXPECT_EQ( animation.offset(), 0 );

    // The standing pose has one frame: the next tick starts a new move from its first frame.
    animation.increment();
    const int list = kit::numberedFrameList( animation.frameId() );
    EXPECT_TRUE( list == 0 || list == 7 || list == 8 || list == 13 || list == 14 || list == 16 || list == 20 || list == 24 ) << list;
}

TEST_F( IdleAnimation, IdlingWithoutIdleAnimationsHoldsThePose )
{
    // The halfling's record has frames in its first idle list but no idle animation.
    norvane::RandomMonsterAnimation animation{ Monster( Monster::HALFLING ) };
    for ( const ShownFrame & frame : play( animation, 20000 ) ) {
        EXPECT_NE( frame.list, 8 );
    }
}

TEST_F( IdleAnimation, ACreatureWithoutFramesKeepsItsPose )
{
    // The troll has no record: all it can do is stand on frame 1, in place.
    norvane::RandomMonsterAnimation troll{ Monster( Monster::TROLL ) };
    for ( int i = 0; i < 200; ++i ) {
        EXPECT_EQ( troll.frameId(), 1 );
        EXPECT_EQ( troll.offset(), 0 );
        troll.increment();
    }

    // No creature at all: no move to choose from, so nothing is drawn and nothing changes.
    norvane::RandomMonsterAnimation nobody{ Monster( Monster::UNKNOWN ) };
    EXPECT_EQ( nobody.icnFile(), norvane::getMonsterData( Monster::UNKNOWN ).icnId );
    Rand::CurrentThreadRandomDevice().seed( 5 );
    for ( int i = 0; i < 50; ++i ) {
        nobody.increment();
        EXPECT_EQ( nobody.frameId(), 0 );
        EXPECT_EQ( nobody.offset(), 0 );
    }
    nobody.reset();
    EXPECT_EQ( nobody.frameId(), 0 );
    EXPECT_EQ( nobody.offset(), 0 );
    Rand::Generator untouched( 5 );
    EXPECT_EQ( Rand::CurrentThreadRandomDevice()(), untouched() );
}
