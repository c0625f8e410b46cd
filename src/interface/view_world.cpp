/*
 * Shows the whole map in a reduced view that can be zoomed and dragged, with icons for mines,
 * resources, artifacts, towns and heroes. ViewWorldWindow first renders the map once into one
 * picture per zoom level; afterwards each redraw only copies a part of the right picture and puts
 * the icons, border, radar and side panel over it. ZoomROIs holds the state they share: the zoom
 * level and the centre in full-size map pixels, from which a visible rectangle is worked out for
 * each level. Input changes that state, and a redraw follows only when a change is reported. The
 * mode sets both the panel shown and what is visible through the fog.
 */
#include "view_world.h"

#include <algorithm>
#include <string>

#include "agg_image.h"
#include "castle.h"
#include "color.h"
#include "cursor.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "icn.h"
#include "image_tool.h"
#include "interface_basic.h"
#include "interface_border.h"
#include "interface_gamearea.h"
#include "localevent.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "ui_button.h"
#include "world.h"

namespace {
    // A tile's width in full-size map pixels, the unit of centres and visible rectangles. To get
    // screen pixels they are multiplied by the level's tile size and then divided by this, in that
    // order, so that the integer division loses as little as possible.
    constexpr int32_t worldTileSize = 32;
    // The map is drawn at full size in square blocks of 18 tiles; the work image stays this small.
    constexpr int32_t worldBlockSize = 576;
    // The view reaches under the right column, which is this much wider than the map window's margin.
    constexpr int32_t worldSideColumn = 176;
    constexpr int32_t worldBorder = 16;

    constexpr int32_t worldPanelTop = 176;
    constexpr int32_t worldPanelUpperRows = 275;
    constexpr int32_t worldPanelLowerTop = 451;
    // Rows 11 to 56 of the stone background fill a tall display between the panel's two parts.
    constexpr int32_t worldStoneFirstRow = 11;
    constexpr int32_t worldStoneRows = 46;

    constexpr int32_t worldButtonsFromRight = 128;
    constexpr int32_t worldZoomButtonTop = 304;
    constexpr int32_t worldExitButtonTop = 412;

    constexpr int worldPointerCursor = 0x1000;
    constexpr uint8_t worldUncoveredColour = 0;
    // Marks an owner value that has no frame; drawWorldIcon tests for it before a sprite is
    // fetched.
    constexpr uint32_t worldNoIcon = 0xFFFFFFFF;

    constexpr int worldLayersWithFog = 0xBB;
    constexpr int worldLayersWithoutFog = 0x9B;

    struct WorldZoomTables
    {
        // Screen pixels per tile at this level.
        int32_t tileSize;
        int icons;
        int letters;
        int flags;
    };

    // Indexed by the zoom level. The last row has full-size tiles but shares the sheets of the row
    // before it.
    constexpr WorldZoomTables worldZoomTables[] = {
        { 4, ICN::MISC4, ICN::LETTER4, ICN::VWFLAG4 },
        { 6, ICN::MISC6, ICN::LETTER6, ICN::VWFLAG6 },
        { 12, ICN::MISC12, ICN::LETTER12, ICN::VWFLAG12 },
        { 32, ICN::MISC12, ICN::LETTER12, ICN::VWFLAG12 },
    };

    struct WorldPanelSheets
    {
        int good;
        int evil;
    };

    // Indexed by ViewWorldMode.
    constexpr WorldPanelSheets worldPanelSheets[] = {
        { ICN::VIEWWRLD, ICN::EVIWWRLD }, { ICN::VIEWRTFX, ICN::EVIWRTFX }, { ICN::VIEWMINE, ICN::EVIWMINE },
        { ICN::VIEWRSRC, ICN::EVIWRSRC }, { ICN::VIEWHROS, ICN::EVIWHROS }, { ICN::VIEWTWNS, ICN::EVIWTWNS },
        { ICN::VIEW_ALL, ICN::EVIW_ALL },
    };

    // Where one step leads from a level. The plain steps stop at the ends, the cycling ones go
    // around: repeated cycling steps out run 2, 1, 0 and back to 2.
    struct WorldZoomStep
    {
        ViewWorld::ZoomLevel in;
        ViewWorld::ZoomLevel inCycling;
        ViewWorld::ZoomLevel out;
        ViewWorld::ZoomLevel outCycling;
    };

    // Indexed by the current level. The steps never lead to level 3.
    constexpr WorldZoomStep worldZoomSteps[] = {
        { ViewWorld::ZoomLevel1, ViewWorld::ZoomLevel1, ViewWorld::ZoomLevel0, ViewWorld::ZoomLevel2 },
        { ViewWorld::ZoomLevel2, ViewWorld::ZoomLevel2, ViewWorld::ZoomLevel0, ViewWorld::ZoomLevel0 },
        { ViewWorld::ZoomLevel2, ViewWorld::ZoomLevel0, ViewWorld::ZoomLevel1, ViewWorld::ZoomLevel1 },
        { ViewWorld::ZoomLevel2, ViewWorld::ZoomLevel0, ViewWorld::ZoomLevel2, ViewWorld::ZoomLevel2 },
    };

    bool isKnownWorldMode( const int mode )
    {
        // The limits are the first and last mode, so a value that passes can index
        // worldPanelSheets.
        return mode >= ONLY_VISIBLE && mode <= VIEW_ALL;
    }

    // One axis of a clamped centre: the view stops at the map's edges, and a map narrower than the view is centred.
    int32_t clampWorldAxis( const int32_t position, const int32_t viewSize, const int32_t mapSize )
    {
        // With a view of 1194 pixels, a map of 1152 is centred at 576. On a map of 2304, position
        // 100 becomes 597, and position 2000 becomes 2304 - 597 = 1707. The first test has to come
        // first, since on a narrow map the two edge limits would contradict each other.
        if ( mapSize <= viewSize ) {
            return mapSize / 2;
        }
        if ( position < viewSize / 2 ) {
            return viewSize / 2;
        }
        return std::min( position, mapSize - viewSize / 2 );
    }

    // Frames by owner colour: blue, green, red, yellow, orange, purple, then the neutral frame for no owner (0 or
    // 128); any other value has no frame.
    uint32_t worldColourFrame( const int color, const uint32_t first )
    {
        if ( color == Color::NONE || color == Color::UNUSED ) {
            return first + 6;
        }
        // The frames run in the colours' own order, in which any other value has index 6.
        const int index = Color::GetIndex( color );
        // Index 6 must not be added to `first`, or an unknown colour would pass for the neutral
        // frame.
        return index < 6 ? first + static_cast<uint32_t>( index ) : worldNoIcon;
    }

    // The letter frame of a resource: the bit's position for the seven resource bits, the value itself otherwise.
    uint32_t worldLetterFrame( const int resource )
    {
        // A resource of 8 is 1 << 3 and gives frame 3. A value that is not a single one of these
        // bits is used as the frame number directly.
        for ( uint32_t bit = 0; bit < 7; ++bit ) {
            if ( resource == ( 1 << bit ) ) {
                return bit;
            }
        }
        return static_cast<uint32_t>( resource );
    }

    bool isWorldMine( const MP2::MapObjectType object )
    {
        return object == MP2::OBJ_ALCHEMIST_LAB || object == MP2::OBJ_MINES || object == MP2::OBJ_SAWMILL;
    }

    // The quick filter of DrawObjectsIcons: it has to accept each object that worldIconOf can give
    // a sheet, or that icon would never be drawn.
    bool hasWorldIcon( const MP2::MapObjectType object )
    {
        return isWorldMine( object ) || object == MP2::OBJ_RESOURCE || object == MP2::OBJ_CASTLE || object == MP2::OBJ_ARTIFACT ||
               object == MP2::OBJ_HEROES;
    }

    // What the mode shows regardless of the fog.
    bool isShownThroughFog( const MP2::MapObjectType object, const ViewWorldMode mode )
    {
        switch ( mode ) {
            case VIEW_ARTIFACTS:
                return object == MP2::OBJ_ARTIFACT;
            case VIEW_MINES:
                return isWorldMine( object );
            case VIEW_RESOURCES:
                return object == MP2::OBJ_RESOURCE;
            case VIEW_HEROES:
                return object == MP2::OBJ_HEROES;
            case VIEW_TOWNS:
                return object == MP2::OBJ_CASTLE;
            // True even for objects without an icon; worldIconOf leaves those without a sheet, so
            // nothing is drawn for them.
            case VIEW_ALL:
                return true;
            // ONLY_VISIBLE ends here: under the fog it reveals nothing.
            default:
                return false;
        }
    }

    // Everything one tile's icon needs, worked out from the world before anything is drawn.
    struct WorldIcon
    {
        // -1 means that there is nothing to draw.
        int sheet{ -1 };
        uint32_t frame{ worldNoIcon };
        int32_t offsetX{ 0 };
        // -1 without a letter.
        int letter{ -1 };
    };

    WorldIcon worldIconOf( const Maps::Tiles & tile, const MP2::MapObjectType object, const WorldZoomTables & zoom )
    {
        WorldIcon icon;
        if ( isWorldMine( object ) ) {
            icon.sheet = zoom.icons;
            icon.frame = worldColourFrame( tile.QuantityColor(), 0 );
            // Moves the icon 6 screen pixels to the left at each zoom level. The letter is placed
            // from the moved icon and goes with it.
            icon.offsetX = -6;
            icon.letter = tile.QuantityResourceCount().resourceType;
            return icon;
        }
        switch ( object ) {
            case MP2::OBJ_RESOURCE:
                icon.sheet = zoom.icons;
                icon.frame = 13;
                // A resource on the map keeps its kind in the first quantity, while a mine above
                // takes it from its resource count.
                icon.letter = tile.GetQuantity1();
                break;
            case MP2::OBJ_CASTLE: {
                const Castle * castle = world.getCastleEntrance( Maps::GetPoint( tile.GetIndex() ) );
                // Without a castle the sheet stays -1 and the tile gets no icon. A missing hero
                // below is treated alike.
                if ( castle != nullptr ) {
                    icon.sheet = zoom.flags;
                    icon.frame = worldColourFrame( castle->GetColor(), 0 );
                }
                break;
            }
            case MP2::OBJ_ARTIFACT:
                icon.sheet = zoom.icons;
                icon.frame = 14;
                break;
            case MP2::OBJ_HEROES: {
                const Heroes * hero = world.GetHeroes( Maps::GetPoint( tile.GetIndex() ) );
                if ( hero != nullptr ) {
                    icon.sheet = zoom.icons;
                    // Heroes use the same colour order as mines in the same sheet, starting at
                    // frame 7: index 2 gives frame 9.
                    icon.frame = worldColourFrame( hero->GetColor(), 7 );
                }
                break;
            }
            default:
                break;
        }
        return icon;
    }

    void drawWorldIcon( const Maps::Tiles & tile, const MP2::MapObjectType object, const WorldZoomTables & zoom, const norvane::Point & at,
                        norvane::Image & output )
    {
        const WorldIcon icon = worldIconOf( tile, object, zoom );
        // Either sign is enough to stop: no sheet for the object, or an owner without a frame.
        if ( icon.sheet < 0 || icon.frame == worldNoIcon ) {
            return;
        }
        const norvane::Sprite & sprite = norvane::AGG::GetICN( icon.sheet, icon.frame );
        const int32_t x = at.x + icon.offsetX;
        norvane::Blit( sprite, output, x, at.y );
        if ( icon.letter < 0 ) {
            return;
        }
        const norvane::Sprite & letter = norvane::AGG::GetICN( zoom.letters, worldLetterFrame( icon.letter ) );
        // Centres the letter on the icon. For an icon 12 wide and a letter 6 wide it starts ( 12 -
        // 6 ) / 2 = 3 pixels in.
        norvane::Blit( letter, output, x + ( sprite.width() - letter.width() ) / 2, at.y + ( sprite.height() - letter.height() ) / 2 );
    }

    // The first of a range of columns or rows with its margin, kept on the map.
    int32_t worldRangeStart( const int32_t first, const int32_t mapSize )
    {
        // Two tiles earlier, so that an icon reaching in from outside the view is still drawn:
        // column 10 starts at 8, column 1 at 0. A start past the map is cut to its size, which
        // leaves the range empty.
        return std::max( 0, std::min( first - 2, mapSize ) );
    }

    // The two buttons of the side panel, drawn pressed while the left button is held on them.
    class WorldViewButtons
    {
    public:
        explicit WorldViewButtons( const bool evil )
            : _zoom( norvane::Display::instance().width() - worldButtonsFromRight, worldZoomButtonTop, evil ? ICN::LGNDXTRE : ICN::LGNDXTRA,
                     0, 1 ),
              _exit( norvane::Display::instance().width() - worldButtonsFromRight, worldExitButtonTop, evil ? ICN::LGNDXTRE : ICN::LGNDXTRA,
                     2, 3 )
        {}

        void draw( norvane::Image & output ) const
        {
            _zoom.draw( output );
            _exit.draw( output );
        }

        // Runs on every pass of the window's loop, so a button springs back as soon as the press
        // ends or leaves it.
        void followMouse( const LocalEvent & le, norvane::Image & output )
        {
            for ( norvane::Button * button : { &_exit, &_zoom } ) {
                if ( le.MousePressLeft( button->area() ) ) {
                    button->drawOnPress( output );
                }
                else {
                    button->drawOnRelease( output );
                }
            }
        }

        norvane::Button & zoom() { return _zoom; }
        norvane::Button & exit() { return _exit; }

    private:
        norvane::Button _zoom;
        norvane::Button _exit;
    };

    // Drawing the view, steps 1 to 5: the map, its icons, the border, the radar and the panel.
    void drawWorldView( const int color, const ViewWorldMode mode, const ViewWorld::ZoomROIs & zoomROIs,
                        const ViewWorld::CacheForMapWithResources & cache, Interface::Radar & radar, const norvane::Sprite & panel,
                        const bool evil )
    {
        // The order is that of the layers. Icons near the edge may spill over the view, so the
        // border comes after them, and the panel is drawn last because the map reaches under the
        // right column.
        ViewWorld::DrawWorld( zoomROIs, cache );
        ViewWorld::DrawObjectsIcons( color, mode, zoomROIs );
        Interface::GameBorderRedraw( true );
        radar.RedrawForViewWorld( zoomROIs, mode );
        ViewWorld::drawViewWorldSprite( panel, norvane::Display::instance(), evil );
    }

    // Where the view opens: over what the adventure screen's map shows, or over the map's middle when the whole map
    // fits at the largest level.
    norvane::Point worldStartCenter( const Interface::GameArea & gameArea )
    {
        const norvane::Rect & area = gameArea.GetROI();
        const int32_t largest = worldZoomTables[ViewWorld::ZoomLevel2].tileSize;
        // At 12 pixels a tile, a map of 36 by 36 needs 432 by 432 pixels, so a map window of 448
        // by 448 holds it and the view opens at its middle, 576, 576.
        if ( area.width >= world.w() * largest && area.height >= world.h() * largest ) {
            return { world.w() * worldTileSize / 2, world.h() * worldTileSize / 2 };
        }
        const norvane::Rect tiles = gameArea.GetVisibleTileROI();
        return { tiles.x * worldTileSize + area.width / 2, tiles.y * worldTileSize + area.height / 2 };
    }

    // Keeps the palette cycling paused for the life of the window.
    class WorldCyclingPause
    {
    public:
        // Pausing and resuming are paired by the object's life, so each way out of the window
        // resumes. Copying is ruled out because a second destructor would resume once too often.
        WorldCyclingPause() { LocalEvent::Get().PauseCycling(); }
        WorldCyclingPause( const WorldCyclingPause & ) = delete;
        WorldCyclingPause & operator=( const WorldCyclingPause & ) = delete;
        ~WorldCyclingPause() { LocalEvent::Get().ResumeCycling(); }
    };
} // namespace

int32_t ViewWorld::tileSizePerZoomLevel( const ZoomLevel zoomLevel )
{
    return worldZoomTables[zoomLevel].tileSize;
}

ViewWorld::ZoomROIs::ZoomROIs( const ZoomLevel zoomLevel, const norvane::Point & centerInPixels )
    : _zoomLevel( zoomLevel ), _center( centerInPixels )
{
    // The rectangles have to exist before ChangeCenter, which clamps by the current level's size.
    // When the centre needs no clamping it changes nothing, and these first rectangles stay in
    // use.
    updateZoomLevels();
    ChangeCenter( _center );
}

void ViewWorld::ZoomROIs::updateZoomLevels()
{
    const norvane::Rect & area = Interface::Basic::Get().getGameArea().GetROI();
    for ( int level = ZoomLevel0; level <= ZoomLevel3; ++level ) {
        const int32_t tileSize = worldZoomTables[level].tileSize;
        // The smaller the tiles, the more of the map is seen: a window 448 wide covers 448 * 32 /
        // 12 = 1194 map pixels at level 2 and 3584 at level 0.
        const int32_t width = area.width * worldTileSize / tileSize;
        const int32_t height = area.height * worldTileSize / tileSize;
        _roiForZoomLevels[level] = { _center.x - width / 2, _center.y - height / 2, width, height };
    }
}

bool ViewWorld::ZoomROIs::ChangeCenter( const norvane::Point & centerInPixels )
{
    const norvane::Rect & roi = GetROIinPixels();
    // Only the current level's size limits the centre. The clamped point is worked out in full
    // before `_center` is written, so the constructor may pass `_center` itself.
    const norvane::Point clamped( clampWorldAxis( centerInPixels.x, roi.width, world.w() * worldTileSize ),
                                  clampWorldAxis( centerInPixels.y, roi.height, world.h() * worldTileSize ) );
    // False tells the caller that no redraw is needed, for instance while dragging against the
    // map's edge.
    if ( clamped == _center ) {
        return false;
    }
    _center = clamped;
    // The rectangles of the other levels depend on the centre too, so the whole set is rebuilt.
    updateZoomLevels();
    return true;
}

bool ViewWorld::ZoomROIs::changeZoom( const ZoomLevel zoomLevel )
{
    const bool changed = zoomLevel != _zoomLevel;
    _zoomLevel = zoomLevel;
    // Comes after the new level is stored, and runs even when the level stays the same. The result
    // speaks of the level alone, not of the centre.
    updateCenter();
    return changed;
}

bool ViewWorld::ZoomROIs::zoomIn( const bool cycle )
{
    const WorldZoomStep & step = worldZoomSteps[_zoomLevel];
    return changeZoom( cycle ? step.inCycling : step.in );
}

bool ViewWorld::ZoomROIs::zoomOut( const bool cycle )
{
    const WorldZoomStep & step = worldZoomSteps[_zoomLevel];
    return changeZoom( cycle ? step.outCycling : step.out );
}

norvane::Rect ViewWorld::ZoomROIs::GetROIinTiles() const
{
    const norvane::Rect & roi = GetROIinPixels();
    // Division truncates toward zero, so a partly visible tile at the far edge is not counted, and
    // a small negative start becomes 0. DrawObjectsIcons makes up for this with its margins.
    return { roi.x / worldTileSize, roi.y / worldTileSize, roi.width / worldTileSize, roi.height / worldTileSize };
}

ViewWorld::CacheForMapWithResources::CacheForMapWithResources( const Interface::Basic & interface, const ViewWorldMode mode )
{
    const int32_t mapWidth = world.w();
    const int32_t mapHeight = world.h();
    // Levels 0 to 2 get a picture, level 3 does not. A map 144 tiles wide takes 576, 864 and 1728
    // pixels across.
    for ( int level = ZoomLevel0; level <= ZoomLevel2; ++level ) {
        const int32_t tileSize = worldZoomTables[level].tileSize;
        _cachedImages[level].resize( mapWidth * tileSize, mapHeight * tileSize );
        _cachedImages[level]._disableTransformLayer();
    }
    if ( mapWidth <= 0 || mapHeight <= 0 ) {
        return;
    }

    norvane::Image block( worldBlockSize, worldBlockSize );
    block._disableTransformLayer();
    // Works on a copy, so moving the area and its centre leaves the adventure screen's own map
    // where it was.
    Interface::GameArea gameArea( interface.getGameArea() );
    gameArea.SetAreaPosition( 0, 0, worldBlockSize, worldBlockSize );

    // In the mode that shows everything the fog is left out of the picture itself. The mode is
    // therefore fixed once the cache is built.
    const int flags = mode == VIEW_ALL ? worldLayersWithoutFog : worldLayersWithFog;
    const int32_t mapPixelWidth = mapWidth * worldTileSize;
    const int32_t mapPixelHeight = mapHeight * worldTileSize;

    for ( int32_t x = 0; x < mapPixelWidth; x += worldBlockSize ) {
        for ( int32_t y = 0; y < mapPixelHeight; y += worldBlockSize ) {
            gameArea.SetCenterInPixels( { x + worldBlockSize / 2, y + worldBlockSize / 2 } );
            // Clears the previous block, so that its pixels cannot remain where this one draws
            // nothing.
            block.fill( worldUncoveredColour );
            gameArea.Redraw( block, flags );

            // Near the map's far edges the copy keeps its offset inside its limits, so the block may show the map from
            // further left or up than asked: each pixel goes where it lies on the map, and what falls outside the
            // cached picture is left out.
            const norvane::Point & shown = gameArea.getTopLeftOffset();
            for ( int level = ZoomLevel0; level <= ZoomLevel2; ++level ) {
                const int32_t tileSize = worldZoomTables[level].tileSize;
                norvane::Image & cached = _cachedImages[level];
                const int32_t left = std::max( shown.x, 0 );
                const int32_t top = std::max( shown.y, 0 );
                const int32_t right = std::min( shown.x + worldBlockSize, mapPixelWidth );
                const int32_t bottom = std::min( shown.y + worldBlockSize, mapPixelHeight );
                if ( right <= left || bottom <= top ) {
                    continue;
                }
                // Source and target are cut to the same part of the map. A full block at map pixel
                // 576 lands at 72 with a width of 72 at level 0, and at 216 with a width of 216 at
                // level 2, so neighbouring blocks meet without a gap.
                norvane::Resize( block, left - shown.x, top - shown.y, right - left, bottom - top, cached, left * tileSize / worldTileSize,
                                 top * tileSize / worldTileSize, ( right - left ) * tileSize / worldTileSize,
                                 ( bottom - top ) * tileSize / worldTileSize, false );
            }
        }
    }
}

void ViewWorld::DrawWorld( const ZoomROIs & zoomROIs, const CacheForMapWithResources & cache )
{
    norvane::Display & display = norvane::Display::instance();
    const norvane::Rect & area = Interface::Basic::Get().getGameArea().GetROI();
    // Keeps the index within the pictures the cache holds.
    const ZoomLevel level = std::min( zoomROIs.GetZoomLevel(), ZoomLevel2 );
    const norvane::Image & image = cache.cachedImage( level );
    const int32_t tileSize = worldZoomTables[level].tileSize;
    const norvane::Rect & roi = zoomROIs.GetROIinPixels();
    // Negative when the map is narrower than the view. A map of 36 tiles at level 2 under a window
    // 448 wide starts at 576 - 597 = -21 map pixels, which is -21 * 12 / 32 = -7 screen pixels.
    const int32_t sx = roi.x * tileSize / worldTileSize;
    const int32_t sy = roi.y * tileSize / worldTileSize;

    const int32_t fromX = std::max( sx, 0 );
    const int32_t fromY = std::max( sy, 0 );
    // A negative start moves the target instead of the source: with -7 the copy begins at column 0
    // of the picture and at 16 + 7 = 23 on the display.
    const int32_t toX = worldBorder + std::max( -sx, 0 );
    const int32_t toY = worldBorder + std::max( -sy, 0 );
    // Limited by the view with its side column, by what is left of the picture, and by what is
    // left of the display, so the copy stays inside both images.
    const int32_t width = std::min( { area.width + worldSideColumn, image.width() - fromX, display.width() - toX } );
    const int32_t height = std::min( { area.height, image.height() - fromY, display.height() - toY } );
    if ( width > 0 && height > 0 ) {
        norvane::Copy( image, fromX, fromY, display, toX, toY, width, height );
    }

    // What the picture does not reach is black: a map smaller than the view, seen whole.
    const auto fillPositive = [&display]( const int32_t x, const int32_t y, const int32_t w, const int32_t h ) {
        if ( w > 0 && h > 0 ) {
            norvane::Fill( display, x, y, w, h, worldUncoveredColour );
        }
    };
    // The first display column after the picture: 16 + 432 + 7 = 455 in the example of 36 tiles.
    // The strips may run over the border and the side panel, which drawWorldView draws afterwards.
    const int32_t imageRight = worldBorder + image.width() - sx;
    const int32_t imageBottom = worldBorder + image.height() - sy;
    fillPositive( worldBorder, worldBorder, std::max( -sx, 0 ), area.height );
    fillPositive( imageRight, worldBorder, display.width() - imageRight, area.height );
    fillPositive( worldBorder, worldBorder, display.width(), std::max( -sy, 0 ) );
    fillPositive( worldBorder, imageBottom, area.width + worldSideColumn, display.height() - imageBottom );
}

void ViewWorld::DrawObjectsIcons( const int color, const ViewWorldMode mode, const ZoomROIs & zoomROIs )
{
    const int32_t mapWidth = world.w();
    const int32_t mapHeight = world.h();
    if ( mapWidth <= 0 || mapHeight <= 0 ) {
        return;
    }

    norvane::Display & display = norvane::Display::instance();
    const ZoomLevel level = zoomROIs.GetZoomLevel();
    const WorldZoomTables & zoom = worldZoomTables[level];
    const int32_t tileSize = zoom.tileSize;
    const norvane::Rect & roi = zoomROIs.GetROIinPixels();
    const int32_t sx = roi.x * tileSize / worldTileSize;
    const int32_t sy = roi.y * tileSize / worldTileSize;
    const norvane::Rect tiles = zoomROIs.GetROIinTiles();

    // Two tiles of margin on every side, and the columns under the side panel.
    const int32_t firstColumn = worldRangeStart( tiles.x, mapWidth );
    // The map is also seen under the side column, which is 176 / 12 = 14 tiles at level 2. The
    // third extra tile allows for the part lost in that division.
    const int32_t endColumn = std::max( 0, std::min( mapWidth, tiles.x + tiles.width + worldSideColumn / tileSize + 3 ) );
    const int32_t firstRow = worldRangeStart( tiles.y, mapHeight );
    const int32_t endRow = std::min( mapHeight, tiles.y + tiles.height + 2 );

    for ( int32_t row = firstRow; row < endRow; ++row ) {
        for ( int32_t column = firstColumn; column < endColumn; ++column ) {
            const Maps::Tiles & tile = world.GetTiles( column, row );
            // Most tiles have nothing with an icon; a hero always has one.
            const MP2::MapObjectType top = tile.GetObject( true );
            if ( !hasWorldIcon( top ) ) {
                continue;
            }
            const bool fogged = tile.isFog( color );
            // The same shift as in DrawWorld, so icons stay on their tiles. With 12 pixels a tile
            // and a start of 40, column 10 lies at 120 - 40 + 16 = 96.
            const norvane::Point at( column * tileSize - sx + worldBorder, row * tileSize - sy + worldBorder );

            // The object under a standing hero first, then the hero over it.
            const MP2::MapObjectType under = top == MP2::OBJ_HEROES ? tile.GetObject( false ) : top;
            if ( !fogged || isShownThroughFog( under, mode ) ) {
                drawWorldIcon( tile, under, zoom, at, display );
            }
            // The two objects are tested apart, so under the fog a mode may show the town and not
            // the hero standing in it, or the other way round. Without a hero both are the same
            // object and it is drawn once.
            if ( top != under && ( !fogged || isShownThroughFog( top, mode ) ) ) {
                drawWorldIcon( tile, top, zoom, at, display );
            }
        }
    }
}

void ViewWorld::drawViewWorldSprite( const norvane::Sprite & panel, norvane::Image & output, const bool isEvilInterface )
{
    const int32_t x = output.width() - panel.width() - worldBorder;
    // The upper part stays at a fixed height on the display; the rest of the panel moves down with
    // the display's lower edge.
    norvane::Copy( panel, 0, 0, output, x, worldPanelTop, panel.width(), std::min( worldPanelUpperRows, panel.height() ) );

    int32_t y = worldPanelLowerTop;
    if ( output.height() > 480 ) {
        const norvane::Sprite & stone = norvane::AGG::GetICN( isEvilInterface ? ICN::STONBAKE : ICN::STONBACK, 0 );
        // 192 is the panel's top at 176 plus the border of 16. For a display 768 high and a panel
        // of 288, the gap is 288: six stone pieces of 46 and a rest of 12. The lower part then
        // starts at 451 + 288 = 739 and its 13 rows end at 752, just above the border.
        const int32_t gap = output.height() - panel.height() - 192;
        for ( int32_t i = 0; i < gap / worldStoneRows; ++i ) {
            norvane::Copy( stone, 0, worldStoneFirstRow, output, x, y, stone.width(), worldStoneRows );
            y += worldStoneRows;
        }
        const int32_t rest = gap % worldStoneRows;
        if ( rest > 0 ) {
            norvane::Copy( stone, 0, worldStoneFirstRow, output, x, y, stone.width(), rest );
            y += rest;
        }
    }

    if ( panel.height() > worldPanelUpperRows ) {
        norvane::Copy( panel, 0, worldPanelUpperRows, output, x, y, panel.width(), panel.height() - worldPanelUpperRows );
    }
}

void ViewWorld::ViewWorldWindow( const int color, const int mode, Interface::Basic & interface )
{
    interface.record( "ViewWorld::ViewWorldWindow " + std::to_string( color ) + " " + std::to_string( mode ) );

    norvane::Display & display = norvane::Display::instance();
    LocalEvent & le = LocalEvent::Get();
    const bool evil = Settings::Get().ExtGameEvilInterface();
    // An unknown mode shows the plain panel and reveals nothing.
    const ViewWorldMode viewMode = isKnownWorldMode( mode ) ? static_cast<ViewWorldMode>( mode ) : ONLY_VISIBLE;

    // The picture, the cursor and the cycling are put back when these objects go out of scope, in
    // the reverse order of their creation, whichever way the loop ends.
    const norvane::ImageRestorer restorer( display );
    const CursorRestorer cursorRestorer( true, worldPointerCursor );
    const WorldCyclingPause cyclingPause;

    Interface::Radar radar = Interface::Radar::MakeRadarViewWorld( interface.GetRadar() );
    const Interface::GameArea & gameArea = interface.getGameArea();
    ZoomROIs zoomROIs( ZoomLevel2, worldStartCenter( gameArea ) );
    // The slow step, done once before the first drawing. Zooming and dragging later only read from
    // it.
    const CacheForMapWithResources cache( interface, viewMode );

    const WorldPanelSheets & sheets = worldPanelSheets[viewMode];
    const norvane::Sprite & panel = norvane::AGG::GetICN( evil ? sheets.evil : sheets.good, 0 );
    drawWorldView( color, viewMode, zoomROIs, cache, radar, panel, evil );

    WorldViewButtons buttons( evil );
    buttons.draw( display );
    display.render();

    const norvane::Rect & mapArea = gameArea.GetROI();
    bool isDragging = false;
    norvane::Point dragMouse;
    norvane::Point dragCenter;

    // Each pass handles one action at most, in a fixed order: zoom button, radar, drag, wheel.
    // Over the radar the wheel is therefore left to the radar's own handler.
    while ( le.HandleEvents( true, false ) ) {
        buttons.followMouse( le, display );

        if ( le.MouseClickLeft( buttons.exit().area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ||
             Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
            break;
        }

        bool changed = false;
        if ( le.MouseClickLeft( buttons.zoom().area() ) ) {
            changed = zoomROIs.zoomOut( true );
        }
        else if ( le.MouseCursor( radar.GetRect() ) ) {
            changed = radar.QueueEventProcessingForWorldView( zoomROIs );
        }
        else if ( le.MousePressLeft( mapArea ) ) {
            // The first pass of a press only remembers where the mouse and the centre were; the
            // view moves from the next pass on.
            if ( !isDragging ) {
                isDragging = true;
                dragMouse = le.GetMouseCursor();
                dragCenter = zoomROIs.GetCenter();
            }
            else {
                const int32_t tileSize = tileSizePerZoomLevel( zoomROIs.GetZoomLevel() );
                const norvane::Point & mouse = le.GetMouseCursor();
                // Measured from the start of the drag and not from the last pass, so rounding and
                // clamping do not add up. At level 2, 30 pixels to the right move the centre 30 *
                // 32 / 12 = 80 map pixels to the left, and the map follows the mouse.
                changed = zoomROIs.ChangeCenter( { dragCenter.x - ( mouse.x - dragMouse.x ) * worldTileSize / tileSize,
                                                   dragCenter.y - ( mouse.y - dragMouse.y ) * worldTileSize / tileSize } );
            }
        }
        else if ( le.MouseWheelUp() ) {
            changed = zoomROIs.zoomIn( false );
        }
        else if ( le.MouseWheelDn() ) {
            changed = zoomROIs.zoomOut( false );
        }

        // Letting go or leaving the map ends the drag. The next press takes new starting points,
        // so the view does not jump by the distance moved in between.
        if ( !le.MousePressLeft( mapArea ) || !le.MouseCursor( mapArea ) ) {
            isDragging = false;
        }

        if ( changed ) {
            drawWorldView( color, viewMode, zoomROIs, cache, radar, panel, evil );
            display.render();
        }
    }
}
