/*
 * Describes the construction window's sheets as plain tables: how many frames each sheet has, how
 * large a frame is, and which frames get a ready picture in place of a coded one. The sheet number
 * picks the case in each function, and sheets of other windows pass through untouched. One
 * constant for the TOWNWIND frames sizes the table, sets the count and bounds the lookup, so a new
 * frame needs that constant and a table row changed together.
 */
#include "kit_construction_sheets.h"

#include <vector>

#include "icn.h"
#include "kit_dialogs.h"

namespace {
    struct ConstructionFrameSize
    {
        int32_t width;
        int32_t height;
    };

    // Both ends belong to the range, so the five frames 4 to 8 are replaced.
    constexpr uint32_t spinnerFirstFrame = 4;
    constexpr uint32_t spinnerLastFrame = 8;

    // "TOWNWIND.ICN" by frame.
    constexpr ConstructionFrameSize townWindSizes[kit::townWindFrames] = { { 16, 16 },
                                                                           { 16, 16 },
                                                                           { 16, 16 },
                                                                           { 16, 16 },
                                                                           { 70, 22 },
                                                                           { 16, 14 },
                                                                           { 16, 14 },
                                                                           { 16, 14 },
                                                                           { 16, 14 },
                                                                           { 16, 16 },
                                                                           { 16, 16 },
                                                                           { 18, 16 },
                                                                           { kit::refusalMarkWidth, kit::refusalMarkHeight },
                                                                           { 22, 17 } };
} // namespace

namespace kit {
    void addConstructionSheetCounts( std::map<int, uint32_t> & counts )
    {
        // Plain assignment: a count already in the table for one of these sheets is overwritten,
        // and a second call changes nothing.
        counts[ICN::CASLWIND] = 1;
        counts[ICN::STONEBAK] = 1;
        counts[ICN::CASLXTRA] = 3;
        counts[ICN::TOWNWIND] = townWindFrames;
    }

    bool constructionSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                                 int32_t & offsetY )
    {
        ConstructionFrameSize size{ 0, 0 };
        switch ( sheet ) {
            case ICN::CASLWIND:
            case ICN::STONEBAK:
                size = { 640, 480 };
                break;
            case ICN::CASLXTRA:
                size = frame == 0 ? ConstructionFrameSize{ 135, 70 } : ConstructionFrameSize{ 135, 12 };
                break;
            case ICN::TOWNWIND:
                // The frame indexes the size table next, so 14 and above must be turned away
                // first.
                if ( frame >= townWindFrames ) {
                    return false;
                }
                size = townWindSizes[frame];
                break;
            default:
                return false;
        }
        // The results are written only once a sheet and frame have been accepted, which is what
        // keeps the caller's values on every false return.
        width = size.width;
        height = size.height;
        offsetX = 0;
        offsetY = 0;
        return true;
    }

    void touchUpConstructionSheet( const int sheet, const uint32_t frame, norvane::Sprite & sprite )
    {
        if ( sheet != ICN::TOWNWIND || frame < spinnerFirstFrame || frame > spinnerLastFrame ) {
            return;
        }
        // Built by the first call that gets this far and kept for the rest of the run. It is
        // indexed with the TOWNWIND frame number itself, so the sheet must hold pictures up to
        // place 8, not just five from place 0.
        static const std::vector<norvane::Sprite> spinner = datasetSpinnerSheet();
        sprite = spinner[frame];
    }
} // namespace kit
