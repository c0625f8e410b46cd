#include <cstdint>
#include <list>

#include <gtest/gtest.h>

#include "heroes.h"
#include "icn.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "world.h"

namespace {
    constexpr int32_t visitsMapWidth = 8;
}

TEST( HeroVisits, AWideOasisIsRecordedOnBothOfItsTiles )
{
    kit::WorldBuilder builder( visitsMapWidth, visitsMapWidth );
    // Two oasis tiles of one object at 18 and 19, a different oasis at 20.
    builder.object( 18, MP2::OBJ_OASIS ).sprite( 18, ICN::OBJNGRAS, 0, 7 );
    builder.object( 19, MP2::OBJ_OASIS ).sprite( 19, ICN::OBJNGRAS, 1, 7 );
    builder.object( 20, MP2::OBJ_OASIS ).sprite( 20, ICN::OBJNGRAS, 2, 8 );
    builder.build();

    kit::HeroStub hero;
    hero.SetVisitedWideTile( 19, MP2::OBJ_OASIS );
    EXPECT_TRUE( hero.isVisited( world.GetTiles( 18 ) ) );
    EXPECT_TRUE( hero.isVisited( world.GetTiles( 19 ) ) );
    EXPECT_FALSE( hero.isVisited( world.GetTiles( 20 ) ) );
    EXPECT_TRUE( hero.isObjectTypeVisited( MP2::OBJ_OASIS ) );

    // Another code than the tile's, or a code that is not wide, records nothing.
    kit::HeroStub other;
    other.SetVisitedWideTile( 19, MP2::OBJ_WATERING_HOLE );
    other.SetVisitedWideTile( 19, MP2::OBJ_TEMPLE );
    EXPECT_TRUE( other.getVisitedObjects().empty() );
}

TEST( HeroVisits, ATileWithoutObjectIsNeverRecordedAndRepeatsAreKeptOnce )
{
    kit::WorldBuilder builder( visitsMapWidth, visitsMapWidth );
    builder.object( 9, MP2::OBJ_TEMPLE );
    builder.build();

    kit::HeroStub hero;
    hero.SetVisited( 10 );
    EXPECT_TRUE( hero.getVisitedObjects().empty() );

    hero.SetVisited( 9 );
    hero.SetVisited( 9 );
    EXPECT_EQ( hero.getVisitedObjects(), ( std::list<IndexObject>{ { 9, MP2::OBJ_TEMPLE } } ) );

    hero.SetVisited( -1 );
    hero.SetVisited( visitsMapWidth * visitsMapWidth );
    EXPECT_EQ( hero.getVisitedObjects().size(), 1u );
}

TEST( HeroVisits, MeetingsAreEntriesOfTheHeroMet )
{
    struct Case
    {
        int heroId;
        bool recorded;
    };
    const Case cases[] = { { 0, true }, { 71, true }, { 72, false }, { 1000, false } };

    kit::HeroStub hero;
    for ( const Case & c : cases ) {
        hero.markHeroMeeting( c.heroId );
        hero.markHeroMeeting( c.heroId );
        EXPECT_EQ( hero.hasMetWithHero( c.heroId ), c.recorded ) << c.heroId;
    }
    EXPECT_EQ( hero.getVisitedObjects(), ( std::list<IndexObject>{ { 71, MP2::OBJ_HEROES }, { 0, MP2::OBJ_HEROES } } ) );
}

TEST( HeroVisits, LeavingATileCostsItsRoadOrGround )
{
    struct Case
    {
        bool road;
        uint32_t movePoints;
        bool canMove;
    };
    const Case cases[] = { { true, 74, false }, { true, 75, true }, { false, 75, false }, { false, 100, true } };

    kit::WorldBuilder builder( visitsMapWidth, visitsMapWidth );
    // A town's tile counts as road.
    builder.object( 12, MP2::OBJ_CASTLE );
    builder.build();

    for ( const Case & c : cases ) {
        kit::HeroStub hero;
        hero.SetIndex( c.road ? 12 : 13 );
        hero.IncreaseMovePoints( c.movePoints );
        EXPECT_EQ( hero.CanMove(), c.canMove ) << c.road << " " << c.movePoints;
    }
}

TEST( HeroVisits, PenaltiesNeverTakeMovePointsBelowZero )
{
    kit::HeroStub hero;
    hero.IncreaseMovePoints( 100 );
    hero.ApplyPenaltyMovement( 75 );
    EXPECT_EQ( hero.GetMovePoints(), 25u );
    hero.ApplyPenaltyMovement( 26 );
    EXPECT_EQ( hero.GetMovePoints(), 0u );
}

TEST( HeroVisits, ExpiredVisitsLeaveWithTheWeekAndTheMonth )
{
    kit::WorldBuilder builder( visitsMapWidth, visitsMapWidth );
    builder.object( 9, MP2::OBJ_TEMPLE );
    builder.build();

    kit::HeroStub hero;
    hero.SetVisited( 9 );
    hero.markHeroMeeting( 3 );
    const bool weekly = MP2::isWeekLife( MP2::OBJ_TEMPLE );
    hero.ActionNewWeek();
    hero.ActionNewMonth();
    // Meetings are week-life entries: the computer may meet the same hero again next week.
    EXPECT_FALSE( hero.hasMetWithHero( 3 ) );
    EXPECT_EQ( hero.isVisited( world.GetTiles( 9 ) ), !weekly && !MP2::isMonthLife( MP2::OBJ_TEMPLE ) );
}

TEST( HeroVisits, MovingToItsOwnTileChangesNothing )
{
    kit::WorldBuilder( visitsMapWidth, visitsMapWidth ).build();
    kit::HeroStub hero;
    hero.color = 1;
    hero.SetIndex( 20 );
    hero.Move2Dest( 20 );
    EXPECT_EQ( hero.GetIndex(), 20 );
    EXPECT_NE( world.GetTiles( 20 ).GetObject(), MP2::OBJ_HEROES );
}
