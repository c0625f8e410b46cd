/*
 * Supplies the decoder with frame counts and sizes for the world view's sheets. Sheets that come
 * in three zoom levels are listed in level order, so a sheet's place in its list is also the index
 * into the size tables of the header. The counts function changes a table that other sheets may
 * already have filled, and the shape function answers for one frame at a time.
 */
#include "kit_viewworld_sheets.h"

#include <algorithm>

#include "icn.h"

namespace {
    constexpr int viewWorldPanelSheets[] = { ICN::VIEWWRLD, ICN::VIEWRTFX, ICN::VIEWMINE, ICN::VIEWRSRC, ICN::VIEWHROS,
                                             ICN::VIEWTWNS, ICN::VIEW_ALL, ICN::EVIWWRLD, ICN::EVIWRTFX, ICN::EVIWMINE,
                                             ICN::EVIWRSRC, ICN::EVIWHROS, ICN::EVIWTWNS, ICN::EVIW_ALL };

    // The order matters in these three lists: position 0, 1 or 2 is the zoom level.
    constexpr int viewWorldIconSheets[] = { ICN::MISC4, ICN::MISC6, ICN::MISC12 };
    constexpr int viewWorldLetterSheets[] = { ICN::LETTER4, ICN::LETTER6, ICN::LETTER12 };
    constexpr int viewWorldFlagSheets[] = { ICN::VWFLAG4, ICN::VWFLAG6, ICN::VWFLAG12 };

    // Mine owners, the neutral owner, heroes by colour and the neutral hero, then the resource and the artifact.
    constexpr uint32_t viewWorldIconFrames = 15;
    constexpr uint32_t viewWorldLetterFrames = 7;
    constexpr uint32_t viewWorldFlagFrames = 7;

    // Gives the sheet's position in the list, or -1 if it is not there; taking the array by
    // reference fixes its length at three.
    int viewWorldLevelOf( const int sheet, const int ( &sheets )[3] )
    {
        const auto found = std::find( std::begin( sheets ), std::end( sheets ), sheet );
        return found == std::end( sheets ) ? -1 : static_cast<int>( found - std::begin( sheets ) );
    }
} // namespace

namespace kit {
    void addViewWorldSheetCounts( std::map<int, uint32_t> & counts )
    {
        for ( const int sheet : viewWorldPanelSheets ) {
            counts[sheet] = 1;
        }
        // The icons panel brings some of the icon sheets with fewer frames; the world view needs all of them.
        for ( const int sheet : viewWorldIconSheets ) {
            // A sheet not yet in the table is created with 0 and raised to 15; a larger count
            // already there is kept.
            counts[sheet] = std::max( counts[sheet], viewWorldIconFrames );
        }
        for ( const int sheet : viewWorldLetterSheets ) {
            counts[sheet] = viewWorldLetterFrames;
        }
        for ( const int sheet : viewWorldFlagSheets ) {
            counts[sheet] = viewWorldFlagFrames;
        }
        // Frames 0 to 3 are the ones given a shape below; a larger count stays.
        counts[ICN::LGNDXTRA] = std::max( counts[ICN::LGNDXTRA], 4U );
        counts[ICN::LGNDXTRE] = std::max( counts[ICN::LGNDXTRE], 4U );
    }

    bool viewWorldSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                              int32_t & offsetY )
    {
        int level = -1;
        if ( std::find( std::begin( viewWorldPanelSheets ), std::end( viewWorldPanelSheets ), sheet ) !=
             std::end( viewWorldPanelSheets ) ) {
            width = viewWorldPanelWidth;
            height = viewWorldPanelHeight;
        }
        else if ( ( sheet == ICN::LGNDXTRA || sheet == ICN::LGNDXTRE ) && frame < 4 ) {
            width = viewWorldButtonWidth;
            height = viewWorldButtonHeight;
        }
        else if ( ( level = viewWorldLevelOf( sheet, viewWorldIconSheets ) ) >= 0 ) {
            width = viewWorldIconSides[level];
            height = viewWorldIconSides[level];
        }
        else if ( ( level = viewWorldLevelOf( sheet, viewWorldLetterSheets ) ) >= 0 ) {
            width = viewWorldLetterSides[level];
            height = viewWorldLetterSides[level];
        }
        else if ( ( level = viewWorldLevelOf( sheet, viewWorldFlagSheets ) ) >= 0 ) {
            // VWFLAG12 is at position 2, which gives 12 x 10.
            width = viewWorldFlagWidths[level];
            height = viewWorldFlagHeights[level];
        }
        else {
            return false;
        }
        offsetX = 0;
        offsetY = 0;
        return true;
    }
} // namespace kit
