/*
 * Adds the one frame this screen needs to a sheet it shares, and gives that frame's shape.
 */
#include "kit_battle_only_sheets.h"

#include <algorithm>

#include "icn.h"

namespace kit {
    void addBattleOnlySheetCounts( std::map<int, uint32_t> & counts )
    {
        uint32_t & cells = counts[ICN::CELLWIN];
        // A larger count already in the table stays; a missing entry starts at 0 and becomes 3.
        cells = std::max<uint32_t>( cells, 3 );
    }

    bool battleOnlySheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                               int32_t & offsetY )
    {
        if ( sheet != ICN::CELLWIN || frame != 2 ) {
            return false;
        }
        width = 18;
        height = 19;
        offsetX = 0;
        offsetY = 0;
        return true;
    }
} // namespace kit
