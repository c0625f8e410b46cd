/*
 * Checks how sound effects, ambient loops and music travel from archive entries through conversion
 * and caches to SDL_mixer. The SoundData tests call the loaders, the caches and the music file
 * lookup directly and compare the bytes or paths they return. The two fixtures open an audio
 * device and archives, call the play functions, then read the result back from the mixer and from
 * shared state: AGG::wav_cache, AGG::mid_cache, AGG::loop_sounds and the current track id. That
 * state outlives a single call, so tests that run several cases stop the mixer or clear a cache
 * between them.
 */
#include "agg_sound.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "agg.h"
#include "agg_async.h"
#include "audio.h"
#include "game.h"
#include "kit_bytes.h"
#include "kit_dataset.h"
#include "kit_expect.h"
#include "kit_files.h"
#include "kit_m82.h"
#include "kit_sound.h"
#include "m82.h"
#include "mus.h"
#include "tools.h"
#include "xmi.h"
#include "xmi2mid.h"

namespace {
    using Bytes = std::vector<uint8_t>;
    using Clock = std::chrono::steady_clock;

    using kit::waitUntil;

    // The mixer holds our 8-bit mono sounds as 16-bit stereo at the same rate: four
    // bytes per sample. 0 for a channel that plays nothing.
    uint32_t samplesOnChannel( const int channel )
    {
        // This check has to come first: SDL_mixer can still hand out the last chunk of a channel
        // that has stopped, and its length would be mistaken for a playing sound.
        if ( Mix_Playing( channel ) == 0 ) {
            return 0;
        }
        const Mix_Chunk * chunk = Mix_GetChunk( channel );
        return chunk == nullptr ? 0 : chunk->alen / 4;
    }

    // Mix_Playing also counts a paused channel as playing, so a channel listed here may be paused;
    // tests that care ask Mix_Paused as well.
    std::vector<int> playingChannels()
    {
        std::vector<int> channels;
        for ( int channel = 0; channel < Mixer::getChannelCount(); ++channel ) {
            if ( Mix_Playing( channel ) != 0 ) {
                channels.push_back( channel );
            }
        }
        return channels;
    }

    // A stopped loop can leave its slot behind with m82 set to M82::UNKNOWN, so the size of
    // AGG::loop_sounds may exceed the number of loops in use. These are copies and do not follow
    // later changes.
    std::vector<AGG::loop_sound_t> runningLoops()
    {
        std::vector<AGG::loop_sound_t> loops;
        std::copy_if( AGG::loop_sounds.begin(), AGG::loop_sounds.end(), std::back_inserter( loops ),
                      []( const AGG::loop_sound_t & loop ) { return loop.m82 != M82::UNKNOWN; } );
        return loops;
    }

    // Returns null when no slot holds the sound. The pointer leads into AGG::loop_sounds itself,
    // so a later load call may change what it points at; a test that needs the old channel number
    // copies it first.
    const AGG::loop_sound_t * findLoop( const int m82 )
    {
        for ( const AGG::loop_sound_t & loop : AGG::loop_sounds ) {
            if ( loop.m82 == m82 ) {
                return &loop;
            }
        }
        return nullptr;
    }

    // Sound lengths that tell the sounds apart on the mixer's channels; a minute
    // each, so that they play on through a test however busy the machine is.
    const uint32_t blindSamples = kit::m82SamplesFor( 60000 );
    const uint32_t blessSamples = blindSamples + 1000;

    // Gives each loop a length that names it: loop 3 gets 40003 samples, so samplesOnChannel tells
    // which loop a channel holds. That is under two seconds at 22050 Hz, enough for a sound that
    // repeats.
    std::vector<kit::AggEntry> loopEntries( const std::vector<int> & loops )
    {
        std::vector<kit::AggEntry> entries;
        for ( const int index : loops ) {
            entries.push_back( kit::soundEntry( M82::GetLOOP00XX( static_cast<unsigned long>( index ) ),
                                                kit::m82Sound( 40000 + static_cast<uint32_t>( index ) ) ) );
        }
        return entries;
    }

    // The device open, archives holding two sound effects and the loops 0 to 4, the
    // sound state cleared.
    class SoundActions : public testing::Test
    {
    protected:
        // Static, so that the initializer of the archives member can use it and a test can extend
        // the same list before reopening the archives.
        static std::vector<kit::AggEntry> baseEntries()
        {
            std::vector<kit::AggEntry> entries = loopEntries( { 0, 1, 2, 3, 4 } );
            entries.push_back( kit::soundEntry( M82::BLIND, kit::m82Sound( blindSamples ) ) );
            entries.push_back( kit::soundEntry( M82::BLESS, kit::m82Sound( blessSamples ) ) );
            return entries;
        }

        // Members are built in this order and destroyed in reverse, so the device is there before
        // the archives and the sound state, and goes last.
        kit::AudioDevice device;
        kit::SoundArchives archives{ baseEntries() };
        kit::SoundState state;
    };

    // Multiplies before dividing, because the arithmetic is in integers: 50 at sound volume 8
    // gives 400 / 10 = 40, while 8 / 10 on its own would already be 0.
    int loopVolume( const int wanted, const int soundVolume )
    {
        return wanted * soundVolume / 10;
    }
} // namespace

TEST( SoundData, WavImageIsTheStandardHeaderBeforeTheEntryBytes )
{
    const Bytes samples = kit::m82Sound( 1000 );
    const kit::SoundArchives archives( { kit::soundEntry( M82::BLIND, samples ) } );
    const kit::SoundState state;

    Bytes wav;
    AGG::LoadWAV( M82::BLIND, wav );
    // 44 header bytes and 1000 samples of one byte each.
    ASSERT_EQ( wav.size(), 1044u );

    const std::string text( wav.begin(), wav.end() );
    EXPECT_EQ( text.substr( 0, 4 ), "RIFF" );
    // The RIFF size leaves out the tag and the size field themselves: 1044 - 8 = 1036.
    EXPECT_EQ( kit::getLE32( wav, 4 ), 1036u );
    EXPECT_EQ( text.substr( 8, 8 ), "WAVEfmt " );
    EXPECT_EQ( kit::getLE32( wav, 16 ), 16u );
    EXPECT_EQ( kit::getLE16( wav, 20 ), 1 ); // PCM
    EXPECT_EQ( kit::getLE16( wav, 22 ), 1 ); // one channel
    EXPECT_EQ( kit::getLE32( wav, 24 ), 22050u );
    // Bytes per second: 22050 samples of one channel and one byte. The next field, the size of one
    // sample frame, is 1 for the same reason.
    EXPECT_EQ( kit::getLE32( wav, 28 ), 22050u );
    EXPECT_EQ( kit::getLE16( wav, 32 ), 1 );
    EXPECT_EQ( kit::getLE16( wav, 34 ), 8 );
    EXPECT_EQ( text.substr( 36, 4 ), "data" );
    EXPECT_EQ( kit::getLE32( wav, 40 ), 1000u );
    EXPECT_TRUE( std::equal( samples.begin(), samples.end(), wav.begin() + 44 ) );

    // SDL reads it as what the entry is: unsigned 8-bit mono at 22050 Hz.
    SDL_AudioSpec spec{};
    Uint8 * buffer = nullptr;
    Uint32 length = 0;
    // The 1 lets SDL close the memory stream, while the decoded buffer stays with the caller until
    // SDL_FreeWAV. The stream reads straight from wav, which must stay unchanged during the call.
    ASSERT_NE( SDL_LoadWAV_RW( SDL_RWFromConstMem( wav.data(), static_cast<int>( wav.size() ) ), 1, &spec, &buffer, &length ), nullptr )
        << SDL_GetError();
    EXPECT_EQ( spec.format, AUDIO_U8 );
    EXPECT_EQ( spec.channels, 1 );
    EXPECT_EQ( spec.freq, 22050 );
    EXPECT_EQ( length, 1000u );
    SDL_FreeWAV( buffer );
}

TEST( SoundData, SoundsComeFromTheExpansionFirstAndMissingOnesLeaveTheImageAsItWas )
{
    // The two lengths show which archive a sound came from: an image of 144 bytes is the base
    // sound, one of 244 bytes the expansion's.
    const Bytes baseSound = kit::m82Sound( 100 );
    const Bytes expansionSound = kit::m82Sound( 200 );
    const Bytes untouched = kit::bytes( "what was there" );

    struct Case
    {
        const char * name;
        std::vector<kit::AggEntry> base;
        std::vector<kit::AggEntry> expansion;
        size_t samples; // 0: left as it was
    };
    // An expansion entry without bytes counts as absent and the base archive is asked next; with
    // no usable entry in either archive nothing is written.
    const std::vector<Case> cases = {
        { "both archives", { kit::soundEntry( M82::BLIND, baseSound ) }, { kit::soundEntry( M82::BLIND, expansionSound ) }, 200 },
        { "base only", { kit::soundEntry( M82::BLIND, baseSound ) }, { kit::soundEntry( M82::BLESS, expansionSound ) }, 100 },
        { "empty expansion entry", { kit::soundEntry( M82::BLIND, baseSound ) }, { kit::soundEntry( M82::BLIND, {} ) }, 100 },
        { "expansion only", { kit::soundEntry( M82::BLESS, baseSound ) }, { kit::soundEntry( M82::BLIND, expansionSound ) }, 200 },
        { "neither", { kit::soundEntry( M82::BLESS, baseSound ) }, {}, 0 },
        { "empty entry", { kit::soundEntry( M82::BLIND, {} ) }, {}, 0 },
    };

    kit::SoundArchives archives( {} );
    const kit::SoundState state;
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        archives.reopen( c.base, c.expansion );

        // Refilled for each case, since the image of an earlier case would otherwise hide whether
        // LoadWAV left its argument alone.
        Bytes wav = untouched;
        AGG::LoadWAV( M82::BLIND, wav );
        if ( c.samples == 0 ) {
            EXPECT_EQ( wav, untouched );
        }
        else {
            EXPECT_EQ( wav.size(), 44 + c.samples );
            EXPECT_EQ( kit::getLE32( wav, 40 ), c.samples );
        }
    }
}

TEST( SoundData, TheSoundCacheLoadsOnlyWhileTheDeviceIsOpenAndRetriesFailedLoads )
{
    kit::AudioDevice device;
    kit::SoundArchives archives( { kit::soundEntry( M82::BLIND, kit::m82Sound( 500 ) ) } );
    const kit::SoundState state;

    device.close();
    // Held by reference on purpose: the address is compared below, after the sound has been loaded
    // into the same entry.
    const Bytes & closed = AGG::GetWAV( M82::BLIND );
    EXPECT_TRUE( closed.empty() );
    // The request leaves an empty entry in the cache even with the device closed. Emptiness is
    // therefore what marks a sound as not loaded yet, and a later request tries again.
    EXPECT_EQ( AGG::wav_cache.count( M82::BLIND ), 1u );

    device.open();
    const Bytes & opened = AGG::GetWAV( M82::BLIND );
    // 500 samples and the 44-byte header.
    EXPECT_EQ( opened.size(), 544u );
    // The same entry all along: references handed out earlier stay valid.
    EXPECT_EQ( &opened, &closed );

    // "UNKNOWN" is no entry of any archive.
    EXPECT_TRUE( AGG::GetWAV( M82::UNKNOWN ).empty() );

    // A sound that was missing is read again on the next request.
    EXPECT_TRUE( AGG::GetWAV( M82::BLESS ).empty() );
    // The new archive has no M82::BLIND entry, so the last check below can get its 544 bytes from
    // the cache alone.
    archives.reopen( { kit::soundEntry( M82::BLESS, kit::m82Sound( 300 ) ) } );
    EXPECT_EQ( AGG::GetWAV( M82::BLESS ).size(), 344u );
    // A loaded sound is never read again, even when the archive changes.
    EXPECT_EQ( AGG::GetWAV( M82::BLIND ).size(), 544u );
}

TEST( SoundData, LaterTunesComeFromTheBaseArchiveOnly )
{
    // The same length in two different keys, so that the converted tunes differ and a result can
    // be traced to its archive. The ASSERT_NE below guards that, as equal conversions would make
    // the cases meaningless.
    const Bytes baseTune = kit::xmiTune( 500, 60 );
    const Bytes expansionTune = kit::xmiTune( 500, 72 );
    const Bytes baseMidi = Music::Xmi2Mid( baseTune );
    const Bytes expansionMidi = Music::Xmi2Mid( expansionTune );
    ASSERT_FALSE( baseMidi.empty() );
    ASSERT_NE( baseMidi, expansionMidi );

    // Tunes 8 and 18 share the entry name "MIDI0009.XMI".
    ASSERT_STREQ( XMI::GetString( 8 ), XMI::GetString( 18 ) );
    // With one name in both archives, the tune number alone decides: 8 takes the expansion's entry
    // and 18 the base archive's.
    const kit::SoundArchives archives( { { "MIDI0009.XMI", baseTune }, { "MIDI0043.XMI", baseTune } },
                                       { { "MIDI0009.XMI", expansionTune }, { "MIDI0002.XMI", kit::bytes( "no tune at all" ) } } );
    const kit::SoundState state;

    struct Case
    {
        int xmi;
        Bytes expected;
    };
    // Tells two failures apart: a damaged tune overwrites the output with an empty result, while a
    // missing one leaves these bytes in place.
    const Bytes untouched = kit::bytes( "what was there" );
    const Case cases[] = {
        { 8, expansionMidi },
        { 18, baseMidi },
        { 17, baseMidi }, // not in the expansion: the base archive's
        { 1, {} },        // damaged: converts to nothing
        { 2, untouched }, // missing
        { 0, untouched }, // "UNKNOWN"
    };
    for ( const Case & c : cases ) {
        Bytes mid = untouched;
        AGG::LoadMID( c.xmi, mid );
        EXPECT_EQ( mid, c.expected ) << c.xmi;
    }
}

TEST( SoundData, TheTuneCacheFollowsTheSoundCacheRules )
{
    kit::AudioDevice device;
    const kit::SoundArchives archives( { { "MIDI0002.XMI", kit::xmiTune( 500 ) } } );
    const kit::SoundState state;

    // As with sounds, a request made while the device is closed stores an empty entry, and the
    // next request after opening fills it.
    device.close();
    EXPECT_TRUE( AGG::GetMID( 1 ).empty() );
    EXPECT_EQ( AGG::mid_cache.count( 1 ), 1u );
    device.open();
    EXPECT_EQ( AGG::GetMID( 1 ), Music::Xmi2Mid( kit::xmiTune( 500 ) ) );
    EXPECT_TRUE( AGG::GetMID( 2 ).empty() );
}

TEST( SoundData, ExternalMusicIsLookedUpSchemeBySchemeOggBeforeMp3 )
{
    struct Case
    {
        const char * name;
        std::vector<std::string> files; // "first/" or "last/" root, or the working folder
        std::string expected;           // as written in `files`; empty for none
    };
    // Three rules are ranked here: the naming scheme decides first, then the extension, then the
    // root. So a numbered mp3 beats a track ogg, and an ogg in the first root beats an mp3 of that
    // scheme in the last.
    const std::vector<Case> cases = {
        { "numbered before track", { "last/Track02.ogg", "last/valdrath_01.ogg" }, "last/valdrath_01.ogg" },
        { "track before titled", { "first/02 Battle 1.ogg", "first/Track02.ogg" }, "first/Track02.ogg" },
        { "titled alone", { "first/02 Battle 1.ogg" }, "first/02 Battle 1.ogg" },
        { "an mp3 alone", { "last/02 Battle 1.mp3" }, "last/02 Battle 1.mp3" },
        { "ogg before mp3 of one name", { "first/Track02.mp3", "first/Track02.ogg" }, "first/Track02.ogg" },
        { "scheme before extension", { "first/Track02.ogg", "first/valdrath_01.mp3" }, "first/valdrath_01.mp3" },
        { "the latest root wins", { "first/Track02.ogg", "last/Track02.ogg" }, "last/Track02.ogg" },
        { "an ogg in any root before an mp3", { "first/Track02.ogg", "last/Track02.mp3" }, "first/Track02.ogg" },
        { "letter case is ignored", { "last/TRACK02.OGG" }, "last/TRACK02.OGG" },
        { "another track's files", { "first/valdrath_02.ogg", "first/Track03.ogg", "first/03 Battle 2.mp3" }, "" },
        { "the working folder", { "Track02.ogg" }, "Track02.ogg" },
        { "nothing", {}, "" },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        // Made anew for each case, because a file left from an earlier case could win the lookup
        // in the next.
        const kit::IsolatedRoots roots;
        // Turns a short name from the table into a real path: "last/Track02.ogg" loses its
        // five-character prefix and lands in the music folder of the last root. A name without a
        // prefix is returned as it is and so is relative to the working folder.
        const auto place = [&roots]( const std::string & file ) {
            if ( file.rfind( "first/", 0 ) == 0 ) {
                return roots.first() + "/music/" + file.substr( 6 );
            }
            if ( file.rfind( "last/", 0 ) == 0 ) {
                return roots.last() + "/music/" + file.substr( 5 );
            }
            return file;
        };
        ASSERT_TRUE( kit::makeDirs( roots.first() + "/music" ) );
        ASSERT_TRUE( kit::makeDirs( roots.last() + "/music" ) );
        for ( const std::string & file : c.files ) {
            ASSERT_TRUE( kit::writeFile( place( file ), kit::bytes( "music" ) ) );
        }

        const std::string found = AGG::GetExternalMusicFile( MUS::BATTLE_1 );
        if ( c.expected.empty() ) {
            EXPECT_EQ( found, "" );
        }
        else {
            // Lowered on both sides, so the check accepts either the spelling of the file on disk
            // or the one that the lookup asked for.
            EXPECT_EQ( StringLower( found ), StringLower( place( c.expected ) ) );
        }
    }
}

TEST( SoundData, AFolderNamedLikeAMusicFileIsNoMusicFile )
{
    const kit::IsolatedRoots roots;
    // The folder has the name that would win the lookup, so getting the mp3 shows that the search
    // went on past it through both the scheme and the extension.
    ASSERT_TRUE( kit::makeDirs( roots.first() + "/music/valdrath_01.ogg" ) );
    ASSERT_TRUE( kit::writeFile( roots.first() + "/music/Track02.mp3", kit::bytes( "music" ) ) );

    EXPECT_EQ( AGG::GetExternalMusicFile( MUS::BATTLE_1 ), roots.first() + "/music/Track02.mp3" );
}

TEST_F( SoundActions, ASoundPlaysOnceOnAFreeChannelAtTheSettingsScale )
{
    struct Case
    {
        int soundVolume;
        int mixerVolume;
    };
    // The scale of 0 to 10 maps onto SDL_mixer's 0 to 128, rounded down: 7 * 128 / 10 = 89.6 gives
    // 89, and 1 gives 12. At 0 the sound still takes a channel and plays silently.
    const Case cases[] = { { 10, 128 }, { 7, 89 }, { 1, 12 }, { 0, 0 } };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.soundVolume );
        AGG::PlaySoundInternally( M82::BLIND, c.soundVolume );
        const std::vector<int> channels = playingChannels();
        ASSERT_EQ( channels.size(), 1u );
        EXPECT_NE( channels[0], 0 ) << "channel 0 is reserved";
        EXPECT_EQ( samplesOnChannel( channels[0] ), blindSamples );
        // A volume of -1 asks SDL_mixer for the current value and changes nothing.
        EXPECT_EQ( Mix_Volume( channels[0], -1 ), c.mixerVolume );
        EXPECT_EQ( Mix_Paused( channels[0] ), 0 );
        // Frees the channel, as the next case expects to find exactly one playing.
        Mixer::Stop( -1 );
    }
}

TEST_F( SoundActions, MissingSoundsAndAClosedDevicePlayNothing )
{
    AGG::PlaySoundInternally( M82::ARCHATTK, 10 );
    AGG::PlaySoundInternally( M82::UNKNOWN, 10 );
    EXPECT_TRUE( playingChannels().empty() );

    device.close();
    AGG::PlaySoundInternally( M82::BLIND, 10 );
    AGG::LoadLOOPXXSoundsInternally( { 100 }, 10 );
    // GetWAV would have left an entry even with the device closed, so its absence shows that the
    // play call gave up before asking the cache.
    EXPECT_TRUE( AGG::wav_cache.find( M82::BLIND ) == AGG::wav_cache.end() );
    EXPECT_TRUE( AGG::loop_sounds.empty() );
}

TEST_F( SoundActions, LoopsStartReLevelAndStopAsTheVolumesSay )
{
    const int soundVolume = 8;

    // Loops 1 and 3 start; the silent elements start nothing.
    AGG::LoadLOOPXXSoundsInternally( { 0, 100, 0, 50 }, soundVolume );
    ASSERT_EQ( runningLoops().size(), 2u );
    const AGG::loop_sound_t * one = findLoop( M82::LOOP0001 );
    const AGG::loop_sound_t * three = findLoop( M82::LOOP0003 );
    ASSERT_NE( one, nullptr );
    ASSERT_NE( three, nullptr );
    // Copied now, because the calls below change the slots that the two pointers lead to.
    const int channelOne = one->channel;
    const int channelThree = three->channel;
    EXPECT_NE( channelOne, channelThree );
    EXPECT_EQ( samplesOnChannel( channelOne ), 40001u );
    EXPECT_EQ( samplesOnChannel( channelThree ), 40003u );
    EXPECT_EQ( Mix_Volume( channelOne, -1 ), loopVolume( 100, soundVolume ) );
    EXPECT_EQ( Mix_Volume( channelThree, -1 ), loopVolume( 50, soundVolume ) );

    // Re-levelled on the same channel, and nothing else starts.
    AGG::LoadLOOPXXSoundsInternally( { 0, 30, 0, 120 }, soundVolume );
    EXPECT_EQ( findLoop( M82::LOOP0001 )->channel, channelOne );
    EXPECT_EQ( Mix_Volume( channelOne, -1 ), loopVolume( 30, soundVolume ) );
    EXPECT_EQ( Mix_Volume( channelThree, -1 ), loopVolume( 120, soundVolume ) );
    EXPECT_EQ( Mix_Paused( channelOne ), 0 );
    EXPECT_EQ( playingChannels().size(), 2u );

    // Loop 1 stops and its slot is free; the next new loop takes that slot.
    AGG::LoadLOOPXXSoundsInternally( { 0, 0 }, soundVolume );
    EXPECT_FALSE( Mixer::isPlaying( channelOne ) );
    EXPECT_EQ( findLoop( M82::LOOP0001 ), nullptr );
    EXPECT_TRUE( Mixer::isPlaying( channelThree ) );
    const size_t slots = AGG::loop_sounds.size();

    // Loop 3 has to be listed at 120 again to keep its level while loop 4 joins. The unchanged
    // slot count proves that the freed slot was used and none was added.
    AGG::LoadLOOPXXSoundsInternally( { 0, 0, 0, 120, 90 }, soundVolume );
    EXPECT_EQ( AGG::loop_sounds.size(), slots );
    ASSERT_NE( findLoop( M82::LOOP0004 ), nullptr );
    EXPECT_EQ( Mix_Volume( findLoop( M82::LOOP0004 )->channel, -1 ), loopVolume( 90, soundVolume ) );
    EXPECT_EQ( runningLoops().size(), 2u );
}

TEST_F( SoundActions, OnlyTheLoopsTheArrayReachesAreTouched )
{
    // Were an element beyond loop 27 taken for a sound, this entry would play.
    std::vector<kit::AggEntry> entries = baseEntries();
    entries.push_back( { "UNKNOWN", kit::m82Sound( 1000 ) } );
    archives.reopen( entries );

    AGG::LoadLOOPXXSoundsInternally( { 100, 100, 100, 100, 100 }, 10 );
    ASSERT_EQ( runningLoops().size(), 5u );

    // Loops 2 to 4 lie beyond a shorter array.
    AGG::LoadLOOPXXSoundsInternally( { 0, 0 }, 10 );
    EXPECT_EQ( findLoop( M82::LOOP0000 ), nullptr );
    EXPECT_EQ( findLoop( M82::LOOP0001 ), nullptr );
    EXPECT_EQ( runningLoops().size(), 3u );
    EXPECT_EQ( playingChannels().size(), 3u );

    // Elements 0 to 27 are 0 and stop the three loops still running, while 28 and 29 ask for
    // sounds past the last loop. With those ignored, nothing is left playing.
    std::vector<int> volumes( 30, 0 );
    volumes[28] = 100;
    volumes[29] = 100;
    AGG::LoadLOOPXXSoundsInternally( volumes, 10 );
    EXPECT_TRUE( runningLoops().empty() );
    EXPECT_TRUE( playingChannels().empty() );
}

TEST_F( SoundActions, ASoundVolumeOfZeroStopsListedLoopsAndStartsNewOnesSilently )
{
    AGG::LoadLOOPXXSoundsInternally( { 100, 100 }, 10 );
    ASSERT_EQ( runningLoops().size(), 2u );

    // With a sound volume of 0, loop 0 stops although 100 is wanted for it, and loop 1 stops as
    // its own element is 0. Loop 2 was not running, so it starts and holds a channel at volume 0.
    AGG::LoadLOOPXXSoundsInternally( { 100, 0, 100 }, 0 );
    EXPECT_EQ( findLoop( M82::LOOP0000 ), nullptr );
    EXPECT_EQ( findLoop( M82::LOOP0001 ), nullptr );
    const AGG::loop_sound_t * two = findLoop( M82::LOOP0002 );
    ASSERT_NE( two, nullptr );
    EXPECT_TRUE( Mixer::isPlaying( two->channel ) );
    EXPECT_EQ( Mix_Volume( two->channel, -1 ), 0 );
    EXPECT_EQ( playingChannels().size(), 1u );
}

TEST_F( SoundActions, ALoopThatCannotStartIsTriedAgainNextTime )
{
    // Loop 5 has no entry yet.
    AGG::LoadLOOPXXSoundsInternally( { 0, 0, 0, 0, 0, 100 }, 10 );
    EXPECT_TRUE( runningLoops().empty() );

    // The second attempt relies on the cache reading a sound again when the earlier load came back
    // empty; otherwise loop 5 would stay silent for good.
    archives.reopen( loopEntries( { 5 } ) );
    AGG::LoadLOOPXXSoundsInternally( { 0, 0, 0, 0, 0, 100 }, 10 );
    ASSERT_NE( findLoop( M82::LOOP0005 ), nullptr );
    EXPECT_EQ( samplesOnChannel( findLoop( M82::LOOP0005 )->channel ), 40005u );
}

TEST_F( SoundActions, ALoopWhoseChannelWentToAnotherSoundNeverSteersThatSound )
{
    // Another caller's sound, played on the mixer directly as a video's sound is.
    const Bytes & other = AGG::GetWAV( M82::BLIND );
    const auto playOther = [&other]( const int channel ) {
        return Mixer::Play( other.data(), static_cast<uint32_t>( other.size() ), channel, false );
    };

    struct Case
    {
        const char * name;
        // Gets the channel the loop was given. The cases that stop everything can ignore it,
        // because the first free channel is then the one the loop had; the test asserts this
        // before going on.
        std::function<void( int loopChannel )> takeChannel;
    };
    const Case cases[] = {
        { "stopped, then a sound effect on the first free channel",
          []( int ) {
              Mixer::Stop( -1 );
              AGG::PlaySoundInternally( M82::BLIND, 5 );
          } },
        { "stopped, then a sound on the first free channel",
          [&]( int ) {
              Mixer::Stop( -1 );
              playOther( -1 );
          } },
        { "stopped, then a sound on that channel by name",
          [&]( const int loopChannel ) {
              Mixer::Stop( loopChannel );
              playOther( loopChannel );
          } },
        { "a sound started on the busy channel by name", [&]( const int loopChannel ) { playOther( loopChannel ); } },
    };

    // The loop started afresh, then its channel lost to the other sound at volume 64.
    const auto loseTheLoopsChannel = []( const Case & c ) {
        Mixer::Stop( -1 );
        AGG::loop_sounds.clear();
        AGG::LoadLOOPXXSoundsInternally( { 100 }, 10 );
        const AGG::loop_sound_t * loop = findLoop( M82::LOOP0000 );
        if ( loop == nullptr ) {
            return -1;
        }
        const int loopChannel = loop->channel;
        c.takeChannel( loopChannel );
        // 64 is a level that none of the loop calls here would set, so finding it later shows that
        // the other sound's volume was not touched.
        Mix_Volume( loopChannel, 64 );
        return loopChannel;
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        {
            SCOPED_TRACE( "the loop silenced" );
            const int loopChannel = loseTheLoopsChannel( c );
            ASSERT_GE( loopChannel, 1 );
            ASSERT_EQ( samplesOnChannel( loopChannel ), blindSamples );

            // The slot has to be given up without stopping the channel or changing its volume,
            // since another sound owns it now.
            AGG::LoadLOOPXXSoundsInternally( { 0 }, 10 );
            EXPECT_EQ( findLoop( M82::LOOP0000 ), nullptr );
            EXPECT_EQ( samplesOnChannel( loopChannel ), blindSamples );
            EXPECT_EQ( Mix_Volume( loopChannel, -1 ), 64 );
            EXPECT_EQ( Mix_Paused( loopChannel ), 0 );
        }
        {
            SCOPED_TRACE( "the loop re-levelled" );
            const int loopChannel = loseTheLoopsChannel( c );
            ASSERT_GE( loopChannel, 1 );

            // The loop is still wanted, so the stale slot is dropped and a new one started at 20 *
            // 10 / 10 = 20. A count of one running loop shows that the old slot did not stay in
            // use beside it.
            AGG::LoadLOOPXXSoundsInternally( { 20 }, 10 );
            EXPECT_EQ( samplesOnChannel( loopChannel ), blindSamples );
            EXPECT_EQ( Mix_Volume( loopChannel, -1 ), 64 );
            EXPECT_EQ( Mix_Paused( loopChannel ), 0 );
            // Started anew on a free channel.
            const AGG::loop_sound_t * restarted = findLoop( M82::LOOP0000 );
            ASSERT_NE( restarted, nullptr );
            EXPECT_NE( restarted->channel, loopChannel );
            EXPECT_EQ( samplesOnChannel( restarted->channel ), 40000u );
            EXPECT_EQ( Mix_Volume( restarted->channel, -1 ), 20 );
            EXPECT_EQ( runningLoops().size(), 1u );
        }
    }
}

TEST_F( SoundActions, ALoopThatEndedIsForgottenAndStartedAgainWhenStillWanted )
{
    AGG::LoadLOOPXXSoundsInternally( { 100, 100 }, 10 );
    const int channelZero = findLoop( M82::LOOP0000 )->channel;
    // Stopped at the mixer, behind the back of AGG::loop_sounds, which still lists the loop as
    // running until the next load call compares the two.
    Mixer::Stop( channelZero );

    AGG::LoadLOOPXXSoundsInternally( { 60, 100 }, 10 );
    const AGG::loop_sound_t * zero = findLoop( M82::LOOP0000 );
    ASSERT_NE( zero, nullptr );
    EXPECT_TRUE( Mixer::isPlaying( zero->channel ) );
    EXPECT_EQ( Mix_Volume( zero->channel, -1 ), 60 );
    // Two and not three: the slot of the ended loop was not kept next to the restarted one, and
    // loop 1 played on.
    EXPECT_EQ( runningLoops().size(), 2u );
    EXPECT_EQ( playingChannels().size(), 2u );
}

namespace {
    // Tunes for tracks of the castle of each kind: both archives hold their own
    // version of each entry, told apart by the key.
    std::vector<kit::AggEntry> tuneEntries( const uint8_t key, const uint32_t milliseconds = 3000 )
    {
        std::vector<kit::AggEntry> entries;
        // Several tune numbers can share an entry name, as 8 and 18 do. Inserting into the set
        // reports whether the name is new, so each name goes into the archive once.
        std::set<std::string> names;
        for ( int xmi = 1; xmi <= 23; ++xmi ) {
            if ( names.insert( XMI::GetString( xmi ) ).second ) {
                entries.push_back( { XMI::GetString( xmi ), kit::xmiTune( milliseconds, key ) } );
            }
        }
        return entries;
    }

    class MusicActions : public testing::Test
    {
    protected:
        // The roots are isolated so that music files lying on the machine cannot replace the tunes
        // when a test asks for external music.
        kit::AudioDevice device;
        kit::SoundArchives archives{ tuneEntries( 60 ), tuneEntries( 72 ) };
        kit::SoundState state;
        kit::IsolatedRoots roots;
    };
} // namespace

TEST_F( MusicActions, TheTuneFollowsTheSourceAndTheExpansionArchive )
{
    struct Case
    {
        const char * name;
        // Kept as an int so that a value outside the known sources, such as 5, can be tried; it is
        // cast at the call.
        int source;
        bool expansion;
        int mus;
        int xmi;
    };
    // The castle track has a tune in each version, 18 and 7, so the tune number shows which one
    // was chosen. Battle 1 has tune 1 even with the expansion source. External music without a
    // file and an unknown source both end at the original's tune.
    const Case cases[] = {
        { "original", MUSIC_MIDI_ORIGINAL, true, MUS::KNIGHT_CASTLE, 18 },
        { "expansion", MUSIC_MIDI_EXPANSION, true, MUS::KNIGHT_CASTLE, 7 },
        { "expansion without its archive", MUSIC_MIDI_EXPANSION, false, MUS::KNIGHT_CASTLE, 18 },
        { "expansion, a track of one version", MUSIC_MIDI_EXPANSION, true, MUS::BATTLE_1, 1 },
        { "external without files", MUSIC_EXTERNAL, true, MUS::KNIGHT_CASTLE, 18 },
        { "unknown source", 5, true, MUS::WIZARD_CASTLE, 22 },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        archives.reopen( tuneEntries( 60 ), c.expansion ? tuneEntries( 72 ) : std::vector<kit::AggEntry>{} );
        // Both resets matter: an emptied cache will hold just the tune of this case, and stopping
        // the music keeps a track repeated from the case before from being skipped as already
        // playing.
        AGG::mid_cache.clear();
        Music::Stop();

        AGG::PlayMusicInternally( c.mus, static_cast<MusicSource>( c.source ), true );
        EXPECT_EQ( Game::CurrentMusic(), c.mus );
        EXPECT_TRUE( Music::isPlaying() );
        ASSERT_EQ( AGG::mid_cache.size(), 1u );
        EXPECT_EQ( AGG::mid_cache.begin()->first, c.xmi );
    }
}

TEST_F( MusicActions, ATrackWithoutATuneChangesNothing )
{
    AGG::PlayMusicInternally( MUS::BATTLE_1, MUSIC_MIDI_ORIGINAL, true );
    ASSERT_TRUE( Music::isPlaying() );

    // "New Week" has no tune; "Battle 2" has lost its entry.
    archives.reopen( { { "MIDI0002.XMI", kit::xmiTune( 3000 ) } } );
    for ( const int mus : { static_cast<int>( MUS::NEW_WEEK ), static_cast<int>( MUS::BATTLE_2 ) } ) {
        AGG::PlayMusicInternally( mus, MUSIC_MIDI_ORIGINAL, true );
        EXPECT_EQ( Game::CurrentMusic(), MUS::BATTLE_1 );
        EXPECT_TRUE( Music::isPlaying() );
    }
}

TEST_F( MusicActions, ThePlayingTrackIsNotRestartedButAnEndedOneIs )
{
    AGG::PlayMusicInternally( MUS::BATTLE_1, MUSIC_MIDI_ORIGINAL, true );
    ASSERT_TRUE( Music::isPlaying() );
    ASSERT_EQ( Mix_FadingMusic(), MIX_NO_FADING );

    // A restart would fade in, over far longer than the test takes.
    Music::SetFadeIn( 600000 );
    AGG::PlayMusicInternally( MUS::BATTLE_1, MUSIC_MIDI_ORIGINAL, true );
    EXPECT_EQ( Mix_FadingMusic(), MIX_NO_FADING );

    // Another track does start.
    AGG::PlayMusicInternally( MUS::BATTLE_2, MUSIC_MIDI_ORIGINAL, true );
    EXPECT_EQ( Mix_FadingMusic(), MIX_FADING_IN );
    EXPECT_EQ( Game::CurrentMusic(), MUS::BATTLE_2 );

    // A track played once that has ended starts again (a long tune this time, so
    // that it still plays when the test looks).
    Music::SetFadeIn( 0 );
    archives.reopen( tuneEntries( 60, 100 ) );
    // Tunes already converted are served from the cache whatever the archive holds now. Without
    // clearing it again below, the restart would play the 100 ms tune, which could end before the
    // last check.
    AGG::mid_cache.clear();
    AGG::PlayMusicInternally( MUS::BATTLE_3, MUSIC_MIDI_ORIGINAL, false );
    ASSERT_EQ( Game::CurrentMusic(), MUS::BATTLE_3 );
    ASSERT_TRUE( waitUntil( [] { return !Music::isPlaying(); } ) );
    archives.reopen( tuneEntries( 60, 600000 ) );
    AGG::mid_cache.clear();
    AGG::PlayMusicInternally( MUS::BATTLE_3, MUSIC_MIDI_ORIGINAL, false );
    EXPECT_TRUE( Music::isPlaying() );
}

TEST_F( MusicActions, AnExternalFileIsPlayedInsteadOfTheTuneEvenWhenItCannotBeDecoded )
{
    ASSERT_TRUE( kit::makeDirs( roots.first() + "/music" ) );
    ASSERT_TRUE( kit::writeFile( roots.first() + "/music/Track08.ogg", kit::bytes( "not really a track" ) ) );

    AGG::PlayMusicInternally( MUS::KNIGHT_CASTLE, MUSIC_EXTERNAL, true );
    // The id names the requested track although the player refused the file.
    EXPECT_EQ( Game::CurrentMusic(), MUS::KNIGHT_CASTLE );
    EXPECT_FALSE( Music::isPlaying() );
    // An empty tune cache shows that a refused file does not fall back to the MIDI tune.
    EXPECT_TRUE( AGG::mid_cache.empty() );

    // The MIDI sources never look for files.
    Game::SetCurrentMusic( MUS::UNKNOWN );
    AGG::PlayMusicInternally( MUS::KNIGHT_CASTLE, MUSIC_MIDI_ORIGINAL, true );
    EXPECT_TRUE( Music::isPlaying() );
    EXPECT_EQ( AGG::mid_cache.count( 18 ), 1u );
}

TEST_F( MusicActions, NothingPlaysWhileTheDeviceIsClosed )
{
    device.close();
    AGG::PlayMusicInternally( MUS::BATTLE_1, MUSIC_MIDI_ORIGINAL, true );
    EXPECT_EQ( Game::CurrentMusic(), MUS::UNKNOWN );
    // GetMID leaves an entry even with the device closed, so an empty cache means that the call
    // returned before asking for the tune.
    EXPECT_TRUE( AGG::mid_cache.empty() );
}
