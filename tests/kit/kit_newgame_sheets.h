// The sheets of the new-game menus in the synthetic data set, as coded frames of the
// map sheets' decoder (kit_map_sheets):
//   "REDBACK.ICN"   0 the menus' panel, newGameMenuPanelWidth x newGameMenuPanelHeight.
//   "BTNNEWGM.ICN"  0 to 7 Standard, Campaign, Multi-Player and Cancel, released and pressed.
//   "BTNCMPGN.ICN"  0 and 1, the letters the generated Battle Only button borrows.
//   "BTNDCCFG.ICN"  0 to 5; 4 and 5 the Game Settings button.
//   "BTNMP.ICN"     0 to 9; 0 / 1 Hot Seat, 2 / 3 the network button, 8 / 9 Cancel.
//   "BTNHOTST.ICN"  0 to 9, the buttons for 2 to 6 players.
// Every button frame is newGameMenuButtonWidth x newGameMenuButtonHeight at the offset
// newGameMenuButtonOffset, large enough for the pieces the generated sheets cut.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "kit_agg.h"
#include "math_base.h"

namespace kit {
    constexpr int32_t newGameMenuPanelWidth = 201;
    constexpr int32_t newGameMenuPanelHeight = 450;
    constexpr int32_t newGameMenuButtonWidth = 138;
    constexpr int32_t newGameMenuButtonHeight = 56;
    const norvane::Point newGameMenuButtonOffset{ 2, 1 };

    // Adds these sheets' frame counts to the decoder's table.
    void addNewGameMenuSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other frames.
    bool newGameMenuSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );

    // Everything the new-game menus draw and open but the fonts and message boxes: these sheets and those of the main
    // menu's picture and the settings window (kit_gamesettings_sheets).
    std::vector<AggEntry> datasetNewGameMenuEntries();
} // namespace kit
