#include "audio.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>

#include <SDL.h>
#include <SDL_mixer.h>

#include "logging.h"
#include "system.h"

namespace {
    // Every call into the library runs under this lock. It is recursive because
    // operations nest: Audio::Quit performs Music::Stop and Mixer::Stop, and both
    // Music::Play forms start their track through PlayMusic.
    std::recursive_mutex mutex;

    // Read without the lock by Audio::isValid and Mixer::getChannelCount.
    std::atomic<bool> valid{ false };

    bool muted = false;
    int musicFadeIn = 0;
    int savedMusicVolume = 0;
    std::vector<int> savedMixerVolumes;

    // A loaded music track together with everything its decoder may still read:
    // decoders pull from their stream while the track plays, so a track loaded
    // from memory owns a copy of the bytes and the stream over them until the
    // track itself is freed.
    class MusicTrack
    {
    public:
        static std::unique_ptr<MusicTrack> fromFile( const std::string & path )
        {
            Mix_Music * music = Mix_LoadMUS( path.c_str() );
            if ( music == nullptr ) {
                return nullptr;
            }
            return std::unique_ptr<MusicTrack>( new MusicTrack( music, nullptr, {} ) );
        }

        static std::unique_ptr<MusicTrack> fromMemory( const std::vector<uint8_t> & data )
        {
            // The library measures memory streams with an int.
            if ( data.size() > static_cast<size_t>( INT_MAX ) ) {
                SDL_SetError( "Music data of %zu bytes is too large", data.size() );
                return nullptr;
            }

            std::vector<uint8_t> bytes( data );
            SDL_RWops * stream = SDL_RWFromConstMem( bytes.data(), static_cast<int>( bytes.size() ) );
            if ( stream == nullptr ) {
                return nullptr;
            }
            Mix_Music * music = Mix_LoadMUS_RW( stream, 0 );
            if ( music == nullptr ) {
                SDL_RWclose( stream );
                return nullptr;
            }
            // Moving the vector keeps its buffer, so the stream still points into it.
            return std::unique_ptr<MusicTrack>( new MusicTrack( music, stream, std::move( bytes ) ) );
        }

        MusicTrack( const MusicTrack & ) = delete;
        MusicTrack & operator=( const MusicTrack & ) = delete;

        ~MusicTrack()
        {
            Mix_FreeMusic( _music );
            if ( _stream != nullptr ) {
                SDL_RWclose( _stream );
            }
        }

        Mix_Music * get() const { return _music; }

    private:
        MusicTrack( Mix_Music * music, SDL_RWops * stream, std::vector<uint8_t> bytes )
            : _bytes( std::move( bytes ) ), _stream( stream ), _music( music )
        {}

        std::vector<uint8_t> _bytes;
        SDL_RWops * _stream;
        Mix_Music * _music;
    };

    std::unique_ptr<MusicTrack> music;

    // The chunks handed to the library and not yet freed. A chunk is entered
    // before it starts playing, so that even a sound that ends at once is found
    // by the channel-finished callback, and it leaves the list before it is
    // freed, so that it is freed exactly once.
    //
    // Element c of channelEnds counts the times channel c has ended (played out
    // or halted) since the program started; a channel beyond the array has never
    // ended. A sound that was started while its channel's count read n is still
    // the sound on that channel for as long as the count reads n.
    //
    // This small lock guards only these two and is held across no other call:
    // the callback runs on the mixing thread under the library's own lock and
    // must never wait for `mutex`.
    std::mutex callbackLock;
    std::vector<Mix_Chunk *> ownedChunks;
    std::vector<uint64_t> channelEnds;

    void adoptChunk( Mix_Chunk * chunk )
    {
        const std::lock_guard<std::mutex> lock( callbackLock );
        ownedChunks.push_back( chunk );
    }

    // True when the chunk was still owned; it is not owned any more afterwards.
    bool releaseChunk( Mix_Chunk * chunk )
    {
        const std::lock_guard<std::mutex> lock( callbackLock );
        const auto it = std::find( ownedChunks.begin(), ownedChunks.end(), chunk );
        if ( it == ownedChunks.end() ) {
            return false;
        }
        *it = ownedChunks.back();
        ownedChunks.pop_back();
        return true;
    }

    void countEnd( const int channel )
    {
        if ( channel < 0 ) {
            return;
        }
        const std::lock_guard<std::mutex> lock( callbackLock );
        if ( static_cast<size_t>( channel ) >= channelEnds.size() ) {
            channelEnds.resize( static_cast<size_t>( channel ) + 1, 0 );
        }
        ++channelEnds[static_cast<size_t>( channel )];
    }

    uint64_t endsOf( const int channel )
    {
        const std::lock_guard<std::mutex> lock( callbackLock );
        return ( channel >= 0 && static_cast<size_t>( channel ) < channelEnds.size() ) ? channelEnds[static_cast<size_t>( channel )] : 0;
    }

    // The channel-finished callback; the library calls it for every sound that
    // ends, whoever halted it. Freeing a chunk that is still attached to a
    // channel halts that channel, which calls back here for the same chunk:
    // since the chunk has already left the list by then, that inner call frees
    // nothing (it only counts the channel's end once more, which changes
    // nothing for anyone comparing counts).
    void SDLCALL FreeChannel( const int channel )
    {
        countEnd( channel );
        Mix_Chunk * chunk = Mix_GetChunk( channel );
        if ( chunk != nullptr && releaseChunk( chunk ) ) {
            Mix_FreeChunk( chunk );
        }
    }

    // The library indexes its channel table with any channel below the count
    // and treats only -1 as "every channel", so a channel below -1 would reach
    // memory outside the table.
    bool isChannelOrAll( const int channel )
    {
        return channel >= -1;
    }

    // Takes the stream; null when it could not be opened or decoded.
    Mix_Chunk * LoadWAV( SDL_RWops * stream )
    {
        // A stream that failed to open already holds the reason in the error text.
        Mix_Chunk * chunk = ( stream != nullptr ) ? Mix_LoadWAV_RW( stream, 1 ) : nullptr;
        if ( chunk == nullptr ) {
            ERROR_LOG( SDL_GetError() );
        }
        return chunk;
    }

    // Takes the chunk; returns the channel it plays on, or -1.
    int PlayChunk( Mix_Chunk * chunk, const int channel, const bool loop )
    {
        // The library answers a channel it does not have as if the sound played
        // there, and such a chunk would never reach the callback.
        const int count = Mix_AllocateChannels( -1 );
        if ( channel < -1 || channel >= count ) {
            SDL_SetError( "Invalid channel %d", channel );
        }
        else {
            adoptChunk( chunk );
            Mix_ChannelFinished( FreeChannel );

            const int used = Mix_PlayChannelTimed( channel, chunk, loop ? -1 : 0, -1 );
            if ( used >= 0 && used < count ) {
                return used;
            }
            // With fewer channels than reserved ones the search for a free channel
            // runs past the end and names one that does not exist.
            if ( used >= count ) {
                SDL_SetError( "No free channels available" );
            }
            releaseChunk( chunk );
        }

        ERROR_LOG( SDL_GetError() );
        Mix_FreeChunk( chunk );
        return -1;
    }

    // Starts a loaded track in place of the current one; a track that fails to
    // start is freed at once and leaves no track current.
    void PlayMusic( std::unique_ptr<MusicTrack> track, const bool loop )
    {
        const std::lock_guard<std::recursive_mutex> lock( mutex );

        if ( music ) {
            Mix_HaltMusic();
            music.reset();
        }

        const int loops = loop ? -1 : 0;
        const int result =
            ( musicFadeIn != 0 ) ? Mix_FadeInMusic( track->get(), loops, musicFadeIn ) : Mix_PlayMusic( track->get(), loops );
        if ( result < 0 ) {
            ERROR_LOG( SDL_GetError() );
            return;
        }
        music = std::move( track );
    }
} // namespace

namespace Audio {
    void Init()
    {
        const std::lock_guard<std::recursive_mutex> lock( mutex );

        if ( SDL_WasInit( SDL_INIT_AUDIO ) == 0 ) {
            ERROR_LOG( "The audio subsystem was not initialized." );
            valid = false;
            return;
        }

        // A decoder that is missing only disables its own format.
        Mix_Init( MIX_INIT_MOD | MIX_INIT_MP3 | MIX_INIT_OGG );

        if ( Mix_OpenAudio( 22050, AUDIO_S16LSB, 2, 2048 ) != 0 ) {
            ERROR_LOG( SDL_GetError() );
            valid = false;
            return;
        }
        valid = true;
    }

    void Quit()
    {
        const std::lock_guard<std::recursive_mutex> lock( mutex );

        if ( !valid || SDL_WasInit( SDL_INIT_AUDIO ) == 0 ) {
            return;
        }

        Music::Stop();
        Mixer::Stop( -1 );
        valid = false;
        Mix_CloseAudio();
        Mix_Quit();
    }

    bool isValid()
    {
        return valid;
    }

    void Mute()
    {
        const std::lock_guard<std::recursive_mutex> lock( mutex );

        if ( muted || !valid ) {
            return;
        }
        muted = true;

        const int count = Mix_AllocateChannels( -1 );
        savedMixerVolumes.resize( static_cast<size_t>( std::max( count, 0 ) ) );
        for ( int channel = 0; channel < count; ++channel ) {
            savedMixerVolumes[static_cast<size_t>( channel )] = Mix_Volume( channel, 0 );
        }
        savedMusicVolume = Mix_VolumeMusic( 0 );
    }

    void Unmute()
    {
        const std::lock_guard<std::recursive_mutex> lock( mutex );

        if ( !muted || !valid ) {
            return;
        }
        muted = false;

        const int count = std::min( static_cast<int>( savedMixerVolumes.size() ), Mix_AllocateChannels( -1 ) );
        for ( int channel = 0; channel < count; ++channel ) {
            Mix_Volume( channel, savedMixerVolumes[static_cast<size_t>( channel )] );
        }
        Mix_VolumeMusic( savedMusicVolume );
    }
} // namespace Audio

namespace Mixer {
    void SetChannels( const int count )
    {
        const std::lock_guard<std::recursive_mutex> lock( mutex );

        if ( !valid ) {
            return;
        }

        const int obtained = Mix_AllocateChannels( count );
        if ( obtained != 0 ) {
            Mix_ReserveChannels( 1 );
        }

        if ( muted ) {
            // New channels stay silent until Audio::Unmute gives them full volume.
            savedMixerVolumes.resize( static_cast<size_t>( std::max( obtained, 0 ) ), MaxVolume() );
            Mix_Volume( -1, 0 );
        }
    }

    int getChannelCount()
    {
        return valid ? Mix_AllocateChannels( -1 ) : 0;
    }

    int MaxVolume()
    {
        return MIX_MAX_VOLUME;
    }

    int Play( const std::string & file, const int channel, const bool loop )
    {
        const std::lock_guard<std::recursive_mutex> lock( mutex );

        if ( !valid ) {
            return -1;
        }

        Mix_Chunk * chunk = LoadWAV( SDL_RWFromFile( System::FileNameToUTF8( file ).c_str(), "rb" ) );
        if ( chunk == nullptr ) {
            return -1;
        }
        return PlayChunk( chunk, channel, loop );
    }

    int Play( const uint8_t * data, const uint32_t size, const int channel, const bool loop )
    {
        const std::lock_guard<std::recursive_mutex> lock( mutex );

        if ( !valid || data == nullptr ) {
            return -1;
        }

        // The library measures memory streams with an int.
        SDL_RWops * stream = nullptr;
        if ( size <= static_cast<uint32_t>( INT_MAX ) ) {
            stream = SDL_RWFromConstMem( data, static_cast<int>( size ) );
        }
        else {
            SDL_SetError( "WAV data of %u bytes is too large", static_cast<unsigned>( size ) );
        }

        Mix_Chunk * chunk = LoadWAV( stream );
        if ( chunk == nullptr ) {
            return -1;
        }
        return PlayChunk( chunk, channel, loop );
    }

    int Play( const uint8_t * data, const uint32_t size, const int channel, const bool loop, uint64_t & endCount )
    {
        // One hold of the lock: no other caller can halt the new sound before its count is read.
        const std::lock_guard<std::recursive_mutex> lock( mutex );

        const int used = Play( data, size, channel, loop );
        endCount = endsOf( used );
        return used;
    }

    uint64_t getChannelEnds( const int channel )
    {
        const std::lock_guard<std::recursive_mutex> lock( mutex );

        return endsOf( channel );
    }

    int Volume( const int channel, const int volume )
    {
        const std::lock_guard<std::recursive_mutex> lock( mutex );

        if ( !valid || !isChannelOrAll( channel ) ) {
            return 0;
        }

        const int capped = std::min( volume, MaxVolume() );

        if ( !muted ) {
            return Mix_Volume( channel, capped );
        }

        // While muted the library's volumes all stay 0; only the saved ones change.
        if ( channel >= 0 ) {
            if ( static_cast<size_t>( channel ) >= savedMixerVolumes.size() ) {
                return 0;
            }
            int & saved = savedMixerVolumes[static_cast<size_t>( channel )];
            const int previous = saved;
            if ( volume >= 0 ) {
                saved = capped;
            }
            return previous;
        }

        if ( savedMixerVolumes.empty() ) {
            return 0;
        }
        int64_t sum = 0;
        for ( const int saved : savedMixerVolumes ) {
            sum += saved;
        }
        const int average = static_cast<int>( sum / static_cast<int64_t>( savedMixerVolumes.size() ) );
        if ( volume >= 0 ) {
            std::fill( savedMixerVolumes.begin(), savedMixerVolumes.end(), capped );
        }
        return average;
    }

    void Pause( const int channel )
    {
        const std::lock_guard<std::recursive_mutex> lock( mutex );

        if ( valid && isChannelOrAll( channel ) ) {
            Mix_Pause( channel );
        }
    }

    void Resume( const int channel )
    {
        const std::lock_guard<std::recursive_mutex> lock( mutex );

        if ( valid && isChannelOrAll( channel ) ) {
            Mix_Resume( channel );
        }
    }

    void Stop( const int channel )
    {
        const std::lock_guard<std::recursive_mutex> lock( mutex );

        if ( valid && isChannelOrAll( channel ) ) {
            Mix_HaltChannel( channel );
        }
    }

    bool isPlaying( const int channel )
    {
        const std::lock_guard<std::recursive_mutex> lock( mutex );

        return valid && isChannelOrAll( channel ) && Mix_Playing( channel ) > 0;
    }
} // namespace Mixer

namespace Music {
    void Play( const std::vector<uint8_t> & data, const bool loop )
    {
        const std::lock_guard<std::recursive_mutex> lock( mutex );

        if ( !valid || data.empty() ) {
            return;
        }

        // The current track plays on until the new one has loaded.
        std::unique_ptr<MusicTrack> track = MusicTrack::fromMemory( data );
        if ( !track ) {
            ERROR_LOG( SDL_GetError() );
            return;
        }
        PlayMusic( std::move( track ), loop );
    }

    void Play( const std::string & file, const bool loop )
    {
        const std::lock_guard<std::recursive_mutex> lock( mutex );

        if ( !valid ) {
            return;
        }

        std::unique_ptr<MusicTrack> track = MusicTrack::fromFile( System::FileNameToUTF8( file ) );
        if ( !track ) {
            ERROR_LOG( SDL_GetError() );
            return;
        }
        PlayMusic( std::move( track ), loop );
    }

    void SetFadeIn( const int milliseconds )
    {
        const std::lock_guard<std::recursive_mutex> lock( mutex );

        musicFadeIn = milliseconds;
    }

    int Volume( const int volume )
    {
        const std::lock_guard<std::recursive_mutex> lock( mutex );

        if ( !valid ) {
            return 0;
        }

        const int capped = std::min( volume, Mixer::MaxVolume() );

        if ( !muted ) {
            return Mix_VolumeMusic( capped );
        }

        const int previous = savedMusicVolume;
        if ( volume >= 0 ) {
            savedMusicVolume = capped;
        }
        return previous;
    }

    void Stop()
    {
        const std::lock_guard<std::recursive_mutex> lock( mutex );

        if ( music ) {
            Mix_HaltMusic();
            music.reset();
        }
    }

    bool isPlaying()
    {
        const std::lock_guard<std::recursive_mutex> lock( mutex );

        return music && Mix_PlayingMusic() != 0;
    }
} // namespace Music
