// The artifact record of saved games, read one after another as a hero's bag or a
// map's objects hold them. Every artifact read holds an id of the table, and every
// look-up with it (name, texts, levels, worth, the spell of a scroll, sprites) stays
// inside the tables.
#include <cstdlib>

#include "artifact.h"
#include "fuzz_target.h"
#include "kit_artifact.h"
#include "serialize.h"
#include "spell.h"

namespace fuzz_artifact {
    namespace {
        void checkArtifact( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }
    } // namespace

    FuzzSeeds seeds()
    {
        FuzzSeeds seeds;
        std::vector<uint8_t> seed;
        for ( const kit::ArtifactRecord & record :
              { kit::ArtifactRecord{ 86, 15 }, kit::ArtifactRecord{ 103, 0 }, kit::ArtifactRecord{ 90, 0 }, kit::ArtifactRecord{ 200, 7 },
                kit::ArtifactRecord{ 86, -3 } } ) {
            const std::vector<uint8_t> bytes = kit::artifactRecord( record );
            seeds.push_back( bytes );
            seed.insert( seed.end(), bytes.begin(), bytes.end() );
        }
        seeds.push_back( seed );
        return seeds;
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        StreamBuf stream( data, size );
        stream.setbigendian( true );

        while ( stream.sizeg() > 0 && !stream.fail() ) {
            Artifact artifact( Artifact::MAGIC_BOOK );
            stream >> artifact;

            checkArtifact( artifact.GetID() >= 0 && artifact.GetID() <= Artifact::UNKNOWN );
            checkArtifact( !stream.fail() || !artifact.isValid() );
            checkArtifact( artifact.GetName() != nullptr && !artifact.GetDescription().empty() );
            checkArtifact( artifact.getArtifactValue() >= 0 && artifact.getArtifactValue() <= 5 );
            checkArtifact( artifact.IndexSprite() <= 205 );
            checkArtifact( artifact.GetSpell() == 0 || artifact.GetID() == Artifact::SPELL_SCROLL );
            static_cast<void>( artifact == Spell( artifact.GetSpell() ) );
            static_cast<void>( Artifact::getDiscoveryDescription( artifact ) );
        }
        return 0;
    }
} // namespace fuzz_artifact
