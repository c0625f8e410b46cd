/*
 * Registers the frame counts of four sheets and gives the size of their frames; the two lists are
 * kept by hand and have to agree.
 */
#include "kit_quickinfo_sheets.h"

#include "icn.h"

namespace kit {
    void addQuickInfoSheetCounts( std::map<int, uint32_t> & counts )
    {
        counts[ICN::QWIKINFO] = 1;
        counts[ICN::QWIKTOWN] = 1;
        counts[ICN::QWIKHERO] = 1;
        counts[ICN::MINILKMR] = 6;
    }

    bool quickInfoSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                              int32_t & offsetY )
    {
        norvane::Size size;
        switch ( sheet ) {
        case ICN::QWIKINFO:
            size = quickInfoTileBox;
            break;
        case ICN::QWIKTOWN:
            size = quickInfoTownBox;
            break;
        case ICN::QWIKHERO:
            size = quickInfoHeroBox;
            break;
        case ICN::MINILKMR:
            // Must stay equal to the count registered above: frames 0 to 5 share one size, and 6
            // is refused before an output is written.
            if ( frame >= 6 ) {
                return false;
            }
            size = quickInfoMoodMark;
            break;
        default:
            return false;
        }
        width = size.width;
        height = size.height;
        offsetX = 0;
        offsetY = 0;
        return true;
    }
} // namespace kit
