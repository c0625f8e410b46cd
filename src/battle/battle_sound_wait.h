// How long an animation may wait for a sound it started. The loops that wait for a
// sound ask the mixer whether any channel still plays; an ambient loop or a sound
// started elsewhere would keep that true for ever, so each wait also ends once the
// sound it started has had its length plus half a second to play. Time is the clock
// of the animation delays, so tests drive it. Main thread only.
#pragma once

#include <cstdint>

namespace Battle {
    class SoundWait
    {
    public:
        // Starts the bound for the sound now; the sound itself is played by the caller.
        explicit SoundWait( int m82 );

        // True while a channel plays and the bound has not run out.
        bool soundPlaying() const;

        uint64_t boundMs() const { return _boundMs; }

    private:
        uint64_t _startMs{ 0 };
        uint64_t _boundMs{ 0 };
    };

    // The playing time of a sound effect of the data set; 0 when it is missing or
    // the audio device is closed.
    uint64_t SoundLengthMs( int m82 );
} // namespace Battle
