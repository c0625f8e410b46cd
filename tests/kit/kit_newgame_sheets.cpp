/*
 * Supplies the sheets of the new-game menus to the synthetic data set. One table of sheets and
 * frame counts drives the three functions: the counts given to the decoder, the shape of a frame,
 * and the choice of entries picked by name from the map sheets. A sheet added to the table is
 * therefore counted, shaped as a button and included together.
 */
#include "kit_newgame_sheets.h"

#include <algorithm>
#include <string>
#include <utility>

#include "icn.h"
#include "kit_gamesettings_sheets.h"
#include "kit_map_sheets.h"

namespace {
    const std::pair<int, uint32_t> newGameMenuSheets[] = { { ICN::REDBACK, 1 },  { ICN::BTNNEWGM, 8 }, { ICN::BTNCMPGN, 2 },
                                                           { ICN::BTNDCCFG, 6 }, { ICN::BTNMP, 10 },   { ICN::BTNHOTST, 10 } };
} // namespace

namespace kit {
    void addNewGameMenuSheetCounts( std::map<int, uint32_t> & counts )
    {
        for ( const auto & sheet : newGameMenuSheets ) {
            uint32_t & count = counts[sheet.first];
            // The larger count wins, so a sheet already registered with 12 frames keeps them when
            // this table asks for 10; a new key starts at 0.
            count = std::max( count, sheet.second );
        }
    }

    bool newGameMenuSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                                int32_t & offsetY )
    {
        if ( sheet == ICN::REDBACK && frame == 0 ) {
            width = newGameMenuPanelWidth;
            height = newGameMenuPanelHeight;
            offsetX = 0;
            offsetY = 0;
            return true;
        }
        for ( const auto & known : newGameMenuSheets ) {
            // The panel is excluded here because its frame 0 was answered above and its other
            // frames must not pass for buttons.
            if ( known.first == sheet && known.first != ICN::REDBACK && frame < known.second ) {
                width = newGameMenuButtonWidth;
                height = newGameMenuButtonHeight;
                offsetX = newGameMenuButtonOffset.x;
                offsetY = newGameMenuButtonOffset.y;
                return true;
            }
        }
        return false;
    }

    std::vector<AggEntry> datasetNewGameMenuEntries()
    {
        // Built on the first call and kept, as filtering the map sheets for each table row is
        // costly; callers get a copy.
        static const std::vector<AggEntry> entries = [] {
            std::vector<AggEntry> made = datasetGameSettingsEntries();
            for ( const auto & sheet : newGameMenuSheets ) {
                const std::string name = ICN::GetString( sheet.first );
                for ( const AggEntry & entry : datasetMapSheetEntries() ) {
                    if ( entry.name == name ) {
                        made.push_back( entry );
                    }
                }
            }
            return made;
        }();
        return entries;
    }
} // namespace kit
