// The sheets of the recruit, dwelling, guardian and shipyard windows in the synthetic
// data set, as coded frames of the map sheets' decoder (kit_map_sheets), none with
// offsets:
//   "RECRBKG.ICN"   the recruit window (0) and its shadow (1), recruitWindowWidth x
//                   recruitWindowHeight each;
//   "RECR2BKG.ICN"  the dwelling pop-up (0) and its shadow (1), recruitWindowWidth x
//                   dwellingWindowHeight each;
//   "RECRUIT.ICN"   the recruit window's buttons, released and pressed: Up (0, 1) and
//                   Down (2, 3), 16 x 14; Max (4, 5), 61 x 25; Cancel (6, 7) and
//                   OK (8, 9), 96 x 25;
//   "BOATWIND.ICN"  the shipyard's ship (0), 120 x 80;
//   "CAMPXTRG.ICN"  also frame 8, the guardian's split box, 12 x 10 (frames 0 to 7 are
//                   the battle summary's).
// The other sheets these windows draw come from other kit files: "BLDGXTRA.ICN"
// (kit_tile_sheets), "CELLWIN.ICN" (kit_sysopts_sheets), "LOCATORS.ICN"
// (kit_icons_sheets), "BRCREST.ICN" (kit_status_sheets), "SWAPWIN.ICN", "MONS32.ICN"
// (kit_bar_sheets) and "RESOURCE.ICN" (kit_element_sheets).
#pragma once

#include <cstdint>
#include <map>

namespace kit {
    constexpr int32_t recruitWindowWidth = 300;
    constexpr int32_t recruitWindowHeight = 280;
    constexpr int32_t dwellingWindowHeight = 160;
    constexpr int32_t recruitArrowWidth = 16;
    constexpr int32_t recruitArrowHeight = 14;
    constexpr int32_t recruitMaxWidth = 61;
    constexpr int32_t recruitButtonWidth = 96;
    constexpr int32_t recruitButtonHeight = 25;
    constexpr int32_t shipyardShipWidth = 120;
    constexpr int32_t shipyardShipHeight = 80;
    constexpr uint32_t guardianSplitBoxFrame = 8;
    constexpr int32_t guardianSplitBoxWidth = 12;
    constexpr int32_t guardianSplitBoxHeight = 10;

    // Adds these sheets' frame counts to the decoder's table; a sheet another kit file also fills keeps the larger count.
    void addRecruitSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other frames.
    bool recruitSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );
} // namespace kit
