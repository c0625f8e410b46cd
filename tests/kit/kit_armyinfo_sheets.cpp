/*
 * Gives the map sheets' decoder the frame counts and frame shapes of three sheets, the shapes
 * being worked out from the frame number.
 */
#include "kit_armyinfo_sheets.h"

#include "icn.h"

namespace kit {
    void addArmyInfoSheetCounts( std::map<int, uint32_t> & counts )
    {
        counts[ICN::VIEWARMY] = 8;
        counts[ICN::VIEWARME] = 8;
        counts[ICN::SPELLINL] = armyInfoEffectIcons;
    }

    bool armyInfoSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                             int32_t & offsetY )
    {
        if ( sheet != ICN::SPELLINL && sheet != ICN::VIEWARMY && sheet != ICN::VIEWARME ) {
            return false;
        }
        offsetX = 0;
        offsetY = 0;
        if ( sheet == ICN::SPELLINL ) {
            // Frame 5, for example, is 18 + 1 * 2 = 20 wide and 16 + 2 * 2 = 20 high.
            width = armyInfoEffectWidth( frame );
            height = armyInfoEffectHeight( frame );
            return true;
        }
        if ( frame == 0 || frame == 7 ) {
            width = armyInfoWindowWidth;
            height = armyInfoWindowHeight;
            if ( frame == 7 ) {
                offsetX = armyInfoShadowX;
                offsetY = armyInfoShadowY;
            }
            return true;
        }
        // The frame number is not checked against the count of 8, so a number past the sheet's end
        // gets the button's shape too.
        width = armyInfoButtonWidth;
        height = armyInfoButtonHeight;
        return true;
    }
} // namespace kit
