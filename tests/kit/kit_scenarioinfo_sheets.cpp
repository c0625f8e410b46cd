/*
 * Gives the map sheets' decoder the frame counts and sizes of the setup screen's two sheets.
 * scenarioInfoSheetShape handles the panel sheet itself and asks setupExtraShape about the icon
 * and button sheet, so one call tells both whether a frame belongs here and how large it is. The
 * outputs are written only once the frame is accepted.
 */
#include "kit_scenarioinfo_sheets.h"

#include "icn.h"

namespace {
    bool setupExtraShape( const uint32_t frame, int32_t & width, int32_t & height )
    {
        if ( frame >= kit::setupExtraFrames ) {
            return false;
        }
        // Frames that none of the ranges below claims keep this small block, such as 0 to 2 and
        // 63.
        width = 8;
        height = 8;
        if ( frame >= 3 && frame <= 26 ) {
            width = kit::setupColourWidth;
            height = kit::setupColourHeight;
        }
        else if ( frame >= 27 && frame <= 50 ) {
            width = kit::setupColourWidth;
            height = kit::setupNamedColourHeight;
        }
        else if ( ( frame >= 51 && frame <= 61 ) || frame >= 70 ) {
            width = kit::setupRaceWidth;
            height = kit::setupRaceHeight;
        }
        else if ( frame == 62 ) {
            width = kit::setupMarkWidth;
            height = kit::setupMarkHeight;
        }
        else if ( frame == 64 || frame == 65 ) {
            width = kit::setupSelectWidth;
            height = kit::setupSelectHeight;
        }
        else if ( frame >= 66 && frame <= 69 ) {
            width = kit::setupButtonWidth;
            height = kit::setupButtonHeight;
        }
        return true;
    }
} // namespace

namespace kit {
    void addScenarioInfoSheetCounts( std::map<int, uint32_t> & counts )
    {
        counts[ICN::NGHSBKG] = 2;
        counts[ICN::NGEXTRA] = setupExtraFrames;
    }

    bool scenarioInfoSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                                 int32_t & offsetY )
    {
        if ( sheet == ICN::NGHSBKG && frame < 2 ) {
            width = setupPanelWidth;
            height = setupPanelHeight;
        }
        else if ( sheet != ICN::NGEXTRA || !setupExtraShape( frame, width, height ) ) {
            // The short circuit keeps setupExtraShape to its own sheet: frame 2 of the panel sheet
            // ends here with the sizes untouched.
            return false;
        }
        offsetX = 0;
        offsetY = 0;
        return true;
    }
} // namespace kit
