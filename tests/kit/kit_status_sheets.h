// The sheets of the synthetic data set that the status window and the screen border
// draw, as coded frames of kit_map_sheets (so DecodedPicture tells which frame lies
// where), and the geometry each frame has:
//   "ADVBORD.ICN", "ADVBORDE.ICN"   the border pictures: one frame of 640 x 480.
//   "STONBACK.ICN", "STONBAKE.ICN"  the stone: one frame of 144 x 72.
//   "SUNMOON.ICN", "SUNMOONE.ICN"   sun and moon: frames 0 to 4 of 140 x 28.
//   "RESSMALL.ICN"                  the small resource picture: one frame of 132 x 24.
//   "HOURGLAS.ICN"                  frame 0 the hourglass (44 x 60); frames 1 to 10 the
//                                   sand, 10 wide and 6 + frame high, with the offset
//                                   (frame mod 3, 20 + frame).
//   "BRCREST.ICN"                   frames 0 to 5 the crests of the six colours, 16 x 16;
//                                   frame 6 the frame a crest is shown in, 24 x 24.
#pragma once

#include <cstdint>
#include <map>

namespace kit {
    // Frame counts by ICN id.
    const std::map<int, uint32_t> & statusSheetCounts();

    struct FrameGeometry
    {
        int32_t width{ 0 };
        int32_t height{ 0 };
        int32_t offsetX{ 0 };
        int32_t offsetY{ 0 };
    };

    // False for a sheet that is not one of the above.
    bool statusSheetGeometry( int sheet, uint32_t frame, FrameGeometry & geometry );
} // namespace kit
