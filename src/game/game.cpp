#include "game.h"

#include <atomic>

#include "mus.h"
#include "settings.h"

namespace {
    std::atomic<int> currentMusic{ MUS::UNKNOWN };

    uint32_t mapsAnimationFrame = 0;

    uint16_t loadVersion = Game::SAVE_FORMAT_VERSION;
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

uint16_t Game::GetLoadVersion()
{
    return loadVersion;
}

void Game::SetLoadVersion( const uint16_t version )
{
    loadVersion = version;
}

int Game::getDifficulty()
{
    const Settings & conf = Settings::Get();
    return conf.isCampaignGameType() ? conf.CurrentFileInfo().difficulty : conf.GameDifficulty();
}
