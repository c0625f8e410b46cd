// The sheets of the experimental settings dialog in the synthetic data set, as coded
// frames of the map sheets' decoder (kit_map_sheets), without offsets:
//   - "ESCROLL.ICN" frame 1, the scroll column's track, 16 x extSettingsTrackHeight: taller
//     than the column's two halves together and of a height that is no multiple of four,
//     so that its bottom half, taken from a row of its own, shows a shifted pattern;
//     frames 4 / 5 and 6 / 7 the scroll up and down buttons released / pressed, 16 x 16.
//     Frame 3 (the slider) is the scenario chooser's (kit_scenario_sheets).
//   - "CELLWIN.ICN" frame 2, the check mark, 18 x 19 (the same as the battle-only set-up
//     screen's tick). Frame 1, the check box, is kit_battle_status_sheets' 32 x 32 cell.
//   - "SPANBTN.ICN" and "SPANBTNE.ICN" frames 0 / 1, the OK button of the good and of the
//     evil interface released / pressed, extSettingsOkWidth x extSettingsOkHeight.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "kit_agg.h"

namespace kit {
    constexpr int32_t extSettingsTrackHeight = 310;
    constexpr int32_t extSettingsScrollButtonSide = 16;
    constexpr int32_t extSettingsCheckMarkWidth = 18;
    constexpr int32_t extSettingsCheckMarkHeight = 19;
    constexpr int32_t extSettingsOkWidth = 96;
    constexpr int32_t extSettingsOkHeight = 24;

    // Adds these sheets' frame counts to the decoder's table, keeping any larger count already there.
    void addExtSettingsSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other frames.
    bool extSettingsSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );

    // Everything the dialog draws: the dialogs' fonts, window textures and cursors (kit_dialogs) and these sheets with
    // the check box and the slider. Built once per program and then copied.
    std::vector<AggEntry> datasetExtSettingsEntries();
} // namespace kit
