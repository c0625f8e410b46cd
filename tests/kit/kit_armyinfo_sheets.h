// The troop information window's sheets in the synthetic data set, as coded frames of
// the map sheets' decoder (kit_map_sheets):
//   - "VIEWARMY.ICN" / "VIEWARME.ICN": 0 the window (armyInfoWindowWidth x
//     armyInfoWindowHeight, no offset), 7 its shadow of the same size at offset
//     (armyInfoShadowX, armyInfoShadowY), 1 / 2 dismiss, 3 / 4 exit and 5 / 6 upgrade,
//     released / pressed (armyInfoButtonWidth x armyInfoButtonHeight, no offset);
//   - "SPELLINL.ICN": the 15 spell effect icons, frame f armyInfoEffectWidth( f ) x
//     armyInfoEffectHeight( f ) without offsets; frame 11 is 220 pixels wide, wider than
//     a row of effects may be.
#pragma once

#include <cstdint>
#include <map>

namespace kit {
    constexpr int32_t armyInfoWindowWidth = 522;
    constexpr int32_t armyInfoWindowHeight = 256;
    constexpr int32_t armyInfoShadowX = -16;
    constexpr int32_t armyInfoShadowY = 16;
    constexpr int32_t armyInfoButtonWidth = 90;
    constexpr int32_t armyInfoButtonHeight = 24;
    constexpr uint32_t armyInfoEffectIcons = 15;
    constexpr uint32_t armyInfoWideEffectIcon = 11;

    constexpr int32_t armyInfoEffectWidth( const uint32_t frame )
    {
        return frame == armyInfoWideEffectIcon ? 220 : 18 + static_cast<int32_t>( frame % 4 ) * 2;
    }

    constexpr int32_t armyInfoEffectHeight( const uint32_t frame )
    {
        return 16 + static_cast<int32_t>( frame % 3 ) * 2;
    }

    // Adds these sheets' frame counts to the decoder's table.
    void addArmyInfoSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other sheets.
    bool armyInfoSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );
} // namespace kit
