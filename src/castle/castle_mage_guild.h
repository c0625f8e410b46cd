// The spells a town's mage guild offers on each of its five levels, chosen once when the
// map is loaded, plus the one extra spell per level that a Wizard town's Library adds.
// The choice draws from the calling thread's ordinary generator.
#pragma once

#include "spell.h"
#include "spell_storage.h"

class HeroBase;
class StreamBase;

class MageGuild
{
public:
    // Empties both lists and chooses the spells of every level.
    void initialize( int race, bool libraryCapability );

    // Every level up to the guild level for level -1, else that one level (empty above the
    // guild level); the library's spells follow the general ones of each level.
    SpellStorage GetSpells( int guildLevel, bool libraryBuilt, int level = -1 ) const;

    // A commander with a spell book learns the spells of every level up to the guild
    // level, within its own learning limits; nothing without a guild.
    void educateHero( HeroBase & commander, int guildLevel, bool libraryBuilt ) const;

    const SpellStorage & GetGeneralSpells() const { return _general; }
    const SpellStorage & GetLibrarySpells() const { return _library; }

private:
    friend StreamBase & operator<<( StreamBase & stream, const MageGuild & guild );
    friend StreamBase & operator>>( StreamBase & stream, MageGuild & guild );

    SpellStorage _general;
    SpellStorage _library;
};

// One of the five damage and five other spells every guild is sure to offer.
Spell GetGuaranteedDamageSpellForMageGuild();
Spell GetGuaranteedNonDamageSpellForMageGuild();
// A random spell of the level fit for the race and not yet chosen; the empty spell when
// there is none.
Spell GetUniqueSpellCompatibility( const SpellStorage & chosen, int race, int level );

// The general list, then the library list, each a count and that many spell ids; an id
// outside the spell table refuses the record.
StreamBase & operator<<( StreamBase & stream, const MageGuild & guild );
StreamBase & operator>>( StreamBase & stream, MageGuild & guild );
