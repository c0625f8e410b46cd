// The sheets of the game settings window, the language choice and the main menu's
// picture in the synthetic data set, as coded frames of the map sheets' decoder
// (kit_map_sheets):
//   "SPANEL.ICN"    14, 16 and 18 the settings icons, 65 x 65; the others small blocks.
//   "SPANBKG.ICN"   0 the panel picture (good interface), gameSettingsPanelWidth x
//   "SPANBKGE.ICN"  gameSettingsPanelHeight; the evil one the same.
//   "CELLWIN.ICN"   4 the radio button, 5 its mark drawn at (4, 4); 0 and 1 stay those
//                   of the battle log.
//   "BTNSHNGL.ICN"  the five menu buttons: base frames 1, 5, 9, 13 and 17 at their own
//                   offsets, one under the other on the right of a 640 x 480 screen,
//                   each followed by its lit and pressed frames.
//   "SHNGANIM.ICN"  the main menu's door: mainMenuDoorFrames frames, each filling the
//                   door's area of the 640 x 480 layout (frame 0 the still door, the
//                   others its animation, 18 also the lit door).
// The OK buttons of the settings window come from "CAMPXTRG.ICN" / "CAMPXTRE.ICN" of
// the battle summary's sheets.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "kit_agg.h"
#include "kit_sysopts_sheets.h"
#include "math_base.h"

namespace kit {
    constexpr int32_t menuButtonWidth = 160;
    constexpr int32_t menuButtonHeight = 70;

    constexpr uint32_t mainMenuDoorFrames = 40;
    constexpr norvane::Rect mainMenuDoorArea{ 63, 202, 90, 160 };

    // Where the menu button of a base frame (1, 5, 9, 13 or 17) lies on a 640 x 480 screen.
    norvane::Rect menuButtonArea( uint32_t baseFrame );

    // Adds these sheets' frame counts to the decoder's table.
    void addGameSettingsSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other frames.
    bool gameSettingsSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );

    // Everything the settings window, the language choice, the resolution chooser and the main menu's picture draw
    // but the fonts and message boxes: these sheets, the OK buttons' sources, the chooser's sheets and a coded
    // "HEROES.ICN" background of 640 x 480.
    std::vector<AggEntry> datasetGameSettingsEntries();
} // namespace kit
