/*
 * Gives the decoder the frame counts and sizes of the kingdom overview's two sheets. The sizes of
 * the second sheet sit in one table indexed by frame number, and its frame count is the table's
 * length, so both follow from the same rows. A frame whose row has width 0 is counted but not
 * shaped here.
 */
#include "kit_overview_sheets.h"

#include <iterator>

#include "icn.h"

namespace {
    // A row's position in the table below is its frame number, so inserting or removing a row
    // shifts the later frames.
    struct OverviewFrameSize
    {
        int32_t width;
        int32_t height;
    };

    // Width 0: the decoder's own size.
    constexpr OverviewFrameSize overviewFrameSizes[] = {
        { kit::overviewButtonWidth, kit::overviewListButtonHeight }, // heroes
        { kit::overviewButtonWidth, kit::overviewListButtonHeight },
        { kit::overviewButtonWidth, kit::overviewListButtonHeight }, // towns
        { kit::overviewButtonWidth, kit::overviewListButtonHeight },
        { kit::overviewButtonWidth, kit::overviewExitButtonHeight }, // exit
        { kit::overviewButtonWidth, kit::overviewExitButtonHeight },
        { kit::overviewRowWidth, kit::overviewHeaderHeight }, // heroes header
        { kit::overviewRowWidth, kit::overviewHeaderHeight }, // towns header
        { kit::overviewRowWidth, kit::overviewRowHeight },    // empty row
        { 0, 0 },
        { kit::overviewRowWidth, kit::overviewRowHeight }, // hero row
        { kit::overviewRowWidth, kit::overviewRowHeight }, // town row
        { 0, 0 },
        { kit::overviewTrackWidth, kit::overviewTrackHeight },
        { kit::overviewLighthouseWidth, kit::overviewLighthouseHeight },
    };
} // namespace

namespace kit {
    void addOverviewSheetCounts( std::map<int, uint32_t> & counts )
    {
        counts[ICN::OVERBACK] = 1;
        // Taken from the table, so it counts the two zero-sized rows as well: 15 frames, numbered
        // 0 to 14.
        counts[ICN::OVERVIEW] = static_cast<uint32_t>( std::size( overviewFrameSizes ) );
    }

    bool overviewSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                             int32_t & offsetY )
    {
        if ( sheet == ICN::OVERBACK ) {
            width = 640;
            height = 480;
        }
        else if ( sheet == ICN::OVERVIEW && frame < std::size( overviewFrameSizes ) && overviewFrameSizes[frame].width > 0 ) {
            // The bounds test comes before the table is read. Frames 9 and 12 fail the width test
            // and fall through to the false return with the outputs untouched.
            width = overviewFrameSizes[frame].width;
            height = overviewFrameSizes[frame].height;
        }
        else {
            return false;
        }
        offsetX = 0;
        offsetY = 0;
        return true;
    }
} // namespace kit
