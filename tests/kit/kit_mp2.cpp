/*
 * Builds MP2 map files in memory, sound or deliberately damaged, and runs the damaged ones through
 * the loader. A map is first filled in as plain fields, tiles, addons and numbered object records;
 * bytes() then writes them out in file order. The offset functions repeat the sizes that bytes()
 * writes, so a change of layout has to be made in both. The damaged variants start from the sample
 * map and either alter its fields before writing or cut the written bytes at computed boundaries.
 */
#include "kit_mp2.h"

#include <algorithm>
#include <stdexcept>

#include "color.h"
#include "kit_bytes.h"
#include "kit_world.h"
#include "maps_fileinfo.h"
#include "players.h"
#include "settings.h"
#include "world.h"

namespace {
    // Writes exactly the field's number of bytes. In a field of 13, "Westhold" gives 8 letters and
    // 5 zeros, while a text of 13 letters or more is cut and leaves no terminating zero.
    void appendFieldText( std::vector<uint8_t> & bytes, const std::string & text, const size_t field )
    {
        for ( size_t i = 0; i < field; ++i ) {
            bytes.push_back( i < text.size() ? static_cast<uint8_t>( text[i] ) : 0 );
        }
    }

    // Counts the addon records really held, not addonCountWord, because bytes() writes that many
    // even when the stated count differs. The 4 is the count word itself.
    size_t mp2BodyAfterAddons( const kit::Mp2Map & map )
    {
        return kit::mp2AddonCountOffset( map.side ) + 4 + MP2::mp2addonRecordSize * map.addons.size();
    }
} // namespace

// The one blank addon makes the first real one number 1. The size is stored in side, the header
// bytes and the two size words, and these are independent afterwards: changing one leaves the
// others and the number of tiles as they are.
kit::Mp2Map::Mp2Map( const int32_t side_ )
    : side( side_ ), widthWord( static_cast<uint32_t>( side_ ) ), heightWord( static_cast<uint32_t>( side_ ) ),
      tiles( static_cast<size_t>( side_ ) * static_cast<size_t>( side_ ) ), addons( 1 )
{
    header.width = static_cast<uint8_t>( side_ );
    header.height = static_cast<uint8_t>( side_ );
    for ( MP2::mp2tile_t & record : tiles ) {
        record.groundSprite = groundGrass;
    }
}

uint16_t kit::Mp2Map::addAddon( const int32_t index, const MP2::mp2addon_t & addon )
{
    const uint16_t number = static_cast<uint16_t>( addons.size() );
    addons.push_back( addon );
    // The next call looks for the tail by its link of 0, so a link that came with the caller's
    // copy must not survive.
    addons.back().nextAddon = 0;
    MP2::mp2tile_t & record = tile( index );
    if ( record.nextAddon == 0 ) {
        record.nextAddon = number;
        return number;
    }
    // In the sample, tile 40 takes addon 1 directly, and the second call walks to 1 and links it
    // to 2. The walk ends only at a link of 0, so a chain may be made to loop only after its last
    // addon is added.
    uint16_t last = record.nextAddon;
    while ( addons[last].nextAddon != 0 ) {
        last = addons[last].nextAddon;
    }
    addons[last].nextAddon = number;
    return number;
}

// Sets the entry alone; the tile's object and its record are a separate step. A slot of 72 or more
// throws std::out_of_range from at().
kit::Mp2Map & kit::Mp2Map::town( const size_t slot, const uint8_t x, const uint8_t y, const uint8_t type )
{
    towns.at( slot ) = { x, y, type };
    return *this;
}

kit::Mp2Map & kit::Mp2Map::capture( const size_t slot, const uint8_t x, const uint8_t y, const uint8_t type )
{
    captures.at( slot ) = { x, y, type };
    return *this;
}

// The size after the push is the number, so record n lies at records[n - 1].
uint16_t kit::Mp2Map::addRecord( std::vector<uint8_t> bytes_ )
{
    records.push_back( { std::move( bytes_ ), {} } );
    return static_cast<uint16_t>( records.size() );
}

// The record goes in first, since tieNumber needs its number. The tile's sprite sheet and uid are
// left as they were.
uint16_t kit::Mp2Map::tieRecord( const int32_t index, const MP2::MapObjectType object, std::vector<uint8_t> bytes_,
                                 const std::optional<uint8_t> spriteIndex )
{
    const uint16_t number = addRecord( std::move( bytes_ ) );
    tieNumber( index, object, number );
    if ( spriteIndex ) {
        tile( index ).level1Index = *spriteIndex;
    }
    return number;
}

void kit::Mp2Map::tieNumber( const int32_t index, const MP2::MapObjectType object, const uint16_t number )
{
    MP2::mp2tile_t & record = tile( index );
    record.objectType = object;
    // The number sits above three low bits: record 3 gives 24, stored as 24 and 0, and record 32
    // gives 256, stored as 0 and 1. Above 8191 the product no longer fits in 16 bits.
    const uint16_t word = static_cast<uint16_t>( number * 8 );
    record.quantity1 = static_cast<uint8_t>( word & 0xFF );
    record.quantity2 = static_cast<uint8_t>( word >> 8 );
}

// Takes the fields as they stand, without checking them against one another, which is what lets a
// map state a wrong size, count or length.
std::vector<uint8_t> kit::Mp2Map::bytes() const
{
    std::vector<uint8_t> out = mp2Header( header );
    appendLE32( out, widthWord );
    appendLE32( out, heightWord );
    for ( const MP2::mp2tile_t & record : tiles ) {
        const std::vector<uint8_t> tileBytes = mp2TileBytes( record );
        out.insert( out.end(), tileBytes.begin(), tileBytes.end() );
    }
    // An override changes the stated count alone; the records that follow are still those in
    // addons, the blank entry 0 included.
    appendLE32( out, addonCountWord ? *addonCountWord : static_cast<uint32_t>( addons.size() ) );
    for ( const MP2::mp2addon_t & addon : addons ) {
        const std::vector<uint8_t> addonBytes = mp2AddonBytes( addon );
        out.insert( out.end(), addonBytes.begin(), addonBytes.end() );
    }
    for ( const Mp2PointRecord & entry : towns ) {
        out.insert( out.end(), { entry.x, entry.y, entry.type } );
    }
    for ( const Mp2PointRecord & entry : captures ) {
        out.insert( out.end(), { entry.x, entry.y, entry.type } );
    }
    // The byte the loader does not read.
    out.push_back( 0 );

    std::vector<uint16_t> tableValues;
    if ( table ) {
        tableValues = *table;
    }
    else {
        // Ten records give the words 11 and 0, no records the single word 0. mp2RecordBoundaries
        // counts on these two or one words.
        if ( !records.empty() ) {
            tableValues.push_back( static_cast<uint16_t>( records.size() + 1 ) );
        }
        tableValues.push_back( 0 );
    }
    for ( const uint16_t value : tableValues ) {
        appendLE16( out, value );
    }

    for ( const Mp2ObjectRecord & record : records ) {
        // A stated length replaces the word but not the bytes, so the two can disagree. Without
        // one, the record must not exceed 65535 bytes, or the cast drops the high bits.
        appendLE16( out, record.statedLength ? *record.statedLength : static_cast<uint16_t>( record.bytes.size() ) );
        out.insert( out.end(), record.bytes.begin(), record.bytes.end() );
    }
    appendLE32( out, uniq );
    return out;
}

size_t kit::mp2AddonCountOffset( const int32_t side )
{
    return mp2offset::tiles + MP2::mp2tileRecordSize * static_cast<size_t>( side ) * static_cast<size_t>( side );
}

size_t kit::mp2TownsOffset( const Mp2Map & map )
{
    return mp2BodyAfterAddons( map );
}

// With 72 towns and 144 captures of 3 bytes each, and the one unread byte, the table starts 649
// bytes after the towns.
size_t kit::mp2RecordTableOffset( const Mp2Map & map )
{
    return mp2BodyAfterAddons( map ) + 3 * ( map.towns.size() + map.captures.size() ) + 1;
}

// A field's offset is the sum of the sizes pushed before it: the counts start at byte 7, the
// experience at 23, the name at 46, and the last field is byte 60. The custom flags hold nothing
// back here: a name is written even when customName is 0.
std::vector<uint8_t> kit::mp2HeroRecord( const Mp2HeroRecord & hero )
{
    std::vector<uint8_t> out;
    out.push_back( 0 );
    out.push_back( hero.customArmy );
    out.insert( out.end(), hero.monsters.begin(), hero.monsters.end() );
    for ( const uint16_t count : hero.counts ) {
        appendLE16( out, count );
    }
    out.push_back( hero.customPortrait );
    out.push_back( hero.portrait );
    out.insert( out.end(), hero.artifacts.begin(), hero.artifacts.end() );
    out.push_back( 0 );
    appendLE32( out, hero.experience );
    out.push_back( hero.customSkills );
    out.insert( out.end(), hero.skills.begin(), hero.skills.end() );
    out.insert( out.end(), hero.skillLevels.begin(), hero.skillLevels.end() );
    out.push_back( 0 );
    out.push_back( hero.customName );
    appendFieldText( out, hero.name, 13 );
    out.push_back( hero.patrol );
    out.push_back( hero.patrolRadius );
    out.resize( 76, 0 );
    return out;
}

void kit::addOpenTown( Mp2Map & map, const size_t slot, const int32_t index, const uint8_t owner, const uint8_t race, const bool castle,
                       const std::string & name )
{
    Mp2TownRecord town;
    town.owner = owner;
    // The flag is set while the troop slots keep their defaults of 255 and count 0, which states a
    // garrison of nobody.
    town.customGarrison = 1;
    town.name = name;
    town.race = race;
    town.castle = castle ? 1 : 0;
    // Entry and record come from the same index, so both point at one tile: 185 on a side of 36 is
    // x = 5, y = 5. A castle of race 5 gets type 133, a plain town of that race 5.
    map.town( slot, static_cast<uint8_t>( index % map.side ), static_cast<uint8_t>( index / map.side ),
              static_cast<uint8_t>( ( castle ? 128 : 0 ) + race ) );
    map.tieRecord( index, MP2::OBJ_CASTLE, mp2TownRecord( town ) );
}

std::vector<uint8_t> kit::mp2TownRecord( const Mp2TownRecord & town )
{
    std::vector<uint8_t> out;
    out.push_back( town.owner );
    out.push_back( town.customBuildings );
    appendLE16( out, town.buildings );
    appendLE16( out, town.dwellings );
    out.push_back( town.guildLevel );
    out.push_back( town.customGarrison );
    out.insert( out.end(), town.monsters.begin(), town.monsters.end() );
    for ( const uint16_t count : town.counts ) {
        appendLE16( out, count );
    }
    out.push_back( town.captain );
    out.push_back( 0 );
    appendFieldText( out, town.name, 13 );
    out.push_back( town.race );
    out.push_back( town.castle );
    out.push_back( town.castleForbidden );
    out.resize( 70, 0 );
    return out;
}

// The message has no fixed field: it runs from byte 49, after the six colour bytes, to its zero,
// and so sets the record's size.
std::vector<uint8_t> kit::mp2DatedEventRecord( const MapFunds & funds, const bool computer, const uint16_t first, const uint16_t subsequent,
                                               const std::array<uint8_t, 6> & colors, const std::string & message )
{
    std::vector<uint8_t> out;
    out.push_back( 0 );
    appendMapFunds( out, funds );
    appendLE16( out, 0 );
    appendLE16( out, computer ? 1 : 0 );
    appendLE16( out, first );
    appendLE16( out, subsequent );
    // Bytes 37 to 42: the last is the record-kind marker of a dated event.
    out.insert( out.end(), { 0, 0, 0, 0, 0, 1 } );
    out.insert( out.end(), colors.begin(), colors.end() );
    out.insert( out.end(), message.begin(), message.end() );
    out.push_back( 0 );
    if ( out.size() < 50 ) {
        out.resize( 50, 0 );
    }
    return out;
}

std::vector<uint8_t> kit::mp2RumourRecord( const std::string & text )
{
    // Eight zero bytes, the text and its terminating zero.
    std::vector<uint8_t> out( 8 + text.size() + 1, 0 );
    std::copy( text.begin(), text.end(), out.begin() + 8 );
    return out;
}

std::vector<uint8_t> kit::mp2Truncated( const std::vector<uint8_t> & bytes, const size_t size )
{
    return std::vector<uint8_t>( bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>( std::min( size, bytes.size() ) ) );
}

// Assumes the default table and uses the records' real sizes; map.table and statedLength are not
// looked at. The sample's 10 records give 8 fixed offsets, 20 for the records and 1 for the
// trailer, 29 together.
std::vector<size_t> kit::mp2RecordBoundaries( const Mp2Map & map )
{
    std::vector<size_t> offsets{ 0,
                                 4,
                                 mp2offset::body,
                                 mp2offset::tiles,
                                 mp2AddonCountOffset( map.side ),
                                 mp2TownsOffset( map ),
                                 mp2TownsOffset( map ) + 3 * map.towns.size(),
                                 mp2RecordTableOffset( map ) };
    size_t position = mp2RecordTableOffset( map ) + 2 * ( map.records.empty() ? 1 : 2 );
    for ( const Mp2ObjectRecord & record : map.records ) {
        offsets.push_back( position );
        offsets.push_back( position + 2 );
        position += 2 + record.bytes.size();
    }
    offsets.push_back( position );
    return offsets;
}

// mp2DamagedMaps depends on the order here: it damages records[2], the hero, and the last record,
// the rumour, and it expects tile 40's chain to be addons 1 and 2 and the town and capture slots
// from 3 up to be free.
kit::Mp2Map kit::mp2SampleMap()
{
    Mp2Map map( 36 );
    map.header.setColors( 0x01 | 0x02, 0x01, 0x01 | 0x02 );
    map.header.name = "Sample";

    // Addon chains: two sprites on a tree tile, one on a second tile.
    MP2::mp2addon_t addon;
    addon.level1Tileset = 4;
    addon.level1Index = 1;
    addon.level1Uid = 900;
    map.addAddon( 40, addon );
    addon.level1Uid = 901;
    map.addAddon( 40, addon );
    addon.level1Uid = 902;
    map.addAddon( 41, addon );

    // A blue town with a record, a neutral town without one, a random town with one.
    map.town( 0, 5, 5, 0 );
    // The first empty braces set the five monster bytes to 0, not to the member's default of 255;
    // the garrison flag before them is 0. The random town below, made from empty braces as a
    // whole, does keep the defaults.
    map.tieRecord( 5 * 36 + 5, MP2::OBJ_CASTLE, mp2TownRecord( { 0, 1, 0x0004, 0x0018, 2, 0, {}, {}, 1, "Westhold", 0, 1, 0 } ) );
    map.town( 1, 20, 6, 133 );
    map.town( 2, 10, 25, 6 );
    map.tieRecord( 25 * 36 + 10, MP2::OBJ_RANDOM_TOWN, mp2TownRecord( {} ) );

    map.capture( 0, 15, 15, 2 );
    map.capture( 1, 16, 20, 0 );
    map.capture( 2, 17, 22, 103 );

    // A blue Knight hero and a jail.
    Mp2HeroRecord hero;
    hero.experience = 1200;
    map.tieRecord( 8 * 36 + 8, MP2::OBJ_HEROES, mp2HeroRecord( hero ), 0 );
    Mp2HeroRecord prisoner;
    prisoner.patrolRadius = 3;
    map.tieRecord( 30 * 36 + 30, MP2::OBJ_JAIL, mp2HeroRecord( prisoner ) );

    // Uids of these objects stay below the addons' (the largest is 902).
    // A wandering group of 20 Peasants two tiles to the hero's lower right, so that a view centred on
    // the hero shows a monster. The sprite index is the monster id; the count sits above three flag bits.
    MP2::mp2tile_t & monster = map.tile( 10, 9 );
    monster.objectType = MP2::OBJ_MONSTER;
    monster.level1Tileset = 48;
    monster.level1Index = 0;
    monster.level1Uid = 800;
    monster.quantity1 = static_cast<uint8_t>( ( 20 << 3 ) & 0xFF );
    monster.quantity2 = static_cast<uint8_t>( ( 20 << 3 ) >> 8 );

    // Resources on the tiles below the hero and below its right neighbour, which a hero walking right
    // has drawn again under it, and an upper sprite on that neighbour drawn over it.
    for ( const int32_t x : { 8, 9 } ) {
        MP2::mp2tile_t & resource = map.tile( x, 9 );
        resource.objectType = MP2::OBJ_RESOURCE;
        resource.level1Tileset = 184;
        resource.level1Index = static_cast<uint8_t>( 2 * ( x - 8 ) + 1 );
        resource.level1Uid = static_cast<uint32_t>( 801 + x - 8 );
    }
    MP2::mp2tile_t & upper = map.tile( 9, 8 );
    upper.level2Tileset = 184;
    upper.level2Index = 5;
    upper.level2Uid = 803;

    map.tieRecord( 12 * 36 + 12, MP2::OBJ_EVENT,
                   mapEventRecord( { 0, 0, 0, 0, 0, 0, 500 }, 0, false, true, { 1, 1, 0, 0, 0, 0 }, "A gift." ) );
    map.tieRecord( 14 * 36 + 20, MP2::OBJ_SPHINX,
                   mapSphinxRecord( { 0, 0, 0, 0, 0, 0, 1000 }, 0, 1, { "fire", "", "", "", "", "", "", "" }, "What burns?" ) );
    map.tieRecord( 18 * 36 + 3, MP2::OBJ_SIGN, mapSignRecord( "Westhold ahead." ) );
    map.tieRecord( 2 * 36 + 33, MP2::OBJ_BOTTLE, mapSignRecord( "Help!" ) );
    map.addRecord( mp2DatedEventRecord( { 5, 0, 5, 0, 0, 0, 0 }, true, 3, 7, { 1, 1, 0, 0, 0, 0 }, "Wood and ore." ) );
    map.addRecord( mp2RumourRecord( "The sphinx likes fire." ) );

    // Lies above the largest uid used in this map, 902.
    map.uniq = 1000;
    return map;
}

// Each variant starts from a sample of its own, so that one kind of damage does not mix with
// another. The loads flag is an expectation written down here, not the result of a load.
std::vector<kit::Mp2DamagedMap> kit::mp2DamagedMaps()
{
    std::vector<Mp2DamagedMap> maps;

    Mp2Map cycle = mp2SampleMap();
    // The sample's first tile chain is 1 -> 2: 2 leads back to 1.
    cycle.addons[2].nextAddon = 1;
    maps.push_back( { "an addon chain that loops", cycle.bytes(), true } );

    for ( const uint32_t count : { 0xFFFFFFFFu, 0x11111112u, 5000u } ) {
        Mp2Map huge = mp2SampleMap();
        // The file still holds 4 addon records, so these counts claim more than were written.
        huge.addonCountWord = count;
        maps.push_back( { "an addon count of " + std::to_string( count ), huge.bytes(), false } );
    }

    Mp2Map offMap = mp2SampleMap();
    // Slots 0 to 2 keep the sample's towns. From slot 3 on, x runs from 39 to 107, past the side
    // of 36 yet short of the 255 that marks an empty entry; the captures below use y = 254 to the
    // same end.
    for ( size_t i = 3; i < offMap.towns.size(); ++i ) {
        offMap.town( i, static_cast<uint8_t>( 36 + i ), static_cast<uint8_t>( i ), static_cast<uint8_t>( i % 8 ) );
    }
    for ( size_t i = 3; i < offMap.captures.size(); ++i ) {
        offMap.capture( i, static_cast<uint8_t>( i ), 254, 2 );
    }
    maps.push_back( { "towns and captured objects off the map", offMap.bytes(), true } );

    Mp2Map emptyRecord = mp2SampleMap();
    emptyRecord.records[2].statedLength = 0;
    // The bytes go too, so that the next record's length word follows the 0 at once and the later
    // records stay in step.
    emptyRecord.records[2].bytes.clear();
    maps.push_back( { "a record of length 0", emptyRecord.bytes(), true } );

    Mp2Map longRecord = mp2SampleMap();
    // The rumour's 31 bytes and the 4 of the trailer are what follows this length word, which
    // claims 65535.
    longRecord.records.back().statedLength = 0xFFFF;
    maps.push_back( { "a record longer than the file", longRecord.bytes(), true } );

    Mp2Map endless = mp2SampleMap();
    endless.table = std::vector<uint16_t>( 300, 0xFFFF );
    maps.push_back( { "a record table without its end", endless.bytes(), true } );

    const Mp2Map sample = mp2SampleMap();
    const std::vector<uint8_t> whole = sample.bytes();
    const size_t records = mp2RecordTableOffset( sample );
    for ( const size_t boundary : mp2RecordBoundaries( sample ) ) {
        // Cuts one byte before the boundary, at it and one past it. At boundary 0 nothing is
        // subtracted, since the unsigned value would wrap round to a huge size.
        for ( const size_t cut : { boundary - ( boundary > 0 ? 1 : 0 ), boundary, boundary + 1 } ) {
            // Up to the record table the loader has no map to take; after it, records are lost.
            maps.push_back( { "cut at " + std::to_string( cut ), mp2Truncated( whole, cut ), cut >= records + 2 } );
        }
    }
    return maps;
}

// The loader's own answer decides which maps are visited, not the loads flag. The visitor has to
// do its work during the call, because the next map is loaded into the same world.
size_t kit::loadEachDamagedMap( const std::function<void( const Mp2DamagedMap & damaged )> & visit )
{
    Maps::FileInfo info;
    if ( !info.ReadMP2( "sample.mp2", mp2SampleMap().bytes() ) ) {
        return 0;
    }
    size_t loaded = 0;
    for ( const Mp2DamagedMap & damaged : mp2DamagedMaps() ) {
        // Done anew before each load, from the intact sample's info, so that the players do not
        // depend on the damaged header or on the map before.
        Settings::Get().GetPlayers().Init( info );
        Settings::Get().GetPlayers().setCurrentColor( Color::BLUE );
        if ( !world.LoadMapMP2( damaged.bytes.data(), damaged.bytes.size() ) ) {
            continue;
        }
        ++loaded;
        visit( damaged );
    }
    return loaded;
}
