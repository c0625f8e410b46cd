// The new-game setup screen's sheets in the synthetic data set, as coded frames of the
// map sheets' decoder (kit_map_sheets), none with offsets:
//   "NGHSBKG.ICN"  0 the panel, 1 its shadow, both setupPanelWidth x setupPanelHeight.
//   "NGEXTRA.ICN"  3 to 26 the colour icons (open 3 + c, human 9 + c, computer only
//                  15 + c), setupColourWidth x setupColourHeight; 27 to 50 the same
//                  with room for a name, setupNamedColourHeight high; 51 to 61 and 70
//                  to 76 the race icons (bright 51 to 56, Random 58, dark 70 to 75,
//                  Multi 76), setupRaceWidth x setupRaceHeight; 62 the difficulty mark;
//                  64 / 65 the map choice button, 66 / 67 OK, 68 / 69 Cancel; the
//                  other frames small blocks.
// The swap arrow is frame 8 of "ADVMCO.ICN" of the widget sheets (kit_widget_sheets).
// The colour icons are as wide as the race icons, and six of them fill the rows' width
// inside the panel.
#pragma once

#include <cstdint>
#include <map>

namespace kit {
    constexpr int32_t setupPanelWidth = 400;
    constexpr int32_t setupPanelHeight = 416;
    constexpr int32_t setupColourWidth = 50;
    constexpr int32_t setupColourHeight = 32;
    constexpr int32_t setupNamedColourHeight = 42;
    constexpr int32_t setupRaceWidth = 50;
    constexpr int32_t setupRaceHeight = 38;
    constexpr int32_t setupMarkWidth = 65;
    constexpr int32_t setupMarkHeight = 66;
    constexpr int32_t setupSelectWidth = 26;
    constexpr int32_t setupSelectHeight = 18;
    constexpr int32_t setupButtonWidth = 96;
    constexpr int32_t setupButtonHeight = 25;
    constexpr uint32_t setupExtraFrames = 77;

    // Adds these sheets' frame counts to the decoder's table.
    void addScenarioInfoSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other sheets.
    bool scenarioInfoSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );
} // namespace kit
