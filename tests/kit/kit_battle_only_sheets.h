// The sheets of the battle-only set-up screen in the synthetic data set, as coded
// frames of the map sheets' decoder (kit_map_sheets), without offsets. The screen
// draws on the meeting window ("SWAPWIN" frame 0, kit_bar_sheets), the heroes' big
// portraits (kit_meeting_sheets), the generated short confirm button and the box of
// its Human/AI choice ("CELLWIN" frame 1, kit_battle_status_sheets); it adds:
//   - "CELLWIN", frame 2: the tick of a chosen box, 18 x 19, so that at (3, 2) it stays
//     inside a 24 x 24 box.
#pragma once

#include <cstdint>
#include <map>

namespace kit {
    // Adds these sheets' frame counts to the decoder's table.
    void addBattleOnlySheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other frames.
    bool battleOnlySheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );
} // namespace kit
