/*
 * Checks the path a hero carries on the map: how many of its steps today's move points pay for,
 * which arrow is drawn at each turn, its log text, and how it is saved and loaded. The fixture
 * builds a small world and stands a hero on a known tile, and the tests then work on the path that
 * hero owns. Steps are chained from the hero's tile, so the world and the hero's index must be in
 * place before a path is set or read. The last tests write saved records by hand to show that a
 * bad record leaves an empty path.
 */
#include "route.h"

#include <cstdint>
#include <list>
#include <vector>

#include <gtest/gtest.h>

#include "direction.h"
#include "heroes.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "serialize.h"
#include "world.h"

namespace {
    // A 10 x 10 map; the hero stands at (4, 4), index 44.
    constexpr int32_t routeMapWidth = 10;
    constexpr int32_t routeHeroIndex = 44;

    class RouteTest : public ::testing::Test
    {
    protected:
        RouteTest()
        {
            // The world comes first because tile indices depend on its width: on this map RIGHT
            // adds 1 and BOTTOM adds 10.
            kit::WorldBuilder( routeMapWidth, routeMapWidth ).build();
            hero.SetIndex( routeHeroIndex );
        }

        // Sets an absolute amount. Without the reset, each row of a table would add its points to
        // those of the rows before it.
        void setMovePoints( const uint32_t points )
        {
            hero.ResetMovePoints();
            hero.IncreaseMovePoints( points );
        }

        // Steps from the hero's tile in the given directions, each of that penalty.
        std::list<Route::Step> stepsFromHero( const std::vector<int> & directions, const std::vector<uint32_t> & penalties ) const
        {
            // Each step starts on the tile the previous one leads to, as GetIndex gives a step's
            // target. `penalties` needs at least as many entries as `directions`, since it is
            // indexed without a check.
            std::list<Route::Step> steps;
            int32_t from = routeHeroIndex;
            for ( size_t i = 0; i < directions.size(); ++i ) {
                steps.emplace_back( from, directions[i], penalties[i] );
                from = steps.back().GetIndex();
            }
            return steps;
        }

        // Made anew for each test by the fixture, so no path or move points carry over from one
        // test to the next.
        kit::HeroStub hero;
    };
} // namespace

TEST_F( RouteTest, ANewRouteIsEmptyHiddenAndInvalid )
{
    const Route::Path & path = hero.GetPath();
    EXPECT_FALSE( path.isValid() );
    EXPECT_FALSE( path.isShow() );
    EXPECT_EQ( path.GetFrontDirection(), 0 );
    EXPECT_EQ( path.GetDestinationIndex( true ), -1 );
    EXPECT_EQ( path.GetFrontPenalty(), 0u );
    EXPECT_EQ( path.GetAllowedSteps(), 0u );
}

TEST_F( RouteTest, AnEmptyRouteFacesItsDestination )
{
    Route::Path & path = hero.GetPath();
    // With no steps to read a direction from, the path compares the hero's tile with the
    // destination: 44 to 45 is RIGHT.
    path.setPath( {}, routeHeroIndex + 1 );
    EXPECT_EQ( path.GetFrontDirection(), Direction::RIGHT );
    EXPECT_EQ( path.GetDestinationIndex( true ), routeHeroIndex + 1 );
}

TEST_F( RouteTest, StepsPaidForFollowTheMovePoints )
{
    struct Case
    {
        uint32_t movePoints;
        size_t allowed;
        bool hasAllowedSteps;
    };
    // 99 points are one short of the first step. 424 leave 99 after three steps, one short of the
    // fourth, and 425 pay for all four. 100000 still give 4, the length of the path.
    const Case cases[] = {
        { 0, 0, false },
        { 99, 0, false },
        { 100, 1, true },
        // Exactly the first three penalties: the walk stops at 0 even though more follow.
        { 100 + 150 + 75, 3, true },
        { 100 + 150 + 75 + 99, 3, true },
        { 100 + 150 + 75 + 100, 4, true },
        { 100000, 4, true },
    };

    Route::Path & path = hero.GetPath();
    // The steps lead 44, 45, 46, 56, 66. The path is set once and only the points change below, so
    // the count has to follow the hero's points at the time of the call.
    path.setPath( stepsFromHero( { Direction::RIGHT, Direction::RIGHT, Direction::BOTTOM, Direction::BOTTOM }, { 100, 150, 75, 100 } ),
                  routeHeroIndex + 22 );
    for ( const Case & c : cases ) {
        setMovePoints( c.movePoints );
        EXPECT_EQ( path.GetAllowedSteps(), c.allowed ) << c.movePoints;
        EXPECT_EQ( path.hasAllowedSteps(), c.hasAllowedSteps ) << c.movePoints;
    }
    EXPECT_EQ( path.GetDestinationIndex( true ), routeHeroIndex + 22 );
    EXPECT_EQ( path.GetFrontPenalty(), 100u );

    // A free first step (a jump costs nothing): a hero without points still has no step
    // paid for today, though it may take the free one.
    const Case freeFirstStep[] = {
        { 0, 0, true },
        { 50, 1, true },
        { 100, 2, true },
    };
    // With 50 points the free step counts as one, but the 50 do not cover the next 100.
    path.setPath( stepsFromHero( { Direction::RIGHT, Direction::RIGHT }, { 0, 100 } ), routeHeroIndex + 2 );
    for ( const Case & c : freeFirstStep ) {
        setMovePoints( c.movePoints );
        EXPECT_EQ( path.GetAllowedSteps(), c.allowed ) << c.movePoints << " points, a free first step";
        EXPECT_EQ( path.hasAllowedSteps(), c.hasAllowedSteps ) << c.movePoints << " points, a free first step";
    }
}

TEST_F( RouteTest, ResetHidesOnlyARouteWithSteps )
{
    // Reset clears the destination of a path without steps but leaves its shown flag on. The
    // second half repeats it with one step, where the flag goes off too.
    Route::Path & path = hero.GetPath();
    path.Show();
    path.setPath( {}, 12 );
    path.Reset();
    EXPECT_TRUE( path.isShow() );
    EXPECT_EQ( path.GetDestinationIndex(), -1 );

    path.setPath( stepsFromHero( { Direction::TOP }, { 100 } ), routeHeroIndex - routeMapWidth );
    path.Reset();
    EXPECT_FALSE( path.isShow() );
    EXPECT_TRUE( path.empty() );
    EXPECT_EQ( path.GetDestinationIndex( true ), -1 );

    // The path is already empty here. Popping an empty std::list is undefined, so PopFront must
    // check for it.
    path.PopFront();
    EXPECT_TRUE( path.empty() );
}

TEST_F( RouteTest, ArrowSpritesFollowTurnAndGround )
{
    struct Case
    {
        int from;
        int to;
        uint32_t penalty;
        int sprite;
    };
    // The sprite is an offset chosen by the penalty (48 for 125, 96 for 175, 120 for 200) plus a
    // place chosen by the turn. Turning straight back, or a direction that is not a single compass
    // bit, gives 0.
    const Case cases[] = {
        { Direction::TOP, Direction::TOP, 100, 33 },
        { Direction::LEFT, Direction::TOP, 150, 89 },
        { Direction::RIGHT, Direction::BOTTOM, 75, 21 },
        { Direction::TOP, Direction::BOTTOM, 100, 0 },
        { Direction::TOP, Direction::TOP_LEFT, 125, 48 + 1 + 7 },
        { Direction::TOP, Direction::BOTTOM_LEFT, 175, 96 + 1 + 5 },
        { Direction::TOP_LEFT, Direction::BOTTOM, 200, 120 + 1 + 4 },
        { Direction::BOTTOM_LEFT, Direction::BOTTOM_LEFT, 141, 9 + 5 },
        { Direction::CENTER, Direction::TOP, 100, 0 },
        { Direction::TOP, 0, 100, 0 },
        { Direction::TOP, Direction::TOP | Direction::LEFT, 100, 0 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Route::Path::GetIndexSprite( c.from, c.to, c.penalty ), c.sprite ) << c.from << " " << c.to << " " << c.penalty;
    }
}

TEST_F( RouteTest, LogTextListsEverySteps )
{
    Route::Path & path = hero.GetPath();
    // Right then down from 44 ends on 55, the "to" of the text. The dump gives each step as its
    // direction with the penalty in brackets.
    path.setPath( stepsFromHero( { Direction::RIGHT, Direction::BOTTOM }, { 100, 125 } ), routeHeroIndex + 11 );
    EXPECT_EQ( path.String(),
               "from: 44, to: 55, obj: " + std::string( MP2::StringObject( MP2::OBJ_NONE, 1 ) ) + ", dump: right(100)bottom(125)end" );
}

TEST_F( RouteTest, ASavedRouteComesBackWithItsTargetsRebuilt )
{
    Route::Path & path = hero.GetPath();
    path.Show();
    // The destination 36 differs from 45, where the last step ends, so the check after loading
    // shows that the stored destination is returned, not one worked out from the steps.
    path.setPath( stepsFromHero( { Direction::TOP_RIGHT, Direction::RIGHT, Direction::BOTTOM_LEFT }, { 141, 100, 175 } ), 36 );

    StreamBuf stream;
    stream << path;

    kit::HeroStub other;
    // Loading compares the first step's start with the hero's tile, so this hero must stand on 44
    // before the read or the path would be dropped.
    other.SetIndex( routeHeroIndex );
    stream >> other.GetPath();
    ASSERT_FALSE( stream.fail() );
    EXPECT_TRUE( other.GetPath().isShow() );
    EXPECT_EQ( other.GetPath().GetDestinationIndex(), 36 );

    std::vector<int32_t> targets;
    for ( const Route::Step & step : other.GetPath() ) {
        targets.push_back( step.GetIndex() );
    }
    // The record holds start, direction and penalty but no target, so loading works the targets
    // out: 44 up and right is 35, then right to 36, then down and left to 45.
    EXPECT_EQ( targets, ( std::vector<int32_t>{ 35, 36, 45 } ) );
}

TEST_F( RouteTest, ASavedRouteThatDoesNotLeadOnFromTheHeroIsDropped )
{
    struct SavedStep
    {
        int32_t from;
        int32_t direction;
    };
    struct Case
    {
        const char * what;
        std::vector<SavedStep> steps;
    };
    // One bad step drops the whole path, even after five good ones. In the broken chain the first
    // step reaches 45 but the second starts from 44. RIGHT from 49 would wrap to the next row, and
    // BOTTOM from 94 would give 104 on a map of 100 tiles.
    const Case cases[] = {
        { "first step from another tile", { { 45, Direction::RIGHT } } },
        { "broken chain", { { 44, Direction::RIGHT }, { 44, Direction::RIGHT } } },
        { "not a compass bit", { { 44, Direction::RIGHT | Direction::TOP } } },
        { "centre", { { 44, Direction::CENTER } } },
        { "direction 0", { { 44, 0 } } },
        { "over the row edge",
          { { 44, Direction::RIGHT },
            { 45, Direction::RIGHT },
            { 46, Direction::RIGHT },
            { 47, Direction::RIGHT },
            { 48, Direction::RIGHT },
            { 49, Direction::RIGHT } } },
        { "off the bottom",
          { { 44, Direction::BOTTOM },
            { 54, Direction::BOTTOM },
            { 64, Direction::BOTTOM },
            { 74, Direction::BOTTOM },
            { 84, Direction::BOTTOM },
            { 94, Direction::BOTTOM } } },
    };

    for ( const Case & c : cases ) {
        StreamBuf stream;
        // The order of a saved path: destination, shown flag, step count, then start, direction
        // and penalty for each step.
        stream << int32_t{ 70 } << false << static_cast<uint32_t>( c.steps.size() );
        for ( const SavedStep & step : c.steps ) {
            stream << step.from << step.direction << uint32_t{ 100 };
        }

        Route::Path & path = hero.GetPath();
        stream >> path;
        // The record is complete and only its content is refused, so the stream stays good and
        // whatever follows in a save can still be read.
        EXPECT_FALSE( stream.fail() ) << c.what;
        EXPECT_TRUE( path.empty() ) << c.what;
        EXPECT_FALSE( path.isShow() ) << c.what;
        EXPECT_EQ( path.GetDestinationIndex(), -1 ) << c.what;
    }
}

TEST_F( RouteTest, ASavedStepCountPastTheRecordFails )
{
    StreamBuf stream;
    // One step's bytes for a claimed two.
    stream << int32_t{ 45 } << true << uint32_t{ 2 } << int32_t{ 44 } << int32_t{ Direction::RIGHT } << uint32_t{ 100 };

    // Here the stream itself runs out, so it must report failure. The one step that could be read
    // and the destination 45 are not kept either.
    stream >> hero.GetPath();
    EXPECT_TRUE( stream.fail() );
    EXPECT_TRUE( hero.GetPath().empty() );
    EXPECT_EQ( hero.GetPath().GetDestinationIndex(), -1 );
}
