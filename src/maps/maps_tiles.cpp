/*
 * Turns map records into tiles, answers questions about what lies on them, and saves and loads
 * them. A tile keeps one main sprite in its own fields and the rest in two addon lists. Record
 * fields are set first, then the sprites of the record and of its addon chain are pushed, and
 * AddonsSort finally picks the main sprite from the level-1 candidates. The constructor runs that
 * whole sequence, whereas Init stops before the chain and the sort, which are left to the caller.
 * Changes to objects, heroes and fog are passed on to the global world.
 */
#include "maps_tiles.h"

#include <algorithm>
#include <sstream>

#include "color.h"
#include "direction.h"
#include "ground.h"
#include "heroes.h"
#include "maps.h"
#include "serialize.h"
#include "world.h"

namespace {
    // Every side and the centre: a free tile.
    constexpr uint16_t allDirectionsMask = 511;

    // Tileset 0 or index 255 marks an empty slot, the same pair that setRecordFields and
    // resetObjectSprite store for a tile without a main sprite.
    bool isValidSprite( const uint8_t tileset, const uint8_t index )
    {
        return tileset != 0 && index != 255;
    }

    // A road sprite of the town sheets is one of three columns of their 64-wide
    // blocks; "ROAD.ICN" has a handful of verges among its first sprites.
    bool isRoadSprite( const uint8_t tileset, const uint8_t index )
    {
        switch ( MP2::GetICNObject( tileset ) ) {
            case ICN::OBJNTOWN:
            case ICN::OBJNTWRD: {
                // The mask 207 clears the bits worth 16 and 32, so four rows of a 64-wide block
                // fold onto one column. Index 93 becomes 77 and is a road, as are 77, 109 and 125;
                // index 94 becomes 78 and is not. Indexes from 192 up keep both high bits and
                // match none of the three values.
                const int column = index & 207;
                return column == 13 || column == 77 || column == 141;
            }
            case ICN::ROAD:
                switch ( index ) {
                    case 1:
                    case 8:
                    case 10:
                    case 11:
                    case 15:
                    case 22:
                    case 23:
                    case 24:
                    case 25:
                    case 27:
                        return false;
                    default:
                        return true;
                }
            default:
                return false;
        }
    }

    std::string paddedLine( const std::string & label, const std::string & value )
    {
        std::string line = label;
        // The test matters because resize would cut a longer label. "uniq" gets 12 spaces, so the
        // colons line up.
        if ( line.size() < 16 ) {
            line.resize( 16, ' ' );
        }
        return line + ": " + value + '\n';
    }

    // 7 bytes per addon: a count that the remaining bytes cannot hold is damage.
    bool readTileAddons( StreamBase & stream, Maps::Addons & addons )
    {
        uint32_t count = 0;
        stream >> count;
        // The check comes before the resize, so a damaged count cannot trigger a huge allocation.
        // With 20 bytes left at most 2 addons fit, and a count of 3 is refused. Setting the fail
        // state lets the caller of the tile's stream operator see the damage too.
        if ( stream.fail() || count > stream.sizeg() / 7 ) {
            stream.setfail( true );
            addons.clear();
            return false;
        }

        addons.resize( count );
        for ( Maps::TilesAddon & addon : addons ) {
            stream >> addon;
        }
        return !stream.fail();
    }

    void writeTileAddons( StreamBase & stream, const Maps::Addons & addons )
    {
        // The 32-bit count goes first because readTileAddons needs it to size the list; an empty
        // list is just a zero count.
        stream.put32( static_cast<uint32_t>( addons.size() ) );
        for ( const Maps::TilesAddon & addon : addons ) {
            stream << addon;
        }
    }
} // namespace

bool Maps::TilesAddon::isRoad() const
{
    return isRoadSprite( tileset, index );
}

bool Maps::TilesAddon::isShadow() const
{
    return Tiles::isShadowSprite( tileset, index );
}

bool Maps::TilesAddon::isResource( const TilesAddon & addon )
{
    // Even indexes of the sheet do not count as a resource, so a caller searching a tile's addons
    // skips them.
    return MP2::GetICNObject( addon.tileset ) == ICN::OBJNRSRC && ( addon.index % 2 ) != 0;
}

bool Maps::TilesAddon::isArtifact( const TilesAddon & addon )
{
    // The first index accepted is 17: 15 is odd but too low, and 18 is high enough but even.
    return MP2::GetICNObject( addon.tileset ) == ICN::OBJNARTI && addon.index > 16 && ( addon.index % 2 ) != 0;
}

bool Maps::TilesAddon::isFlag32( const TilesAddon & addon )
{
    return MP2::GetICNObject( addon.tileset ) == ICN::FLAG32;
}

std::string Maps::TilesAddon::String( const int lvl ) const
{
    std::string out = "----------------" + std::to_string( lvl ) + "--------\n";
    out += paddedLine( "uniq", std::to_string( uniq ) );
    out += paddedLine( "tileset", std::to_string( tileset ) + ", (" + ICN::GetString( MP2::GetICNObject( tileset ) ) + ")" );
    out += paddedLine( "index", std::to_string( index ) );
    // Prints the whole stored byte and then its low two bits, the part that a tile keeps as its
    // level: a byte of 6 shows as "6, (2)".
    out += paddedLine( "level", std::to_string( level ) + ", (" + std::to_string( level % 4 ) + ")" );
    out += paddedLine( "shadow", isShadow() ? "true" : "false" );
    return out;
}

void Maps::Addons::Remove( const uint32_t uid )
{
    // Drops all addons with this uid and keeps the others in their sorted order. An unknown uid
    // changes nothing. Erasing invalidates pointers obtained from FindAddonLevel1 or
    // FindAddonLevel2 to the erased addons and those after them.
    erase( std::remove_if( begin(), end(), [uid]( const TilesAddon & addon ) { return addon.uniq == uid; } ), end() );
}

Maps::Tiles::Tiles( const int32_t index, const MP2::mp2tile_t & mp2, const std::vector<MP2::mp2addon_t> & chain )
{
    // Must come first: the counting below reads the level and the main sprite that this call sets.
    setRecordFields( index, mp2 );

    // Room for every sprite at once, the main one that the sort puts among the level-1 addons included.
    size_t level1 =
        ( hasMainSprite() ? 1 : 0 ) + ( isRecordSpriteDecoration( mp2 ) && isValidSprite( mp2.level1Tileset, mp2.level1Index ) ? 1 : 0 );
    size_t level2 = isValidSprite( mp2.level2Tileset, mp2.level2Index ) ? 1 : 0;
    for ( const MP2::mp2addon_t & addon : chain ) {
        level1 += isValidSprite( addon.level1Tileset, addon.level1Index ) ? 1 : 0;
        level2 += isValidSprite( addon.level2Tileset, addon.level2Index ) ? 1 : 0;
    }
    // AddonsSort inserts the main sprite at the front before it removes the winner, so the list is
    // briefly one longer than it ends up. The counts must follow the same conditions as the push
    // methods, or the vectors would reallocate or hold spare memory.
    _addonsLevel1.reserve( level1 );
    _addonsLevel2.reserve( level2 );

    pushRecordSprites( mp2 );
    for ( const MP2::mp2addon_t & addon : chain ) {
        AddonsPushLevel1( addon );
        AddonsPushLevel2( addon );
    }
    // Runs after the last push, since the choice of the main sprite has to see all candidates.
    AddonsSort();
}

// Reuses an existing tile and, unlike the constructor, informs the world of the change. The main
// sprite is provisional afterwards: the caller still has to push the addon chain and call
// AddonsSort.
void Maps::Tiles::Init( const int32_t index, const MP2::mp2tile_t & mp2 )
{
    setRecordFields( index, mp2 );
    world.resetPathfinder();
    world.updateTileFog( *this );
    // Without clearing, the sprites of the previous record would stay and compete in the next
    // sort.
    _addonsLevel1.clear();
    _addonsLevel2.clear();
    pushRecordSprites( mp2 );
}

void Maps::Tiles::setRecordFields( const int32_t index, const MP2::mp2tile_t & mp2 )
{
    _passable = allDirectionsMask;
    // The low two bits are the level, while the full byte is kept in _quantity1: a byte of 0x16
    // gives level 2.
    _level = mp2.quantity1 & 0x03;
    _quantity1 = mp2.quantity1;
    _quantity2 = mp2.quantity2;
    _quantity3 = 0;
    _fogColors = Color::ALL;
    _packedTileSprite = PackTileSpriteIndex( mp2.groundSprite, mp2.flipFlags );
    _tileIndex = index;
    _mp2Object = static_cast<MP2::MapObjectType>( mp2.objectType );
    // Zero means no hero, because hero ids are stored plus one.
    _heroId = 0;
    _region = 0;
    _uniq = 0;
    _objectTileset = 0;
    _objectIndex = 255;
    _roadFlag = ( mp2.level1Tileset & 0x02 ) != 0 && MP2::GetICNObject( mp2.level1Tileset ) == ICN::ROAD;

    // A decoration leaves the main slot empty here, and pushRecordSprites puts it among the addons
    // instead. Both use the same test, so the sprite ends up in one place and is not lost or
    // doubled.
    if ( !isRecordSpriteDecoration( mp2 ) ) {
        _objectTileset = mp2.level1Tileset;
        _objectIndex = mp2.level1Index;
        _uniq = mp2.level1Uid;
    }
}

// Reads the level from the tile, not from the record, so setRecordFields must have stored it for
// this same record before. Without an object code, a quantity1 of 0x06 gives level 2 and counts as
// decoration; 0x05 gives level 1 and becomes the main sprite.
bool Maps::Tiles::isRecordSpriteDecoration( const MP2::mp2tile_t & mp2 ) const
{
    // A sprite of the upper layer on a tile without an object code is decoration: it
    // waits among the addons until the sort picks the main object.
    return mp2.objectType == MP2::OBJ_NONE && ( _level & 0x02 ) != 0;
}

void Maps::Tiles::pushRecordSprites( const MP2::mp2tile_t & mp2 )
{
    if ( isRecordSpriteDecoration( mp2 ) ) {
        AddonsPushLevel1( mp2 );
    }
    // Level-2 sprites never compete to be the main one, so they are pushed whatever the level-1
    // sprite is.
    AddonsPushLevel2( mp2 );
}

void Maps::Tiles::AddonsPushLevel1( const MP2::mp2tile_t & mp2 )
{
    if ( isValidSprite( mp2.level1Tileset, mp2.level1Index ) ) {
        _addonsLevel1.emplace_back( mp2.quantity1, mp2.level1Uid, mp2.level1Tileset, mp2.level1Index );
    }
    // Separate from the validity test above, so the record can mark the tile as a road even if its
    // index is 255 and no addon is added.
    if ( ( mp2.level1Tileset & 0x02 ) != 0 && MP2::GetICNObject( mp2.level1Tileset ) == ICN::ROAD ) {
        _roadFlag = true;
    }
}

void Maps::Tiles::AddonsPushLevel2( const MP2::mp2tile_t & mp2 )
{
    if ( isValidSprite( mp2.level2Tileset, mp2.level2Index ) ) {
        _addonsLevel2.emplace_back( mp2.quantity1, mp2.level2Uid, mp2.level2Tileset, mp2.level2Index );
    }
}

// Leaves the road flag alone; a road that arrives through the chain is found later by AddonsSort.
void Maps::Tiles::AddonsPushLevel1( const MP2::mp2addon_t & mp2 )
{
    if ( isValidSprite( mp2.level1Tileset, mp2.level1Index ) ) {
        _addonsLevel1.emplace_back( mp2.quantity, mp2.level1Uid, mp2.level1Tileset, mp2.level1Index );
    }
}

void Maps::Tiles::AddonsPushLevel2( const MP2::mp2addon_t & mp2 )
{
    if ( isValidSprite( mp2.level2Tileset, mp2.level2Index ) ) {
        _addonsLevel2.emplace_back( mp2.quantity, mp2.level2Uid, mp2.level2Tileset, mp2.level2Index );
    }
}

void Maps::Tiles::AddonsPushLevel1( const TilesAddon & addon )
{
    // Stores the addon as given, without the validity test of the other overloads.
    _addonsLevel1.push_back( addon );
}

void Maps::Tiles::AddonsSort()
{
    // The main sprite takes part in the sort like any addon. At the front it loses to later
    // sprites of equal rank, so a repeated call may exchange it for one of them; sort once after
    // all the pushes.
    if ( hasMainSprite() ) {
        _addonsLevel1.insert( _addonsLevel1.begin(), TilesAddon( _level, _uniq, _objectTileset, _objectIndex ) );
    }

    if ( !_roadFlag ) {
        // Runs while the main sprite is still in the list, so a road there counts as well. The
        // flag is only raised here, not cleared.
        _roadFlag = std::any_of( _addonsLevel1.begin(), _addonsLevel1.end(), []( const TilesAddon & addon ) { return addon.isRoad(); } );
    }

    // A tile holds a few sprites: an insertion sort keeps equals in their order, as a stable sort does, without
    // the buffer that a stable sort takes from the heap on every call.
    if ( _addonsLevel1.size() <= 16 ) {
        for ( size_t i = 1; i < _addonsLevel1.size(); ++i ) {
            // A copy, since the shifting below overwrites slot i.
            const TilesAddon addon = _addonsLevel1[i];
            size_t j = i;
            // Stops at the first element that the new one does not precede. Equal elements are
            // therefore not passed, which keeps their order.
            for ( ; j > 0 && TilesAddon::PredicateSortRules1( addon, _addonsLevel1[j - 1] ); --j ) {
                _addonsLevel1[j] = _addonsLevel1[j - 1];
            }
            _addonsLevel1[j] = addon;
        }
    }
    else {
        std::stable_sort( _addonsLevel1.begin(), _addonsLevel1.end(), TilesAddon::PredicateSortRules1 );
    }

    // The lowest layer, the latest of equals, is the object the tile reports.
    if ( !_addonsLevel1.empty() ) {
        // A reference into the list: its fields have to be copied before pop_back destroys the
        // element. If the list is empty the tile keeps the empty main slot it had.
        const TilesAddon & lowest = _addonsLevel1.back();
        _uniq = lowest.uniq;
        _objectTileset = lowest.tileset;
        _objectIndex = lowest.index;
        _level = lowest.level & 0x03;
        _addonsLevel1.pop_back();
    }
}

norvane::Point Maps::Tiles::GetCenter() const
{
    return Maps::GetPoint( _tileIndex );
}

MP2::MapObjectType Maps::Tiles::GetObject( const bool ignoreObjectUnderHero ) const
{
    // With the flag set, a tile under a hero reports OBJ_HEROES itself. Otherwise the object the
    // hero stands on is returned, or OBJ_NONE if the hero cannot be found.
    if ( ignoreObjectUnderHero || _mp2Object != MP2::OBJ_HEROES ) {
        return _mp2Object;
    }

    const Heroes * hero = GetHeroes();
    return hero != nullptr ? hero->GetMapsObject() : MP2::OBJ_NONE;
}

void Maps::Tiles::SetObject( const MP2::MapObjectType object )
{
    _mp2Object = object;
    world.resetPathfinder();
}

Heroes * Maps::Tiles::GetHeroes() const
{
    // Both conditions are needed: the id is stored plus one, so a zero would ask the world for
    // hero -1.
    if ( _mp2Object != MP2::OBJ_HEROES || _heroId == 0 ) {
        return nullptr;
    }
    return world.GetHeroes( _heroId - 1 );
}

void Maps::Tiles::SetHeroes( Heroes * hero )
{
    if ( hero != nullptr ) {
        // The covered object is handed to the hero before the tile's own code is overwritten, as
        // it is kept nowhere else. The tile must not hold a hero yet, or OBJ_HEROES would be saved
        // as the covered object.
        hero->SetMapsObject( _mp2Object );
        _heroId = static_cast<uint8_t>( hero->GetID() + 1 );
        _mp2Object = MP2::OBJ_HEROES;
        world.resetPathfinder();
        return;
    }

    // Looks up the hero while _heroId is still set; it is zeroed last for that reason. The covered
    // object then moves back from the hero to the tile.
    Heroes * standing = GetHeroes();
    if ( standing != nullptr ) {
        _mp2Object = standing->GetMapsObject();
        standing->SetMapsObject( MP2::OBJ_NONE );
        world.resetPathfinder();
    }
    else {
        setAsEmpty();
    }
    _heroId = 0;
}

void Maps::Tiles::resetObjectSprite()
{
    _objectTileset = 0;
    _objectIndex = 255;
}

const Maps::TilesAddon * Maps::Tiles::FindAddonLevel1( const uint32_t uid ) const
{
    const auto found =
        std::find_if( _addonsLevel1.begin(), _addonsLevel1.end(), [uid]( const TilesAddon & addon ) { return addon.uniq == uid; } );
    // The pointer refers to an element of the list and lasts until the list changes. The main
    // sprite is not in the list, so its uid is found only if an addon shares it.
    return found == _addonsLevel1.end() ? nullptr : &*found;
}

const Maps::TilesAddon * Maps::Tiles::FindAddonLevel2( const uint32_t uid ) const
{
    const auto found =
        std::find_if( _addonsLevel2.begin(), _addonsLevel2.end(), [uid]( const TilesAddon & addon ) { return addon.uniq == uid; } );
    return found == _addonsLevel2.end() ? nullptr : &*found;
}

uint16_t Maps::Tiles::PackTileSpriteIndex( const uint16_t spriteIndex, const uint8_t shape )
{
    // The shape takes the top two bits and the sprite the low 14: sprite 262 with shape 1 packs to
    // 16384 + 262 = 16646. Higher bits of either value are dropped, so shape 4 ends up as 0.
    return static_cast<uint16_t>( ( shape << 14 ) | ( spriteIndex & 0x3FFF ) );
}

void Maps::Tiles::SetTile( const uint16_t spriteIndex, const uint8_t shape )
{
    _packedTileSprite = PackTileSpriteIndex( spriteIndex, shape );
}

int Maps::Tiles::GetGround() const
{
    // The limits are exclusive and tested in rising order, each relying on the ones before: 29 is
    // ocean, 30 is grass, and everything from 415 up is beach.
    const uint16_t index = TileSpriteIndex();
    if ( index < 30 ) {
        return Ground::OCEAN;
    }
    if ( index < 92 ) {
        return Ground::GRASS;
    }
    if ( index < 146 ) {
        return Ground::SNOW;
    }
    if ( index < 208 ) {
        return Ground::SWAMP;
    }
    if ( index < 262 ) {
        return Ground::LAVA;
    }
    if ( index < 321 ) {
        return Ground::DESERT;
    }
    if ( index < 361 ) {
        return Ground::DIRT;
    }
    if ( index < 415 ) {
        return Ground::WASTELAND;
    }
    return Ground::BEACH;
}

// Looks at the main sprite and the level-1 addons; level 2 is not searched.
bool Maps::Tiles::isStream() const
{
    const auto isStreamSprite = []( const uint8_t tileset, const uint8_t index ) {
        const int icn = MP2::GetICNObject( tileset );
        return icn == ICN::STREAM || ( icn == ICN::OBJNMUL2 && index <= 13 );
    };

    if ( isStreamSprite( _objectTileset, _objectIndex ) ) {
        return true;
    }
    return std::any_of( _addonsLevel1.begin(), _addonsLevel1.end(),
                        [&isStreamSprite]( const TilesAddon & addon ) { return isStreamSprite( addon.tileset, addon.index ); } );
}

bool Maps::Tiles::isShadow() const
{
    // The check for a main sprite is needed because the addon test is true for an empty list;
    // without it the result would rest on an empty slot.
    return hasMainSprite() && isMainSpriteShadow() && allLevel1AddonsAreShadows();
}

bool Maps::Tiles::isClearGround() const
{
    if ( _mp2Object == MP2::OBJ_NONE || _mp2Object == MP2::OBJ_COAST ) {
        return true;
    }
    // With an object code present, a main sprite on level 0 or 1 makes the ground not clear. If
    // there is none, or it has the upper-layer bit, only an action object does.
    if ( !hasMainSprite() || ( _level & 0x02 ) != 0 ) {
        return !MP2::isActionObject( _mp2Object, isWater() );
    }
    return false;
}

bool Maps::Tiles::doesObjectExist( const uint32_t uid ) const
{
    // An upper-layer part does not prove that the object stands here, so it is ignored for the
    // main sprite and for the addons alike.
    if ( _uniq == uid && ( _level & 0x02 ) == 0 ) {
        return true;
    }
    return std::any_of( _addonsLevel1.begin(), _addonsLevel1.end(),
                        [uid]( const TilesAddon & addon ) { return addon.uniq == uid && !addon.isUpperLayer(); } );
}

void Maps::Tiles::UpdateRegion( const uint32_t id )
{
    // Impassable tiles get region 0 whatever id is passed, so _passable must be final before this
    // call.
    _region = _passable != 0 ? id : 0;
}

void Maps::Tiles::ClearFog( const int colors )
{
    // Clears the given colour bits and keeps the rest: fog 0111 with colours 0010 leaves 0101. The
    // world is told afterwards so that it reads the new value.
    _fogColors = static_cast<uint8_t>( _fogColors & ~colors );
    world.updateTileFog( *this );
}

bool Maps::Tiles::allLevel1AddonsAreShadows() const
{
    return std::all_of( _addonsLevel1.begin(), _addonsLevel1.end(), []( const TilesAddon & addon ) { return addon.isShadow(); } );
}

bool Maps::Tiles::isMainSpriteShadow() const
{
    return isShadowSprite( _objectTileset, _objectIndex );
}

const Maps::Tiles * Maps::Tiles::getNeighbour( const int direction ) const
{
    // At the map edge there is no neighbour, so the direction is checked before an index is
    // computed from it; callers must handle null.
    if ( !Maps::isValidDirection( _tileIndex, direction ) ) {
        return nullptr;
    }
    return &world.GetTiles( Maps::GetDirectionIndex( _tileIndex, direction ) );
}

Maps::Tiles * Maps::Tiles::getNeighbour( const int direction )
{
    if ( !Maps::isValidDirection( _tileIndex, direction ) ) {
        return nullptr;
    }
    return &world.GetTiles( Maps::GetDirectionIndex( _tileIndex, direction ) );
}

std::string Maps::Tiles::String() const
{
    const norvane::Point center = GetCenter();
    std::string out = "----------------:--------\n";
    out += paddedLine( "Tile index",
                       std::to_string( _tileIndex ) + ", point: (" + std::to_string( center.x ) + ", " + std::to_string( center.y ) + ")" );
    out += paddedLine( "uniq", std::to_string( _uniq ) );
    out += paddedLine( "mp2 object", std::to_string( _mp2Object ) + ", (" + MP2::StringObject( _mp2Object, 1 ) + ")" );
    out += paddedLine( "tileset", std::to_string( _objectTileset ) + ", (" + ICN::GetString( MP2::GetICNObject( _objectTileset ) ) + ")" );
    out += paddedLine( "object index", std::to_string( _objectIndex ) + ", (animated: " + std::to_string( hasSpriteAnimation() ) + ")" );
    out += paddedLine( "level", std::to_string( _level ) );
    out += paddedLine( "region", std::to_string( _region ) );
    out += paddedLine( "ground", std::string( Ground::String( GetGround() ) ) + ", (isRoad: " + std::to_string( _roadFlag ) + ")" );
    out += paddedLine( "shadow", isShadow() ? "true" : "false" );
    out += paddedLine( "passable", Direction::String( _passable ) );
    out += paddedLine( "quantity 1", std::to_string( _quantity1 ) );
    out += paddedLine( "quantity 2", std::to_string( _quantity2 ) );
    out += paddedLine( "quantity 3", std::to_string( _quantity3 ) );

    for ( const TilesAddon & addon : _addonsLevel1 ) {
        out += addon.String( 1 );
    }
    for ( const TilesAddon & addon : _addonsLevel2 ) {
        out += addon.String( 2 );
    }

    // Asks for the object under a hero, so the details below describe the monster, dwelling or
    // captured object even while a hero stands on it.
    const MP2::MapObjectType object = GetObject( false );
    if ( object == MP2::OBJ_MONSTER || MP2::isMonsterDwelling( object ) ) {
        out += paddedLine( "count", std::to_string( MonsterCount() ) );
    }
    else if ( MP2::isCaptureObject( object ) ) {
        out += paddedLine( "color", Color::String( world.ColorCapturedObject( _tileIndex ) ) );
        const auto & records = world.GetCapturedObjects().records();
        // Uses find because a capturable object may have no record yet, and printing a tile should
        // not create one.
        const auto found = records.find( _tileIndex );
        if ( found != records.end() && found->second.GetTroop().isValid() ) {
            const Troop & guards = found->second.GetTroop();
            out += paddedLine( "guards", std::to_string( guards.GetCount() ) + " of " + std::to_string( guards.GetID() ) );
        }
    }

    const std::vector<int32_t> guards = Maps::getMonstersProtectingTile( _tileIndex );
    if ( !guards.empty() ) {
        std::string list;
        for ( const int32_t index : guards ) {
            list += std::to_string( index ) + ' ';
        }
        out += paddedLine( "protection", list );
    }
    out += "----------------:--------\n";
    return out;
}

StreamBase & Maps::operator<<( StreamBase & stream, const TilesAddon & addon )
{
    // The field order is part of the save format and must match the reading operator. The fields
    // add up to the 7 bytes that readTileAddons divides by, so a new field changes that number
    // too.
    return stream << addon.level << addon.uniq << addon.tileset << addon.index;
}

StreamBase & Maps::operator>>( StreamBase & stream, TilesAddon & addon )
{
    return stream >> addon.level >> addon.uniq >> addon.tileset >> addon.index;
}

StreamBase & Maps::operator<<( StreamBase & stream, const Tiles & tile )
{
    // The region is not saved, so it has to be assigned again through UpdateRegion after loading.
    // The object code is written as one byte, and _level follows the two addon lists; the reading
    // operator must keep this exact order.
    stream << tile._tileIndex << tile._packedTileSprite << tile._passable << tile._uniq << tile._objectTileset << tile._objectIndex
           << static_cast<uint8_t>( tile._mp2Object ) << tile._fogColors << tile._quantity1 << tile._quantity2 << tile._quantity3
           << tile._heroId << tile._roadFlag;
    writeTileAddons( stream, tile._addonsLevel1 );
    writeTileAddons( stream, tile._addonsLevel2 );
    return stream << tile._level;
}

StreamBase & Maps::operator>>( StreamBase & stream, Tiles & tile )
{
    // Read into a byte first, matching the width written, and converted to the enum afterwards.
    uint8_t object = 0;
    stream >> tile._tileIndex >> tile._packedTileSprite >> tile._passable >> tile._uniq >> tile._objectTileset >> tile._objectIndex >>
        object >> tile._fogColors >> tile._quantity1 >> tile._quantity2 >> tile._quantity3 >> tile._heroId >> tile._roadFlag;
    tile._mp2Object = static_cast<MP2::MapObjectType>( object );

    // If the first list fails the second is not read, and _level keeps its old value. The caller
    // learns of it from the stream's fail state, and the tile is then only partly filled.
    if ( !readTileAddons( stream, tile._addonsLevel1 ) || !readTileAddons( stream, tile._addonsLevel2 ) ) {
        return stream;
    }
    return stream >> tile._level;
}
