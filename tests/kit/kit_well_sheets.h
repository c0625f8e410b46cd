// The well's sheets in the synthetic data set, as coded frames of the map sheets'
// decoder (kit_map_sheets): "WELLBKG.ICN", one 640 x 480 background, and
// "WELLXTRA.ICN", the exit button released (0) and pressed (1), which the buy-all
// button is also made from. Neither has offsets.
#pragma once

#include <cstdint>
#include <map>

namespace kit {
    constexpr int32_t wellButtonWidth = 60;
    constexpr int32_t wellButtonHeight = 19;

    // Adds these sheets' frame counts to the decoder's table.
    void addWellSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other sheets.
    bool wellSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );
} // namespace kit
