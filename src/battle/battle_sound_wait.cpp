#include "battle_sound_wait.h"

#include <mutex>
#include <vector>

#include "agg_async.h"
#include "agg_sound.h"
#include "audio.h"
#include "game_delays.h"

namespace {
    // Sound effects are 8-bit mono at 22050 Hz behind a 44-byte WAV header.
    constexpr uint64_t soundWaitHeaderBytes = 44;
    constexpr uint64_t soundWaitSamplesPerSecond = 22050;
    constexpr uint64_t soundWaitGraceMs = 500;
}

uint64_t Battle::SoundLengthMs( const int m82 )
{
    // The cache belongs to the sound thread's work.
    const std::lock_guard<std::mutex> lock( AGG::g_asyncSoundManager.resourceMutex() );
    const std::vector<uint8_t> & wav = AGG::GetWAV( m82 );
    if ( wav.size() <= soundWaitHeaderBytes ) {
        return 0;
    }
    return ( wav.size() - soundWaitHeaderBytes ) * 1000 / soundWaitSamplesPerSecond;
}

Battle::SoundWait::SoundWait( const int m82 )
    : _startMs( Game::DelayClockNow() )
    , _boundMs( SoundLengthMs( m82 ) + soundWaitGraceMs )
{}

bool Battle::SoundWait::soundPlaying() const
{
    return Mixer::isPlaying( -1 ) && Game::DelayClockNow() - _startMs < _boundMs;
}
