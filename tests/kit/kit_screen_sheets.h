// The sheets of the synthetic data set that the adventure screen itself draws, as coded
// frames of kit_map_sheets (so DecodedPicture tells which frame lies where):
//   "VIEWDDOR.ICN", "EVIWDDOR.ICN"  the dimension door picture over the radar: one frame
//                                   of the radar's size, placed whole.
//   "LGNDXTRA.ICN", "LGNDXTRE.ICN"  eight frames; 4 and 5, the exit button released and
//                                   pressed, are 45 x 21 without offsets, the others keep
//                                   the map sheets' small shapes.
#pragma once

#include <cstdint>
#include <map>

namespace kit {
    constexpr int32_t screenExitWidth = 45;
    constexpr int32_t screenExitHeight = 21;

    // Adds the screen's sheets and their frame counts to a table of sheets.
    void addScreenSheetCounts( std::map<int, uint32_t> & counts );

    // The geometry of a frame of the screen's sheets; false for any other frame, whose shape is left alone.
    bool screenSheetFrameShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );
} // namespace kit
