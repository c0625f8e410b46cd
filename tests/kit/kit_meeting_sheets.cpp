/*
 * Registers the meeting screen's frame counts and gives the matching sizes, with one shared limit
 * deciding which sheets are portraits in both places.
 */
#include "kit_meeting_sheets.h"

#include "icn.h"

namespace {
    // The last portrait number, counted from 0 and included, which makes 71 sheets. The range test
    // needs their ids to be consecutive.
    constexpr int lastBigPortrait = 70;

    bool isBigPortraitSheet( const int sheet )
    {
        return sheet >= ICN::PORT0000 && sheet <= ICN::PORT0000 + lastBigPortrait;
    }
} // namespace

namespace kit {
    void addMeetingSheetCounts( std::map<int, uint32_t> & counts )
    {
        counts[ICN::STONEBAK] = 1;
        counts[ICN::SWAPBTN] = 2;
        for ( int portrait = 0; portrait <= lastBigPortrait; ++portrait ) {
            counts[ICN::PORT0000 + portrait] = 1;
        }
    }

    // The frame number is ignored, so a known sheet gets a size even for a frame beyond its count;
    // callers must check the count themselves.
    bool meetingSheetShape( const int sheet, const uint32_t /* frame */, int32_t & width, int32_t & height, int32_t & offsetX,
                            int32_t & offsetY )
    {
        if ( sheet == ICN::STONEBAK ) {
            width = 640;
            height = 480;
        }
        else if ( sheet == ICN::SWAPBTN ) {
            width = meetingExitWidth;
            height = meetingExitHeight;
        }
        else if ( isBigPortraitSheet( sheet ) ) {
            width = meetingPortraitWidth;
            height = meetingPortraitHeight;
        }
        else {
            return false;
        }
        offsetX = 0;
        offsetY = 0;
        return true;
    }
} // namespace kit
