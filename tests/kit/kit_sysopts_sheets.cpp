/*
 * Supplies frame counts, frame shapes and archive entries for the system options sheets. Counts
 * and shapes are looked up by ICN id, while the entries are picked by name from those of the map
 * sheets.
 */
#include "kit_sysopts_sheets.h"

#include <string>

#include "icn.h"
#include "kit_map_sheets.h"

namespace kit {
    void addSysOptsSheetCounts( std::map<int, uint32_t> & counts )
    {
        counts[ICN::SPANBKG] = 2;
        counts[ICN::SPANBKGE] = 2;
        counts[ICN::SPANEL] = sysOptsIconCount;
        counts[ICN::ESPANEL] = sysOptsHiddenIconCount;
        counts[ICN::SPANBTN] = 2;
        counts[ICN::SPANBTNE] = 2;
        // The assignment replaces an earlier count, which makes room for frames 4 and 5; a smaller
        // count written afterwards would cut them off again.
        counts[ICN::CELLWIN] = 6;
    }

    bool sysOptsSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY )
    {
        // Other sheets keep the shape and offsets they were given.
        int32_t side = 0;
        int32_t offset = 0;
        switch ( sheet ) {
            case ICN::SPANBKG:
            case ICN::SPANBKGE:
                width = sysOptsPanelWidth;
                height = sysOptsPanelHeight;
                break;
            case ICN::SPANEL:
            case ICN::ESPANEL:
                side = sysOptsIconSide;
                break;
            case ICN::SPANBTN:
            case ICN::SPANBTNE:
                width = sysOptsButtonWidth;
                height = sysOptsButtonHeight;
                break;
            case ICN::CELLWIN:
                if ( frame == 4 ) {
                    side = radioButtonSide;
                }
                else if ( frame == 5 ) {
                    side = radioMarkSide;
                    offset = radioMarkOffset;
                }
                else {
                    // Frames 0 to 3 are left to another table; nothing has been written to the
                    // caller's values yet.
                    return false;
                }
                break;
            default:
                return false;
        }
        // Only the square shapes set a side; the panel and button cases have already written their
        // width and height, and side stays 0 for them.
        if ( side > 0 ) {
            width = side;
            height = side;
        }
        offsetX = offset;
        offsetY = offset;
        return true;
    }

    std::vector<AggEntry> datasetSysOptsEntries()
    {
        std::vector<AggEntry> entries;
        // The outer loop fixes the order of the result to this list, whatever order the map sheets
        // come in. A sheet without an entry of its name adds nothing.
        for ( const int sheet : { ICN::SPANBKG, ICN::SPANBKGE, ICN::SPANEL, ICN::ESPANEL, ICN::SPANBTN, ICN::SPANBTNE, ICN::CSPANEL } ) {
            const std::string name = ICN::GetString( sheet );
            for ( const AggEntry & entry : datasetMapSheetEntries() ) {
                if ( entry.name == name ) {
                    entries.push_back( entry );
                }
            }
        }
        return entries;
    }
} // namespace kit
