/*
 * Gives the map sheets' decoder the counts and sizes of the dimension door pictures and the exit
 * buttons, treating both variants of each sheet alike. A frame refused by screenSheetFrameShape
 * keeps the shape its caller had.
 */
#include "kit_screen_sheets.h"

#include "icn.h"
#include "kit_radar_sheets.h"

namespace kit {
    void addScreenSheetCounts( std::map<int, uint32_t> & counts )
    {
        counts[ICN::VIEWDDOR] = 1;
        counts[ICN::EVIWDDOR] = 1;
        counts[ICN::LGNDXTRA] = 8;
        counts[ICN::LGNDXTRE] = 8;
    }

    bool screenSheetFrameShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                                int32_t & offsetY )
    {
        // The frame number is not looked at here, since these sheets are counted with one frame
        // each.
        if ( sheet == ICN::VIEWDDOR || sheet == ICN::EVIWDDOR ) {
            width = radarLogoSide;
            height = radarLogoSide;
        }
        else if ( ( sheet == ICN::LGNDXTRA || sheet == ICN::LGNDXTRE ) && ( frame == 4 || frame == 5 ) ) {
            width = screenExitWidth;
            height = screenExitHeight;
        }
        else {
            return false;
        }
        offsetX = 0;
        offsetY = 0;
        return true;
    }
} // namespace kit
