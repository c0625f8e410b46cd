// The kingdom overview's sheets in the synthetic data set, as coded frames of the map
// sheets' decoder (kit_map_sheets): "OVERBACK.ICN", one 640 x 480 background, and
// "OVERVIEW.ICN", 15 frames without offsets: the heroes, towns and exit buttons
// (released 0, 2, 4 and pressed 1, 3, 5), the two list headers (6, 7), the empty row
// (8), the hero and town rows (10, 11), the scroll track (13) and the lighthouse (14);
// frames 9 and 12 are not drawn by the screen and keep the decoder's small sizes.
#pragma once

#include <cstdint>
#include <map>

namespace kit {
    constexpr int32_t overviewButtonWidth = 94;
    constexpr int32_t overviewListButtonHeight = 42;
    constexpr int32_t overviewExitButtonHeight = 25;
    constexpr int32_t overviewRowWidth = 594;
    constexpr int32_t overviewHeaderHeight = 16;
    // With the 4 pixels between rows, a row place is 86 pixels high: the rows area's height over four.
    constexpr int32_t overviewRowHeight = 82;
    constexpr int32_t overviewTrackWidth = 12;
    constexpr int32_t overviewTrackHeight = 320;
    constexpr int32_t overviewLighthouseWidth = 24;
    constexpr int32_t overviewLighthouseHeight = 16;

    // Adds these sheets' frame counts to the decoder's table.
    void addOverviewSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other sheets.
    bool overviewSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );
} // namespace kit
