// The artifacts a hero or a town's captain carries: fourteen slots, an empty slot
// holding no artifact (id 103), with the rules for putting artifacts in and taking
// them out, pooling two commanders' artifacts, and combining the parts of an artifact
// set into the artifact they make together.
//
// A bag always has exactly fourteen slots. It keeps at most one Magic Book, and a
// book it takes in sits in the first slot; the artifact bar writes slots directly and
// is trusted to keep that. A bag read from a saved game is brought back to the same
// shape whatever the record held.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "artifact.h"

class Spell;
class StreamBase;

// The key of one artifact set: the artifact the set combines into and the message
// shown when a hero assembles it (an English text, translated by whoever shows it).
struct ArtifactSetData
{
    ArtifactSetData( const uint32_t artifactId, std::string message )
        : assembledArtifactId( artifactId ), assembleMessage( std::move( message ) )
    {}

    bool operator<( const ArtifactSetData & other ) const { return assembledArtifactId < other.assembledArtifactId; }

    uint32_t assembledArtifactId;
    std::string assembleMessage;
};

class BagArtifacts
{
public:
    static constexpr size_t SLOT_COUNT = 14;
    using Slots = std::array<Artifact, SLOT_COUNT>;

    // Fourteen empty slots.
    BagArtifacts() = default;

    static constexpr size_t size() { return SLOT_COUNT; }
    Artifact & operator[]( const size_t slot ) { return _slots[slot]; }
    const Artifact & operator[]( const size_t slot ) const { return _slots[slot]; }
    Slots::iterator begin() { return _slots.begin(); }
    Slots::iterator end() { return _slots.end(); }
    Slots::const_iterator begin() const { return _slots.begin(); }
    Slots::const_iterator end() const { return _slots.end(); }

    // By id: the spell of a scroll does not matter.
    bool isPresentArtifact( const Artifact & artifact ) const;
    uint32_t Count( const Artifact & artifact ) const;
    // The non-empty slots.
    uint32_t CountArtifacts() const;
    bool isFull() const;

    // Puts the artifact into the first empty slot; a Magic Book then changes places with
    // the first slot. False, and the bag unchanged, for no artifact, a second Magic Book
    // or a full bag.
    bool PushArtifact( const Artifact & artifact );
    // Empties the first slot of that id, if any.
    void RemoveArtifact( const Artifact & artifact );

    // The sum of the worth classes of the carried artifacts.
    uint32_t getArtifactValue() const;
    bool ContainUltimateArtifact() const;
    // Some carried artifact carries the spell (see Artifact::operator== with a Spell).
    bool ContainSpell( const Spell & spell ) const;
    // For a scroll of a valid spell, empties the first slot holding a scroll of that spell.
    void RemoveScroll( const Artifact & scroll );

    // Diagnostics: the name of every slot followed by ", ", empty slots included.
    std::string String() const;

    // Pools the artifacts of both bags except the Magic Books, which stay where they are,
    // and hands them back best first: this bag takes the most valuable ones until it is
    // full, the other bag the rest. Nothing is lost.
    void exchangeArtifacts( BagArtifacts & other );

    // Replaces every complete set of parts by the artifact it combines into, as often as
    // the parts allow, and returns the sets assembled (each once, by id).
    std::set<ArtifactSetData> assembleArtifactSetIfPossible();

private:
    Slots _slots;
};

// A 32-bit slot count followed by every slot as an artifact record. Reading always gives
// fourteen slots: entries past the fourteenth are read and dropped, missing ones stay
// empty, and only the first Magic Book is kept, moved to the first slot. A count larger
// than the bytes that remain could carry sets the fail bit and reads no slot.
StreamBase & operator<<( StreamBase & stream, const BagArtifacts & bag );
StreamBase & operator>>( StreamBase & stream, BagArtifacts & bag );
