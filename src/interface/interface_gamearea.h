// The map view of the adventure screen. It keeps which map pixel lies at the top-left
// corner of its screen rectangle (the offset, kept inside the scroll limits), turns tiles
// into screen positions and draws the visible part of the map into an image in a fixed
// order of layers: ground, bottom objects, shadows, the fading object, monsters, top
// objects, heroes and boats, the focused hero's route and fog.
//
// Units: tiles are 32 by 32 pixels; "tile point" means tile coordinates, "map pixel" the
// pixel of the whole map, "screen position" the pixel of the destination image.
//
// The tile and hero drawers place their sprites through DrawTile, BlitOnTile and RectFixed,
// which clip to the area. Redraw keeps its per-layer tile lists between calls so that a
// redraw of an already seen view allocates nothing. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "math_base.h"

namespace norvane {
    class Image;
    class Sprite;
} // namespace norvane

namespace Maps {
    class Tiles;
} // namespace Maps

namespace Interface {
    class Basic;

    // Which layers Redraw draws. The ground is drawn whatever the flags; 0x10 and 0x80 mean nothing.
    enum GameAreaLayer : int
    {
        LAYER_BOTTOM = 0x01,
        LAYER_TOP = 0x02,
        LAYER_HEROES = 0x04,
        LAYER_MONSTERS_BOATS = 0x08,
        LAYER_FOG = 0x20,
        LAYER_ROUTES = 0x40,
        LAYER_ALL = 0xFF
    };

    // Pending scroll directions, a bit set.
    enum ScrollDirection : int32_t
    {
        SCROLL_NONE = 0,
        SCROLL_LEFT = 0x01,
        SCROLL_RIGHT = 0x02,
        SCROLL_UP = 0x04,
        SCROLL_DOWN = 0x08
    };

    class GameArea
    {
    public:
        explicit GameArea( Basic & owner );
        // Copies work on another rectangle (the puzzle picture, the world view); the owner stays the same.
        GameArea( const GameArea & ) = default;
        GameArea & operator=( const GameArea & ) = delete;

        // The whole screen with the interface hidden, else the map window inside the border; the view is centred on
        // the map's middle tile.
        void generate( const norvane::Size & screenSize, bool hideInterface );
        void SetAreaPosition( int32_t x, int32_t y, int32_t width, int32_t height );

        const norvane::Rect & GetROI() const { return _windowROI; }

        // Map pixel at the area's top-left corner.
        const norvane::Point & getTopLeftOffset() const { return _topLeftTileOffset; }

        // Limits of the top-left offset: minimum x, maximum x, minimum y, maximum y.
        int32_t getMinLeftOffset() const { return _minLeftOffset; }
        int32_t getMaxLeftOffset() const { return _maxLeftOffset; }
        int32_t getMinTopOffset() const { return _minTopOffset; }
        int32_t getMaxTopOffset() const { return _maxTopOffset; }

        // Tiles needed to cover the area, one spare column and row included.
        const norvane::Size & getVisibleTileCount() const { return _visibleTileCount; }

        // (first column, first row, visible width, visible height) in tiles; the first ones may be negative.
        norvane::Rect GetVisibleTileROI() const;
        norvane::Point _getStartTileId() const;
        norvane::Point _middlePoint() const;
        norvane::Point getCurrentCenterInPixels() const;

        // Screen position of a tile point.
        norvane::Point GetRelativeTilePosition( const norvane::Point & tileId ) const;
        // Tile index under a screen point, -1 off the map.
        int32_t GetValidTileIdFromPoint( const norvane::Point & point ) const;

        // Centring; every one clamps the new offset to the limits.
        void SetCenter( const norvane::Point & tilePoint );
        void _setCenterToTile( const norvane::Point & tilePoint );
        void SetCenterInPixels( const norvane::Point & mapPixel );
        void ShiftCenter( const norvane::Point & delta );

        // Scrolling. SetScroll requests a direction only for an axis that can still move that way; the request waits
        // for the next Scroll (or SetCenter), which moves one step by the scroll speed and clears it.
        void SetScroll( int32_t direction );
        bool NeedScroll() const { return _scrollDirection != SCROLL_NONE; }
        // The arrow cursor theme for the pending direction, 0 for none or a direction with opposite bits.
        int GetScrollCursor() const;
        void Scroll();

        // The mouse over the map: keeps the map cursor in step with the tile under it and hands clicks to the owner.
        void QueueEventProcessing();
        // Forgets the tile under the mouse, so that the next QueueEventProcessing sets the cursor again.
        void ResetCursorPosition() { _prevIndexPos = -1; }
        // The next mouse handling sets the cursor again even over the same tile.
        void SetUpdateCursor() { _updateCursor = true; }

        // Asks the owner to redraw the map view.
        void SetRedraw() const;

        // Draws the visible map into dst by the layer flags. In puzzle drawing objects hidden for the puzzle and every
        // monster and boat are left out.
        void Redraw( norvane::Image & dst, int flags, bool isPuzzleDraw = false ) const;

        // Copies a ground-size image (both layers) to the tile's screen position, clipped to the area.
        void DrawTile( norvane::Image & dst, const norvane::Image & src, const norvane::Point & tilePoint ) const;
        // The sprite at the tile's screen position plus its own offset, opaque, clipped to the area.
        void BlitOnTile( norvane::Image & dst, const norvane::Sprite & src, const norvane::Point & tilePoint ) const;
        // The image at the tile's screen position plus (ox, oy), mirrored on request, with alpha (255 opaque).
        void BlitOnTile( norvane::Image & dst, const norvane::Image & src, int32_t ox, int32_t oy, const norvane::Point & tilePoint,
                         bool flip, uint8_t alpha ) const;
        // Clips the rectangle at position of the given size to the area: returns the visible part relative to the
        // rectangle and moves position to where that part lands. An empty result means nothing is visible.
        norvane::Rect RectFixed( norvane::Point & position, int32_t width, int32_t height ) const;

        // A 448 by 448 picture of the map around a tile in the tan palette, for the obelisk puzzle; empty for an
        // index off the map.
        static norvane::Image GenerateUltimateArtifactAreaSurface( int32_t index, const norvane::Point & offset );

    private:
        void _setTopLeftOffset( const norvane::Point & offset );

        Basic & _interface;
        norvane::Rect _windowROI;
        norvane::Point _topLeftTileOffset;
        int32_t _minLeftOffset{ 0 };
        int32_t _maxLeftOffset{ 0 };
        int32_t _minTopOffset{ 0 };
        int32_t _maxTopOffset{ 0 };
        norvane::Size _visibleTileCount;
        // The tile under the mouse when the cursor was last set, -1 off the map.
        int32_t _prevIndexPos{ 0 };
        int32_t _scrollDirection{ SCROLL_NONE };
        // A scroll moved the map under a resting mouse: the cursor must be set again.
        bool _updateCursor{ false };

        // The per-layer tile lists of Redraw, kept between redraws so that their storage is reused.
        struct LayerLists
        {
            std::vector<const Maps::Tiles *> objects;
            std::vector<const Maps::Tiles *> top;
            std::vector<const Maps::Tiles *> monsters;
            std::vector<const Maps::Tiles *> heroesAndBoats;
            std::vector<const Maps::Tiles *> fog;
        };
        mutable LayerLists _layers;
    };
} // namespace Interface
