// The obelisk puzzle picture: the land around the buried artifact, drawn by the map view
// as a player would see it with nothing moving on it, in the parchment colours.

#include "agg_image.h"
#include "icn.h"
#include "image.h"
#include "interface_basic.h"
#include "interface_gamearea.h"
#include "maps.h"
#include "pal.h"

namespace {
    // The picture is 14 tiles square.
    constexpr int32_t puzzlePictureSide = 448;
    constexpr int32_t puzzleTileSide = 32;

    // The marker stands this much lower on its tile than a route's last step would.
    constexpr int32_t puzzleMarkerDrop = 8;
} // namespace

norvane::Image Interface::GameArea::GenerateUltimateArtifactAreaSurface( const int32_t index, const norvane::Point & offset )
{
    if ( !Maps::isValidAbsIndex( index ) ) {
        return {};
    }

    norvane::Image result( puzzlePictureSide, puzzlePictureSide );
    result.reset();

    // A copy of the adventure screen's map view: the rectangle, the limits and the visible tile count all follow
    // from SetAreaPosition, so the copy is complete even when the adventure screen has not laid out its view yet.
    GameArea gamearea( Basic::Get().getGameArea() );
    gamearea.SetAreaPosition( 0, 0, puzzlePictureSide, puzzlePictureSide );

    const norvane::Point tile = Maps::GetPoint( index );
    gamearea.SetCenter( { tile.x + offset.x, tile.y + offset.y } );

    // Only the land and what stands on it: no heroes, monsters, boats, routes or fog.
    gamearea.Redraw( result, LAYER_BOTTOM | LAYER_TOP, true );

    // The X that marks the spot sits on the artifact's own tile, not on the moved centre.
    const norvane::Sprite & marker = norvane::AGG::GetICN( ICN::ROUTE, 0 );
    const norvane::Point & topLeft = gamearea.getTopLeftOffset();
    norvane::Blit( marker, result, tile.x * puzzleTileSide - topLeft.x, tile.y * puzzleTileSide - topLeft.y + puzzleMarkerDrop );

    norvane::ApplyPalette( result, PAL::GetPalette( PAL::PaletteType::TAN ) );
    result._disableTransformLayer();
    return result;
}
