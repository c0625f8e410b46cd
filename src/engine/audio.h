// The program's only door to the sound library: the audio device (Audio), sound
// effects on numbered mixing channels (Mixer) and one music track at a time
// (Music). All three are free functions over one module-private state; there is
// nothing to create.
//
// Threads: the main thread and the background sound thread both call in. Every
// operation that touches the library holds one process-wide recursive lock for
// its whole body; that lock is the innermost lock of the program, so callers may
// hold their own locks around these calls but never the other way round.
// Audio::isValid, Mixer::getChannelCount and Mixer::MaxVolume take no lock.
//
// Units: volumes run from 0 to 128 (Mixer::MaxVolume); a negative volume only
// reads the current value. Channels run from 0 to count - 1; channel -1 means
// every channel, and for Mixer::Play the first free channel that is not
// reserved. Once channels are allocated, channel 0 is reserved: only callers
// that name it use it.
//
// Ownership: a sound is decoded into a buffer of its own, so the caller may
// release its WAV bytes as soon as Mixer::Play returns; the buffer is freed
// exactly once, when its channel finishes or is halted. Music played from memory
// keeps its own copy of the bytes for as long as the track exists.
//
// While the device is closed every call does nothing and returns 0, -1 or false,
// except Music::SetFadeIn, Music::Stop and Music::isPlaying, which act on the
// module's own state regardless.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Audio {
    // Opens the device at 22050 Hz, signed 16-bit stereo, 2048-frame chunks. The
    // SDL audio subsystem must already run.
    void Init();

    // Stops the music and every channel, then closes the device.
    void Quit();

    bool isValid();

    // Silences every channel and the music, remembering the volumes in force;
    // Unmute puts them back. A second Mute keeps the first saved volumes.
    void Mute();
    void Unmute();
} // namespace Audio

namespace Mixer {
    // Allocates `count` channels and reserves channel 0.
    void SetChannels( int count );

    // The allocated channel count, 0 while the device is closed.
    int getChannelCount();

    int MaxVolume();

    // Plays a complete WAV file image once or endlessly; returns the channel used
    // or -1.
    int Play( const std::string & file, int channel, bool loop );
    int Play( const uint8_t * data, uint32_t size, int channel, bool loop );
    // As above; `endCount` receives the channel's end count (getChannelEnds) as the
    // sound started, so that the caller can later tell whether the sound is still
    // the one on its channel. Meaningless when the result is -1.
    int Play( const uint8_t * data, uint32_t size, int channel, bool loop, uint64_t & endCount );

    // How many times sounds on the channel have ended, played out or halted by
    // anyone (Stop, Audio::Quit, a new sound started on the busy channel), since
    // the program started. A sound started while the count read n is the one on
    // the channel for as long as the count still reads n.
    uint64_t getChannelEnds( int channel );

    // Sets the volume (capped at 128) and returns the previous one; for channel -1
    // every channel is set and the result is their average. While muted only the
    // saved volumes are read and written. Here and below a channel below -1 is
    // refused: nothing changes, the result is 0 or false.
    int Volume( int channel, int volume );

    void Pause( int channel );
    void Resume( int channel );
    void Stop( int channel );

    bool isPlaying( int channel );
} // namespace Mixer

namespace Music {
    // Replaces the current track once the new one has loaded; data that cannot be
    // loaded leaves the current track playing.
    void Play( const std::vector<uint8_t> & data, bool loop );
    void Play( const std::string & file, bool loop );

    // The fade-in of tracks started afterwards; 0 starts them at full volume.
    void SetFadeIn( int milliseconds );

    // Sets the music volume (capped at 128) and returns the previous one.
    int Volume( int volume );

    void Stop();

    // False once a track played once has ended by itself, although it stays
    // loaded until the next start or stop.
    bool isPlaying();
} // namespace Music
