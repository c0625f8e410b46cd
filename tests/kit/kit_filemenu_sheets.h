// The file menu's sheets in the synthetic data set, as coded frames of the map sheets'
// decoder (kit_map_sheets): the panel "CPANBKG.ICN" (evil "CPANBKGE.ICN"), one frame,
// and its buttons "CPANEL.ICN" (evil "CPANELE.ICN"): New Game, Load Game, Save Game
// and Quit released and pressed (frames 0 to 7, all of one size) and Cancel (8, 9),
// at sizes that fit the panel. No frame has offsets.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "kit_agg.h"

namespace kit {
    constexpr int32_t fileMenuWidth = 320;
    constexpr int32_t fileMenuHeight = 240;
    constexpr int32_t fileMenuButtonWidth = 62;
    constexpr int32_t fileMenuButtonHeight = 70;
    constexpr int32_t fileMenuCancelWidth = 64;
    constexpr int32_t fileMenuCancelHeight = 30;

    // Adds these sheets' frame counts to the decoder's table.
    void addFileMenuSheetCounts( std::map<int, uint32_t> & counts );

    // The size of a frame of these sheets; false, touching nothing, for other sheets.
    bool fileMenuSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );

    // The map sheets of the data set and the dialog entries of kit_dialogs (fonts, message frames, cursors) for the
    // confirmation, report and help boxes.
    std::vector<AggEntry> datasetFileMenuEntries();
} // namespace kit
