#include "agg_async.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "audio.h"
#include "game.h"
#include "kit_expect.h"
#include "kit_files.h"
#include "kit_m82.h"
#include "kit_sound.h"
#include "m82.h"
#include "mus.h"
#include "settings.h"

namespace {
    using Calls = std::vector<std::string>;
    using namespace std::chrono_literals;

    // Long enough for every wait of a working test on a busy machine; a broken one fails after it.
    constexpr std::chrono::seconds patience( 60 );
    // How long a test watches for work that must not happen.
    constexpr std::chrono::milliseconds settle( 100 );

    // Records every task it is given, in order, with the thread that ran it. While
    // held, a task run on any thread but the test's own waits after being recorded,
    // so the test can queue more work behind a worker that is busy.
    class RecordingPlayer : public AGG::AsyncSoundManager::Player
    {
    public:
        void playMusic( const AGG::AsyncSoundManager::MusicTask & task ) override
        {
            std::ostringstream text;
            text << "music " << task.musicId << " source " << task.source << ( task.loop ? " loop" : " once" );
            record( text.str() );
        }

        void playSound( const AGG::AsyncSoundManager::SoundTask & task ) override
        {
            record( "sound " + std::to_string( task.m82 ) + " volume " + std::to_string( task.volume ) );
        }

        void updateLoops( const AGG::AsyncSoundManager::LoopSoundTask & task ) override
        {
            std::ostringstream text;
            text << "loops";
            for ( const int volume : task.volumes ) {
                text << " " << volume;
            }
            text << " volume " << task.soundVolume;
            record( text.str() );
        }

        void reset() override { record( "reset" ); }

        void hold()
        {
            const std::lock_guard<std::mutex> lock( _mutex );
            _held = true;
        }

        void release()
        {
            const std::lock_guard<std::mutex> lock( _mutex );
            _held = false;
            _changed.notify_all();
        }

        // True once at least `count` tasks have been recorded.
        bool waitForCalls( const size_t count )
        {
            std::unique_lock<std::mutex> lock( _mutex );
            return _changed.wait_for( lock, patience, [this, count] { return _calls.size() >= count; } );
        }

        // Waits for `count` tasks, then watches a while for any more.
        Calls callsAfter( const size_t count )
        {
            waitForCalls( count );
            return settledCalls();
        }

        Calls settledCalls() const
        {
            std::this_thread::sleep_for( settle );
            return calls();
        }

        Calls calls() const
        {
            const std::lock_guard<std::mutex> lock( _mutex );
            return _calls;
        }

        std::vector<std::thread::id> threads() const
        {
            const std::lock_guard<std::mutex> lock( _mutex );
            return _threads;
        }

    private:
        void record( const std::string & call )
        {
            std::unique_lock<std::mutex> lock( _mutex );
            _calls.push_back( call );
            _threads.push_back( std::this_thread::get_id() );
            _changed.notify_all();
            if ( std::this_thread::get_id() != _testThread ) {
                _changed.wait( lock, [this] { return !_held; } );
            }
        }

        mutable std::mutex _mutex;
        std::condition_variable _changed;
        bool _held{ false };
        Calls _calls;
        std::vector<std::thread::id> _threads;
        const std::thread::id _testThread{ std::this_thread::get_id() };
    };

    class SoundManager : public testing::Test
    {
    protected:
        // Holds the worker inside a first sound task, so that what is queued next waits
        // behind it.
        void occupyWorker()
        {
            player.hold();
            manager.playSound( 1, 1, true );
            ASSERT_TRUE( player.waitForCalls( 1 ) );
        }

        // Released before the manager ends, so that it can join its worker.
        ~SoundManager() override { player.release(); }

        RecordingPlayer player;
        AGG::AsyncSoundManager manager{ player };
    };
} // namespace

TEST_F( SoundManager, SoundsGoFirstThenLoopUpdatesThenOnlyTheNewestMusic )
{
    occupyWorker();

    manager.playMusic( MUS::BATTLE_1, MUSIC_MIDI_ORIGINAL, true, true );
    manager.playSound( M82::BLIND, 4, true );
    manager.loadLoopSounds( { 10, 0, 30 }, 5, true );
    manager.playMusic( MUS::KNIGHT_CASTLE, MUSIC_EXTERNAL, false, true );
    manager.playSound( M82::BLESS, 6, true );
    manager.loadLoopSounds( { 40 }, 7, true );
    player.release();

    const Calls expected = { "sound 1 volume 1",       "sound 15 volume 4", "sound 14 volume 6",
                             "loops 10 0 30 volume 5", "loops 40 volume 7", "music 8 source 2 once" };
    EXPECT_EQ( player.callsAfter( expected.size() ), expected );
}

TEST_F( SoundManager, MusicAskedForWhileATrackStartsWaitsAndOnlyTheNewestFollows )
{
    player.hold();
    manager.playMusic( MUS::BATTLE_1, MUSIC_MIDI_ORIGINAL, true, true );
    ASSERT_TRUE( player.waitForCalls( 1 ) );

    manager.playMusic( MUS::BATTLE_2, MUSIC_MIDI_ORIGINAL, true, true );
    manager.playMusic( MUS::BATTLE_3, MUSIC_MIDI_EXPANSION, true, true );
    player.release();

    const Calls expected = { "music 2 source 0 loop", "music 4 source 1 loop" };
    EXPECT_EQ( player.callsAfter( expected.size() ), expected );
}

TEST_F( SoundManager, ASynchronousRequestDropsEverythingQueuedAndRunsOnTheCallersThread )
{
    struct Case
    {
        const char * name;
        std::function<void( AGG::AsyncSoundManager & )> request;
        std::string call;
    };
    const Case cases[] = {
        { "music", []( AGG::AsyncSoundManager & m ) { m.playMusic( MUS::MAIN_MENU, MUSIC_MIDI_ORIGINAL, true, false ); },
          "music 42 source 0 loop" },
        { "sound", []( AGG::AsyncSoundManager & m ) { m.playSound( M82::BLIND, 9, false ); }, "sound 15 volume 9" },
        { "loops", []( AGG::AsyncSoundManager & m ) { m.loadLoopSounds( { 3 }, 2, false ); }, "loops 3 volume 2" },
        { "reset", []( AGG::AsyncSoundManager & m ) { m.reset(); }, "reset" },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        RecordingPlayer recorder;
        AGG::AsyncSoundManager queued( recorder );
        recorder.hold();
        queued.playSound( 1, 1, true );
        ASSERT_TRUE( recorder.waitForCalls( 1 ) );

        queued.playMusic( MUS::BATTLE_1, MUSIC_MIDI_ORIGINAL, true, true );
        queued.playSound( M82::BLESS, 4, true );
        queued.loadLoopSounds( { 1, 2 }, 5, true );
        c.request( queued );
        recorder.release();

        const Calls expected = { "sound 1 volume 1", c.call };
        EXPECT_EQ( recorder.callsAfter( expected.size() ), expected );
        const std::vector<std::thread::id> threads = recorder.threads();
        ASSERT_EQ( threads.size(), 2u );
        EXPECT_NE( threads[0], std::this_thread::get_id() );
        EXPECT_EQ( threads[1], std::this_thread::get_id() );
    }
}

TEST_F( SoundManager, SynchronousRequestsNeverStartTheWorker )
{
    manager.playMusic( MUS::BATTLE_1, MUSIC_MIDI_ORIGINAL, true, false );
    manager.playSound( M82::BLIND, 3, false );
    manager.loadLoopSounds( { 1 }, 3, false );
    manager.reset();

    EXPECT_FALSE( manager.hasWorker() );
    EXPECT_EQ( player.calls().size(), 4u );
}

TEST_F( SoundManager, RequestsForNothingAreIgnoredWithoutStartingTheWorker )
{
    for ( const bool async : { true, false } ) {
        manager.playMusic( 0, MUSIC_MIDI_ORIGINAL, true, async );
        manager.playMusic( MUS::UNKNOWN, MUSIC_MIDI_ORIGINAL, true, async );
        manager.playSound( M82::UNKNOWN, 10, async );
        manager.loadLoopSounds( {}, 10, async );
    }

    EXPECT_FALSE( manager.hasWorker() );
    EXPECT_TRUE( player.settledCalls().empty() );
}

TEST_F( SoundManager, OneWorkerCarriesOutEveryAsynchronousRequest )
{
    EXPECT_FALSE( manager.hasWorker() );
    manager.loadLoopSounds( { 1 }, 1, true );
    EXPECT_TRUE( manager.hasWorker() );
    ASSERT_TRUE( player.waitForCalls( 1 ) );

    for ( int i = 0; i < 20; ++i ) {
        manager.playSound( i, 5, true );
        manager.playMusic( MUS::BATTLE_1 + i % 3, MUSIC_MIDI_ORIGINAL, true, true );
        manager.loadLoopSounds( { i }, 5, true );
    }
    manager.playSound( M82::BLIND, 5, true );

    // Every sound and loop update is carried out; some music requests may be replaced.
    ASSERT_TRUE( player.waitForCalls( 42 ) );
    const std::vector<std::thread::id> threads = player.threads();
    for ( const std::thread::id & thread : threads ) {
        EXPECT_EQ( thread, threads.front() );
    }
    EXPECT_NE( threads.front(), std::this_thread::get_id() );
}

TEST_F( SoundManager, EndingWaitsForTheRunningTaskAndDropsTheQueuedOnes )
{
    RecordingPlayer recorder;
    auto ending = std::make_unique<AGG::AsyncSoundManager>( recorder );
    recorder.hold();
    ending->playSound( 1, 1, true );
    ASSERT_TRUE( recorder.waitForCalls( 1 ) );
    ending->playSound( 2, 1, true );
    ending->loadLoopSounds( { 1 }, 1, true );
    ending->playMusic( MUS::BATTLE_1, MUSIC_MIDI_ORIGINAL, true, true );

    std::atomic<bool> ended{ false };
    std::thread destroyer( [&ending, &ended] {
        ending.reset();
        ended = true;
    } );
    std::this_thread::sleep_for( settle );
    EXPECT_FALSE( ended ) << "the manager ended while its worker still ran a task";

    recorder.release();
    destroyer.join();
    EXPECT_TRUE( ended );
    EXPECT_EQ( recorder.calls(), Calls{ "sound 1 volume 1" } );
}

TEST_F( SoundManager, AStopDropsTheQueueAndTheNextRequestStartsANewWorker )
{
    occupyWorker();
    manager.playSound( 2, 1, true );
    manager.playMusic( MUS::BATTLE_1, MUSIC_MIDI_ORIGINAL, true, true );

    // The stop waits for the task the worker runs; the queue is emptied before that.
    std::thread stopper( [this] { manager.stopWorker(); } );
    ASSERT_TRUE( kit::waitUntil( [this] { return manager.queuedTasks() == 0; } ) );
    player.release();
    stopper.join();
    EXPECT_FALSE( manager.hasWorker() );
    EXPECT_TRUE( manager.isIdle() );

    manager.playSound( 3, 1, true );
    EXPECT_TRUE( manager.hasWorker() );
    manager.playMusic( MUS::BATTLE_2, MUSIC_MIDI_ORIGINAL, false, true );
    ASSERT_TRUE( player.waitForCalls( 3 ) );
    // Served to the end: the new worker waits for work again.
    ASSERT_TRUE( kit::waitUntil( [this] { return manager.isIdle(); } ) );

    const Calls expected = { "sound 1 volume 1", "sound 3 volume 1", "music 3 source 0 once" };
    EXPECT_EQ( player.calls(), expected );
    const std::vector<std::thread::id> threads = player.threads();
    ASSERT_EQ( threads.size(), 3u );
    EXPECT_NE( threads[1], threads[0] );
    EXPECT_EQ( threads[2], threads[1] );
    EXPECT_NE( threads[1], std::this_thread::get_id() );
}

namespace {
    using kit::waitUntil;

    // A minute of sound: it plays on through a test however busy the machine is.
    const uint32_t longSound = kit::m82SamplesFor( 60000 );

    // The game's own manager on the dummy device, with two long sounds, a loop and the
    // tunes of the battle and castle tracks.
    class GameSoundManager : public testing::Test
    {
    protected:
        static std::vector<kit::AggEntry> entries()
        {
            std::vector<kit::AggEntry> result = {
                kit::soundEntry( M82::BLIND, kit::m82Sound( longSound ) ),
                kit::soundEntry( M82::BLESS, kit::m82Sound( longSound + 1000 ) ),
                kit::soundEntry( M82::LOOP0000, kit::m82Sound( 40000 ) ),
            };
            for ( const char * tune : { "MIDI0002.XMI", "MIDI0008.XMI", "MIDI0009.XMI" } ) {
                result.push_back( { tune, kit::xmiTune( 3000 ) } );
            }
            return result;
        }

        // Until released, the worker waits for the lock at the start of its next task.
        std::unique_lock<std::mutex> holdResources() { return std::unique_lock<std::mutex>( AGG::g_asyncSoundManager.resourceMutex() ); }

        static int playingChannel()
        {
            for ( int channel = 0; channel < Mixer::getChannelCount(); ++channel ) {
                if ( Mix_Playing( channel ) != 0 ) {
                    return channel;
                }
            }
            return -1;
        }

        kit::AudioDevice device;
        kit::SoundArchives archives{ entries(), { kit::soundEntry( M82::BLESS, kit::m82Sound( longSound + 500 ) ) } };
        kit::SoundState state{ 3, MUSIC_MIDI_ORIGINAL };
    };
} // namespace

TEST_F( GameSoundManager, RequestsKeepTheSettingsOfTheMomentTheyWereMade )
{
    std::unique_lock<std::mutex> resources = holdResources();
    AGG::PlaySound( M82::BLIND, true );
    AGG::PlayMusic( MUS::KNIGHT_CASTLE, true, true );
    Settings::Get().SetSoundVolume( 9 );
    Settings::Get().SetMusicType( MUSIC_MIDI_EXPANSION );
    resources.unlock();

    ASSERT_TRUE( waitUntil( [] { return Game::CurrentMusic() == MUS::KNIGHT_CASTLE; } ) );
    const int channel = playingChannel();
    ASSERT_GE( channel, 1 );
    EXPECT_EQ( Mix_Volume( channel, -1 ), 3 * 128 / 10 );
    // The original tune of the track, although the expansion's is there.
    EXPECT_EQ( AGG::mid_cache.count( 18 ), 1u );
    EXPECT_EQ( AGG::mid_cache.count( 7 ), 0u );

    resources.lock();
    AGG::LoadLOOPXXSounds( { 100 }, true );
    Settings::Get().SetSoundVolume( 1 );
    resources.unlock();

    ASSERT_TRUE( waitUntil( [] {
        const std::lock_guard<std::mutex> lock( AGG::g_asyncSoundManager.resourceMutex() );
        return !AGG::loop_sounds.empty();
    } ) );
    EXPECT_EQ( Mix_Volume( AGG::loop_sounds.front().channel, -1 ), 100 * 9 / 10 );
}

TEST_F( GameSoundManager, SynchronousRequestsHaveTakenEffectWhenTheyReturn )
{
    AGG::PlaySound( M82::BLESS, false );
    const int channel = playingChannel();
    ASSERT_GE( channel, 1 );
    // The expansion's sound, at the settings' volume.
    EXPECT_EQ( Mix_GetChunk( channel )->alen, ( longSound + 500 ) * 4 );
    EXPECT_EQ( Mix_Volume( channel, -1 ), 38 );

    AGG::PlayMusic( MUS::BATTLE_1, false, false );
    EXPECT_TRUE( Music::isPlaying() );
    EXPECT_EQ( Game::CurrentMusic(), MUS::BATTLE_1 );

    AGG::LoadLOOPXXSounds( { 50 }, false );
    ASSERT_EQ( AGG::loop_sounds.size(), 1u );
    EXPECT_EQ( Mix_Volume( AGG::loop_sounds.front().channel, -1 ), 50 * 3 / 10 );
}

TEST_F( GameSoundManager, ResetSilencesEverythingAndForgetsTheLoops )
{
    AGG::PlayMusic( MUS::BATTLE_1, true, false );
    AGG::PlaySound( M82::BLIND, false );
    AGG::LoadLOOPXXSounds( { 100 }, false );
    ASSERT_TRUE( Music::isPlaying() );
    ASSERT_GE( playingChannel(), 1 );

    AGG::ResetAudio();
    EXPECT_FALSE( Music::isPlaying() );
    EXPECT_EQ( playingChannel(), -1 );
    EXPECT_TRUE( AGG::loop_sounds.empty() );
    EXPECT_GE( AGG::loop_sounds.capacity(), 7u );

    // The track is still the current one, and asking for it starts it again.
    EXPECT_EQ( Game::CurrentMusic(), MUS::BATTLE_1 );
    AGG::PlayMusic( MUS::BATTLE_1, true, false );
    EXPECT_TRUE( Music::isPlaying() );

    // A loop update after the reset starts the loop anew.
    AGG::LoadLOOPXXSounds( { 100 }, false );
    EXPECT_EQ( AGG::loop_sounds.size(), 1u );
    EXPECT_GE( playingChannel(), 1 );
}

namespace {
    kit::AudioDevice * exitDevice = nullptr;
    kit::SoundArchives * exitArchives = nullptr;

    // Registered before the first asynchronous request, so it runs after the sound
    // manager's own exit handler: it reports what the worker did, then closes what
    // the test opened.
    void reportAndCloseAtExit()
    {
        int channels = 0;
        for ( int channel = 0; channel < Mixer::getChannelCount(); ++channel ) {
            channels += Mix_Playing( channel ) != 0 ? 1 : 0;
        }
        fprintf( stderr, "worker ended: %d channel(s), music %s\n", channels, Music::isPlaying() ? "on" : "off" );

        delete exitArchives;
        delete exitDevice;
    }

    // Shared with a thread that outlives the test's own frame.
    std::mutex handOver;
    std::condition_variable handedOver;
    bool holding = false;
    bool tasksQueued = false;

    // Ends the process with std::exit while the worker waits to play a sound and more
    // requests are queued behind it.
    void exitWhileTheWorkerPlays()
    {
        exitDevice = new kit::AudioDevice;
        exitArchives = new kit::SoundArchives( { kit::soundEntry( M82::BLIND, kit::m82Sound( longSound ) ),
                                                 kit::soundEntry( M82::BLESS, kit::m82Sound( longSound ) ),
                                                 { "MIDI0002.XMI", kit::xmiTune( 3000 ) } } );
        std::atexit( reportAndCloseAtExit );
        Settings::Get().SetMusicType( MUSIC_MIDI_ORIGINAL );

        // Another thread holds the sound resources, so that the worker's first task waits
        // for them, until the exit has asked the worker to stop: that empties the queue.
        std::thread holder( [] {
            const std::lock_guard<std::mutex> resources( AGG::g_asyncSoundManager.resourceMutex() );
            std::unique_lock<std::mutex> lock( handOver );
            holding = true;
            handedOver.notify_all();
            handedOver.wait( lock, [] { return tasksQueued; } );
            lock.unlock();
            kit::waitUntil( [] { return AGG::g_asyncSoundManager.queuedTasks() == 0; } );
        } );
        {
            std::unique_lock<std::mutex> lock( handOver );
            handedOver.wait( lock, [] { return holding; } );
        }
        holder.detach();

        AGG::PlaySound( M82::BLIND, true );
        // Taken off the queue: the worker waits for the resources.
        kit::waitUntil( [] { return !AGG::g_asyncSoundManager.isIdle() && AGG::g_asyncSoundManager.queuedTasks() == 0; } );
        AGG::PlaySound( M82::BLESS, true );
        AGG::PlayMusic( MUS::BATTLE_1, true, true );
        {
            const std::lock_guard<std::mutex> lock( handOver );
            tasksQueued = true;
            handedOver.notify_all();
        }
        std::exit( 0 );
    }
} // namespace

TEST( GameSoundManagerExit, TheWorkerFinishesItsTaskAndDropsTheRestBeforeAnythingIsDestroyed )
{
    // A fresh process (every death test's child is one), so that no worker runs yet.
    const kit::ChildTempRoot childTempRoot;

    EXPECT_EXIT( exitWhileTheWorkerPlays(), testing::ExitedWithCode( 0 ), "worker ended: 1 channel\\(s\\), music off" );
}
