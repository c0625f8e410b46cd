// The quick information text of every tile of a 144 x 144 map at scouting level 3, as
// the tile box computes it before drawing, beside the object names of the same tiles
// (MP2::StringObject), which every text starts from, and a copy of the tile array.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "color.h"
#include "dialog_quickinfo.h"
#include "heroes.h"
#include "kit_map_view.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "resource.h"
#include "settings.h"
#include "world.h"

namespace {
    constexpr int32_t quickInfoBenchSide = 144;

    // The drawing scene's map with, on every seventh free tile, one of the kinds the text table treats apart.
    struct QuickInfoBenchMap
    {
        QuickInfoBenchMap()
        {
            const kit::MapViewScene scene = kit::buildMapViewScene( quickInfoBenchSide, 24, 400 );
            hero = scene.heroes.empty() ? nullptr : scene.heroes.front();
            const MP2::MapObjectType kinds[] = { MP2::OBJ_MINES,       MP2::OBJ_SAWMILL,   MP2::OBJ_PEASANT_HUT, MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE,
                                                 MP2::OBJ_WITCHS_HUT, MP2::OBJ_FOUNTAIN,  MP2::OBJ_GAZEBO,      MP2::OBJ_OBELISK,
                                                 MP2::OBJ_CAMPFIRE,   MP2::OBJ_ARTIFACT,  MP2::OBJ_BARRIER,     MP2::OBJ_WATER_WHEEL };
            size_t next = 0;
            for ( int32_t index = 0; index < world.getSize(); index += 7 ) {
                Maps::Tiles & tile = world.GetTiles( index );
                if ( tile.GetObject() == MP2::OBJ_NONE ) {
                    tile.SetObject( kinds[next++ % ( sizeof( kinds ) / sizeof( kinds[0] ) )] );
                }
            }
        }

        // The extended scouting and terrain penalty options: off by default, on for the longest texts.
        static void setOptions( const bool on )
        {
            for ( const uint32_t option : { Settings::WORLD_SCOUTING_EXTENDED, Settings::WORLD_SHOW_TERRAIN_PENALTY } ) {
                on ? Settings::Get().ExtSetModes( option ) : Settings::Get().ExtResetModes( option );
            }
        }

        ~QuickInfoBenchMap()
        {
            Settings::Get().ExtResetModes( Settings::WORLD_SCOUTING_EXTENDED );
            Settings::Get().ExtResetModes( Settings::WORLD_SHOW_TERRAIN_PENALTY );
            kit::clearMapViewScene();
        }

        const Heroes * hero{ nullptr };
    };

    void BM_MemcpyTileArray144( benchmark::State & state )
    {
        const QuickInfoBenchMap map;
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

    void BM_StringObjectOfEveryTile( benchmark::State & state )
    {
        const QuickInfoBenchMap map;
        const int32_t size = world.getSize();
        for ( auto _ : state ) {
            size_t letters = 0;
            for ( int32_t index = 0; index < size; ++index ) {
                const std::string name = MP2::StringObject( world.GetTiles( index ).GetObject( false ), 1 );
                letters += name.size();
            }
            benchmark::DoNotOptimize( letters );
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) * size );
    }

    void BM_TileTextOfEveryTileAtLevel3( benchmark::State & state )
    {
        const QuickInfoBenchMap map;
        const int32_t size = world.getSize();
        QuickInfoBenchMap::setOptions( state.range( 0 ) != 0 );
        const Dialog::QuickInfoViewer viewer{ Color::BLUE, map.hero };
        for ( auto _ : state ) {
            size_t letters = 0;
            for ( int32_t index = 0; index < size; ++index ) {
                const Maps::Tiles & tile = Dialog::QuickInfoDescribedTile( world.GetTiles( index ) );
                letters += Dialog::QuickInfoTileText( tile, viewer, 3, tile.GetIndex() != index ).size();
            }
            benchmark::DoNotOptimize( letters );
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) * size );
    }
} // namespace

BENCHMARK( BM_MemcpyTileArray144 )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_StringObjectOfEveryTile )->Unit( benchmark::kMillisecond );
// 0: the options off, 1: extended scouting and the terrain penalty on.
BENCHMARK( BM_TileTextOfEveryTileAtLevel3 )->Arg( 0 )->Arg( 1 )->Unit( benchmark::kMillisecond );
