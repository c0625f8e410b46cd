// The sheets the Town Portal town list draws from, on top of the dialog stage's: the list
// box pieces, the row frame of both interfaces, the town icons and the sources of the program's OK and
// CANCEL buttons of both interfaces, each an opaque pattern of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "icn.h"
#include "kit_agg.h"
#include "kit_dialogs.h"
#include "kit_element_sheets.h"
#include "kit_generated_icn.h"
#include "kit_icn_modified.h"
#include "kit_map_sheets.h"

namespace townportal_test {
    inline std::vector<kit::AggEntry> townPortalSheetEntries()
    {
        std::vector<kit::AggEntry> entries = kit::datasetDialogEntries();
        for ( kit::AggEntry & entry : kit::datasetElementEntries() ) {
            entries.push_back( std::move( entry ) );
        }

        // The towns' icons, coded so that a test reads back which icon a row shows.
        for ( const kit::AggEntry & entry : kit::datasetMapSheetEntries() ) {
            if ( entry.name == ICN::GetString( ICN::LOCATORS ) || entry.name == ICN::GetString( ICN::LOCATORE ) ) {
                entries.push_back( entry );
            }
        }

        // The row frame is a piece cut from far inside the adventure screen's border picture.
        entries.push_back( kit::sheetEntry( ICN::ADVBORD, { kit::patternSprite( 540, 210, 11 ) } ) );
        entries.push_back( kit::sheetEntry( ICN::ADVBORDE, { kit::patternSprite( 540, 210, 12 ) } ) );

        // Sprites 4 and 5 are the OK button released and pressed, 6 and 7 the CANCEL button.
        uint32_t seed = 20;
        for ( const int sheet : { ICN::CAMPXTRG, ICN::CAMPXTRE } ) {
            std::vector<norvane::Sprite> sprites( 4 );
            for ( int i = 0; i < 4; ++i ) {
                sprites.push_back( kit::patternSprite( 108, 25, ++seed ) );
            }
            entries.push_back( kit::sheetEntry( sheet, sprites ) );
        }
        return entries;
    }
} // namespace townportal_test
