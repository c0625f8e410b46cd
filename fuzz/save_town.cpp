// The town records of a saved game on any bytes, read big-endian on a small world: the
// first byte picks the load version (9700, 9800, 9801 or the current one), then the town
// list and a town reference list follow. A read that did not fail leaves every town
// indexed to itself at its own entrance, and writing the towns and reading them back
// gives the same bytes.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "castle.h"
#include "fuzz_target.h"
#include "game.h"
#include "kit_world.h"
#include "race.h"
#include "serialize.h"
#include "world.h"

namespace fuzz_save_town {
    namespace {
        void checkSavedTowns( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }

        std::vector<uint8_t> savedTownBytes( const AllCastles & castles )
        {
            StreamBuf stream;
            stream.setbigendian( true );
            stream << castles;
            return stream.getRaw();
        }

        void makeTownWorld()
        {
            static bool built = false;
            if ( !built ) {
                kit::WorldBuilder( 16, 16 ).build();
                built = true;
            }
        }
    } // namespace

    FuzzSeeds seeds()
    {
        makeTownWorld();
        AllCastles & castles = world.GetAllCastles();
        castles.Clear();
        auto tower = std::make_unique<Castle>( Race::WIZARD, 2, "Tower", norvane::Point( 4, 5 ), BUILD_CASTLE | DWELLING_MONSTER1 );
        tower->GetMageGuild().initialize( Race::WIZARD, true );
        castles.AddCastle( std::move( tower ) );
        castles.AddCastle( std::make_unique<Castle>( Race::KNIGHT, 0, "Keep", norvane::Point( 10, 10 ) ) );

        std::vector<uint8_t> seed{ 3 };
        const std::vector<uint8_t> towns = savedTownBytes( castles );
        seed.insert( seed.end(), towns.begin(), towns.end() );
        StreamBuf list;
        list.setbigendian( true );
        list << static_cast<uint32_t>( 2 ) << static_cast<int32_t>( 5 * 16 + 4 ) << static_cast<int32_t>( -1 );
        const std::vector<uint8_t> listBytes = list.getRaw();
        seed.insert( seed.end(), listBytes.begin(), listBytes.end() );
        castles.Clear();
        return { seed };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size == 0 ) {
            return 0;
        }
        makeTownWorld();
        constexpr std::array<uint16_t, 4> versions{ 9700, 9800, 9801, Game::SAVE_FORMAT_VERSION };
        Game::SetLoadVersion( versions[data[0] % versions.size()] );

        const std::vector<uint8_t> bytes( data + 1, data + size );
        StreamBuf stream( bytes );
        stream.setbigendian( true );

        AllCastles & castles = world.GetAllCastles();
        stream >> castles;
        if ( !stream.fail() ) {
            for ( const std::string & error : kit::checkTownInvariants() ) {
                std::fprintf( stderr, "%s\n", error.c_str() );
                std::abort();
            }
            const std::vector<uint8_t> first = savedTownBytes( castles );
            StreamBuf again( first );
            again.setbigendian( true );
            again >> castles;
            checkSavedTowns( !again.fail() && savedTownBytes( castles ) == first );

            VecCastles list;
            stream >> list;
        }
        castles.Clear();
        Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );
        return 0;
    }
} // namespace fuzz_save_town
