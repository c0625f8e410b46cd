/*
 * Builds the synthetic files of both campaign choosers from two small tables, one of videos and
 * one of corners, which drive the movies written to disk as well as the windows cut in the
 * expansion's picture. The shape function tells how big a sheet's frame is and where it sits; the
 * entry builder then takes the frames as sprites and packs them for an archive. The tables are
 * tied by position: corner i belongs to video i + 3, so a change to one must be matched in the
 * other.
 */
#include "kit_campaign_chooser_sheets.h"

#include <algorithm>
#include <cstring>

#include "icn.h"
#include "image.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_map_sheets.h"
#include "kit_newgame_sheets.h"
#include "kit_video_screen.h"

namespace {
    // Both signs of the rate field occur here: 100 is 100 ms a frame, while -6667 is 66.67 ms,
    // about 15 frames a second.
    const std::vector<kit::CampaignChooserVideo> chooserVideos = {
        { "INTRO.SMK", 96, 72, 3, -6667 },    { "CHOOSEW.SMK", 16, 16, 1, -6667 },  { "CHOOSE.SMK", 640, 480, 2, -6667 },
        { "IVYBRN.SMK", 204, 116, 3, 100 },   { "IVYVOY.SMK", 124, 156, 3, -6667 }, { "IVYWIZ.SMK", 124, 156, 4, -6667 },
        { "IVYDES.SMK", 204, 116, 2, -6667 },
    };

    const std::vector<norvane::Point> chooserVideoCorners = { { 214, 47 }, { 41, 140 }, { 472, 131 }, { 214, 273 } };

    // The picture frame's opaque edge over each side of a video.
    constexpr int32_t chooserWindowInset = 4;

    constexpr uint32_t chooserButtonFrames = 4;
    constexpr uint32_t chooserPictureFrames = 2;
} // namespace

namespace kit {
    const std::vector<CampaignChooserVideo> & campaignChooserVideos()
    {
        return chooserVideos;
    }

    const std::vector<norvane::Point> & campaignChooserVideoCorners()
    {
        return chooserVideoCorners;
    }

    norvane::Rect campaignChooserWindow( const size_t video )
    {
        // Skips the base chooser's three videos. The index must be 0 to 3, as neither lookup
        // checks it. For video 0, the corner (214, 47) and size 204 x 116 give a window at (218,
        // 51) of 196 x 108, which leaves 4 opaque pixels on every side.
        const CampaignChooserVideo & info = chooserVideos[3 + video];
        const norvane::Point & corner = chooserVideoCorners[video];
        return { corner.x + chooserWindowInset, corner.y + chooserWindowInset, static_cast<int32_t>( info.width ) - 2 * chooserWindowInset,
                 static_cast<int32_t>( info.height ) - 2 * chooserWindowInset };
    }

    SmkVideo campaignChooserVideo( const CampaignChooserVideo & video )
    {
        SmkVideo made = plainVideo( video.width, video.height, video.frames, video.frameRate );
        // The names are plain character pointers, so == would compare addresses instead of text.
        if ( std::strcmp( video.name, "CHOOSEW.SMK" ) == 0 ) {
            // The voice over the choice: what the chooser starts without waiting for it.
            made.tracks[0] = { 22050, 1, 8, false };
            // The table gives this video a single frame, so all its sound has to go into frame 0:
            // 2205 one-byte samples at 22050 a second last 100 ms.
            made.frames[0].audio[0].assign( 2205, 140 );
        }
        return made;
    }

    bool writeCampaignChooserVideos( const std::string & root, const std::vector<std::string> & skip )
    {
        const std::string folder = root + "/anim";
        if ( !makeDirs( folder ) ) {
            return false;
        }
        for ( const CampaignChooserVideo & video : chooserVideos ) {
            // Matches the whole name, letter case and extension included. A skipped video is
            // merely not written; a copy already in the folder stays.
            if ( std::find( skip.begin(), skip.end(), video.name ) != skip.end() ) {
                continue;
            }
            // The first failure ends the run, and the videos written before it remain on disk.
            if ( !writeFile( folder + "/" + video.name, makeSmk( campaignChooserVideo( video ) ) ) ) {
                return false;
            }
        }
        return true;
    }

    void addCampaignChooserSheetCounts( std::map<int, uint32_t> & counts )
    {
        // A sheet not yet in the table starts at 0 and gets 4 frames; a larger count entered
        // earlier is kept.
        uint32_t & buttons = counts[ICN::X_LOADCM];
        buttons = std::max( buttons, chooserButtonFrames );
        uint32_t & pictures = counts[ICN::X_IVY];
        pictures = std::max( pictures, chooserPictureFrames );
    }

    // The outputs are written only when the result is true, so a caller can pass the same
    // variables on to another sheet group's function after a false.
    bool campaignChooserSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                                    int32_t & offsetY )
    {
        if ( sheet == ICN::X_LOADCM && frame < chooserButtonFrames ) {
            width = newGameMenuButtonWidth;
            height = newGameMenuButtonHeight;
            offsetX = newGameMenuButtonOffset.x;
            offsetY = newGameMenuButtonOffset.y;
            return true;
        }
        if ( sheet == ICN::X_IVY && frame == 1 ) {
            width = 640;
            height = 480;
            offsetX = 0;
            offsetY = 0;
            return true;
        }
        if ( sheet == ICN::X_IVY && frame == 0 ) {
            width = campaignChooserStripWidth;
            height = campaignChooserStripHeight;
            offsetX = campaignChooserStripOffset.x;
            offsetY = campaignChooserStripOffset.y;
            return true;
        }
        return false;
    }

    std::vector<AggEntry> campaignChooserEntries()
    {
        std::vector<norvane::Sprite> buttons;
        for ( uint32_t frame = 0; frame < chooserButtonFrames; ++frame ) {
            buttons.push_back( mapSheetSprite( ICN::X_LOADCM, frame ) );
        }
        // The windows are cut into this sprite after it is made, because a frame's shape carries
        // only its size and offset.
        norvane::Sprite picture = mapSheetSprite( ICN::X_IVY, 1 );
        for ( size_t video = 0; video < chooserVideoCorners.size(); ++video ) {
            const norvane::Rect window = campaignChooserWindow( video );
            // Transform value 1 marks a pixel as one to skip when drawing, so the video beneath
            // shows through.
            norvane::FillTransform( picture, window.x, window.y, window.width, window.height, 1 );
        }
        // The position in the list is the frame number: the strip must come first as frame 0 and
        // the cut picture second as frame 1.
        return { sheetEntry( ICN::X_LOADCM, buttons ), sheetEntry( ICN::X_IVY, { mapSheetSprite( ICN::X_IVY, 0 ), picture } ) };
    }
} // namespace kit
