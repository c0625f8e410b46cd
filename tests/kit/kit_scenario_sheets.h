// The scenario chooser's sheets in the synthetic data set, as coded frames of the map
// sheets' decoder (kit_map_sheets), none with offsets:
//   "REQSBKG.ICN"   0 the chooser's background, 1 its shadow, both
//                   scenarioBackgroundWidth x scenarioBackgroundHeight.
//   "REQUESTS.ICN"  1 / 2 the Okay button, 5 / 6 and 7 / 8 the scroll buttons, 9 to 18
//                   the five filter buttons (released, pressed), 19 to 41 the icons of
//                   the rows and details (players 19 to 25, sizes 26 to 30, victory 30
//                   to 35, loss 36 to 39); frames 0, 3 and 4 are small blocks.
//   "ESCROLL.ICN"   3 the scrollbar slider; 0 to 2 small blocks.
// Icons are scenarioIconHeight tall and 15 to 18 pixels wide, one width per frame, so
// that a test sees each icon's place follow from the width of the one before.
//
// "REQUESTS.ICN" is not among the map sheets' archive entries (the dialogs' sheets of
// kit_dialogs bring their own, with the split pictures): the base archive takes this one.
//
// Beside the sheets, a folder of map headers for the chooser: every size, an odd one, both
// editions, every victory and loss condition, and the longest names and descriptions a
// map file holds.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kit_agg.h"
#include "kit_mp2_header.h"

namespace kit {
    constexpr int32_t scenarioBackgroundWidth = 380;
    constexpr int32_t scenarioBackgroundHeight = 448;
    constexpr int32_t scenarioOkayWidth = 96;
    constexpr int32_t scenarioOkayHeight = 25;
    constexpr int32_t scenarioScrollButtonSide = 16;
    constexpr int32_t scenarioFilterWidth = 56;
    constexpr int32_t scenarioFilterHeight = 30;
    constexpr int32_t scenarioIconHeight = 17;
    constexpr int32_t scenarioSliderWidth = 12;
    constexpr int32_t scenarioSliderHeight = 24;
    constexpr uint32_t scenarioRequestsFrames = 42;

    constexpr int32_t scenarioIconWidth( const uint32_t frame )
    {
        return 15 + static_cast<int32_t>( frame % 4 );
    }

    // Adds these sheets' frame counts to the decoder's table.
    void addScenarioSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other sheets.
    bool scenarioSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );

    // The archive entry of "REQUESTS.ICN" with every frame coded.
    AggEntry scenarioRequestsEntry();

    // The whole synthetic data set but its palette (which a sheet data set brings).
    std::vector<AggEntry> datasetScenarioEntries();

    struct ScenarioHeaderFile
    {
        std::string name;
        Mp2Header header;
    };

    // The chooser's maps: per file a single-player header of three colours (Blue for a person, all three for the
    // computer). Sizes go round 36, 72, 108, 144 and an odd 50 x 50, victory conditions round 0 to 5, loss conditions
    // round 1, 2, 3, 0; every third file is an expansion map (".mx2"); names and descriptions of every other file fill
    // their fields.
    std::vector<ScenarioHeaderFile> scenarioHeaderFiles();

    // Writes scenarioHeaderFiles() as header-only map files into the folder (made when missing); false when a file
    // cannot be written.
    bool writeScenarioHeaders( const std::string & mapsFolder );
} // namespace kit
