/*
 * Checks which environment loops are heard around a point on a small map, and how loudly. The
 * fixture builds an empty world, tests put objects or a stream on its tiles, and mix() returns 28
 * volumes that are compared with a list filled in from volumeAt(). The loops to use come from the
 * object table, so the first four tests choose tiles by distance and the channel count decides who
 * is heard. The last two go through the shared game state instead: the audio device, the
 * interface's request list, the current music and the player's focus. What they change there has
 * to be put back.
 */
#include "game_env_sounds.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg_async.h"
#include "audio.h"
#include "color.h"
#include "game.h"
#include "heroes.h"
#include "interface_basic.h"
#include "kit_hero.h"
#include "kit_sound.h"
#include "kit_world.h"
#include "m82.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "mus.h"
#include "players.h"
#include "settings.h"
#include "world.h"

// Named, so that the unity build keeps these helpers apart from other tests' ones.
namespace env_sounds_test {
    namespace {
        // With 12 tiles a side, the 7 x 7 square around (5, 5) covers 2 to 8 on both axes and
        // stays clear of the edges, so edge effects appear just in the test that asks for them.
        constexpr int32_t side = 12;

        int32_t indexOf( const int32_t x, const int32_t y )
        {
            // Row by row, so (6, 5) is tile 66. Nothing checks the range: x = -1 in row 1 gives
            // 11, the last tile of row 0.
            return y * side + x;
        }

        // One object of each sounding loop, by loop index: found from the object table itself.
        std::map<int, MP2::MapObjectType> objectPerLoop()
        {
            std::map<int, MP2::MapObjectType> found;
            for ( int code = 1; code < 256; ++code ) {
                // Several objects can share a loop; the lowest code wins and later ones are
                // skipped. Loops outside 0 to 27 are dropped because the tests use the key as an
                // index into 28 volumes.
                const auto object = static_cast<MP2::MapObjectType>( code );
                const int loop = M82::GetIndexLOOP00XXFromObject( object );
                if ( loop >= 0 && loop < 28 && found.count( loop ) == 0 ) {
                    found[loop] = object;
                }
            }
            // The map is ordered by loop index, so walking it from begin() gives different loops
            // in rising order. The tests depend on that for picking distinct kinds.
            return found;
        }

        // The volume a source at (dx, dy) gives with 128 as the largest volume.
        int volumeAt( const int32_t dx, const int32_t dy )
        {
            // The square root of 18, the distance from the centre to a corner of the 7 x 7 square.
            const double corner = 4.242640687119285;
            // Falls in a straight line from 128 at the centre to 12.8 at the corner; adding 0.5
            // before the cast rounds to the nearest whole number. At distance 1 this is 0.7643 *
            // 115.2 + 13.3 = 101.35, so 101.
            return static_cast<int>( ( corner - std::sqrt( dx * dx + dy * dy ) ) / corner * ( 128 - 12.8 ) + 12.8 + 0.5 );
        }

        // World, players and interface requests are global, so the fixture builds a fresh map
        // before a test and clears them afterwards. Requests left behind would spoil the test that
        // compares the whole list.
        class EnvSoundsTest : public testing::Test
        {
        protected:
            void SetUp() override { kit::WorldBuilder( side, side ).build(); }

            void TearDown() override
            {
                Settings::Get().GetPlayers().clear();
                world.Reset();
                Interface::Basic::Get().clearRequests();
            }

            static void put( const int32_t x, const int32_t y, const MP2::MapObjectType object )
            {
                world.GetTiles( indexOf( x, y ) ).SetObject( object );
            }

            static std::vector<int> mix( const norvane::Point & centre, const int channels )
            {
                std::vector<int> volumes;
                Game::mixEnvironmentSounds( centre, channels, volumes );
                return volumes;
            }
        };
    } // namespace

    TEST_F( EnvSoundsTest, EachLoopPlaysAtTheVolumeOfItsNearestSource )
    {
        const std::map<int, MP2::MapObjectType> loops = objectPerLoop();
        // The test takes four different loops, the fourth for the source outside the square, and
        // the iterator must not run past the end.
        ASSERT_GE( loops.size(), 4U );
        auto loop = loops.begin();
        const int near = loop->first;
        const int centreLoop = ( ++loop )->first;
        const int corner = ( ++loop )->first;

        const norvane::Point centre{ 5, 5 };
        // The same loop at distances 3 and 1, in that scan order.
        put( 5, 2, loops.at( near ) );
        put( 5, 6, loops.at( near ) );
        put( 5, 5, loops.at( centreLoop ) );
        put( 8, 8, loops.at( corner ) );
        // Outside the 7 x 7 square.
        put( 9, 5, ( ++loop )->second );

        // A loop without a source in reach must be exactly 0, so the whole list is compared and a
        // stray volume in any slot fails the test.
        std::vector<int> expected( 28, 0 );
        expected[static_cast<size_t>( near )] = volumeAt( 0, 1 );
        expected[static_cast<size_t>( centreLoop )] = 128;
        expected[static_cast<size_t>( corner )] = volumeAt( 3, 3 );
        EXPECT_EQ( mix( centre, 16 ), expected );
        // Literal values pin the helper itself; otherwise a slip in its formula could hide in the
        // expected list.
        EXPECT_EQ( volumeAt( 0, 1 ), 101 );
        EXPECT_EQ( volumeAt( 3, 3 ), 13 );
    }

    TEST_F( EnvSoundsTest, OnlyOffsetsInsideTheWorldCountAtTheMapEdge )
    {
        const std::map<int, MP2::MapObjectType> loops = objectPerLoop();
        ASSERT_GE( loops.size(), 2U );
        const int inside = loops.begin()->first;
        const int wrapped = std::next( loops.begin() )->first;

        // (-1, 1) from the top-left corner would be the last tile of the first row if offsets wrapped.
        put( side - 1, 0, loops.at( wrapped ) );
        put( 1, 2, loops.at( inside ) );

        std::vector<int> expected( 28, 0 );
        expected[static_cast<size_t>( inside )] = volumeAt( 1, 1 );
        // Seen from (0, 1), the offset (-1, 0) would compute tile 11, where the other loop lies.
        // Its slot has to stay 0, while the source at (1, 2) is heard at distance sqrt 2 with
        // volume 90.
        EXPECT_EQ( mix( { 0, 1 }, 16 ), expected );
    }

    TEST_F( EnvSoundsTest, AStreamPlaysItsOwnLoopWhateverLiesOnIt )
    {
        // Building again replaces the empty world of SetUp with one that has a stream sprite on a
        // single tile. No object is put there, so loop 13 can come from the stream alone.
        kit::WorldBuilder builder( side, side );
        builder.sprite( indexOf( 6, 5 ), ICN::STREAM, 0, 300 );
        builder.build();
        ASSERT_TRUE( world.GetTiles( indexOf( 6, 5 ) ).isStream() );

        std::vector<int> expected( 28, 0 );
        expected[13] = volumeAt( 1, 0 );
        EXPECT_EQ( mix( { 5, 5 }, 16 ), expected );
    }

    TEST_F( EnvSoundsTest, WhenChannelsRunShortTheNearestKindsWinAndALateKindStaysSilent )
    {
        const std::map<int, MP2::MapObjectType> loops = objectPerLoop();
        ASSERT_GE( loops.size(), 20U );
        std::vector<int> kinds;
        for ( const auto & entry : loops ) {
            kinds.push_back( entry.first );
        }

        // Three channels: A at 1 and again at 2 (no second channel), B at sqrt 5, C at 3, D at sqrt 10.
        const norvane::Point centre{ 5, 5 };
        put( 6, 5, loops.at( kinds[0] ) );
        put( 5, 7, loops.at( kinds[0] ) );
        put( 7, 6, loops.at( kinds[1] ) );
        put( 2, 5, loops.at( kinds[2] ) );
        put( 5, 8, loops.at( kinds[3] ) );
        put( 6, 2, loops.at( kinds[3] ) );

        // The volumes are 101, 67 and 47. The fourth kind also has a source at distance 3, at (5,
        // 8), and so ties with the third; the last channel is expected to go to the third.
        std::vector<int> expected( 28, 0 );
        expected[static_cast<size_t>( kinds[0] )] = volumeAt( 1, 0 );
        expected[static_cast<size_t>( kinds[1] )] = volumeAt( 2, 1 );
        expected[static_cast<size_t>( kinds[2] )] = volumeAt( 3, 0 );
        EXPECT_EQ( mix( centre, 3 ), expected );

        // Sixteen channels and twenty kinds all around: sixteen play, and none that stays silent is nearer than one that
        // plays.
        kit::WorldBuilder( side, side ).build();
        std::vector<norvane::Point> places;
        for ( int32_t dy = -3; dy <= 3; ++dy ) {
            for ( int32_t dx = -3; dx <= 3; ++dx ) {
                // A chessboard pattern holds 25 tiles of the square, centre included; taking the
                // first 20 stops in the row dy = 2.
                if ( ( dx + dy ) % 2 == 0 && places.size() < 20 ) {
                    places.push_back( { centre.x + dx, centre.y + dy } );
                }
            }
        }
        ASSERT_EQ( places.size(), 20U );
        for ( size_t i = 0; i < places.size(); ++i ) {
            put( places[i].x, places[i].y, loops.at( kinds[i] ) );
        }
        const std::vector<int> volumes = mix( centre, 16 );
        int heard = 0;
        // Starts above the largest volume, 128, so the first kind heard replaces it.
        int quietestHeard = 1000;
        int loudestSilent = 0;
        for ( size_t i = 0; i < places.size(); ++i ) {
            const int own = volumeAt( places[i].x - centre.x, places[i].y - centre.y );
            // Even a corner of the square gives 13, so a volume of 0 here means the kind got no
            // channel.
            if ( volumes[static_cast<size_t>( kinds[i] )] != 0 ) {
                ++heard;
                EXPECT_EQ( volumes[static_cast<size_t>( kinds[i] )], own );
                quietestHeard = std::min( quietestHeard, own );
            }
            else {
                loudestSilent = std::max( loudestSilent, own );
            }
        }
        EXPECT_EQ( heard, 16 );
        // Equality is allowed because several places lie at the same distance, and a tie may be
        // split between heard and silent.
        EXPECT_LE( loudestSilent, quietestHeard );
    }

    TEST_F( EnvSoundsTest, TheMixerSendsNothingWithoutAudioAndTheMixWithIt )
    {
        const std::map<int, MP2::MapObjectType> loops = objectPerLoop();
        ASSERT_FALSE( loops.empty() );
        // Without a focus the mix is heard from the map's middle.
        put( side / 2, side / 2, loops.begin()->second );

        kit::AudioDevice device;
        kit::SoundState state;
        ASSERT_EQ( Mixer::getChannelCount(), 16 );
        Game::EnvironmentSoundMixer();
        std::vector<int> expected( 28, 0 );
        expected[static_cast<size_t>( loops.begin()->first )] = 128;
        EXPECT_EQ( Game::environmentSoundVolumes(), expected );
        EXPECT_EQ( Interface::Basic::Get().requests(), std::vector<std::string>{ "Game::EnvironmentSoundMixer" } );

        // No device: nothing is computed, the last mix stays as it was.
        device.close();
        ASSERT_EQ( Mixer::getChannelCount(), 0 );
        // Taking the source away makes a new mix differ from the old one, so unchanged volumes
        // show that none was computed.
        put( side / 2, side / 2, MP2::OBJ_NONE );
        Game::EnvironmentSoundMixer();
        EXPECT_EQ( Game::environmentSoundVolumes(), expected );
    }

    TEST_F( EnvSoundsTest, RestoringRestartsTheGroundMusicOnlyForAFocusOnTheMap )
    {
        kit::setBlueHumanRedComputerPlayers();
        Players & players = Settings::Get().GetPlayers();
        players.setCurrentColor( Color::BLUE );
        Player * blue = players.GetCurrent();
        ASSERT_NE( blue, nullptr );

        std::vector<AGG::AudioRequest> asked;
        // The listener refers to the local vector, so it is replaced by an empty one before the
        // test ends.
        AGG::SetAudioRequestListener( [&asked]( const AGG::AudioRequest & request ) { asked.push_back( request ); } );

        kit::HeroStub & hero = static_cast<kit::HeroStub &>( *kit::placeHero( indexOf( 3, 3 ), 1 ) );
        blue->GetFocus().Set( &hero );
        // Any value other than UNKNOWN would do: it makes the reset by the restore visible.
        Game::SetCurrentMusic( MUS::UNKNOWN + 1 );
        Game::restoreSoundsForCurrentFocus();
        EXPECT_EQ( Game::CurrentMusic(), MUS::UNKNOWN );
        ASSERT_EQ( asked.size(), 1U );
        EXPECT_TRUE( asked[0].music );
        EXPECT_EQ( asked[0].id, MUS::FromGround( world.GetTiles( indexOf( 3, 3 ) ).GetGround() ) );
        EXPECT_TRUE( asked[0].loop );

        // A hero off the map: silence.
        asked.clear();
        // Both links are cut, the tile's to the hero and the hero's to the tile, before the second
        // restore.
        world.GetTiles( indexOf( 3, 3 ) ).SetHeroes( nullptr );
        hero.SetIndex( -1 );
        Game::restoreSoundsForCurrentFocus();
        EXPECT_TRUE( asked.empty() );
        EXPECT_EQ( Game::CurrentMusic(), MUS::UNKNOWN );

        AGG::SetAudioRequestListener( {} );
        blue->GetFocus().Reset();
    }
} // namespace env_sounds_test
