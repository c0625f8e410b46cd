// The ambient sound mix around a focus in the middle of a busy map: 49 tiles looked at,
// their loops found and the volumes kept, beside reading the object types of the same 49
// tiles and a copy of their bytes. The mix is measured through its core: the public
// entry point also records each call on the adventure screen for its tests, a list that
// would grow with every iteration, and needs an open audio device.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "game_env_sounds.h"
#include "kit_map_view.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "world.h"

namespace {
    constexpr int32_t envBenchSide = 72;

    // A square around the middle filled with sounding objects of many kinds, the rest of the drawing scene around it.
    struct EnvSoundsBenchMap
    {
        EnvSoundsBenchMap()
        {
            kit::buildMapViewScene( envBenchSide, 10, 100 );
            const MP2::MapObjectType kinds[] = { MP2::OBJ_COAST,     MP2::OBJ_ALCHEMIST_LAB, MP2::OBJ_BUOY,     MP2::OBJ_DAEMON_CAVE,
                                                 MP2::OBJ_CAMPFIRE,  MP2::OBJ_FOUNTAIN,      MP2::OBJ_MINES,    MP2::OBJ_WINDMILL,
                                                 MP2::OBJ_VOLCANO,   MP2::OBJ_LAVA_POOL,     MP2::OBJ_TAR_PIT,  MP2::OBJ_WATER_WHEEL };
            size_t next = 0;
            for ( int32_t dy = -3; dy <= 3; ++dy ) {
                for ( int32_t dx = -3; dx <= 3; ++dx ) {
                    if ( ( dx + dy ) % 2 == 0 ) {
                        world.GetTiles( Maps::GetIndexFromAbsPoint( centre.x + dx, centre.y + dy ) )
                            .SetObject( kinds[next++ % ( sizeof( kinds ) / sizeof( kinds[0] ) )] );
                    }
                }
            }
        }

        ~EnvSoundsBenchMap() { kit::clearMapViewScene(); }

        const norvane::Point centre{ envBenchSide / 2, envBenchSide / 2 };
    };

    void BM_MemcpyFortyNineTiles( benchmark::State & state )
    {
        const EnvSoundsBenchMap map;
        std::vector<uint8_t> copy( sizeof( Maps::Tiles ) * 49 );
        for ( auto _ : state ) {
            uint8_t * out = copy.data();
            for ( int32_t dy = -3; dy <= 3; ++dy ) {
                const void * row = &world.GetTiles( Maps::GetIndexFromAbsPoint( map.centre.x - 3, map.centre.y + dy ) );
                benchmark::DoNotOptimize( row );
                std::memcpy( out, row, sizeof( Maps::Tiles ) * 7 );
                out += sizeof( Maps::Tiles ) * 7;
            }
            benchmark::DoNotOptimize( copy.data() );
            benchmark::ClobberMemory();
        }
    }

    void BM_ReadFortyNineObjectTypes( benchmark::State & state )
    {
        const EnvSoundsBenchMap map;
        for ( auto _ : state ) {
            int sum = 0;
            for ( int32_t dy = -3; dy <= 3; ++dy ) {
                for ( int32_t dx = -3; dx <= 3; ++dx ) {
                    if ( Maps::isValidAbsPoint( map.centre.x + dx, map.centre.y + dy ) ) {
                        sum += world.GetTiles( Maps::GetIndexFromAbsPoint( map.centre.x + dx, map.centre.y + dy ) ).GetObject( false );
                    }
                }
            }
            benchmark::DoNotOptimize( sum );
        }
    }

    void BM_EnvironmentSoundMix( benchmark::State & state )
    {
        const EnvSoundsBenchMap map;
        std::vector<int> volumes( Game::environmentLoopCount, 0 );
        for ( auto _ : state ) {
            Game::mixEnvironmentSounds( map.centre, 16, volumes );
            benchmark::DoNotOptimize( volumes.data() );
            benchmark::ClobberMemory();
        }
    }
} // namespace

BENCHMARK( BM_MemcpyFortyNineTiles );
BENCHMARK( BM_ReadFortyNineObjectTypes );
BENCHMARK( BM_EnvironmentSoundMix );
