/*
 * Gives the decoder the frame count and frame sizes of SMALLBAR; the count of 5 matches frames 0
 * to 4, which the shape function accepts.
 */
#include "kit_townscreen_sheets.h"

#include "icn.h"

namespace kit {
    void addTownScreenSheetCounts( std::map<int, uint32_t> & counts )
    {
        counts[ICN::SMALLBAR] = 5;
    }

    bool townScreenSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                               int32_t & offsetY )
    {
        if ( sheet != ICN::SMALLBAR || frame > 4 ) {
            return false;
        }
        // 598 + 21 + 21 = 640.
        width = frame == 0 ? townStatusBarWidth : townSwitchButtonWidth;
        height = townBottomRowHeight;
        offsetX = 0;
        offsetY = 0;
        return true;
    }
} // namespace kit
