// The sheets of the adventure options panel, the game information window, the player
// rankings, the gift window and the treasure chest as coded frames of the map sheets'
// decoder (kit_map_sheets), so that a decoded picture tells which frame landed where:
// - "APANBKG.ICN" / "APANBKGE.ICN": the options panel, one frame;
// - "APANEL.ICN" / "APANELE.ICN": world, puzzle, information and dig released and
//   pressed (frames 0 to 7, one size), cancel (8, 9);
// - "SCENIBKG.ICN": the game information background;
// - "WELLXTRA.ICN" frame 2: the rankings' bottom bar (frames 0 and 1 are the well's);
// - "TOWNWIND.ICN" frames 22 to 27: the rankings' flags, blue to purple;
// - "CELLWIN.ICN" frames 43 to 48: the gift window's recipient flags;
// - "TRADPOST.ICN" frames 7 to 13: the resource icons of the gift window's cells.
// Other windows own the other frames of the shared sheets; these only make sure the
// sheets hold enough frames. No frame has offsets.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "kit_agg.h"

namespace kit {
    constexpr int32_t adventureOptionsWidth = 322;
    constexpr int32_t adventureOptionsHeight = 246;
    constexpr int32_t adventureOptionsButtonWidth = 62;
    constexpr int32_t adventureOptionsButtonHeight = 70;
    constexpr int32_t adventureOptionsCancelWidth = 64;
    constexpr int32_t adventureOptionsCancelHeight = 30;

    constexpr int32_t gameInfoWidth = 430;
    constexpr int32_t gameInfoHeight = 460;

    constexpr int32_t rankingsBarWidth = 578;
    constexpr int32_t rankingsBarHeight = 19;
    constexpr int32_t rankingsFlagWidth = 14;
    constexpr int32_t rankingsFlagHeight = 12;

    constexpr int32_t giftFlagWidth = 20;
    constexpr int32_t giftFlagHeight = 18;
    constexpr int32_t giftResourceIconWidth = 34;
    constexpr int32_t giftResourceIconHeight = 34;

    // Adds these sheets' frame counts to the decoder's table, keeping larger counts of shared sheets.
    void addAdventureDialogSheetCounts( std::map<int, uint32_t> & counts );

    // The size of a frame of these sheets; false, touching nothing, for other frames.
    bool adventureDialogSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );

    // The whole synthetic data set but its palette (which a sheet data set brings): map sheets, fonts, message frames,
    // resource and experience pictures, the standard buttons and the count spinner.
    std::vector<AggEntry> datasetAdventureDialogEntries();
} // namespace kit
