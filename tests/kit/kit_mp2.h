// Whole map files, written byte by byte in the file's little-endian layout on top of
// the header writer (kit_mp2_header): the two size words, the tile records, the addon
// records with their chains, the 72 town and 144 capture entries, the record table, the
// object records and the unique id trailer. Every field carries any value, so that a
// test or a fuzz seed states a damaged map as easily as a sound one.
//
// Records are numbered from 1 in the order added. A record is tied to a tile by the
// tile's two quantity bytes holding n x 8; tieRecord sets them. The writers of the
// 76-byte hero and jail record and the 70-byte town record, of dated events and of
// rumours are here; events, sphinxes and signs come from kit_map_objects.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit_map_objects.h"
#include "kit_mp2_header.h"
#include "mp2.h"
#include "mp2_records.h"

namespace kit {
    // A town or capture entry; x = y = 255 is an empty entry.
    struct Mp2PointRecord
    {
        uint8_t x{ 255 };
        uint8_t y{ 255 };
        uint8_t type{ 0 };
    };

    struct Mp2ObjectRecord
    {
        std::vector<uint8_t> bytes;
        // The length word written before the bytes; the bytes' own size when unset.
        std::optional<uint16_t> statedLength;
    };

    class Mp2Map
    {
    public:
        // A map of side x side grass tiles, with a header of that size and nothing else.
        explicit Mp2Map( int32_t side = 36 );

        MP2::mp2tile_t & tile( int32_t index ) { return tiles.at( static_cast<size_t>( index ) ); }
        MP2::mp2tile_t & tile( int32_t x, int32_t y ) { return tile( y * side + x ); }

        // Appends an addon record at the end of the tile's chain; returns its number.
        uint16_t addAddon( int32_t index, const MP2::mp2addon_t & addon );
        Mp2Map & town( size_t slot, uint8_t x, uint8_t y, uint8_t type );
        Mp2Map & capture( size_t slot, uint8_t x, uint8_t y, uint8_t type );
        // Appends a record and returns its number.
        uint16_t addRecord( std::vector<uint8_t> bytes );
        // Puts the object code on the tile and ties a new record to it. The level-1 sprite
        // index is set when given (a hero's sprite tells its colour and race).
        uint16_t tieRecord( int32_t index, MP2::MapObjectType object, std::vector<uint8_t> bytes, std::optional<uint8_t> spriteIndex = {} );
        // Ties an existing record number to another tile.
        void tieNumber( int32_t index, MP2::MapObjectType object, uint16_t number );

        std::vector<uint8_t> bytes() const;

        int32_t side;
        Mp2Header header;
        uint32_t widthWord;
        uint32_t heightWord;
        std::vector<MP2::mp2tile_t> tiles;
        // Addon 0 is never referenced: number 0 ends a chain. It is written like any other.
        std::vector<MP2::mp2addon_t> addons;
        // Written instead of the number of addon records when set.
        std::optional<uint32_t> addonCountWord;
        std::array<Mp2PointRecord, 72> towns{};
        std::array<Mp2PointRecord, 144> captures{};
        std::vector<Mp2ObjectRecord> records;
        // Written instead of the table {record count + 1, 0} (or {0}) when set.
        std::optional<std::vector<uint16_t>> table;
        uint32_t uniq{ 0 };
    };

    // The body's parts start at these offsets of bytes().
    size_t mp2AddonCountOffset( int32_t side );
    size_t mp2TownsOffset( const Mp2Map & map );
    size_t mp2RecordTableOffset( const Mp2Map & map );

    struct Mp2HeroRecord
    {
        uint8_t customArmy{ 0 };
        // Monster id - 1 of each troop; counts as written.
        std::array<uint8_t, 5> monsters{ 255, 255, 255, 255, 255 };
        std::array<uint16_t, 5> counts{};
        uint8_t customPortrait{ 0 };
        uint8_t portrait{ 0 };
        // Artifact ids; 255 is none.
        std::array<uint8_t, 3> artifacts{ 255, 255, 255 };
        uint32_t experience{ 0 };
        uint8_t customSkills{ 0 };
        // Skill id - 1 of each slot, then the levels.
        std::array<uint8_t, 8> skills{ 255, 255, 255, 255, 255, 255, 255, 255 };
        std::array<uint8_t, 8> skillLevels{};
        uint8_t customName{ 0 };
        std::string name;
        uint8_t patrol{ 0 };
        // A jail record's race byte lies here too.
        uint8_t patrolRadius{ 0 };
    };

    // 76 bytes.
    std::vector<uint8_t> mp2HeroRecord( const Mp2HeroRecord & hero );

    struct Mp2TownRecord
    {
        // 0 Blue .. 5 Purple, anything else neutral.
        uint8_t owner{ 255 };
        uint8_t customBuildings{ 0 };
        uint16_t buildings{ 0 };
        uint16_t dwellings{ 0 };
        uint8_t guildLevel{ 0 };
        uint8_t customGarrison{ 0 };
        std::array<uint8_t, 5> monsters{ 255, 255, 255, 255, 255 };
        std::array<uint16_t, 5> counts{};
        uint8_t captain{ 0 };
        std::string name;
        // 0 Knight .. 5 Necromancer, anything else random.
        uint8_t race{ 255 };
        uint8_t castle{ 0 };
        uint8_t castleForbidden{ 0 };
    };

    // 70 bytes.
    std::vector<uint8_t> mp2TownRecord( const Mp2TownRecord & town );

    // A town of `owner` (as in Mp2TownRecord) at the map index, in the map's town slot, with no garrison at all, so
    // that a hero takes it by walking in: a castle or a plain town of the race.
    void addOpenTown( Mp2Map & map, size_t slot, int32_t index, uint8_t owner, uint8_t race, bool castle, const std::string & name );

    // At least 50 bytes: marker 0, the resources, the computer flag, the first day, the
    // repeat interval, the record-kind marker 1 at byte 42, the colour bytes, the message.
    std::vector<uint8_t> mp2DatedEventRecord( const MapFunds & funds, bool computer, uint16_t first, uint16_t subsequent,
                                              const std::array<uint8_t, 6> & colors, const std::string & message );
    // Marker 0, seven unread bytes, then the text and its zero.
    std::vector<uint8_t> mp2RumourRecord( const std::string & text );

    // Damaged variants.
    // The first `size` bytes of a map file.
    std::vector<uint8_t> mp2Truncated( const std::vector<uint8_t> & bytes, size_t size );
    // The offsets at which a map file's parts and records begin: where a cut hurts most.
    std::vector<size_t> mp2RecordBoundaries( const Mp2Map & map );

    struct Mp2DamagedMap
    {
        std::string what;
        std::vector<uint8_t> bytes;
        // Whether a careful loader still takes the map (what is damaged is dropped).
        bool loads;
    };

    // The sample map damaged in each way a map file can be: an addon chain that loops, a
    // huge addon count, towns and captured objects off the map, a record of length 0, a
    // record longer than the file, a record table without its end, and the file cut at
    // every boundary of its parts and records.
    std::vector<Mp2DamagedMap> mp2DamagedMaps();

    // A 36 x 36 map that holds one of every kind of record: towns with and without
    // records, a random town, a hero, a jail, an event, a sphinx, a sign, a bottle, a
    // dated event, a rumour, captured mines, a wandering monster, resources, and addon chains. Fuzz seeds and the data set
    // start from it.
    Mp2Map mp2SampleMap();

    // Loads into the world, in turn, each damaged map that the loader takes, with the players of the sample map (a
    // damaged header may not list any) and Blue the current colour, and hands it to `visit` while it stands. The number
    // of maps loaded; 0 when the sample map's header cannot be read.
    size_t loadEachDamagedMap( const std::function<void( const Mp2DamagedMap & damaged )> & visit );
} // namespace kit
