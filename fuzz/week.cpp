// The Week record of saved games. Every record read is either refused with the fail bit
// or holds a type and a monster inside their tables, and its name can be shown.
#include <cstdlib>

#include "fuzz_target.h"
#include "kit_rules.h"
#include "serialize.h"
#include "week.h"

namespace fuzz_week {
    FuzzSeeds seeds()
    {
        return { kit::weekRecord( Week::ANT, 0 ), kit::weekRecord( Week::MONSTERS, 49 ), kit::weekRecord( Week::PLAGUE, 0 ) };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        StreamBuf stream( data, size );
        stream.setbigendian( true );

        while ( stream.sizeg() > 0 ) {
            Week week;
            stream >> week;
            if ( week.GetType() < Week::UNNAMED || week.GetType() > Week::MONSTERS || week.GetMonster() < 0 || week.GetMonster() > 66 ) {
                abort();
            }
            if ( stream.fail() && ( week.GetType() != Week::UNNAMED || week.GetMonster() != 0 ) ) {
                abort();
            }
            static_cast<void>( week.GetName() );
            stream.setfail( false );
        }
        return 0;
    }
} // namespace fuzz_week
