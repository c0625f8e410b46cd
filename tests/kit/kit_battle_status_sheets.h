// The sheets of the battle screen's log and damage pop-up in the synthetic data set, as
// coded frames of the map sheets' decoder (kit_map_sheets), without offsets:
//   - "DROPLISL", frames 0 to 13: the scroll buttons (6 to 9) 12 x 12, the track's ends
//     (10 and 12) 12 x 4, its middle (11) 12 x 8, the slider (13) 12 x 16, the rest 12 x 12;
//   - "TEXTBAK2", frame 0: 640 x 122, the size of the log's window;
//   - "CELLWIN", frames 0 and 1: 32 x 32, frame 1 stretched over the pop-up.
#pragma once

#include <cstdint>
#include <map>

namespace kit {
    // Adds these sheets' frame counts to the decoder's table.
    void addBattleStatusSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other sheets.
    bool battleStatusSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );
} // namespace kit
