// The hero screen's sheets in the synthetic data set, as coded frames of the map
// sheets' decoder (kit_map_sheets), so that a test reads back which frame landed where:
//   "HEROBKG.ICN"                    frame 0 the 640 x 480 background;
//   "HEROEXTG.ICN", "HEROEXTE.ICN"   frame 0 the interface's overlay, 156 x 24, drawn at
//                                    the background's corner;
//   "HSICONS.ICN"                    12 frames: 0 the item bars' cell patch (kit_bar_sheets,
//                                    not coded), 1 the experience picture (34 x 22), 2 / 3 /
//                                    6 the good, bad and neutral luck symbols, 4 / 5 / 7 those
//                                    of morale (9 to 14 wide, 15 to 19 high, so that rows of
//                                    them overlap and centre unevenly), 8 the spell-points
//                                    picture (34 x 20), 9 / 10 the spread and grouped icons
//                                    (33 x 20) and 11 the formation cursor (35 x 22);
//   "HSBTNS.ICN"                     9 frames: 0 / 1 dismiss and 2 / 3 exit released and
//                                    pressed (36 x 124), 4 / 5 previous and 6 / 7 next
//                                    (22 x 20), 8 the status panel (596 x 20);
//   "CREST.ICN"                      7 flags of 101 x 95: frames 0 to 5 the colours, 6 none.
// No frame has an offset.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "image.h"

namespace kit {
    constexpr uint32_t heroIconFrames = 12;
    constexpr uint32_t heroButtonFrames = 9;
    constexpr uint32_t heroCrestFrames = 7;

    // Adds these sheets' frame counts to the decoder's table.
    void addHeroSheetCounts( std::map<int, uint32_t> & counts );

    // The size of a frame of these sheets (offsets 0); false, touching nothing, for other sheets.
    bool heroSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );

    // "HSICONS.ICN" whole: the item bars' cell patch as frame 0, then the coded frames.
    std::vector<norvane::Sprite> heroIconSheet( const norvane::Sprite & cellPatch );
} // namespace kit
