#include "kit_gamesettings_sheets.h"

#include <algorithm>
#include <string>
#include <utility>

#include "icn.h"
#include "kit_icn.h"
#include "kit_map_sheets.h"
#include "kit_selectfile_sheets.h"

namespace kit {
    norvane::Rect menuButtonArea( const uint32_t baseFrame )
    {
        const int32_t row = static_cast<int32_t>( baseFrame / 4 );
        return { 440, 40 + 85 * row, menuButtonWidth, menuButtonHeight };
    }

    void addGameSettingsSheetCounts( std::map<int, uint32_t> & counts )
    {
        // Other windows draw other frames of some of these sheets: a sheet holds as many as the one that needs most.
        const std::pair<int, uint32_t> needed[] = { { ICN::SPANEL, 19 }, { ICN::SPANBKG, 1 },   { ICN::SPANBKGE, 1 },
                                                    { ICN::CELLWIN, 6 }, { ICN::BTNSHNGL, 20 }, { ICN::SHNGANIM, mainMenuDoorFrames } };
        for ( const auto & sheet : needed ) {
            uint32_t & count = counts[sheet.first];
            count = std::max( count, sheet.second );
        }
    }

    bool gameSettingsSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                                 int32_t & offsetY )
    {
        if ( sheet == ICN::SHNGANIM ) {
            if ( frame >= mainMenuDoorFrames ) {
                return false;
            }
            width = mainMenuDoorArea.width;
            height = mainMenuDoorArea.height;
            offsetX = mainMenuDoorArea.x;
            offsetY = mainMenuDoorArea.y;
            return true;
        }
        // The panel, its icons and the radio buttons are the system options' sheets (kit_sysopts_sheets).
        if ( sheet != ICN::BTNSHNGL || frame < 1 || frame >= 20 || frame % 4 == 0 ) {
            return false;
        }
        const norvane::Rect area = menuButtonArea( frame - ( frame - 1 ) % 4 );
        width = area.width;
        height = area.height;
        offsetX = area.x;
        offsetY = area.y;
        return true;
    }

    std::vector<AggEntry> datasetGameSettingsEntries()
    {
        static const std::vector<AggEntry> entries = [] {
            std::vector<AggEntry> made = datasetSelectFileEntries();
            for ( const int sheet :
                  { ICN::SPANEL, ICN::SPANBKG, ICN::SPANBKGE, ICN::CELLWIN, ICN::BTNSHNGL, ICN::SHNGANIM, ICN::CAMPXTRG, ICN::CAMPXTRE } ) {
                const std::string name = ICN::GetString( sheet );
                for ( const AggEntry & entry : datasetMapSheetEntries() ) {
                    if ( entry.name == name ) {
                        made.push_back( entry );
                    }
                }
            }
            // Not one of the decoder's sheets: a background the size of the default screen, every pixel coded as
            // frame 0 of sheet 279 would be, so that a test tells the background from what is drawn on it.
            norvane::Sprite background( 640, 480 );
            for ( int32_t y = 0; y < 480; ++y ) {
                for ( int32_t x = 0; x < 640; ++x ) {
                    background.image()[y * 640 + x] = mapSheetColour( ICN::HEROES, 0, x, y );
                }
            }
            std::fill( background.transform(), background.transform() + 640 * 480, uint8_t{ 0 } );
            made.push_back( { ICN::GetString( ICN::HEROES ), icnSheetOf( { background } ) } );
            return made;
        }();
        return entries;
    }
} // namespace kit
