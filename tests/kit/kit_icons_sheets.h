// The sheets the adventure screen's icons panel draws, as coded frames of the map
// sheets' decoder (kit_map_sheets), so that a test reads back which icon, button,
// portrait or bar landed where:
//   "SCROLL.ICN", "SCROLLE.ICN"      5 frames: 0 / 1 the up button released / pressed,
//                                    2 / 3 the down button (14 x 15 each), 4 the slider
//                                    the scrollbar is cut from (10 x 16);
//   "LOCATORS.ICN", "LOCATORE.ICN"   25 frames of 46 x 22: 1 the empty slot, 9 to 14
//                                    the towns with a castle and 15 to 20 without, by
//                                    race; 24 the build mark (6 x 8) whose top row is
//                                    colour mapBuildMarkColour, which the program's
//                                    recoloured copies of the mark change;
//   "MINIPORT.ICN"                   71 small portraits of 30 x 22;
//   "MINICAPT.ICN"                   6 small captain portraits of 30 x 22, one per race;
//   "MOBILITY.ICN", "MANA.ICN"       26 bars each, 7 wide and 2 + 20 x frame / 25 high,
//                                    offset so that they stand on the 22-pixel cell's
//                                    bottom;
//   "MISC4.ICN", "MISC6.ICN"         15 and 12 frames; 14 of "MISC4.ICN" the sleeping
//                                    mark (10 x 10) and 11 of "MISC6.ICN" the guardian
//                                    mark (8 x 9).
#pragma once

#include <cstdint>
#include <map>

#include "image.h"

namespace kit {
    // The colour of the build mark's top row before the program recolours it.
    constexpr uint8_t mapBuildMarkColour = 10;

    // Adds these sheets' frame counts to the decoder's table.
    void addIconsPanelSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other sheets.
    bool iconsPanelSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );

    // What a frame of these sheets shows beyond its code.
    void touchUpIconsPanelSheet( int sheet, uint32_t frame, norvane::Sprite & sprite );
    // How many rows at the top of the frame the touch-up paints over, so that they carry no frame code.
    int32_t iconsPanelSheetTouchedRows( int sheet, uint32_t frame );
} // namespace kit
