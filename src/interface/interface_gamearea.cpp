#include "interface_gamearea.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include "agg_image.h"
#include "cursor.h"
#include "game_fade.h"
#include "ground.h"
#include "heroes.h"
#include "icn.h"
#include "icn_derived.h"
#include "image.h"
#include "interface_basic.h"
#include "localevent.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "players.h"
#include "route.h"
#include "settings.h"
#include "skill.h"
#include "tools.h"
#include "world.h"

namespace {
    constexpr int32_t tileSize = 32;

    // The limits of one axis of the offset for an area side of areaSize pixels over a map side of mapTiles tiles. A
    // map larger than the area lets the area's centre travel from 16 pixels before the map to the map's last edge; a
    // smaller one is centred and does not scroll.
    std::pair<int32_t, int32_t> gameAreaAxisLimits( const int32_t areaSize, const int32_t mapTiles )
    {
        const int32_t mapPixels = mapTiles * tileSize;
        if ( areaSize < mapPixels ) {
            return { -( areaSize / 2 ) - tileSize / 2, mapPixels - areaSize / 2 };
        }
        const int32_t centred = ( mapPixels - areaSize ) / 2;
        return { centred, centred };
    }

    // The arrow cursor of each scroll direction, indexed by the direction's bits; a direction with both bits of an axis
    // has no arrow. 0x1020 points up and each next theme turns one eighth clockwise.
    constexpr int scrollCursorThemes[] = { 0,      0x1026, 0x1022, 0, 0x1020, 0x1027, 0x1021, 0,
                                           0x1024, 0x1025, 0x1023 };

    int32_t gameAreaClamp( const int32_t value, const int32_t minimum, const int32_t maximum )
    {
        return value < minimum ? minimum : std::min( value, maximum );
    }

    // The first visible column (or row) for an offset. A negative offset keeps one more column than the plain
    // quotient: that column lies off the area and costs only an edge tile.
    int32_t gameAreaFirstTile( const int32_t offset )
    {
        return offset >= 0 ? offset / tileSize : ( offset - tileSize - 1 ) / tileSize;
    }

    // Offers a hero the tiles that may overlap it, in a fixed order: beside it, below beside it, below it.
    template <typename Offer>
    void offerHeroNeighbours( const World & world, const norvane::Point & point, Offer && offer )
    {
        const norvane::Point neighbours[] = { { point.x + 1, point.y },
                                              { point.x - 1, point.y },
                                              { point.x + 1, point.y + 1 },
                                              { point.x - 1, point.y + 1 },
                                              { point.x, point.y + 1 } };
        for ( const norvane::Point & neighbour : neighbours ) {
            if ( Maps::isValidAbsPoint( neighbour.x, neighbour.y ) ) {
                offer( world.GetTiles( neighbour.x, neighbour.y ) );
            }
        }
    }

    // Takes a tile out of a layer list, keeping the order of the rest; a negative index means none.
    void removeTileFromLayer( std::vector<const Maps::Tiles *> & layer, const int32_t index )
    {
        if ( index < 0 ) {
            return;
        }
        const auto it =
            std::find_if( layer.begin(), layer.end(), [index]( const Maps::Tiles * tile ) { return tile->GetIndex() == index; } );
        if ( it != layer.end() ) {
            layer.erase( it );
        }
    }

    // The captured sprites of a fading object at its source tile, shifted by extra on top of their own offsets.
    void drawFadingSprites( const Interface::GameArea & area, norvane::Image & dst, const int icn,
                            const Game::ObjectFadeAnimation::FadeTask & fade, const norvane::Point & extra )
    {
        if ( !Maps::isValidAbsIndex( fade.fromIndex ) ) {
            return;
        }
        const norvane::Point tilePoint = Maps::GetPoint( fade.fromIndex );
        const norvane::Sprite & sprite = norvane::AGG::GetICN( icn, fade.objectIndex );
        area.BlitOnTile( dst, sprite, sprite.x() + extra.x, sprite.y() + extra.y, tilePoint, false, fade.alpha );
        if ( fade.animationIndex != 0 ) {
            const norvane::Sprite & animation = norvane::AGG::GetICN( icn, fade.animationIndex );
            area.BlitOnTile( dst, animation, animation.x() + extra.x, animation.y() + extra.y, tilePoint, false, fade.alpha );
        }
    }

    // The focused hero's route: one arrow per step on the visible tiles, red beyond what today's move points pay for.
    void redrawFocusedHeroRoute( const Interface::GameArea & area, norvane::Image & dst, const norvane::Rect & tileROI )
    {
        const Heroes * hero = Interface::GetFocusHeroes();
        if ( hero == nullptr || !hero->GetPath().isShow() ) {
            return;
        }

        const World & world = World::Get();
        const Route::Path & path = hero->GetPath();
        int64_t allowed = static_cast<int64_t>( path.GetAllowedSteps() );
        const int pathfinding = hero->GetLevelSkill( Skill::Secondary::PATHFINDING );

        // A hero that has set off already stands between its tile and the first step's target, over that arrow.
        const int frame = hero->GetSpriteIndex();
        const bool skipFirst = frame < 45 && hero->isMoveEnabled() && frame % 9 > 2;

        for ( auto step = path.begin(); step != path.end(); ++step ) {
            --allowed;
            if ( skipFirst && step == path.begin() ) {
                continue;
            }
            const int32_t target = step->GetIndex();
            if ( !Maps::isValidAbsIndex( target ) ) {
                continue;
            }
            const norvane::Point tilePoint = Maps::GetPoint( target );
            if ( !tileROI.contains( tilePoint ) ) {
                continue;
            }

            uint32_t spriteIndex = 0;
            const auto next = std::next( step );
            if ( next != path.end() ) {
                const Maps::Tiles & tile = world.GetTiles( target );
                // Roads cost the same whatever the ground and the hero's skill.
                const uint32_t penalty = tile.isRoad() ? 75 : static_cast<uint32_t>( Maps::Ground::GetPenalty( tile, pathfinding ) );
                spriteIndex = static_cast<uint32_t>( Route::Path::GetIndexSprite( step->GetDirection(), next->GetDirection(), penalty ) );
            }

            // Steps beyond today's allowance use the red copy of the route sheet.
            const int sheet = allowed >= 0 ? static_cast<int>( ICN::ROUTE ) : static_cast<int>( norvane::AGG::ROUTERED );
            const norvane::Sprite & arrow = norvane::AGG::GetICN( sheet, spriteIndex );
            area.BlitOnTile( dst, arrow, arrow.x() - 12, arrow.y() + 2, tilePoint, false, 255 );
        }
    }
} // namespace

Interface::GameArea::GameArea( Basic & owner ) : _interface( owner ) {}

void Interface::GameArea::generate( const norvane::Size & screenSize, const bool hideInterface )
{
    if ( hideInterface ) {
        SetAreaPosition( 0, 0, screenSize.width, screenSize.height );
    }
    else {
        // The border takes 16 pixels on every side and the panels a 160-pixel column on the right.
        SetAreaPosition( 16, 16, screenSize.width - 192, screenSize.height - 32 );
    }
}

void Interface::GameArea::SetAreaPosition( const int32_t x, const int32_t y, const int32_t width, const int32_t height )
{
    _windowROI = { x, y, width, height };

    const World & world = World::Get();
    const auto [minX, maxX] = gameAreaAxisLimits( width, world.w() );
    const auto [minY, maxY] = gameAreaAxisLimits( height, world.h() );
    _minLeftOffset = minX;
    _maxLeftOffset = maxX;
    _minTopOffset = minY;
    _maxTopOffset = maxY;

    _visibleTileCount = { ( width + tileSize - 1 ) / tileSize + 1, ( height + tileSize - 1 ) / tileSize + 1 };

    _setCenterToTile( { world.w() / 2, world.h() / 2 } );
}

norvane::Rect Interface::GameArea::GetVisibleTileROI() const
{
    return { _getStartTileId(), _visibleTileCount };
}

norvane::Point Interface::GameArea::_getStartTileId() const
{
    return { gameAreaFirstTile( _topLeftTileOffset.x ), gameAreaFirstTile( _topLeftTileOffset.y ) };
}

norvane::Point Interface::GameArea::_middlePoint() const
{
    return { _windowROI.width / 2, _windowROI.height / 2 };
}

norvane::Point Interface::GameArea::getCurrentCenterInPixels() const
{
    return _topLeftTileOffset + _middlePoint();
}

norvane::Point Interface::GameArea::GetRelativeTilePosition( const norvane::Point & tileId ) const
{
    return { tileId.x * tileSize + _windowROI.x - _topLeftTileOffset.x, tileId.y * tileSize + _windowROI.y - _topLeftTileOffset.y };
}

int32_t Interface::GameArea::GetValidTileIdFromPoint( const norvane::Point & point ) const
{
    const int32_t px = point.x + _topLeftTileOffset.x - _windowROI.x;
    const int32_t py = point.y + _topLeftTileOffset.y - _windowROI.y;
    if ( px < 0 || py < 0 ) {
        return -1;
    }

    const World & world = World::Get();
    const int32_t tx = px / tileSize;
    const int32_t ty = py / tileSize;
    if ( tx >= world.w() || ty >= world.h() ) {
        return -1;
    }
    return tx + ty * world.w();
}

void Interface::GameArea::_setTopLeftOffset( const norvane::Point & offset )
{
    _topLeftTileOffset = { gameAreaClamp( offset.x, _minLeftOffset, _maxLeftOffset ),
                           gameAreaClamp( offset.y, _minTopOffset, _maxTopOffset ) };
}

void Interface::GameArea::SetCenter( const norvane::Point & tilePoint )
{
    _setCenterToTile( tilePoint );
    _scrollDirection = SCROLL_NONE;
}

void Interface::GameArea::_setCenterToTile( const norvane::Point & tilePoint )
{
    _setTopLeftOffset( tilePoint * tileSize + norvane::Point( tileSize / 2, tileSize / 2 ) - _middlePoint() );
}

void Interface::GameArea::SetCenterInPixels( const norvane::Point & mapPixel )
{
    _setTopLeftOffset( mapPixel - _middlePoint() );
}

void Interface::GameArea::ShiftCenter( const norvane::Point & delta )
{
    _setTopLeftOffset( _topLeftTileOffset + delta );
}

void Interface::GameArea::SetScroll( const int32_t direction )
{
    // The whole request is kept when either axis can move, so that a corner shows its diagonal arrow even while one
    // side of it is at its limit.
    if ( ( direction & SCROLL_LEFT ) != 0 ? _topLeftTileOffset.x > _minLeftOffset
                                          : ( direction & SCROLL_RIGHT ) != 0 && _topLeftTileOffset.x < _maxLeftOffset ) {
        _scrollDirection |= direction;
        _updateCursor = true;
    }
    if ( ( direction & SCROLL_UP ) != 0 ? _topLeftTileOffset.y > _minTopOffset
                                        : ( direction & SCROLL_DOWN ) != 0 && _topLeftTileOffset.y < _maxTopOffset ) {
        _scrollDirection |= direction;
        _updateCursor = true;
    }
}

int Interface::GameArea::GetScrollCursor() const
{
    if ( _scrollDirection < 0 || static_cast<size_t>( _scrollDirection ) >= std::size( scrollCursorThemes ) ) {
        return 0;
    }
    return scrollCursorThemes[_scrollDirection];
}

void Interface::GameArea::Scroll()
{
    const int32_t step = 2 << Settings::Get().ScrollSpeed();
    norvane::Point offset = _topLeftTileOffset;
    if ( ( _scrollDirection & SCROLL_LEFT ) != 0 ) {
        offset.x -= step;
    }
    else if ( ( _scrollDirection & SCROLL_RIGHT ) != 0 ) {
        offset.x += step;
    }
    if ( ( _scrollDirection & SCROLL_UP ) != 0 ) {
        offset.y -= step;
    }
    else if ( ( _scrollDirection & SCROLL_DOWN ) != 0 ) {
        offset.y += step;
    }
    _setTopLeftOffset( offset );
    _scrollDirection = SCROLL_NONE;
}

void Interface::GameArea::QueueEventProcessing()
{
    LocalEvent & le = LocalEvent::Get();
    const int32_t index = GetValidTileIdFromPoint( le.GetMouseCursor() );

    // Setting the theme only when the tile changes keeps a resting mouse from recomputing the focus's path cursor.
    if ( _updateCursor || index != _prevIndexPos ) {
        Cursor::Get().SetThemes( Basic::GetCursorTileIndex( index ) );
        _prevIndexPos = index;
        _updateCursor = false;
    }

    if ( index < 0 ) {
        return;
    }

    // The floating control panel lies over the map; its clicks are its own.
    const Settings & conf = Settings::Get();
    if ( conf.ExtGameHideInterface() && conf.ShowControlPanel() && le.MouseCursor( _interface.GetControlPanel().GetArea() ) ) {
        return;
    }

    const norvane::Point position = GetRelativeTilePosition( Maps::GetPoint( index ) );
    const norvane::Rect tileRect( position.x, position.y, tileSize, tileSize );
    if ( le.MouseClickLeft( tileRect ) ) {
        _interface.MouseCursorAreaClickLeft( index );
    }
    else if ( le.MousePressRight( tileRect ) ) {
        _interface.MouseCursorAreaPressRight( index );
    }
}

void Interface::GameArea::SetRedraw() const
{
    _interface.SetRedraw( REDRAW_GAMEAREA );
}

void Interface::GameArea::DrawTile( norvane::Image & dst, const norvane::Image & src, const norvane::Point & tilePoint ) const
{
    norvane::Point position = GetRelativeTilePosition( tilePoint );
    const norvane::Rect part = RectFixed( position, src.width(), src.height() );
    if ( part.width > 0 && part.height > 0 ) {
        norvane::Copy( src, part.x, part.y, dst, position.x, position.y, part.width, part.height );
    }
}

void Interface::GameArea::BlitOnTile( norvane::Image & dst, const norvane::Sprite & src, const norvane::Point & tilePoint ) const
{
    BlitOnTile( dst, src, src.x(), src.y(), tilePoint, false, 255 );
}

void Interface::GameArea::BlitOnTile( norvane::Image & dst, const norvane::Image & src, const int32_t ox, const int32_t oy,
                                      const norvane::Point & tilePoint, const bool flip, const uint8_t alpha ) const
{
    norvane::Point position = GetRelativeTilePosition( tilePoint ) + norvane::Point( ox, oy );
    const norvane::Rect part = RectFixed( position, src.width(), src.height() );
    if ( part.width <= 0 || part.height <= 0 ) {
        return;
    }
    if ( alpha == 255 ) {
        norvane::Blit( src, part.x, part.y, dst, position.x, position.y, part.width, part.height, flip );
    }
    else {
        norvane::AlphaBlit( src, part.x, part.y, dst, position.x, position.y, part.width, part.height, alpha, flip );
    }
}

norvane::Rect Interface::GameArea::RectFixed( norvane::Point & position, const int32_t width, const int32_t height ) const
{
    const norvane::Rect whole( position, norvane::Size( width, height ) );
    if ( width <= 0 || height <= 0 ) {
        return {};
    }

    // Wholly inside: the common case costs four comparisons.
    if ( whole.x >= _windowROI.x && whole.y >= _windowROI.y && whole.x + width <= _windowROI.x + _windowROI.width &&
         whole.y + height <= _windowROI.y + _windowROI.height ) {
        return { 0, 0, width, height };
    }

    const std::pair<norvane::Rect, norvane::Point> fixed = norvane::Fixed4Blit( whole, _windowROI );
    position = fixed.second;
    return fixed.first;
}

void Interface::GameArea::Redraw( norvane::Image & dst, const int flags, const bool isPuzzleDraw ) const
{
    const World & world = World::Get();
    const norvane::Rect tileROI = GetVisibleTileROI();
    const int friendColors = Players::FriendColors();

    const bool drawBottom = ( flags & LAYER_BOTTOM ) != 0;
    const bool drawTop = ( flags & LAYER_TOP ) != 0;
    const bool drawHeroes = ( flags & LAYER_HEROES ) != 0;
    const bool drawMonstersAndBoats = ( flags & LAYER_MONSTERS_BOATS ) != 0 && !isPuzzleDraw;
    const bool drawFog = ( flags & LAYER_FOG ) != 0;
    const bool drawRoutes = drawHeroes && ( flags & LAYER_ROUTES ) != 0;
    // Heroes and boats stand between the bottom and top objects, so they are drawn only with one of those layers.
    const bool drawHeroesPass = ( flags & ( LAYER_BOTTOM | LAYER_TOP ) ) != 0;

    // The ground, whatever the flags; the stone border outside the map.
    for ( int32_t y = tileROI.y; y < tileROI.y + tileROI.height; ++y ) {
        for ( int32_t x = tileROI.x; x < tileROI.x + tileROI.width; ++x ) {
            if ( x >= 0 && y >= 0 && x < world.w() && y < world.h() ) {
                world.GetTiles( x, y ).RedrawTile( dst, tileROI, *this );
            }
            else {
                Maps::Tiles::RedrawEmptyTile( dst, { x, y }, tileROI, *this );
            }
        }
    }

    const int32_t minX = std::max( 0, tileROI.x );
    const int32_t minY = std::max( 0, tileROI.y );
    const int32_t maxX = std::min( world.w(), tileROI.x + tileROI.width );
    const int32_t maxY = std::min( world.h(), tileROI.y + tileROI.height );
    if ( minX >= maxX || minY >= maxY ) {
        return;
    }

    // The lists keep their storage from the last redraw; the two largest get room for every visible tile up front
    // so that they never grow during the pass.
    LayerLists & layers = _layers;
    layers.objects.clear();
    layers.top.clear();
    layers.monsters.clear();
    layers.heroesAndBoats.clear();
    layers.fog.clear();
    const size_t visibleTiles = static_cast<size_t>( maxX - minX ) * static_cast<size_t>( maxY - minY );
    layers.objects.reserve( visibleTiles );
    layers.top.reserve( visibleTiles );

    // One pass sorts the tiles into the layers; the bottom sprites are drawn on the way.
    for ( int32_t y = minY; y < maxY; ++y ) {
        for ( int32_t x = minX; x < maxX; ++x ) {
            const Maps::Tiles & tile = world.GetTiles( x, y );

            if ( drawFog && tile.isFog( friendColors ) ) {
                layers.fog.push_back( &tile );
                // Nothing of a tile deep inside the fog can be seen.
                if ( tile.isFogAllAround( friendColors ) ) {
                    continue;
                }
            }

            const bool hiddenForPuzzle = isPuzzleDraw && MP2::isHiddenForPuzzle( tile.GetObjectTileset(), tile.GetObjectSpriteIndex() );

            switch ( tile.GetObject( true ) ) {
                case MP2::OBJ_NONE:
                    if ( drawBottom ) {
                        tile.RedrawBottom( dst, tileROI, isPuzzleDraw, *this );
                        if ( MP2::GetICNObject( tile.GetObjectTileset() ) != 0 && !hiddenForPuzzle ) {
                            layers.objects.push_back( &tile );
                        }
                    }
                    if ( drawTop ) {
                        layers.top.push_back( &tile );
                    }
                    break;

                case MP2::OBJ_MONSTER:
                    if ( drawBottom ) {
                        tile.RedrawBottom( dst, tileROI, isPuzzleDraw, *this );
                    }
                    if ( drawTop ) {
                        layers.top.push_back( &tile );
                    }
                    if ( drawMonstersAndBoats ) {
                        layers.monsters.push_back( &tile );
                    }
                    break;

                case MP2::OBJ_BOAT:
                    if ( drawBottom ) {
                        tile.RedrawBottom( dst, tileROI, isPuzzleDraw, *this );
                    }
                    if ( drawMonstersAndBoats ) {
                        layers.heroesAndBoats.push_back( &tile );
                    }
                    else if ( drawTop ) {
                        layers.top.push_back( &tile );
                    }
                    break;

                case MP2::OBJ_HEROES:
                    if ( drawBottom ) {
                        tile.RedrawBottom( dst, tileROI, isPuzzleDraw, *this );
                        if ( !hiddenForPuzzle ) {
                            layers.objects.push_back( &tile );
                        }
                    }
                    if ( drawHeroes ) {
                        layers.heroesAndBoats.push_back( &tile );
                        Heroes * hero = tile.GetHeroes();
                        if ( hero != nullptr && drawHeroesPass ) {
                            hero->SetRedrawIndexes();
                        }
                    }
                    else if ( drawTop ) {
                        layers.top.push_back( &tile );
                    }
                    break;

                default:
                    if ( drawBottom ) {
                        tile.RedrawBottom( dst, tileROI, isPuzzleDraw, *this );
                        if ( !hiddenForPuzzle ) {
                            layers.objects.push_back( &tile );
                        }
                    }
                    if ( drawTop ) {
                        layers.top.push_back( &tile );
                    }
                    break;
            }
        }
    }

    // The tiles a hero draws again over and under itself leave the common lists, so nothing is drawn twice.
    for ( const Maps::Tiles * tile : layers.heroesAndBoats ) {
        Heroes * hero = tile->GetHeroes();
        if ( hero == nullptr ) {
            continue;
        }
        const norvane::Point point = tile->GetCenter();
        if ( drawTop ) {
            offerHeroNeighbours( world, point, [hero]( const Maps::Tiles & neighbour ) { hero->UpdateRedrawTop( neighbour ); } );
            const Heroes::RedrawIndex & redraw = hero->GetRedrawIndex();
            for ( const int32_t index : { redraw.overBelow, redraw.overNextBelow, redraw.overNext } ) {
                removeTileFromLayer( layers.top, index );
            }
        }
        if ( drawBottom ) {
            offerHeroNeighbours( world, point, [hero]( const Maps::Tiles & neighbour ) { hero->UpdateRedrawBottom( neighbour ); } );
            const Heroes::RedrawIndex & redraw = hero->GetRedrawIndex();
            for ( const int32_t index : { redraw.underBelow, redraw.underNextBelow } ) {
                removeTileFromLayer( layers.objects, index );
            }
        }
    }

    for ( const Maps::Tiles * tile : layers.objects ) {
        tile->RedrawObjects( dst, isPuzzleDraw, *this );
    }

    // Shadows lie under every object drawn later.
    for ( const Maps::Tiles * tile : layers.heroesAndBoats ) {
        if ( tile->GetObject( true ) == MP2::OBJ_HEROES ) {
            const Heroes * hero = tile->GetHeroes();
            if ( hero != nullptr && drawHeroes ) {
                const norvane::Point position = GetRelativeTilePosition( tile->GetCenter() );
                hero->RedrawShadow( dst, position.x, position.y - 1, tileROI, *this );
            }
        }
        else if ( drawMonstersAndBoats ) {
            tile->RedrawBoatShadow( dst, tileROI, *this );
        }
    }

    const Game::ObjectFadeAnimation::FadeTask & fade = Game::ObjectFadeAnimation::GetFadeTask();
    if ( drawBottom && fade.fadeOut && fade.object != MP2::OBJ_NONE && fade.object != MP2::OBJ_BOAT && fade.object != MP2::OBJ_MONSTER ) {
        drawFadingSprites( *this, dst, MP2::GetICNObject( fade.objectTileset ), fade, { 0, 0 } );
    }

    if ( drawMonstersAndBoats ) {
        for ( const Maps::Tiles * tile : layers.monsters ) {
            tile->RedrawMonster( dst, tileROI, *this );
        }
        if ( fade.fadeOut && fade.object == MP2::OBJ_MONSTER ) {
            // Monsters stand on their tile's lower middle.
            drawFadingSprites( *this, dst, ICN::MINIMON, fade, { 16, 30 } );
        }
    }

    for ( const Maps::Tiles * tile : layers.top ) {
        tile->RedrawTop( dst, tileROI, isPuzzleDraw, *this );
    }

    if ( drawHeroesPass ) {
        for ( const Maps::Tiles * tile : layers.heroesAndBoats ) {
            if ( tile->GetObject( true ) == MP2::OBJ_HEROES ) {
                const Heroes * hero = tile->GetHeroes();
                if ( hero == nullptr || !drawHeroes ) {
                    continue;
                }
                const norvane::Point position = GetRelativeTilePosition( tile->GetCenter() );
                hero->Redraw( dst, position.x, position.y - 1, tileROI, *this );
                if ( drawBottom ) {
                    hero->RedrawBottom( dst, tileROI, *this, isPuzzleDraw );
                }
                if ( drawTop ) {
                    hero->RedrawTop( dst, tileROI, *this );
                }
            }
            else if ( drawMonstersAndBoats ) {
                tile->RedrawBoat( dst, tileROI, *this );
                if ( drawTop ) {
                    tile->RedrawTop( dst, tileROI, isPuzzleDraw, *this );
                }
            }
        }
    }

    if ( drawRoutes ) {
        redrawFocusedHeroRoute( *this, dst, tileROI );
    }

    if ( drawFog ) {
        for ( const Maps::Tiles * tile : layers.fog ) {
            tile->RedrawFogs( dst, friendColors, *this );
        }
    }
}
