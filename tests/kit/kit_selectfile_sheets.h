// The saved-game chooser's sheets in the synthetic data set, as coded frames of the
// map sheets' decoder (kit_map_sheets): "REQBKG.ICN" the window (0) and its shadow
// (1), "REQUEST.ICN" the OK button released / pressed (1, 2) and the Cancel button
// (3, 4), "REQUESTS.ICN" the scroll-up (5, 6) and scroll-down (7, 8) arrows and
// "ESCROLL.ICN" the slider (3). None has offsets.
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
    constexpr int32_t selectFileArrowWidth = 16;
    constexpr int32_t selectFileArrowHeight = 18;
    constexpr int32_t selectFileSliderWidth = 12;
    constexpr int32_t selectFileSliderHeight = 20;

    // Adds these sheets' frame counts to the decoder's table; a sheet another screen already counts keeps the larger
    // count.
    void addSelectFileSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other frames.
    bool selectFileSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );

    // The data set's archive entries of these sheets alone, for tests that add them to another list.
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
