// The radar: the whole map's terrain scaled into a 144 by 144 panel, with owner-coloured
// dots for towns, heroes, mines and the like, black over land the players have not seen,
// and a dotted frame around the part of the map the map view shows. Clicking or dragging
// on it recentres the map view; with the interface hidden the wheel switches between one
// pixel per tile and the standard size.
//
// The terrain picture is built once per game (Build, Generate) and kept; Redraw only
// copies it and draws the dots over it, so it is cheap enough for every frame of the
// hidden interface. The world view works on a copy (MakeRadarViewWorld) that shows one
// kind of object through the fog.
//
// Draws onto the display; the display must outlive the radar. Main thread only.
#pragma once

#include <cstdint>

#include "image.h"
#include "interface_border.h"
#include "math_base.h"
#include "ui_movable_sprite.h"

// What the world view is opened for; the radar shows that kind of object through the fog.
enum ViewWorldMode : int
{
    ONLY_VISIBLE = 0,
    VIEW_ARTIFACTS = 1,
    VIEW_MINES = 2,
    VIEW_RESOURCES = 3,
    VIEW_HEROES = 4,
    VIEW_TOWNS = 5,
    VIEW_ALL = 6
};

namespace ViewWorld {
    class ZoomROIs;
} // namespace ViewWorld

namespace Interface {
    class Basic;
    class GameArea;

    class Radar final : public BorderWindow
    {
    public:
        enum RadarType : uint8_t
        {
            RADAR_ADVENTURE = 0,
            RADAR_VIEW_WORLD = 1
        };

        // 144 by 144 at (0, 0) until the adventure screen places it; hidden, with no picture yet.
        explicit Radar( Basic & owner );
        // The same area, type, map view and picture; a view frame of its own, not yet shown.
        Radar( const Radar & radar );
        Radar & operator=( const Radar & ) = delete;
        ~Radar() override = default;

        // The world view's copy: shown, placed at the top of the right column.
        static Radar MakeRadarViewWorld( const Radar & source );

        void SetPos( int32_t x, int32_t y ) override;
        void SavePosition() override;

        // Generate, then the view frame for what the map view shows.
        void Build();
        // Rebuilds the terrain picture for the current map and area size.
        void Generate();

        // While hidden the panel shows the logo instead of the map.
        void SetHide( const bool hide ) { _hide = hide; }
        bool isHidden() const { return _hide; }

        void SetRedraw() const;
        void Redraw();

        // The dots and the fog for the colour set; `mode` picks what shows through the fog.
        void RedrawObjects( int colors, ViewWorldMode mode ) const;
        // Places the view frame over a rectangle of tiles, or over the map view's visible tiles when none is given.
        void RedrawCursor( const norvane::Rect * roiInTiles = nullptr );

        // The world view's radar: the picture, the dots of the mode and the frame over the zoom state's region.
        void RedrawForViewWorld( const ViewWorld::ZoomROIs & zoomROIs, ViewWorldMode mode );

        void QueueEventProcessing();
        // Input on the world view's radar; true when it moved or zoomed the view.
        bool QueueEventProcessingForWorldView( ViewWorld::ZoomROIs & zoomROIs ) const;

        // Resizes the panel (hidden interface) and rebuilds the picture for it; the same size changes nothing.
        void ChangeAreaSize( const norvane::Size & size );

        // Where the picture starts inside the area: the letterbox margin of a map that is not square.
        int32_t offsetX() const { return _offsetX; }
        int32_t offsetY() const { return _offsetY; }
        const norvane::Image & picture() const { return _picture; }
        const norvane::MovableSprite & viewFrame() const { return _cursorArea; }
        RadarType type() const { return _radarType; }

    private:
        // The map's tile under a screen point of the area, over the whole area regardless of the letterbox.
        norvane::Point tileFromPoint( const norvane::Point & point ) const;
        void resize( const norvane::Size & size );

        Basic & _interface;
        RadarType _radarType{ RADAR_ADVENTURE };
        GameArea * _gameArea{ nullptr };
        norvane::Image _picture;
        norvane::MovableSprite _cursorArea;
        int32_t _offsetX{ 0 };
        int32_t _offsetY{ 0 };
        bool _hide{ true };
    };

    // Palette index of a ground kind's plain tiles, 0 for an unknown kind.
    uint8_t GetPaletteIndexFromGround( int ground );
    // Palette index of an owner colour bit; 16 for neutral and anything else.
    uint8_t GetPaletteIndexFromColor( int color );
} // namespace Interface
