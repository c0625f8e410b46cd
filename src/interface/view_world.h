// The world view: the whole adventure map shrunk to 4, 6 or 12 pixels per tile, with icons
// for towns, heroes, mines, resources and artifacts, the radar marking the region in view
// and a side panel naming what the view was opened for. It is a modal window drawn over
// the adventure screen, which it puts back exactly as it was when it closes.
//
// ZoomROIs keeps the zoom level and the centre of the view in full-size map pixels (32 per
// tile) and, for each level, the part of the full-size map the view shows there; the
// radar moves it too. The window draws the map once per opening, in 576-pixel blocks, and
// scales each block into one cached picture per level, so that panning and zooming only
// copy a part of a cached picture and draw the icons over it.
//
// Reads the world and the adventure screen; changes neither. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "image.h"
#include "interface_radar.h"
#include "math_base.h"

namespace Interface {
    class Basic;
} // namespace Interface

namespace ViewWorld {
    enum ZoomLevel : int
    {
        ZoomLevel0 = 0,
        ZoomLevel1 = 1,
        ZoomLevel2 = 2,
        // The adventure map's own scale: its region is kept, but nothing selects it.
        ZoomLevel3 = 3
    };

    class ZoomROIs
    {
    public:
        // The regions follow the adventure screen's map view size; the centre is clamped at once.
        ZoomROIs( ZoomLevel zoomLevel, const norvane::Point & centerInPixels );

        // Recomputes every level's region from the centre.
        void updateZoomLevels();
        // Clamps the point for the current level; true when the centre moved.
        bool ChangeCenter( const norvane::Point & centerInPixels );
        bool updateCenter() { return ChangeCenter( _center ); }
        // True when the level changed; the centre is clamped for the new level either way.
        bool changeZoom( ZoomLevel zoomLevel );
        bool zoomIn( bool cycle );
        bool zoomOut( bool cycle );

        ZoomLevel GetZoomLevel() const { return _zoomLevel; }
        const norvane::Point & GetCenter() const { return _center; }
        const norvane::Rect & GetROIinPixels() const { return _roiForZoomLevels[_zoomLevel]; }
        const norvane::Rect & GetROIinPixels( const ZoomLevel zoomLevel ) const { return _roiForZoomLevels[zoomLevel]; }
        norvane::Rect GetROIinTiles() const;

    private:
        ZoomLevel _zoomLevel{ ZoomLevel2 };
        norvane::Point _center;
        std::array<norvane::Rect, 4> _roiForZoomLevels{};
    };

    // Pixels per tile at each level.
    int32_t tileSizePerZoomLevel( ZoomLevel zoomLevel );

    // The whole map drawn at levels 0, 1 and 2, one single-layer picture each, tile size times the map's size.
    class CacheForMapWithResources
    {
    public:
        // Draws the map in 576-pixel blocks through a copy of the adventure screen's map view; fog unless the mode
        // shows everything; heroes never, since they are drawn as icons.
        CacheForMapWithResources( const Interface::Basic & interface, ViewWorldMode mode );

        const norvane::Image & cachedImage( ZoomLevel zoomLevel ) const { return _cachedImages[zoomLevel]; }

    private:
        std::array<norvane::Image, 3> _cachedImages;
    };

    // The cached picture of the current level over the map window and the side column; black where it does not reach.
    void DrawWorld( const ZoomROIs & zoomROIs, const CacheForMapWithResources & cache );
    // The icons of the visible tiles for the player's colour; what the mode names shows through the fog.
    void DrawObjectsIcons( int color, ViewWorldMode mode, const ZoomROIs & zoomROIs );
    // The panel picture in the right column, stretched with stone rows on displays taller than 480 pixels.
    void drawViewWorldSprite( const norvane::Sprite & panel, norvane::Image & output, bool isEvilInterface );

    // Runs the window for the player of the colour (a single colour bit) over the adventure screen until the player
    // leaves; a closed window is ignored here. A mode outside 0 to 6 shows the plain panel and only what is seen.
    void ViewWorldWindow( int color, int mode, Interface::Basic & interface );
} // namespace ViewWorld
