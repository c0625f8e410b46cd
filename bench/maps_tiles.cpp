// Tile rules that run over the whole map or on every hero step: the two passability
// passes of a new map (every tile, reading its neighbours), a reveal of the fog around
// a hero, and the guards of a tile, which the pathfinders ask for every tile they
// reach. The baselines copy the bytes those loops walk: the tile array, the fog bytes
// of the circle, the nine tiles around the guarded one.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "color.h"
#include "kit_world.h"
#include "maps_tiles.h"
#include "players.h"
#include "settings.h"
#include "world.h"

namespace {
    constexpr int32_t tilesMapSide = 144;

    // Lakes, forests of two-tile trees, mountains with shadows, monsters and chests,
    // repeating every 12 x 12 tiles.
    void buildTilesWorld()
    {
        kit::WorldBuilder builder( tilesMapSide, tilesMapSide );
        uint32_t uid = 1;
        for ( int32_t y = 0; y < tilesMapSide; ++y ) {
            for ( int32_t x = 0; x < tilesMapSide; ++x ) {
                const int32_t index = y * tilesMapSide + x;
                const int32_t cx = x % 12;
                const int32_t cy = y % 12;
                if ( cx >= 8 && cy >= 8 ) {
                    builder.ground( index, kit::groundWater );
                }
                else if ( cx < 4 && cy % 2 == 0 && y + 1 < tilesMapSide ) {
                    builder.object( index, MP2::OBJ_TREES )
                        .sprite( index, ICN::TREDECI, 1, uid )
                        .sprite( index, ICN::TREDECI, 0, uid + 1, 1 );
                    builder.object( index + tilesMapSide, MP2::OBJ_TREES ).sprite( index + tilesMapSide, ICN::TREDECI, 2, uid );
                    uid += 2;
                }
                else if ( cx == 5 && cy == 3 ) {
                    builder.object( index, MP2::OBJ_MONSTER ).sprite( index, ICN::MONS32, 10, uid++ );
                }
                else if ( cx == 6 && cy == 3 ) {
                    builder.object( index, MP2::OBJ_TREASURE_CHEST ).sprite( index, ICN::OBJNRSRC, 19, uid++ );
                }
                else if ( cx == 5 && cy == 6 ) {
                    builder.object( index, MP2::OBJ_MOUNTAINS )
                        .sprite( index, ICN::MTNGRAS, 2, uid )
                        .sprite( index, ICN::MTNGRAS, 0, uid, 1 );
                    ++uid;
                }
            }
        }
        builder.buildWithPassability();
    }

    void BM_MemcpyTileArray( benchmark::State & state )
    {
        buildTilesWorld();
        const size_t bytes = sizeof( Maps::Tiles ) * static_cast<size_t>( world.getSize() );
        std::vector<uint8_t> copy( bytes );
        const void * source = &world.GetTiles( 0 );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( source );
            std::memcpy( copy.data(), source, bytes );
            benchmark::DoNotOptimize( copy.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * bytes ) );
    }

    void BM_PassabilityBothPasses( benchmark::State & state )
    {
        buildTilesWorld();
        const int32_t size = world.getSize();
        for ( auto _ : state ) {
            for ( int32_t index = 0; index < size; ++index ) {
                world.GetTiles( index ).setInitialPassability();
            }
            for ( int32_t index = 0; index < size; ++index ) {
                world.GetTiles( index ).updatePassability();
            }
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) * size );
    }

    // The fog bytes of a radius-5 circle: 11 rows of 11.
    void BM_MemsetFogCircle( benchmark::State & state )
    {
        std::vector<uint8_t> fog( 11 * 11, 63 );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( fog.data() );
            std::memset( fog.data(), 0, fog.size() );
            benchmark::DoNotOptimize( fog.data() );
            benchmark::ClobberMemory();
        }
    }

    void BM_ClearFogRadius5( benchmark::State & state )
    {
        buildTilesWorld();
        Settings::Get().GetPlayers().Init( Color::BLUE );
        Players::SetPlayerControl( Color::BLUE, CONTROL_HUMAN );
        const int32_t center = 70 * tilesMapSide + 70;
        for ( auto _ : state ) {
            Maps::ClearFog( center, 5, Color::BLUE );
            benchmark::ClobberMemory();
        }
        Settings::Get().GetPlayers().clear();
    }

    void BM_MemcpyNineTiles( benchmark::State & state )
    {
        buildTilesWorld();
        std::vector<uint8_t> copy( sizeof( Maps::Tiles ) * 9 );
        const int32_t rowBytes = static_cast<int32_t>( sizeof( Maps::Tiles ) * 3 );
        for ( auto _ : state ) {
            for ( int32_t row = 0; row < 3; ++row ) {
                std::memcpy( copy.data() + row * rowBytes, &world.GetTiles( ( 3 + row - 1 ) * tilesMapSide + 4 ),
                             static_cast<size_t>( rowBytes ) );
            }
            benchmark::DoNotOptimize( copy.data() );
            benchmark::ClobberMemory();
        }
    }

    // The tile between a monster and a chest, with trees above it.
    void BM_GetMonstersProtectingTile( benchmark::State & state )
    {
        buildTilesWorld();
        const int32_t tile = 4 * tilesMapSide + 5;
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( Maps::getMonstersProtectingTile( tile ) );
        }
    }
} // namespace

BENCHMARK( BM_MemcpyTileArray )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_PassabilityBothPasses )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_MemsetFogCircle );
BENCHMARK( BM_ClearFogRadius5 );
BENCHMARK( BM_MemcpyNineTiles );
BENCHMARK( BM_GetMonstersProtectingTile );
