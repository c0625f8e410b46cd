// The ultimate artifact of a map: the one artifact buried on the map, the tile it lies
// on, whether a hero has dug it up, and the offset by which the obelisk puzzle picture
// misses its tile. The world owns the single one of the running map.
//
// The tile index is the map's own (-1 for none); this unit does not know the map's
// size, so whoever digs checks the tile. The offset is at most 2 tiles either way.
// Main thread only.
#pragma once

#include <cstdint>

#include "artifact.h"
#include "image.h"
#include "math_base.h"

class StreamBase;

class UltimateArtifact
{
public:
    // No artifact, no tile, not found.
    UltimateArtifact() = default;

    // Buries the artifact at the tile, or a random ultimate artifact when it is not valid,
    // not found yet, and draws the puzzle offset (x first, then y).
    void Set( int32_t tileIndex, const Artifact & artifact );
    void Reset();

    const Artifact & GetArtifact() const { return _artifact; }
    bool isFound() const { return _isFound; }
    void markAsFound() { _isFound = true; }
    // A negative index never matches, not even a reset artifact's -1.
    bool isPosition( const int32_t tileIndex ) const { return _index >= 0 && _index == tileIndex; }
    // The tile as stored, -1 for none; the world's reader checks a saved one against the map.
    int32_t getTileIndex() const { return _index; }
    const norvane::Point & getPuzzleOffset() const { return _offset; }

    // The obelisk puzzle picture: the map around the tile, centred a little off it (by the
    // offset, in tiles), drawn by the map view. Empty when the artifact lies on no tile of
    // the map.
    norvane::Image GetPuzzleMapSurface() const;

    // The artifact, the tile index, the found flag, then the offset, which saved games of
    // version 9699 and older do not have.
    static constexpr uint16_t FIRST_VERSION_WITH_OFFSET = 9700;

private:
    friend StreamBase & operator<<( StreamBase & stream, const UltimateArtifact & ultimate );
    friend StreamBase & operator>>( StreamBase & stream, UltimateArtifact & ultimate );

    Artifact _artifact;
    norvane::Point _offset{ 0, 0 };
    int32_t _index{ -1 };
    bool _isFound{ false };
};

// The offset is read only when the saved game being read (Game::GetLoadVersion) is of
// version 9700 or newer; an offset beyond 2 tiles either way is brought back to 2.
StreamBase & operator<<( StreamBase & stream, const UltimateArtifact & ultimate );
StreamBase & operator>>( StreamBase & stream, UltimateArtifact & ultimate );
