#include "game.h"

#include <atomic>

#include "mus.h"

namespace {
    std::atomic<int> currentMusic{ MUS::UNKNOWN };

    uint32_t mapsAnimationFrame = 0;
} // namespace

int Game::CurrentMusic()
{
    return currentMusic.load();
}

void Game::SetCurrentMusic( const int mus )
{
    currentMusic.store( mus, std::memory_order_seq_cst );
}

uint32_t & Game::MapsAnimationFrame()
{
    return mapsAnimationFrame;
}
