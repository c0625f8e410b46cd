/*
 * Writes artifact, bag and ultimate artifact records by appending to a byte vector, with one
 * shared helper for the artifact part of all three.
 */
#include "kit_artifact.h"

#include "kit_bytes.h"

namespace {
    // Appends 8 bytes, the id before the extra value; the casts keep the bits of negative values.
    void appendArtifactWords( std::vector<uint8_t> & bytes, const kit::ArtifactRecord & artifact )
    {
        kit::appendBE32( bytes, static_cast<uint32_t>( artifact.id ) );
        kit::appendBE32( bytes, static_cast<uint32_t>( artifact.extra ) );
    }
} // namespace

namespace kit {
    std::vector<uint8_t> artifactRecord( const ArtifactRecord & artifact )
    {
        std::vector<uint8_t> bytes;
        appendArtifactWords( bytes, artifact );
        return bytes;
    }

    std::vector<uint8_t> bagRecord( const uint32_t count, const std::vector<ArtifactRecord> & artifacts )
    {
        std::vector<uint8_t> bytes;
        appendBE32( bytes, count );
        for ( const ArtifactRecord & artifact : artifacts ) {
            appendArtifactWords( bytes, artifact );
        }
        return bytes;
    }

    std::vector<uint8_t> bagRecord( const std::vector<ArtifactRecord> & artifacts )
    {
        // Two artifacts give 4 + 2 * 8 = 20 bytes. Going through the other overload keeps sound
        // and damaged bags in the same layout.
        return bagRecord( static_cast<uint32_t>( artifacts.size() ), artifacts );
    }

    std::vector<uint8_t> ultimateArtifactRecord( const UltimateArtifactRecord & ultimate )
    {
        std::vector<uint8_t> bytes;
        appendArtifactWords( bytes, ultimate.artifact );
        appendBE32( bytes, static_cast<uint32_t>( ultimate.tileIndex ) );
        bytes.push_back( ultimate.found );
        // The record ends after 8 + 4 + 1 = 13 bytes without the offset and after 21 with it.
        if ( ultimate.withOffset ) {
            appendBE32( bytes, static_cast<uint32_t>( ultimate.offsetX ) );
            appendBE32( bytes, static_cast<uint32_t>( ultimate.offsetY ) );
        }
        return bytes;
    }
} // namespace kit
