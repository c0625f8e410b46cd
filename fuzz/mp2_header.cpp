// The header of a map file: any bytes through the header reader, including the
// read of the tile of a hero to keep alive. An accepted header holds only values
// the rest of the program can take, and its saved-game record reads back the same.
#include <cstdlib>
#include <vector>

#include "color.h"
#include "fuzz_target.h"
#include "kit_bytes.h"
#include "kit_mp2_header.h"
#include "maps_fileinfo.h"
#include "race.h"
#include "serialize.h"

namespace fuzz_mp2_header {
    namespace {
        constexpr size_t mp2HeaderFuzzInputLimit = 4 * 1024 * 1024;

        std::vector<uint8_t> mp2HeaderRecordBytes( const Maps::FileInfo & info )
        {
            StreamBuf stream;
            stream.setbigendian( true );
            stream << info;
            const uint8_t * data = stream.data();
            return { data, data + stream.size() };
        }

        bool isMapRace( const int race )
        {
            switch ( race ) {
                case Race::NONE:
                case Race::KNIGHT:
                case Race::BARBARIAN:
                case Race::SORCERESS:
                case Race::WARLOCK:
                case Race::WIZARD:
                case Race::NECROMANCER:
                case Race::MULTI:
                case Race::RANDOM:
                    return true;
                default:
                    return false;
            }
        }
    } // namespace

    FuzzSeeds seeds()
    {
        kit::Mp2Header plain;
        plain.setColors( Color::BLUE | Color::RED | Color::GREEN, Color::BLUE, Color::RED | Color::GREEN );
        plain.races = { 0, 7, 3, 9, 0, 0 };
        plain.name = "Seed";
        plain.description = "A plain header.";

        // One human keeps a Red hero alive: its tile is read from the body.
        kit::Mp2Header keepHero = plain;
        keepHero.loss = 2;
        keepHero.lossParam1 = 2;
        keepHero.lossParam2 = 1;
        std::vector<uint8_t> keepHeroBytes = kit::mp2Header( keepHero );
        const size_t tile = kit::mp2offset::tiles + 20 * ( 2 + 1 * 36 );
        keepHeroBytes.resize( tile + 20 );
        keepHeroBytes[tile + 3] = 14;
        keepHeroBytes[tile + 9] = 183;

        kit::Mp2Header sides = plain;
        sides.victory = 4;
        sides.victoryParam1 = 1;

        return { kit::mp2Header( plain ), keepHeroBytes, kit::mp2Header( sides ) };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size > mp2HeaderFuzzInputLimit ) {
            return 0;
        }

        const std::vector<uint8_t> bytes( data, data + size );
        Maps::FileInfo info;
        if ( !info.ReadMP2( "fuzz.mx2", bytes ) ) {
            return 0;
        }

        if ( info.difficulty > 3 || info.version != 1 ) {
            std::abort();
        }
        for ( const int color : Colors( Color::ALL ) ) {
            const int race = info.KingdomRace( color );
            if ( !isMapRace( race ) || ( ( info.colorsOfRandomRaces & color ) != 0 ) != ( race == Race::RANDOM ) ) {
                std::abort();
            }
            // Every colour stands on its own side.
            if ( ( info.unions[Color::GetIndex( color )] & color ) == 0 ) {
                std::abort();
            }
        }
        info.ConditionWins();
        info.ConditionLoss();
        info.String();
        info.isAllowCountPlayers( 2 );

        const std::vector<uint8_t> first = mp2HeaderRecordBytes( info );
        StreamBuf stream( first );
        stream.setbigendian( true );
        Maps::FileInfo back;
        stream >> back;
        if ( stream.fail() || mp2HeaderRecordBytes( back ) != first ) {
            std::abort();
        }
        return 0;
    }
} // namespace fuzz_mp2_header
