// The sheets of the end-of-battle windows as coded frames of the map sheets' decoder
// (kit_map_sheets): the window and its shadow ("WINLOSE.ICN", evil "WINLOSEE.ICN"),
// the artifact frame ("WINLOSEB.ICN"), the plain OK button ("WINCMBTB.ICN" /
// "WINCMBBE.ICN"), the campaign buttons the generated OK and restart buttons are cut
// from ("CAMPXTRG.ICN" / "CAMPXTRE.ICN"), and the eight picture sheets with as many
// animation frames as the game plays of each. A picture sheet's frame 0 fills the
// picture area; its animation frames are smaller and carry an offset, so that a
// frame drawn without its offset shows.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "kit_agg.h"

namespace kit {
    constexpr int32_t summaryWindowWidth = 320;
    constexpr int32_t summaryWindowHeight = 450;
    constexpr int32_t summaryPictureWidth = 226;
    constexpr int32_t summaryPictureHeight = 130;
    // Animation frames of the picture sheets.
    constexpr int32_t summaryFrameWidth = 100;
    constexpr int32_t summaryFrameHeight = 60;
    constexpr int32_t summaryFrameOffsetX = 60;
    constexpr int32_t summaryFrameOffsetY = 30;
    constexpr int32_t summaryArtifactFrameSide = 82;
    constexpr int32_t summaryButtonWidth = 80;
    constexpr int32_t summaryButtonHeight = 30;

    // Adds these sheets' frame counts to the decoder's table.
    void addBattleSummarySheetCounts( std::map<int, uint32_t> & counts );

    // The size and offset of a frame of these sheets; false, touching nothing, for other sheets.
    bool battleSummarySheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );

    // The map sheets and dialog entries (kit_battle_dialog_sheets), the artifact pictures and small monster pictures
    // (plain plates of kit_element_sheets and kit_bar_sheets).
    std::vector<AggEntry> datasetBattleSummaryEntries();
} // namespace kit
