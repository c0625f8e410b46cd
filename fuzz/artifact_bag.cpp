// The artifact bag of a hero record in saved games. Whatever count and entries the
// record holds, a bag read has fourteen slots of table ids with at most one Magic
// Book, in the first slot, a count the bytes cannot carry is refused, and the bag's
// operations keep that shape.
#include <algorithm>
#include <cstdlib>

#include "artifact_bag.h"
#include "fuzz_target.h"
#include "kit_artifact.h"
#include "serialize.h"
#include "spell.h"

namespace fuzz_artifact_bag {
    namespace {
        void checkBag( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }

        void checkBagShape( const BagArtifacts & bag )
        {
            const Artifact book( Artifact::MAGIC_BOOK );
            checkBag( bag.Count( book ) <= 1 );
            checkBag( !bag.isPresentArtifact( book ) || bag[0] == book );
            for ( const Artifact & slot : bag ) {
                checkBag( slot.GetID() >= 0 && slot.GetID() <= Artifact::UNKNOWN );
            }
        }
    } // namespace

    FuzzSeeds seeds()
    {
        return { kit::bagRecord( { { 81, 0 }, { 94, 0 }, { 101, 0 }, { 88, 0 }, { 86, 55 } } ),
                 kit::bagRecord( std::vector<kit::ArtifactRecord>( 16, { 12, 0 } ) ), kit::bagRecord( 0xFFFFFFFF, { { 1, 0 } } ),
                 kit::bagRecord( { { 12, 0 }, { 81, 0 }, { 81, 0 }, { 300, 0 } } ) };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        StreamBuf stream( data, size );
        stream.setbigendian( true );

        BagArtifacts bag;
        const size_t before = stream.sizeg();
        stream >> bag;
        checkBagShape( bag );
        if ( stream.fail() ) {
            checkBag( bag.CountArtifacts() == 0 );
            return 0;
        }
        checkBag( before - stream.sizeg() >= 4 );

        // What the game does with a bag it has loaded.
        BagArtifacts other;
        other.PushArtifact( Artifact( Artifact::MAGIC_BOOK ) );
        const uint32_t pooled = bag.CountArtifacts() + other.CountArtifacts();
        bag.exchangeArtifacts( other );
        checkBag( bag.CountArtifacts() + other.CountArtifacts() == pooled );
        checkBagShape( bag );
        checkBagShape( other );

        // Assembling takes out more parts than it puts artifacts in.
        const uint32_t beforeAssembling = bag.CountArtifacts();
        bag.assembleArtifactSetIfPossible();
        checkBagShape( bag );
        checkBag( bag.CountArtifacts() <= beforeAssembling );
        return 0;
    }
} // namespace fuzz_artifact_bag
