/*
 * Draws the miniature map and turns mouse input on it into moves of the viewed area. Generate
 * renders the terrain once into _picture, scaled to _area, and records in _offsetX and _offsetY
 * how far a map that is not square is inset; drawing the dots and placing the view frame both rely
 * on those offsets, so Generate has to run first and again after each change of size. A redraw
 * goes in layers: stored terrain, then the dots for objects and fog from RedrawObjects, then the
 * frame from RedrawCursor. The world view uses a copy of the radar with its own entry points for
 * drawing and events.
 */
#include "interface_radar.h"

#include <algorithm>
#include <string>

#include "agg_image.h"
#include "castle.h"
#include "color.h"
#include "dialog_message.h"
#include "ground.h"
#include "heroes.h"
#include "icn.h"
#include "image_tool.h"
#include "interface_basic.h"
#include "interface_gamearea.h"
#include "localevent.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "players.h"
#include "screen.h"
#include "settings.h"
#include "translations.h"
#include "ui_text.h"
#include "view_world.h"
#include "world.h"

namespace {
    // Edge of the radar in pixels when it is constructed, and the size the mouse wheel brings it
    // back to.
    constexpr int32_t radarSide = 144;
    constexpr uint8_t roadColour = 122;
    constexpr uint8_t blackColour = 0;
    constexpr uint8_t itemColour = 16;
    constexpr uint8_t viewFrameColour = 181;
    constexpr uint32_t viewFrameSkip = 6;

    // Trees and mountains show a darker shade of their ground, three indexes further.
    constexpr uint8_t coveredGroundShift = 3;

    struct GroundColour
    {
        int ground;
        uint8_t colour;
    };

    constexpr GroundColour groundColours[] = {
        { Maps::Ground::DESERT, 118 },    { Maps::Ground::SNOW, 13 },  { Maps::Ground::SWAMP, 104 },
        { Maps::Ground::WASTELAND, 205 }, { Maps::Ground::BEACH, 41 }, { Maps::Ground::LAVA, 32 },
        { Maps::Ground::DIRT, 54 },       { Maps::Ground::GRASS, 99 }, { Maps::Ground::OCEAN, 77 },
    };

    struct OwnerColour
    {
        int color;
        uint8_t colour;
    };

    constexpr OwnerColour ownerColours[] = {
        { Color::BLUE, 71 },    { Color::GREEN, 103 },  { Color::RED, 189 },
        { Color::YELLOW, 112 }, { Color::ORANGE, 205 }, { Color::PURPLE, 135 },
    };

    // A road wins over everything else on the tile, including trees and mountains. Otherwise the
    // ground gives the colour: plain grass is 99, and grass under trees is 99 + 3 = 102. A ground
    // that is not in the table counts as 0, so its covered shade is 3.
    uint8_t terrainColour( const Maps::Tiles & tile )
    {
        if ( tile.isRoad() ) {
            return roadColour;
        }
        const uint8_t plain = Interface::GetPaletteIndexFromGround( tile.GetGround() );
        const MP2::MapObjectType object = tile.GetObject( true );
        return ( object == MP2::OBJ_TREES || object == MP2::OBJ_MOUNTAINS ) ? static_cast<uint8_t>( plain + coveredGroundShift ) : plain;
    }

    // The non-entrance parts of the objects a kingdom can own take the colour of their entrance tile.
    bool isOwnedObjectPart( const MP2::MapObjectType object )
    {
        switch ( object ) {
            case MP2::OBJ_NON_ACTION_ALCHEMIST_LAB:
            case MP2::OBJ_NON_ACTION_DRAGON_CITY:
            case MP2::OBJ_NON_ACTION_LIGHTHOUSE:
            case MP2::OBJ_NON_ACTION_MINES:
            case MP2::OBJ_NON_ACTION_SAWMILL:
                return true;
            default:
                return false;
        }
    }

    bool isOwnedObjectEntrance( const MP2::MapObjectType object )
    {
        switch ( object ) {
            case MP2::OBJ_ALCHEMIST_LAB:
            case MP2::OBJ_DRAGON_CITY:
            case MP2::OBJ_LIGHTHOUSE:
            case MP2::OBJ_MINES:
            case MP2::OBJ_SAWMILL:
                return true;
            default:
                return false;
        }
    }

    // Whether the world view's mode shows this kind of object through the fog.
    bool isRevealedInFog( const MP2::MapObjectType object, const ViewWorldMode mode )
    {
        switch ( mode ) {
            case VIEW_ARTIFACTS:
                return object == MP2::OBJ_ARTIFACT;
            case VIEW_MINES:
                return isOwnedObjectPart( object ) || isOwnedObjectEntrance( object );
            case VIEW_RESOURCES:
                return object == MP2::OBJ_RESOURCE;
            case VIEW_HEROES:
                return object == MP2::OBJ_HEROES;
            case VIEW_TOWNS:
                return object == MP2::OBJ_NON_ACTION_CASTLE || object == MP2::OBJ_CASTLE;
            default:
                return false;
        }
    }

    // The dot colour of a tile's object kind; -1 for a kind without a dot, so that the terrain shows.
    int dotColour( const Maps::Tiles & tile, const MP2::MapObjectType object )
    {
        // A part has no owner lookup of its own, so the owner is read from the main tile. A
        // negative index means that no main tile was found; the dot is then black, and GetTiles is
        // not called with it.
        if ( isOwnedObjectPart( object ) ) {
            const int32_t entrance = Maps::Tiles::getIndexOfMainTile( tile );
            return entrance < 0 ? blackColour : Interface::GetPaletteIndexFromColor( world.GetTiles( entrance ).QuantityColor() );
        }
        if ( isOwnedObjectEntrance( object ) ) {
            return Interface::GetPaletteIndexFromColor( tile.QuantityColor() );
        }

        switch ( object ) {
            case MP2::OBJ_NON_ACTION_CASTLE:
            case MP2::OBJ_CASTLE: {
                // The lookup goes by position and may find nothing even though the tile is marked
                // as a castle. Black stands in for the missing owner, as it does for heroes below.
                const Castle * castle = world.getCastle( Maps::GetPoint( tile.GetIndex() ) );
                return castle == nullptr ? blackColour : Interface::GetPaletteIndexFromColor( castle->GetColor() );
            }
            case MP2::OBJ_RESOURCE:
            case MP2::OBJ_ARTIFACT:
                return itemColour;
            case MP2::OBJ_HEROES: {
                const Heroes * hero = world.GetHeroes( Maps::GetPoint( tile.GetIndex() ) );
                return hero == nullptr ? blackColour : Interface::GetPaletteIndexFromColor( hero->GetColor() );
            }
            default:
                return -1;
        }
    }

    // Side of the square dot of one tile: what one tile covers of the drawn length, plus one pixel when the remainder
    // is large enough to leave visible gaps otherwise.
    int32_t dotSize( const int32_t drawn, const int32_t tiles )
    {
        if ( drawn <= tiles ) {
            return 1;
        }
        // The extra pixel is added when the remainder is more than a tenth of the tile count. With
        // 144 pixels for 108 tiles the quotient is 1 and the remainder 36; 360 exceeds 108, so the
        // dot is 2 pixels wide. With 72 tiles nothing remains and the dot is exactly 144 / 72 = 2.
        return drawn / tiles + ( tiles < ( drawn % tiles ) * 10 ? 1 : 0 );
    }

    // Without buttons: the box stays while the right button is held.
    void showWorldMapHelp()
    {
        Dialog::Message( Translation::gettext( "World Map" ),
                         Translation::gettext( "A miniature view of the known world. Left click to move viewing area." ),
                         LegacyFont::NORMAL );
    }
} // namespace

uint8_t Interface::GetPaletteIndexFromGround( const int ground )
{
    for ( const GroundColour & entry : groundColours ) {
        if ( entry.ground == ground ) {
            return entry.colour;
        }
    }
    // Ground that matches no entry, such as a combination of several ground flags, gives index 0,
    // the same value as blackColour.
    return 0;
}

uint8_t Interface::GetPaletteIndexFromColor( const int color )
{
    for ( const OwnerColour & entry : ownerColours ) {
        if ( entry.color == color ) {
            return entry.colour;
        }
    }
    // A colour outside the six players, such as that of an unowned mine or town, gets the index
    // that resources and artifacts use.
    return itemColour;
}

// The radar keeps a pointer to the owner's game area, and copies share it, so the game area must
// outlive them all.
Interface::Radar::Radar( Basic & owner )
    : BorderWindow( { 0, 0, radarSide, radarSide } ), _interface( owner ), _gameArea( &owner.getGameArea() )
{}

Interface::Radar::Radar( const Radar & radar )
    : BorderWindow( radar._area ), _interface( radar._interface ), _radarType( radar._radarType ), _gameArea( radar._gameArea ),
      _picture( radar._picture ), _offsetX( radar._offsetX ), _offsetY( radar._offsetY ), _hide( radar._hide )
{
    // The offsets travel with the picture: a copy drawn without them would put the dots of a map that is not square
    // beside its terrain.
}

// Only the type, the hidden flag and the position differ from the source. The picture, its offsets
// and the size of the area come along unchanged, so Generate need not run again. With the default
// width of 144, the 160 leaves a margin of 16 pixels at the right edge of the display, equal to
// the one at the top.
Interface::Radar Interface::Radar::MakeRadarViewWorld( const Radar & source )
{
    Radar radar( source );
    radar._radarType = RADAR_VIEW_WORLD;
    radar._hide = false;
    radar._area.x = norvane::Display::instance().width() - 160;
    radar._area.y = 16;
    return radar;
}

void Interface::Radar::SetPos( const int32_t x, const int32_t y )
{
    BorderWindow::SetPosition( x, y );
}

void Interface::Radar::SavePosition()
{
    const norvane::Rect & rect = GetRect();
    Settings::Get().SetPosRadar( { rect.x, rect.y } );
}

// Generate comes first because it sets the offsets that RedrawCursor adds to the frame's position.
void Interface::Radar::Build()
{
    Generate();
    RedrawCursor();
}

void Interface::Radar::Generate()
{
    const int32_t mapWidth = world.w();
    const int32_t mapHeight = world.h();
    // Cleared before any return, since the empty map and the exact fit below both leave without
    // setting them, and values from an earlier size would shift the dots and the frame.
    _offsetX = 0;
    _offsetY = 0;
    if ( mapWidth <= 0 || mapHeight <= 0 ) {
        _picture.clear();
        return;
    }

    norvane::Image tiles( mapWidth, mapHeight );
    tiles.reset();
    uint8_t * pixel = tiles.image();
    uint8_t * transform = tiles.transform();
    // One pixel per tile, with the tile index used directly as the pixel index. Fog and objects
    // are left out on purpose of this image: they change during play and are drawn over it at each
    // redraw, while the terrain can be kept.
    for ( int32_t index = 0; index < mapWidth * mapHeight; ++index ) {
        pixel[index] = terrainColour( world.GetTiles( index ) );
        transform[index] = 0;
    }

    // The area has one pixel per tile, as after the wheel enlarges or shrinks it to the map's
    // size, so the image is taken over without scaling. This also covers maps that are not square,
    // which then need no offsets.
    if ( mapWidth == _area.width && mapHeight == _area.height ) {
        _picture = std::move( tiles );
        return;
    }

    // Keep the map's proportions: the longer side fills the area, the shorter one is centred in it.
    int32_t width = _area.width;
    int32_t height = _area.height;
    // For a map of 72 by 108 tiles in an area of 144 by 144, the width becomes 72 * 144 / 108 = 96
    // and _offsetX becomes (144 - 96) / 2 = 24, while the height stays 144. The multiplication
    // must precede the division, or the integer ratio would lose its fraction.
    if ( mapWidth < mapHeight ) {
        width = mapWidth * _area.height / mapHeight;
        _offsetX = ( _area.width - width ) / 2;
    }
    else if ( mapWidth > mapHeight ) {
        height = mapHeight * _area.width / mapWidth;
        _offsetY = ( _area.height - height ) / 2;
    }
    _picture.resize( width, height );
    norvane::Resize( tiles, _picture, false );
}

void Interface::Radar::SetRedraw() const
{
    _interface.SetRedraw( REDRAW_RADAR );
    _interface.record( "Radar::SetRedraw" );
}

void Interface::Radar::Redraw()
{
    const Settings & conf = Settings::Get();
    // With the interface hidden, the radar is a separate window that the player can switch off,
    // and it draws its own border.
    if ( conf.ExtGameHideInterface() ) {
        if ( !conf.ShowRadar() ) {
            return;
        }
        BorderWindow::Redraw();
    }

    norvane::Display & display = norvane::Display::instance();
    // While the radar is hidden the logo takes the place of the map, and the early return keeps
    // terrain, dots and frame from being drawn over it.
    if ( _hide ) {
        const norvane::Sprite & logo = norvane::AGG::GetICN( conf.ExtGameEvilInterface() ? ICN::HEROLOGE : ICN::HEROLOGO, 0 );
        norvane::Blit( logo, display, _area.x, _area.y );
        return;
    }

    _cursorArea.hide();
    norvane::Blit( _picture, display, _area.x + _offsetX, _area.y + _offsetY );
    RedrawObjects( Players::FriendColors(), ONLY_VISIBLE );
    RedrawCursor();
}

// Draws one dot per visited tile straight onto the display, over terrain that the caller has
// already blitted. Tiles fogged for the given colours become black unless the mode reveals their
// object; VIEW_ALL ignores fog altogether. Nothing here erases old dots, so the terrain has to be
// blitted again before each call.
void Interface::Radar::RedrawObjects( const int colors, const ViewWorldMode mode ) const
{
    const int32_t mapWidth = world.w();
    const int32_t mapHeight = world.h();
    if ( mapWidth <= 0 || mapHeight <= 0 || _area.width <= 0 || _area.height <= 0 ) {
        return;
    }

    // Maps larger than the panel skip tiles rather than draw several dots onto one pixel.
    const int32_t stepX = std::max( 1, mapWidth / _area.width );
    const int32_t stepY = std::max( 1, mapHeight / _area.height );
    const int32_t drawnWidth = _area.width - 2 * _offsetX;
    const int32_t drawnHeight = _area.height - 2 * _offsetY;
    // The longer side decides the dot size because it fills the area without an offset. Both
    // directions share one scale, so a single size serves for width and height.
    const int32_t size = mapWidth < mapHeight ? dotSize( drawnHeight, mapHeight ) : dotSize( drawnWidth, mapWidth );
    const bool objectUnderHero = mode == VIEW_ARTIFACTS || mode == VIEW_MINES || mode == VIEW_RESOURCES || mode == VIEW_TOWNS;

    norvane::Display & display = norvane::Display::instance();
    const int32_t left = _area.x + _offsetX;
    const int32_t top = _area.y + _offsetY;

    for ( int32_t y = 0; y < mapHeight; y += stepY ) {
        for ( int32_t x = 0; x < mapWidth; x += stepX ) {
            const Maps::Tiles & tile = world.GetTiles( x, y );
            const MP2::MapObjectType object = tile.GetObject( !objectUnderHero );

            int colour = -1;
            if ( mode != VIEW_ALL && tile.isFog( colors ) ) {
                colour = isRevealedInFog( object, mode ) ? dotColour( tile, object ) : blackColour;
            }
            else {
                colour = dotColour( tile, object );
            }
            // No dot for this kind of object: the terrain below stays as it is. Black is 0 and
            // must still be drawn, hence the test for negative values only.
            if ( colour < 0 ) {
                continue;
            }

            const int32_t dotX = left + x * drawnWidth / mapWidth;
            const int32_t dotY = top + y * drawnHeight / mapHeight;
            if ( size > 1 ) {
                norvane::Fill( display, dotX, dotY, size, size, static_cast<uint8_t>( colour ) );
            }
            else {
                norvane::SetPixel( display, dotX, dotY, static_cast<uint8_t>( colour ) );
            }
        }
    }
}

// Fits the view frame to the given tiles, or to the game area's visible tiles when the pointer is
// null. The world view's radar ignores the setting that switches the radar off, as it belongs to a
// different screen.
void Interface::Radar::RedrawCursor( const norvane::Rect * roiInTiles )
{
    const Settings & conf = Settings::Get();
    if ( conf.ExtGameHideInterface() && !conf.ShowRadar() && _radarType != RADAR_VIEW_WORLD ) {
        return;
    }
    const int32_t mapWidth = world.w();
    const int32_t mapHeight = world.h();
    if ( mapWidth <= 0 || mapHeight <= 0 ) {
        return;
    }

    const norvane::Rect roi = roiInTiles != nullptr ? *roiInTiles : _gameArea->GetVisibleTileROI();
    const int32_t drawnWidth = _area.width - 2 * _offsetX;
    const int32_t drawnHeight = _area.height - 2 * _offsetY;
    // The view can reach past the map's edges, so only the part on the map is framed. On a 72 by
    // 72 map in 144 pixels, a view starting at tile -3 and 15 tiles wide is cut to tiles 0 to 12,
    // which gives a frame 12 * 144 / 72 = 24 pixels wide.
    const int32_t left = std::max( 0, roi.x );
    const int32_t top = std::max( 0, roi.y );
    const int32_t width = ( std::min( roi.x + roi.width, mapWidth ) - left ) * drawnWidth / mapWidth;
    const int32_t height = ( std::min( roi.y + roi.height, mapHeight ) - top ) * drawnHeight / mapHeight;

    // The border is drawn again only when the size changes, for example when the view meets a map
    // edge; plain scrolling just moves the same image.
    if ( _cursorArea.width() != width || _cursorArea.height() != height ) {
        _cursorArea.resize( width, height );
        _cursorArea.reset();
        norvane::DrawBorder( _cursorArea, viewFrameColour, viewFrameSkip );
    }
    _cursorArea.setPosition( _area.x + _offsetX + drawnWidth * left / mapWidth, _area.y + _offsetY + drawnHeight * top / mapHeight );
}

norvane::Point Interface::Radar::tileFromPoint( const norvane::Point & point ) const
{
    return { ( point.x - _area.x ) * world.w() / _area.width, ( point.y - _area.y ) * world.h() / _area.height };
}

void Interface::Radar::QueueEventProcessing()
{
    const Settings & conf = Settings::Get();
    // The window's own handling goes first. When it takes the event, the frame is placed again to
    // follow the area, and the same event does not also move the view.
    if ( conf.ShowRadar() && BorderWindow::QueueEventProcessing() ) {
        RedrawCursor();
        return;
    }

    LocalEvent & le = LocalEvent::Get();
    if ( !le.MouseCursor( _area ) ) {
        return;
    }

    if ( le.MouseClickLeft() || le.MousePressLeft() ) {
        // A held button arrives here repeatedly, so the view's position is compared before and
        // after, and a redraw is requested only if it really moved.
        const norvane::Point previous = _gameArea->GetVisibleTileROI().getPosition();
        _gameArea->SetCenter( tileFromPoint( le.GetMouseCursor() ) );
        if ( _gameArea->GetVisibleTileROI().getPosition() != previous ) {
            RedrawCursor();
            _gameArea->SetRedraw();
        }
    }
    else if ( le.MousePressRight( GetRect() ) ) {
        showWorldMapHelp();
    }
    else if ( conf.ExtGameHideInterface() ) {
        if ( le.MouseWheelUp() ) {
            // Wheel up gives one pixel per tile, so a 36 by 36 map shrinks the radar while one
            // wider than 144 enlarges it. Wheel down restores the default square.
            ChangeAreaSize( { world.w(), world.h() } );
        }
        else if ( le.MouseWheelDn() ) {
            ChangeAreaSize( { radarSide, radarSide } );
        }
    }
}

// Counterpart of Redraw for the world view: it takes the mode from the caller and frames the tiles
// of the current zoom rather than the game area's. It checks neither the radar setting nor _hide.
void Interface::Radar::RedrawForViewWorld( const ViewWorld::ZoomROIs & zoomROIs, const ViewWorldMode mode )
{
    _cursorArea.hide();
    norvane::Blit( _picture, norvane::Display::instance(), _area.x + _offsetX, _area.y + _offsetY );
    RedrawObjects( Players::FriendColors(), mode );
    const norvane::Rect roi = zoomROIs.GetROIinTiles();
    RedrawCursor( &roi );
}

bool Interface::Radar::QueueEventProcessingForWorldView( ViewWorld::ZoomROIs & zoomROIs ) const
{
    LocalEvent & le = LocalEvent::Get();
    if ( !le.MouseCursor( _area ) ) {
        return false;
    }

    if ( le.MouseClickLeft() || le.MousePressLeft() ) {
        constexpr int32_t fullTileSize = 32;
        // ChangeCenter receives pixels at 32 per tile, so tile (10, 5) is passed as (320, 160).
        return zoomROIs.ChangeCenter( tileFromPoint( le.GetMouseCursor() ) * fullTileSize );
    }
    if ( le.MousePressRight( GetRect() ) ) {
        showWorldMapHelp();
        return false;
    }
    if ( le.MouseWheelUp() ) {
        return zoomROIs.zoomIn( false );
    }
    if ( le.MouseWheelDn() ) {
        return zoomROIs.zoomOut( false );
    }
    return false;
}

void Interface::Radar::ChangeAreaSize( const norvane::Size & size )
{
    // Further wheel steps in the same direction ask for the size already in place; returning here
    // spares them a rebuild of the picture.
    if ( size.width == _area.width && size.height == _area.height ) {
        return;
    }
    resize( size );
}

void Interface::Radar::resize( const norvane::Size & size )
{
    const norvane::Rect rect = GetRect();
    // The area must have its new size before Generate scales the terrain to it, and RedrawCursor
    // then needs the new offsets. A negative position is moved to 0 on the way.
    BorderWindow::SetPosition( std::max( 0, rect.x ), std::max( 0, rect.y ), size.width, size.height );
    Generate();
    RedrawCursor();
    _gameArea->SetRedraw();
}
