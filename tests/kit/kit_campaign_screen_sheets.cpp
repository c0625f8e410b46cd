/*
 * Describes the campaign scenario screen's sheets to the map sheets' decoder in two steps: how
 * many frames each sheet has, then the size and offset of a single frame. Both steps use the same
 * frame limits, so a frame that is counted also gets a shape, except the first nine of the two
 * base icon sheets, which are left to the sheet groups that share them.
 */
#include "kit_campaign_screen_sheets.h"

#include <algorithm>

#include "icn.h"

namespace {
    constexpr uint32_t baseExtraFrames = 18;
    constexpr uint32_t expansionExtraFrames = 19;
    constexpr uint32_t commandFrames = 8;

    bool isWindow( const int sheet )
    {
        return sheet == ICN::CAMPBKGG || sheet == ICN::CAMPBKGE || sheet == ICN::X_CMPBKG;
    }

    // Relies on the track identifiers being consecutive in ICN: an identifier inserted between
    // them would be taken for a track picture.
    bool isTrack( const int sheet )
    {
        return ( sheet >= ICN::CTRACK00 && sheet <= ICN::CTRACK06 ) || ( sheet >= ICN::X_TRACK1 && sheet <= ICN::X_TRACK4 );
    }

    // Frames 0 to 8 belong to the battle summary's and the guardian's sheets (kit_battle_summary_sheets,
    // kit_recruit_sheets); the screen adds its scenario icons after them.
    bool baseIconShape( const uint32_t frame, int32_t & width, int32_t & height )
    {
        // Refusing frames 0 to 8 makes the shape function return false for them, so that the
        // groups owning them can answer. The sizes are not touched in that case.
        if ( frame <= kit::campaignRadioFrame || frame >= baseExtraFrames ) {
            return false;
        }
        // The small block is the default for 9, 13, 15 and 16; the scenario icons replace it
        // below.
        width = 8;
        height = 8;
        if ( frame == 10 || frame == 11 || frame == 12 || frame == 14 || frame == 17 ) {
            width = kit::campaignIconWidth;
            height = kit::campaignIconHeight;
        }
        return true;
    }

    bool expansionExtraShape( const uint32_t frame, int32_t & width, int32_t & height )
    {
        if ( frame >= expansionExtraFrames ) {
            return false;
        }
        width = kit::campaignIconWidth;
        height = kit::campaignIconHeight;
        // With 19 frames in the sheet, this leaves 15 to 18, one title for each of the expansion's
        // four campaigns.
        if ( frame >= 15 ) {
            width = kit::campaignTitleWidth;
            height = kit::campaignTitleHeight;
        }
        return true;
    }
} // namespace

namespace kit {
    void addCampaignScreenSheetCounts( std::map<int, uint32_t> & counts )
    {
        for ( const int sheet :
              { ICN::CAMPBKGG, ICN::CAMPBKGE, ICN::X_CMPBKG, ICN::CTRACK00, ICN::CTRACK01, ICN::CTRACK02, ICN::CTRACK03, ICN::CTRACK04,
                ICN::CTRACK05, ICN::CTRACK06, ICN::X_TRACK1, ICN::X_TRACK2, ICN::X_TRACK3, ICN::X_TRACK4 } ) {
            // Plain assignment replaces a count set earlier, unlike the shared sheets below.
            counts[sheet] = 1;
        }
        for ( const int sheet : { ICN::CAMPXTRG, ICN::CAMPXTRE } ) {
            uint32_t & frames = counts[sheet];
            // Other groups count frames in these two sheets as well, so the larger number wins: 9
            // becomes 18, while 20 would stay 20.
            frames = std::max( frames, baseExtraFrames );
        }
        counts[ICN::X_CMPBTN] = commandFrames;
        counts[ICN::X_CMPEXT] = expansionExtraFrames;
    }

    bool campaignScreenSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                                   int32_t & offsetY )
    {
        // Offsets are gathered here and handed over only after a match, so the caller's values
        // survive a false result. They stay zero for all but the track pictures.
        int32_t shapeX = 0;
        int32_t shapeY = 0;
        if ( isWindow( sheet ) && frame == 0 ) {
            width = campaignWindowWidth;
            height = campaignWindowHeight;
        }
        else if ( isTrack( sheet ) && frame == 0 ) {
            width = campaignTrackWidth;
            height = campaignTrackHeight;
            shapeX = campaignTrackOffset.x;
            shapeY = campaignTrackOffset.y;
        }
        else if ( sheet == ICN::X_CMPBTN && frame < commandFrames ) {
            width = campaignButtonWidth;
            // The next two conditions also do the sizing: their helpers fill width and height when
            // they accept the frame. A base icon frame they refuse, such as 8, falls through to
            // the last condition and ends as false, as does frame 19 of X_CMPEXT.
            height = campaignButtonHeight;
        }
        else if ( ( sheet == ICN::CAMPXTRG || sheet == ICN::CAMPXTRE ) && baseIconShape( frame, width, height ) ) {
            // Shaped above.
        }
        else if ( sheet != ICN::X_CMPEXT || !expansionExtraShape( frame, width, height ) ) {
            return false;
        }
        offsetX = shapeX;
        offsetY = shapeY;
        return true;
    }
} // namespace kit
