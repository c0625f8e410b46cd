/*
 * Describes the dialogs' picture sheets to a decoder in two matching steps: how many frames each
 * sheet must hold, and how large a given frame is. The frame ranges of shared sheets come from the
 * same constants in both, so a counted range and a sized range cannot drift apart. A separate
 * function gives the base data set without its palette.
 */
#include "kit_adventure_dialog_sheets.h"

#include <algorithm>

#include "icn.h"
#include "kit_dataset.h"

namespace {
    // Frame numbers count from zero, and each range runs on from its first frame for as many
    // frames as there are colours or resources.
    constexpr uint32_t rankingsFirstFlag = 22;
    constexpr uint32_t giftFirstFlag = 43;
    constexpr uint32_t giftFirstResourceIcon = 7;
    constexpr uint32_t sideColours = 6;
    constexpr uint32_t resourceKinds = 7;

    // The end is exclusive: with first 22 and count 6, frames 22 to 27 match and 28 does not.
    bool inFrames( const uint32_t frame, const uint32_t first, const uint32_t count )
    {
        return frame >= first && frame < first + count;
    }
} // namespace

namespace kit {
    void addAdventureDialogSheetCounts( std::map<int, uint32_t> & counts )
    {
        // Indexing the map creates a missing sheet with a count of zero, so the larger of the two
        // values works for new and known sheets alike.
        const auto atLeast = [&counts]( const int sheet, const uint32_t count ) {
            uint32_t & frames = counts[sheet];
            frames = std::max( frames, count );
        };
        atLeast( ICN::APANBKG, 1 );
        atLeast( ICN::APANBKGE, 1 );
        atLeast( ICN::APANEL, 10 );
        atLeast( ICN::APANELE, 10 );
        atLeast( ICN::SCENIBKG, 1 );
        atLeast( ICN::WELLXTRA, 3 );
        // A count is the last frame number plus one: 22 + 6 = 28 frames for flags 22 to 27. In the
        // same way the next two lines give 49 and 14.
        atLeast( ICN::TOWNWIND, rankingsFirstFlag + sideColours );
        atLeast( ICN::CELLWIN, giftFirstFlag + sideColours );
        atLeast( ICN::TRADPOST, giftFirstResourceIcon + resourceKinds );
    }

    bool adventureDialogSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                                    int32_t & offsetY )
    {
        if ( ( sheet == ICN::APANBKG || sheet == ICN::APANBKGE ) && frame == 0 ) {
            width = adventureOptionsWidth;
            height = adventureOptionsHeight;
        }
        else if ( ( sheet == ICN::APANEL || sheet == ICN::APANELE ) && frame < 8 ) {
            // The order of this branch and the next matters: frames 0 to 7 are taken here, so the
            // later test for less than 10 means only 8 and 9.
            width = adventureOptionsButtonWidth;
            height = adventureOptionsButtonHeight;
        }
        else if ( ( sheet == ICN::APANEL || sheet == ICN::APANELE ) && frame < 10 ) {
            width = adventureOptionsCancelWidth;
            height = adventureOptionsCancelHeight;
        }
        else if ( sheet == ICN::SCENIBKG && frame == 0 ) {
            width = gameInfoWidth;
            height = gameInfoHeight;
        }
        else if ( sheet == ICN::WELLXTRA && frame == 2 ) {
            width = rankingsBarWidth;
            height = rankingsBarHeight;
        }
        else if ( sheet == ICN::TOWNWIND && inFrames( frame, rankingsFirstFlag, sideColours ) ) {
            width = rankingsFlagWidth;
            height = rankingsFlagHeight;
        }
        else if ( sheet == ICN::CELLWIN && inFrames( frame, giftFirstFlag, sideColours ) ) {
            width = giftFlagWidth;
            height = giftFlagHeight;
        }
        else if ( sheet == ICN::TRADPOST && inFrames( frame, giftFirstResourceIcon, resourceKinds ) ) {
            width = giftResourceIconWidth;
            height = giftResourceIconHeight;
        }
        else {
            // Leaves before the offsets are written, so all four outputs keep the caller's values
            // and another sheet's rule can still fill them.
            return false;
        }
        offsetX = 0;
        offsetY = 0;
        return true;
    }

    std::vector<AggEntry> datasetAdventureDialogEntries()
    {
        std::vector<AggEntry> entries = datasetBaseEntries();
        // Matches by exact name and does nothing if there is no such entry; the order of the
        // remaining entries is kept.
        entries.erase( std::remove_if( entries.begin(), entries.end(), []( const AggEntry & entry ) { return entry.name == "KB.PAL"; } ),
                       entries.end() );
        return entries;
    }
} // namespace kit
