// The sheets of the quick information boxes in the synthetic data set, as coded
// frames of the map sheets' decoder (kit_map_sheets), so that a test reads back
// which picture landed where:
//   "QWIKINFO.ICN"  the tile box, one frame of quickInfoTileBox;
//   "QWIKTOWN.ICN"  the town box, one frame of quickInfoTownBox;
//   "QWIKHERO.ICN"  the hero box, one frame of quickInfoHeroBox;
//   "MINILKMR.ICN"  six small marks of 9 x 11: 0 bad, 1 good, 2 neutral luck; 3 bad,
//                   4 good, 5 neutral morale.
// None has offsets. The town frame ("LOCATORS.ICN" 23) and the flags ("FLAG32.ICN")
// come from the icons panel's and the map's sheets.
#pragma once

#include <cstdint>
#include <map>

#include "math_base.h"

namespace kit {
    constexpr norvane::Size quickInfoTileBox{ 146, 120 };
    constexpr norvane::Size quickInfoTownBox{ 236, 184 };
    constexpr norvane::Size quickInfoHeroBox{ 204, 170 };
    constexpr norvane::Size quickInfoMoodMark{ 9, 11 };

    // Adds these sheets' frame counts to the decoder's table.
    void addQuickInfoSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other sheets.
    bool quickInfoSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );
} // namespace kit
