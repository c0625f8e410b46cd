// The campaign choosers in the synthetic data set: their sheets as coded frames of the
// map sheets' decoder (kit_map_sheets) and their videos.
//   "X_LOADCM.ICN"  0 to 3: the two editions' buttons of the campaign selection,
//                   released and pressed, in the new-game menu's button shape
//                   (kit_newgame_sheets).
//   "X_IVY.ICN"     1: the expansion chooser's picture, 640 x 480, with a transparent
//                   window a few pixels inside each video's rectangle, so that the
//                   picture's opaque edge covers the video's border; 0: a strip drawn
//                   at its own offset below the pictures.
// The videos, each frame i one solid colour 10 + i (kit_video_screen's plainVideo):
// "INTRO.SMK", "CHOOSEW.SMK" (sound only matters), "CHOOSE.SMK" (640 x 480) and the
// four expansion videos sized to their pictures.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kit_agg.h"
#include "kit_smk.h"
#include "math_base.h"

namespace kit {
    struct CampaignChooserVideo
    {
        const char * name;
        uint32_t width;
        uint32_t height;
        uint32_t frames;
        // As the file's field: positive milliseconds, negative tens of microseconds.
        int32_t frameRate;
    };

    // The base chooser's three, then the expansion chooser's four in its table order.
    const std::vector<CampaignChooserVideo> & campaignChooserVideos();

    // Where the expansion chooser draws each video, relative to the picture's corner, in table order.
    const std::vector<norvane::Point> & campaignChooserVideoCorners();

    // The transparent window of X_IVY frame 1 over a video drawn at `corner` (picture coordinates).
    norvane::Rect campaignChooserWindow( size_t video );

    SmkVideo campaignChooserVideo( const CampaignChooserVideo & video );

    // Writes root/anim/<name> for every video whose name is not in `skip`; false when one cannot be written.
    bool writeCampaignChooserVideos( const std::string & root, const std::vector<std::string> & skip = {} );

    void addCampaignChooserSheetCounts( std::map<int, uint32_t> & counts );
    bool campaignChooserSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );

    // "X_LOADCM.ICN" and "X_IVY.ICN" with the windows cut, for an archive.
    std::vector<AggEntry> campaignChooserEntries();

    const norvane::Point campaignChooserStripOffset{ 220, 430 };
    constexpr int32_t campaignChooserStripWidth = 200;
    constexpr int32_t campaignChooserStripHeight = 30;
} // namespace kit
