// The tiles of a saved world: the first two bytes give the map's width and height (1
// to 16 each), the rest is read as big-endian tile records with their addon lists into
// a world of that size. A read is taken only when every record was read and each names
// its own position and no hero (none stands on a map read this way), as the world's
// reader refuses them; the world's invariants then hold, every tile query stays on the
// map, and the records write back to as many bytes as were read, which read again
// write back the same.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "fuzz_target.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_tiles.h"
#include "serialize.h"
#include "world.h"

namespace fuzz_save_tiles {
    namespace {
        void check( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }

        std::vector<uint8_t> savedWorldTiles( const int32_t width, const int32_t height )
        {
            StreamBuf stream;
            stream.setbigendian( true );
            stream << static_cast<uint8_t>( width ) << static_cast<uint8_t>( height );
            for ( int32_t index = 0; index < world.getSize(); ++index ) {
                stream << world.GetTiles( index );
            }
            return stream.getRaw();
        }
    } // namespace

    FuzzSeeds seeds()
    {
        FuzzSeeds seeds;

        kit::WorldBuilder open( 2, 2 );
        open.build();
        seeds.push_back( savedWorldTiles( 2, 2 ) );

        kit::WorldBuilder objects( 4, 3 );
        objects.ground( 0, kit::groundWater ).object( 5, MP2::OBJ_MINES ).sprite( 5, ICN::OBJNGRAS, 1, 9 ).sprite( 4, ICN::OBJNGRAS, 2, 9 );
        objects.object( 4, MP2::OBJ_NON_ACTION_MINES )
            .object( 10, MP2::OBJ_MONSTER )
            .sprite( 10, ICN::MONS32, 3, 10 )
            .sprite( 6, ICN::OBJNMULT, 4, 11, 3, true );
        objects.buildWithPassability();
        world.GetTiles( 5 ).CaptureFlags32( MP2::OBJ_MINES, 4 );
        seeds.push_back( savedWorldTiles( 4, 3 ) );
        return seeds;
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size < 2 ) {
            return 0;
        }
        const int32_t width = data[0] % 16 + 1;
        const int32_t height = data[1] % 16 + 1;
        world.NewMaps( width, height );

        StreamBuf stream( data + 2, size - 2 );
        stream.setbigendian( true );
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            Maps::Tiles & tile = world.GetTiles( index );
            stream >> tile;
            if ( stream.fail() || tile.GetIndex() != index || tile.GetObject() == MP2::OBJ_HEROES ) {
                return 0;
            }
        }

        check( kit::checkWorldInvariants().empty() );

        StreamBuf written;
        written.setbigendian( true );
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            Maps::Tiles & tile = world.GetTiles( index );
            written << tile;

            // Queries over the tile and its neighbours read only tiles of the map.
            const int32_t mainIndex = Maps::Tiles::getIndexOfMainTile( tile );
            check( mainIndex == -1 || Maps::isValidAbsIndex( mainIndex ) );
            for ( const int32_t guard : Maps::getMonstersProtectingTile( index ) ) {
                check( Maps::isValidAbsIndex( guard ) );
            }
            check( !tile.String().empty() );
            tile.isTallObject();
            tile.isDetachedObject();
            tile.isCaptureObjectProtected();
            tile.getOriginalPassability();
        }

        // A road flag byte other than 0 and 1 is written back as 1; everything else as read.
        const std::vector<uint8_t> rewritten = written.getRaw();
        check( rewritten.size() == stream.tellg() );
        StreamBuf again( rewritten );
        again.setbigendian( true );
        StreamBuf writtenAgain;
        writtenAgain.setbigendian( true );
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            Maps::Tiles copy;
            again >> copy;
            writtenAgain << copy;
        }
        check( !again.fail() && writtenAgain.getRaw() == rewritten );

        // The passes a new map gets run on any tiles.
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            world.GetTiles( index ).setInitialPassability();
        }
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            world.GetTiles( index ).updatePassability();
        }
        return 0;
    }
} // namespace fuzz_save_tiles
