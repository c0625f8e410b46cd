// The sheets of the mage guild and tavern windows as coded frames of the map sheets'
// decoder (kit_map_sheets): the guild pictures of the six races ("MAGEGLDK.ICN" to
// "MAGEGLDN.ICN", one frame per guild level, wider and taller level by level, the fifth
// wider than the window's picture column) and the tavern ("TAVWIN.ICN": frame 0 the
// picture, 1 the scene's background, 2 to 21 the scenes drawn at their own offsets).
//
// The windows also draw from sheets that other screens own: the slot pictures of
// "TOWNWIND.ICN" and the exit button and bottom bar of "WELLXTRA.ICN". The guild's data
// set brings its own coded frames of them at the sizes below, so that the guild's
// pictures do not move when those screens' kits change theirs. Frames have no offsets
// but the tavern's scenes.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "image.h"
#include "kit_agg.h"

namespace kit {
    // "MAGEGLD?.ICN": frame f is guildPictureWidth( f ) x guildPictureHeight( f ).
    constexpr int32_t guildPictureWidth( const uint32_t frame )
    {
        return 120 + 25 * static_cast<int32_t>( frame );
    }

    constexpr int32_t guildPictureHeight( const uint32_t frame )
    {
        return 150 + 30 * static_cast<int32_t>( frame );
    }

    constexpr uint32_t guildPictureFrames = 5;

    constexpr int32_t tavernPictureWidth = 192;
    constexpr int32_t tavernPictureHeight = 112;
    constexpr int32_t tavernSceneWidth = 186;
    constexpr int32_t tavernSceneHeight = 106;
    constexpr int32_t tavernFigureWidth = 40;
    constexpr int32_t tavernFigureHeight = 30;
    constexpr uint32_t tavernFrames = 22;

    // The offset of a scene frame (2 to 21) of "TAVWIN.ICN": every scene stands somewhere else.
    constexpr int32_t tavernFigureOffsetX( const uint32_t frame )
    {
        return 6 + static_cast<int32_t>( ( frame * 7 ) % 20 ) * 7;
    }

    constexpr int32_t tavernFigureOffsetY( const uint32_t frame )
    {
        return 8 + static_cast<int32_t>( frame % 5 ) * 14;
    }

    // The guild data set's own "TOWNWIND.ICN" slots (frame 0 open, 1 closed) and "WELLXTRA.ICN" frames (0 and 1 the
    // exit button released and pressed, 2 the bar along the window's bottom).
    constexpr int32_t guildOpenSlotWidth = 100;
    constexpr int32_t guildClosedSlotWidth = 76;
    constexpr int32_t guildSlotHeight = 86;
    constexpr int32_t guildExitWidth = 56;
    constexpr int32_t guildExitHeight = 19;
    constexpr int32_t guildBarWidth = 578;
    constexpr int32_t guildBarHeight = 19;

    // Adds these sheets' frame counts to the decoder's table.
    void addGuildSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other sheets.
    bool guildSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );

    // A frame of any sheet coded as the decoder reads it, at the size given, without offsets.
    norvane::Sprite codedFrame( int sheet, uint32_t frame, int32_t width, int32_t height );

    // The whole synthetic data set but its palette (which a sheet data set brings), with the guild's own
    // "TOWNWIND.ICN" (the spinner's frames kept) and "WELLXTRA.ICN" in place of any others.
    std::vector<AggEntry> datasetGuildEntries();
} // namespace kit
