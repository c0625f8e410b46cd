/*
 * Checks how a spell list is filled, filtered, printed and streamed. Most tests build a list from
 * ids, act on it and turn it back into ids, so one comparison covers both content and order.
 * Spells arrive singly, from another list, from an artifact, from a whole bag or from a stream,
 * and these ways differ in what they do with duplicates and the empty spell. Tests that involve
 * the Crystal Ball set its option through a guard, since the settings are shared by the whole
 * program.
 */
#include "spell_storage.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "artifact_bag.h"
#include "kit_spell.h"
#include "serialize.h"
#include "settings.h"

namespace {
    std::vector<int> ids( const SpellStorage & storage )
    {
        std::vector<int> result;
        for ( const Spell & spell : storage ) {
            result.push_back( spell.GetID() );
        }
        return result;
    }

    // Goes through Append, so repeated ids and Spell::NONE do not end up in the result. A list
    // that needs them has to be built with push_back.
    SpellStorage storageOf( const std::vector<int> & spells )
    {
        SpellStorage storage;
        for ( const int id : spells ) {
            storage.Append( Spell( id ) );
        }
        return storage;
    }

    // Switches the Crystal Ball option for one test and back again.
    class CrystalBallOption
    {
    public:
        // The old state is read in the initializer, before the body changes the setting; the
        // destructor depends on that order.
        explicit CrystalBallOption( const bool on ) : _wasOn( Settings::Get().ExtWorldArtifactCrystalBall() ) { set( on ); }
        // A copy would restore the option a second time, possibly in the middle of another test.
        CrystalBallOption( const CrystalBallOption & ) = delete;
        CrystalBallOption & operator=( const CrystalBallOption & ) = delete;
        ~CrystalBallOption() { set( _wasOn ); }

    private:
        static void set( const bool on )
        {
            if ( on ) {
                Settings::Get().ExtSetModes( Settings::WORLD_ARTIFACT_CRYSTAL_BALL );
            }
            else {
                Settings::Get().ExtResetModes( Settings::WORLD_ARTIFACT_CRYSTAL_BALL );
            }
        }

        bool _wasOn;
    };

    SpellStorage readSpellList( const std::vector<uint8_t> & bytes, bool & failed )
    {
        StreamBuf stream( bytes );
        // Must come before the read, because the records store the count with its high byte first.
        stream.setbigendian( true );
        // The list starts with one spell, so an empty result proves that reading discards the
        // earlier content.
        SpellStorage storage = storageOf( { Spell::CURE } );
        stream >> storage;
        failed = stream.fail();
        return storage;
    }
} // namespace

TEST( SpellStorage, AppendKeepsOrderAndHoldsEachSpellOnce )
{
    SpellStorage storage;
    EXPECT_GE( storage.capacity(), 67u );

    storage.Append( Spell( Spell::FIREBALL ) );
    storage.Append( Spell( Spell::CURE ) );
    storage.Append( Spell( Spell::FIREBALL ) );
    storage.Append( Spell( Spell::NONE ) );
    EXPECT_EQ( ids( storage ), ( std::vector<int>{ Spell::FIREBALL, Spell::CURE } ) );

    SpellStorage other;
    // push_back bypasses the checks of Append, which is how the empty spell gets into this list.
    // Cure is already in storage and must not appear twice after the merge.
    other.push_back( Spell( Spell::HASTE ) );
    other.push_back( Spell( Spell::CURE ) );
    other.push_back( Spell( Spell::NONE ) );
    storage.Append( other );
    // The list form does not filter the empty spell.
    EXPECT_EQ( ids( storage ), ( std::vector<int>{ Spell::FIREBALL, Spell::CURE, Spell::HASTE, Spell::NONE } ) );
    EXPECT_TRUE( storage.isPresentSpell( Spell( Spell::HASTE ) ) );
    EXPECT_FALSE( storage.isPresentSpell( Spell( Spell::SLOW ) ) );
}

TEST( SpellStorage, SpellsOfALevelAndAdventureSpells )
{
    const SpellStorage storage = storageOf( { Spell::CURE, Spell::FIREBALL, Spell::VIEW_TOWNS, Spell::PARALYZE } );
    EXPECT_EQ( ids( storage.GetSpells( 3 ) ), ( std::vector<int>{ Spell::FIREBALL, Spell::VIEW_TOWNS, Spell::PARALYZE } ) );
    // A level of -1 selects the spells of every level.
    EXPECT_EQ( ids( storage.GetSpells( -1 ) ), ids( storage ) );
    EXPECT_TRUE( storage.GetSpells( 5 ).empty() );
    EXPECT_TRUE( storage.hasAdventureSpell( 3 ) );
    // The level has to match: View Towns belongs to level 3, so the same list has no adventure
    // spell for level 1.
    EXPECT_FALSE( storage.hasAdventureSpell( 1 ) );
    EXPECT_FALSE( SpellStorage().hasAdventureSpell( 3 ) );
}

TEST( SpellStorage, ArtifactsGrantTheirSpells )
{
    {
        // The inner block ends the guard's life, so the option is restored before the second block
        // sets it the other way.
        const CrystalBallOption option( false );
        SpellStorage storage;
        storage.Append( Artifact( Artifact::CRYSTAL_BALL ) );
        EXPECT_TRUE( storage.empty() );
        storage.Append( Artifact( Artifact::BATTLE_GARB_OF_ANDURAN ) );
        storage.Append( Artifact( Artifact::BATTLE_GARB_OF_ANDURAN ) );
        EXPECT_EQ( ids( storage ), ( std::vector<int>{ Spell::TOWN_PORTAL } ) );
    }
    {
        const CrystalBallOption option( true );
        // Visions is one of the two spells the Crystal Ball grants. Having it beforehand shows
        // that only the missing one is added.
        SpellStorage storage = storageOf( { Spell::VISIONS } );
        storage.Append( Artifact( Artifact::CRYSTAL_BALL ) );
        EXPECT_EQ( ids( storage ), ( std::vector<int>{ Spell::VISIONS, Spell::IDENTIFY_HERO } ) );
        storage.Append( Artifact( Artifact::UNKNOWN ) );
        storage.Append( Artifact( Artifact::SNAKE_RING ) );
        EXPECT_EQ( storage.size(), 2u );
    }
}

TEST( SpellStorage, ABagGrantsTheSpellsOfItsScrollsAndArtifactsInSlotOrder )
{
    const auto scrollOf = []( const int spellId ) {
        Artifact scroll( Artifact::SPELL_SCROLL );
        scroll.SetSpell( spellId );
        return scroll;
    };

    for ( const bool crystalBallOn : { false, true } ) {
        SCOPED_TRACE( crystalBallOn ? "Crystal Ball option on" : "Crystal Ball option off" );
        const CrystalBallOption option( crystalBallOn );
        BagArtifacts bag;
        // The pushes must succeed in this order, since the expected list follows the slots; ASSERT
        // stops the test if one fails.
        ASSERT_TRUE( bag.PushArtifact( scrollOf( Spell::HASTE ) ) );
        ASSERT_TRUE( bag.PushArtifact( Artifact( Artifact::CRYSTAL_BALL ) ) );
        ASSERT_TRUE( bag.PushArtifact( scrollOf( Spell::HASTE ) ) );
        ASSERT_TRUE( bag.PushArtifact( Artifact( Artifact::BATTLE_GARB_OF_ANDURAN ) ) );

        SpellStorage storage;
        storage.Append( bag );
        // The second Haste scroll adds nothing. With the option off, the Crystal Ball's slot is
        // passed over and the Garb's spell follows Haste directly.
        const std::vector<int> expected = crystalBallOn
                                              ? std::vector<int>{ Spell::HASTE, Spell::IDENTIFY_HERO, Spell::VISIONS, Spell::TOWN_PORTAL }
                                              : std::vector<int>{ Spell::HASTE, Spell::TOWN_PORTAL };
        EXPECT_EQ( ids( storage ), expected );
    }
}

TEST( SpellStorage, StringListsNamesEachFollowedByAComma )
{
    // The separator also follows the last name, so the trailing comma and space belong to the
    // expected text.
    EXPECT_EQ( storageOf( { Spell::CURE, Spell::HASTE } ).String(), "Cure, Haste, " );
    EXPECT_EQ( SpellStorage().String(), "" );
}

TEST( SpellStorage, StreamReadsCountAndIdsAndRefusesACountBeyondTheRecord )
{
    const SpellStorage storage = storageOf( { Spell::BLESS, Spell::TOWN_PORTAL, Spell::PETRIFICATION } );
    StreamBuf out;
    out.setbigendian( true );
    out << storage;
    EXPECT_EQ( std::vector<uint8_t>( out.data(), out.data() + out.size() ), kit::spellListRecord( { 15, 59, 72 } ) );

    bool failed = false;
    EXPECT_EQ( ids( readSpellList( kit::spellListRecord( { 15, 59, 72 } ), failed ) ), ( std::vector<int>{ 15, 59, 72 } ) );
    EXPECT_FALSE( failed );

    // Ids outside the table read as the empty spell in their place.
    EXPECT_EQ( ids( readSpellList( kit::spellListRecord( { 73, -1, 4 } ), failed ) ), ( std::vector<int>{ 0, 0, 4 } ) );
    EXPECT_FALSE( failed );

    // A count the bytes cannot hold: nothing is allocated and the list is empty.
    for ( const uint32_t count : { 4294967295u, 3u, 1073741824u } ) {
        std::vector<uint8_t> record = kit::spellListRecord( { 1, 2 } );
        // Overwrites the count in the first four bytes and leaves the ids alone; a count of 3
        // becomes 0, 0, 0, 3.
        record[0] = static_cast<uint8_t>( count >> 24 );
        record[1] = static_cast<uint8_t>( count >> 16 );
        record[2] = static_cast<uint8_t>( count >> 8 );
        record[3] = static_cast<uint8_t>( count );
        EXPECT_TRUE( readSpellList( record, failed ).empty() ) << count;
        EXPECT_TRUE( failed ) << count;
    }
}
