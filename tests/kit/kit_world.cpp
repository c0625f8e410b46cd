/*
 * Turns map records into a running world, and reads that world back as save bytes or as a list of
 * broken rules. The WorldBuilder setters fill only the builder's own tile and addon vectors;
 * nothing reaches the global world until build copies them in. The placing helpers and the checks
 * work directly on that global world, so a map must exist before they are called. The checks
 * change nothing and return one text per broken rule, and checkWorldInvariants joins the lists of
 * all the others to its own findings.
 */
#include "kit_world.h"

#include <algorithm>
#include <stdexcept>

#include "castle.h"
#include "color.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_bytes.h"
#include "kit_hero.h"
#include "kit_kingdom_records.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "players.h"
#include "serialize.h"
#include "settings.h"
#include "world.h"

// Written field by field, so neither struct padding nor the byte order of the machine reaches the
// result: 2 + 8 + 2 + 4 + 4 gives the 20 bytes of a stored tile.
std::vector<uint8_t> kit::mp2TileBytes( const MP2::mp2tile_t & tile )
{
    std::vector<uint8_t> bytes;
    appendLE16( bytes, tile.groundSprite );
    bytes.insert( bytes.end(), { tile.level1Tileset, tile.level1Index, tile.quantity1, tile.quantity2, tile.level2Tileset, tile.level2Index,
                                 tile.flipFlags, tile.objectType } );
    appendLE16( bytes, tile.nextAddon );
    appendLE32( bytes, tile.level1Uid );
    appendLE32( bytes, tile.level2Uid );
    return bytes;
}

// The same approach for an addon: 2 + 5 + 4 + 4 gives 15 bytes.
std::vector<uint8_t> kit::mp2AddonBytes( const MP2::mp2addon_t & addon )
{
    std::vector<uint8_t> bytes;
    appendLE16( bytes, addon.nextAddon );
    // A level-1 tileset of 0x40 is stored as 0x20. The halving drops the lowest bit, so an odd
    // value would not survive a round trip.
    bytes.insert( bytes.end(), { static_cast<uint8_t>( addon.level1Tileset / 2 ), addon.level1Index, addon.quantity, addon.level2Tileset,
                                 addon.level2Index } );
    appendLE32( bytes, addon.level1Uid );
    appendLE32( bytes, addon.level2Uid );
    return bytes;
}

// A reverse lookup by trial: multiples of four from 4 to 252 are put through GetICNObject and the
// first match wins. Zero can mean "not found" because the search starts at 4.
uint8_t kit::tilesetOf( const ICN::IcnId icn )
{
    // The counter is an int because a uint8_t would wrap from 252 back to 0 and the loop would
    // never end.
    for ( int tileset = 4; tileset < 256; tileset += 4 ) {
        if ( MP2::GetICNObject( static_cast<uint8_t>( tileset ) ) == icn ) {
            return static_cast<uint8_t>( tileset );
        }
    }
    return 0;
}

// The addon list starts with one blank record, so the first real addon gets number 1 and number 0
// stays free to end a chain. Both sides are widened before the multiplication, so the tile count
// is computed in size_t.
kit::WorldBuilder::WorldBuilder( const int32_t width, const int32_t height, const uint16_t groundSprite )
    : _width( width ), _height( height ), _tiles( static_cast<size_t>( width ) * static_cast<size_t>( height ) ), _addons( 1 )
{
    for ( MP2::mp2tile_t & tile : _tiles ) {
        tile.groundSprite = groundSprite;
    }
}

// Like the other setters it goes through record, whose at() throws std::out_of_range for an index
// outside the map; a negative index turns into a huge one by the cast and throws too.
kit::WorldBuilder & kit::WorldBuilder::ground( const int32_t index, const uint16_t groundSprite )
{
    record( index ).groundSprite = groundSprite;
    return *this;
}

// Sets only the object code. A sprite for the object has to be placed separately, in either order.
kit::WorldBuilder & kit::WorldBuilder::object( const int32_t index, const MP2::MapObjectType code )
{
    record( index ).objectType = code;
    return *this;
}

// The two low bits of quantity1 given here are dropped in favour of those already stored: 0x0B on
// a tile whose layer bits are 2 becomes 0x08 | 2 = 0x0A. As spriteByTileset in turn keeps the
// upper six bits, the two can be called in either order.
kit::WorldBuilder & kit::WorldBuilder::quantities( const int32_t index, const uint8_t quantity1, const uint8_t quantity2 )
{
    MP2::mp2tile_t & tile = record( index );
    // The layer bits of the tile's own sprite share the first byte.
    tile.quantity1 = static_cast<uint8_t>( ( quantity1 & ~3 ) | ( tile.quantity1 & 3 ) );
    tile.quantity2 = quantity2;
    return *this;
}

// The sheet is looked up before the tile is touched, so a failed call leaves the builder
// unchanged. Zero has to be refused because spriteByTileset reads a zero tileset as a free slot.
kit::WorldBuilder & kit::WorldBuilder::sprite( const int32_t index, const ICN::IcnId icn, const uint8_t spriteIndex, const uint32_t uid,
                                               const uint8_t layer, const bool level2 )
{
    const uint8_t tileset = tilesetOf( icn );
    if ( tileset == 0 ) {
        throw std::invalid_argument( "no tileset byte names this sheet" );
    }
    return spriteByTileset( index, tileset, spriteIndex, uid, layer, level2 );
}

// A zero tileset marks the tile's own slot of a layer as free. The first sprite of each layer
// fills that slot and returns early; later ones fall through to a new addon record. Tileset 0 must
// not be passed, since the slot would still look free and the next sprite would overwrite it.
kit::WorldBuilder & kit::WorldBuilder::spriteByTileset( const int32_t index, const uint8_t tileset, const uint8_t spriteIndex,
                                                        const uint32_t uid, const uint8_t layer, const bool level2 )
{
    MP2::mp2tile_t & tile = record( index );
    if ( !level2 && tile.level1Tileset == 0 ) {
        tile.level1Tileset = tileset;
        tile.level1Index = spriteIndex;
        tile.level1Uid = uid;
        // Replaces the layer bits and keeps the upper six: quantity1 0x14 with layer 1 becomes
        // 0x15.
        tile.quantity1 = static_cast<uint8_t>( ( tile.quantity1 & ~3 ) | ( layer & 3 ) );
        return *this;
    }
    if ( level2 && tile.level2Tileset == 0 ) {
        // The layer argument is not stored here, because the layer bits in quantity1 belong to the
        // level-1 sprite.
        tile.level2Tileset = tileset;
        tile.level2Index = spriteIndex;
        tile.level2Uid = uid;
        return *this;
    }

    // An addon made here carries one sprite, and the fields of the other layer keep their
    // defaults. An extra level-1 sprite and an extra level-2 sprite on one tile therefore take two
    // records.
    MP2::mp2addon_t addon;
    addon.quantity = layer;
    if ( level2 ) {
        addon.level2Tileset = tileset;
        addon.level2Index = spriteIndex;
        addon.level2Uid = uid;
    }
    else {
        addon.level1Tileset = tileset;
        addon.level1Index = spriteIndex;
        addon.level1Uid = uid;
    }

    // Appended at the end of the tile's chain, so that sprites keep the order placed.
    const uint16_t number = static_cast<uint16_t>( _addons.size() );
    // The number was taken before this push, so it is the index the new record gets. The push may
    // move the addon records, but the tile reference stays valid because it points into _tiles.
    _addons.push_back( addon );
    if ( tile.nextAddon == 0 ) {
        tile.nextAddon = number;
    }
    else {
        // Follows the links to the record whose nextAddon is 0. For a tile with addons 1 and 4, a
        // new record 6 is linked from 4, giving 1, 4, 6, even though other tiles own the numbers
        // between.
        uint16_t last = tile.nextAddon;
        while ( _addons[last].nextAddon != 0 ) {
            last = _addons[last].nextAddon;
        }
        _addons[last].nextAddon = number;
    }
    return *this;
}

// The builder is only read, so one builder can refill the world repeatedly, and changes made
// between two builds show up in the second. Whatever the world's tiles held before is replaced.
void kit::WorldBuilder::build() const
{
    // Has to come first: the tiles fetched below are those of the new map, and their number must
    // match _tiles.
    world.NewMaps( _width, _height );
    for ( int32_t index = 0; index < static_cast<int32_t>( _tiles.size() ); ++index ) {
        Maps::Tiles & tile = world.GetTiles( index );
        const MP2::mp2tile_t & mp2 = _tiles[static_cast<size_t>( index )];
        tile.Init( index, mp2 );
        // An addon does not say which layer it was made for, so each one is handed to both pushes.
        // The sort waits until the chain is finished, as it has to see all the sprites of the
        // tile.
        for ( uint16_t number = mp2.nextAddon; number != 0; number = _addons[number].nextAddon ) {
            tile.AddonsPushLevel1( _addons[number] );
            tile.AddonsPushLevel2( _addons[number] );
        }
        tile.AddonsSort();
    }
}

// Two full loops instead of one, so that every tile has its initial passability before the first
// update runs.
void kit::WorldBuilder::buildWithPassability() const
{
    build();
    for ( int32_t index = 0; index < world.getSize(); ++index ) {
        world.GetTiles( index ).setInitialPassability();
    }
    for ( int32_t index = 0; index < world.getSize(); ++index ) {
        world.GetTiles( index ).updatePassability();
    }
}

// ICN::UNKNOWN gives tileset 0, a tile without a main sprite. A sheet that no tileset byte names
// also ends up as 0 here, without the exception that WorldBuilder::sprite throws. The sort runs
// even though there are no addons, because it settles the tile's main object.
Maps::Tiles kit::objectTile( const int32_t index, const MP2::MapObjectType object, const ICN::IcnId icn, const uint8_t spriteIndex )
{
    MP2::mp2tile_t record;
    record.groundSprite = groundGrass;
    record.objectType = object;
    record.level1Tileset = icn == ICN::UNKNOWN ? 0 : tilesetOf( icn );
    record.level1Index = spriteIndex;
    Maps::Tiles tile;
    tile.Init( index, record );
    tile.AddonsSort();
    return tile;
}

// The tileset byte is fixed and not zero. If the record is stored in a WorldBuilder, the level-1
// slot counts as taken, and a further level-1 sprite on that tile goes into an addon.
MP2::mp2tile_t kit::objectRecord( const MP2::MapObjectType object, const uint8_t spriteIndex, const uint32_t uid, const uint16_t ground )
{
    MP2::mp2tile_t record;
    record.groundSprite = ground;
    record.objectType = static_cast<uint8_t>( object );
    record.level1Tileset = 0x40;
    record.level1Index = spriteIndex;
    record.level1Uid = uid;
    return record;
}

// Monster ids count from 1 and sprites from 0, so monster 1 shows sprite 0. An id of 0 would wrap
// to sprite 255.
Maps::Tiles kit::monsterTile( const int32_t index, const int monster )
{
    return objectTile( index, MP2::OBJ_MONSTER, ICN::MONS32, static_cast<uint8_t>( monster - 1 ) );
}

// The new hero belongs to the pool, so the caller must not delete the returned pointer. It stays
// usable until the pool drops the hero, which a second placeHero with the same id does.
Heroes * kit::placeHero( const int32_t index, const int id )
{
    HeroStub * hero = new HeroStub();
    hero->SetID( id );
    hero->SetCenter( Maps::GetPoint( index ) );
    // The pool keeps every hero at the position of its id: the stub takes that place.
    AllHeroes & pool = world.GetAllHeroes();
    if ( id >= 0 && static_cast<size_t>( id ) < pool.size() ) {
        // Any pointer kept to the former hero of this id is invalid from here on.
        delete pool[static_cast<size_t>( id )];
        pool[static_cast<size_t>( id )] = hero;
    }
    else {
        // An id outside the pool cannot take its own place. In an empty pool, hero 5 lands at
        // position 0, which checkHeroPoolInvariants then reports.
        pool.add( hero );
    }
    world.GetTiles( index ).SetHeroes( hero );
    return hero;
}

std::vector<uint8_t> kit::worldRecordBytes()
{
    StreamBuf stream;
    // Set before the world is written, because the byte order applies to values as they go into
    // the stream.
    stream.setbigendian( true );
    stream << world;
    return stream.getRaw();
}

// Init takes both colours as one bit mask and sets up the player list. It runs first because the
// later calls change single players of that list by colour.
void kit::setBlueHumanRedComputerPlayers()
{
    Settings::Get().GetPlayers().Init( Color::BLUE | Color::RED );
    Players::SetPlayerControl( Color::BLUE, CONTROL_HUMAN );
    Players::SetPlayerControl( Color::RED, CONTROL_AI );
    Players::SetPlayerInGame( Color::BLUE, true );
    Players::SetPlayerInGame( Color::RED, true );
}

// The treasury is emptied for every kingdom in the list, with or without a player, so call this
// before any starting funds are handed out.
void kit::resetKingdomsKeptByANewMap()
{
    const Heroes nobody;
    for ( Kingdom & kingdom : world.GetKingdoms() ) {
        kingdom.PuzzleMaps() = Puzzle();
        kingdom.SetLastBattleWinHero( nobody );
        // Taking away exactly what the kingdom holds brings each resource to zero.
        kingdom.OddFundsResource( kingdom.GetFunds() );
    }
}

std::vector<std::string> kit::checkWorldInvariants()
{
    std::vector<std::string> errors;
    // With a wrong tile count, converting between index and point means nothing, so this error is
    // returned alone and the checks below are skipped.
    if ( world.getSize() != world.w() * world.h() ) {
        errors.push_back( "the world holds " + std::to_string( world.getSize() ) + " tiles for its size" );
        return errors;
    }

    for ( int32_t index = 0; index < world.getSize(); ++index ) {
        const Maps::Tiles & tile = world.GetTiles( index );
        if ( tile.GetIndex() != index ) {
            errors.push_back( "tile " + std::to_string( index ) + " carries index " + std::to_string( tile.GetIndex() ) );
        }
        // This goes from the tile to its hero; checkHeroPlacementInvariants goes from the hero to
        // its tile. Both are needed, since either half of the link can break alone.
        if ( tile.GetObject() == MP2::OBJ_HEROES ) {
            const Heroes * hero = tile.GetHeroes();
            if ( hero == nullptr || hero->GetCenter() != Maps::GetPoint( index ) ) {
                errors.push_back( "hero tile " + std::to_string( index ) + " names no hero standing on it" );
            }
        }
    }

    for ( const auto & record : world.GetCapturedObjects().records() ) {
        if ( !Maps::isValidAbsIndex( record.first ) ) {
            errors.push_back( "captured object at " + std::to_string( record.first ) + " lies outside the map" );
        }
    }

    // The lists are joined without removing overlaps, so one fault can appear several times: a
    // coloured hero away from its tile is reported by the placement check and again by the check
    // of its kingdom.
    const std::vector<std::string> poolErrors = checkHeroPoolInvariants();
    errors.insert( errors.end(), poolErrors.begin(), poolErrors.end() );
    const std::vector<std::string> placeErrors = checkHeroPlacementInvariants();
    errors.insert( errors.end(), placeErrors.begin(), placeErrors.end() );
    const std::vector<std::string> townErrors = checkTownInvariants();
    errors.insert( errors.end(), townErrors.begin(), townErrors.end() );

    const std::vector<std::string> kingdomErrors = checkKingdomInvariants();
    errors.insert( errors.end(), kingdomErrors.begin(), kingdomErrors.end() );
    const std::vector<std::string> memberErrors = checkKingdomHeroInvariants();
    errors.insert( errors.end(), memberErrors.begin(), memberErrors.end() );
    const std::vector<std::string> ownerErrors = checkTownOwnerInvariants();
    errors.insert( errors.end(), ownerErrors.begin(), ownerErrors.end() );
    const std::vector<std::string> armyErrors = checkArmyInvariants();
    errors.insert( errors.end(), armyErrors.begin(), armyErrors.end() );
    return errors;
}

std::vector<std::string> kit::checkKingdomHeroInvariants()
{
    std::vector<std::string> errors;
    const Kingdoms & kingdoms = world.GetKingdoms();
    for ( size_t slot = 0; slot < kingdoms.size(); ++slot ) {
        const Kingdom & kingdom = *( kingdoms.begin() + static_cast<std::ptrdiff_t>( slot ) );
        const std::string name = "kingdom " + std::to_string( slot );
        for ( const Heroes * hero : kingdom.GetHeroes() ) {
            if ( hero == nullptr ) {
                continue;
            }
            const std::string heroName = name + " hero " + std::to_string( hero->GetID() );
            // By the colour the hero reports, as the other checks read it.
            if ( hero->isValid() && hero->GetColor() == Color::NONE && !hero->Modes( Heroes::IN_JAIL ) ) {
                errors.push_back( heroName + " is free" );
            }
            // A guardian stands above its town's entrance without marking that tile.
            if ( hero->Modes( Heroes::TOWN_GUARDIAN ) ) {
                // The skip stands after the colour test, so a guardian without a colour is still
                // reported as free.
                continue;
            }
            const int32_t index = hero->GetIndex();
            // The index is tested first, and the short circuit keeps an invalid one from reaching
            // GetTiles. Unlike the pool-wide placement check, this one also demands the hero
            // object code on the tile.
            if ( !Maps::isValidAbsIndex( index ) || world.GetTiles( index ).GetObject() != MP2::OBJ_HEROES ||
                 world.GetTiles( index ).GetHeroes() != hero ) {
                errors.push_back( heroName + " stands on tile " + std::to_string( index ) + ", which does not name it" );
            }
        }
    }
    return errors;
}

std::vector<std::string> kit::checkTownOwnerInvariants()
{
    std::vector<std::string> errors;
    for ( const auto & castle : world.GetAllCastles() ) {
        // A world put together by a unit test may give a town a colour whose kingdom is not
        // in play; a kingdom in play must list its towns.
        if ( castle == nullptr || castle->GetColor() == Color::NONE ||
             world.GetKingdom( castle->GetColor() ).GetColor() != castle->GetColor() ) {
            continue;
        }
        const auto & listed = world.GetKingdom( castle->GetColor() ).GetCastles();
        // Anything but one is an error, which catches a town missing from the list (0) as well as
        // one listed twice (2).
        if ( std::count( listed.begin(), listed.end(), castle.get() ) != 1 ) {
            errors.push_back( "town " + castle->GetName() + " of colour " + std::to_string( castle->GetColor() ) +
                              " is not listed once by its kingdom" );
        }
    }
    return errors;
}

std::vector<std::string> kit::checkArmyInvariants()
{
    std::vector<std::string> errors;
    const auto checkArmy = []( const Army & army, const std::string & owner, std::vector<std::string> & found ) {
        for ( size_t slot = 0; slot < army.Size(); ++slot ) {
            const Troop * troop = army.GetTroop( slot );
            // An empty slot has the unknown monster and is fine with a count of 0; only a slot
            // that names a real monster must hold creatures.
            if ( troop != nullptr && troop->GetID() != Monster::UNKNOWN && troop->GetCount() == 0 ) {
                found.push_back( owner + " holds monster " + std::to_string( troop->GetID() ) + " with 0 creatures in slot " +
                                 std::to_string( slot ) );
            }
        }
    };

    // Goes through the whole pool, so heroes without a colour are checked as well.
    for ( const Heroes * hero : world.GetAllHeroes() ) {
        if ( hero == nullptr ) {
            continue;
        }
        const std::string name = "hero " + std::to_string( hero->GetID() );
        checkArmy( hero->GetArmy(), name, errors );
        if ( hero->getAIRole() != 0 && hero->getAIRole() != 1 ) {
            errors.push_back( name + " has AI role " + std::to_string( hero->getAIRole() ) );
        }
    }
    for ( const auto & castle : world.GetAllCastles() ) {
        if ( castle != nullptr ) {
            checkArmy( castle->GetArmy(), "town " + castle->GetName(), errors );
        }
    }
    return errors;
}

// A missing hero is an error here, while the other checks skip null entries. Hero 5 at position 4
// is reported, because placeHero and others treat the id as the position.
std::vector<std::string> kit::checkHeroPoolInvariants()
{
    std::vector<std::string> errors;
    const AllHeroes & pool = world.GetAllHeroes();
    for ( size_t position = 0; position < pool.size(); ++position ) {
        const Heroes * hero = pool[position];
        if ( hero == nullptr ) {
            errors.push_back( "the pool has no hero at " + std::to_string( position ) );
        }
        // A record of the unknown hero may stand anywhere: nothing finds it by its id.
        else if ( hero->GetID() != static_cast<int>( position ) && hero->GetID() != Heroes::UNKNOWN ) {
            errors.push_back( "the pool holds hero " + std::to_string( hero->GetID() ) + " at " + std::to_string( position ) );
        }
    }
    return errors;
}

std::vector<std::string> kit::checkHeroPlacementInvariants()
{
    std::vector<std::string> errors;
    for ( const Heroes * hero : world.GetAllHeroes() ) {
        // A guardian stands above its town's entrance without marking that tile.
        if ( hero == nullptr || hero->GetColor() == 0 || !hero->isValid() || hero->Modes( Heroes::TOWN_GUARDIAN ) ) {
            continue;
        }
        const int32_t index = hero->GetIndex();
        // Only the hero named by the tile is compared. The index test comes first so that an
        // invalid index never reaches GetTiles.
        if ( !Maps::isValidAbsIndex( index ) || world.GetTiles( index ).GetHeroes() != hero ) {
            // Named like the other half of the link between a hero and its tile, so that a
            // check of a world whose heroes are not yet put on their tiles leaves both out.
            errors.push_back( "hero tile " + std::to_string( index ) + " does not name hero " + std::to_string( hero->GetID() ) +
                              " of colour " + std::to_string( hero->GetColor() ) + ", which stands on it" );
        }
    }
    return errors;
}

std::vector<std::string> kit::checkTownInvariants()
{
    std::vector<std::string> errors;
    for ( const auto & castle : world.GetAllCastles() ) {
        if ( castle == nullptr ) {
            errors.push_back( "the town list has an empty entry" );
            continue;
        }
        const norvane::Point & point = castle->GetCenter();
        const std::string name = "town " + castle->GetName() + " at " + std::to_string( point.x ) + "," + std::to_string( point.y );
        if ( !Maps::isValidAbsPoint( point.x, point.y ) ) {
            errors.push_back( name + " lies outside the map" );
            // Outside the map there is no tile to look the town up by, so the index test is
            // skipped.
            continue;
        }
        // Its entrance and the tile above it always lead to the town itself.
        const bool hasTileAbove = Maps::isValidAbsPoint( point.x, point.y - 1 );
        // A town in the top row has no tile above: at 3,0 the point 3,-1 is invalid, and only the
        // entrance is compared.
        if ( world.getCastle( point ) != castle.get() || ( hasTileAbove && world.getCastle( { point.x, point.y - 1 } ) != castle.get() ) ) {
            errors.push_back( name + " is not indexed to itself" );
        }
    }
    return errors;
}
