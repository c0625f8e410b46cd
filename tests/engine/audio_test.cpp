/*
 * Drives the Audio, Mixer and Music functions against the real SDL_mixer library, by default on
 * SDL's dummy driver, and checks both what they return and what the library holds afterwards.
 * Wrappers bearing the library's own function names sit between the two and count calls that carry
 * a channel below -1. The AudioDevice fixture opens a 16-channel device before a test and closes
 * it again, while error reports are checked by capturing stderr. Sounds can end on the mixing
 * thread at any moment, so tests loop a sound that must stay alive, or poll with waitUntil for one
 * that must end.
 */
#include "audio.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "kit_expect.h"
#include "kit_files.h"
#include "kit_wav.h"

namespace {
    // Calls that would have reached the library with a channel below -1, which it
    // takes for an index into its channel table. The wrappers below stand in for
    // the library's per-channel functions in this test program: they count such
    // calls instead of passing them on, and pass every other call through.
    std::atomic<int> callsBelowChannelMinusOne{ 0 };

    // RTLD_NEXT makes dlsym search only the objects loaded after this one, so a wrapper finds the
    // library's definition and not itself. A plain lookup by name could return the wrapper and
    // recurse without end. The result is null when no later object defines the name, so SDL_mixer
    // has to be linked as a shared library.
    template <typename Function>
    Function libraryFunction( const char * name )
    {
        return reinterpret_cast<Function>( dlsym( RTLD_NEXT, name ) );
    }

    // Decides for a wrapper whether the real function may be called, and counts the refusal when
    // it may not. Channel -1 passes because the library reads it as "all channels"; -2 is the
    // first value refused.
    bool passOn( const int channel )
    {
        if ( channel < -1 ) {
            ++callsBelowChannelMinusOne;
            return false;
        }
        return true;
    }
} // namespace

extern "C" {
// These definitions take the place of the library's because the program's own symbols are found
// first. Name, C linkage and signature must match the declarations in SDL_mixer.h exactly.
int SDLCALL Mix_Volume( int channel, int volume )
{
    // A function-local static is looked up on the first call, and C++ makes that initialization
    // safe when two threads arrive together, as can happen in the test that shares the mixer
    // between threads.
    static const auto real = libraryFunction<int ( * )( int, int )>( "Mix_Volume" );
    // The 0 for a refused call equals what the tests expect from the module itself for such a
    // channel. The return value therefore cannot tell the two apart; only the counter can.
    return passOn( channel ) ? real( channel, volume ) : 0;
}

void SDLCALL Mix_Pause( int channel )
{
    static const auto real = libraryFunction<void ( * )( int )>( "Mix_Pause" );
    if ( passOn( channel ) ) {
        real( channel );
    }
}

void SDLCALL Mix_Resume( int channel )
{
    static const auto real = libraryFunction<void ( * )( int )>( "Mix_Resume" );
    if ( passOn( channel ) ) {
        real( channel );
    }
}

int SDLCALL Mix_HaltChannel( int channel )
{
    static const auto real = libraryFunction<int ( * )( int )>( "Mix_HaltChannel" );
    return passOn( channel ) ? real( channel ) : 0;
}

int SDLCALL Mix_Playing( int channel )
{
    static const auto real = libraryFunction<int ( * )( int )>( "Mix_Playing" );
    return passOn( channel ) ? real( channel ) : 0;
}
}

namespace {
    using Clock = std::chrono::steady_clock;

    // A tone in the device's own format unless told otherwise.
    std::vector<uint8_t> tone( const uint32_t milliseconds, const kit::WavFormat & format = { 2, 16, 22050 } )
    {
        // The length is asked for in time but built in frames, so it depends on the sample rate:
        // 500 ms at 22050 Hz is 11025 frames.
        return kit::toneWav( format, format.framesFor( milliseconds ) );
    }

    int play( const std::vector<uint8_t> & wav, const int channel, const bool loop = false )
    {
        return Mixer::Play( wav.data(), static_cast<uint32_t>( wav.size() ), channel, loop );
    }

    using kit::waitUntil;

    void mixFor( const int milliseconds )
    {
        std::this_thread::sleep_for( std::chrono::milliseconds( milliseconds ) );
    }

    // What the library itself holds, read past the module's bookkeeping.
    int libraryVolume( const int channel )
    {
        // A negative volume makes the library report without changing anything. The call goes
        // through the wrapper above, which passes it on for channels from -1 up.
        return Mix_Volume( channel, -1 );
    }

    int libraryMusicVolume()
    {
        return Mix_VolumeMusic( -1 );
    }

    // Matches from the tag onward, so whatever the logger writes before the colon does not matter.
    // The colon after the function name keeps "Play" from matching a "PlayChunk" line, and an
    // empty message accepts any text.
    bool hasErrorLine( const std::string & captured, const std::string & function, const std::string & message = "" )
    {
        return captured.find( ": [ERROR]\t" + function + ":  " + message ) != std::string::npos;
    }

    // Counts newlines, not pieces of text: an empty capture gives 0, and a last line without a
    // newline is not counted.
    size_t lineCount( const std::string & text )
    {
        return static_cast<size_t>( std::count( text.begin(), text.end(), '\n' ) );
    }

    // The real device on SDL's dummy driver, set up with the channels the program
    // uses. Mute and fade-in outlive a device, so every test starts and ends
    // without them.
    class AudioDevice : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Must come before the subsystem starts, since SDL picks its driver then. The last
            // argument 0 keeps a driver that the environment already names.
            SDL_setenv( "SDL_AUDIODRIVER", "dummy", 0 );
            ASSERT_EQ( SDL_InitSubSystem( SDL_INIT_AUDIO ), 0 ) << SDL_GetError();
            // Init needs the audio subsystem running already; without it, it only logs an error,
            // as the test without a device shows.
            Audio::Init();
            ASSERT_TRUE( Audio::isValid() );
            Mixer::SetChannels( 16 );
            Music::SetFadeIn( 0 );
            // The library marks a paused channel with the tick count of the pause, so a
            // pause within the first millisecond of SDL's clock would pause nothing.
            ASSERT_TRUE( waitUntil( [] { return SDL_GetTicks() > 0; } ) );
        }

        // Also runs after tests that called Audio::Quit themselves, so Unmute and a second Quit
        // have to be harmless without a device. The device is closed before the subsystem under
        // it, and stopping the subsystem lets the test without a device find it down.
        void TearDown() override
        {
            Audio::Unmute();
            Music::SetFadeIn( 0 );
            Audio::Quit();
            SDL_QuitSubSystem( SDL_INIT_AUDIO );
        }
    };
} // namespace

TEST( KitWav, EveryFormatReadsBackThroughSdl )
{
    struct Case
    {
        kit::WavFormat format;
        uint32_t frames;
    };
    const Case cases[] = {
        { { 1, 8, 8000 }, 801 }, // odd data size: the RIFF pad byte follows
        { { 1, 16, 11025 }, 1000 }, { { 2, 8, 22050 }, 3 }, { { 2, 16, 44100 }, 44100 }, { { 1, 16, 22050 }, 0 },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( testing::Message() << c.format.channels << " ch, " << c.format.bitsPerSample << " bit, " << c.format.sampleRate
                                         << " Hz, " << c.frames << " frames" );
        const std::vector<uint8_t> wav = kit::toneWav( c.format, c.frames );
        // For the first case 801 frames of one byte make 801 data bytes. The size is odd, so one
        // pad byte follows and the whole is 44 + 801 + 1 = 846 bytes.
        const uint32_t dataSize = c.frames * c.format.bytesPerFrame();
        EXPECT_EQ( wav.size(), 44u + dataSize + dataSize % 2 );

        SDL_AudioSpec spec{};
        Uint8 * samples = nullptr;
        Uint32 length = 0;
        // The argument 1 hands the stream to SDL, which closes it whether or not the load
        // succeeds. The sample buffer is separate and has to go back through SDL_FreeWAV.
        ASSERT_NE( SDL_LoadWAV_RW( SDL_RWFromConstMem( wav.data(), static_cast<int>( wav.size() ) ), 1, &spec, &samples, &length ),
                   nullptr )
            << SDL_GetError();
        EXPECT_EQ( spec.freq, static_cast<int>( c.format.sampleRate ) );
        EXPECT_EQ( spec.channels, c.format.channels );
        EXPECT_EQ( spec.format, c.format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB );
        // The reported length leaves out the pad byte: 801, not 802, in the first case.
        EXPECT_EQ( length, dataSize );
        // The square wave starts high on every channel.
        if ( length > 0 ) {
            if ( c.format.bitsPerSample == 8 ) {
                // Unsigned 8-bit silence is 128, so 160 is 32 above it, a quarter of full scale.
                // That is the same level as 8192 out of 32768 in the 16-bit formats.
                EXPECT_EQ( samples[0], 160 );
            }
            else {
                // Joins two little-endian bytes, low byte first: 0x00 and 0x20 give 0x2000, which
                // is 8192.
                EXPECT_EQ( samples[0] | ( samples[1] << 8 ), 8192 );
            }
            // Compares the first byte of the last frame with the first byte of that frame's last
            // channel. In 16-bit stereo these lie 4 and 2 bytes before the end; in mono both are
            // the same byte.
            EXPECT_EQ( samples[length - c.format.bytesPerFrame()], samples[length - c.format.bytesPerFrame() / c.format.channels] );
        }
        SDL_FreeWAV( samples );
    }
}

TEST( AudioWithoutDevice, EveryCallIsANoOpWhenTheAudioSubsystemDoesNotRun )
{
    // The test means nothing if an earlier one left the subsystem running, so it stops here in
    // that case.
    ASSERT_EQ( SDL_WasInit( SDL_INIT_AUDIO ), 0u );
    const std::vector<uint8_t> wav = tone( 500 );

    testing::internal::CaptureStderr();
    Audio::Init();
    Mixer::SetChannels( 16 );
    Audio::Mute();
    const int fromMemory = play( wav, -1 );
    const int fromFile = Mixer::Play( "sound.wav", -1, false );
    const int channelVolume = Mixer::Volume( -1, 64 );
    const int musicVolume = Music::Volume( 64 );
    Music::Play( wav, true );
    Audio::Unmute();
    Audio::Quit();
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_TRUE( hasErrorLine( errors, "Init", "The audio subsystem was not initialized.\n" ) ) << errors;
    // The one line allowed is Init's own, so the refused sounds, music, volumes and mutes after it
    // must fail silently.
    EXPECT_EQ( lineCount( errors ), 1u ) << errors;
    EXPECT_FALSE( Audio::isValid() );
    EXPECT_EQ( fromMemory, -1 );
    EXPECT_EQ( fromFile, -1 );
    EXPECT_EQ( Mixer::getChannelCount(), 0 );
    EXPECT_EQ( channelVolume, 0 );
    EXPECT_EQ( musicVolume, 0 );
    EXPECT_FALSE( Mixer::isPlaying( -1 ) );
    EXPECT_FALSE( Music::isPlaying() );
    EXPECT_EQ( Mixer::MaxVolume(), 128 );
}

TEST_F( AudioDevice, OpensStereo16BitAt22050HzAndClosesOnQuit )
{
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_NE( Mix_QuerySpec( &rate, &format, &channels ), 0 );
    EXPECT_EQ( rate, 22050 );
    EXPECT_EQ( format, AUDIO_S16LSB );
    EXPECT_EQ( channels, 2 );
    EXPECT_EQ( Mixer::getChannelCount(), 16 );

    Audio::Quit();
    EXPECT_FALSE( Audio::isValid() );
    // Mix_QuerySpec returns 0 when no device is open, which shows that Quit closed the library's
    // device and did not merely clear the module's own flag.
    EXPECT_EQ( Mix_QuerySpec( &rate, &format, &channels ), 0 );
    EXPECT_EQ( Mixer::getChannelCount(), 0 );

    // The device opens again in the same run.
    Audio::Init();
    EXPECT_TRUE( Audio::isValid() );
}

TEST_F( AudioDevice, FifteenSoundsFillTheFreeChannelsAndTheSixteenthFails )
{
    // Endless sounds: none frees its channel however long the test takes.
    const std::vector<uint8_t> wav = tone( 500 );

    // A set, because the order in which channels are handed out is not checked here. A channel
    // given out twice would leave it with fewer than 15 entries.
    std::set<int> used;
    for ( int i = 0; i < 15; ++i ) {
        const int channel = play( wav, -1, true );
        EXPECT_TRUE( Mixer::isPlaying( channel ) ) << channel;
        used.insert( channel );
    }
    std::set<int> expected;
    for ( int channel = 1; channel <= 15; ++channel ) {
        expected.insert( channel );
    }
    EXPECT_EQ( used, expected ) << "channel 0 is reserved";

    testing::internal::CaptureStderr();
    EXPECT_EQ( play( wav, -1, true ), -1 );
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE( hasErrorLine( errors, "PlayChunk", "No free channels available" ) ) << errors;

    // Only a caller that names the reserved channel gets it.
    EXPECT_EQ( play( wav, 0, true ), 0 );

    Mixer::Stop( -1 );
    EXPECT_FALSE( Mixer::isPlaying( -1 ) );
    // With all channels free again the search starts over at 1, which also shows that channel 0
    // stays reserved after it has been used by name.
    EXPECT_EQ( play( wav, -1, true ), 1 );
}

TEST_F( AudioDevice, AChannelTheMixerDoesNotHaveIsRefused )
{
    // The library alone would answer 16 or 99 as if the sound played there.
    const std::vector<uint8_t> wav = tone( 500 );
    // With channels 0 to 15 open, 16 is the first one past the end, 99 lies far past it, and -2
    // lies just below the value that asks for any free channel.
    for ( const int channel : { 16, 99, -2 } ) {
        SCOPED_TRACE( channel );
        testing::internal::CaptureStderr();
        EXPECT_EQ( play( wav, channel ), -1 );
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_TRUE( hasErrorLine( errors, "PlayChunk" ) ) << errors;
    }
    EXPECT_FALSE( Mixer::isPlaying( -1 ) );
}

TEST_F( AudioDevice, ChannelsBelowMinusOneNeverReachTheLibrary )
{
    const std::vector<uint8_t> wav = tone( 500 );
    // Channel 4 plays at a known volume as a witness: a call that was wrongly widened to all
    // channels would stop it, pause it or change its volume.
    ASSERT_EQ( play( wav, 4, true ), 4 );
    Mixer::Volume( -1, 100 );
    // The counter is shared by the whole program, so calls counted before this point must not
    // weigh on the check below.
    callsBelowChannelMinusOne = 0;

    for ( const int channel : { -2, -17, INT_MIN } ) {
        SCOPED_TRACE( channel );
        EXPECT_EQ( Mixer::Volume( channel, 20 ), 0 );
        EXPECT_EQ( Mixer::Volume( channel, -1 ), 0 );
        Mixer::Pause( channel );
        Mixer::Resume( channel );
        EXPECT_FALSE( Mixer::isPlaying( channel ) );
        Mixer::Stop( channel );
    }
    EXPECT_EQ( callsBelowChannelMinusOne, 0 );
    EXPECT_TRUE( Mixer::isPlaying( 4 ) );
    EXPECT_EQ( Mix_Paused( 4 ), 0 );
    EXPECT_EQ( libraryVolume( 4 ), 100 );

    // Nor is such a channel taken for "every channel" while muted.
    Audio::Mute();
    // Muted requests work on saved volumes and not on the library, so the counter would miss a
    // mistake here. It would show after Unmute instead, as 20 in place of 100 on channels 4 and 9.
    EXPECT_EQ( Mixer::Volume( -2, 20 ), 0 );
    Audio::Unmute();
    EXPECT_EQ( libraryVolume( 4 ), 100 );
    EXPECT_EQ( libraryVolume( 9 ), 100 );
}

TEST_F( AudioDevice, EveryEndOfASoundIsCountedOnItsChannel )
{
    const std::vector<uint8_t> shortSound = tone( 40 );
    const std::vector<uint8_t> longSound = tone( 500 );

    // Each case ends the sound on channel 6 in its own way, while channel 7 stays idle and must
    // not be counted, even when all channels are stopped.
    struct Case
    {
        const char * name;
        std::function<void()> end;
    };
    const Case cases[] = {
        { "stopped", [] { Mixer::Stop( 6 ); } },
        { "every channel stopped", [] { Mixer::Stop( -1 ); } },
        { "another sound started on the busy channel", [&] { ASSERT_EQ( play( longSound, 6 ), 6 ); } },
        { "a paused sound stopped",
          [] {
              Mixer::Pause( 6 );
              Mixer::Stop( 6 );
          } },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        uint64_t atStart = 0;
        // This overload also hands back the channel's end count as the sound starts. A caller can
        // keep that number and later tell that its sound is over from a higher count, even if
        // another sound now plays there.
        ASSERT_EQ( Mixer::Play( longSound.data(), static_cast<uint32_t>( longSound.size() ), 6, true, atStart ), 6 );
        EXPECT_EQ( Mixer::getChannelEnds( 6 ), atStart );
        const uint64_t otherChannel = Mixer::getChannelEnds( 7 );

        // An ASSERT inside a case leaves only the lambda, so the checks that follow still run.
        c.end();
        EXPECT_GT( Mixer::getChannelEnds( 6 ), atStart );
        EXPECT_EQ( Mixer::getChannelEnds( 7 ), otherChannel );
        // The case that starts another sound leaves it playing; stopping it lets the next case
        // begin on a free channel.
        Mixer::Stop( 6 );
    }

    {
        SCOPED_TRACE( "a sound that played out" );
        const uint64_t before = Mixer::getChannelEnds( 8 );
        ASSERT_EQ( play( shortSound, 8 ), 8 );
        // The count is raised once the mixer has run through the 40 ms, not when Play returns,
        // hence the polling.
        EXPECT_TRUE( waitUntil( [before] { return Mixer::getChannelEnds( 8 ) > before; } ) );
    }
    {
        SCOPED_TRACE( "halting a free channel ends nothing" );
        const uint64_t before = Mixer::getChannelEnds( 9 );
        Mixer::Stop( 9 );
        EXPECT_EQ( Mixer::getChannelEnds( 9 ), before );
    }
}

TEST_F( AudioDevice, SoundsPlayFromFileAndMemoryInEveryPcmFormat )
{
    const kit::TempDir dir;
    const kit::WavFormat formats[] = { { 1, 8, 11025 }, { 2, 8, 8000 }, { 1, 16, 44100 }, { 2, 16, 22050 } };

    for ( const kit::WavFormat & format : formats ) {
        SCOPED_TRACE( testing::Message() << format.channels << " ch, " << format.bitsPerSample << " bit, " << format.sampleRate << " Hz" );
        const std::vector<uint8_t> wav = tone( 2000, format );

        // Endless, so that no channel is free again before the test looks.
        const int fromMemory = play( wav, -1, true );
        EXPECT_GE( fromMemory, 1 );
        EXPECT_TRUE( Mixer::isPlaying( fromMemory ) );

        const std::string path = dir.file( "sound.wav" );
        ASSERT_TRUE( kit::writeFile( path, wav ) );
        const int fromFile = Mixer::Play( path, -1, true );
        EXPECT_GE( fromFile, 1 );
        EXPECT_NE( fromFile, fromMemory );
        EXPECT_TRUE( Mixer::isPlaying( fromFile ) );
    }
}

TEST_F( AudioDevice, TheCallerMayReleaseTheWavBytesAtOnce )
{
    const std::vector<uint8_t> original = tone( 300 );
    auto wav = std::make_unique<std::vector<uint8_t>>( original );
    const int channel = play( *wav, 3, true );
    ASSERT_EQ( channel, 3 );
    // Overwriting before the release matters: freed memory may keep its old contents for a while,
    // and a borrowed pointer could then still pass the comparison below.
    std::fill( wav->begin(), wav->end(), uint8_t{ 0xFF } );
    wav.reset();

    // Mixing goes on over the module's own copy, in the device's format already.
    EXPECT_TRUE( Mixer::isPlaying( 3 ) );
    const Mix_Chunk * chunk = Mix_GetChunk( 3 );
    ASSERT_NE( chunk, nullptr );
    // The tone already has the device's format, so no conversion changes its size. 300 ms is 6615
    // frames of 4 bytes, or 26460 bytes, which is the file without its 44 header bytes.
    ASSERT_EQ( chunk->alen, original.size() - 44 );
    EXPECT_TRUE( std::equal( chunk->abuf, chunk->abuf + chunk->alen, original.begin() + 44 ) );
    Mixer::Stop( 3 );
    EXPECT_FALSE( Mixer::isPlaying( 3 ) );
}

TEST_F( AudioDevice, UnreadableSoundsFailWithOneLoadWavLine )
{
    const kit::TempDir dir;
    const std::vector<uint8_t> garbage = kit::bytes( "This is not a WAV file of any kind, only some text." );
    std::vector<uint8_t> truncated = tone( 100 );
    // 30 bytes end inside the 44-byte header, so the sample data is never reached.
    truncated.resize( 30 );
    ASSERT_TRUE( kit::writeFile( dir.file( "garbage.wav" ), garbage ) );

    struct Case
    {
        const char * name;
        std::function<int()> play;
    };
    const Case cases[] = {
        { "missing file", [&] { return Mixer::Play( dir.file( "missing.wav" ), -1, false ); } },
        { "garbage file", [&] { return Mixer::Play( dir.file( "garbage.wav" ), -1, false ); } },
        { "garbage bytes", [&] { return play( garbage, -1 ); } },
        { "header cut short", [&] { return play( truncated, -1 ); } },
        { "no bytes", [&] { return Mixer::Play( garbage.data(), 0, -1, false ); } },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        // GoogleTest allows one stderr capture at a time, so each case must collect its own before
        // the next one starts.
        testing::internal::CaptureStderr();
        EXPECT_EQ( c.play(), -1 );
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_TRUE( hasErrorLine( errors, "LoadWAV" ) ) << errors;
        EXPECT_EQ( lineCount( errors ), 1u ) << errors;
    }

    // A null pointer is kept apart from the cases because only the result is checked, not what is
    // logged.
    EXPECT_EQ( Mixer::Play( nullptr, 100, -1, false ), -1 );
    EXPECT_FALSE( Mixer::isPlaying( -1 ) );
}

TEST_F( AudioDevice, ChunksAreFreedOnceWhenTheirChannelEndsOrIsHalted )
{
    // The sanitizers watch this test: a chunk freed twice, freed while mixed or
    // never freed fails the run, and a callback that re-enters itself overflows the stack.
    const std::vector<uint8_t> shortSound = tone( 40 );
    const std::vector<uint8_t> longSound = tone( 5000 );

    {
        SCOPED_TRACE( "sounds that end by themselves on the mixing thread" );
        // Ten sounds fit in the 15 free channels, so each start succeeds even if none has ended
        // yet.
        for ( int i = 0; i < 10; ++i ) {
            EXPECT_GE( play( shortSound, -1 ), 1 );
        }
        EXPECT_TRUE( waitUntil( [] { return !Mixer::isPlaying( -1 ); } ) );
    }
    {
        SCOPED_TRACE( "a halted channel" );
        ASSERT_EQ( play( longSound, 5, true ), 5 );
        Mixer::Stop( 5 );
        EXPECT_FALSE( Mixer::isPlaying( 5 ) );
        // Halting a channel that already ended frees nothing a second time.
        Mixer::Stop( 5 );
    }
    {
        SCOPED_TRACE( "a busy channel given a new sound" );
        ASSERT_EQ( play( longSound, 7, true ), 7 );
        // The second sound takes over the channel, so the first one's chunk has to be released
        // while the new one must stay alive.
        ASSERT_EQ( play( longSound, 7, true ), 7 );
        EXPECT_TRUE( Mixer::isPlaying( 7 ) );
    }
    {
        SCOPED_TRACE( "channels dropped by a smaller channel count" );
        for ( int channel = 10; channel < 16; ++channel ) {
            ASSERT_EQ( play( longSound, channel, true ), channel );
        }
        // Keeps channels 0 to 7. The six sounds on 10 to 15 are cut off with their channels, while
        // the one on 7 from the block above plays on.
        Mixer::SetChannels( 8 );
        EXPECT_EQ( Mixer::getChannelCount(), 8 );
        EXPECT_TRUE( Mixer::isPlaying( 7 ) );
    }
    {
        SCOPED_TRACE( "a paused sound halted by Quit" );
        ASSERT_EQ( play( longSound, 2, true ), 2 );
        // A paused sound never reaches its end by itself, so only the halt during Quit can release
        // its chunk.
        Mixer::Pause( 2 );
        Audio::Quit();
        EXPECT_FALSE( Mixer::isPlaying( -1 ) );
    }
}

namespace {
    // Counts the times the mixer mixes channel 4: an effect runs on every buffer
    // the channel contributes, and never while it is paused.
    std::atomic<int> mixesOfChannelFour{ 0 };

    // Runs on SDL's audio thread while the test reads the count on its own, which is why the
    // counter is atomic.
    void SDLCALL countMix( int /*channel*/, void * /*stream*/, int /*length*/, void * /*data*/ )
    {
        ++mixesOfChannelFour;
    }
} // namespace

TEST_F( AudioDevice, PauseAndResumeKeepTheSoundOnItsChannel )
{
    // Endless, so that only the pause can keep it from being mixed.
    const std::vector<uint8_t> wav = tone( 300 );
    ASSERT_EQ( play( wav, 4, true ), 4 );
    // Registered after the sound has started, because an effect belongs to the sound on the
    // channel and the library drops it when that sound ends.
    ASSERT_NE( Mix_RegisterEffect( 4, countMix, nullptr, nullptr ), 0 ) << SDL_GetError();
    Mixer::Pause( 4 );
    // Read after the pause, so that buffers mixed between the registration and the pause are not
    // held against it.
    const int mixesWhenPaused = mixesOfChannelFour;

    // A paused channel still counts as playing, is not handed out again and is not mixed.
    mixFor( 300 );
    // The 300 ms above cover about three mixing buffers of 93 ms, so a channel that was still
    // mixed would have raised the count by now.
    EXPECT_TRUE( Mixer::isPlaying( 4 ) );
    EXPECT_EQ( Mix_Paused( 4 ), 1 );
    EXPECT_EQ( mixesOfChannelFour, mixesWhenPaused );
    EXPECT_NE( play( wav, -1 ), 4 );

    Mixer::Resume( -1 );
    EXPECT_EQ( Mix_Paused( 4 ), 0 );
    EXPECT_TRUE( waitUntil( [mixesWhenPaused] { return mixesOfChannelFour > mixesWhenPaused; } ) );
}

TEST_F( AudioDevice, ChannelVolumeIsCappedAndANegativeVolumeOnlyReads )
{
    struct Case
    {
        int channel;
        int volume;
        int previous;
        int after; // the library's volume of channel 3 afterwards
    };
    // The rows depend on their order, because each starts from the volumes the one before left
    // behind. The 64 written by the second row is what the third and fourth read and what the
    // fifth returns as previous.
    const Case cases[] = {
        { 3, 200, 128, 128 },                    // capped at the maximum
        { 3, 64, 128, 64 },   { 3, -1, 64, 64 }, // reads only
        { 3, -50, 64, 64 },                      // no lower bound: any negative volume reads
        { 3, 0, 64, 0 },      { -1, 40, 7, 40 }, // all channels; the result is their truncated average
        { -1, -1, 40, 40 },   { 16, 90, 0, 40 }, // a channel the mixer does not have
    };

    for ( int channel = 0; channel < 16; ++channel ) {
        // Set through the library directly, so that the starting volumes do not depend on the
        // function under test.
        Mix_Volume( channel, channel == 3 ? 128 : 8 );
    }
    // The first all-channel case averages 15 channels at 8 and channel 3 at 0: 120 / 16.
    for ( const Case & c : cases ) {
        SCOPED_TRACE( testing::Message() << "Volume( " << c.channel << ", " << c.volume << " )" );
        EXPECT_EQ( Mixer::Volume( c.channel, c.volume ), c.previous );
        EXPECT_EQ( libraryVolume( 3 ), c.after );
    }
    // Channel 0 started at 8, so 40 here shows that the all-channel row reached more than channel
    // 3, and that the request for channel 16 changed nothing.
    EXPECT_EQ( libraryVolume( 0 ), 40 );
}

TEST_F( AudioDevice, MusicVolumeIsCappedAndANegativeVolumeOnlyReads )
{
    Mix_VolumeMusic( 100 );
    // The result is the volume before the call, and the cap applies to what is stored: 200 returns
    // 100 and leaves 128.
    EXPECT_EQ( Music::Volume( 200 ), 100 );
    EXPECT_EQ( libraryMusicVolume(), 128 );
    EXPECT_EQ( Music::Volume( -1 ), 128 );
    EXPECT_EQ( Music::Volume( 10 ), 128 );
    EXPECT_EQ( libraryMusicVolume(), 10 );
}

TEST_F( AudioDevice, MuteSilencesEverythingAndUnmuteRestoresTheSavedVolumes )
{
    for ( int channel = 0; channel < 16; ++channel ) {
        // A different volume on each channel, from 0 to 120, so that a restore to the wrong
        // channel would show.
        Mixer::Volume( channel, channel * 8 );
    }
    Music::Volume( 100 );

    Audio::Mute();
    for ( int channel = 0; channel < 16; ++channel ) {
        EXPECT_EQ( libraryVolume( channel ), 0 ) << channel;
    }
    EXPECT_EQ( libraryMusicVolume(), 0 );

    // While muted, volume requests read and write the saved values only.
    EXPECT_EQ( Mixer::Volume( 3, 64 ), 24 );
    EXPECT_EQ( Mixer::Volume( 3, -1 ), 64 );
    // Returns the saved 5 * 8 = 40 and stores 300 capped to 128, the same limit as when not muted.
    EXPECT_EQ( Mixer::Volume( 5, 300 ), 40 );
    EXPECT_EQ( Mixer::Volume( 16, 64 ), 0 );
    // Saved 0, 8, .. 120 with 64 and 128 in place of 24 and 40: 1088 / 16.
    EXPECT_EQ( Mixer::Volume( -1, -1 ), 68 );
    EXPECT_EQ( Music::Volume( 50 ), 100 );
    EXPECT_EQ( Music::Volume( -1 ), 50 );
    EXPECT_EQ( libraryVolume( 3 ), 0 );
    EXPECT_EQ( libraryVolume( 5 ), 0 );
    EXPECT_EQ( libraryMusicVolume(), 0 );

    Audio::Unmute();
    EXPECT_EQ( libraryVolume( 3 ), 64 );
    EXPECT_EQ( libraryVolume( 5 ), 128 );
    // Channel 15 was left alone while muted, so it returns to its original 15 * 8 = 120.
    EXPECT_EQ( libraryVolume( 15 ), 120 );
    EXPECT_EQ( libraryMusicVolume(), 50 );
}

TEST_F( AudioDevice, AllChannelVolumeWhileMutedReplacesEverySavedVolume )
{
    Mixer::Volume( -1, 128 );
    Mixer::Volume( 1, 1 );
    Audio::Mute();
    // (15 * 128 + 1) / 16 = 120.06 truncates to 120.
    EXPECT_EQ( Mixer::Volume( -1, 40 ), 120 );
    // The new volume must go into the saved values only; writing it to the library would make the
    // channels audible again.
    EXPECT_EQ( libraryVolume( 1 ), 0 );

    Audio::Unmute();
    for ( int channel = 0; channel < 16; ++channel ) {
        EXPECT_EQ( libraryVolume( channel ), 40 ) << channel;
    }
}

TEST_F( AudioDevice, ASecondMuteKeepsTheFirstSavedVolumes )
{
    Mixer::Volume( 2, 77 );
    Music::Volume( 33 );

    Audio::Mute();
    // Saving again at this point would record the zeros of the first mute, and Unmute would then
    // restore silence.
    Audio::Mute();
    Audio::Unmute();
    EXPECT_EQ( libraryVolume( 2 ), 77 );
    EXPECT_EQ( libraryMusicVolume(), 33 );

    // Unmute without a mute changes nothing.
    Mixer::Volume( 2, 11 );
    // The 77 saved earlier must not come back: with no mute in force, 11 stays.
    Audio::Unmute();
    EXPECT_EQ( libraryVolume( 2 ), 11 );
}

TEST_F( AudioDevice, ChannelsAddedWhileMutedStaySilentUntilUnmute )
{
    Mixer::Volume( -1, 64 );
    Audio::Mute();
    // The library opens new channels at its full volume of 128, so the four added ones have to be
    // silenced at once and their 128 saved for Unmute.
    Mixer::SetChannels( 20 );
    ASSERT_EQ( Mixer::getChannelCount(), 20 );
    for ( int channel = 0; channel < 20; ++channel ) {
        EXPECT_EQ( libraryVolume( channel ), 0 ) << channel;
    }
    EXPECT_EQ( Mixer::Volume( 15, -1 ), 64 );
    EXPECT_EQ( Mixer::Volume( 19, -1 ), 128 );

    Audio::Unmute();
    EXPECT_EQ( libraryVolume( 0 ), 64 );
    EXPECT_EQ( libraryVolume( 15 ), 64 );
    EXPECT_EQ( libraryVolume( 16 ), 128 );
    EXPECT_EQ( libraryVolume( 19 ), 128 );

    // Fewer channels drop the surplus saved volumes.
    Audio::Mute();
    Mixer::SetChannels( 8 );
    EXPECT_EQ( Mixer::Volume( 7, -1 ), 64 );
    // Channel 8 is gone and reads as 0, although it held 64 before. The test ends muted and leaves
    // the Unmute to TearDown.
    EXPECT_EQ( Mixer::Volume( 8, -1 ), 0 );
}

TEST_F( AudioDevice, NoChannelsAtAllIsHarmless )
{
    Audio::Mute();
    Mixer::SetChannels( 0 );
    EXPECT_EQ( Mixer::getChannelCount(), 0 );
    // The average over all channels would divide by zero here. The same call is made again after
    // Unmute because muted and unmuted requests take their volumes from different places.
    EXPECT_EQ( Mixer::Volume( -1, 64 ), 0 );
    Audio::Unmute();

    EXPECT_EQ( Mixer::Volume( -1, 64 ), 0 );
    testing::internal::CaptureStderr();
    EXPECT_EQ( play( tone( 100 ), -1 ), -1 );
    EXPECT_EQ( play( tone( 100 ), 0 ), -1 );
    const std::string errors = testing::internal::GetCapturedStderr();
    // One line for each of the two refused sounds; the volume calls were made before the capture
    // began.
    EXPECT_EQ( lineCount( errors ), 2u ) << errors;

    Mixer::SetChannels( 4 );
    // Of the four new channels 0 is reserved again, so the first sound lands on 1.
    EXPECT_EQ( play( tone( 100 ), -1 ), 1 );
}

TEST_F( AudioDevice, MusicFromMemoryKeepsItsOwnBytesWhilePlaying )
{
    // The WAV decoder reads its stream while the track plays, long after loading.
    auto data = std::make_unique<std::vector<uint8_t>>( tone( 3000 ) );
    // Looped, so that it still plays (and reads its stream again) when the test looks.
    Music::Play( *data, true );
    // The same check as for sounds: the bytes are spoiled before they are freed, so a track that
    // still read them would not pass on leftover memory.
    std::fill( data->begin(), data->end(), uint8_t{ 0xFF } );
    data.reset();

    EXPECT_TRUE( Music::isPlaying() );
    mixFor( 400 );
    EXPECT_TRUE( Music::isPlaying() );
    // Passing null asks the library for the type of the music that is playing now.
    EXPECT_EQ( Mix_GetMusicType( nullptr ), MUS_WAV );
}

TEST_F( AudioDevice, MusicPlaysFromAFile )
{
    const kit::TempDir dir;
    const std::string path = dir.file( "theme.wav" );
    // Mono 8-bit at 11025 Hz differs from the device in channels, sample size and rate, so the
    // track also has to be converted while it plays.
    ASSERT_TRUE( kit::writeFile( path, tone( 2000, { 1, 8, 11025 } ) ) );

    Music::Play( path, true );
    EXPECT_TRUE( Music::isPlaying() );
    mixFor( 200 );
    EXPECT_TRUE( Music::isPlaying() );

    Music::Stop();
    EXPECT_FALSE( Music::isPlaying() );
    // Asks the library as well, since isPlaying alone could be answered from the module's own
    // state.
    EXPECT_EQ( Mix_PlayingMusic(), 0 );
    // Stopping with no track is harmless.
    Music::Stop();
}

TEST_F( AudioDevice, MusicThatCannotLoadKeepsTheCurrentTrackPlaying )
{
    const kit::TempDir dir;
    ASSERT_TRUE( kit::writeFile( dir.file( "noise.ogg" ), kit::bytes( "not music" ) ) );

    // The logs field tells a failed load, which writes one line, from an empty buffer, which is
    // ignored without a word.
    struct Case
    {
        const char * name;
        std::function<void()> play;
        bool logs;
    };
    const Case cases[] = {
        { "undecodable bytes", [] { Music::Play( kit::bytes( "This is plainly not music of any kind." ), true ); }, true },
        { "undecodable file", [&] { Music::Play( dir.file( "noise.ogg" ), true ); }, true },
        { "missing file", [&] { Music::Play( dir.file( "missing.ogg" ), true ); }, true },
        { "no bytes", [] { Music::Play( std::vector<uint8_t>(), true ); }, false },
    };

    // The track that each case must leave alone. It loops, so it cannot run out while the cases
    // are tried.
    Music::Play( tone( 3000 ), true );
    ASSERT_TRUE( Music::isPlaying() );

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        testing::internal::CaptureStderr();
        c.play();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ( hasErrorLine( errors, "Play" ), c.logs ) << errors;
        EXPECT_EQ( lineCount( errors ), c.logs ? 1u : 0u ) << errors;
        // A new track may replace the old one only after it has loaded; stopping the old one first
        // would leave silence here.
        EXPECT_TRUE( Music::isPlaying() );
        EXPECT_EQ( Mix_GetMusicType( nullptr ), MUS_WAV );
    }
}

TEST_F( AudioDevice, ANewTrackReplacesTheCurrentOne )
{
    // The two tracks differ in format, so nothing set up for the first may carry over to the
    // second. The short mixing time that follows lets the second actually be read.
    Music::Play( tone( 3000, { 2, 16, 22050 } ), true );
    Music::Play( tone( 3000, { 1, 8, 8000 } ), true );
    EXPECT_TRUE( Music::isPlaying() );
    mixFor( 200 );
    EXPECT_TRUE( Music::isPlaying() );
}

TEST_F( AudioDevice, FadeInAppliesToTracksStartedAfterIt )
{
    Music::Play( tone( 3000 ), true );
    EXPECT_EQ( Mix_FadingMusic(), MIX_NO_FADING );

    // A fade far longer than the test, so that it is still fading when the test looks.
    Music::SetFadeIn( 600000 );
    EXPECT_EQ( Mix_FadingMusic(), MIX_NO_FADING ) << "a track already playing is left alone";
    Music::Play( tone( 3000 ), true );
    EXPECT_EQ( Mix_FadingMusic(), MIX_FADING_IN );

    // The clock starts before Play, so the measured time covers the whole fade. One buffer less
    // than 900 ms is about 807, which is why the limit below is 800.
    Music::SetFadeIn( 900 );
    const Clock::time_point start = Clock::now();
    Music::Play( tone( 3000 ), true );
    ASSERT_TRUE( waitUntil( [] { return Mix_FadingMusic() == MIX_NO_FADING; } ) );
    // The mixer counts the fade in mixed samples; allow one mixing chunk of 2048 frames (93 ms) of slack.
    EXPECT_GE( Clock::now() - start, std::chrono::milliseconds( 800 ) );
    EXPECT_TRUE( Music::isPlaying() );

    Music::SetFadeIn( 0 );
    Music::Play( tone( 3000 ), true );
    EXPECT_EQ( Mix_FadingMusic(), MIX_NO_FADING );
}

TEST_F( AudioDevice, ATrackPlayedOnceStopsReportingPlayingWhenItEnds )
{
    // Long enough to be still playing when the test looks at once.
    Music::Play( tone( 2000 ), false );
    EXPECT_TRUE( Music::isPlaying() );
    // Relies on waitUntil allowing more time than the track's two seconds.
    EXPECT_TRUE( waitUntil( [] { return !Music::isPlaying(); } ) );

    // Still loaded: the next track replaces it as usual.
    Music::Play( tone( 2000 ), true );
    EXPECT_TRUE( Music::isPlaying() );
}

TEST_F( AudioDevice, QuitStopsMusicAndSoundsAndLaterCallsDoNothing )
{
    const std::vector<uint8_t> wav = tone( 3000 );
    Music::Play( wav, true );
    ASSERT_GE( play( wav, -1, true ), 1 );
    Mixer::Volume( -1, 50 );

    Audio::Quit();
    EXPECT_FALSE( Audio::isValid() );
    EXPECT_FALSE( Music::isPlaying() );
    EXPECT_FALSE( Mixer::isPlaying( -1 ) );

    testing::internal::CaptureStderr();
    EXPECT_EQ( play( wav, -1 ), -1 );
    Music::Play( wav, true );
    EXPECT_EQ( Mixer::Volume( -1, -1 ), 0 );
    EXPECT_EQ( Music::Volume( -1 ), 0 );
    // Without a device this must neither open channels nor log, so the count below stays 0.
    Mixer::SetChannels( 16 );
    Audio::Quit();
    // Later calls must be silent as well as without effect, unlike Init without the subsystem,
    // which reports an error.
    EXPECT_EQ( testing::internal::GetCapturedStderr(), "" );
    EXPECT_FALSE( Music::isPlaying() );
    EXPECT_EQ( Mixer::getChannelCount(), 0 );
}

TEST_F( AudioDevice, TheSoundThreadAndTheMainThreadShareTheMixer )
{
    // The sound thread plays and halts sounds and music while the main thread
    // changes volumes, mutes and stops everything, as focus changes do.
    const std::vector<uint8_t> shortSound = tone( 30 );
    const std::vector<uint8_t> music = tone( 500 );
    std::atomic<bool> done{ false };

    testing::internal::CaptureStderr();
    std::thread soundThread( [&] {
        for ( int i = 0; i < 200; ++i ) {
            // Every seventh sound loops and would hold its channel for good. Those with i also
            // divisible by 3, such as 21, are stopped right below; others, such as 7 and 14, last
            // until the main thread stops all channels.
            const int channel = play( shortSound, -1, i % 7 == 0 );
            // A failed start returns -1, and passing that to Stop would halt all channels instead
            // of one.
            if ( channel > 0 && i % 3 == 0 ) {
                Mixer::Stop( channel );
            }
            if ( i % 25 == 0 ) {
                Music::Play( music, i % 2 == 0 );
            }
            std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
        }
        // A thread SDL did not create releases SDL's per-thread error text itself.
        SDL_TLSCleanup();
        done = true;
    } );

    while ( !done ) {
        // The order fixes the state that is checked at the end. Channel 2 gets 100, then 60 is
        // saved while muted, and Unmute brings back 60 for it and 70 for the music, so each pass
        // ends with the same volumes.
        Mixer::Volume( -1, 100 );
        Audio::Mute();
        Mixer::Volume( 2, 60 );
        Music::Volume( 70 );
        Audio::Unmute();
        Mixer::Stop( -1 );
        std::this_thread::sleep_for( std::chrono::milliseconds( 2 ) );
    }
    // After the join no other thread starts sounds or music, so the stops below are final and the
    // captured log is complete.
    soundThread.join();
    // Only "no free channel" lines may come from sounds started faster than they end.
    const std::string errors = testing::internal::GetCapturedStderr();

    Mixer::Stop( -1 );
    Music::Stop();
    EXPECT_FALSE( Mixer::isPlaying( -1 ) );
    EXPECT_FALSE( Music::isPlaying() );
    EXPECT_EQ( libraryVolume( 2 ), 60 );
    EXPECT_EQ( libraryMusicVolume(), 70 );
    const std::string tag = ": [ERROR]\t";
    const std::string channelsFull = tag + "PlayChunk:  No free channels available";
    size_t unexpected = 0;
    // Looks at each error tag in turn and compares the text that begins there with the one message
    // allowed. Starting the next search at pos + 1 moves past the tag just found, which would
    // otherwise be found again forever.
    for ( size_t pos = errors.find( tag ); pos != std::string::npos; pos = errors.find( tag, pos + 1 ) ) {
        if ( errors.compare( pos, channelsFull.size(), channelsFull ) != 0 ) {
            ++unexpected;
        }
    }
    EXPECT_EQ( unexpected, 0u ) << errors;
}
