#include "spell_storage.h"

#include <algorithm>
#include <cstdint>

#include "artifact.h"
#include "logging.h"
#include "serialize.h"
#include "settings.h"

namespace {
    // artifact id
    constexpr int battleGarbArtifact = 90;
    // artifact id
    constexpr int crystalBallArtifact = 91;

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
        case battleGarbArtifact:
            Append( Spell( Spell::TOWN_PORTAL ) );
            break;
        case crystalBallArtifact:
            if ( Settings::Get().ExtWorldArtifactCrystalBall() ) {
                Append( Spell( Spell::IDENTIFY_HERO ) );
                Append( Spell( Spell::VISIONS ) );
            }
            break;
        default:
            break;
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
