/*
 * Treats the bag as a fixed row of slots scanned from the front, where artifacts match by id and
 * an empty slot is a value that can be searched for. Pooling and set assembly take artifacts out
 * first and then put results back through PushArtifact, which keeps the book rule for them.
 * Reading a saved bag writes slots directly and repairs that rule afterwards. Removal leaves a gap
 * that a later push fills.
 */
#include "artifact_bag.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "logging.h"
#include "serialize.h"
#include "spell.h"

namespace {
    // Bytes of one artifact record: the id and the extra value.
    constexpr size_t artifactRecordSize = 8;

    // The artifact sets by the artifact they combine into, with their parts in the order they are taken out.
    const std::map<ArtifactSetData, std::vector<uint32_t>> & artifactSets()
    {
        // Keys compare by the resulting artifact id alone, so a second recipe for the same
        // artifact would be silently dropped.
        static const std::map<ArtifactSetData, std::vector<uint32_t>> sets{
            { ArtifactSetData( Artifact::BATTLE_GARB_OF_ANDURAN, "The three Anduran artifacts magically combine into one." ),
              { Artifact::HELMET_OF_ANDURAN, Artifact::SWORD_OF_ANDURAN, Artifact::BREASTPLATE_OF_ANDURAN } }
        };
        return sets;
    }

    bool bagHoldsEveryPart( const BagArtifacts & bag, const std::vector<uint32_t> & parts )
    {
        // Tests presence, not number, so the parts of a set must be distinct ids. An empty list
        // would pass and keep the assembling loop running forever.
        return std::all_of( parts.begin(), parts.end(),
                            [&bag]( const uint32_t id ) { return bag.isPresentArtifact( Artifact( static_cast<int>( id ) ) ); } );
    }

    // Brings a bag read from a file back to the bag's own rule: one Magic Book at most, in the first slot.
    void keepOneBookFirst( BagArtifacts & bag )
    {
        const Artifact book( Artifact::MAGIC_BOOK );
        const auto first = std::find( bag.begin(), bag.end(), book );
        if ( first == bag.end() ) {
            return;
        }
        for ( auto slot = first + 1; slot != bag.end(); ++slot ) {
            if ( *slot == book ) {
                ERROR_LOG( "A saved bag holds a second Magic Book; it is dropped." );
                slot->Reset();
            }
        }
        // With books in slots 5 and 9, slot 9 is empty by now and slots 0 and 5 trade contents, so
        // the artifact in front survives.
        std::swap( *first, bag[0] );
    }
} // namespace

bool BagArtifacts::isPresentArtifact( const Artifact & artifact ) const
{
    // Asking for no artifact matches an empty slot, so the answer is then true unless the bag is
    // full.
    return std::find( _slots.begin(), _slots.end(), artifact ) != _slots.end();
}

uint32_t BagArtifacts::Count( const Artifact & artifact ) const
{
    return static_cast<uint32_t>( std::count( _slots.begin(), _slots.end(), artifact ) );
}

uint32_t BagArtifacts::CountArtifacts() const
{
    return static_cast<uint32_t>( std::count_if( _slots.begin(), _slots.end(), []( const Artifact & slot ) { return slot.isValid(); } ) );
}

bool BagArtifacts::isFull() const
{
    return CountArtifacts() == SLOT_COUNT;
}

bool BagArtifacts::PushArtifact( const Artifact & artifact )
{
    if ( !artifact.isValid() ) {
        return false;
    }
    const bool isBook = artifact.GetID() == Artifact::MAGIC_BOOK;
    if ( isBook && isPresentArtifact( artifact ) ) {
        return false;
    }

    const auto slot = std::find( _slots.begin(), _slots.end(), Artifact( Artifact::UNKNOWN ) );
    if ( slot == _slots.end() ) {
        return false;
    }

    *slot = artifact;
    if ( isBook ) {
        std::swap( *slot, _slots[0] );
    }
    return true;
}

void BagArtifacts::RemoveArtifact( const Artifact & artifact )
{
    const auto slot = std::find( _slots.begin(), _slots.end(), artifact );
    if ( slot != _slots.end() ) {
        slot->Reset();
    }
}

uint32_t BagArtifacts::getArtifactValue() const
{
    uint32_t value = 0;
    for ( const Artifact & slot : _slots ) {
        value += static_cast<uint32_t>( slot.getArtifactValue() );
    }
    return value;
}

bool BagArtifacts::ContainUltimateArtifact() const
{
    return std::any_of( _slots.begin(), _slots.end(), []( const Artifact & slot ) { return slot.isUltimate(); } );
}

bool BagArtifacts::ContainSpell( const Spell & spell ) const
{
    return std::any_of( _slots.begin(), _slots.end(), [&spell]( const Artifact & slot ) { return slot == spell; } );
}

void BagArtifacts::RemoveScroll( const Artifact & scroll )
{
    const Spell spell( scroll.GetSpell() );
    if ( scroll.GetID() != Artifact::SPELL_SCROLL || !spell.isValid() ) {
        return;
    }

    const auto slot = std::find_if( _slots.begin(), _slots.end(), [&spell]( const Artifact & artifact ) {
        // Spell ids are compared directly: artifacts compare by id alone, and comparing with the
        // Spell would also match other carriers, such as the Battle Garb for Town Portal.
        return artifact.GetID() == Artifact::SPELL_SCROLL && artifact.GetSpell() == spell.GetID();
    } );
    if ( slot != _slots.end() ) {
        slot->Reset();
    }
}

std::string BagArtifacts::String() const
{
    std::string text;
    for ( const Artifact & slot : _slots ) {
        text += slot.GetName();
        text += ", ";
    }
    return text;
}

void BagArtifacts::exchangeArtifacts( BagArtifacts & other )
{
    // The pool is taken out of both bags first, so every artifact in it has a free slot to go back to.
    std::vector<Artifact> pool;
    for ( BagArtifacts * bag : { this, &other } ) {
        for ( Artifact & slot : bag->_slots ) {
            if ( slot.isValid() && slot.GetID() != Artifact::MAGIC_BOOK ) {
                pool.push_back( slot );
                slot.Reset();
            }
        }
    }

    // Ascending order read from the back gives best first. Among equals the last collected leads:
    // values 1 and 3 here and 3 and 1 in the other bag come out as its 3, our 3, its 1, our 1.
    std::stable_sort( pool.begin(), pool.end(),
                      []( const Artifact & left, const Artifact & right ) { return left.getArtifactValue() < right.getArtifactValue(); } );

    auto artifact = pool.rbegin();
    for ( ; artifact != pool.rend(); ++artifact ) {
        // Only a full bag refuses here, as the pool holds no books or empty entries. The refused
        // artifact stays current and is the first one the other bag gets.
        if ( !PushArtifact( *artifact ) ) {
            break;
        }
    }
    for ( ; artifact != pool.rend(); ++artifact ) {
        other.PushArtifact( *artifact );
    }
}

std::set<ArtifactSetData> BagArtifacts::assembleArtifactSetIfPossible()
{
    std::set<ArtifactSetData> assembled;
    for ( const auto & [set, parts] : artifactSets() ) {
        // Every round takes out more parts than it puts artifacts in, so it ends.
        while ( bagHoldsEveryPart( *this, parts ) ) {
            // Taking the parts out first frees a slot, so the push below succeeds even if the bag
            // was full. Two helmets, two swords and one breastplate give one Battle Garb and leave
            // a helmet and a sword.
            for ( const uint32_t part : parts ) {
                RemoveArtifact( Artifact( static_cast<int>( part ) ) );
            }
            assembled.insert( set );
            PushArtifact( Artifact( static_cast<int>( set.assembledArtifactId ) ) );
        }
    }
    return assembled;
}

StreamBase & operator<<( StreamBase & stream, const BagArtifacts & bag )
{
    stream << static_cast<uint32_t>( bag.size() );
    for ( const Artifact & slot : bag ) {
        stream << slot;
    }
    return stream;
}

StreamBase & operator>>( StreamBase & stream, BagArtifacts & bag )
{
    // Cleared first, so a rejected count leaves an empty bag and not the old contents.
    bag = BagArtifacts();

    const uint32_t count = stream.get32();
    // Multiplied in 64 bits: a count of 536870912 times 8 would wrap to 0 in 32 bits and pass.
    if ( static_cast<uint64_t>( count ) * artifactRecordSize > stream.sizeg() ) {
        ERROR_LOG( "A saved bag claims " << count << " artifacts, more than its record holds." );
        stream.setfail( true );
        return stream;
    }

    // Surplus records are still read so that the stream ends up past the whole bag: with a count
    // of 16, the last two are consumed without a slot.
    for ( uint32_t i = 0; i < count; ++i ) {
        Artifact artifact;
        stream >> artifact;
        if ( i < BagArtifacts::SLOT_COUNT ) {
            bag[i] = artifact;
        }
    }

    keepOneBookFirst( bag );
    return stream;
}
