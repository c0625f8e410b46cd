// One saved hero: the first byte picks the load version (9700, 9800, 9801 or the
// current one), the rest is read as a big-endian hero record into a 6 x 6 world. A read
// either sets the fail bit or gives a hero whose bag holds its 14 slots, whose route
// chains from its tile and that writes back and reads again to the same bytes.
#include <cstdlib>

#include "fuzz_target.h"
#include "game.h"
#include "heroes.h"
#include "race.h"
#include "serialize.h"
#include "world.h"

namespace fuzz_save_hero {
    namespace {
        constexpr uint16_t heroFuzzVersions[] = { 9700, 9800, 9801, Game::SAVE_FORMAT_VERSION };

        void heroFuzzCheck( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }

        std::vector<uint8_t> heroFuzzRecord( const Heroes & hero )
        {
            StreamBuf stream;
            stream.setbigendian( true );
            stream << hero;
            return stream.getRaw();
        }
    } // namespace

    FuzzSeeds seeds()
    {
        world.NewMaps( 6, 6 );
        FuzzSeeds seeds;
        for ( const int id : { 0, 20, 54 } ) {
            std::vector<uint8_t> seed{ 3 };
            const std::vector<uint8_t> record = heroFuzzRecord( *world.GetHeroes( id ) );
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
        if ( world.w() != 6 ) {
            world.NewMaps( 6, 6 );
        }
        Game::SetLoadVersion( heroFuzzVersions[data[0] % 4] );

        StreamBuf stream( data + 1, size - 1 );
        stream.setbigendian( true );
        Heroes hero;
        stream >> hero;
        Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );
        if ( stream.fail() ) {
            return 0;
        }

        heroFuzzCheck( hero.GetBagArtifacts().size() == 14 );
        heroFuzzCheck( hero.GetPath().empty() || hero.GetPath().isChained() );
        const std::vector<uint8_t> record = heroFuzzRecord( hero );
        StreamBuf again( record );
        again.setbigendian( true );
        Heroes copy;
        again >> copy;
        heroFuzzCheck( !again.fail() );
        heroFuzzCheck( heroFuzzRecord( copy ) == record );
        return 0;
    }
} // namespace fuzz_save_hero
