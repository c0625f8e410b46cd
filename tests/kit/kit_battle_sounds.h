// The short sounds and tunes of a battle in the synthetic data set: the sound played as
// the battle screen opens, every monster's sounds, the sounds of the unit, spell and
// siege animations, and the random battle music. Each sound is battleSoundMs of the
// kit's square wave (kit_m82), so that a loop waiting for a sound really waits under
// SDL's dummy audio driver and still ends soon; each tune one held note.
#pragma once

#include <cstdint>
#include <vector>

#include "kit_agg.h"

namespace kit {
    constexpr uint32_t battleSoundMs = 50;
    constexpr uint32_t battleTuneMs = 500;

    // The sound ids, each once, in ascending order.
    const std::vector<int> & battleSoundIds();

    // The tune ids (XMI) the battle music is drawn from.
    const std::vector<int> & battleTuneIds();

    // The archive entries of those sounds and tunes.
    std::vector<AggEntry> datasetBattleSoundEntries();
} // namespace kit
