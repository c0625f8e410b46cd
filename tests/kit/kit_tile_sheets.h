// The sheets of the construction tiles, the buy dialog and the town panels in the
// synthetic data set, as coded frames of the map sheets' decoder (kit_map_sheets), so
// that a test reads back which frame landed where:
//   "BLDGXTRA.ICN"                   frame 0 the tile background, 135 x 70;
//   "CSTLKNGT.ICN" to "CSTLNECR.ICN" 31 building pictures of the race (frames 0 to 30),
//                                    133 x 56 each;
//   "CSTLCAPK.ICN" to "CSTLCAPN.ICN" the captain's quarters: frame 0 unbuilt (80 x 78),
//                                    frame 1 built (82 x 80), so that a tile sized by the
//                                    wrong frame shows;
//   "TREASURY.ICN"                   frame 0 a panel (82 x 192), 1 / 2 the exit button
//                                    released and pressed (80 x 25);
//   "TOWNNAME.ICN"                   frame 0 the name banner, 142 x 14.
// The town icons ("LOCATORS.ICN", "LOCATORE.ICN") come from kit_icons_sheets. No frame has
// an offset.
#pragma once

#include <cstdint>
#include <map>

namespace kit {
    constexpr int32_t tileBackgroundWidth = 135;
    constexpr int32_t tileBackgroundHeight = 70;
    constexpr uint32_t tileBuildingFrames = 31;
    constexpr int32_t tileBuildingWidth = 133;
    constexpr int32_t tileBuildingHeight = 56;
    constexpr int32_t tileCaptainWidth[2] = { 80, 82 };
    constexpr int32_t tileCaptainHeight[2] = { 78, 80 };
    constexpr int32_t treasuryButtonWidth = 80;
    constexpr int32_t treasuryButtonHeight = 25;
    constexpr int32_t townNameWidth = 142;
    constexpr int32_t townNameHeight = 14;

    // Adds these sheets' frame counts to the decoder's table.
    void addTileSheetCounts( std::map<int, uint32_t> & counts );

    // The size of a frame of these sheets (offsets 0); false, touching nothing, for other sheets.
    bool tileSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );
} // namespace kit
