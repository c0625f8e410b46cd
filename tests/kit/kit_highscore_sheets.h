// The high-score screen's sheets in the synthetic data set, as coded frames of the map
// sheets' decoder (kit_map_sheets): the background "HSBKG.ICN" (one frame, 640 x 480)
// and "HISCORE.ICN": the campaign button released and pressed (0, 1), two unused frames
// (2, 3), the exit button released and pressed (4, 5) and the table's heading (6). The
// creatures come from the map's "MINIMON.ICN". No frame has offsets.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "kit_agg.h"

namespace kit {
    constexpr int32_t highScoreBackgroundWidth = 640;
    constexpr int32_t highScoreBackgroundHeight = 480;
    constexpr int32_t highScoreButtonWidth = 30;
    constexpr int32_t highScoreButtonHeight = 40;
    constexpr int32_t highScoreHeadingWidth = 520;
    constexpr int32_t highScoreHeadingHeight = 30;

    // Adds these sheets' frame counts to the decoder's table.
    void addHighScoreSheetCounts( std::map<int, uint32_t> & counts );

    // The size of a frame of these sheets; false, touching nothing, for other sheets.
    bool highScoreSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );

    // The map sheets (creatures included) and the dialog entries (fonts, message frames, cursors) for the name box and
    // the help boxes.
    std::vector<AggEntry> datasetHighScoreEntries();
} // namespace kit
