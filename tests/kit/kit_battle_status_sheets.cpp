/*
 * Registers the frame counts of three sheets and answers the shape of their frames; the two
 * functions share no table, so a sheet added to one must be added to the other by hand.
 */
#include "kit_battle_status_sheets.h"

#include "icn.h"

namespace kit {
    void addBattleStatusSheetCounts( std::map<int, uint32_t> & counts )
    {
        counts[ICN::DROPLISL] = 14;
        counts[ICN::TEXTBAK2] = 1;
        counts[ICN::CELLWIN] = 2;
    }

    bool battleStatusSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                                 int32_t & offsetY )
    {
        // Must name every sheet handled below, because the last branch takes whatever is left to
        // be CELLWIN.
        if ( sheet != ICN::DROPLISL && sheet != ICN::TEXTBAK2 && sheet != ICN::CELLWIN ) {
            return false;
        }
        offsetX = 0;
        offsetY = 0;
        if ( sheet == ICN::DROPLISL ) {
            width = 12;
            switch ( frame ) {
            case 10:
            case 12:
                height = 4;
                break;
            case 11:
                height = 8;
                break;
            case 13:
                height = 16;
                break;
            // Frames 0 to 9 end here, and so would a frame past 13, as the frame is not checked
            // against the count.
            default:
                height = 12;
                break;
            }
        }
        else if ( sheet == ICN::TEXTBAK2 ) {
            // The size of the log's window, so that it is drawn unstretched and stays readable to the decoder.
            width = 640;
            height = 122;
        }
        else {
            width = 32;
            height = 32;
        }
        return true;
    }
} // namespace kit
