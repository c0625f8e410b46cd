// The sheets of the synthetic data set that the adventure map is drawn from, and a
// decoder that reads a drawn picture back into "which frame of which sheet covers
// which pixels", so that a test states layer order and placement rather than raw
// pixels.
//
// Every frame is a solid picture (no transparent pixel) whose colours spell its
// sheet and frame. Pixel (x, y) of a frame has colour tag << 6 | digit[tag] with
// tag = (x + y) mod 4: the four digits (1 to 63) are a scrambled word holding the
// sheet (10 bits), the frame (10 bits) and a check. Any four pixels in a row of one
// frame thus carry the whole word, and the order of the tags tells a mirrored frame
// (tags falling from left to right) and an upside-down one (falling from top to
// bottom). The colours 0, 64, 128 and 192 never occur in a frame: fill a picture
// with one of them and only drawn frames are found. Drawing with a transform layer
// or with alpha changes the colours and cannot be decoded.
//
// Sheets are numbered as the decoder reports them: ICN ids as they are, tile sets
// at mapTilSheet(tilId).
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"
#include "kit_agg.h"
#include "math_base.h"

namespace kit {
    constexpr int mapTilSheetBase = 1000;
    // The tile sets of the store: 1 "CLOF32.TIL", 2 "GROUND32.TIL", 3 "STON.TIL".
    constexpr int mapTilFog = 1;
    constexpr int mapTilGround = 2;
    constexpr int mapTilStone = 3;

    constexpr int mapTilSheet( const int tilId )
    {
        return mapTilSheetBase + tilId;
    }

    // Frames per sheet are below this.
    constexpr uint32_t mapSheetMaxFrames = 1024;

    // Every sheet the data set holds for the map (ICN ids and mapTilSheet numbers), without "MONS32.ICN" which the
    // item bars' sheets already bring.
    std::vector<int> mapSheetIds();

    // The number of frames the data set holds for the sheet: 432 ground tiles (every ground kind up to the last beach
    // index), 36 border stones, 4 full fog tiles, 34 fog edges, 594 map monsters (nine per monster), 256 for each map
    // object sheet, "FLAG32.ICN" and "ROUTE.ICN"; 128 for boats, boat shadows, foam, hero, hero shadow, flag and boat
    // flag sheets; 15 ghosts, 48 puzzle pieces, 8 of each legend extra and one puzzle window of each interface; the
    // sheets of the status window and the border as kit_status_sheets gives them; the sheets of the hero, meeting,
    // kingdom overview, world view and battle screens, the town screens and the scenario chooser as their own kit files
    // give them. 0 for any other sheet.
    uint32_t mapSheetFrameCount( int sheet );

    // The picture of a frame with its offsets: tiles are 32 x 32 at (0, 0); sprites are 8 to 32 pixels on each side
    // with offsets from -2 to 2 (x) and -3 to 3 (y) that differ from frame to frame; the puzzle windows are 640 x 480.
    norvane::Sprite mapSheetSprite( int sheet, uint32_t frame );

    // The colour that pixel (x, y) of the frame has when drawn as stored.
    uint8_t mapSheetColour( int sheet, uint32_t frame, int32_t x, int32_t y );

    // The archive entries of every sheet of mapSheetIds() but "HSICONS.ICN", which the item bars' sheets bring, and
    // "REQUESTS.ICN", which the dialogs' sheets and the base archive bring (built once per program and then copied).
    std::vector<AggEntry> datasetMapSheetEntries();

    struct SheetFrame
    {
        // -1 where no frame is found.
        int sheet{ -1 };
        uint32_t frame{ 0 };
        // Drawn flipped left to right, or upside down.
        bool mirrored{ false };
        bool flipped{ false };

        bool found() const { return sheet >= 0; }
        bool is( const int sheet_, const uint32_t frame_ ) const { return sheet == sheet_ && frame == frame_; }
    };

    // The frames of a picture, pixel by pixel. A pixel is found when it lies in a row of at least five pixels of the
    // same frame (so a frame clipped to fewer than five columns is not seen), and only frames of mapSheetIds() within
    // their counts are reported.
    class DecodedPicture
    {
    public:
        explicit DecodedPicture( const norvane::Image & picture );

        int32_t width() const { return _width; }
        int32_t height() const { return _height; }

        // Outside the picture: not found.
        SheetFrame at( int32_t x, int32_t y ) const;

        // The smallest rectangle holding every pixel of that frame; empty (width 0) when none.
        norvane::Rect bounds( int sheet, uint32_t frame ) const;
        // The number of pixels of that frame.
        uint32_t count( int sheet, uint32_t frame ) const;
        // Every pixel of the rectangle (clipped to the picture) shows that frame.
        bool fills( const norvane::Rect & area, int sheet, uint32_t frame ) const;
        // The frames seen, in the order their first pixel comes row by row.
        std::vector<SheetFrame> frames() const;
        // The frames seen of one sheet, in that order.
        std::vector<uint32_t> framesOf( int sheet ) const;

    private:
        int32_t _width{ 0 };
        int32_t _height{ 0 };
        std::vector<SheetFrame> _pixels;
    };
} // namespace kit
