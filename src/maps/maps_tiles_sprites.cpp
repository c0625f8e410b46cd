// Sprite and code changes of map tiles: object codes fixed at load, random artifacts
// and resources given their sprites, owner flags, boats, removal of taken objects, the
// abandoned mine that becomes a mine, and the colour numbers read from sprites.
#include "maps_tiles.h"

#include <algorithm>
#include <array>

#include "artifact.h"
#include "color.h"
#include "direction.h"
#include "maps.h"
#include "maps_sprite_tables.h"
#include "race.h"
#include "resource.h"
#include "world.h"

namespace {
    // These are whole tileset bytes as a tile or addon stores them, not sheet numbers. The sheet
    // number is the byte shifted right by two, as ReplaceObjectSprite compares it, so 56 is sheet
    // 14 and 104 is sheet 26.
    constexpr uint8_t flagTileset = 56;
    constexpr uint8_t boatTileset = 27;
    constexpr uint8_t mtnGrasTileset = 128;
    constexpr uint8_t mtnDirtTileset = 104;

    struct BoatSprite
    {
        int direction;
        uint8_t index;
    };

    // The table is read both ways: setBoat looks up the index by direction and getBoatDirection
    // the direction by index. Directions and indexes must therefore both stay unique, or a boat
    // would read back a different heading from the one it was set with.
    constexpr std::array<BoatSprite, 8> boatSprites = { { { Direction::TOP, 0 },
                                                          { Direction::TOP_RIGHT, 9 },
                                                          { Direction::RIGHT, 18 },
                                                          { Direction::BOTTOM_RIGHT, 27 },
                                                          { Direction::BOTTOM, 36 },
                                                          { Direction::TOP_LEFT, 137 },
                                                          { Direction::LEFT, 146 },
                                                          { Direction::BOTTOM_LEFT, 155 } } };

    // Flags are indexed by colour: blue 0 to purple 5, anything else 6.
    uint8_t flagColorIndex( const int color )
    {
        return static_cast<uint8_t>( Color::GetIndex( color ) );
    }

    bool isSheet( const uint8_t tileset, const ICN::IcnId icn )
    {
        return MP2::GetICNObject( tileset ) == icn;
    }

    // The tests run from low to high and rely on that order: a single index that marks the action
    // tile is tested before the range that contains it. Index 70 gives the arena itself, while 69
    // and 71 fall through to its non-action part. Moving a range test above its single index would
    // make the action tile unreachable. Anything above 136 gives OBJ_NONE.
    MP2::MapObjectType expansionObjectFromLoc1( const uint8_t index )
    {
        if ( index <= 2 ) {
            return MP2::OBJ_NON_ACTION_ALCHEMISTS_TOWER;
        }
        if ( index == 3 ) {
            return MP2::OBJ_ALCHEMISTS_TOWER;
        }
        if ( index == 70 ) {
            return MP2::OBJ_ARENA;
        }
        if ( index <= 71 ) {
            return MP2::OBJ_NON_ACTION_ARENA;
        }
        if ( index <= 76 ) {
            return MP2::OBJ_NON_ACTION_BARROW_MOUNDS;
        }
        if ( index == 77 ) {
            return MP2::OBJ_BARROW_MOUNDS;
        }
        if ( index == 94 ) {
            return MP2::OBJ_EARTH_SUMMONING_ALTAR;
        }
        if ( index <= 111 ) {
            return MP2::OBJ_NON_ACTION_EARTH_SUMMONING_ALTAR;
        }
        if ( index == 118 ) {
            return MP2::OBJ_AIR_SUMMONING_ALTAR;
        }
        if ( index <= 119 ) {
            return MP2::OBJ_NON_ACTION_AIR_SUMMONING_ALTAR;
        }
        if ( index == 127 ) {
            return MP2::OBJ_FIRE_SUMMONING_ALTAR;
        }
        if ( index <= 128 ) {
            return MP2::OBJ_NON_ACTION_FIRE_SUMMONING_ALTAR;
        }
        if ( index == 135 ) {
            return MP2::OBJ_WATER_SUMMONING_ALTAR;
        }
        if ( index <= 136 ) {
            return MP2::OBJ_NON_ACTION_WATER_SUMMONING_ALTAR;
        }
        return MP2::OBJ_NONE;
    }

    // Same ordered scheme as for the first sheet: 37 is the mermaid, while 10 to 36 and 38 to 46
    // are her non-action parts. Ranges start where the previous one ended, so a new object has to
    // be slotted in by index.
    MP2::MapObjectType expansionObjectFromLoc2( const uint8_t index )
    {
        if ( index <= 3 ) {
            return MP2::OBJ_NON_ACTION_STABLES;
        }
        if ( index == 4 ) {
            return MP2::OBJ_STABLES;
        }
        if ( index <= 8 ) {
            return MP2::OBJ_NON_ACTION_JAIL;
        }
        if ( index == 9 ) {
            return MP2::OBJ_JAIL;
        }
        if ( index == 37 ) {
            return MP2::OBJ_MERMAID;
        }
        if ( index <= 46 ) {
            return MP2::OBJ_NON_ACTION_MERMAID;
        }
        if ( index == 101 ) {
            return MP2::OBJ_SIRENS;
        }
        if ( index <= 110 ) {
            return MP2::OBJ_NON_ACTION_SIRENS;
        }
        // Reached for indexes above 110 alone, since the lower ones have returned by now.
        if ( ObjXlc2::isReefs( index ) ) {
            return MP2::OBJ_REEFS;
        }
        return MP2::OBJ_NONE;
    }

    // Indexes up to 31 belong to the hut and 32 to 58 to the eye, with 30 and 50 as their action
    // tiles. Higher ones give OBJ_NONE, among them the barrier and tent sprites that the colour
    // readers below take from this same sheet.
    MP2::MapObjectType expansionObjectFromLoc3( const uint8_t index )
    {
        if ( index == 30 ) {
            return MP2::OBJ_HUT_OF_THE_MAGI;
        }
        if ( index <= 31 ) {
            return MP2::OBJ_NON_ACTION_HUT_OF_THE_MAGI;
        }
        if ( index == 50 ) {
            return MP2::OBJ_EYE_OF_THE_MAGI;
        }
        if ( index <= 58 ) {
            return MP2::OBJ_NON_ACTION_EYE_OF_THE_MAGI;
        }
        return MP2::OBJ_NONE;
    }

    // The uid of a pickup's sprite on its sheet, where the main object's uid stands
    // in when the sheet is not found.
    uint32_t pickupSpriteUid( const Maps::Tiles & tile, const ICN::IcnId icn )
    {
        const uint32_t uid = tile.getObjectIdByICNType( icn );
        return uid != 0 ? uid : tile.GetObjectUID();
    }

    // Writes a pickup's sprite index on its tile and its shadow's on the left neighbour.
    void setPickupSprite( Maps::Tiles & tile, const ICN::IcnId icn, const uint8_t index )
    {
        const uint32_t uid = pickupSpriteUid( tile, icn );
        Maps::Tiles::updateTileById( tile, uid, index );

        const int32_t tileIndex = tile.GetIndex();
        // In the leftmost column there is no neighbour to hold a shadow, so just the tile's own
        // sprite is changed.
        if ( Maps::isValidDirection( tileIndex, Direction::LEFT ) ) {
            // The shadow sits one place before its object on the sheet and carries the same uid: a
            // pickup drawn with index 9 gets shadow 8. The neighbour stays as it is if nothing on
            // it has that uid.
            Maps::Tiles::updateTileById( world.GetTiles( Maps::GetDirectionIndex( tileIndex, Direction::LEFT ) ), uid,
                                         static_cast<uint8_t>( index - 1 ) );
        }
    }

    // Returns null for a negative index or a step off the map, so callers must test the result
    // before use. The sign is checked first, which keeps a negative index out of the direction
    // test.
    Maps::Tiles * tileInDirection( const int32_t index, const int direction )
    {
        if ( index < 0 || !Maps::isValidDirection( index, direction ) ) {
            return nullptr;
        }
        return &world.GetTiles( Maps::GetDirectionIndex( index, direction ) );
    }
} // namespace

// Corrects the object code of one tile from its sprites. Skeleton, rock and coast have rules of
// their own and return at once; of the remaining codes, just the four shared expansion codes are
// looked up, and the others are left as they are.
void Maps::Tiles::fixTileObjectType( Tiles & tile )
{
    const MP2::MapObjectType object = tile.GetObject( false );
    // A tile marked as holding a hero but without one has no object that could be judged, so it is
    // left alone.
    if ( tile._mp2Object == MP2::OBJ_HEROES && tile.GetHeroes() == nullptr ) {
        return;
    }

    switch ( object ) {
        case MP2::OBJ_SKELETON:
            if ( isSheet( tile._objectTileset, ICN::OBJNDSRT ) && tile._objectIndex == 83 ) {
                tile.SetObject( MP2::OBJ_NON_ACTION_SKELETON );
            }
            return;
        case MP2::OBJ_ROCK:
            if ( isSheet( tile._objectTileset, ICN::X_LOC2 ) && ObjXlc2::isReefs( tile._objectIndex ) ) {
                tile.SetObject( MP2::OBJ_REEFS );
            }
            return;
        case MP2::OBJ_COAST:
            // Water is never coast, the same rule setAsEmpty keeps. With a hero on the tile the
            // correction goes to the object the hero remembers, because the tile's own code has to
            // go on saying that a hero is there.
            if ( tile.isWater() ) {
                Heroes * hero = tile.GetHeroes();
                if ( hero != nullptr ) {
                    hero->SetMapsObject( MP2::OBJ_NONE );
                }
                else {
                    tile.SetObject( MP2::OBJ_NONE );
                }
            }
            return;
        default:
            break;
    }

    // Codes 121, 122, 249 and 250 stand for any expansion object: its sprite tells which.
    const uint8_t code = object;
    if ( code != 121 && code != 122 && code != 249 && code != 250 ) {
        return;
    }

    // The main sprite is asked first, then the addons of level 1, then those of level 2, and the
    // first one recognised wins. If none is recognised, the tile keeps its shared code.
    MP2::MapObjectType found = GetBrannockObject( tile._objectTileset, tile._objectIndex );
    for ( const Addons * addons : { &tile._addonsLevel1, &tile._addonsLevel2 } ) {
        for ( auto addon = addons->begin(); found == MP2::OBJ_NONE && addon != addons->end(); ++addon ) {
            found = GetBrannockObject( addon->tileset, addon->index );
        }
    }
    if ( found != MP2::OBJ_NONE ) {
        tile.SetObject( found );
    }
}

MP2::MapObjectType Maps::Tiles::GetBrannockObject( const uint8_t tileset, const uint8_t index )
{
    switch ( MP2::GetICNObject( tileset ) ) {
        case ICN::X_LOC1:
            return expansionObjectFromLoc1( index );
        case ICN::X_LOC2:
            return expansionObjectFromLoc2( index );
        case ICN::X_LOC3:
            return expansionObjectFromLoc3( index );
        default:
            return MP2::OBJ_NONE;
    }
}

// Gives a tile without an object code the code of a pickup lying among its level 1 addons. An
// artifact takes precedence over a resource when both are present, and a code already set is not
// overwritten.
void Maps::Tiles::FixObject()
{
    if ( _mp2Object != MP2::OBJ_NONE ) {
        return;
    }
    if ( std::any_of( _addonsLevel1.begin(), _addonsLevel1.end(), TilesAddon::isArtifact ) ) {
        SetObject( MP2::OBJ_ARTIFACT );
    }
    else if ( std::any_of( _addonsLevel1.begin(), _addonsLevel1.end(), TilesAddon::isResource ) ) {
        SetObject( MP2::OBJ_RESOURCE );
    }
}

// Turns a random artifact placeholder into a concrete artifact. The object code picks the level to
// draw from, and a tile with another code is returned unchanged, so the call is harmless on
// ordinary tiles.
void Maps::Tiles::UpdateRNDArtifactSprite( Tiles & tile )
{
    int level = 0;
    switch ( tile._mp2Object ) {
        case MP2::OBJ_RANDOM_ARTIFACT:
            level = Artifact::ART_LEVEL_ALL_NORMAL;
            break;
        case MP2::OBJ_RANDOM_ARTIFACT_TREASURE:
            level = Artifact::ART_LEVEL_TREASURE;
            break;
        case MP2::OBJ_RANDOM_ARTIFACT_MINOR:
            level = Artifact::ART_LEVEL_MINOR;
            break;
        case MP2::OBJ_RANDOM_ARTIFACT_MAJOR:
            level = Artifact::ART_LEVEL_MAJOR;
            break;
        default:
            return;
    }

    // A draw that finds nothing left to give leaves the placeholder; the contents pass decides.
    const Artifact artifact( Artifact::Rand( level ) );
    if ( !artifact.isValid() ) {
        return;
    }

    tile.SetObject( MP2::OBJ_ARTIFACT );
    setPickupSprite( tile, ICN::OBJNARTI, static_cast<uint8_t>( artifact.IndexSprite() ) );
}

// Unlike the artifact version, this one does not look at the tile's current code: it overwrites
// whatever is there, so the caller must pass a tile that holds a random resource.
void Maps::Tiles::UpdateRNDResourceSprite( Tiles & tile )
{
    tile.SetObject( MP2::OBJ_RESOURCE );
    setPickupSprite( tile, ICN::OBJNRSRC, static_cast<uint8_t>( Resource::GetIndexSprite( Resource::Rand( true ) ) ) );
}

// Searches level 1 before level 2 and returns the first flag, or null when there is none. The
// pointer leads into the tile's own addon list, so it must not be kept across a change to that
// list.
const Maps::TilesAddon * Maps::Tiles::FindFlags() const
{
    for ( const Addons * addons : { &_addonsLevel1, &_addonsLevel2 } ) {
        const auto found = std::find_if( addons->begin(), addons->end(), TilesAddon::isFlag32 );
        if ( found != addons->end() ) {
            return &*found;
        }
    }
    return nullptr;
}

void Maps::Tiles::removeFlags()
{
    for ( Addons * addons : { &_addonsLevel1, &_addonsLevel2 } ) {
        addons->erase( std::remove_if( addons->begin(), addons->end(), TilesAddon::isFlag32 ), addons->end() );
    }
}

// Sets, repaints or removes the flag on this tile. The colour is compared with NONE alone; the
// colour shown comes from the index, which the caller has already worked out. A flag found on
// either level is repainted where it stands, so the up argument matters just for a new flag.
void Maps::Tiles::CorrectFlags32( const int color, const uint8_t index, const bool up )
{
    if ( color == Color::NONE ) {
        removeFlags();
        return;
    }

    for ( Addons * addons : { &_addonsLevel1, &_addonsLevel2 } ) {
        const auto found = std::find_if( addons->begin(), addons->end(), TilesAddon::isFlag32 );
        if ( found != addons->end() ) {
            found->index = index;
            return;
        }
    }

    // The new flag gets a uid of its own instead of the building's, so removing sprites by the
    // building's uid does not take the flag with it.
    const TilesAddon flag( 3, world.GetUniq(), flagTileset, index );
    ( up ? _addonsLevel2 : _addonsLevel1 ).push_back( flag );
}

// Each object has a base index on the flag sheet, to which the colour index is added: for colour
// index 2 a mine shows 14 + 2 = 16 and a windmill 42 + 2 = 44. For no colour the sum is still
// formed, but CorrectFlags32 ignores it and removes the flag.
void Maps::Tiles::CaptureFlags32( const MP2::MapObjectType object, const int color )
{
    const uint8_t colorIndex = flagColorIndex( color );

    switch ( object ) {
        case MP2::OBJ_MINES:
            CorrectFlags32( color, static_cast<uint8_t>( 14 + colorIndex ), true );
            break;
        case MP2::OBJ_WATER_WHEEL:
            CorrectFlags32( color, static_cast<uint8_t>( 14 + colorIndex ), false );
            break;
        case MP2::OBJ_LIGHTHOUSE:
        case MP2::OBJ_WINDMILL:
        case MP2::OBJ_MAGIC_GARDEN:
            CorrectFlags32( color, static_cast<uint8_t>( 42 + colorIndex ), false );
            break;
        case MP2::OBJ_ALCHEMIST_LAB:
            // This flag hangs on the tile above the object, not on its own. If that tile would lie
            // off the map, no flag is drawn.
            if ( Tiles * above = tileInDirection( _tileIndex, Direction::TOP ) ) {
                above->CorrectFlags32( color, static_cast<uint8_t>( 21 + colorIndex ), true );
            }
            break;
        case MP2::OBJ_SAWMILL:
            if ( Tiles * aboveRight = tileInDirection( _tileIndex, Direction::TOP_RIGHT ) ) {
                aboveRight->CorrectFlags32( color, static_cast<uint8_t>( 28 + colorIndex ), true );
            }
            break;
        // A castle has two flags, on the tiles either side of its entrance, and the sheet stores
        // them in pairs: colour index 2 gives 4 on the left and 5 on the right. Each side is
        // handled alone, so a missing neighbour does not stop the other.
        case MP2::OBJ_CASTLE:
            if ( Tiles * left = tileInDirection( _tileIndex, Direction::LEFT ) ) {
                left->CorrectFlags32( color, static_cast<uint8_t>( colorIndex * 2 ), true );
            }
            if ( Tiles * right = tileInDirection( _tileIndex, Direction::RIGHT ) ) {
                right->CorrectFlags32( color, static_cast<uint8_t>( colorIndex * 2 + 1 ), true );
            }
            break;
        default:
            break;
    }
}

void Maps::Tiles::setBoat( const int direction )
{
    // The sprite standing here moves to the bottom addon list before the boat takes the main slot;
    // otherwise the assignments below would overwrite it and it would vanish from the tile.
    if ( hasMainSprite() ) {
        _addonsLevel1.emplace_back( 0, _uniq, _objectTileset, _objectIndex );
    }
    SetObject( MP2::OBJ_BOAT );

    const auto found = std::find_if( boatSprites.begin(), boatSprites.end(),
                                     [direction]( const BoatSprite & sprite ) { return sprite.direction == direction; } );
    _objectTileset = boatTileset;
    // A direction missing from the table falls back to 18, the sprite for facing right.
    _objectIndex = found != boatSprites.end() ? found->index : 18;
}

// The reverse of setBoat: index 137 reads back as top left. A tile whose main sprite is not from
// the boat tileset, or whose index is not one of the eight, gives UNKNOWN.
int Maps::Tiles::getBoatDirection() const
{
    if ( _objectTileset != boatTileset ) {
        return Direction::UNKNOWN;
    }
    const auto found = std::find_if( boatSprites.begin(), boatSprites.end(),
                                     [this]( const BoatSprite & sprite ) { return sprite.index == _objectIndex; } );
    return found != boatSprites.end() ? found->direction : Direction::UNKNOWN;
}

// Clears all sprites with this uid from this one tile. An object spread over several tiles needs a
// call on each, which is what RemoveObjectSprite and RemoveJailSprite do.
void Maps::Tiles::Remove( const uint32_t uid )
{
    _addonsLevel1.Remove( uid );
    _addonsLevel2.Remove( uid );

    if ( _uniq == uid ) {
        resetObjectSprite();
        _uniq = 0;
    }
}

// Looks at the main sprite, then at level 1, and returns the uid of the first sprite from the
// given sheet. Level 2 is not searched. Zero means not found, which pickupSpriteUid relies on for
// its fallback.
uint32_t Maps::Tiles::getObjectIdByICNType( const ICN::IcnId icn ) const
{
    if ( isSheet( _objectTileset, icn ) ) {
        return _uniq;
    }
    const auto found = std::find_if( _addonsLevel1.begin(), _addonsLevel1.end(),
                                     [icn]( const TilesAddon & addon ) { return isSheet( addon.tileset, icn ); } );
    return found != _addonsLevel1.end() ? found->uniq : 0;
}

// How many tiles are cleared depends on the object: pickups lose their sprite and the shadow to
// the left, monsters just their own tile, jails five tiles, and other objects this tile and its
// left neighbour.
void Maps::Tiles::RemoveObjectSprite()
{
    Tiles * left = tileInDirection( _tileIndex, Direction::LEFT );

    switch ( _mp2Object ) {
        case MP2::OBJ_TREASURE_CHEST:
        case MP2::OBJ_RESOURCE:
        case MP2::OBJ_ARTIFACT: {
            // The shadow lies on the left neighbour.
            const uint32_t uid = getObjectIdByICNType( _mp2Object == MP2::OBJ_ARTIFACT ? ICN::OBJNARTI : ICN::OBJNRSRC );
            Remove( uid );
            if ( left != nullptr ) {
                left->Remove( uid );
            }
            return;
        }
        case MP2::OBJ_MONSTER:
            Remove( _uniq );
            return;
        case MP2::OBJ_JAIL:
            RemoveJailSprite();
            // 511 sets the nine lowest bits of the passability mask, which opens the tile now that
            // nothing blocks it.
            _passable = 511;
            return;
        case MP2::OBJ_BARRIER:
            // The tile is opened here, then the break leads to the common removal below, which
            // takes the sprites away.
            _passable = 511;
            break;
        default:
            break;
    }

    const uint32_t uid = _uniq;
    if ( left != nullptr ) {
        left->Remove( uid );
    }
    Remove( uid );
}

// A jail covers its own tile, two tiles to the left, the one above and the one above left. All
// parts share one uid, read at the start because Remove sets the tile's uid to zero.
void Maps::Tiles::RemoveJailSprite()
{
    const uint32_t uid = _uniq;

    Tiles * left = tileInDirection( _tileIndex, Direction::LEFT );
    if ( left != nullptr ) {
        left->Remove( uid );
        if ( Tiles * leftOfLeft = tileInDirection( left->_tileIndex, Direction::LEFT ) ) {
            leftOfLeft->Remove( uid );
        }
    }

    // The jail's upper tiles keep whatever lay under them.
    const auto clearUpper = [uid]( Tiles * upper ) {
        if ( upper == nullptr ) {
            return;
        }
        upper->Remove( uid );
        // Just tiles still coded as jail are recoded; one that carries another object's code loses
        // the jail sprite and keeps its code.
        if ( upper->_mp2Object == MP2::OBJ_JAIL ) {
            // The order matters: FixObject acts on tiles without an object code, so the jail code
            // has to go first. The other way round it would return at once, and an artifact or
            // resource under the jail would stay unmarked.
            upper->setAsEmpty();
            upper->FixObject();
        }
    };
    Tiles * above = tileInDirection( _tileIndex, Direction::TOP );
    clearUpper( above );
    if ( above != nullptr ) {
        clearUpper( tileInDirection( above->_tileIndex, Direction::LEFT ) );
    }

    Remove( uid );
}

// Gives an empty tile its code: none on water, coast on land that touches water on any side or
// corner, and none on other land.
void Maps::Tiles::setAsEmpty()
{
    if ( isWater() ) {
        SetObject( MP2::OBJ_NONE );
        return;
    }

    // Every empty tile asks while a map loads: the neighbours are looked at in place, without a list of them.
    bool besideWater = false;
    if ( Maps::isValidAbsIndex( _tileIndex ) ) {
        const norvane::Point center = Maps::GetPoint( _tileIndex );
        const int32_t width = world.w();
        // The three by three block is clipped to the map. On a map 36 wide, tile 0 looks at x 0 to
        // 1 and y 0 to 1, that is at indexes 0, 1, 36 and 37, and skips itself. The loops stop at
        // the first water found.
        const int32_t right = std::min( center.x + 1, width - 1 );
        const int32_t bottom = std::min( center.y + 1, world.h() - 1 );
        for ( int32_t y = std::max( center.y - 1, 0 ); y <= bottom && !besideWater; ++y ) {
            for ( int32_t x = std::max( center.x - 1, 0 ); x <= right && !besideWater; ++x ) {
                const int32_t index = y * width + x;
                besideWater = index != _tileIndex && world.GetTiles( index ).isWater();
            }
        }
    }
    SetObject( besideWater ? MP2::OBJ_COAST : MP2::OBJ_NONE );
}

// Tiles that already have a code are left alone, coast included, so this may be called on any
// tile.
void Maps::Tiles::updateEmpty()
{
    if ( _mp2Object == MP2::OBJ_NONE ) {
        setAsEmpty();
    }
}

// Swaps one exact sprite of an object for another, wherever the uid occurs on this tile. Note the
// different units: oldSheet is a sheet number, newTileset a whole byte with its two low bits.
void Maps::Tiles::ReplaceObjectSprite( const uint32_t uid, const uint8_t oldSheet, const uint8_t newTileset, const uint8_t oldIndex,
                                       const uint8_t newIndex )
{
    const auto replace = [=]( uint8_t & tileset, uint8_t & index ) {
        // A tileset byte of 104 matches oldSheet 26, since 104 >> 2 is 26. Both sheet and index
        // must match, so other sprites of the same object stay as they are.
        if ( ( tileset >> 2 ) == oldSheet && index == oldIndex ) {
            tileset = newTileset;
            index = newIndex;
        }
    };
    for ( Addons * addons : { &_addonsLevel1, &_addonsLevel2 } ) {
        for ( TilesAddon & addon : *addons ) {
            if ( addon.uniq == uid ) {
                replace( addon.tileset, addon.index );
            }
        }
    }
    if ( _uniq == uid ) {
        replace( _objectTileset, _objectIndex );
    }
}

// Moves all sprites that an object has from one sheet to another, shifting each index by the same
// offset instead of matching one index. The offset may be negative: index 40 with offset -32
// becomes 8. The result is cut to a byte, so callers must keep it within 0 to 255.
void Maps::Tiles::UpdateObjectSprite( const uint32_t uid, const uint8_t oldSheet, const uint8_t newTileset, const int indexOffset )
{
    const auto update = [=]( uint8_t & tileset, uint8_t & index ) {
        if ( ( tileset >> 2 ) == oldSheet ) {
            tileset = newTileset;
            index = static_cast<uint8_t>( index + indexOffset );
        }
    };
    for ( Addons * addons : { &_addonsLevel1, &_addonsLevel2 } ) {
        for ( TilesAddon & addon : *addons ) {
            if ( addon.uniq == uid ) {
                update( addon.tileset, addon.index );
            }
        }
    }
    if ( _uniq == uid ) {
        update( _objectTileset, _objectIndex );
    }
}

// Changes one sprite at most: the first level 1 addon with the uid, or the main sprite if no addon
// has it. Level 2 is not searched, and a uid that is absent changes nothing.
void Maps::Tiles::updateTileById( Tiles & tile, const uint32_t uid, const uint8_t index )
{
    const auto found = std::find_if( tile._addonsLevel1.begin(), tile._addonsLevel1.end(),
                                     [uid]( const TilesAddon & addon ) { return addon.uniq == uid; } );
    if ( found != tile._addonsLevel1.end() ) {
        found->index = index;
    }
    else if ( tile._uniq == uid ) {
        tile._objectIndex = index;
    }
}

// Rewrites the left half of an abandoned mine in place, through the references. The grass and dirt
// versions each go to their own mountain sheet, and a sprite that matches none of the cases is not
// touched, so it can be applied to all sprites of a tile.
void Maps::Tiles::UpdateAbandoneMineLeftSprite( uint8_t & tileset, uint8_t & index, const int resource )
{
    if ( isSheet( tileset, ICN::OBJNGRAS ) && index == 6 ) {
        tileset = mtnGrasTileset;
        index = 82;
    }
    else if ( isSheet( tileset, ICN::OBJNDIRT ) && index == 8 ) {
        tileset = mtnDirtTileset;
        index = 112;
    }
    else if ( isSheet( tileset, ICN::EXTRAOVR ) && index == 5 ) {
        // The overlay stays on its sheet and just its index changes to the one for the mine's
        // resource. A resource without a case here keeps index 5.
        switch ( resource ) {
            case Resource::ORE:
                index = 0;
                break;
            case Resource::SULFUR:
                index = 1;
                break;
            case Resource::CRYSTAL:
                index = 2;
                break;
            case Resource::GEMS:
                index = 3;
                break;
            case Resource::GOLD:
                index = 4;
                break;
            default:
                break;
        }
    }
}

// Counterpart for the right half. Its old and new indexes are each one above those of the left
// half: 7 becomes 83 on grass and 9 becomes 113 on dirt.
void Maps::Tiles::UpdateAbandoneMineRightSprite( uint8_t & tileset, uint8_t & index )
{
    if ( isSheet( tileset, ICN::OBJNDIRT ) && index == 9 ) {
        tileset = mtnDirtTileset;
        index = 113;
    }
    else if ( isSheet( tileset, ICN::OBJNGRAS ) && index == 7 ) {
        tileset = mtnGrasTileset;
        index = 83;
    }
}

// Expects the mine's entrance tile, with the resource already stored in it, because the overlay is
// chosen from that byte. The neighbours get their new codes here, but the entrance tile's own code
// is not set, so that remains with the caller.
void Maps::Tiles::UpdateAbandoneMineSprite( Tiles & tile )
{
    const uint32_t uid = tile._uniq;
    if ( uid != 0 ) {
        // A mine's tile keeps the resource it produces in its first content byte.
        const int resource = tile._quantity1;
        UpdateAbandoneMineLeftSprite( tile._objectTileset, tile._objectIndex, resource );
        for ( TilesAddon & addon : tile._addonsLevel1 ) {
            UpdateAbandoneMineLeftSprite( addon.tileset, addon.index, resource );
        }

        if ( Tiles * right = tileInDirection( tile._tileIndex, Direction::RIGHT ) ) {
            // The right half may be an addon or the main sprite of the neighbour. The addon is
            // recognised by the mine's uid, the main sprite by the neighbour's object code, and
            // both are tried.
            const auto found = std::find_if( right->_addonsLevel1.begin(), right->_addonsLevel1.end(),
                                             [uid]( const TilesAddon & addon ) { return addon.uniq == uid; } );
            if ( found != right->_addonsLevel1.end() ) {
                UpdateAbandoneMineRightSprite( found->tileset, found->index );
            }
            if ( right->_mp2Object == MP2::OBJ_NON_ACTION_ABANDONED_MINE ) {
                right->SetObject( MP2::OBJ_NON_ACTION_MINES );
                UpdateAbandoneMineRightSprite( right->_objectTileset, right->_objectIndex );
            }
        }
    }

    Tiles * above = tileInDirection( tile._tileIndex, Direction::TOP );
    // These neighbours need a new object code but no new sprite. Null entries stand for places off
    // the map; the tiles above left and above right are reached through the one above, so they are
    // null too when it is missing.
    const std::array<Tiles *, 4> parts = { tileInDirection( tile._tileIndex, Direction::LEFT ), above,
                                           above != nullptr ? tileInDirection( above->_tileIndex, Direction::LEFT ) : nullptr,
                                           above != nullptr ? tileInDirection( above->_tileIndex, Direction::RIGHT ) : nullptr };
    for ( Tiles * part : parts ) {
        if ( part != nullptr && part->_mp2Object == MP2::OBJ_NON_ACTION_ABANDONED_MINE ) {
            part->SetObject( MP2::OBJ_NON_ACTION_MINES );
        }
    }
}

// Barriers take six indexes per colour, starting at 60: 60 to 65 give 1, 66 gives 2 and 102 gives
// 8. Zero means the sprite is no barrier, which is why the numbers start at one.
int Maps::Tiles::ColorFromBarrierSprite( const uint8_t tileset, const uint8_t index )
{
    if ( isSheet( tileset, ICN::X_LOC3 ) && index >= 60 && index <= 102 ) {
        return ( index - 60 ) / 6 + 1;
    }
    return 0;
}

// Tents take four indexes per colour, starting at 110: 113 still gives 1, 114 gives 2 and 138
// gives 8. The numbers run over the same 1 to 8 as for barriers.
int Maps::Tiles::ColorFromTravellerTentSprite( const uint8_t tileset, const uint8_t index )
{
    if ( isSheet( tileset, ICN::X_LOC3 ) && index >= 110 && index <= 138 ) {
        return ( index - 110 ) / 4 + 1;
    }
    return 0;
}

// Hero sprites come in groups of seven races per colour, so the quotient gives the colour and the
// remainder the race. Index 16 is 2 * 7 + 2, a red sorceress.
std::pair<int, int> Maps::Tiles::ColorRaceFromHeroSprite( const uint32_t index )
{
    constexpr std::array<int, 6> colors = { Color::BLUE, Color::GREEN, Color::RED, Color::YELLOW, Color::ORANGE, Color::PURPLE };
    constexpr std::array<int, 7> races = { Race::KNIGHT, Race::BARBARIAN,   Race::SORCERESS, Race::WARLOCK,
                                           Race::WIZARD, Race::NECROMANCER, Race::RANDOM };

    // The cap at 5 keeps the lookup inside the array: index 45 would give group 6 and is read as
    // purple.
    const int color = colors[std::min<uint32_t>( index / 7, 5 )];
    return { color, races[index % 7] };
}

bool Maps::Tiles::isCaptureObjectProtected() const
{
    const MP2::MapObjectType object = GetObject( false );
    if ( !MP2::isCaptureObject( object ) ) {
        return false;
    }

    // This has to come before the troop test, so that a castle's content is not read as a guarding
    // troop.
    if ( object == MP2::OBJ_CASTLE ) {
        // A town's guards are its garrison; towns hold none until the town rules join.
        return false;
    }
    return QuantityTroop().isValid();
}

// Accepts land that can be stood on and shows nothing but shadows in its main sprite and level 1
// addons. Level 2 is not consulted, so sprites there do not rule a tile out.
bool Maps::Tiles::GoodForUltimateArtifact() const
{
    if ( isWater() || ( _passable & Direction::CENTER ) == 0 ) {
        return false;
    }
    if ( hasMainSprite() && !isMainSpriteShadow() ) {
        return false;
    }
    return allLevel1AddonsAreShadows();
}
