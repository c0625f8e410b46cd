#include "agg_sound.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <mutex>

#include "agg.h"
#include "agg_async.h"
#include "audio.h"
#include "game.h"
#include "logging.h"
#include "m82.h"
#include "mus.h"
#include "serialize.h"
#include "settings.h"
#include "system.h"
#include "tools.h"
#include "xmi.h"
#include "xmi2mid.h"

namespace AGG {
    // Defined together and in this order: objects of one source file are destroyed
    // in reverse order, so the manager, and with it the worker that reads the
    // caches, ends before any cache is released.
    std::map<int, std::vector<uint8_t>> wav_cache;
    std::map<int, std::vector<uint8_t>> mid_cache;
    std::vector<loop_sound_t> loop_sounds;

    AsyncSoundManager g_asyncSoundManager;
} // namespace AGG

namespace {
    // Every sound effect of the data set: 8-bit unsigned PCM, one channel, 22050 Hz.
    constexpr uint16_t soundChannels = 1;
    constexpr uint16_t soundBitsPerSample = 8;
    constexpr uint32_t soundSampleRate = 22050;
    constexpr uint16_t soundBytesPerFrame = soundChannels * soundBitsPerSample / 8;

    constexpr uint32_t wavHeaderSize = 44;
    // The RIFF size counts everything after its own field: the rest of the header and the samples.
    constexpr uint32_t riffSizeBeyondSamples = wavHeaderSize - 8;
    constexpr uint32_t fmtChunkSize = 16;
    constexpr uint16_t wavFormatPcm = 1;

    // Tunes above this id repeat names of the base archive that the expansion replaces.
    constexpr int lastTuneOfEitherArchive = 17;

    const char * const musicDirectory = "music";

    std::mutex & resourceMutex()
    {
        return AGG::g_asyncSoundManager.resourceMutex();
    }

    bool isFree( const AGG::loop_sound_t & loop )
    {
        return loop.m82 == M82::UNKNOWN;
    }

    // A loop never ends by itself: once its channel has ended, someone else stopped it, and
    // the channel may already play another caller's sound (a sound effect, a video's sound,
    // anything started on that channel by name), which the loop's slot must never steer.
    void forgetEndedLoops()
    {
        for ( AGG::loop_sound_t & loop : AGG::loop_sounds ) {
            if ( !isFree( loop ) && Mixer::getChannelEnds( loop.channel ) != loop.endCount ) {
                loop.m82 = M82::UNKNOWN;
            }
        }
    }

    // Volume changes are made on a paused channel, so no sample is mixed at a level in between.
    void setChannelVolume( const int channel, const int volume )
    {
        Mixer::Pause( channel );
        Mixer::Volume( channel, volume );
        Mixer::Resume( channel );
    }

    std::string findMusicFile( const std::string & name )
    {
        const std::string path = Settings::GetLastFile( musicDirectory, name );
        return System::IsFile( path ) ? path : std::string();
    }
} // namespace

void AGG::LoadWAV( const int m82, std::vector<uint8_t> & wav )
{
    const std::vector<uint8_t> samples = ReadMusicChunk( M82::GetString( m82 ), false );
    if ( samples.empty() ) {
        return;
    }

    // Both the RIFF sizes and the size the mixer takes are 32-bit.
    if ( samples.size() > std::numeric_limits<uint32_t>::max() - wavHeaderSize ) {
        ERROR_LOG( "Sound " << M82::GetString( m82 ) << " of " << samples.size() << " bytes is too large for a WAV file" );
        return;
    }
    const uint32_t size = static_cast<uint32_t>( samples.size() );

    StreamBuf image( wavHeaderSize + size );
    image.putRaw( "RIFF", 4 );
    image.putLE32( size + riffSizeBeyondSamples );
    image.putRaw( "WAVE", 4 );
    image.putRaw( "fmt ", 4 );
    image.putLE32( fmtChunkSize );
    image.putLE16( wavFormatPcm );
    image.putLE16( soundChannels );
    image.putLE32( soundSampleRate );
    image.putLE32( soundSampleRate * soundBytesPerFrame );
    image.putLE16( soundBytesPerFrame );
    image.putLE16( soundBitsPerSample );
    image.putRaw( "data", 4 );
    image.putLE32( size );
    image.putRaw( reinterpret_cast<const char *>( samples.data() ), samples.size() );

    wav = image.getRaw();
}

const std::vector<uint8_t> & AGG::GetWAV( const int m82 )
{
    std::vector<uint8_t> & wav = wav_cache[m82];
    if ( wav.empty() && Audio::isValid() ) {
        LoadWAV( m82, wav );
    }
    return wav;
}

void AGG::LoadMID( const int xmi, std::vector<uint8_t> & mid )
{
    const std::vector<uint8_t> tune = ReadMusicChunk( XMI::GetString( xmi ), xmi > lastTuneOfEitherArchive );
    if ( !tune.empty() ) {
        mid = Music::Xmi2Mid( tune );
    }
}

const std::vector<uint8_t> & AGG::GetMID( const int xmi )
{
    std::vector<uint8_t> & mid = mid_cache[xmi];
    if ( mid.empty() && Audio::isValid() ) {
        LoadMID( xmi, mid );
    }
    return mid;
}

std::string AGG::GetExternalMusicFile( const int mus )
{
    for ( const MUS::OGG_MUSIC_TYPE scheme : { MUS::OGG_NUMBERED, MUS::OGG_TRACK, MUS::OGG_TITLED } ) {
        std::string name = MUS::GetString( mus, scheme );
        std::string path = findMusicFile( name );
        if ( !path.empty() ) {
            return path;
        }

        StringReplace( name, ".ogg", ".mp3" );
        path = findMusicFile( name );
        if ( !path.empty() ) {
            return path;
        }
    }
    return {};
}

void AGG::PlayMusicInternally( const int mus, const MusicSource source, const bool loop )
{
    if ( !Audio::isValid() ) {
        return;
    }

    const std::lock_guard<std::mutex> lock( resourceMutex() );

    if ( mus == Game::CurrentMusic() && Music::isPlaying() ) {
        return;
    }

    if ( source == MUSIC_EXTERNAL ) {
        const std::string file = GetExternalMusicFile( mus );
        if ( !file.empty() ) {
            Music::Play( file, loop );
            // The id names the requested track even when the player could not load it.
            Game::SetCurrentMusic( mus );
            return;
        }
    }

    int xmi = XMI::UNKNOWN;
    if ( source == MUSIC_MIDI_EXPANSION ) {
        xmi = XMI::FromMUS( mus, g_midiValdrathxAGG.isGood() );
        if ( xmi == XMI::UNKNOWN ) {
            xmi = XMI::FromMUS( mus, false );
        }
    }
    else {
        xmi = XMI::FromMUS( mus, false );
    }
    if ( xmi == XMI::UNKNOWN ) {
        return;
    }

    // Without a tune the track already playing goes on.
    const std::vector<uint8_t> & mid = GetMID( xmi );
    if ( mid.empty() ) {
        return;
    }
    Music::Play( mid, loop );
    Game::SetCurrentMusic( mus );
}

void AGG::PlaySoundInternally( const int m82, const int soundVolume )
{
    if ( !Audio::isValid() ) {
        return;
    }

    const std::lock_guard<std::mutex> lock( resourceMutex() );

    const std::vector<uint8_t> & wav = GetWAV( m82 );
    const int channel = Mixer::Play( wav.data(), static_cast<uint32_t>( wav.size() ), -1, false );
    if ( channel < 0 ) {
        return;
    }
    setChannelVolume( channel, soundVolume * Mixer::MaxVolume() / 10 );
}

void AGG::LoadLOOPXXSoundsInternally( const std::vector<int> & volumes, const int soundVolume )
{
    if ( !Audio::isValid() ) {
        return;
    }

    const std::lock_guard<std::mutex> lock( resourceMutex() );

    forgetEndedLoops();

    for ( size_t index = 0; index < volumes.size(); ++index ) {
        const int m82 = M82::GetLOOP00XX( index );
        if ( m82 == M82::UNKNOWN ) {
            continue;
        }
        const int volume = volumes[index];

        const auto running =
            std::find_if( loop_sounds.begin(), loop_sounds.end(), [m82]( const loop_sound_t & loop ) { return loop.m82 == m82; } );
        if ( running != loop_sounds.end() ) {
            const int channel = running->channel;
            if ( volume == 0 || soundVolume == 0 ) {
                if ( Mixer::isPlaying( channel ) ) {
                    Mixer::Pause( channel );
                    Mixer::Volume( channel, Mixer::MaxVolume() * soundVolume / 10 );
                    Mixer::Stop( channel );
                }
                running->m82 = M82::UNKNOWN;
            }
            else if ( Mixer::isPlaying( channel ) ) {
                setChannelVolume( channel, volume * soundVolume / 10 );
            }
            continue;
        }

        if ( volume == 0 ) {
            continue;
        }

        const std::vector<uint8_t> & wav = GetWAV( m82 );
        uint64_t endCount = 0;
        const int channel = Mixer::Play( wav.data(), static_cast<uint32_t>( wav.size() ), -1, true, endCount );
        if ( channel < 0 ) {
            // Not recorded, so the next update tries to start it again.
            continue;
        }
        setChannelVolume( channel, volume * soundVolume / 10 );

        const auto slot = std::find_if( loop_sounds.begin(), loop_sounds.end(), isFree );
        if ( slot != loop_sounds.end() ) {
            *slot = { m82, channel, endCount };
        }
        else {
            loop_sounds.push_back( { m82, channel, endCount } );
        }
    }
}
