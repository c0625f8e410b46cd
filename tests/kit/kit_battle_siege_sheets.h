// The siege animations' sheets in the synthetic data set, as coded frames of the map
// sheets' decoder (kit_map_sheets):
//   - "BOULDER": one 12 x 10 frame without offsets;
//   - "SMALCLOD" (a missed shot): 3 frames of 16 x 14 at (-8, -7), centred on the point;
//   - "LICHCLOD" (a hit): 5 frames of 36 x 30 at (-18, -24), mostly above the point;
//   - "CATAPULT" gets its frames 6 to 9 (the scene's sheets shape its frames).
#pragma once

#include <cstdint>
#include <map>

namespace kit {
    constexpr int32_t siegeBoulderWidth = 12;
    constexpr int32_t siegeBoulderHeight = 10;
    constexpr uint32_t siegeMissCloudFrames = 3;
    constexpr uint32_t siegeHitCloudFrames = 5;

    // Adds these sheets' frame counts to the decoder's table.
    void addBattleSiegeSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other sheets.
    bool battleSiegeSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );
} // namespace kit
