// The campaign scenario screen's sheets in the synthetic data set, as coded frames of
// the map sheets' decoder (kit_map_sheets), none with offsets but the track pictures:
//   "CAMPBKGG.ICN", "CAMPBKGE.ICN", "X_CMPBKG.ICN"   0: the window, 640 x 480.
//   "CAMPXTRG.ICN", "CAMPXTRE.ICN"   0 to 7: View Intro, Restart, Okay and Cancel
//                   released / pressed, 25 high (the battle summary's sheets,
//                   kit_battle_summary_sheets, View Intro only 32 wide); 8: the radio
//                   mark (the guardian's split box of kit_recruit_sheets, 12 x 10, in
//                   "CAMPXTRG.ICN"); 10, 11, 12, 14 and 17: the scenario icons
//                   (campaignIconWidth x campaignIconHeight); 9, 13, 15, 16 small blocks.
//   "X_CMPBTN.ICN"  0 to 7: the expansion's command buttons, campaignButtonWidth x
//                   campaignButtonHeight.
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
    // The common corner of every command button's pictures: the narrowest is 32 x 25.
    constexpr int32_t campaignButtonCommonWidth = 32;
    constexpr int32_t campaignButtonCommonHeight = 25;
    constexpr uint32_t campaignRadioFrame = 8;
    constexpr int32_t campaignRadioWidth = 12;
    constexpr int32_t campaignRadioHeight = 10;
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
