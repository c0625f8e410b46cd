#include "game.h"

#include <cstdint>
#include <thread>

#include <gtest/gtest.h>

#include "mus.h"

TEST( Game, CurrentMusicStartsAsNoneAndIsSharedBetweenThreads )
{
    EXPECT_EQ( Game::CurrentMusic(), MUS::UNKNOWN );

    Game::SetCurrentMusic( MUS::MAIN_MENU );
    EXPECT_EQ( Game::CurrentMusic(), MUS::MAIN_MENU );

    std::thread sound( [] { Game::SetCurrentMusic( MUS::BATTLE_2 ); } );
    sound.join();
    EXPECT_EQ( Game::CurrentMusic(), MUS::BATTLE_2 );

    Game::SetCurrentMusic( MUS::UNKNOWN );
}

TEST( Game, MapsAnimationFrameIsOneCounterThatWraps )
{
    uint32_t & frame = Game::MapsAnimationFrame();
    EXPECT_EQ( &frame, &Game::MapsAnimationFrame() );

    const uint32_t saved = frame;
    frame = UINT32_MAX;
    ++Game::MapsAnimationFrame();
    EXPECT_EQ( Game::MapsAnimationFrame(), 0u );
    frame = saved;
}

TEST( Game, LoadVersionIsTheCurrentFormatUnlessAFileIsBeingRead )
{
    EXPECT_EQ( Game::GetLoadVersion(), 9803 );
    Game::SetLoadVersion( 9600 );
    EXPECT_EQ( Game::GetLoadVersion(), 9600 );
    Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );
    EXPECT_EQ( Game::GetLoadVersion(), 9803 );
}
