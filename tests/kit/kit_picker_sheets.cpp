#include "kit_picker_sheets.h"

#include <set>
#include <string>

#include "icn.h"
#include "kit_bar_sheets.h"
#include "kit_dialogs.h"
#include "kit_element_sheets.h"
#include "kit_map_sheets.h"

namespace kit {
    std::vector<AggEntry> datasetPickerEntries()
    {
        static const std::vector<AggEntry> entries = [] {
            std::vector<AggEntry> made = datasetDialogEntries();
            for ( const auto & list : { datasetElementEntries(), datasetBarEntries() } ) {
                made.insert( made.end(), list.begin(), list.end() );
            }
            // Of the map sheets only these three: the whole set is large and the pickers draw nothing else of it.
            const std::set<std::string> coded{ ICN::GetString( ICN::MINIPORT ), ICN::GetString( ICN::TEXTBAK2 ),
                                               ICN::GetString( ICN::CELLWIN ) };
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
