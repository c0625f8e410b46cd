// Any bytes as a map through the loader; a map that loads gets the quick information
// text of every tile at every scouting level, every state of the three options the
// text reads and with and without a focused hero. Nothing is drawn. It must finish and
// never crash; the described tile must lie on the map and the scouting level between
// 0 and 3.
#include <cstdlib>
#include <vector>

#include "color.h"
#include "dialog_quickinfo.h"
#include "fuzz_target.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_mp2.h"
#include "kit_mp2_frontier.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "maps_tiles.h"
#include "players.h"
#include "race.h"
#include "settings.h"
#include "world.h"

namespace fuzz_tile_texts {
    namespace {
        // Larger maps only cost time: every tile is described 64 times.
        constexpr size_t tileTextsMaximumSize = 1024 * 1024;

        constexpr uint32_t textOptions[] = { Settings::WORLD_SCOUTING_EXTENDED, Settings::WORLD_SHOW_TERRAIN_PENALTY,
                                             Settings::WORLD_EXT_OBJECTS_CAPTURED };

        void require( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }

        void setUpTextPlayers()
        {
            Settings & conf = Settings::Get();
            conf.GetPlayers().Init( Color::BLUE | Color::GREEN | Color::RED );
            for ( const int color : { Color::BLUE, Color::GREEN, Color::RED } ) {
                Players::SetPlayerControl( color, CONTROL_AI );
                Players::SetPlayerInGame( color, true );
            }
            Players::SetPlayerRace( Color::BLUE, Race::KNIGHT );
            Players::SetPlayerRace( Color::GREEN, Race::SORCERESS );
            Players::SetPlayerRace( Color::RED, Race::NECROMANCER );
            conf.GetPlayers().setCurrentColor( Color::BLUE );
            Maps::FileInfo info;
            info.width = 36;
            info.height = 36;
            conf.SetCurrentFileInfo( info );
        }

        void setOptions( const uint32_t state )
        {
            for ( size_t i = 0; i < sizeof( textOptions ) / sizeof( textOptions[0] ); ++i ) {
                ( state & ( 1u << i ) ) != 0 ? Settings::Get().ExtSetModes( textOptions[i] )
                                             : Settings::Get().ExtResetModes( textOptions[i] );
            }
        }
    } // namespace

    FuzzSeeds seeds()
    {
        return { kit::mp2SampleMap().bytes(), kit::mp2FrontierMap().bytes() };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size > tileTextsMaximumSize ) {
            return 0;
        }
        static const bool playersReady = ( setUpTextPlayers(), true );
        static_cast<void>( playersReady );

        if ( !world.LoadMapMP2( data, size ) ) {
            return 0;
        }

        std::vector<Dialog::QuickInfoViewer> viewers{ { Color::BLUE, nullptr } };
        const Kingdom & blue = world.GetKingdom( Color::BLUE );
        if ( !blue.GetHeroes().empty() && blue.GetHeroes().front() != nullptr ) {
            viewers.push_back( { Color::BLUE, blue.GetHeroes().front() } );
        }

        for ( uint32_t state = 0; state < 8; ++state ) {
            setOptions( state );
            for ( int32_t index = 0; index < world.getSize(); ++index ) {
                const Maps::Tiles & tile = Dialog::QuickInfoDescribedTile( world.GetTiles( index ) );
                require( Maps::isValidAbsIndex( tile.GetIndex() ) );
                const bool mainTile = tile.GetIndex() != index;
                for ( const Dialog::QuickInfoViewer & viewer : viewers ) {
                    const int level = Dialog::QuickInfoScoutingLevel( tile, viewer );
                    require( level >= 0 && level <= 3 );
                    for ( int scouting = 0; scouting <= 3; ++scouting ) {
                        require( !Dialog::QuickInfoTileText( tile, viewer, scouting, mainTile ).empty() );
                    }
                }
            }
        }
        setOptions( 0 );
        return 0;
    }
} // namespace fuzz_tile_texts
