// Loading the largest map, while the player waits after choosing a scenario: at most
// 50 ms for a 144 x 144 map with about 20000 addons, 72 towns, 144 captured objects and
// a few hundred object records. The floor is bringing the file's bytes into memory.
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "color.h"
#include "kit_mp2.h"
#include "maps_fileinfo.h"
#include "players.h"
#include "race.h"
#include "settings.h"
#include "world.h"

namespace {
    constexpr int32_t benchMapSide = 144;

    void setUpBenchPlayers()
    {
        Settings & conf = Settings::Get();
        conf.GetPlayers().Init( Color::ALL );
        const int races[] = { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER };
        int slot = 0;
        for ( const int color : { Color::BLUE, Color::GREEN, Color::RED, Color::YELLOW, Color::ORANGE, Color::PURPLE } ) {
            Players::SetPlayerControl( color, CONTROL_AI );
            Players::SetPlayerInGame( color, true );
            Players::SetPlayerRace( color, races[slot++] );
        }
        Maps::FileInfo info;
        info.width = benchMapSide;
        info.height = benchMapSide;
        conf.SetCurrentFileInfo( info );
    }

    std::vector<uint8_t> largeBenchMap()
    {
        kit::Mp2Map map( benchMapSide );
        map.header.setColors( 0x3F, 0x01, 0x3F );

        // Two addons on every other tile of the first 20000, each its own object.
        uint32_t uid = 1;
        MP2::mp2addon_t addon;
        addon.level1Tileset = 4;
        addon.level1Index = 5;
        addon.quantity = 1;
        for ( int32_t index = 0; index < 20000; index += 2 ) {
            addon.level1Uid = ++uid;
            map.addAddon( index, addon );
            addon.level1Uid = ++uid;
            map.addAddon( index, addon );
        }

        // 72 towns, one in every 16 x 18 block; every other one with its record.
        size_t slot = 0;
        for ( int32_t y = 8; y < benchMapSide && slot < 72; y += 18 ) {
            for ( int32_t x = 8; x < benchMapSide && slot < 72; x += 16 ) {
                map.town( slot, static_cast<uint8_t>( x ), static_cast<uint8_t>( y ), static_cast<uint8_t>( slot % 6 ) );
                const int32_t entrance = y * benchMapSide + x;
                if ( slot % 2 == 0 ) {
                    kit::Mp2TownRecord record;
                    record.owner = static_cast<uint8_t>( slot % 7 );
                    record.race = static_cast<uint8_t>( slot % 6 );
                    map.tieRecord( entrance, MP2::OBJ_CASTLE, kit::mp2TownRecord( record ) );
                }
                else {
                    map.tile( entrance ).objectType = MP2::OBJ_CASTLE;
                }
                ++slot;
            }
        }

        for ( size_t i = 0; i < 144; ++i ) {
            map.capture( i, static_cast<uint8_t>( 2 + i % 140 ), static_cast<uint8_t>( 4 + 8 * ( i / 140 ) + ( i % 7 ) ),
                         static_cast<uint8_t>( i % 7 ) );
        }

        // Signs, events, sphinxes, heroes, jails, dated events and rumours: 290 records.
        for ( int32_t i = 0; i < 100; ++i ) {
            map.tieRecord( 130 * benchMapSide + i, MP2::OBJ_SIGN, kit::mapSignRecord( "Road to the north" ) );
        }
        for ( int32_t i = 0; i < 40; ++i ) {
            map.tieRecord( 132 * benchMapSide + i, MP2::OBJ_EVENT,
                           kit::mapEventRecord( { 0, 0, 0, 0, 0, 0, 100 }, 0, false, true, { 1, 1, 1, 1, 1, 1 }, "A gift" ) );
            map.tieRecord( 134 * benchMapSide + i, MP2::OBJ_SPHINX,
                           kit::mapSphinxRecord( {}, 0, 1, { "egg", "", "", "", "", "", "", "" }, "What hatches?" ) );
        }
        for ( int32_t i = 0; i < 24; ++i ) {
            map.tieRecord( 136 * benchMapSide + 4 * i, MP2::OBJ_HEROES, kit::mp2HeroRecord( {} ), static_cast<uint8_t>( i % 42 ) );
        }
        for ( int32_t i = 0; i < 6; ++i ) {
            map.tieRecord( 138 * benchMapSide + 4 * i, MP2::OBJ_JAIL, kit::mp2HeroRecord( {} ) );
        }
        for ( int32_t i = 0; i < 40; ++i ) {
            map.addRecord( kit::mp2DatedEventRecord( { 5, 0, 5, 0, 0, 0, 0 }, true, static_cast<uint16_t>( i + 1 ), 7, { 1, 1, 1, 1, 1, 1 },
                                                     "Supplies" ) );
            map.addRecord( kit::mp2RumourRecord( "The roads are long." ) );
        }
        map.uniq = uid;
        return map.bytes();
    }

    void BM_WorldLoadMapMP2_144( benchmark::State & state )
    {
        setUpBenchPlayers();
        const std::vector<uint8_t> bytes = largeBenchMap();
        for ( auto _ : state ) {
            const bool loaded = world.LoadMapMP2( bytes.data(), bytes.size() );
            benchmark::DoNotOptimize( loaded );
        }
        state.counters["towns"] = static_cast<double>( world.GetAllCastles().size() );
        state.counters["mapObjects"] = static_cast<double>( world.GetMapObjects().size() );
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( bytes.size() ) );
        world.Reset();
    }

    // The physical floor: the file's bytes copied into memory once.
    void BM_MapFileBytesMemcpy_144( benchmark::State & state )
    {
        const std::vector<uint8_t> bytes = largeBenchMap();
        std::vector<uint8_t> copy( bytes.size() );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( bytes.data() );
            std::memcpy( copy.data(), bytes.data(), bytes.size() );
            benchmark::DoNotOptimize( copy.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( bytes.size() ) );
    }
} // namespace

BENCHMARK( BM_WorldLoadMapMP2_144 )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_MapFileBytesMemcpy_144 )->Unit( benchmark::kMicrosecond );
