// The sheets of the meeting screen in the synthetic data set, as coded frames of the map
// sheets' decoder (kit_map_sheets): the stone behind the exchange arrows ("STONEBAK.ICN",
// one 640 x 480 frame), the exit button ("SWAPBTN.ICN", released and pressed, 76 x 24 each)
// and the heroes' big portraits ("PORT0000.ICN" to "PORT0070.ICN", one 101 x 93 frame
// each). The window itself ("SWAPWIN.ICN") is a plain picture of kit_bar_sheets, since
// the skill bars cut their icons from it.
#pragma once

#include <cstdint>
#include <map>

namespace kit {
    constexpr int32_t meetingExitWidth = 76;
    constexpr int32_t meetingExitHeight = 24;
    constexpr int32_t meetingPortraitWidth = 101;
    constexpr int32_t meetingPortraitHeight = 93;

    // Adds these sheets' frame counts to the decoder's table.
    void addMeetingSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other sheets.
    bool meetingSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );
} // namespace kit
