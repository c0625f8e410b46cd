// MIDI tune ids: the tunes of the data archives in XMI form, addressed by a plain
// int; UNKNOWN (0) is no tune. Ids 1 to 17 are read from the expansion archive
// first; 18 to 23 repeat entry names of 4 to 9 and are read from the base archive
// only, so they select the base version of a tune the expansion replaces.
//
// Every function is pure and takes constant time, so any thread may call it.
#pragma once

namespace XMI {
    enum XmiId : int
    {
        UNKNOWN = 0
    };

    // The archive entry name of a tune; "UNKNOWN" for 0 and any id without an entry.
    const char * GetString( int xmi );

    // The MIDI tune of a music track; UNKNOWN for a track without one.
    // `expansionTunes` picks the expansion's version of the five castle tracks that
    // both archives have.
    int FromMUS( int mus, bool expansionTunes );
} // namespace XMI
