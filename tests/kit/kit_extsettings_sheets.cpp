/*
 * Supplies frame counts, frame shapes and archive entries for the settings dialog's sheets. The
 * counts say how many frames a sheet has, and the shape lookup gives sizes for some of them. The
 * entries join the dialog set with four whole sheets picked from the map set.
 */
#include "kit_extsettings_sheets.h"

#include <algorithm>
#include <set>
#include <string>

#include "icn.h"
#include "kit_dialogs.h"
#include "kit_map_sheets.h"

namespace kit {
    void addExtSettingsSheetCounts( std::map<int, uint32_t> & counts )
    {
        const auto atLeast = [&counts]( const int sheet, const uint32_t count ) {
            // A sheet not yet in the table starts at 0, so 8 turns 0 into 8 but leaves a 10 set
            // elsewhere alone.
            uint32_t & frames = counts[sheet];
            frames = std::max( frames, count );
        };
        atLeast( ICN::ESCROLL, 8 );
        atLeast( ICN::CELLWIN, 3 );
        atLeast( ICN::SPANBTN, 2 );
        atLeast( ICN::SPANBTNE, 2 );
    }

    bool extSettingsSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                                int32_t & offsetY )
    {
        // Of ESCROLL's frames 0 to 7, only 1 and 4 to 7 get a shape here; 0, 2 and 3 return false.
        if ( sheet == ICN::ESCROLL && frame == 1 ) {
            width = 16;
            height = extSettingsTrackHeight;
        }
        else if ( sheet == ICN::ESCROLL && frame >= 4 && frame <= 7 ) {
            width = extSettingsScrollButtonSide;
            height = extSettingsScrollButtonSide;
        }
        else if ( sheet == ICN::CELLWIN && frame == 2 ) {
            width = extSettingsCheckMarkWidth;
            height = extSettingsCheckMarkHeight;
        }
        else if ( ( sheet == ICN::SPANBTN || sheet == ICN::SPANBTNE ) && frame < 2 ) {
            width = extSettingsOkWidth;
            height = extSettingsOkHeight;
        }
        else {
            return false;
        }
        offsetX = 0;
        offsetY = 0;
        return true;
    }

    std::vector<AggEntry> datasetExtSettingsEntries()
    {
        static const std::vector<AggEntry> entries = [] {
            std::vector<AggEntry> made = datasetDialogEntries();
            const std::set<std::string> coded{ ICN::GetString( ICN::ESCROLL ), ICN::GetString( ICN::CELLWIN ),
                                               ICN::GetString( ICN::SPANBTN ), ICN::GetString( ICN::SPANBTNE ) };
            // Entries are matched by archive name and taken whole, so frames shaped elsewhere come
            // along.
            for ( const AggEntry & entry : datasetMapSheetEntries() ) {
                if ( coded.count( entry.name ) != 0 ) {
                    made.push_back( entry );
                }
            }
            return made;
        }();
        return entries;
    }
} // namespace kit
