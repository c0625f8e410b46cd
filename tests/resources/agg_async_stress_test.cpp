// A storm of mixed sound requests and resets from the main thread while the sound
// worker plays, on the dummy audio device. It looks for crashes, deadlocks and
// broken bookkeeping here, and for data races when built with ThreadSanitizer
// (the tsan_tests program builds this file alone).

#include <chrono>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "agg_async.h"
#include "agg_sound.h"
#include "audio.h"
#include "game.h"
#include "kit_dataset.h"
#include "kit_expect.h"
#include "kit_m82.h"
#include "kit_sound.h"
#include "m82.h"
#include "mus.h"
#include "settings.h"

#if defined( __SANITIZE_THREAD__ )
// Stop at the first report. The MIDI synthesizer behind the mixer runs its voices
// on an OpenMP thread pool whose synchronisation ThreadSanitizer cannot see (the
// pool library is not instrumented), so its own allocations look like races
// between the pool's threads.
extern "C" const char * __tsan_default_options()
{
    return "halt_on_error=1:second_deadlock_stack=1";
}

extern "C" const char * __tsan_default_suppressions()
{
    return "called_from_lib:libgomp.so.1\n";
}
#endif

namespace {
    constexpr int requests = 3000;
    // A sound the storm never asks for, a minute long, for the last check.
    constexpr int lastSound = 20;

    // Short sounds, so that channels keep freeing up while the storm goes on.
    std::vector<kit::AggEntry> baseEntries()
    {
        std::vector<kit::AggEntry> entries;
        for ( int m82 = 0; m82 < 10; ++m82 ) {
            entries.push_back( kit::soundEntry( m82, kit::m82Sound( 500 + 400 * static_cast<uint32_t>( m82 ) ) ) );
        }
        for ( unsigned long loop = 0; loop < 6; ++loop ) {
            entries.push_back( kit::soundEntry( M82::GetLOOP00XX( loop ), kit::m82Sound( 3000 ) ) );
        }
        entries.push_back( kit::soundEntry( lastSound, kit::m82Sound( kit::m82SamplesFor( 60000 ) ) ) );
        // The tunes of "Battle 1" to "Battle 3".
        for ( const char * tune : { "MIDI0002.XMI", "MIDI0003.XMI", "MIDI0004.XMI" } ) {
            entries.push_back( { tune, kit::xmiTune( 400 ) } );
        }
        return entries;
    }

    // Checked between two audio actions: no loop is recorded twice, and no two loops
    // claim one channel.
    void expectWholeLoopList()
    {
        const std::lock_guard<std::mutex> lock( AGG::g_asyncSoundManager.resourceMutex() );
        std::set<int> sounds;
        std::set<int> channels;
        for ( const AGG::loop_sound_t & loop : AGG::loop_sounds ) {
            if ( loop.m82 == M82::UNKNOWN ) {
                continue;
            }
            EXPECT_GE( loop.m82, M82::LOOP0000 );
            EXPECT_LE( loop.m82, M82::LOOP0005 );
            EXPECT_TRUE( sounds.insert( loop.m82 ).second ) << "loop " << loop.m82 << " recorded twice";
            EXPECT_TRUE( channels.insert( loop.channel ).second ) << "channel " << loop.channel << " claimed twice";
            EXPECT_GE( loop.channel, 1 );
            EXPECT_LT( loop.channel, Mixer::getChannelCount() );
        }
    }
} // namespace

TEST( SoundManagerStress, MixedRequestsAndResetsKeepTheSoundStateWhole )
{
    kit::AudioDevice device;
    kit::SoundArchives archives( baseEntries(), { kit::soundEntry( 3, kit::m82Sound( 700 ) ) } );
    kit::SoundState state( 5, MUSIC_MIDI_ORIGINAL );
    // No music folders anywhere, so the external source falls back to the tunes.
    const kit::IsolatedRoots roots;

    std::mt19937 random( 20261214 );
    const auto draw = [&random]( const int count ) { return static_cast<int>( random() % static_cast<unsigned>( count ) ); };

    for ( int request = 0; request < requests; ++request ) {
        // Most requests are asynchronous, as the game makes them.
        const bool async = draw( 8 ) != 0;
        switch ( draw( 16 ) ) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
                AGG::PlaySound( draw( 11 ), async );
                break;
            case 5:
            case 6:
            case 7: {
                std::vector<int> volumes( static_cast<size_t>( draw( 9 ) ) );
                for ( int & volume : volumes ) {
                    volume = draw( 3 ) == 0 ? 0 : draw( 129 );
                }
                AGG::LoadLOOPXXSounds( volumes, async );
                break;
            }
            case 8:
            case 9:
                // Music loads are slow; the worker meets most of them replaced.
                AGG::PlayMusic( MUS::BATTLE_1 + draw( 3 ), draw( 2 ) == 0, async || draw( 4 ) != 0 );
                break;
            case 10:
                Settings::Get().SetSoundVolume( draw( 11 ) );
                break;
            case 11:
                Settings::Get().SetMusicType( draw( 3 ) );
                break;
            case 12:
                AGG::ResetAudio();
                break;
            case 13:
                expectWholeLoopList();
                break;
            default:
                std::this_thread::sleep_for( std::chrono::microseconds( draw( 2000 ) ) );
                break;
        }
    }

    expectWholeLoopList();

    // The worker may still hold one task it took before the reset; it runs once the
    // reset is done, and the next reset silences it too.
    AGG::ResetAudio();
    ASSERT_TRUE( kit::waitUntil( [] { return AGG::g_asyncSoundManager.isIdle(); } ) );
    AGG::ResetAudio();
    EXPECT_FALSE( Music::isPlaying() );
    for ( int channel = 0; channel < Mixer::getChannelCount(); ++channel ) {
        EXPECT_FALSE( Mixer::isPlaying( channel ) ) << channel;
    }
    EXPECT_TRUE( AGG::loop_sounds.empty() );

    // Requests are carried out as before.
    AGG::PlaySound( lastSound, false );
    int playing = 0;
    for ( int channel = 0; channel < Mixer::getChannelCount(); ++channel ) {
        playing += Mixer::isPlaying( channel ) ? 1 : 0;
    }
    EXPECT_EQ( playing, 1 );
}
