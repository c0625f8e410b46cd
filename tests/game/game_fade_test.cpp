#include "game_fade.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "direction.h"
#include "game.h"
#include "game_delays.h"
#include "icn.h"
#include "interface_basic.h"
#include "kit_world.h"
#include "maps_tiles.h"
#include "monster.h"
#include "world.h"

namespace {
    using Game::ObjectFadeAnimation::FadeTask;

    // One fade step as the loop saw it just before the step ran, with what the two tiles held then.
    struct FadeState
    {
        bool fadeOut;
        bool fadeIn;
        int alpha;
        MP2::MapObjectType fromObject;
        MP2::MapObjectType toObject;

        bool operator==( const FadeState & other ) const
        {
            return fadeOut == other.fadeOut && fadeIn == other.fadeIn && alpha == other.alpha && fromObject == other.fromObject &&
                   toObject == other.toObject;
        }
    };

    // A 5 x 5 sea with an island in its middle row; the delay clock moves 40 ms each time it is read, so every fade
    // step is due at once, and each reading records the task as the step is about to run.
    class FadeFixture : public ::testing::Test
    {
    protected:
        static constexpr int32_t fromIndex = 6;
        static constexpr int32_t toIndex = 18;
        static constexpr int32_t islandIndex = 12;

        FadeFixture()
        {
            kit::WorldBuilder builder( 5, 5, kit::groundWater );
            builder.ground( islandIndex, kit::groundGrass );
            builder.build();
            Interface::Basic::Get().getGameArea().SetAreaPosition( 0, 0, 160, 160 );

            Game::setDelayClock( [this]() {
                record();
                _now += 40;
                return _now;
            } );
            Game::AnimateDelaysInitialize();
        }

        ~FadeFixture() override
        {
            Game::setDelayClock( {} );
            Game::AnimateDelaysInitialize();
            Game::ObjectFadeAnimation::PrepareFadeTask( MP2::OBJ_NONE, 0, -1, false, false );
            world.Reset();
        }

        void record()
        {
            if ( !_recording ) {
                return;
            }
            const FadeTask & task = Game::ObjectFadeAnimation::GetFadeTask();
            const FadeState state{ task.fadeOut, task.fadeIn, task.alpha, world.GetTiles( fromIndex ).GetObject(),
                                   world.GetTiles( toIndex ).GetObject() };
            // The loop may read the clock more than once per step.
            if ( _states.empty() || !( _states.back() == state ) ) {
                _states.push_back( state );
            }
        }

        void perform()
        {
            _recording = true;
            Game::ObjectFadeAnimation::PerformFadeTask();
            _recording = false;
        }

        std::vector<FadeState> _states;

    private:
        uint64_t _now{ 1000 };
        bool _recording{ false };
    };
} // namespace

TEST_F( FadeFixture, ASummonedBoatFadesOutAtItsTileAndInFacingRightAtTheOther )
{
    world.GetTiles( fromIndex ).setBoat( Direction::LEFT );

    Game::ObjectFadeAnimation::PrepareFadeTask( MP2::OBJ_BOAT, fromIndex, toIndex, true, true );
    const FadeTask & task = Game::ObjectFadeAnimation::GetFadeTask();
    EXPECT_EQ( task.object, MP2::OBJ_BOAT );
    EXPECT_EQ( task.objectIndex, world.GetTiles( fromIndex ).GetObjectSpriteIndex() );
    EXPECT_EQ( task.animationIndex, 0u );
    EXPECT_EQ( task.objectTileset, 0 );
    EXPECT_EQ( task.alpha, 255 );

    perform();

    std::vector<FadeState> expected;
    // Thirteen steps out with the boat still on its tile, ...
    for ( int alpha = 255; alpha > 0; alpha -= 20 ) {
        expected.push_back( { true, true, alpha, MP2::OBJ_BOAT, MP2::OBJ_NONE } );
    }
    // ... the first tile emptied, then thirteen steps in; the boat is put down at the first of them.
    expected.push_back( { false, true, 0, MP2::OBJ_NONE, MP2::OBJ_NONE } );
    for ( int alpha = 20; alpha <= 240; alpha += 20 ) {
        expected.push_back( { false, true, alpha, MP2::OBJ_NONE, MP2::OBJ_BOAT } );
    }
    ASSERT_EQ( _states.size(), expected.size() );
    for ( size_t i = 0; i < expected.size(); ++i ) {
        EXPECT_TRUE( _states[i] == expected[i] ) << "step " << i << ": alpha " << _states[i].alpha;
    }

    EXPECT_EQ( world.GetTiles( fromIndex ).GetObject(), MP2::OBJ_NONE );
    EXPECT_EQ( world.GetTiles( toIndex ).GetObject(), MP2::OBJ_BOAT );
    EXPECT_EQ( world.GetTiles( toIndex ).getBoatDirection(), Direction::RIGHT );
    EXPECT_EQ( Game::ObjectFadeAnimation::GetFadeTask().object, MP2::OBJ_NONE );
}

TEST_F( FadeFixture, AnObjectAlreadyTakenOffItsTileFadesWithoutTouchingTheTileAgain )
{
    // A resource on the island; the hero that picks it up takes it off and stands on the tile.
    Maps::Tiles & tile = world.GetTiles( islandIndex );
    MP2::mp2tile_t record;
    record.groundSprite = kit::groundGrass;
    record.objectType = MP2::OBJ_RESOURCE;
    record.level1Tileset = kit::tilesetOf( ICN::OBJNRSRC );
    record.level1Index = 7;
    record.level1Uid = 99;
    tile.Init( islandIndex, record );
    Game::MapsAnimationFrame() = 0;

    Game::ObjectFadeAnimation::PrepareFadeTask( MP2::OBJ_RESOURCE, islandIndex, -1, true, false );
    const FadeTask & task = Game::ObjectFadeAnimation::GetFadeTask();
    EXPECT_EQ( task.objectIndex, 7u );
    EXPECT_EQ( task.objectTileset, kit::tilesetOf( ICN::OBJNRSRC ) );
    EXPECT_EQ( task.animationIndex, ICN::AnimationFrame( ICN::OBJNRSRC, 7, 0, false ) );
    EXPECT_EQ( task.toIndex, -1 );

    tile.RemoveObjectSprite();
    tile.SetObject( MP2::OBJ_HEROES );

    perform();

    // Thirteen steps out, then the end: the tile keeps what the caller left there.
    EXPECT_EQ( _states.size(), 13u );
    EXPECT_EQ( tile.GetObject(), MP2::OBJ_HEROES );
    EXPECT_EQ( Game::ObjectFadeAnimation::GetFadeTask().object, MP2::OBJ_NONE );
}

TEST_F( FadeFixture, ATaskWithNothingToFadeEndsWithoutWaiting )
{
    world.GetTiles( fromIndex ).setBoat( Direction::LEFT );
    Game::ObjectFadeAnimation::PrepareFadeTask( MP2::OBJ_BOAT, fromIndex, toIndex, false, false );
    EXPECT_EQ( Game::ObjectFadeAnimation::GetFadeTask().alpha, 0 );

    perform();

    // The loop never waited for a step, and neither tile changed.
    EXPECT_TRUE( _states.empty() );
    EXPECT_EQ( world.GetTiles( fromIndex ).GetObject(), MP2::OBJ_BOAT );
    EXPECT_EQ( world.GetTiles( toIndex ).GetObject(), MP2::OBJ_NONE );
    EXPECT_EQ( Game::ObjectFadeAnimation::GetFadeTask().object, MP2::OBJ_NONE );
}

TEST_F( FadeFixture, PreparingCapturesTheObjectOrEmptiesTheTask )
{
    // A fade-in alone starts invisible.
    Game::ObjectFadeAnimation::PrepareFadeTask( MP2::OBJ_BOAT, fromIndex, toIndex, false, true );
    EXPECT_EQ( Game::ObjectFadeAnimation::GetFadeTask().alpha, 0 );
    EXPECT_TRUE( Game::ObjectFadeAnimation::GetFadeTask().fadeIn );

    // Nothing to fade, or a tile off the map, leaves an empty task.
    Game::ObjectFadeAnimation::PrepareFadeTask( MP2::OBJ_NONE, fromIndex, toIndex, true, true );
    EXPECT_EQ( Game::ObjectFadeAnimation::GetFadeTask().object, MP2::OBJ_NONE );
    EXPECT_FALSE( Game::ObjectFadeAnimation::GetFadeTask().fadeOut );
    Game::ObjectFadeAnimation::PrepareFadeTask( MP2::OBJ_RESOURCE, 25, -1, true, false );
    EXPECT_EQ( Game::ObjectFadeAnimation::GetFadeTask().object, MP2::OBJ_NONE );

    // A monster is captured from the monster map sheet, with its idle frame.
    Maps::Tiles & tile = world.GetTiles( islandIndex );
    tile = kit::monsterTile( islandIndex, Monster::PEASANT );
    Game::ObjectFadeAnimation::PrepareFadeTask( MP2::OBJ_MONSTER, islandIndex, -1, true, false );
    const FadeTask & task = Game::ObjectFadeAnimation::GetFadeTask();
    const uint32_t sprite = Monster( Monster::PEASANT ).GetSpriteIndex();
    EXPECT_EQ( task.object, MP2::OBJ_MONSTER );
    EXPECT_EQ( task.objectIndex, 9 * sprite );
    EXPECT_GT( task.animationIndex, 9 * sprite );
    EXPECT_LE( task.animationIndex, 9 * sprite + 6 );
    EXPECT_EQ( task.objectTileset, 0 );
}
