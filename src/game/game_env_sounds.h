// The ambient loops of the adventure map: which of the data set's 28 loops play
// around the focused hero or town, and how loud. The result goes to the sound
// player, which starts, re-volumes or stops the loops on its own thread.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "math_base.h"

namespace Game {
    // The number of ambient loops of the data set; the mix holds one volume per loop.
    constexpr size_t environmentLoopCount = 28;

    // The volumes of the last mix, one per loop (0 silent); 28 zeros before the first.
    const std::vector<int> & environmentSoundVolumes();

    // Mixes the loops heard from `centre` with `channels` mixer channels at most into `volumes` (resized to 28): every
    // sounding loop at the volume of its nearest source within three tiles, nearer loops first when the channels run
    // short.
    void mixEnvironmentSounds( const norvane::Point & centre, int channels, std::vector<int> & volumes );
} // namespace Game
