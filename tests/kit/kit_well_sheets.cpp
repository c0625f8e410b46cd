/*
 * Tells the synthetic data set's decoder how many frames each of the two well sheets has and how
 * large a frame is.
 */
#include "kit_well_sheets.h"

#include "icn.h"

namespace kit {
    void addWellSheetCounts( std::map<int, uint32_t> & counts )
    {
        counts[ICN::WELLBKG] = 1;
        // Must agree with the frame limit that wellSheetShape tests for this sheet.
        counts[ICN::WELLXTRA] = 2;
    }

    bool wellSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY )
    {
        if ( sheet == ICN::WELLBKG ) {
            width = 640;
            height = 480;
        }
        else if ( sheet == ICN::WELLXTRA && frame < 2 ) {
            width = wellButtonWidth;
            height = wellButtonHeight;
        }
        else {
            return false;
        }
        offsetX = 0;
        offsetY = 0;
        return true;
    }
} // namespace kit
