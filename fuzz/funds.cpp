// The Funds record of saved games. The input is read as one record after another, as
// a treasury, prices and incomes follow each other in a saved game, and every pair of
// records read meets the arithmetic that prices and treasuries go through, which must
// hold at the 32-bit limits whatever the amounts.
#include <climits>
#include <cstdlib>

#include "fuzz_target.h"
#include "kit_rules.h"
#include "resource.h"
#include "serialize.h"

namespace fuzz_funds {
    FuzzSeeds seeds()
    {
        return { kit::fundsRecord( { 10, 0, 0, 0, 0, 0, 1000 } ), kit::fundsRecord( { INT32_MAX, INT32_MIN, -1, 0, 1, 2, INT32_MAX } ),
                 kit::fundsRecord( { 0, 0, 3, 0, 0, 0, 5000 } ) };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        StreamBuf stream( data, size );
        stream.setbigendian( true );

        Funds previous;
        while ( stream.sizeg() > 0 ) {
            Funds funds;
            stream >> funds;

            const int64_t sum = static_cast<int64_t>( previous.gold ) + funds.gold;
            const Funds total = previous + funds;
            if ( ( sum > INT32_MAX && total.gold != INT32_MAX ) || ( sum < INT32_MIN && total.gold != INT32_MIN ) ) {
                abort();
            }
            static_cast<void>( previous - funds );
            static_cast<void>( funds * static_cast<uint32_t>( previous.wood ) );
            static_cast<void>( previous.getLowestQuotient( funds ) );
            static_cast<void>( funds >= previous );
            static_cast<void>( funds.String() );
            static_cast<void>( funds.GetValidItemsCount() );
            previous = funds.Trim();
        }
        return 0;
    }
} // namespace fuzz_funds
