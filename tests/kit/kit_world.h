// Worlds of any size built in memory, and the invariants every world keeps.
//
// WorldBuilder holds one map tile record per tile and chains of addon records, the
// way a map file holds them, and builds the world from them the way the map loader
// does: every tile from its record, then its addon chain, then the sort that picks
// its main object. Unit tests want 3 x 3 and 5 x 5 maps, which no map file can hold.
// Sprites are placed by sheet and index with their object uid; the first sprite of a
// layer goes into the tile record, later ones into addon records.
//
// mp2TileBytes and mp2AddonBytes give the 20 and 15 little-endian bytes of the
// records as a map file stores them (the addon's level-1 tileset halved).
//
// checkWorldInvariants lists what is wrong with the running world: a tile whose index
// is not its position, a captured-object record outside the map, a hero tile that
// names no hero standing on it, a hero out of its place in the pool or away from its
// tile, a town outside the map or not indexed to itself, what is wrong with a kingdom
// or with who belongs to it, and an army slot or an AI role out of place. Empty when
// all hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "icn.h"
#include "mp2.h"
#include "mp2_records.h"

class Heroes;

namespace Maps {
    class Tiles;
}

namespace kit {
    std::vector<uint8_t> mp2TileBytes( const MP2::mp2tile_t & tile );
    std::vector<uint8_t> mp2AddonBytes( const MP2::mp2addon_t & addon );

    // The tileset byte of a sheet (not animated), 0 for a sheet no tileset byte names.
    uint8_t tilesetOf( ICN::IcnId icn );

    // Ground sprites of each kind.
    constexpr uint16_t groundWater = 16;
    constexpr uint16_t groundGrass = 40;
    constexpr uint16_t groundDesert = 270;

    class WorldBuilder
    {
    public:
        WorldBuilder( int32_t width, int32_t height, uint16_t groundSprite = groundGrass );

        WorldBuilder & ground( int32_t index, uint16_t groundSprite );
        WorldBuilder & object( int32_t index, MP2::MapObjectType code );
        WorldBuilder & quantities( int32_t index, uint8_t quantity1, uint8_t quantity2 );
        // A sprite on the level-1 (bottom) or level-2 layer; `layer` is the record's layer
        // byte (only its two low bits count; bit 1 marks decoration).
        WorldBuilder & sprite( int32_t index, ICN::IcnId icn, uint8_t spriteIndex, uint32_t uid, uint8_t layer = 0, bool level2 = false );
        WorldBuilder & spriteByTileset( int32_t index, uint8_t tileset, uint8_t spriteIndex, uint32_t uid, uint8_t layer = 0,
                                        bool level2 = false );

        MP2::mp2tile_t & record( int32_t index ) { return _tiles.at( static_cast<size_t>( index ) ); }
        const std::vector<MP2::mp2addon_t> & addons() const { return _addons; }

        // Refills the world: a fresh world of the size, every tile from its records.
        void build() const;
        // Then the passability passes a new map gets.
        void buildWithPassability() const;

    private:
        int32_t _width;
        int32_t _height;
        std::vector<MP2::mp2tile_t> _tiles;
        // Addon record 0 is never used: number 0 ends a chain.
        std::vector<MP2::mp2addon_t> _addons;
    };

    // A tile on its own, outside any world, filled from a map record with the object code
    // and one main sprite: a wandering monster is `monsterTile( index, id )`.
    Maps::Tiles objectTile( int32_t index, MP2::MapObjectType object, ICN::IcnId icn = ICN::UNKNOWN, uint8_t spriteIndex = 255 );
    // The map record of a tile holding an object: its code, its sprite index in an object sheet that is not a
    // road, and its uid.
    MP2::mp2tile_t objectRecord( MP2::MapObjectType object, uint8_t spriteIndex, uint32_t uid, uint16_t ground = groundGrass );
    Maps::Tiles monsterTile( int32_t index, int monster );

    // A test hero of that id joins the world's pool and stands on the tile.
    Heroes * placeHero( int32_t index, int id );

    // The players of a two-kingdom game: Blue played by a person, Red by the computer, both
    // in the game.
    void setBlueHumanRedComputerPlayers();

    std::vector<std::string> checkWorldInvariants();

    // The running world's record as a saved game holds it (big-endian).
    std::vector<uint8_t> worldRecordBytes();

    // A new map keeps each kingdom's puzzle (shuffled once when the program starts), its last
    // battle winner and the treasury of a slot without a player: a run that must follow from
    // its seed alone starts from fresh ones.
    void resetKingdomsKeptByANewMap();
    // Parts of it, for a test or a fuzz target that reads only some records of a world:
    // every hero of the pool stands at the position of its id (the unknown hero's records
    // anywhere); every valid hero with a colour, but a town's guardian, stands on a tile
    // that names it; every town lies inside the map, and its point and the tile above lead
    // to the town itself.
    std::vector<std::string> checkHeroPoolInvariants();
    std::vector<std::string> checkHeroPlacementInvariants();
    std::vector<std::string> checkTownInvariants();
    // Every kingdom's heroes are not free and stand on hero tiles that name them (a town's
    // guardian but on its own tile).
    std::vector<std::string> checkKingdomHeroInvariants();
    // Every town of a colour whose kingdom is in play is listed once by that kingdom.
    std::vector<std::string> checkTownOwnerInvariants();
    // No army of a hero or a town holds a slot that names a monster with no creatures; every
    // hero's AI role is 0 or 1.
    std::vector<std::string> checkArmyInvariants();
} // namespace kit
