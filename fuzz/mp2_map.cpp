// The whole map loader on any bytes: tiles, addon chains, towns, captured objects and
// every object record (heroes, jails, towns, events, sphinxes, signs, dated events and
// rumours), then the new-map pass. A map that loaded must keep every world invariant;
// one that was refused must leave an empty world.
#include <cstdlib>
#include <vector>

#include "color.h"
#include "fuzz_target.h"
#include "kit_mp2.h"
#include "kit_mp2_frontier.h"
#include "kit_world.h"
#include "maps_fileinfo.h"
#include "players.h"
#include "race.h"
#include "settings.h"
#include "world.h"

namespace fuzz_mp2_map {
    namespace {
        // Large enough for the largest sound map with every record; larger inputs only cost time.
        constexpr size_t mp2FuzzMaximumSize = 4 * 1024 * 1024;

        void checkLoadedMap( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }

        void setUpMapPlayers()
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
            Maps::FileInfo info;
            info.width = 36;
            info.height = 36;
            conf.SetCurrentFileInfo( info );
        }
    } // namespace

    FuzzSeeds seeds()
    {
        kit::Mp2Map large( 72 );
        large.town( 0, 40, 40, 134 );
        large.tile( 40, 40 ).objectType = MP2::OBJ_RANDOM_CASTLE;
        large.tieRecord( 40 * 72 + 40, MP2::OBJ_RANDOM_CASTLE, kit::mp2TownRecord( {} ) );

        // The frontier map holds a colour this harness does not play: its town and hero must not break the kingdoms.
        FuzzSeeds seeds{ kit::mp2SampleMap().bytes(), large.bytes(), kit::mp2FrontierMap().bytes() };
        for ( const kit::Mp2DamagedMap & damaged : kit::mp2DamagedMaps() ) {
            seeds.push_back( damaged.bytes );
        }
        return seeds;
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size > mp2FuzzMaximumSize ) {
            return 0;
        }
        static const bool playersReady = ( setUpMapPlayers(), true );
        static_cast<void>( playersReady );

        if ( world.LoadMapMP2( data, size ) ) {
            checkLoadedMap( world.getSize() == world.w() * world.h() && world.getSize() > 0 );
        }
        else {
            checkLoadedMap( world.getSize() == 0 && world.GetAllCastles().size() == 0 && world.GetCapturedObjects().size() == 0 );
        }
        checkLoadedMap( kit::checkWorldInvariants().empty() );
        return 0;
    }
} // namespace fuzz_mp2_map
