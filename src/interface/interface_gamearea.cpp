#include "interface_gamearea.h"

#include <algorithm>
#include <utility>

#include "image.h"
#include "interface_basic.h"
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
