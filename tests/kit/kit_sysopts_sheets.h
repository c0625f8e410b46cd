// The system options panel's sheets in the synthetic data set, as coded frames of the
// map sheets' decoder (kit_map_sheets), none with offsets but the radio mark's:
// "SPANBKG.ICN" / "SPANBKGE.ICN" the panel (0) and its shadow (1), both of the panel's
// size; "SPANEL.ICN" frames 0 to 18 the option icons, "ESPANEL.ICN" frames 0 to 4 the
// hidden-interface icon among them, all of the cell's size; "SPANBTN.ICN" /
// "SPANBTNE.ICN" the OK button released and pressed. The battle icons come from the
// battle settings' "CSPANEL.ICN" (kit_battle_dialog_sheets).
//
// Also the radio button of the language choice: "CELLWIN.ICN" frame 4 the button and
// frame 5 its mark, drawn at its own offset inside it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "kit_agg.h"

namespace kit {
    constexpr int32_t sysOptsPanelWidth = 320;
    constexpr int32_t sysOptsPanelHeight = 400;
    constexpr int32_t sysOptsIconSide = 65;
    constexpr int32_t sysOptsButtonWidth = 96;
    constexpr int32_t sysOptsButtonHeight = 24;
    constexpr uint32_t sysOptsIconCount = 19;
    constexpr uint32_t sysOptsHiddenIconCount = 5;
    constexpr int32_t radioButtonSide = 14;
    constexpr int32_t radioMarkSide = 8;
    constexpr int32_t radioMarkOffset = 3;

    // Adds these sheets' frame counts to the decoder's table (after the battle status sheets, which hold the first
    // frames of "CELLWIN.ICN").
    void addSysOptsSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other frames.
    bool sysOptsSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );

    // The data set's archive entries of these sheets and of "CSPANEL.ICN".
    std::vector<AggEntry> datasetSysOptsEntries();
} // namespace kit
