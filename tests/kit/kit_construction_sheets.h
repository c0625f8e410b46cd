// The construction window's own sheets in the synthetic data set, as coded frames of the
// map sheets' decoder (kit_map_sheets), so that a test reads back which frame landed where:
//   "CASLWIND.ICN"   frame 0 the 640 x 480 window;
//   "STONEBAK.ICN"   frame 0 a 640 x 480 stone picture, of which the window takes the
//                    captain's corner when the town has no captain's quarters;
//   "CASLXTRA.ICN"   frame 0 the empty tile (135 x 70), 1 and 2 the name strips of a
//                    building that can and cannot be bought (135 x 12);
//   "TOWNWIND.ICN"   14 frames: 4 the spinner's field and 5 to 8 its arrows, as the
//                    dialogs' kit draws them (not coded); 11 the built mark (18 x 16),
//                    12 the refusal mark (20 x 18), 13 the mark of a building the
//                    kingdom cannot pay for (22 x 17); the other frames 16 x 16.
// No frame has an offset. The portrait frame ("SURRENDR.ICN" frame 4) and the owners'
// flags ("HEROFL00.ICN" to "HEROFL06.ICN") come with the battle screens' kit files.
#pragma once

#include <cstdint>
#include <map>

#include "image.h"

namespace kit {
    constexpr uint32_t townWindFrames = 14;
    constexpr uint32_t townWindBuiltMark = 11;
    constexpr uint32_t townWindRefusalMark = 12;
    constexpr uint32_t townWindNoFundsMark = 13;
    constexpr int32_t refusalMarkWidth = 20;
    constexpr int32_t refusalMarkHeight = 18;

    // Adds these sheets' frame counts to the decoder's table.
    void addConstructionSheetCounts( std::map<int, uint32_t> & counts );

    // The size of a frame of these sheets (offsets 0); false, touching nothing, for other sheets.
    bool constructionSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );

    // The spinner's frames of "TOWNWIND.ICN" take the dialogs' kit pictures, so that a dialog with a spinner looks
    // the same whichever data set it is drawn from; other frames are left as they are.
    void touchUpConstructionSheet( int sheet, uint32_t frame, norvane::Sprite & sprite );
} // namespace kit
