// Every sound effect, ambient loop and music track of the game is requested here,
// from the main thread. An asynchronous request is queued for one background
// worker, so that archive reads, tune conversion, music file searches and mixer
// calls never delay the main loop; a synchronous request runs at once on the
// caller's thread and drops everything still queued.
//
// Scheduling: the worker carries out one task per pass, queued sound effects first
// (oldest first, each exactly once), then ambient loop updates (oldest first), then
// music. At most one music request is ever queued: a newer one replaces it. A task
// carries the settings of its request (music type, sound volume), so changing them
// later does not change a queued task.
//
// Locks: the task lock guards only the queues and the two flags and is never held
// while audio work runs; the resource lock is held by each audio action for its
// whole run (agg_sound.h) and by ResetAudio. The two are never held together, and
// the mixer's lock is taken under the resource lock only.
//
// Lifetime: the worker starts with the first asynchronous request and ends when
// the manager is stopped or destroyed, after the task it is running; queued tasks
// are then dropped. The next asynchronous request after a stop starts a new worker.
// The game's manager also stops its worker when the program exits, before the
// archive handles and caches the worker reads are destroyed.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "agg_sound.h"

namespace AGG {
    class AsyncSoundManager
    {
    public:
        struct MusicTask
        {
            int musicId;
            MusicSource source;
            bool loop;
        };

        struct SoundTask
        {
            int m82;
            // The settings' sound volume, 0 to 10.
            int volume;
        };

        struct LoopSoundTask
        {
            std::vector<int> volumes;
            int soundVolume;
        };

        // What is done with a task, on the worker or, for a synchronous request, on the
        // caller's thread. The game's manager plays through the audio actions of
        // agg_sound.h; `reset` silences music and every channel and forgets the loops.
        class Player
        {
        public:
            virtual ~Player() = default;
            virtual void playMusic( const MusicTask & task ) = 0;
            virtual void playSound( const SoundTask & task ) = 0;
            virtual void updateLoops( const LoopSoundTask & task ) = 0;
            virtual void reset() = 0;
        };

        // Plays through the audio actions.
        AsyncSoundManager();
        explicit AsyncSoundManager( Player & player );
        AsyncSoundManager( const AsyncSoundManager & ) = delete;
        AsyncSoundManager & operator=( const AsyncSoundManager & ) = delete;
        ~AsyncSoundManager();

        // Music tracks 0 and 44, sound 309 and an empty volume array mean nothing
        // and are ignored without starting the worker.
        void playMusic( int mus, MusicSource source, bool loop, bool async );
        void playSound( int m82, int volume, bool async );
        void loadLoopSounds( const std::vector<int> & volumes, int soundVolume, bool async );

        // Drops every queued task, then silences everything on the caller's thread.
        void reset();

        // Ends the worker after the task it is running and waits for it; queued tasks
        // are dropped, and the next asynchronous request starts a new worker. The
        // program stops the worker this way before it releases the caches the worker
        // reads.
        void stopWorker();

        bool hasWorker() const { return _thread != nullptr; }

        // True while no worker runs, or while it waits for work: every asynchronous
        // request made so far has been carried out or dropped.
        bool isIdle();

        // The asynchronous requests waiting for the worker, the one it runs not counted.
        size_t queuedTasks();

        // Held by every audio action for its whole run.
        std::mutex & resourceMutex() { return _resourceMutex; }

    private:
        static void _workerThread( AsyncSoundManager * manager );

        void startWorkerIfNeeded();
        // The worker's loop; returns when a stop is requested.
        void runTasks();
        void dropQueuedTasks();

        Player & _player;

        std::unique_ptr<std::thread> _thread;

        std::mutex _taskMutex;
        std::condition_variable _workerCondition;
        std::condition_variable _callerCondition;

        std::deque<MusicTask> _musicQueue;
        std::deque<SoundTask> _soundQueue;
        std::deque<LoopSoundTask> _loopQueue;

        bool _stopRequested{ false };
        // True while the worker has to look at the queues.
        bool _workPending{ true };

        std::mutex _resourceMutex;
    };

    // The game's one manager. It is built after the sound caches and destroyed
    // before them.
    extern AsyncSoundManager g_asyncSoundManager;

    // The game's requests, from the main thread only. The music type and the sound
    // volume are read from the settings when the request is made.
    void PlayMusic( int mus, bool loop, bool async );
    void PlaySound( int m82, bool async );
    void LoadLOOPXXSounds( const std::vector<int> & volumes, bool async );

    // Always synchronous: drops every queued task, stops the music and every channel
    // and forgets the ambient loops. The current music id is kept, so asking for the
    // same track again starts it anew.
    void ResetAudio();

    // Observing requests: the null audio device plays nothing, so tests of the rules see
    // what a visit asked to hear through a listener, told of every PlayMusic and PlaySound
    // request as it is made (before it is queued or carried out). An empty listener removes
    // the installed one. Main thread only.
    struct AudioRequest
    {
        bool music;
        int id;
        bool loop;
    };
    using AudioRequestListener = std::function<void( const AudioRequest & request )>;
    void SetAudioRequestListener( AudioRequestListener listener );
} // namespace AGG
