// The ultimate artifact record of saved games, read as saves of the version in the
// first input byte would be (below or from 9700). The artifact read is of the table
// and the puzzle offset stays within two tiles whatever the record holds.
#include <cstdlib>

#include "artifact_ultimate.h"
#include "fuzz_target.h"
#include "game.h"
#include "kit_artifact.h"
#include "serialize.h"

namespace fuzz_artifact_ultimate {
    FuzzSeeds seeds()
    {
        kit::UltimateArtifactRecord newer;
        newer.artifact = { 5, 0 };
        newer.tileIndex = 300;
        newer.offsetX = -2;
        newer.offsetY = 1;
        kit::UltimateArtifactRecord older = newer;
        older.withOffset = false;

        std::vector<uint8_t> newerSeed{ 1 };
        const std::vector<uint8_t> newerBytes = kit::ultimateArtifactRecord( newer );
        newerSeed.insert( newerSeed.end(), newerBytes.begin(), newerBytes.end() );
        std::vector<uint8_t> olderSeed{ 0 };
        const std::vector<uint8_t> olderBytes = kit::ultimateArtifactRecord( older );
        olderSeed.insert( olderSeed.end(), olderBytes.begin(), olderBytes.end() );
        return { newerSeed, olderSeed };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size == 0 ) {
            return 0;
        }
        StreamBuf stream( data + 1, size - 1 );
        stream.setbigendian( true );

        Game::SetLoadVersion( ( data[0] & 1 ) != 0 ? UltimateArtifact::FIRST_VERSION_WITH_OFFSET
                                                   : UltimateArtifact::FIRST_VERSION_WITH_OFFSET - 1 );
        UltimateArtifact ultimate;
        stream >> ultimate;
        Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );

        const norvane::Point & offset = ultimate.getPuzzleOffset();
        if ( ultimate.GetArtifact().GetID() < 0 || ultimate.GetArtifact().GetID() > Artifact::UNKNOWN || offset.x < -2 || offset.x > 2 ||
             offset.y < -2 || offset.y > 2 ) {
            std::abort();
        }
        static_cast<void>( ultimate.isPosition( -1 ) );
        static_cast<void>( ultimate.GetPuzzleMapSurface() );
        return 0;
    }
} // namespace fuzz_artifact_ultimate
