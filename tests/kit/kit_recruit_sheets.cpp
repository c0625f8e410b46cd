/*
 * Registers the frame counts of the recruit, dwelling, shipyard and split box sheets and gives
 * each frame's size, choosing by sheet and, where one sheet mixes sizes, by frame number.
 */
#include "kit_recruit_sheets.h"

#include <algorithm>

#include "icn.h"

namespace kit {
    void addRecruitSheetCounts( std::map<int, uint32_t> & counts )
    {
        counts[ICN::RECRBKG] = 2;
        counts[ICN::RECR2BKG] = 2;
        counts[ICN::RECRUIT] = 10;
        counts[ICN::BOATWIND] = 1;
        // Another filler may have set this sheet's count already. The map yields 0 when none has,
        // which becomes 8 + 1 = 9, while a larger count found here is kept.
        uint32_t & boxes = counts[ICN::CAMPXTRG];
        boxes = std::max( boxes, guardianSplitBoxFrame + 1 );
    }

    bool recruitSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY )
    {
        if ( sheet == ICN::RECRBKG ) {
            width = recruitWindowWidth;
            height = recruitWindowHeight;
        }
        else if ( sheet == ICN::RECR2BKG ) {
            width = recruitWindowWidth;
            height = dwellingWindowHeight;
        }
        else if ( sheet == ICN::RECRUIT ) {
            // Frames 0 to 3 are the small arrows; from 4 on the height is the same and only the
            // width differs, 61 for 4 and 5, 96 from 6.
            if ( frame < 4 ) {
                width = recruitArrowWidth;
                height = recruitArrowHeight;
            }
            else {
                width = frame < 6 ? recruitMaxWidth : recruitButtonWidth;
                height = recruitButtonHeight;
            }
        }
        else if ( sheet == ICN::BOATWIND ) {
            width = shipyardShipWidth;
            height = shipyardShipHeight;
        }
        else if ( sheet == ICN::CAMPXTRG && frame == guardianSplitBoxFrame ) {
            width = guardianSplitBoxWidth;
            height = guardianSplitBoxHeight;
        }
        else {
            return false;
        }
        offsetX = 0;
        offsetY = 0;
        return true;
    }
} // namespace kit
