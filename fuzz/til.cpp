// Tile sets: any bytes as a TIL entry. A set is accepted only when its length is
// exactly what its count and tile size announce, and then every shape holds every
// tile at that size.
#include <cstdlib>

#include "agg_image.h"
#include "fuzz_target.h"
#include "kit_til.h"

namespace fuzz_til {
    FuzzSeeds seeds()
    {
        return {
            kit::tilSampleSet( 4, 3, 2 ),       kit::tilSampleSet( 32, 32, 3 ), kit::tilSet( 8, 8, {} ),
            kit::tilSet( 4096, 256, {}, 4096 ), kit::tilSet( 0, 32, {}, 5 ),
        };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        const norvane::TILSet set = norvane::decodeTILSet( data, size );
        const size_t count = set.shapes[0].size();
        if ( count > 0 && !set.damage.empty() ) {
            std::abort();
        }
        for ( const std::vector<norvane::Image> & shape : set.shapes ) {
            if ( shape.size() != count ) {
                std::abort();
            }
            for ( size_t i = 0; i < count; ++i ) {
                if ( shape[i].width() != set.shapes[0][i].width() || shape[i].height() != set.shapes[0][i].height() ) {
                    std::abort();
                }
            }
        }
        if ( count > 0 && size != 6 + count * static_cast<size_t>( set.shapes[0][0].width() ) * set.shapes[0][0].height() ) {
            std::abort();
        }
        return 0;
    }
} // namespace fuzz_til
