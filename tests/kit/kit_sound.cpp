/*
 * Puts the process-wide audio state under a test's control through objects that set it up when
 * built and put it back when destroyed. The device starts SDL audio and the mixer, the archives
 * are written to disk and opened in the global handles, and the caches, music and settings are
 * reset around the test. Two helpers make the sound entries and tunes to fill those archives.
 */
#include "kit_sound.h"

#include <stdexcept>

#include <SDL.h>

#include "agg.h"
#include "agg_async.h"
#include "agg_sound.h"
#include "audio.h"
#include "game.h"
#include "kit_xmi.h"
#include "m82.h"
#include "mus.h"
#include "settings.h"

namespace {
    // A tune's ticks last 1/120 s.
    constexpr uint32_t ticksPerSecond = 120;

    void clearSoundState()
    {
        // Comes before the clearing below, so that no sound task is still using the caches while
        // they are emptied.
        AGG::ResetAudio();
        AGG::wav_cache.clear();
        AGG::mid_cache.clear();
        AGG::loop_sounds.clear();
        Game::SetCurrentMusic( MUS::UNKNOWN );
    }
} // namespace

namespace kit {
    AudioDevice::AudioDevice()
    {
        open();
    }

    AudioDevice::~AudioDevice()
    {
        close();
    }

    void AudioDevice::open()
    {
        // SDL counts subsystem starts, so the flag keeps a repeated open() from taking a second
        // one that close() would not give back.
        if ( !_subsystem ) {
            // The final 0 means do not overwrite: a driver already named in the environment wins
            // over the dummy one.
            SDL_setenv( "SDL_AUDIODRIVER", "dummy", 0 );
            if ( SDL_InitSubSystem( SDL_INIT_AUDIO ) != 0 ) {
                throw std::runtime_error( std::string( "SDL audio: " ) + SDL_GetError() );
            }
            _subsystem = true;
        }
        Audio::Init();
        Mixer::SetChannels( 16 );
        Music::SetFadeIn( 0 );
    }

    void AudioDevice::close()
    {
        Music::SetFadeIn( 0 );
        Audio::Quit();
        if ( _subsystem ) {
            SDL_QuitSubSystem( SDL_INIT_AUDIO );
            _subsystem = false;
        }
    }

    SoundArchives::SoundArchives( const std::vector<AggEntry> & base, const std::vector<AggEntry> & expansion )
    {
        reopen( base, expansion );
    }

    SoundArchives::~SoundArchives()
    {
        reopen( {}, {} );
    }

    void SoundArchives::reopen( const std::vector<AggEntry> & base, const std::vector<AggEntry> & expansion )
    {
        // New names each time: a handle may still hold the previous file open.
        ++_generation;
        const std::string basePath = _dir.file( "valdrath" + std::to_string( _generation ) + ".agg" );
        const std::string expansionPath = _dir.file( "valdrathx" + std::to_string( _generation ) + ".agg" );
        // An archive without entries opens but is not good.
        if ( !writeAgg( basePath, base ) || !writeAgg( expansionPath, expansion ) ) {
            throw std::runtime_error( "cannot write the sound archives" );
        }
        AGG::g_midiValdrathAGG.open( basePath );
        AGG::g_midiValdrathxAGG.open( expansionPath );
    }

    SoundState::SoundState( const int soundVolume, const int musicType )
        : _oldSoundVolume( Settings::Get().SoundVolume() ), _oldMusicType( Settings::Get().MusicType() )
    {
        clearSoundState();
        Settings::Get().SetSoundVolume( soundVolume );
        Settings::Get().SetMusicType( musicType );
    }

    SoundState::~SoundState()
    {
        clearSoundState();
        Settings::Get().SetSoundVolume( _oldSoundVolume );
        Settings::Get().SetMusicType( _oldMusicType );
    }

    AggEntry soundEntry( const int m82, const std::vector<uint8_t> & samples )
    {
        return { M82::GetString( m82 ), samples };
    }

    std::vector<uint8_t> xmiTune( const uint32_t milliseconds, const uint8_t key )
    {
        // The product is taken in 64 bits because 32 would overflow above 35791394 ms. The
        // division rounds down: 1500 ms gives 180 ticks, 8 ms gives 0.
        const uint32_t ticks = static_cast<uint32_t>( static_cast<uint64_t>( milliseconds ) * ticksPerSecond / 1000u );
        XmiTrack track;
        // The note carries its own length, so the equal delay puts the track's end where the note
        // stops.
        track.tempo( 500000 ).program( 0, 0 ).note( 0, key, 100, ticks ).delay( ticks ).end();
        return makeXmi( { track } );
    }
} // namespace kit
