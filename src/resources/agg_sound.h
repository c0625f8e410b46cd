// Sound effects and music of the data set made playable, kept for the whole run,
// and the three audio actions the sound manager (agg_async.h) carries out: start
// a music track, play a sound effect once, bring the ambient loops of the
// adventure map to the wanted volumes.
//
// Sound effects are raw 8-bit mono samples at 22050 Hz in the archives' ".82M"
// entries; they get a 44-byte WAV header and are played from memory. Music comes
// from external OGG or MP3 files in the "music" folders of the root directories,
// or from the archives' XMI tunes converted to Standard MIDI.
//
// Threads: everything here runs with the sound manager's resource lock held. The
// three actions take it themselves, on the sound thread or on the main thread for
// a synchronous request; the caches, the loop list, the loaders and the sound-side
// archive handles are touched only from inside them. The mixer's own lock is
// taken under the resource lock, never the other way round.
//
// Caches: an entry exists for every id ever requested. It stays empty until a load
// succeeds while the audio device is open, and a failed load is tried again on the
// next request. Entries are never released before shutdown, so the references
// GetWAV and GetMID return stay valid.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Where music tracks come from: the music type of the settings.
enum MusicSource : int
{
    MUSIC_MIDI_ORIGINAL = 0,
    // The archives' tunes, the expansion's version where it has one.
    MUSIC_MIDI_EXPANSION = 1,
    // External OGG or MP3 files, the archives' tunes when a track has no file.
    MUSIC_EXTERNAL = 2
};

namespace AGG {
    // An ambient loop started here: the loop's sound id (M82::UNKNOWN while the slot
    // is free), the mixer channel it plays on, and that channel's end count
    // (Mixer::getChannelEnds) as the loop started: while the channel's count still
    // reads the same, the loop is the sound on the channel.
    struct loop_sound_t
    {
        int m82;
        int channel;
        uint64_t endCount;
    };

    // Sound id -> WAV file image; tune id -> Standard MIDI file image.
    extern std::map<int, std::vector<uint8_t>> wav_cache;
    extern std::map<int, std::vector<uint8_t>> mid_cache;
    // Free slots are reused before the list grows.
    extern std::vector<loop_sound_t> loop_sounds;

    // `wav` becomes the WAV image of the sound's entry; it is left as it is when the
    // entry is missing, empty or too large for a WAV file.
    void LoadWAV( int m82, std::vector<uint8_t> & wav );
    // The cached WAV image, loaded first while the audio device is open.
    const std::vector<uint8_t> & GetWAV( int m82 );

    // `mid` becomes the tune converted to MIDI (empty when it cannot be converted);
    // left as it is when the entry is missing. Tunes up to 17 are read from the
    // expansion first, later ones from the base archive only.
    void LoadMID( int xmi, std::vector<uint8_t> & mid );
    const std::vector<uint8_t> & GetMID( int xmi );

    // The external file of a music track: for each naming scheme in turn (numbered,
    // track, titled), the ".ogg" name and then the same name with ".mp3", each looked
    // up as the latest match among the "music" folders of the root directories, or as
    // a path relative to the working directory when no root has it. Empty when no
    // scheme has a file.
    std::string GetExternalMusicFile( int mus );

    // Starts music track `mus` unless it is already playing. An external file wins
    // when `source` asks for one; otherwise, or without a file, the archives' tune.
    void PlayMusicInternally( int mus, MusicSource source, bool loop );

    // Plays sound effect `m82` once on a free channel at `soundVolume` (0 to 10).
    void PlaySoundInternally( int m82, int soundVolume );

    // Element i of `volumes` is the wanted volume of ambient loop i (0 to 27) on the
    // mixer's scale, 0 silent; `soundVolume` (0 to 10) scales them all. Starts,
    // re-levels or stops the listed loops; loops beyond the array are left alone. A
    // loop whose channel ended without us (stopped, perhaps given to another sound
    // since) is forgotten first, never touched again, and started anew on a free
    // channel when it is still wanted.
    void LoadLOOPXXSoundsInternally( const std::vector<int> & volumes, int soundVolume );
} // namespace AGG
