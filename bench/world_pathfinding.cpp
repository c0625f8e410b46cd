// The adventure screen asks for routes every frame and the computer searches for every
// hero many times a turn. A full search of the largest map (144 x 144) must stay within
// 5 ms and 12 times a plain breadth-first walk over the same passability grid; a route
// asked again with the same inputs must cost at most 1 us (no search); a computer search
// with teleports and guards within 10 ms. The physical floor beside them is a copy and a
// fill of the node array.
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "color.h"
#include "direction.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "world.h"
#include "world_pathfinding.h"

namespace {
    // Map builder and node-array baselines both take their size from this, so 20736 tiles are
    // searched and 20736 nodes filled or copied. The builder's fixed rows and the counters at
    // column 130, row 130 need a side above 130.
    constexpr int32_t benchPathMapSize = 144;

    // Derives from the game's pathfinder to set the search inputs directly, without a hero, and to
    // start the search itself.
    class BenchPlayerPathfinder : public PlayerWorldPathfinder
    {
    public:
        void searchFrom( const int32_t start )
        {
            // The reset comes before the assignments so that nothing it clears can undo them, and
            // so that no iteration builds on the result of the one before.
            reset();
            _pathStart = start;
            _currentColor = Color::BLUE;
            _pathfindingSkill = 0;
            _remainingMovePoints = 700;
            _maxMovePoints = 1500;
            processWorldMap();
        }
    };

    class BenchComputerPathfinder : public AIWorldPathfinder
    {
    public:
        void searchFrom( const int32_t start )
        {
            // The arguments are the same on every iteration, so without this reset the
            // re-evaluation could find nothing changed and the loop would time no search.
            reset();
            reEvaluateIfNeeded( start, Color::BLUE, 5000, 0 );
        }
    };

    // Grass with bands of desert and swamp, roads every 24 rows and columns, a sea across
    // the middle, woods, and chests and monsters scattered: about 2000 objects. Stone
    // Liths in pairs over the sea.
    void buildPathBenchMap()
    {
        // The builder fills the global world, not a local one, so each benchmark that calls this
        // function resets the world when it is done with it.
        kit::WorldBuilder builder( benchPathMapSize, benchPathMapSize );
        uint32_t uid = 1;
        int objects = 0;
        for ( int32_t y = 0; y < benchPathMapSize; ++y ) {
            for ( int32_t x = 0; x < benchPathMapSize; ++x ) {
                const int32_t index = y * benchPathMapSize + x;
                // The sea covers rows 64 to 79, but columns 20, 60, 100 and 140 stay land and fall
                // through to the rules below. Water tiles leave the loop here, so they get no road
                // or object.
                if ( y >= 64 && y < 80 && x % 40 != 20 ) {
                    builder.ground( index, kit::groundWater );
                    continue;
                }
                // Columns 16 to 31, 64 to 79 and 112 to 127 become desert. A road laid afterwards
                // keeps this ground beneath it.
                if ( ( x / 16 ) % 3 == 1 ) {
                    builder.ground( index, kit::groundDesert );
                }
                // Roads run along columns and rows 3, 27, 51 and so on. Leaving the loop here
                // keeps trees, chests and monsters off them.
                if ( x % 24 == 3 || y % 24 == 3 ) {
                    builder.sprite( index, ICN::ROAD, 2, ++uid, 2 );
                    continue;
                }
                // A fixed formula instead of a random generator gives the same map on every run,
                // so timings stay comparable. The order of the tests matters: column 135, row 62
                // gives 1751, which is 17 * 103 and also leaves 5 when divided by 97, and it
                // becomes a tree, not a chest. Column 1, row 0 gives 7 and gets a monster.
                const uint32_t mix = static_cast<uint32_t>( x * 7 + y * 13 );
                if ( mix % 17 == 0 ) {
                    builder.object( index, MP2::OBJ_TREES ).sprite( index, ICN::OBJNGRAS, 1, ++uid );
                    ++objects;
                }
                else if ( mix % 97 == 5 ) {
                    builder.object( index, MP2::OBJ_TREASURE_CHEST );
                    ++objects;
                }
                else if ( mix % 131 == 7 ) {
                    builder.object( index, MP2::OBJ_MONSTER )
                        .sprite( index, ICN::MONS32, Monster::PEASANT - 1, ++uid )
                        .quantities( index, 0, 30 );
                    ++objects;
                }
            }
        }
        // Four pairs stand in columns 10, 50, 90 and 130, on row 60 north of the sea and row 84
        // south of it. All eight use the same sprite of the same tileset, but each has its own
        // uid.
        for ( int32_t x = 10; x < benchPathMapSize; x += 40 ) {
            const int32_t north = 60 * benchPathMapSize + x;
            const int32_t south = 84 * benchPathMapSize + x;
            builder.object( north, MP2::OBJ_STONE_LITHS ).spriteByTileset( north, 0x40, 3, ++uid );
            builder.object( south, MP2::OBJ_STONE_LITHS ).spriteByTileset( south, 0x40, 3, ++uid );
        }
        // The steps after this one work on the tiles of the finished world, so the build must come
        // first. Fog is then lifted for every colour, so the result does not depend on which
        // colour searches.
        builder.buildWithPassability();
        for ( int32_t i = 0; i < world.getSize(); ++i ) {
            world.GetTiles( i ).ClearFog( Color::ALL );
        }
        world.ComputeTeleportGroups();
        benchmark::DoNotOptimize( objects );
    }

    // Column 10, row 10, index 1450. The formula gives 200 there, which matches no object rule,
    // and no road or desert touches it, so every search starts from an empty grass tile. Check
    // this again if the map rules change.
    constexpr int32_t benchPathStart = 10 * benchPathMapSize + 10;

    void BM_PlayerSearch144( benchmark::State & state )
    {
        buildPathBenchMap();
        BenchPlayerPathfinder pathfinder;
        for ( auto _ : state ) {
            pathfinder.searchFrom( benchPathStart );
            benchmark::ClobberMemory();
        }
        // Column 130, row 130 lies beyond the sea from the start. The map is fixed, so a changed
        // value means that the search now does different work and its time can't be compared with
        // earlier ones. It is read while the searched map still exists.
        state.counters["far"] = pathfinder.getDistance( 130 * benchPathMapSize + 130 );
        world.Reset();
    }

    // The same grid walked plainly: each tile once, a step allowed by the same
    // passability bits.
    void BM_PlayerSearch144BaselineBreadthFirst( benchmark::State & state )
    {
        buildPathBenchMap();
        const size_t size = static_cast<size_t>( world.getSize() );
        std::vector<uint16_t> leave( size );
        std::vector<int32_t> offsets;
        for ( const int direction : Direction::All() ) {
            // The neighbour of index 0 is the bare offset itself, for instance 144 for one row
            // down, and can be added to any index. It may lead off the map, so it is used only
            // after the direction has been checked.
            offsets.push_back( Maps::GetDirectionIndex( 0, direction ) );
        }
        for ( size_t i = 0; i < size; ++i ) {
            const int32_t index = static_cast<int32_t>( i );
            uint16_t mask = 0;
            for ( size_t d = 0; d < offsets.size(); ++d ) {
                const int direction = Direction::All()[d];
                // The validity test must stay first: it stops the evaluation before a tile outside
                // the map is read. A step then needs both sides to agree, the tile left and the
                // tile entered, the latter seen from the opposite direction. Bit d stands for
                // entry d of Direction::All(), the same order as the offsets.
                if ( Maps::isValidDirection( index, direction ) && world.GetTiles( index ).isPassableTo( direction ) &&
                     world.GetTiles( index + offsets[d] )
                         .isPassableFrom( Direction::Reflect( direction ), world.GetTiles( index ).isWater(), false, Color::BLUE ) ) {
                    mask = static_cast<uint16_t>( mask | ( 1u << d ) );
                }
            }
            leave[i] = mask;
        }
        // The masks now hold all that the walk needs, so the timed loop never touches the world.
        world.Reset();

        std::vector<int32_t> from( size );
        std::vector<int32_t> queue;
        queue.reserve( size );
        for ( auto _ : state ) {
            // No tile has index -1, so it marks a tile not yet reached. Refilling is part of the
            // timed work, since every walk needs it. The start is its own parent, which keeps it
            // from being queued again.
            std::fill( from.begin(), from.end(), -1 );
            queue.clear();
            queue.push_back( benchPathStart );
            from[static_cast<size_t>( benchPathStart )] = benchPathStart;
            // The queue grows while it is walked, so the loop goes by position and reads the size
            // anew each time. A tile enters once at most, so the reserved space is enough and
            // nothing is reallocated during the timing.
            for ( size_t i = 0; i < queue.size(); ++i ) {
                const int32_t current = queue[i];
                const uint16_t mask = leave[static_cast<size_t>( current )];
                for ( size_t d = 0; d < offsets.size(); ++d ) {
                    if ( ( mask & ( 1u << d ) ) == 0 ) {
                        continue;
                    }
                    const int32_t next = current + offsets[d];
                    if ( from[static_cast<size_t>( next )] == -1 ) {
                        from[static_cast<size_t>( next )] = current;
                        queue.push_back( next );
                    }
                }
            }
            benchmark::DoNotOptimize( queue.data() );
            benchmark::DoNotOptimize( from.data() );
            benchmark::ClobberMemory();
        }
        state.counters["reached"] = static_cast<double>( queue.size() );
    }

    void BM_ComputerSearch144WithTeleportsAndGuards( benchmark::State & state )
    {
        buildPathBenchMap();
        BenchComputerPathfinder pathfinder;
        for ( auto _ : state ) {
            pathfinder.searchFrom( benchPathStart );
            benchmark::ClobberMemory();
        }
        state.counters["south"] = pathfinder.getDistance( 130 * benchPathMapSize + 130 );
        world.Reset();
    }

    // What the adventure screen does every frame: the same hero, the same target.
    void BM_WorldGetPathUnchanged( benchmark::State & state )
    {
        buildPathBenchMap();
        kit::HeroStub & hero = static_cast<kit::HeroStub &>( *kit::placeHero( benchPathStart, 5 ) );
        hero.color = Color::BLUE;
        hero.army.JoinTroop( Monster( Monster::PEASANT ), 10, true );
        const int32_t target = 20 * benchPathMapSize + 40;
        // This first call does the search outside the timing, so that the loop measures only
        // repeated requests with unchanged inputs.
        benchmark::DoNotOptimize( world.getPath( hero, target ) );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( world.getPath( hero, target ) );
        }
        world.Reset();
    }

    // The floor: filling and copying the node array of the map.
    void BM_PathfinderNodesBaselineMemset( benchmark::State & state )
    {
        const size_t bytes = static_cast<size_t>( benchPathMapSize ) * benchPathMapSize * sizeof( WorldNode );
        std::vector<uint8_t> target( bytes );
        for ( auto _ : state ) {
            // The compiler must assume that the buffer is seen from outside; otherwise it could
            // drop a fill whose result nobody reads.
            benchmark::DoNotOptimize( target.data() );
            std::memset( target.data(), 0xff, bytes );
            benchmark::DoNotOptimize( target.data() );
            benchmark::ClobberMemory();
        }
    }

    void BM_PathfinderNodesBaselineMemcpy( benchmark::State & state )
    {
        const size_t bytes = static_cast<size_t>( benchPathMapSize ) * benchPathMapSize * sizeof( WorldNode );
        std::vector<uint8_t> source( bytes, 1 );
        std::vector<uint8_t> target( bytes );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( source.data() );
            std::memcpy( target.data(), source.data(), bytes );
            benchmark::DoNotOptimize( target.data() );
            benchmark::ClobberMemory();
        }
    }
} // namespace

BENCHMARK( BM_PlayerSearch144 )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_PlayerSearch144BaselineBreadthFirst )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_ComputerSearch144WithTeleportsAndGuards )->Unit( benchmark::kMillisecond );
// Nanoseconds, because the limit for this case is 1 us and would be lost in a coarser unit.
BENCHMARK( BM_WorldGetPathUnchanged )->Unit( benchmark::kNanosecond );
BENCHMARK( BM_PathfinderNodesBaselineMemset )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_PathfinderNodesBaselineMemcpy )->Unit( benchmark::kMicrosecond );
