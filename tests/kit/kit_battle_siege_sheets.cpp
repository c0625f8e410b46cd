/*
 * Describes three sheets of the synthetic siege data to the map sheets' decoder: how many frames
 * each has, and each frame's size and offsets. Both functions cover the same sheets, so one added
 * here needs an entry in each.
 */
#include "kit_battle_siege_sheets.h"

#include "icn.h"

namespace kit {
    void addBattleSiegeSheetCounts( std::map<int, uint32_t> & counts )
    {
        counts[ICN::BOULDER] = 1;
        counts[ICN::SMALCLOD] = siegeMissCloudFrames;
        counts[ICN::LICHCLOD] = siegeHitCloudFrames;
    }

    bool battleSiegeSheetShape( const int sheet, const uint32_t /* frame */, int32_t & width, int32_t & height, int32_t & offsetX,
                                int32_t & offsetY )
    {
        switch ( sheet ) {
            case ICN::BOULDER:
                width = siegeBoulderWidth;
                height = siegeBoulderHeight;
                offsetX = 0;
                offsetY = 0;
                return true;
            case ICN::SMALCLOD:
                width = 16;
                height = 14;
                offsetX = -8;
                offsetY = -7;
                return true;
            case ICN::LICHCLOD:
                width = 36;
                height = 30;
                offsetX = -18;
                // Of the 30 rows, 24 lie above the point and 6 below it; sideways, 18 of 36
                // columns lie on each side.
                offsetY = -24;
                return true;
            default:
                return false;
        }
    }
} // namespace kit
