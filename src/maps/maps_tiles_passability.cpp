// Passability of map tiles: the mask computed from a tile's own sprites and code, the
// narrowing by its neighbours when a map is prepared, the step tests and the cost of
// the ground.
#include "maps_tiles.h"

#include <algorithm>

#include "direction.h"
#include "ground.h"
#include "maps.h"
#include "maps_sprite_tables.h"
#include "translations.h"
#include "world.h"

namespace {
    // All nine Direction bits with the centre (256), so no step is closed. 504 is 511 without the
    // bits 1, 2 and 4, the three steps to the row above: a tile with such a mask can be entered
    // from the sides and from below, but not over its top.
    constexpr int passAll = 511;
    constexpr int passClosedAbove = 504;

    // Objects low enough that the tile above them stays open; only the step between
    // the two is closed.
    bool isShortObjectCode( const MP2::MapObjectType object )
    {
        // The answer matters where the object's own mask closes its top. For a code listed here
        // the tile above loses only its BOTTOM step; for others updatePassabilityByTileBelow()
        // usually zeroes that tile's whole mask. Action and non-action codes are both listed
        // because the callers ask with either kind.
        switch ( object ) {
            case MP2::OBJ_NON_ACTION_FAERIE_RING:
            case MP2::OBJ_NON_ACTION_STONE_LITHS:
            case MP2::OBJ_NON_ACTION_WAGON_CAMP:
            case MP2::OBJ_NOTHING_SPECIAL:
            case MP2::OBJ_NON_ACTION_RUINS:
            case MP2::OBJ_NON_ACTION_HALFLING_HOLE:
            case MP2::OBJ_NON_ACTION_MERCENARY_CAMP:
            case MP2::OBJ_TAR_PIT:
            case MP2::OBJ_WATER_LAKE:
            case MP2::OBJ_SIGN:
            case MP2::OBJ_FAERIE_RING:
            case MP2::OBJ_GOBLIN_HUT:
            case MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE:
            case MP2::OBJ_STONE_LITHS:
            case MP2::OBJ_WAGON_CAMP:
            case MP2::OBJ_RUINS:
            case MP2::OBJ_STANDING_STONES:
            case MP2::OBJ_IDOL:
            case MP2::OBJ_HALFLING_HOLE:
            case MP2::OBJ_MERCENARY_CAMP:
            case MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE:
            case MP2::OBJ_SHRINE_OF_THE_THIRD_CIRCLE:
            case MP2::OBJ_WAGON:
            case MP2::OBJ_LEAN_TO:
            case MP2::OBJ_MAGIC_WELL:
            case MP2::OBJ_MAGIC_GARDEN:
            case MP2::OBJ_BARRIER:
                return true;
            default:
                return false;
        }
    }

    // Objects that stand apart from whatever is drawn above them.
    bool isDetachedObjectCode( const MP2::MapObjectType object )
    {
        // Asked first with a tile's own code and then with its base action type, so a tile holding
        // only a part of one of these objects can match too.
        switch ( object ) {
            case MP2::OBJ_FAERIE_RING:
            case MP2::OBJ_MINES:
            case MP2::OBJ_SAWMILL:
            case MP2::OBJ_CASTLE:
            case MP2::OBJ_WAGON_CAMP:
            case MP2::OBJ_FIRE_SUMMONING_ALTAR:
            case MP2::OBJ_AIR_SUMMONING_ALTAR:
            case MP2::OBJ_EARTH_SUMMONING_ALTAR:
            case MP2::OBJ_WATER_SUMMONING_ALTAR:
                return true;
            default:
                return false;
        }
    }

    bool isReefSprite( const uint8_t tileset, const uint8_t index )
    {
        // An index has a meaning only within its sheet, so the sheet has to be tested first.
        return MP2::GetICNObject( tileset ) == ICN::X_LOC2 && ObjXlc2::isReefs( index );
    }
} // namespace

// The same index may be a shadow in one sheet and a solid piece in another, so the sheet picks the
// test. A sheet with no case counts as solid, which leaves the tile under it obstructed rather
// than open.
bool Maps::Tiles::isShadowSprite( const ICN::IcnId icn, const uint8_t index )
{
    switch ( icn ) {
        case ICN::MTNCRCK:
        case ICN::MTNDIRT:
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
            // In these two sheets the even indexes are the shadows: 6 is one, 7 is not.
            return ( index % 2 ) == 0;
        case ICN::OBJNCRCK:
            return ObjCrck::isShadow( index );
        case ICN::OBJNDIRT:
            return ObjDirt::isShadow( index );
        case ICN::OBJNDSRT:
            return ObjDsrt::isShadow( index );
        case ICN::OBJNGRA2:
            return ObjGra2::isShadow( index );
        case ICN::OBJNGRAS:
            return ObjGras::isShadow( index );
        case ICN::OBJNLAV2:
            return ObjLav2::isShadow( index );
        case ICN::OBJNLAV3:
            return ObjLav3::isShadow( index );
        case ICN::OBJNLAVA:
            return ObjLava::isShadow( index );
        case ICN::OBJNMUL2:
            return ObjMul2::isShadow( index );
        case ICN::OBJNMULT:
            return ObjMult::isShadow( index );
        case ICN::OBJNSNOW:
            return ObjSnow::isShadow( index );
        case ICN::OBJNSWMP:
            return ObjSwmp::isShadow( index );
        case ICN::OBJNTOWN:
            return ObjTown::isShadow( index );
        case ICN::OBJNTWRD:
            // Indexes below 32 are solid here: 31 blocks, 32 is a shadow.
            return index >= 32;
        case ICN::OBJNTWSH:
            // This sheet counts as shadows throughout, whatever the index.
            return true;
        case ICN::OBJNWAT2:
            return ObjWat2::isShadow( index );
        case ICN::OBJNWATR:
            return ObjWatr::isShadow( index );
        case ICN::TREDECI:
        case ICN::TREEVIL:
        case ICN::TREFALL:
        case ICN::TREFIR:
        case ICN::TREJNGL:
        case ICN::TRESNOW:
            return ObjTree::isShadow( index );
        case ICN::X_LOC1:
            return ObjXlc1::isShadow( index );
        case ICN::X_LOC2:
            return ObjXlc2::isShadow( index );
        case ICN::X_LOC3:
            return ObjXlc3::isShadow( index );
        default:
            return false;
    }
}

bool Maps::Tiles::isShadowSprite( const uint8_t tileset, const uint8_t index )
{
    return isShadowSprite( static_cast<ICN::IcnId>( MP2::GetICNObject( tileset ) ), index );
}

// Works from the tile's own object code and sprites and never reads _passable. That lets a
// neighbour ask for this mask at any moment of the preparation, even after this tile's stored mask
// has been narrowed. The first rule that matches decides, so the order of the tests is part of the
// result.
int Maps::Tiles::getOriginalPassability() const
{
    const MP2::MapObjectType object = getCodeUnderHero();
    if ( MP2::isActionObject( object ) ) {
        return MP2::getActionObjectDirection( object );
    }
    // Bit 0x02 of _level plays the part that isUpperLayer() plays for an addon: such a main sprite
    // is drawn over the ground without occupying it. A level of 2 or 3 therefore gives 511, while
    // 1 goes on to the tests below.
    if ( !hasMainSprite() || ( _level & 0x02 ) != 0 ) {
        return passAll;
    }
    // Both conditions are needed. A shadow as main sprite with one solid addon on level 1 still
    // falls through to the closed masks.
    if ( isMainSpriteShadow() && allLevel1AddonsAreShadows() ) {
        return passAll;
    }
    // A single reef, as main sprite or as addon, closes even the centre bit. This has to come
    // before the general result, which would leave the tile open from the sides and below.
    if ( isReefSprite( _objectTileset, _objectIndex ) ||
         std::any_of( _addonsLevel1.begin(), _addonsLevel1.end(),
                      []( const TilesAddon & addon ) { return isReefSprite( addon.tileset, addon.index ); } ) ) {
        return 0;
    }
    return passClosedAbove;
}

void Maps::Tiles::setInitialPassability()
{
    // Overwrites the whole mask, while updatePassability() only takes bits away. It must therefore
    // run before that narrowing; run afterwards, it would reopen the steps closed at the map edges
    // and by the neighbours.
    _passable = static_cast<uint16_t>( getOriginalPassability() );
}

// Narrows the mask in three stages: map edges, the tile below, then the two side tiles. Neighbours
// are asked for their sprites, codes and original masks, never for their current _passable, so the
// tiles of a map can be updated in any order.
void Maps::Tiles::updatePassability()
{
    // The map edges. Every tile of a map being loaded comes here: one look at its place serves all four sides.
    const int32_t width = world.w();
    const int32_t height = world.h();
    // The guard avoids a division by zero. With no width, all four edge tests below succeed and
    // only the centre bit can remain.
    const int32_t column = width > 0 ? _tileIndex % width : 0;
    if ( width <= 0 || column == 0 ) {
        _passable &= ~( Direction::TOP_LEFT | Direction::LEFT | Direction::BOTTOM_LEFT );
    }
    if ( width <= 0 || column >= width - 1 ) {
        _passable &= ~( Direction::TOP_RIGHT | Direction::RIGHT | Direction::BOTTOM_RIGHT );
    }
    if ( width <= 0 || _tileIndex < width ) {
        _passable &= ~( Direction::TOP_LEFT | Direction::TOP | Direction::TOP_RIGHT );
    }
    // On a map of 36 by 36 the last row starts at 36 * 35 = 1260, so index 1259 keeps its lower
    // steps and 1260 loses them.
    if ( width <= 0 || _tileIndex >= width * ( height - 1 ) ) {
        _passable &= ~( Direction::BOTTOM_RIGHT | Direction::BOTTOM | Direction::BOTTOM_LEFT );
    }

    const MP2::MapObjectType object = getCodeUnderHero();
    // These are the cases in which getOriginalPassability() returns the object's own direction
    // mask or 511. Such a tile is not closed by what stands below it, but the side tiles can still
    // narrow it.
    const bool isFreeOfObject = MP2::isActionObject( object ) || !hasMainSprite() || ( _level & 0x02 ) != 0 ||
                                ( isMainSpriteShadow() && allLevel1AddonsAreShadows() );
    // False means that the mask is already zero, so the side tests have nothing left to clear.
    if ( !isFreeOfObject && !updatePassabilityByTileBelow() ) {
        return;
    }

    // A tall object on a side tile hides the diagonal step past its foot.
    if ( ( _passable & Direction::TOP_LEFT ) != 0 ) {
        const Tiles * left = getNeighbour( Direction::LEFT );
        // For a tile at column 5, row 5 the object stands at column 4, row 5 and goes on at column
        // 4, row 4, which is just where the diagonal step leads. The object must also close its
        // own top: one that can be entered from above leaves the diagonal open.
        if ( left != nullptr && left->isTallObject() && ( left->getOriginalPassability() & Direction::TOP ) == 0 ) {
            _passable &= ~Direction::TOP_LEFT;
        }
    }
    if ( ( _passable & Direction::TOP_RIGHT ) != 0 ) {
        const Tiles * right = getNeighbour( Direction::RIGHT );
        if ( right != nullptr && right->isTallObject() && ( right->getOriginalPassability() & Direction::TOP ) == 0 ) {
            _passable &= ~Direction::TOP_RIGHT;
        }
    }
}

// Compares an obstructed tile with the one below it. It returns false exactly when it has set the
// mask to zero, and true when it has cleared no more than the BOTTOM step. The first matching rule
// ends the work, so moving a rule changes which tiles close.
bool Maps::Tiles::updatePassabilityByTileBelow()
{
    const Tiles * below = getNeighbour( Direction::BOTTOM );
    // An obstructed tile in the last row has nothing below to compare with and is closed
    // completely.
    if ( below == nullptr ) {
        _passable = 0;
        return false;
    }

    // An object that goes on below: this is one of its inner tiles. Every tile of the map asks this while a map
    // loads, so the ids are compared where they lie, without a list of them.
    const auto goesOnBelow = [below]( const uint32_t uid ) {
        return ( below->_uniq == uid && ( below->_level & 0x02 ) == 0 ) ||
               std::any_of( below->_addonsLevel1.begin(), below->_addonsLevel1.end(),
                            [uid]( const TilesAddon & addon ) { return addon.uniq == uid && !addon.isUpperLayer(); } );
    };
    // If an object with uid 7 covers three rows, the tiles of the upper two find 7 below them and
    // close, while the foot tile does not find it and goes on to the later rules. Uid 0 is left
    // out, since otherwise two sprites without an id would pass for one object.
    const bool isInnerTile = ( _uniq != 0 && goesOnBelow( _uniq ) ) ||
                             std::any_of( _addonsLevel1.begin(), _addonsLevel1.end(), [&goesOnBelow]( const TilesAddon & addon ) {
                                 return addon.uniq != 0 && !addon.isUpperLayer() && goesOnBelow( addon.uniq );
                             } );
    if ( isInnerTile ) {
        _passable = 0;
        return false;
    }

    // An obstructed land tile directly above water closes completely. The reverse, water above
    // land, is not affected.
    if ( !isWater() && below->isWater() ) {
        _passable = 0;
        return false;
    }

    // Shadows, roads and streams do not make the tile part of a larger obstacle, so they are not
    // counted as sprites of its own.
    const bool hasOwnSprites = std::any_of( _addonsLevel1.begin(), _addonsLevel1.end(), []( const TilesAddon & addon ) {
        const int icn = MP2::GetICNObject( addon.tileset );
        return !addon.isShadow() && icn != ICN::ROAD && icn != ICN::STREAM;
    } );
    // The two low bits of a tileset byte are dropped before sheets are compared: 88 to 91 all give
    // 22 and count as equal. A tile with nothing but its main sprite, over one of another sheet,
    // is a separate object and keeps its mask.
    if ( !hasOwnSprites && _addonsLevel2.empty() && ( below->_objectTileset >> 2 ) != ( _objectTileset >> 2 ) ) {
        return true;
    }

    // Nothing solid stands below as a main sprite, or this object is kept apart from what is
    // around it, so the tile below has no say.
    if ( ( below->_level & 0x02 ) != 0 || isDetachedObject() || !below->hasMainSprite() ) {
        return true;
    }

    const MP2::MapObjectType belowObject = below->getCodeUnderHero();
    if ( MP2::isActionObject( belowObject ) ) {
        // An action object below decides by its own direction mask. If it can be entered from
        // above, this tile stays as it is; if not, its height decides between losing one step and
        // losing them all.
        if ( ( MP2::getActionObjectDirection( belowObject ) & Direction::TOP ) == 0 ) {
            if ( isShortObjectCode( belowObject ) ) {
                _passable &= ~Direction::BOTTOM;
            }
            else {
                _passable = 0;
                return false;
            }
        }
        return true;
    }

    const MP2::MapObjectType base = MP2::getBaseActionObjectType( belowObject );
    // Here the object below is no action object itself but a part of one. It is treated like its
    // main object when that one is short and the part's own sprites close the top.
    if ( below->_mp2Object != MP2::OBJ_NONE && base != belowObject && MP2::isActionObject( base ) && isShortObjectCode( base ) &&
         ( below->getOriginalPassability() & Direction::TOP ) == 0 ) {
        _passable &= ~Direction::BOTTOM;
        return true;
    }

    if ( isShortObjectCode( belowObject ) ) {
        _passable &= ~Direction::BOTTOM;
        return true;
    }

    const auto isTreesOrCrater = []( const MP2::MapObjectType code ) { return code == MP2::OBJ_TREES || code == MP2::OBJ_CRATER; };
    // The object codes first: they settle most tiles without the list of sheets.
    if ( ( !isTreesOrCrater( getCodeUnderHero() ) && !isTreesOrCrater( belowObject ) ) || below->containsTileSet( getValidTileSets() ) ) {
        _passable = 0;
        return false;
    }
    _passable &= ~Direction::BOTTOM;
    return true;
}

// Fog is tested first, then the change between land and water, then the mask. Only this tile is
// examined, so the tile at the other end of the step needs its own test. The colour is used only
// when fog is not skipped.
bool Maps::Tiles::isPassableFrom( const int direction, const bool fromWater, const bool skipFog, const int heroColor ) const
{
    if ( !skipFog && isFog( heroColor ) ) {
        return false;
    }

    const bool tileIsWater = isWater();
    if ( fromWater ) {
        // From water a step may lead to a coast tile, which is a landing, or to water that holds
        // no boat. Any other land is refused even if its mask is fully open.
        if ( _mp2Object != MP2::OBJ_COAST && !( tileIsWater && _mp2Object != MP2::OBJ_BOAT ) ) {
            return false;
        }
    }
    else if ( tileIsWater && _mp2Object != MP2::OBJ_SHIPWRECK && _mp2Object != MP2::OBJ_BOAT && _mp2Object != MP2::OBJ_HEROES ) {
        // From land, water can be entered only where a shipwreck, a boat or a hero is on it.
        return false;
    }
    return ( _passable & direction ) != 0;
}

void Maps::Tiles::SetObjectPassable( const bool pass )
{
    // Tiles with any other object are left untouched, so the call is harmless for them. For this
    // one just the TOP_LEFT step is switched and the rest of the mask survives.
    if ( getCodeUnderHero() != MP2::OBJ_TROLL_BRIDGE ) {
        return;
    }
    if ( pass ) {
        _passable |= Direction::TOP_LEFT;
    }
    else {
        _passable &= ~Direction::TOP_LEFT;
    }
}

// An object is tall when a sprite of it lies on this tile below the upper layer and the same uid
// has a solid sprite on the tile above, on either level. In the top row there is no tile above and
// the answer is false.
bool Maps::Tiles::isTallObject() const
{
    const Tiles * above = getNeighbour( Direction::TOP );
    if ( above == nullptr ) {
        return false;
    }

    // Asked for the neighbours of every tile while a map loads: the ids are compared where they lie, without a list
    // of them.
    const auto goesOnAbove = [above]( const uint32_t uid ) {
        // An absent main sprite counts as solid: its uid alone tells that the object goes on above.
        if ( above->_uniq == uid && !above->isMainSpriteShadow() ) {
            return true;
        }
        // An object that only throws its shadow on the tile above is not tall.
        const auto isSolidSpriteOf = [uid]( const TilesAddon & addon ) { return addon.uniq == uid && !addon.isShadow(); };
        return std::any_of( above->_addonsLevel1.begin(), above->_addonsLevel1.end(), isSolidSpriteOf ) ||
               std::any_of( above->_addonsLevel2.begin(), above->_addonsLevel2.end(), isSolidSpriteOf );
    };
    // The test for 0 matters because the tile above may have no uid either, and the two zeros
    // would match.
    if ( _uniq != 0 && ( _level & 0x02 ) == 0 && goesOnAbove( _uniq ) ) {
        return true;
    }
    const auto isTallSprite = [&goesOnAbove]( const TilesAddon & addon ) {
        return addon.uniq != 0 && !addon.isUpperLayer() && goesOnAbove( addon.uniq );
    };
    // Both lists are searched because the sprite's own layer flag, not the list it is in, decides
    // whether it counts.
    return std::any_of( _addonsLevel1.begin(), _addonsLevel1.end(), isTallSprite ) ||
           std::any_of( _addonsLevel2.begin(), _addonsLevel2.end(), isTallSprite );
}

bool Maps::Tiles::isDetachedObject() const
{
    const MP2::MapObjectType object = getCodeUnderHero();
    if ( isDetachedObjectCode( object ) ) {
        return true;
    }
    // From here on the tile is at most a part of a detached object. It counts only if that
    // object's sprite on this tile lies below the upper layer, which takes the uid of the main
    // tile to find out.
    if ( !isDetachedObjectCode( MP2::getBaseActionObjectType( object ) ) ) {
        return false;
    }

    const int32_t mainIndex = getIndexOfMainTile( *this );
    if ( mainIndex < 0 ) {
        return false;
    }
    const uint32_t mainUid = world.GetTiles( mainIndex )._uniq;
    if ( _uniq == mainUid ) {
        return ( _level & 0x02 ) == 0;
    }
    const TilesAddon * addon = FindAddonLevel1( mainUid );
    return addon != nullptr && !addon->isUpperLayer();
}

// Gives one entry for each sprite that has a tileset, with repeats, as containsTileSet() only
// looks for membership. The values are already shifted by two, and that function shifts its own
// side in the same way, so the two must change together.
std::vector<uint8_t> Maps::Tiles::getValidTileSets() const
{
    std::vector<uint8_t> tileSets;
    if ( _objectTileset != 0 ) {
        tileSets.push_back( static_cast<uint8_t>( _objectTileset >> 2 ) );
    }
    for ( const Addons * addons : { &_addonsLevel1, &_addonsLevel2 } ) {
        for ( const TilesAddon & addon : *addons ) {
            if ( addon.tileset != 0 ) {
                tileSets.push_back( static_cast<uint8_t>( addon.tileset >> 2 ) );
            }
        }
    }
    return tileSets;
}

// True as soon as one sprite of this tile, on any level, comes from a listed sheet. An empty list
// gives false.
bool Maps::Tiles::containsTileSet( const std::vector<uint8_t> & tileSets ) const
{
    const auto listed = [&tileSets]( const uint8_t tileset ) {
        return std::find( tileSets.begin(), tileSets.end(), static_cast<uint8_t>( tileset >> 2 ) ) != tileSets.end();
    };
    if ( listed( _objectTileset ) ) {
        return true;
    }
    for ( const Addons * addons : { &_addonsLevel1, &_addonsLevel2 } ) {
        if ( std::any_of( addons->begin(), addons->end(), [&listed]( const TilesAddon & addon ) { return listed( addon.tileset ); } ) ) {
            return true;
        }
    }
    return false;
}

// Finds the tile that carries the action code of the object a tile belongs to. A tile whose code
// is its own base type is its own answer. Otherwise the main tile must share a uid with this tile
// and hold the base code. The result is -1 when there is none, so callers have to test it before
// using it as an index.
int32_t Maps::Tiles::getIndexOfMainTile( const Tiles & tile )
{
    const MP2::MapObjectType object = tile.GetObject( false );
    const MP2::MapObjectType base = MP2::getBaseActionObjectType( object );
    if ( object == base ) {
        return tile._tileIndex;
    }

    // The ids of all sprites are gathered because the object may be present here only as an addon.
    // Zero is left out, so tiles without a uid cannot match.
    std::vector<uint32_t> uids;
    for ( auto addon = tile._addonsLevel2.rbegin(); addon != tile._addonsLevel2.rend(); ++addon ) {
        if ( addon->uniq != 0 ) {
            uids.push_back( addon->uniq );
        }
    }
    if ( tile._uniq != 0 ) {
        uids.push_back( tile._uniq );
    }
    for ( auto addon = tile._addonsLevel1.rbegin(); addon != tile._addonsLevel1.rend(); ++addon ) {
        if ( addon->uniq != 0 ) {
            uids.push_back( addon->uniq );
        }
    }

    // Columns beyond the map's sides would wrap into the neighbouring rows and find a
    // different object there.
    const int32_t width = world.w();
    const int32_t height = world.h();
    const int32_t tileX = tile._tileIndex % width;
    const int32_t tileY = tile._tileIndex / width;
    // The search covers a square of 7 by 7 tiles from the top left, and the first match wins. On a
    // map 36 wide, index 36 is column 0 of row 1; one column to the left would be index 35, the
    // far end of row 0.
    for ( int32_t dy = -3; dy <= 3; ++dy ) {
        const int32_t y = tileY + dy;
        if ( y < 0 || y >= height ) {
            continue;
        }
        for ( int32_t dx = -3; dx <= 3; ++dx ) {
            const int32_t x = tileX + dx;
            if ( x < 0 || x >= width ) {
                continue;
            }
            const Tiles & other = world.GetTiles( y * width + x );
            // The uid alone is not enough, since the other parts of the same object share it; the
            // base code tells the main tile from them.
            if ( std::find( uids.begin(), uids.end(), other._uniq ) != uids.end() && other.GetObject( false ) == base ) {
                return other._tileIndex;
            }
        }
    }
    return -1;
}

const char * Maps::Ground::String( const int ground )
{
    switch ( ground ) {
        case DESERT:
            return Translation::gettext( "Desert" );
        case SNOW:
            return Translation::gettext( "Snow" );
        case SWAMP:
            return Translation::gettext( "Swamp" );
        case WASTELAND:
            return Translation::gettext( "Wasteland" );
        case BEACH:
            return Translation::gettext( "Beach" );
        case LAVA:
            return Translation::gettext( "Lava" );
        case DIRT:
            return Translation::gettext( "Dirt" );
        case GRASS:
            return Translation::gettext( "Grass" );
        case OCEAN:
            return Translation::gettext( "Ocean" );
        default:
            // Also the result for a mask of several grounds, as each case matches one single
            // value.
            return "Unknown";
    }
}

// Returns the cost of the ground with 100 as its floor: a skill removes the extra cost of rough
// ground but never makes it cheaper than plain ground. Swamp goes 175, 150, 125, 100. A level
// outside 0 to 3 counts as 0, which also keeps the array index in range.
int Maps::Ground::GetPenalty( const Tiles & tile, const int pathfindingLevel )
{
    // Rows: none, basic, advanced, expert.
    const int level = ( pathfindingLevel >= 0 && pathfindingLevel <= 3 ) ? pathfindingLevel : 0;
    switch ( tile.GetGround() ) {
        case DESERT: {
            constexpr int penalty[4] = { 200, 175, 150, 100 };
            return penalty[level];
        }
        case SNOW: {
            constexpr int penalty[4] = { 150, 125, 100, 100 };
            return penalty[level];
        }
        case SWAMP: {
            constexpr int penalty[4] = { 175, 150, 125, 100 };
            return penalty[level];
        }
        case WASTELAND:
        case BEACH:
            // The first skill level already removes the whole surcharge, so the higher ones add
            // nothing here.
            return level == 0 ? 125 : 100;
        default:
            return 100;
    }
}
