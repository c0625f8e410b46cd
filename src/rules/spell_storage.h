// A list of spells: a hero's spell book, the spells of a mage guild, the spells seen
// in a battle. Spells keep the order in which they were added; the Append operations
// never add a spell twice, and the single-spell and artifact forms never add the
// empty spell. Plain value type; main thread only.
#pragma once

#include <string>
#include <vector>

#include "spell.h"

class Artifact;
class BagArtifacts;
class StreamBase;

class SpellStorage : public std::vector<Spell>
{
public:
    // Room for every spell of the table.
    SpellStorage();

    // The spells of that level in list order; the whole list for -1.
    SpellStorage GetSpells( int level ) const;
    bool hasAdventureSpell( int level ) const;
    bool isPresentSpell( const Spell & spell ) const;

    // Adds the spell at the end unless it is empty or already present.
    void Append( const Spell & spell );
    // Adds, in their order, the spells of the other list not yet present.
    void Append( const SpellStorage & other );
    // Adds the spells an artifact grants: a scroll's own spell, Town Portal for the Battle
    // Garb, Identify Hero and Visions for the Crystal Ball while its world option is on.
    void Append( const Artifact & artifact );
    // The spells of every artifact of the bag, in slot order.
    void Append( const BagArtifacts & bag );

    // The translated names, each followed by ", "; a diagnostic text.
    std::string String() const;
};

// Saved-game record: a 32-bit count, then every spell as a 32-bit id. A count the
// remaining bytes cannot hold sets the fail bit and leaves the list empty; an id
// outside the spell table reads as the empty spell.
StreamBase & operator<<( StreamBase & stream, const SpellStorage & storage );
StreamBase & operator>>( StreamBase & stream, SpellStorage & storage );
