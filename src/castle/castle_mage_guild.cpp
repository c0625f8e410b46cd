/*
 * Picks a guild's random spells, hands out the part that its level and Library unlock, and writes
 * and reads the two spell lists. Initialization fills the general and library lists for all five
 * levels at once, so a higher guild level or a built Library changes only what GetSpells returns,
 * not what was picked. Teaching a hero goes through that same selection. Reading replaces both
 * lists and refuses a record with an invalid spell.
 */
#include "castle_mage_guild.h"

#include <array>
#include <vector>

#include "heroes_base.h"
#include "logging.h"
#include "rand.h"
#include "serialize.h"

namespace {
    // Spells per guild level 1 to 5, counted over both lists.
    constexpr std::array<int, 5> guildSpellsWithoutLibrary{ 3, 3, 2, 2, 1 };
    constexpr std::array<int, 5> guildSpellsWithLibrary{ 4, 4, 3, 3, 2 };

    // An empty list passes, which a town without library capability needs: its library list stays
    // empty.
    bool guildSpellsAreKnown( const SpellStorage & spells )
    {
        for ( const Spell & spell : spells ) {
            if ( !spell.isValid() ) {
                return false;
            }
        }
        return true;
    }
} // namespace

Spell GetGuaranteedDamageSpellForMageGuild()
{
    constexpr std::array<int, 5> spells{ Spell::MAGIC_ARROW, Spell::COLD_RAY, Spell::LIGHTNING_BOLT, Spell::COLD_RING, Spell::FIREBALL };
    return Spell( spells[Rand::Get( 0, 4 )] );
}

Spell GetGuaranteedNonDamageSpellForMageGuild()
{
    constexpr std::array<int, 5> spells{ Spell::DISPEL_MAGIC, Spell::MASS_DISPEL, Spell::CURE, Spell::MASS_CURE, Spell::ANTI_MAGIC };
    return Spell( spells[Rand::Get( 0, 4 )] );
}

// When the level already has an adventure spell, the first random draw is skipped, so the number
// of draws taken from the generator varies.
Spell GetUniqueSpellCompatibility( const SpellStorage & chosen, const int race, const int level )
{
    // A level holds at most one adventure spell chosen here.
    const bool wantCombat = chosen.hasAdventureSpell( level ) || Rand::Get( 0, 1 ) != 0;

    std::vector<int> candidates;
    for ( int id = 0; id < Spell::PETRIFICATION; ++id ) {
        const Spell spell( id );
        // The search of the chosen ones last: every town of a map being loaded picks its spells here.
        if ( spell.Level() == level && spell.isCombat() == wantCombat && spell.isRaceCompatible( race ) &&
             !chosen.isPresentSpell( spell ) ) {
            candidates.push_back( id );
        }
    }
    // Without this exit, size() - 1 would wrap around to a huge upper bound for the draw below.
    if ( candidates.empty() ) {
        return Spell( Spell::NONE );
    }
    return Spell( candidates[Rand::Get( 0, static_cast<uint32_t>( candidates.size() - 1 ) )] );
}

void MageGuild::initialize( const int race, const bool libraryCapability )
{
    _general.clear();
    _library.clear();

    std::array<int, 5> counts = libraryCapability ? guildSpellsWithLibrary : guildSpellsWithoutLibrary;

    const Spell damage = GetGuaranteedDamageSpellForMageGuild();
    const Spell other = GetGuaranteedNonDamageSpellForMageGuild();
    _general.Append( damage );
    _general.Append( other );
    // The two guaranteed spells use up places on their own levels. If both are of level 1 in a
    // town with library capability, 4 drops to 2: the loop then adds one general spell and one
    // library spell there.
    --counts[static_cast<size_t>( damage.Level() - 1 )];
    --counts[static_cast<size_t>( other.Level() - 1 )];

    // Holds the picks of both lists, so that a library spell never repeats a general one and the
    // adventure spell limit covers both.
    SpellStorage chosen = _general;
    for ( int level = 1; level <= 5; ++level ) {
        const int count = counts[static_cast<size_t>( level - 1 )];
        for ( int i = 0; i < count; ++i ) {
            const Spell spell = GetUniqueSpellCompatibility( chosen, race, level );
            if ( !spell.isValid() ) {
                // The place stays unfilled; if this was the level's last pick, the library gets no
                // spell for that level.
                continue;
            }
            // The last pick of a level is the one only a built Library shows.
            if ( libraryCapability && i == count - 1 ) {
                _library.Append( spell );
            }
            else {
                _general.Append( spell );
            }
            chosen.Append( spell );
        }
    }
}

void MageGuild::educateHero( HeroBase & commander, const int guildLevel, const bool libraryBuilt ) const
{
    if ( guildLevel <= 0 || !commander.HaveSpellBook() ) {
        return;
    }
    commander.AppendSpellsToBook( GetSpells( guildLevel, libraryBuilt ), false );
}

SpellStorage MageGuild::GetSpells( const int guildLevel, const bool libraryBuilt, const int level ) const
{
    SpellStorage result;
    result.clear();

    const auto appendLevel = [&]( const int current ) {
        for ( const Spell & spell : _general ) {
            if ( spell.Level() == current ) {
                result.push_back( spell );
            }
        }
        if ( libraryBuilt ) {
            for ( const Spell & spell : _library ) {
                if ( spell.Level() == current ) {
                    result.push_back( spell );
                }
            }
        }
    };

    // With a guild of level 2, level -1 gathers levels 1 and 2, while asking for level 3 gives an
    // empty list.
    if ( level == -1 ) {
        for ( int current = 1; current <= guildLevel; ++current ) {
            appendLevel( current );
        }
    }
    else if ( level >= 1 && level <= 5 && guildLevel >= level ) {
        appendLevel( level );
    }
    return result;
}

StreamBase & operator<<( StreamBase & stream, const MageGuild & guild )
{
    return stream << guild._general << guild._library;
}

StreamBase & operator>>( StreamBase & stream, MageGuild & guild )
{
    // The order must match the writing operator, general list first.
    stream >> guild._general >> guild._library;
    if ( !guildSpellsAreKnown( guild._general ) || !guildSpellsAreKnown( guild._library ) ) {
        ERROR_LOG( "Mage guild record names a spell outside the spell table" );
        // One bad list empties both, so no invalid spell stays in the guild after the stream is
        // marked as failed.
        stream.setfail( true );
        guild._general.clear();
        guild._library.clear();
    }
    return stream;
}
