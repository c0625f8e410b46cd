// Artifact records as saved games hold them, written in the saved games' big-endian
// form independently of the program's own writers: an artifact is its id and extra
// value as two 32-bit integers, a bag a 32-bit count followed by that many artifacts,
// an ultimate artifact its artifact, tile index, found byte and, in newer saves, the
// puzzle offset. Any value may be written, so a test or a fuzz seed can state a
// damaged record as easily as a sound one.
#pragma once

#include <cstdint>
#include <vector>

namespace kit {
    struct ArtifactRecord
    {
        int32_t id = 103;
        int32_t extra = 0;
    };

    std::vector<uint8_t> artifactRecord( const ArtifactRecord & artifact );

    // The count as given, then the artifacts given (the two need not agree).
    std::vector<uint8_t> bagRecord( uint32_t count, const std::vector<ArtifactRecord> & artifacts );
    // A sound bag: its own count.
    std::vector<uint8_t> bagRecord( const std::vector<ArtifactRecord> & artifacts );

    struct UltimateArtifactRecord
    {
        ArtifactRecord artifact;
        int32_t tileIndex = -1;
        uint8_t found = 0;
        int32_t offsetX = 0;
        int32_t offsetY = 0;
        // Saves older than version 9700 have no offset.
        bool withOffset = true;
    };

    std::vector<uint8_t> ultimateArtifactRecord( const UltimateArtifactRecord & ultimate );
} // namespace kit
