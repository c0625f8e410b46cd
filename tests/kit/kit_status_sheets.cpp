/*
 * Keeps two tables keyed by ICN id, one with each status sheet's frame count and one with the size
 * and offset of a frame. Both name the same nine sheets and have to stay in step, or a counted
 * frame would have no geometry. The geometry lookup does not compare the frame with the count, so
 * a caller must stay below it.
 */
#include "kit_status_sheets.h"

#include "icn.h"

namespace kit {
    const std::map<int, uint32_t> & statusSheetCounts()
    {
        static const std::map<int, uint32_t> counts{ { ICN::ADVBORD, 1 },  { ICN::ADVBORDE, 1 },  { ICN::STONBACK, 1 },
                                                     { ICN::STONBAKE, 1 }, { ICN::SUNMOON, 5 },   { ICN::SUNMOONE, 5 },
                                                     { ICN::RESSMALL, 1 }, { ICN::HOURGLAS, 11 }, { ICN::BRCREST, 7 } };
        return counts;
    }

    bool statusSheetGeometry( const int sheet, const uint32_t frame, FrameGeometry & geometry )
    {
        switch ( sheet ) {
            case ICN::ADVBORD:
            case ICN::ADVBORDE:
                geometry = { 640, 480, 0, 0 };
                return true;
            case ICN::STONBACK:
            case ICN::STONBAKE:
                geometry = { 144, 72, 0, 0 };
                return true;
            case ICN::SUNMOON:
            case ICN::SUNMOONE:
                geometry = { 140, 28, 0, 0 };
                return true;
            case ICN::RESSMALL:
                geometry = { 132, 24, 0, 0 };
                return true;
            case ICN::HOURGLAS:
                if ( frame == 0 ) {
                    geometry = { 44, 60, 0, 0 };
                }
                else {
                    // Height and both offsets follow the frame number, so frame 4 is 10 x 10 at
                    // (1, 24).
                    geometry = { 10, 6 + static_cast<int32_t>( frame ), static_cast<int32_t>( frame % 3 ),
                                 20 + static_cast<int32_t>( frame ) };
                }
                return true;
            case ICN::BRCREST:
                geometry = frame == 6 ? FrameGeometry{ 24, 24, 0, 0 } : FrameGeometry{ 16, 16, 0, 0 };
                return true;
            default:
                // The caller's geometry keeps its old values here.
                return false;
        }
    }
} // namespace kit
