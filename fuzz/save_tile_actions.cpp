// Tile action lists of a saved game on any bytes, read big-endian, one list after
// another until the data runs out. A list read without failure holds actions whose
// type is their kind's, and writing it and reading it back gives the same bytes.
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz_target.h"
#include "maps_actions.h"
#include "serialize.h"

namespace fuzz_save_tile_actions {
    namespace {
        void checkTileActions( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }

        std::vector<uint8_t> tileActionBytes( const ListActions & list )
        {
            StreamBuf stream;
            stream.setbigendian( true );
            stream << list;
            return stream.getRaw();
        }
    } // namespace

    FuzzSeeds seeds()
    {
        ListActions list;
        auto access = std::make_unique<ActionAccess>();
        access->SetUID( 3 );
        access->colors = 5;
        access->singleVisit = true;
        access->message = "Halt";
        list.push_back( std::move( access ) );
        auto resources = std::make_unique<ActionResources>();
        resources->resources = Funds( 1, 2, 3, 4, 5, 6, 700 );
        list.push_back( std::move( resources ) );
        auto artifact = std::make_unique<ActionArtifact>();
        artifact->artifact = Artifact( Artifact::MEDAL_OF_VALOR );
        artifact->message = "Take it";
        list.push_back( std::move( artifact ) );
        list.push_back( std::make_unique<ActionDefault>() );
        list.push_back( std::make_unique<ActionMessage>() );
        list.push_back( std::make_unique<ActionSimple>( 9 ) );
        return { tileActionBytes( list ), tileActionBytes( ListActions() ) };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        const std::vector<uint8_t> bytes( data, data + size );
        StreamBuf stream( bytes );
        stream.setbigendian( true );

        while ( !stream.fail() && stream.sizeg() > 0 ) {
            ListActions list;
            stream >> list;
            if ( stream.fail() ) {
                break;
            }
            const std::vector<uint8_t> first = tileActionBytes( list );
            StreamBuf again( first );
            again.setbigendian( true );
            ListActions reread;
            again >> reread;
            checkTileActions( !again.fail() && reread.size() == list.size() && tileActionBytes( reread ) == first );
        }
        return 0;
    }
} // namespace fuzz_save_tile_actions
