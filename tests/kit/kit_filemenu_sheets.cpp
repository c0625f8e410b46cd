/*
 * Supplies frame counts, frame sizes and archive entries for the file menu, with the same sizes
 * for both sheets of a pair. The entry list is built on the first call, and later calls copy it.
 */
#include "kit_filemenu_sheets.h"

#include "icn.h"
#include "kit_dialogs.h"
#include "kit_map_sheets.h"

namespace kit {
    void addFileMenuSheetCounts( std::map<int, uint32_t> & counts )
    {
        // Plain assignment replaces any count already in the table.
        counts[ICN::CPANBKG] = 1;
        counts[ICN::CPANBKGE] = 1;
        counts[ICN::CPANEL] = 10;
        counts[ICN::CPANELE] = 10;
    }

    bool fileMenuSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                             int32_t & offsetY )
    {
        if ( ( sheet == ICN::CPANBKG || sheet == ICN::CPANBKGE ) && frame == 0 ) {
            width = fileMenuWidth;
            height = fileMenuHeight;
        }
        else if ( ( sheet == ICN::CPANEL || sheet == ICN::CPANELE ) && frame < 8 ) {
            // Frames below 8 are caught here first, so the next branch's test for below 10 leaves
            // only 8 and 9.
            width = fileMenuButtonWidth;
            height = fileMenuButtonHeight;
        }
        else if ( ( sheet == ICN::CPANEL || sheet == ICN::CPANELE ) && frame < 10 ) {
            width = fileMenuCancelWidth;
            height = fileMenuCancelHeight;
        }
        else {
            return false;
        }
        offsetX = 0;
        offsetY = 0;
        return true;
    }

    std::vector<AggEntry> datasetFileMenuEntries()
    {
        static const std::vector<AggEntry> entries = [] {
            std::vector<AggEntry> made = datasetMapSheetEntries();
            const std::vector<AggEntry> dialogs = datasetDialogEntries();
            // Map sheets come first, dialog entries after them; names aren't checked for
            // duplicates.
            made.insert( made.end(), dialogs.begin(), dialogs.end() );
            return made;
        }();
        return entries;
    }
} // namespace kit
