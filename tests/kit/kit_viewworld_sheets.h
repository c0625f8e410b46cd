// The world view's sheets in the synthetic data set, as coded frames of kit_map_sheets:
// the side panels of the seven modes in both interfaces (one 144 x 288 frame each), the
// zoom and exit buttons (frames 0 to 3 of the legend extras), and the icons, resource
// letters and town flags of the three zoom levels, sized for their tile sizes of 4, 6
// and 12 pixels. Only the level of 12 pixels draws icons and letters wide enough for the
// decoder's rows of five pixels.
#pragma once

#include <cstdint>
#include <map>

namespace kit {
    constexpr int32_t viewWorldPanelWidth = 144;
    constexpr int32_t viewWorldPanelHeight = 288;
    constexpr int32_t viewWorldButtonWidth = 96;
    constexpr int32_t viewWorldButtonHeight = 32;

    // Icon sides at zoom levels 0, 1 and 2, letter sides and town flag sizes likewise.
    constexpr int32_t viewWorldIconSides[3] = { 6, 8, 12 };
    constexpr int32_t viewWorldLetterSides[3] = { 2, 4, 6 };
    constexpr int32_t viewWorldFlagWidths[3] = { 6, 8, 12 };
    constexpr int32_t viewWorldFlagHeights[3] = { 4, 6, 10 };

    // Adds these sheets' frame counts to the decoder's table.
    void addViewWorldSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other sheets and frames.
    bool viewWorldSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );
} // namespace kit
