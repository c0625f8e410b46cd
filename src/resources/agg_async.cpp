#include "agg_async.h"

#include <cstdlib>
#include <utility>

#include <SDL.h>

#include "audio.h"
#include "m82.h"
#include "mus.h"
#include "settings.h"

namespace {
    // Room for the ambient loops around a hero, so that the first updates after a
    // reset do not grow the list.
    constexpr size_t loopSlotsAfterReset = 7;

    AGG::AudioRequestListener & audioRequestListener()
    {
        static AGG::AudioRequestListener listener;
        return listener;
    }

    void tellAudioRequest( const bool music, const int id, const bool loop )
    {
        const AGG::AudioRequestListener & listener = audioRequestListener();
        if ( listener ) {
            listener( { music, id, loop } );
        }
    }

    class GamePlayer final : public AGG::AsyncSoundManager::Player
    {
    public:
        void playMusic( const AGG::AsyncSoundManager::MusicTask & task ) override
        {
            AGG::PlayMusicInternally( task.musicId, task.source, task.loop );
        }

        void playSound( const AGG::AsyncSoundManager::SoundTask & task ) override { AGG::PlaySoundInternally( task.m82, task.volume ); }

        void updateLoops( const AGG::AsyncSoundManager::LoopSoundTask & task ) override
        {
            AGG::LoadLOOPXXSoundsInternally( task.volumes, task.soundVolume );
        }

        void reset() override
        {
            const std::lock_guard<std::mutex> lock( AGG::g_asyncSoundManager.resourceMutex() );

            Music::Stop();
            Mixer::Stop( -1 );
            AGG::loop_sounds.clear();
            AGG::loop_sounds.reserve( loopSlotsAfterReset );
        }
    };

    AGG::AsyncSoundManager::Player & gamePlayer()
    {
        static GamePlayer player;
        return player;
    }

    // The worker reads the sound-side archive handles, which another source file
    // defines, so the order in which they and the manager are destroyed at exit is
    // not fixed. A function registered with atexit once every static object has been
    // built runs before any of them is destroyed.
    void stopWorkerAtExit()
    {
        static const bool registered = ( std::atexit( [] { AGG::g_asyncSoundManager.stopWorker(); } ) == 0 );
        static_cast<void>( registered );
    }
} // namespace

AGG::AsyncSoundManager::AsyncSoundManager() : AsyncSoundManager( gamePlayer() ) {}

AGG::AsyncSoundManager::AsyncSoundManager( Player & player ) : _player( player ) {}

AGG::AsyncSoundManager::~AsyncSoundManager()
{
    stopWorker();
}

void AGG::AsyncSoundManager::playMusic( const int mus, const MusicSource source, const bool loop, const bool async )
{
    if ( mus == 0 || mus == MUS::UNKNOWN ) {
        return;
    }

    const MusicTask task{ mus, source, loop };
    if ( !async ) {
        dropQueuedTasks();
        _player.playMusic( task );
        return;
    }

    startWorkerIfNeeded();

    const std::lock_guard<std::mutex> lock( _taskMutex );
    // Only the newest request counts: a track asked for and already replaced need not start.
    _musicQueue.clear();
    _musicQueue.push_back( task );
    _workPending = true;
    _workerCondition.notify_all();
}

void AGG::AsyncSoundManager::playSound( const int m82, const int volume, const bool async )
{
    if ( m82 == M82::UNKNOWN ) {
        return;
    }

    const SoundTask task{ m82, volume };
    if ( !async ) {
        dropQueuedTasks();
        _player.playSound( task );
        return;
    }

    startWorkerIfNeeded();

    const std::lock_guard<std::mutex> lock( _taskMutex );
    _soundQueue.push_back( task );
    _workPending = true;
    _workerCondition.notify_all();
}

void AGG::AsyncSoundManager::loadLoopSounds( const std::vector<int> & volumes, const int soundVolume, const bool async )
{
    if ( volumes.empty() ) {
        return;
    }

    if ( !async ) {
        dropQueuedTasks();
        _player.updateLoops( { volumes, soundVolume } );
        return;
    }

    startWorkerIfNeeded();

    LoopSoundTask task{ volumes, soundVolume };

    const std::lock_guard<std::mutex> lock( _taskMutex );
    _loopQueue.push_back( std::move( task ) );
    _workPending = true;
    _workerCondition.notify_all();
}

void AGG::AsyncSoundManager::reset()
{
    dropQueuedTasks();
    _player.reset();
}

void AGG::AsyncSoundManager::stopWorker()
{
    if ( !_thread ) {
        return;
    }

    {
        const std::lock_guard<std::mutex> lock( _taskMutex );
        _stopRequested = true;
        _workPending = true;
        // The worker never takes another task.
        _musicQueue.clear();
        _soundQueue.clear();
        _loopQueue.clear();
        _workerCondition.notify_all();
    }

    if ( _thread->joinable() ) {
        _thread->join();
    }
    _thread.reset();
}

bool AGG::AsyncSoundManager::isIdle()
{
    if ( !_thread ) {
        return true;
    }
    const std::lock_guard<std::mutex> lock( _taskMutex );
    // Only the worker clears the flag, and only once it has found every queue empty.
    return !_workPending;
}

size_t AGG::AsyncSoundManager::queuedTasks()
{
    const std::lock_guard<std::mutex> lock( _taskMutex );
    return _musicQueue.size() + _soundQueue.size() + _loopQueue.size();
}

void AGG::AsyncSoundManager::startWorkerIfNeeded()
{
    if ( _thread ) {
        return;
    }

    {
        // A stopped worker has been joined, so nothing reads the flag now; the new one runs until the next stop.
        const std::lock_guard<std::mutex> lock( _taskMutex );
        _stopRequested = false;
        _workPending = true;
    }

    _thread = std::make_unique<std::thread>( _workerThread, this );

    // The worker's first act clears the flag; from then on it is waiting for work.
    std::unique_lock<std::mutex> lock( _taskMutex );
    _callerCondition.wait( lock, [this] { return !_workPending; } );
}

void AGG::AsyncSoundManager::dropQueuedTasks()
{
    const std::lock_guard<std::mutex> lock( _taskMutex );
    _musicQueue.clear();
    _soundQueue.clear();
    _loopQueue.clear();
}

void AGG::AsyncSoundManager::_workerThread( AsyncSoundManager * manager )
{
    manager->runTasks();

    // SDL keeps an error text per thread that ever called into it, freed only here.
    SDL_TLSCleanup();
}

void AGG::AsyncSoundManager::runTasks()
{
    std::unique_lock<std::mutex> lock( _taskMutex );
    _workPending = false;
    _callerCondition.notify_one();

    while ( !_stopRequested ) {
        _workerCondition.wait( lock, [this] { return _workPending; } );
        if ( _stopRequested ) {
            return;
        }

        // One task per pass, sound effects first, then loop updates, then music; the
        // task lock is released before the task runs.
        if ( !_soundQueue.empty() ) {
            const SoundTask task = _soundQueue.front();
            _soundQueue.pop_front();
            lock.unlock();
            _player.playSound( task );
        }
        else if ( !_loopQueue.empty() ) {
            const LoopSoundTask task = std::move( _loopQueue.front() );
            _loopQueue.pop_front();
            lock.unlock();
            _player.updateLoops( task );
        }
        else if ( !_musicQueue.empty() ) {
            const MusicTask task = _musicQueue.back();
            _musicQueue.clear();
            lock.unlock();
            _player.playMusic( task );
        }
        else {
            _workPending = false;
            continue;
        }

        lock.lock();
    }
}

void AGG::PlayMusic( const int mus, const bool loop, const bool async )
{
    tellAudioRequest( true, mus, loop );
    if ( async ) {
        stopWorkerAtExit();
    }
    g_asyncSoundManager.playMusic( mus, static_cast<MusicSource>( Settings::Get().MusicType() ), loop, async );
}

void AGG::PlaySound( const int m82, const bool async )
{
    tellAudioRequest( false, m82, false );
    if ( async ) {
        stopWorkerAtExit();
    }
    g_asyncSoundManager.playSound( m82, Settings::Get().SoundVolume(), async );
}

void AGG::LoadLOOPXXSounds( const std::vector<int> & volumes, const bool async )
{
    if ( async ) {
        stopWorkerAtExit();
    }
    g_asyncSoundManager.loadLoopSounds( volumes, Settings::Get().SoundVolume(), async );
}

void AGG::ResetAudio()
{
    g_asyncSoundManager.reset();
}

void AGG::SetAudioRequestListener( AudioRequestListener listener )
{
    audioRequestListener() = std::move( listener );
}
