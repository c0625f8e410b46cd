// The sheets of the adventure screen's buttons area, as coded frames of the map sheets'
// decoder (kit_map_sheets): "ADVBTNS.ICN" and the evil interface's "ADVEBTNS.ICN", 16
// frames of 36 x 36 each without offsets, the eight buttons' released (even) and pressed
// (odd) pictures. The control panel shows frames 4, 0, 12, 10 and 8.
#pragma once

#include <cstdint>
#include <map>

namespace kit {
    constexpr int32_t buttonSide = 36;
    constexpr uint32_t buttonSheetFrames = 16;

    // Adds these sheets' frame counts to the decoder's table.
    void addButtonsSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other sheets.
    bool buttonsSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );
} // namespace kit
