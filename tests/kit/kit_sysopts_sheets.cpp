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
        counts[ICN::CELLWIN] = 6;
    }

    bool sysOptsSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY )
    {
        offsetX = 0;
        offsetY = 0;
        switch ( sheet ) {
            case ICN::SPANBKG:
            case ICN::SPANBKGE:
                width = sysOptsPanelWidth;
                height = sysOptsPanelHeight;
                return true;
            case ICN::SPANEL:
            case ICN::ESPANEL:
                width = sysOptsIconSide;
                height = sysOptsIconSide;
                return true;
            case ICN::SPANBTN:
            case ICN::SPANBTNE:
                width = sysOptsButtonWidth;
                height = sysOptsButtonHeight;
                return true;
            case ICN::CELLWIN:
                if ( frame == 4 ) {
                    width = radioButtonSide;
                    height = radioButtonSide;
                    return true;
                }
                if ( frame == 5 ) {
                    width = radioMarkSide;
                    height = radioMarkSide;
                    offsetX = radioMarkOffset;
                    offsetY = radioMarkOffset;
                    return true;
                }
                return false;
            default:
                return false;
        }
    }

    std::vector<AggEntry> datasetSysOptsEntries()
    {
        std::vector<AggEntry> entries;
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
