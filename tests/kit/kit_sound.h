// The sound side of the program set up for a test: the audio device on SDL's
// dummy driver, sound-side archive handles holding the test's own entries, and
// the sound caches, loop list, current music and sound settings put back to a
// known state. Each object undoes what it did when it ends.
//
// Declare them in this order, so that the state is put back (and the sound
// worker has finished its running task) before the archives and the device go:
//     kit::AudioDevice device;
//     kit::SoundArchives archives{ ... };
//     kit::SoundState state;
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit_agg.h"
#include "kit_files.h"

namespace kit {
    // SDL's audio subsystem and the mixer with the game's 16 channels and no music
    // fade-in; closed again at the end.
    class AudioDevice
    {
    public:
        AudioDevice();
        AudioDevice( const AudioDevice & ) = delete;
        AudioDevice & operator=( const AudioDevice & ) = delete;
        ~AudioDevice();

        void open();
        void close();

    private:
        bool _subsystem{ false };
    };

    // The base and expansion archives written into a temporary folder and opened in
    // the two sound-side handles. An empty entry list leaves that handle not good;
    // at the end both handles are left not good.
    class SoundArchives
    {
    public:
        explicit SoundArchives( const std::vector<AggEntry> & base, const std::vector<AggEntry> & expansion = {} );
        SoundArchives( const SoundArchives & ) = delete;
        SoundArchives & operator=( const SoundArchives & ) = delete;
        ~SoundArchives();

        // Writes and opens new archives in place of the current ones.
        void reopen( const std::vector<AggEntry> & base, const std::vector<AggEntry> & expansion = {} );

    private:
        TempDir _dir;
        int _generation{ 0 };
    };

    // Empty sound caches and loop list, no current music, no music playing, the
    // settings' sound volume and music type as given; the same (with the settings'
    // old values) again at the end, after every queued sound task has been dropped.
    class SoundState
    {
    public:
        explicit SoundState( int soundVolume = 10, int musicType = 0 );
        SoundState( const SoundState & ) = delete;
        SoundState & operator=( const SoundState & ) = delete;
        ~SoundState();

    private:
        int _oldSoundVolume;
        int _oldMusicType;
    };

    // The archive entry of a sound id holding `samples` (see kit_m82.h).
    AggEntry soundEntry( int m82, const std::vector<uint8_t> & samples );

    // An XMI tune of one note held for `milliseconds`; a different key gives a
    // different tune.
    std::vector<uint8_t> xmiTune( uint32_t milliseconds, uint8_t key = 60 );
} // namespace kit
