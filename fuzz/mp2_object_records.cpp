// Event, sphinx and sign records of map files on any bytes: the first byte chooses the
// reader, the rest is the record. A reader never reads past its record, an object that
// took the record stands on the tile it was given and carries that tile as its uid,
// and a sphinx never keeps more than its eight answer slots.
#include <cstdlib>
#include <vector>

#include "fuzz_target.h"
#include "kit_map_objects.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_objects.h"
#include "serialize.h"
#include "world.h"

namespace fuzz_mp2_object_records {
    namespace {
        void checkMapRecord( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }

        constexpr int32_t fuzzTileIndex = 7;

        void checkPlaced( const MapObjectSimple & object )
        {
            checkMapRecord( object.GetUID() == 0 || object.GetUID() == fuzzTileIndex );
            checkMapRecord( object.GetUID() == 0 || object.GetIndex() == fuzzTileIndex );
        }

        std::vector<uint8_t> withKind( const uint8_t kind, std::vector<uint8_t> record )
        {
            record.insert( record.begin(), kind );
            return record;
        }
    } // namespace

    FuzzSeeds seeds()
    {
        const kit::MapFunds funds{ 1, 2, 3, 4, 5, 6, 700 };
        return { withKind( 0, kit::mapEventRecord( funds, 12, true, false, { 1, 0, 1, 0, 0, 1 }, "A gift" ) ),
                 withKind( 1, kit::mapSphinxRecord( funds, 5, 3, { "fire", "", "flame", "blaze" }, "What burns?" ) ),
                 withKind( 2, kit::mapSignRecord( "Keep out" ) ), withKind( 2, kit::mapSignRecord( "" ) ) };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size == 0 ) {
            return 0;
        }
        if ( world.getSize() == 0 ) {
            world.NewMaps( 5, 5 );
        }

        const std::vector<uint8_t> bytes( data + 1, data + size );
        StreamBuf record( bytes );
        switch ( data[0] % 3 ) {
            case 0: {
                MapEvent event;
                event.LoadFromMP2( fuzzTileIndex, record );
                checkPlaced( event );
                checkMapRecord( ( event.colors & ~0x3F ) == 0 );
                break;
            }
            case 1: {
                MapSphinx sphinx;
                sphinx.LoadFromMP2( fuzzTileIndex, record );
                checkPlaced( sphinx );
                checkMapRecord( sphinx.answers.size() <= 8 );
                for ( const std::string & answer : sphinx.answers ) {
                    checkMapRecord( !answer.empty() && answer.size() <= 13 );
                }
                break;
            }
            default: {
                MapSign sign;
                sign.LoadFromMP2( fuzzTileIndex, record );
                checkPlaced( sign );
                checkMapRecord( !sign.message.empty() );
                break;
            }
        }
        checkMapRecord( kit::checkWorldInvariants().empty() );
        return 0;
    }
} // namespace fuzz_mp2_object_records
