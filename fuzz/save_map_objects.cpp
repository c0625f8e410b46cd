// The map objects and captured-object records of a saved game on any bytes, read
// big-endian: first the MapObjects entries, then CapturedObject records (each after its
// map index) until the data runs out. A read that did not fail leaves every object
// under its own uid with the type its entry named, and writing the table and reading
// it back gives the same bytes.
#include <cstdlib>
#include <vector>

#include "fuzz_target.h"
#include "kit_army.h"
#include "kit_bytes.h"
#include "maps_objects.h"
#include "serialize.h"
#include "world.h"

namespace fuzz_save_map_objects {
    namespace {
        void checkSavedObjects( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }

        std::vector<uint8_t> savedBytes( const MapObjects & objects )
        {
            StreamBuf stream;
            stream.setbigendian( true );
            stream << objects;
            return stream.getRaw();
        }
    } // namespace

    FuzzSeeds seeds()
    {
        MapObjects objects;
        auto event = std::make_unique<MapEvent>();
        event->SetUID( 12 );
        event->colors = 5;
        event->message = "Gift";
        objects.add( std::move( event ) );
        auto sphinx = std::make_unique<MapSphinx>();
        sphinx->SetUID( 30 );
        sphinx->answers = { "fire", "flame" };
        objects.add( std::move( sphinx ) );
        auto sign = std::make_unique<MapSign>();
        sign->SetUID( 31 );
        sign->message = "Keep out";
        objects.add( std::move( sign ) );

        std::vector<uint8_t> seed = savedBytes( objects );
        kit::appendBE32( seed, 44 );
        kit::appendBE32( seed, 151 );
        kit::appendBE32( seed, 4 );
        const std::vector<uint8_t> guard = kit::troopRecord( 11, 6 );
        seed.insert( seed.end(), guard.begin(), guard.end() );
        kit::appendBE32( seed, 3 );
        return { seed, savedBytes( MapObjects() ) };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        const std::vector<uint8_t> bytes( data, data + size );
        StreamBuf stream( bytes );
        stream.setbigendian( true );

        MapObjects objects;
        stream >> objects;
        if ( !stream.fail() ) {
            for ( const auto & [uid, object] : objects.objects() ) {
                checkSavedObjects( object != nullptr && object->GetUID() == uid );
            }
            const std::vector<uint8_t> first = savedBytes( objects );
            StreamBuf again( first );
            again.setbigendian( true );
            MapObjects reread;
            again >> reread;
            checkSavedObjects( !again.fail() && savedBytes( reread ) == first );
        }

        while ( !stream.fail() && stream.sizeg() > 0 ) {
            int32_t index = 0;
            CapturedObject record;
            stream >> index >> record;
        }
        return 0;
    }
} // namespace fuzz_save_map_objects
