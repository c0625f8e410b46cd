/*
 * Collects spells from single spells, other lists, artifacts and whole bags, and filters, prints
 * and saves the result. A bag hands each artifact to the artifact form, which passes the granted
 * spells to the single-spell form, where empty and repeated ones are dropped. The reader replaces
 * the whole list with the record and does no such filtering.
 */
#include "spell_storage.h"

#include <algorithm>
#include <cstdint>

#include "artifact.h"
#include "artifact_bag.h"
#include "logging.h"
#include "serialize.h"
#include "settings.h"

namespace {
    // Every spell of the table fits without growing.
    constexpr size_t spellStorageRoom = 67;
} // namespace

SpellStorage::SpellStorage()
{
    reserve( spellStorageRoom );
}

SpellStorage SpellStorage::GetSpells( const int level ) const
{
    SpellStorage result;
    for ( const Spell & spell : *this ) {
        if ( level == -1 || spell.isLevel( level ) ) {
            result.push_back( spell );
        }
    }
    return result;
}

// Unlike GetSpells, this has no special case for -1: the level goes straight to isLevel.
bool SpellStorage::hasAdventureSpell( const int level ) const
{
    return std::any_of( begin(), end(), [level]( const Spell & spell ) { return spell.isAdventure() && spell.isLevel( level ); } );
}

bool SpellStorage::isPresentSpell( const Spell & spell ) const
{
    return std::find( begin(), end(), spell ) != end();
}

void SpellStorage::Append( const Spell & spell )
{
    if ( spell.isValid() && !isPresentSpell( spell ) ) {
        push_back( spell );
    }
}

// Tests only for presence, so an empty spell held by the other list is carried over, once.
void SpellStorage::Append( const SpellStorage & other )
{
    for ( const Spell & spell : other ) {
        if ( !isPresentSpell( spell ) ) {
            push_back( spell );
        }
    }
}

void SpellStorage::Append( const Artifact & artifact )
{
    switch ( artifact.GetID() ) {
        case Artifact::SPELL_SCROLL:
            Append( Spell( artifact.GetSpell() ) );
            break;
        case Artifact::BATTLE_GARB_OF_ANDURAN:
            Append( Spell( Spell::TOWN_PORTAL ) );
            break;
        case Artifact::CRYSTAL_BALL:
            if ( Settings::Get().ExtWorldArtifactCrystalBall() ) {
                Append( Spell( Spell::IDENTIFY_HERO ) );
                Append( Spell( Spell::VISIONS ) );
            }
            break;
        default:
            break;
    }
}

void SpellStorage::Append( const BagArtifacts & bag )
{
    for ( const Artifact & artifact : bag ) {
        Append( artifact );
    }
}

std::string SpellStorage::String() const
{
    std::string text;
    for ( const Spell & spell : *this ) {
        text += spell.GetName();
        text += ", ";
    }
    return text;
}

StreamBase & operator<<( StreamBase & stream, const SpellStorage & storage )
{
    return stream << static_cast<const std::vector<Spell> &>( storage );
}

StreamBase & operator>>( StreamBase & stream, SpellStorage & storage )
{
    constexpr size_t spellBytes = 4;

    storage.clear();
    const uint32_t count = stream.get32();
    // The count is checked before resize, so a damaged record cannot ask for a huge allocation.
    // The product is taken in 64 bits: a count of 1073741824 times 4 is 4294967296, which would
    // wrap to 0 in 32 bits and pass.
    if ( static_cast<uint64_t>( count ) * spellBytes > stream.sizeg() ) {
        ERROR_LOG( "Spell list of " << count << " spells is longer than its record" );
        stream.setfail( true );
        return stream;
    }

    storage.resize( count );
    for ( Spell & spell : storage ) {
        stream >> spell;
    }
    return stream;
}
