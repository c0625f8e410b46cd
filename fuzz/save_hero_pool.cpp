// The saved hero pool followed by a hero list, on any bytes, read big-endian into a
// 6 x 6 world: the first byte picks the load version (9700, 9800, 9801 or the current
// one). A read that did not fail leaves 73 heroes, each at the position of its id (the
// unknown hero's records anywhere), with 14 bag slots and a route that is empty or
// chains from its tile, and a list of pool heroes named once each (empty entries
// allowed). Writing both and reading them back gives the same bytes.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "game.h"
#include "heroes.h"
#include "kit_world.h"
#include "serialize.h"
#include "world.h"

namespace fuzz_save_hero_pool {
    namespace {
        constexpr std::array<uint16_t, 4> heroPoolFuzzVersions{ 9700, 9800, 9801, Game::SAVE_FORMAT_VERSION };

        void checkHeroPool( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }

        std::vector<uint8_t> heroPoolFuzzBytes( const VecHeroes & list )
        {
            StreamBuf stream;
            stream.setbigendian( true );
            stream << world.GetAllHeroes() << list;
            return stream.getRaw();
        }

        // Reads the pool into the world and the list after it; false when the stream failed.
        bool readHeroPool( StreamBuf & stream, VecHeroes & list )
        {
            stream.setbigendian( true );
            stream >> world.GetAllHeroes();
            if ( !stream.fail() ) {
                stream >> list;
            }
            return !stream.fail();
        }
    } // namespace

    FuzzSeeds seeds()
    {
        world.NewMaps( 6, 6 );
        VecHeroes list;
        // Two listed heroes around an empty entry.
        list.push_back( world.GetHeroes( 0 ) );
        list.push_back( nullptr );
        list.push_back( world.GetHeroes( 41 ) );
        const std::vector<uint8_t> record = heroPoolFuzzBytes( list );

        FuzzSeeds seeds;
        for ( uint8_t choice = 0; choice < heroPoolFuzzVersions.size(); ++choice ) {
            std::vector<uint8_t> seed{ choice };
            seed.insert( seed.end(), record.begin(), record.end() );
            seeds.push_back( seed );
        }
        return seeds;
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size < 1 ) {
            return 0;
        }
        if ( world.w() != 6 || world.h() != 6 ) {
            world.NewMaps( 6, 6 );
        }
        Game::SetLoadVersion( heroPoolFuzzVersions[data[0] % heroPoolFuzzVersions.size()] );
        StreamBuf stream( data + 1, size - 1 );
        VecHeroes list;
        const bool read = readHeroPool( stream, list );
        Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );
        if ( !read ) {
            return 0;
        }

        const AllHeroes & pool = world.GetAllHeroes();
        checkHeroPool( pool.size() == static_cast<size_t>( Heroes::UNKNOWN ) + 1 );
        for ( const std::string & error : kit::checkHeroPoolInvariants() ) {
            std::fprintf( stderr, "%s\n", error.c_str() );
            std::abort();
        }
        for ( const Heroes * hero : pool ) {
            checkHeroPool( hero->GetBagArtifacts().size() == 14 );
            checkHeroPool( hero->GetPath().empty() || hero->GetPath().isChained() );
        }
        std::set<const Heroes *> listed;
        for ( const Heroes * hero : list ) {
            if ( hero == nullptr ) {
                continue;
            }
            checkHeroPool( listed.insert( hero ).second );
            checkHeroPool( hero->GetID() >= 0 && hero->GetID() < Heroes::UNKNOWN && pool[static_cast<size_t>( hero->GetID() )] == hero );
        }

        // What was read writes back, and that reads back to the same bytes.
        const std::vector<uint8_t> written = heroPoolFuzzBytes( list );
        list.clear();
        StreamBuf again( written );
        VecHeroes listAgain;
        checkHeroPool( readHeroPool( again, listAgain ) );
        checkHeroPool( again.sizeg() == 0 );
        checkHeroPool( heroPoolFuzzBytes( listAgain ) == written );
        return 0;
    }
} // namespace fuzz_save_hero_pool
