/*
 * Describes the high-score screen's sheets to the map sheets' decoder and joins the map and dialog
 * entries into one data set for the screen.
 */
#include "kit_highscore_sheets.h"

#include "icn.h"
#include "kit_dialogs.h"
#include "kit_map_sheets.h"

namespace kit {
    void addHighScoreSheetCounts( std::map<int, uint32_t> & counts )
    {
        counts[ICN::HSBKG] = 1;
        counts[ICN::HISCORE] = 7;
    }

    // Frame numbers are part of each match, so heading frame 6 gives 520 by 30 but frame 7 returns
    // false with the outputs unchanged.
    bool highScoreSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                              int32_t & offsetY )
    {
        if ( sheet == ICN::HSBKG && frame == 0 ) {
            width = highScoreBackgroundWidth;
            height = highScoreBackgroundHeight;
        }
        else if ( sheet == ICN::HISCORE && frame < 6 ) {
            width = highScoreButtonWidth;
            height = highScoreButtonHeight;
        }
        else if ( sheet == ICN::HISCORE && frame == 6 ) {
            width = highScoreHeadingWidth;
            height = highScoreHeadingHeight;
        }
        else {
            return false;
        }
        offsetX = 0;
        offsetY = 0;
        return true;
    }

    std::vector<AggEntry> datasetHighScoreEntries()
    {
        // Built on the first call and kept; callers receive a copy they may change. Dialog entries
        // follow the map's, and entries sharing a name would both stay.
        static const std::vector<AggEntry> entries = [] {
            std::vector<AggEntry> made = datasetMapSheetEntries();
            const std::vector<AggEntry> dialogs = datasetDialogEntries();
            made.insert( made.end(), dialogs.begin(), dialogs.end() );
            return made;
        }();
        return entries;
    }
} // namespace kit
