// Loading the largest map, while the player waits after choosing a scenario: at most
// 50 ms for a 144 x 144 map with about 20000 addons, 72 towns, 144 captured objects and
// a few hundred object records, the first load of a process as much as any later one.
// The floor is bringing the file's bytes into memory.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_child.h"
#include "bench_floor.h"
#include "bench_large_map.h"
#include "color.h"
#include "kit_mp2.h"
#include "maps_fileinfo.h"
#include "players.h"
#include "race.h"
#include "settings.h"
#include "world.h"

namespace {
    constexpr int32_t loadedMapSide = 144;

    // Whether this process loaded a map: an emptied world keeps the memory of its tiles.
    bool mapLoadedHere = false;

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
        info.width = loadedMapSide;
        info.height = loadedMapSide;
        conf.SetCurrentFileInfo( info );
    }

    std::vector<uint8_t> largeBenchMap()
    {
        kit::Mp2Map map = bench::largeMp2Map( loadedMapSide );
        map.header.setColors( 0x3F, 0x01, 0x3F );

        // Sphinxes, heroes, jails, dated events and rumours on top of the shared signs and events: 290 records.
        for ( int32_t i = 0; i < 40; ++i ) {
            map.tieRecord( 134 * loadedMapSide + i, MP2::OBJ_SPHINX,
                           kit::mapSphinxRecord( {}, 0, 1, { "egg", "", "", "", "", "", "", "" }, "What hatches?" ) );
        }
        for ( int32_t i = 0; i < 24; ++i ) {
            map.tieRecord( 136 * loadedMapSide + 4 * i, MP2::OBJ_HEROES, kit::mp2HeroRecord( {} ), static_cast<uint8_t>( i % 42 ) );
        }
        for ( int32_t i = 0; i < 6; ++i ) {
            map.tieRecord( 138 * loadedMapSide + 4 * i, MP2::OBJ_JAIL, kit::mp2HeroRecord( {} ) );
        }
        bench::addDatedEventsAndRumours( map );
        return map.bytes();
    }

    // The player's first load: each iteration loads in a process of its own, forked from one that never loaded a
    // map, so the tile array, the tiles' sprites and the world's records all take memory the process never touched.
    // The warm figure reuses what the previous load left behind, the emptied world's tile array among it: this one
    // runs before it.
    void BM_WorldLoadMapMP2_144_FirstLoad( benchmark::State & state )
    {
        if ( mapLoadedHere ) {
            state.SkipWithError( "a map was loaded in this process before: the first loads must run before the warm ones" );
            return;
        }
        setUpBenchPlayers();
        const std::vector<uint8_t> bytes = largeBenchMap();
        std::vector<double> milliseconds;
        for ( auto _ : state ) {
            const std::optional<double> seconds =
                bench::timeInChild( [&bytes]() { return world.LoadMapMP2( bytes.data(), bytes.size() ); }, std::chrono::seconds( 60 ) );
            if ( !seconds ) {
                state.SkipWithError( "the load in a fresh process failed or did not end within a minute" );
                return;
            }
            state.SetIterationTime( *seconds );
            milliseconds.push_back( *seconds * 1000 );
        }
        // The budget holds for every first load, not for their mean: the median, the worst and the loads past it.
        std::sort( milliseconds.begin(), milliseconds.end() );
        if ( !milliseconds.empty() ) {
            state.counters["medianMs"] = milliseconds[milliseconds.size() / 2];
            state.counters["worstMs"] = milliseconds.back();
            state.counters["over50Ms"] = static_cast<double>(
                std::count_if( milliseconds.begin(), milliseconds.end(), []( const double value ) { return value > 50; } ) );
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( bytes.size() ) );
    }

    void BM_WorldLoadMapMP2_144( benchmark::State & state )
    {
        setUpBenchPlayers();
        const std::vector<uint8_t> bytes = largeBenchMap();
        mapLoadedHere = true;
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
        bench::copyBytesEachIteration( state, largeBenchMap() );
    }
} // namespace

BENCHMARK( BM_WorldLoadMapMP2_144_FirstLoad )->Unit( benchmark::kMillisecond )->UseManualTime()->Iterations( 20 );
BENCHMARK( BM_WorldLoadMapMP2_144 )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_MapFileBytesMemcpy_144 )->Unit( benchmark::kMicrosecond );
