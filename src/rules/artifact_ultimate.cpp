/*
 * Buries the ultimate artifact of a map, draws how far its puzzle picture misses the tile, and
 * saves and loads that state. Set replaces every field at once, and GetPuzzleMapSurface later
 * hands the tile and the offset to the map view. The writer and the reader must keep the same
 * field order, and both the draw and the load hold the offset within 2 tiles.
 */
#include "artifact_ultimate.h"

#include <algorithm>

#include "game.h"
#include "interface_gamearea.h"
#include "logging.h"
#include "rand.h"
#include "serialize.h"

namespace {
    // The puzzle picture points at most this many tiles away from the buried artifact.
    constexpr int32_t maxPuzzleOffset = 2;

    int32_t drawPuzzleOffset()
    {
        // A draw of 0 gives -2 and a draw of 4 gives 2; the cast comes first so that the
        // subtraction is signed.
        return static_cast<int32_t>( Rand::Get( 0, 2 * maxPuzzleOffset ) ) - maxPuzzleOffset;
    }
} // namespace

void UltimateArtifact::Set( const int32_t tileIndex, const Artifact & artifact )
{
    _artifact = artifact.isValid() ? artifact : Artifact( Artifact::Rand( Artifact::ART_ULTIMATE ) );
    _isFound = false;
    _index = tileIndex;

    _offset.x = drawPuzzleOffset();
    _offset.y = drawPuzzleOffset();
}

void UltimateArtifact::Reset()
{
    *this = UltimateArtifact();
}

norvane::Image UltimateArtifact::GetPuzzleMapSurface() const
{
    return Interface::GameArea::GenerateUltimateArtifactAreaSurface( _index, _offset );
}

StreamBase & operator<<( StreamBase & stream, const UltimateArtifact & ultimate )
{
    return stream << ultimate._artifact << ultimate._index << ultimate._isFound << ultimate._offset;
}

StreamBase & operator>>( StreamBase & stream, UltimateArtifact & ultimate )
{
    stream >> ultimate._artifact >> ultimate._index >> ultimate._isFound;

    // Older saves hold no offset, so reading one would swallow the data that follows.
    if ( Game::GetLoadVersion() < UltimateArtifact::FIRST_VERSION_WITH_OFFSET ) {
        ultimate._offset = { 0, 0 };
        return stream;
    }

    norvane::Point offset;
    stream >> offset;
    const auto outOfRange = []( const int32_t value ) { return value < -maxPuzzleOffset || value > maxPuzzleOffset; };
    if ( outOfRange( offset.x ) || outOfRange( offset.y ) ) {
        ERROR_LOG( "The puzzle offset (" << offset.x << ", " << offset.y << ") of the ultimate artifact is out of range." );
    }
    // A bad offset does not fail the load: (5, -1) becomes (2, -1).
    ultimate._offset.x = std::clamp( offset.x, -maxPuzzleOffset, maxPuzzleOffset );
    ultimate._offset.y = std::clamp( offset.y, -maxPuzzleOffset, maxPuzzleOffset );
    return stream;
}
