// The town screen's own sheets in the synthetic data set, as coded frames of the map
// sheets' decoder (kit_map_sheets): "SMALLBAR.ICN", frame 0 the status bar (598 x 19)
// and frames 1 / 2 the previous-town and 3 / 4 the next-town buttons released and
// pressed (21 x 19 each), so that the three fill the window's bottom row. No frame has an
// offset. The crest and the big portraits come with the hero and meeting screens' sheets.
//
// TownScreenAnswer answers the town screen in its place for as long as it lives, so that
// a test that only passes through the screen's opening does not wait in its input loop.
#pragma once

#include <cstdint>
#include <map>

#include "castle.h"

namespace kit {
    constexpr int32_t townStatusBarWidth = 598;
    constexpr int32_t townSwitchButtonWidth = 21;
    constexpr int32_t townBottomRowHeight = 19;

    // Adds these sheets' frame counts to the decoder's table.
    void addTownScreenSheetCounts( std::map<int, uint32_t> & counts );

    // The size of a frame of these sheets (offsets 0); false, touching nothing, for other sheets.
    bool townScreenSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );

    class TownScreenAnswer
    {
    public:
        explicit TownScreenAnswer( const int code = 1 )
        {
            Castle::SetOpenDialogAnswerer( [code]( Castle &, bool, bool ) { return code; } );
        }

        TownScreenAnswer( const TownScreenAnswer & ) = delete;
        TownScreenAnswer & operator=( const TownScreenAnswer & ) = delete;

        ~TownScreenAnswer() { Castle::SetOpenDialogAnswerer( nullptr ); }
    };
} // namespace kit
