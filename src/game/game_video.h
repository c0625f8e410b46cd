// The video screen: the data set's cut scenes, played centred with their sound, and
// optionally a choice between clickable regions.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "math_base.h"

namespace Video {
    enum VideoAction : int
    {
        PLAY_ONCE = 0,
        LOOP_UNTIL_INPUT = 1,
        PLAY_THEN_WAIT = 2,
        LOOP_UNTIL_SOUND_ENDS = 3,
        SOUND_ONLY = 4
    };

    // Finds a video among the data set's video folders; the first regular file found wins.
    bool isVideoFile( const std::string & fileName, std::string & path );

    // Plays a video; returns the index of the region whose click ended it, else 0. A video without regions also
    // ends once an end signal was received (end_signals.h); one with regions waits for its choice.
    int ShowVideo( const std::string & fileName, VideoAction action, const std::vector<norvane::RectBase2D<int, int>> & regions = {} );
} // namespace Video
