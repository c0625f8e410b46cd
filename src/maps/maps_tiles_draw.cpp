// Drawing the map's tiles. Every function here runs for every visible tile on every
// redraw of the animated map: they read tile fields, look sprites up in the sprite
// store and place them through the map view, and allocate nothing (the monster
// facing test's neighbour list aside).
#include "maps_tiles_draw.h"

#include <cstddef>
#include <utility>

#include "agg_image.h"
#include "direction.h"
#include "game.h"
#include "game_fade.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "interface_gamearea.h"
#include "maps.h"
#include "maps_sprite_tables.h"
#include "maps_tiles.h"
#include "maps_tiles_fog_table.h"
#include "monster_anim.h"
#include "mp2.h"
#include "spell.h"
#include "world.h"

namespace {
    // Tile set ids of the sprite store.
    constexpr int tilFullFog = 1;
    // Ids handed to GetTIL as its first argument. They choose the tile set, while the index and
    // shape that follow choose the picture within it.
    constexpr int tilGround = 2;
    constexpr int tilStone = 3;

    // Despite its name, this mask is tested against passability bits: skipBottomSpriteForHero uses
    // it to ask whether a step between the tile and one of its three upper neighbours is open.
    constexpr int fogUpperNeighbours = Direction::TOP_LEFT | Direction::TOP | Direction::TOP_RIGHT;

    // The rectangle is half open: with x 5 and width 3, columns 5, 6 and 7 are inside and column 8
    // is not. A zero width or height therefore contains no tile.
    bool isTileInsideROI( const norvane::Point & point, const norvane::Rect & roi )
    {
        return point.x >= roi.x && point.x < roi.x + roi.width && point.y >= roi.y && point.y < roi.y + roi.height;
    }

    // Undoes the map index (y times width plus x): on a map 36 wide, index 75 gives x 3 and y 2.
    // The result is meaningful only for an index on the map, which is why RedrawEmptyTile takes
    // its point directly.
    norvane::Point tilePointOf( const int32_t index )
    {
        const int32_t width = world.w();
        return { index % width, index / width };
    }

    // The one counter behind sprite frames, mine ghosts and monster idling. Callers reduce it with
    // a modulo or hand it to ICN::AnimationFrame, so its absolute value carries no meaning here.
    uint32_t mapsTick()
    {
        return Game::MapsAnimationFrame();
    }

    // Negating in unsigned arithmetic keeps the lowest int32 value defined, where a signed
    // negation would overflow: -3 gives 3 and -2147483648 gives 2147483648.
    uint32_t unsignedMagnitude( const int32_t value )
    {
        return value < 0 ? 0u - static_cast<uint32_t>( value ) : static_cast<uint32_t>( value );
    }

    // The sprite, then the sprite that animates it at this tick when there is one.
    void drawSpriteWithAnimation( norvane::Image & dst, const int icn, const uint8_t index, const bool animationFlag,
                                  const norvane::Point & point, const Interface::GameArea & area )
    {
        // The base sprite goes first because the frame is painted over it rather than in its
        // place.
        area.BlitOnTile( dst, norvane::AGG::GetICN( icn, index ), point );
        const uint32_t frame = ICN::AnimationFrame( icn, index, mapsTick(), animationFlag );
        // Frame 0 means there is no animation, so sprite 0 of a sheet can never be shown as a
        // frame.
        if ( frame != 0 ) {
            area.BlitOnTile( dst, norvane::AGG::GetICN( icn, frame ), point );
        }
    }

    // A sprite drawn again over a hero, with its animation frame when its tileset byte says it has one.
    void drawAddonOverHero( norvane::Image & dst, const Maps::TilesAddon & addon, const int icn, const norvane::Point & point,
                            const Interface::GameArea & area )
    {
        // Here the sprite's own tileset bit decides whether a frame is looked up at all, and the
        // flag passed on is false. RedrawAddon instead asks for a frame for each sprite it draws
        // and takes the flag from quantity2.
        if ( Maps::TilesAddon::hasSpriteAnimation( addon ) ) {
            drawSpriteWithAnimation( dst, icn, addon.index, false, point, area );
        }
        else {
            area.BlitOnTile( dst, norvane::AGG::GetICN( icn, addon.index ), point );
        }
    }

    // The bottom sprites a walking hero may leave undrawn; `defaultSkip` answers for the sheets no rule names.
    bool skipBottomSpriteForHero( const uint8_t tileset, const uint8_t index, const int passable, const bool defaultSkip )
    {
        const int icn = MP2::GetICNObject( tileset );
        // True means the sprite is left undrawn, so the hero stays visible above it. A sheet added
        // to the game without a rule here falls to the default answer.
        switch ( icn ) {
            case ICN::UNKNOWN:
            case ICN::MINIHERO:
            case ICN::MONS32:
            case ICN::OBJNTWBA:
            case ICN::OBJNTWSH:
            case ICN::ROAD:
            case ICN::STREAM:
                // Nothing from these sheets is repeated over a hero, whatever the index: roads and
                // streams, for instance, stay beneath the walker.
                return true;
            case ICN::MTNCRCK:
            case ICN::MTNDIRT:
                // The mountain sheets split into two groups because their shadow indexes are laid
                // out differently; these two use the ObjMnts2 table and the next group uses
                // ObjMnts1.
                return ObjMnts2::isShadow( index );
            case ICN::MTNDSRT:
            case ICN::MTNGRAS:
            case ICN::MTNLAVA:
            case ICN::MTNMULT:
            case ICN::MTNSNOW:
            case ICN::MTNSWMP:
                return ObjMnts1::isShadow( index );
            case ICN::OBJNARTI:
            case ICN::OBJNRSRC:
                // Even indexes are the shadows of artifacts and resources, so only the odd ones,
                // the things themselves, can cover the hero.
                return ( index % 2 ) == 0;
            case ICN::OBJNCRCK:
                // The listed indexes are skipped regardless of passability; the rest of this sheet
                // follows the same rule as the terrain sheets below.
                return index == 58 || index == 59 || index == 64 || index == 65 || index == 188 || index == 189 ||
                       ( passable & fogUpperNeighbours ) != 0;
            case ICN::OBJNDIRT:
            case ICN::OBJNDSRT:
            case ICN::OBJNGRA2:
            case ICN::OBJNGRAS:
            case ICN::OBJNLAVA:
            case ICN::OBJNSNOW:
            case ICN::OBJNSWMP:
                // One open upper neighbour is enough to skip the sprite. It is drawn over the hero
                // only when top-left, top and top-right are all closed.
                return ( passable & fogUpperNeighbours ) != 0;
            case ICN::OBJNLAV2:
            case ICN::OBJNLAV3:
            case ICN::OBJNMULT:
            case ICN::OBJNTOWN:
            case ICN::OBJNWAT2:
            case ICN::TREDECI:
            case ICN::TREEVIL:
            case ICN::TREFALL:
            case ICN::TREFIR:
            case ICN::TREJNGL:
            case ICN::TRESNOW:
            case ICN::X_LOC1:
            case ICN::X_LOC2:
            case ICN::X_LOC3:
                return Maps::Tiles::isShadowSprite( static_cast<ICN::IcnId>( icn ), index );
            case ICN::OBJNMUL2:
                return index < 14;
            case ICN::OBJNTWRD:
                return index >= 32;
            case ICN::OBJNWATR:
                return index == 69 || ( index >= 202 && index <= 225 );
            default:
                // RedrawBottom4Hero passes the addon's own shadow test as this answer, while
                // Interface::SkipRedrawTileBottom4Hero passes false, so the two can differ for
                // sheets without a rule.
                return defaultSkip;
        }
    }

    // A fog edge sprite, mirrored sprites keeping their right edge where the plain one has its left.
    void drawFogEdge( norvane::Image & dst, const uint8_t sprite, const bool mirrored, const norvane::Point & point,
                      const Interface::GameArea & area )
    {
        const norvane::Sprite & edge = norvane::AGG::GetICN( ICN::CLOP32, sprite );
        if ( mirrored ) {
            // The left edge is worked out from the 32-pixel tile width: a piece 10 wide with
            // offset 0 starts at 22 and ends at the tile's right edge.
            area.BlitOnTile( dst, edge, 32 + edge.x() - edge.width(), edge.y(), point, true, 255 );
        }
        else {
            area.BlitOnTile( dst, edge, point );
        }
    }

    // Shared by the boat and its shadow, which differ only in the sheet. Direction, mirroring,
    // vertical shift and fading are thus the same for both, and a change here moves them together.
    void drawBoatSprite( norvane::Image & dst, const int icn, const Maps::Tiles & tile, const norvane::Point & point,
                         const Interface::GameArea & area )
    {
        // The byte packs a direction: the low seven bits pick the sprite and larger values ask for
        // mirroring. An index of 9 draws sprite 9 as it is, and 137 draws sprite 9 mirrored.
        const uint8_t objectIndex = tile.GetObjectSpriteIndex();
        // 255 is the boat placed without a direction.
        const uint32_t index = objectIndex == 255 ? 18 : ( objectIndex & 127u );
        // 255 must be excluded by name, since it is also above 128 and would otherwise mirror
        // sprite 18.
        const bool mirrored = objectIndex > 128 && objectIndex != 255;

        uint8_t alpha = 255;
        const Game::ObjectFadeAnimation::FadeTask & fade = Game::ObjectFadeAnimation::GetFadeTask();
        // The fade task belongs to a single boat, recognised by its tile: the tile it leaves while
        // fading out, the tile it appears on while fading in. Boats elsewhere stay fully opaque.
        if ( fade.object == MP2::OBJ_BOAT &&
             ( ( fade.fadeOut && fade.fromIndex == tile.GetIndex() ) || ( fade.fadeIn && fade.toIndex == tile.GetIndex() ) ) ) {
            alpha = fade.alpha;
        }

        const norvane::Sprite & sprite = norvane::AGG::GetICN( icn, index );
        area.BlitOnTile( dst, sprite, sprite.x(), sprite.y() + 21, point, mirrored, alpha );
    }
} // namespace

// Lets other interface code ask the same question from a bare tileset and index. With no addon to
// test for a shadow, a sheet without a rule is reported as not skipped.
bool Interface::SkipRedrawTileBottom4Hero( const uint8_t tileset, const uint8_t index, const int passable )
{
    return skipBottomSpriteForHero( tileset, index, passable, false );
}

void Maps::Tiles::RedrawTile( norvane::Image & dst, const norvane::Rect & visibleTileROI, const Interface::GameArea & area ) const
{
    const norvane::Point point = tilePointOf( _tileIndex );
    // Tested before the sprite lookup, so a tile outside the visible rectangle costs no access to
    // the sprite store.
    if ( !isTileInsideROI( point, visibleTileROI ) ) {
        return;
    }
    // Sprite index and shape come out of one packed 16-bit value: 0x4005 gives index 5 and shape
    // 1.
    area.DrawTile( dst, norvane::AGG::GetTIL( tilGround, TileSpriteIndex(), TileSpriteShape() ), point );
}

void Maps::Tiles::RedrawEmptyTile( norvane::Image & dst, const norvane::Point & mp, const norvane::Rect & visibleTileROI,
                                   const Interface::GameArea & area )
{
    if ( !isTileInsideROI( mp, visibleTileROI ) ) {
        return;
    }
    const int32_t width = world.w();
    const int32_t height = world.h();
    const bool insideColumns = mp.x >= 0 && mp.x < width;
    const bool insideRows = mp.y >= 0 && mp.y < height;
    // A remainder of a negative coordinate would be negative and could not serve as a sprite
    // index, so the pattern is computed from magnitudes.
    const uint32_t x = unsignedMagnitude( mp.x );
    const uint32_t y = unsignedMagnitude( mp.y );

    uint32_t index = 0;
    // The four edge cases cover the stones that touch the map, with four variants for each side:
    // 20-23 above, 24-27 to the right, 28-31 below and 32-35 to the left. Corner points match none
    // of them, as the other coordinate must lie on the map.
    if ( mp.y == -1 && insideColumns ) {
        index = 20 + x % 4;
    }
    else if ( mp.x == width && insideRows ) {
        index = 24 + y % 4;
    }
    else if ( mp.y == height && insideColumns ) {
        index = 28 + x % 4;
    }
    else if ( mp.x == -1 && insideRows ) {
        index = 32 + y % 4;
    }
    else {
        // Farther out, and at the corners, a 4 by 4 pattern of sprites 0 to 15 repeats. The point
        // (-3, -2) gives 3 + 4 * 2 = 11, and the corner (-1, -1) gives 5.
        index = x % 4 + 4 * ( y % 4 );
    }
    area.DrawTile( dst, norvane::AGG::GetTIL( tilStone, index, 0 ), mp );
}

void Maps::Tiles::RedrawBottom( norvane::Image & dst, const norvane::Rect & visibleTileROI, const bool isPuzzleDraw,
                                const Interface::GameArea & area ) const
{
    RedrawAddon( dst, _addonsLevel1, visibleTileROI, isPuzzleDraw, area );
}

// Works for either layer, called by RedrawBottom and RedrawTop. The sprites are painted in the
// order the layer holds them, so a later one covers an earlier one and the sorted order has to be
// kept.
void Maps::Tiles::RedrawAddon( norvane::Image & dst, const Addons & addons, const norvane::Rect & visibleTileROI, const bool isPuzzleDraw,
                               const Interface::GameArea & area ) const
{
    const norvane::Point point = tilePointOf( _tileIndex );
    if ( addons.empty() || !isTileInsideROI( point, visibleTileROI ) ) {
        return;
    }
    // Taken once from the tile's contents, so the sprites of a layer share the flag, whichever
    // object they belong to.
    const bool animationFlag = _quantity2 != 0;
    for ( const TilesAddon & addon : addons ) {
        const int icn = MP2::GetICNObject( addon.tileset );
        // Checked before the sprite lookup, as an unknown sheet has nothing to fetch. Monsters are
        // drawn by RedrawMonster from another sheet, MINIMON.
        if ( icn == ICN::UNKNOWN || icn == ICN::MINIHERO || icn == ICN::MONS32 ) {
            continue;
        }
        if ( isPuzzleDraw && MP2::isHiddenForPuzzle( addon.tileset, addon.index ) ) {
            continue;
        }
        drawSpriteWithAnimation( dst, icn, addon.index, animationFlag, point, area );
    }
}

// There is no rectangle to test against here, so a caller that wants to save work must leave out
// distant tiles itself.
void Maps::Tiles::RedrawObjects( norvane::Image & dst, const bool isPuzzleDraw, const Interface::GameArea & area ) const
{
    // Boats and monsters have drawing of their own.
    if ( _mp2Object == MP2::OBJ_BOAT || _mp2Object == MP2::OBJ_MONSTER ) {
        return;
    }
    if ( isPuzzleDraw && MP2::isHiddenForPuzzle( _objectTileset, _objectIndex ) ) {
        return;
    }
    const int icn = MP2::GetICNObject( _objectTileset );
    if ( icn == ICN::UNKNOWN ) {
        return;
    }
    drawSpriteWithAnimation( dst, icn, _objectIndex, _quantity2 != 0, tilePointOf( _tileIndex ), area );
}

std::pair<uint32_t, uint32_t> Maps::Tiles::GetMonsterSpriteIndices( const Tiles & tile, const uint32_t monsterIndex )
{
    const int32_t tileIndex = tile.GetIndex();
    // Nine sprites in a row belong to a monster: the first is the standing body, the next ones are
    // idle frames, and offsets 7 and 8 face an attacker. Monster index 4 starts at sprite 36.
    const uint32_t first = monsterIndex * 9;

    for ( const int32_t heroIndex : Maps::ScanAroundObject( tileIndex, MP2::OBJ_HEROES, false ) ) {
        const Heroes * hero = world.GetTiles( heroIndex ).GetHeroes();
        // A hero standing nearby is not enough: it must be attacking this very tile. The null test
        // covers a tile marked with a hero that does not exist.
        if ( hero == nullptr || hero->GetAttackedMonsterTileIndex() != tileIndex ) {
            continue;
        }
        // The monster turns to the side the attack comes from.
        const int direction = Maps::GetDirection( tileIndex, heroIndex );
        // An attacker straight above or below counts as coming from the right. For monster index 4
        // that gives sprite 43, and an attacker from the left gives 44.
        const bool fromLeft = ( direction & ( Direction::BOTTOM_LEFT | Direction::LEFT | Direction::TOP_LEFT ) ) != 0;
        return { first + ( fromLeft ? 8 : 7 ), 0 };
    }

    // The tick wraps at 2^32: everything stays unsigned so that the sum wraps with it.
    const norvane::Point point = tilePointOf( tileIndex );
    // The product of the coordinates shifts the phase: tile (3, 4) at tick 10 is at step 22 % 15 =
    // 7. Tiles in row 0 or column 0 have a product of 0 and idle in step with each other. The
    // animation sequence needs at least 15 entries.
    const uint32_t step = ( static_cast<uint32_t>( point.x ) * static_cast<uint32_t>( point.y ) + mapsTick() ) % 15;
    return { first, first + 1 + norvane::getMonsterAnimationSequence()[step] };
}

void Maps::Tiles::RedrawMonster( norvane::Image & dst, const norvane::Rect & visibleTileROI, const Interface::GameArea & area ) const
{
    const norvane::Point point = tilePointOf( _tileIndex );
    if ( !isTileInsideROI( point, visibleTileROI ) ) {
        return;
    }
    const std::pair<uint32_t, uint32_t> sprites = GetMonsterSpriteIndices( *this, QuantityMonster().GetSpriteIndex() );

    const norvane::Sprite & body = norvane::AGG::GetICN( ICN::MINIMON, sprites.first );
    // The fixed shift moves the sprite's own offsets from the tile's corner to where the monster
    // stands; the idle sprite below must use the same shift to stay on the body.
    area.BlitOnTile( dst, body, body.x() + 16, body.y() + 30, point, false, 255 );
    if ( sprites.second != 0 ) {
        const norvane::Sprite & idle = norvane::AGG::GetICN( ICN::MINIMON, sprites.second );
        area.BlitOnTile( dst, idle, idle.x() + 16, idle.y() + 30, point, false, 255 );
    }
}

void Maps::Tiles::RedrawBoat( norvane::Image & dst, const norvane::Rect & visibleTileROI, const Interface::GameArea & area ) const
{
    const norvane::Point point = tilePointOf( _tileIndex );
    if ( isTileInsideROI( point, visibleTileROI ) ) {
        drawBoatSprite( dst, ICN::BOAT32, *this, point, area );
    }
}

void Maps::Tiles::RedrawBoatShadow( norvane::Image & dst, const norvane::Rect & visibleTileROI, const Interface::GameArea & area ) const
{
    const norvane::Point point = tilePointOf( _tileIndex );
    if ( isTileInsideROI( point, visibleTileROI ) ) {
        drawBoatSprite( dst, ICN::BOATSHAD, *this, point, area );
    }
}

void Maps::Tiles::RedrawTop( norvane::Image & dst, const norvane::Rect & visibleTileROI, const bool isPuzzleDraw,
                             const Interface::GameArea & area ) const
{
    const norvane::Point point = tilePointOf( _tileIndex );
    if ( !isTileInsideROI( point, visibleTileROI ) ) {
        return;
    }

    MP2::MapObjectType object = _mp2Object;
    // A hero standing on a mine replaces the tile's object code, so the code is read from the
    // hero; otherwise the ghost or guardian would vanish during the visit.
    if ( object == MP2::OBJ_HEROES ) {
        const Heroes * hero = GetHeroes();
        object = hero == nullptr ? MP2::OBJ_NONE : hero->GetMapsObject();
    }

    // For a mine, quantity3 holds the guardian spell, but other objects use that byte differently,
    // so the object code has to be tested with it. An abandoned mine shows ghosts whatever the
    // byte holds.
    if ( object == MP2::OBJ_ABANDONED_MINE || ( object == MP2::OBJ_MINES && _quantity3 == Spell::HAUNT ) ) {
        area.BlitOnTile( dst, norvane::AGG::GetICN( ICN::OBJNHAUN, mapsTick() % 15 ), point );
    }
    else if ( object == MP2::OBJ_MINES && _quantity3 >= Spell::SET_EARTH_GUARDIAN && _quantity3 <= Spell::SET_EARTH_GUARDIAN + 3 ) {
        // Guardians stand beside the mine's entrance, without the sprite's own offset.
        area.BlitOnTile( dst, norvane::AGG::GetICN( ICN::OBJNXTRA, _quantity3 - Spell::SET_EARTH_GUARDIAN ), 32, 0, point, false, 255 );
    }

    // Drawn last, so the upper sprites, owner flags among them, lie over the ghosts and guardians.
    RedrawAddon( dst, _addonsLevel2, visibleTileROI, isPuzzleDraw, area );
}

void Maps::Tiles::RedrawTopFromBottom( norvane::Image & dst, const Interface::GameArea & area ) const
{
    // The bottom row has no tile below, and asking the world for one would use an index off the
    // map.
    if ( !Maps::isValidDirection( _tileIndex, Direction::BOTTOM ) ) {
        return;
    }
    const Tiles & below = world.GetTiles( Maps::GetDirectionIndex( _tileIndex, Direction::BOTTOM ) );
    // The flags go to the position of the tile below, not of this one; only the choice of sprites
    // depends on the call being made from above.
    const norvane::Point point = tilePointOf( below.GetIndex() );
    for ( const TilesAddon & addon : below._addonsLevel2 ) {
        if ( MP2::GetICNObject( addon.tileset ) == ICN::FLAG32 ) {
            area.BlitOnTile( dst, norvane::AGG::GetICN( ICN::FLAG32, addon.index ), point );
        }
    }
}

void Maps::Tiles::RedrawBottom4Hero( norvane::Image & dst, const norvane::Rect & visibleTileROI, const Interface::GameArea & area ) const
{
    const norvane::Point point = tilePointOf( _tileIndex );
    if ( !isTileInsideROI( point, visibleTileROI ) ) {
        return;
    }
    for ( const TilesAddon & addon : _addonsLevel1 ) {
        // Uses this tile's passability, so the same sprite can cover a hero on one tile and be
        // skipped on another.
        if ( skipBottomSpriteForHero( addon.tileset, addon.index, _passable, addon.isShadow() ) ) {
            continue;
        }
        drawAddonOverHero( dst, addon, MP2::GetICNObject( addon.tileset ), point, area );
    }
}

void Maps::Tiles::RedrawTop4Hero( norvane::Image & dst, const norvane::Rect & visibleTileROI, const bool skipObjs,
                                  const Interface::GameArea & area ) const
{
    const norvane::Point point = tilePointOf( _tileIndex );
    if ( !isTileInsideROI( point, visibleTileROI ) ) {
        return;
    }
    for ( const TilesAddon & addon : _addonsLevel2 ) {
        const int icn = MP2::GetICNObject( addon.tileset );
        // Only sprites that ICN::HighlyObjectSprite accepts are repeated over the hero; the others
        // stay as RedrawTop left them.
        if ( !ICN::HighlyObjectSprite( icn, addon.index ) ) {
            continue;
        }
        if ( skipObjs && MP2::isActionObject( static_cast<MP2::MapObjectType>( addon.tileset ) ) ) {
            continue;
        }
        drawAddonOverHero( dst, addon, icn, point, area );
    }
}

void Maps::Tiles::RedrawPassable( norvane::Image & /* dst */, const norvane::Rect & /* visibleTileROI */,
                                  const Interface::GameArea & /* area */ ) const
{}

void Maps::Tiles::RedrawFogs( norvane::Image & dst, const int colors, const Interface::GameArea & area ) const
{
    const int mask = GetFogDirections( colors );
    const norvane::Point point = tilePointOf( _tileIndex );
    // Picks between two variants of an edge piece, so that neighbours in a row alternate. On a map
    // of even width, a whole column shares one variant.
    const bool oddTile = ( _tileIndex % 2 ) != 0;

    // The steps are tried in table order and the first match ends the search, so a general step
    // placed before a more specific one would hide it. A mask that matches no step draws nothing.
    for ( const FogTable::Step & step : FogTable::steps ) {
        if ( step.kind == FogTable::StepKind::ExactMasks ) {
            for ( const FogTable::ExactMask & exact : FogTable::exactMasks ) {
                // Here the whole mask must be equal, centre bit included. When no entry fits, the
                // search goes on with the next step.
                if ( exact.mask == mask ) {
                    drawFogEdge( dst, exact.sprite, exact.mirrored, point, area );
                    return;
                }
            }
            continue;
        }
        // A step names bits that must be fogged and bits that must be clear; a neighbour in
        // neither set is ignored. A step wanting TOP fogged and BOTTOM clear thus matches with
        // LEFT either way.
        if ( ( mask & step.fogged ) != step.fogged || ( mask & step.clear ) != 0 ) {
            continue;
        }
        if ( step.kind == FogTable::StepKind::FullTile ) {
            // Four full pieces alternate along the diagonals to break up the pattern: tile (3, 2)
            // uses 5 % 4 = 1.
            area.DrawTile( dst, norvane::AGG::GetTIL( tilFullFog, static_cast<uint32_t>( point.x + point.y ) % 4, 0 ), point );
        }
        else {
            drawFogEdge( dst, oddTile ? step.spriteOddTile : step.spriteEvenTile, step.mirrored, point, area );
        }
        return;
    }
}
