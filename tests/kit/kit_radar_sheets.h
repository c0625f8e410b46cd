// The radar's sheets in the synthetic data set, as coded frames of kit_map_sheets: the
// logo that stands in for the map while the radar is hidden ("HEROLOGO.ICN" and the
// evil interface's "HEROLOGE.ICN"), one frame of the radar's size each.
#pragma once

#include <cstdint>
#include <map>

namespace kit {
    constexpr int32_t radarLogoSide = 144;

    // Adds the radar's sheets and their frame counts to a table of sheets.
    void addRadarSheetCounts( std::map<int, uint32_t> & counts );

    // The frame size of a radar sheet; false for any other sheet.
    bool radarSheetFrameSize( int sheet, int32_t & width, int32_t & height );
} // namespace kit
