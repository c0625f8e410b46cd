// The stage of the fuzz targets that drive real windows: a headless window and the
// sprite sheets they draw from, made on the first input and kept for the whole run
// (opening a window per input would be most of the fuzzer's time).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "kit_agg.h"

namespace fuzz {
    // Makes the window and serves the sheets that `entries` lists on the first call; later calls only reset the
    // display to `width` x `height` and the hotkeys to their defaults. False when no window could be opened.
    bool prepareScreenStage( const std::function<std::vector<kit::AggEntry>()> & entries, int32_t width = 640, int32_t height = 480 );

    // Called at the end of every input: the first call has the stage end at exit, before the objects that static
    // destruction takes, which the first run has made by then.
    void endScreenStageAtExit();
} // namespace fuzz
