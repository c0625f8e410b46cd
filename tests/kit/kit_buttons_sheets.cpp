/*
 * Gives the decoder of the map sheets one shape for every frame of two button sheets; the frame
 * number is not checked, so a frame past the count gets the same size too.
 */
#include "kit_buttons_sheets.h"

#include "icn.h"

namespace kit {
    void addButtonsSheetCounts( std::map<int, uint32_t> & counts )
    {
        counts[ICN::ADVBTNS] = buttonSheetFrames;
        counts[ICN::ADVEBTNS] = buttonSheetFrames;
    }

    bool buttonsSheetShape( const int sheet, const uint32_t /* frame */, int32_t & width, int32_t & height, int32_t & offsetX,
                            int32_t & offsetY )
    {
        if ( sheet != ICN::ADVBTNS && sheet != ICN::ADVEBTNS ) {
            return false;
        }
        width = buttonSide;
        height = buttonSide;
        offsetX = 0;
        offsetY = 0;
        return true;
    }
} // namespace kit
