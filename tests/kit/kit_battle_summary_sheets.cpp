/*
 * A table of frame counts says which sheets are known here; the shape function checks it first and
 * only then asks the helper for the frame's size and offset, which it copies to the caller's
 * outputs. The archive entries are gathered separately from other sheet builders and do not pass
 * through that table.
 */
#include "kit_battle_summary_sheets.h"

#include "icn.h"
#include "kit_bar_sheets.h"
#include "kit_battle_dialog_sheets.h"
#include "kit_element_sheets.h"

namespace {
    // Filled by position in the returns below, so the order of the fields matters.
    struct SummaryFrameShape
    {
        int32_t width;
        int32_t height;
        int32_t offsetX;
        int32_t offsetY;
    };

    // Frame 0 and then as many frames as the picture's animation has.
    const std::map<int, uint32_t> & battleSummarySheetCounts()
    {
        static const std::map<int, uint32_t> counts{ { ICN::WINLOSE, 2 },   { ICN::WINLOSEE, 2 },  { ICN::WINLOSEB, 1 },
                                                     { ICN::WINCMBTB, 2 },  { ICN::WINCMBBE, 2 },  { ICN::CAMPXTRG, 8 },
                                                     { ICN::CAMPXTRE, 8 },  { ICN::WINCMBT, 21 },  { ICN::CMBTFLE1, 44 },
                                                     { ICN::CMBTFLE2, 27 }, { ICN::CMBTFLE3, 26 }, { ICN::CMBTLOS1, 31 },
                                                     { ICN::CMBTLOS2, 30 }, { ICN::CMBTLOS3, 23 }, { ICN::CMBTSURR, 21 } };
        return counts;
    }

    // Expects a sheet from the table: it has no answer for an unknown one, which would fall to the
    // default and be shaped like a picture sheet.
    SummaryFrameShape battleSummaryFrameShape( const int sheet, const uint32_t frame )
    {
        switch ( sheet ) {
            case ICN::WINLOSE:
            case ICN::WINLOSEE:
                return { kit::summaryWindowWidth, kit::summaryWindowHeight, 0, 0 };
            case ICN::WINLOSEB:
                return { kit::summaryArtifactFrameSide, kit::summaryArtifactFrameSide, 0, 0 };
            case ICN::WINCMBTB:
            case ICN::WINCMBBE:
                return { kit::summaryButtonWidth, kit::summaryButtonHeight, 0, 0 };
            case ICN::CAMPXTRG:
            case ICN::CAMPXTRE: {
                // Released pictures are wider than what the generated buttons cut from them; the pressed ones give the
                // width: 108 for the restart button (2 and 3), 96 for OK (4 and 5) and cancel (6 and 7).
                const int32_t widths[] = { 32, 32, 120, 108, 110, 96, 110, 96 };
                // A frame past 7 takes the width of frame 0 instead of reading beyond the array:
                // frame 3 gives 108, frame 8 gives 32.
                return { widths[frame < 8 ? frame : 0], 25, 0, 0 };
            }
            default:
                if ( frame == 0 ) {
                    return { kit::summaryPictureWidth, kit::summaryPictureHeight, 0, 0 };
                }
                // With its offset the frame spans 60 to 160 across and 30 to 90 down, inside the
                // 226 x 130 of frame 0.
                return { kit::summaryFrameWidth, kit::summaryFrameHeight, kit::summaryFrameOffsetX, kit::summaryFrameOffsetY };
        }
    }
} // namespace

namespace kit {
    void addBattleSummarySheetCounts( std::map<int, uint32_t> & counts )
    {
        for ( const auto & sheet : battleSummarySheetCounts() ) {
            counts[sheet.first] = sheet.second;
        }
    }

    bool battleSummarySheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                                  int32_t & offsetY )
    {
        // Keeps the outputs untouched for other sheets and keeps unknown ids away from the
        // helper's default case.
        if ( battleSummarySheetCounts().count( sheet ) == 0 ) {
            return false;
        }
        const SummaryFrameShape shape = battleSummaryFrameShape( sheet, frame );
        width = shape.width;
        height = shape.height;
        offsetX = shape.offsetX;
        offsetY = shape.offsetY;
        return true;
    }

    std::vector<AggEntry> datasetBattleSummaryEntries()
    {
        // Built on the first call and kept; callers get a copy, so changing their list does not
        // alter this one.
        static const std::vector<AggEntry> entries = [] {
            std::vector<AggEntry> made = datasetBattleDialogEntries();
            // Appended in this order after the dialog entries, with no check for entries of the
            // same name.
            for ( const std::vector<AggEntry> & more : { datasetElementEntries(), datasetBarEntries() } ) {
                made.insert( made.end(), more.begin(), more.end() );
            }
            return made;
        }();
        return entries;
    }
} // namespace kit
