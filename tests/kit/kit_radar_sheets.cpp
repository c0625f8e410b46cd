/*
 * Gives two sheets one square frame each; both functions name the sheets, so a new one has to be
 * added to both.
 */
#include "kit_radar_sheets.h"

#include "icn.h"

namespace kit {
    void addRadarSheetCounts( std::map<int, uint32_t> & counts )
    {
        counts[ICN::HEROLOGO] = 1;
        counts[ICN::HEROLOGE] = 1;
    }

    bool radarSheetFrameSize( const int sheet, int32_t & width, int32_t & height )
    {
        if ( sheet != ICN::HEROLOGO && sheet != ICN::HEROLOGE ) {
            return false;
        }
        width = radarLogoSide;
        height = radarLogoSide;
        return true;
    }
} // namespace kit
