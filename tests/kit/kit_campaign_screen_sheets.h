// The campaign scenario screen's sheets in the synthetic data set, as coded frames of
// the map sheets' decoder (kit_map_sheets), none with offsets but the track pictures
// and the radio mark:
//   "CAMPBKGG.ICN", "CAMPBKGE.ICN", "X_CMPBKG.ICN"   0: the window, 640 x 480.
//   "CAMPXTRG.ICN", "CAMPXTRE.ICN"   0 to 7: View Intro, Restart, Okay and Cancel
//                   released / pressed (campaignButtonWidth x campaignButtonHeight);
//                   8: the radio mark (campaignRadioWidth x campaignRadioHeight at
//                   campaignRadioOffset); 10, 11, 12, 14 and 17: the scenario icons
//                   (campaignIconWidth x campaignIconHeight); the others small blocks.
//   "X_CMPBTN.ICN"  0 to 7: the expansion's command buttons, in the same shape.
//   "X_CMPEXT.ICN"  0 to 14: the expansion's scenario icons; 15 to 18: the campaigns'
//                   title pictures (campaignTitleWidth x campaignTitleHeight).
//   "CTRACK00.ICN" to "CTRACK06.ICN", "X_TRACK1.ICN" to "X_TRACK4.ICN"   0: the track
//                   pictures (campaignTrackWidth x campaignTrackHeight at
//                   campaignTrackOffset), under the briefing and above the buttons.
// Icons are narrower than the grid's columns, so that neighbours never touch.
#pragma once

#include <cstdint>
#include <map>

#include "math_base.h"

namespace kit {
    constexpr int32_t campaignWindowWidth = 640;
    constexpr int32_t campaignWindowHeight = 480;
    constexpr int32_t campaignButtonWidth = 110;
    constexpr int32_t campaignButtonHeight = 26;
    constexpr int32_t campaignRadioWidth = 14;
    constexpr int32_t campaignRadioHeight = 14;
    constexpr norvane::Point campaignRadioOffset{ 2, 1 };
    constexpr int32_t campaignIconWidth = 30;
    constexpr int32_t campaignIconHeight = 34;
    constexpr int32_t campaignTitleWidth = 140;
    constexpr int32_t campaignTitleHeight = 60;
    constexpr int32_t campaignTrackWidth = 580;
    constexpr int32_t campaignTrackHeight = 130;
    constexpr norvane::Point campaignTrackOffset{ 22, 290 };

    // Adds these sheets' frame counts to the decoder's table.
    void addCampaignScreenSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other sheets.
    bool campaignScreenSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );
} // namespace kit
