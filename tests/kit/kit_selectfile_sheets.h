// The saved-game chooser's own sheets in the synthetic data set, as coded frames of the
// map sheets' decoder (kit_map_sheets), none with offsets: "REQBKG.ICN" the window (0)
// and its shadow (1), "REQUEST.ICN" the OK button released / pressed (1, 2) and the
// Cancel button (3, 4). The scroll arrows ("REQUESTS.ICN" 5 to 8) and the slider
// ("ESCROLL.ICN" 3) are the scenario chooser's (kit_scenario_sheets).
//
// Also a folder of saved games for the data set: headers of every game type, as the
// chooser lists them, with several timestamps and extensions written in several cases.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kit_agg.h"
#include "kit_sav_header.h"

namespace kit {
    constexpr int32_t selectFileWindowWidth = 350;
    constexpr int32_t selectFileWindowHeight = 360;
    constexpr int32_t selectFileButtonWidth = 80;
    constexpr int32_t selectFileButtonHeight = 25;

    // Adds these sheets' frame counts to the decoder's table.
    void addSelectFileSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other frames.
    bool selectFileSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );

    // The data set's archive entries of everything the chooser draws but the fonts and the message boxes: these
    // sheets, the scroll arrows and the slider.
    std::vector<AggEntry> datasetSelectFileEntries();

    struct SavedGameFile
    {
        std::string name;
        SavHeader header;
    };

    // The saved games of the data set: two standard games (one with ".SAV"), a campaign, two hot-seat games (one with
    // ".SavH") and a battle-only game, days apart; and a file with a damaged header, which no list shows.
    std::vector<SavedGameFile> datasetSavedGames();

    // Writes datasetSavedGames() into the folder (made when missing); false when a file cannot be written.
    bool writeDatasetSaves( const std::string & folder );
} // namespace kit
