/*
 * Checks how a bag of fourteen artifact slots behaves when it is filled, emptied, searched, pooled
 * with another bag and streamed. Tests write slots directly through bagOf(), which lets them build
 * layouts that PushArtifact() would refuse, then call one operation and turn the bag back into
 * plain ids. idsOf() is used where the slot positions matter, carried() where only the contents
 * do. The stream tests compare with big-endian records built by the kit helpers, and readBag()
 * does the reading for the well-formed ones.
 */
#include "artifact_bag.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "kit_artifact.h"
#include "serialize.h"
#include "spell.h"
#include "translations.h"

namespace {
    // A bag whose slots hold the given ids in order, the rest empty.
    BagArtifacts bagOf( const std::vector<int> & ids )
    {
        // Assigning through the index skips the rules of PushArtifact(): a book may land in a
        // later slot and U may leave a gap. The list must not be longer than the fourteen slots,
        // because the index is not checked here.
        BagArtifacts bag;
        for ( size_t slot = 0; slot < ids.size(); ++slot ) {
            bag[slot] = Artifact( ids[slot] );
        }
        return bag;
    }

    // Empty slots are kept as UNKNOWN, so the result has one entry per slot and a comparison also
    // catches an artifact that moved.
    std::vector<int> idsOf( const BagArtifacts & bag )
    {
        std::vector<int> ids;
        for ( const Artifact & slot : bag ) {
            ids.push_back( slot.GetID() );
        }
        return ids;
    }

    // Drops gaps and order but keeps duplicates. A plain set would hide a lost or doubled copy.
    std::multiset<int> carried( const BagArtifacts & bag )
    {
        std::multiset<int> ids;
        for ( const Artifact & slot : bag ) {
            if ( slot.isValid() ) {
                ids.insert( slot.GetID() );
            }
        }
        return ids;
    }

    // Every scroll has the same id, so the spell set here is all that tells two of them apart.
    // Spell::NONE is passed on purpose by one test to get a scroll without a usable spell.
    Artifact scrollOf( const int spell )
    {
        Artifact scroll( Artifact::SPELL_SCROLL );
        scroll.SetSpell( spell );
        return scroll;
    }

    BagArtifacts readBag( const std::vector<uint8_t> & bytes, bool & failed )
    {
        StreamBuf stream( bytes.data(), bytes.size() );
        stream.setbigendian( true );
        // The bag starts with an artifact in it, so a read that leaves old contents behind shows
        // up in the ids.
        BagArtifacts bag = bagOf( { Artifact::GOLDEN_GOOSE } );
        stream >> bag;
        failed = stream.fail();
        // Entries that do not fit in the bag must still be consumed, or whatever follows the bag
        // in a stream would be read from the wrong position.
        EXPECT_EQ( stream.sizeg(), 0U ) << "every entry of the record is read";
        return bag;
    }

    // UNKNOWN is the id an empty slot reports, so U marks a gap in the slot lists below.
    constexpr int U = Artifact::UNKNOWN;
    constexpr int BOOK = Artifact::MAGIC_BOOK;
    constexpr int HELMET = Artifact::HELMET_OF_ANDURAN;
    constexpr int SWORD = Artifact::SWORD_OF_ANDURAN;
    constexpr int BREASTPLATE = Artifact::BREASTPLATE_OF_ANDURAN;
    constexpr int GARB = Artifact::BATTLE_GARB_OF_ANDURAN;
} // namespace

TEST( BagArtifacts, StartsWithFourteenEmptySlots )
{
    const BagArtifacts bag;
    EXPECT_EQ( idsOf( bag ), std::vector<int>( 14, U ) );
    EXPECT_EQ( bag.CountArtifacts(), 0U );
    EXPECT_FALSE( bag.isFull() );
    EXPECT_FALSE( bag.isPresentArtifact( Artifact( Artifact::ANKH ) ) );
}

TEST( BagArtifacts, CountsAndValues )
{
    // String() is compared with English names further down, so no other translation may be active.
    Translation::reset();
    const BagArtifacts bag = bagOf( { Artifact::MEDAL_OF_VALOR, U, Artifact::ARCANE_NECKLACE_OF_MAGIC, Artifact::MEDAL_OF_VALOR } );
    EXPECT_EQ( bag.Count( Artifact( Artifact::MEDAL_OF_VALOR ) ), 2U );
    EXPECT_EQ( bag.Count( Artifact( Artifact::ANKH ) ), 0U );
    EXPECT_TRUE( bag.isPresentArtifact( Artifact( Artifact::ARCANE_NECKLACE_OF_MAGIC ) ) );
    EXPECT_FALSE( bag.isPresentArtifact( Artifact( Artifact::ANKH ) ) );
    EXPECT_EQ( bag.CountArtifacts(), 3U );
    // Two treasures and a major artifact.
    EXPECT_EQ( bag.getArtifactValue(), 1U + 3U + 1U );
    EXPECT_FALSE( bag.ContainUltimateArtifact() );
    // The artifact sits behind two empty slots: the search must not stop at the first gap.
    EXPECT_TRUE( bagOf( { U, U, Artifact::GOLDEN_GOOSE } ).ContainUltimateArtifact() );
    // Every slot is printed, empty ones included, and the separator also follows the last one.
    EXPECT_EQ(
        bagOf( { Artifact::ANKH } ).String(),
        "Ankh, Unknown, Unknown, Unknown, Unknown, Unknown, Unknown, Unknown, Unknown, Unknown, Unknown, Unknown, Unknown, Unknown, " );
}

TEST( BagArtifacts, PushFillsTheFirstEmptySlotAndMovesTheMagicBookFirst )
{
    // The first gap is slot 4. The book has to end up in slot 0, so the sword that was there goes
    // to slot 4 and the artifacts between them keep their places.
    BagArtifacts bag = bagOf( { Artifact::DRAGON_SWORD_OF_DOMINION, 12, 13, 14, U, 15, U } );
    EXPECT_TRUE( bag.PushArtifact( Artifact( BOOK ) ) );
    EXPECT_EQ( idsOf( bag ), ( std::vector<int>{ BOOK, 12, 13, 14, Artifact::DRAGON_SWORD_OF_DOMINION, 15, U, U, U, U, U, U, U, U } ) );

    const std::vector<int> before = idsOf( bag );
    // A second book and an invalid artifact are both refused, and a refusal must leave every slot
    // as it was.
    EXPECT_FALSE( bag.PushArtifact( Artifact( BOOK ) ) );
    EXPECT_FALSE( bag.PushArtifact( Artifact( U ) ) );
    EXPECT_EQ( idsOf( bag ), before );

    // A scroll keeps its spell in the bag.
    EXPECT_TRUE( bag.PushArtifact( scrollOf( Spell::HASTE ) ) );
    // Slots 0 to 5 are taken after the book went in, so the scroll lands in slot 6.
    EXPECT_EQ( bag[6].GetSpell(), Spell::HASTE );
}

TEST( BagArtifacts, AFullBagTakesNothing )
{
    BagArtifacts bag = bagOf( std::vector<int>( 14, Artifact::ANKH ) );
    EXPECT_TRUE( bag.isFull() );
    EXPECT_FALSE( bag.PushArtifact( Artifact( Artifact::MEDAL_OF_VALOR ) ) );
    EXPECT_FALSE( bag.PushArtifact( Artifact( BOOK ) ) );
    EXPECT_EQ( bag.Count( Artifact( Artifact::ANKH ) ), 14U );

    // One call frees only the first matching slot: thirteen of the fourteen copies stay.
    bag.RemoveArtifact( Artifact( Artifact::ANKH ) );
    EXPECT_EQ( bag[0].GetID(), U );
    // Removing an artifact the bag does not hold changes nothing, so the count is still 13.
    bag.RemoveArtifact( Artifact( Artifact::MEDAL_OF_VALOR ) );
    EXPECT_EQ( bag.CountArtifacts(), 13U );
}

TEST( BagArtifacts, ScrollsAreFoundAndRemovedBySpell )
{
    BagArtifacts bag;
    bag[0] = Artifact( Artifact::CRYSTAL_BALL );
    bag[1] = scrollOf( Spell::HASTE );
    bag[2] = scrollOf( Spell::IDENTIFY_HERO );
    bag[3] = scrollOf( Spell::IDENTIFY_HERO );

    EXPECT_TRUE( bag.ContainSpell( Spell( Spell::HASTE ) ) );
    EXPECT_FALSE( bag.ContainSpell( Spell( Spell::BLESS ) ) );

    // Two equal scrolls are in slots 2 and 3, and one call empties just the first. The Crystal
    // Ball in slot 0 carries the same spell but is no scroll, so it must survive.
    bag.RemoveScroll( scrollOf( Spell::IDENTIFY_HERO ) );
    EXPECT_EQ( idsOf( bag )[0], Artifact::CRYSTAL_BALL );
    EXPECT_EQ( bag[1].GetSpell(), Spell::HASTE );
    EXPECT_EQ( bag[2].GetID(), U );
    EXPECT_EQ( bag[3].GetSpell(), Spell::IDENTIFY_HERO );

    // Only a scroll of a valid spell removes anything.
    bag.RemoveScroll( Artifact( Artifact::CRYSTAL_BALL ) );
    bag.RemoveScroll( scrollOf( Spell::NONE ) );
    // What remains is the ball, the Haste scroll and the second Identify Hero scroll.
    EXPECT_EQ( bag.CountArtifacts(), 3U );

    // ContainSpell() does not look at scrolls alone: the ball answers for both of its spells
    // without holding either as a stored spell.
    const BagArtifacts ballOnly = bagOf( { Artifact::CRYSTAL_BALL } );
    EXPECT_TRUE( ballOnly.ContainSpell( Spell( Spell::IDENTIFY_HERO ) ) );
    EXPECT_TRUE( ballOnly.ContainSpell( Spell( Spell::VISIONS ) ) );
}

TEST( BagArtifacts, AssemblesACompleteSetIntoTheLowestFreedSlot )
{
    // The pieces are in slots 2, 5 and 9, in an order of their own. The garb takes slot 2, the
    // lowest, while 5 and 9 become empty and nothing else shifts: 14 - 3 + 1 = 12 artifacts.
    BagArtifacts bag = bagOf( { 12, 13, SWORD, 14, 15, HELMET, 17, 18, 19, BREASTPLATE, 20, 35, 36, 37 } );
    const std::set<ArtifactSetData> assembled = bag.assembleArtifactSetIfPossible();

    ASSERT_EQ( assembled.size(), 1U );
    EXPECT_EQ( assembled.begin()->assembledArtifactId, static_cast<uint32_t>( GARB ) );
    EXPECT_EQ( assembled.begin()->assembleMessage, "The three Anduran artifacts magically combine into one." );
    EXPECT_EQ( idsOf( bag ), ( std::vector<int>{ 12, 13, GARB, 14, 15, U, 17, 18, 19, U, 20, 35, 36, 37 } ) );
    EXPECT_EQ( bag.CountArtifacts(), 12U );

    // Nothing is left to assemble.
    EXPECT_TRUE( bag.assembleArtifactSetIfPossible().empty() );
}

TEST( BagArtifacts, AssemblesTwoSetsButReportsTheSetOnce )
{
    // Two helmets, three swords and two breastplates make two garbs and leave one sword. The
    // result is a set, so the two equal reports collapse into one.
    BagArtifacts bag = bagOf( { HELMET, HELMET, SWORD, SWORD, BREASTPLATE, BREASTPLATE, SWORD } );
    const std::set<ArtifactSetData> assembled = bag.assembleArtifactSetIfPossible();
    EXPECT_EQ( assembled.size(), 1U );
    EXPECT_EQ( carried( bag ), ( std::multiset<int>{ GARB, GARB, SWORD } ) );

    // An assembled garb does not stand in for the missing breastplate, and an incomplete set stays
    // untouched.
    BagArtifacts incomplete = bagOf( { HELMET, SWORD, GARB } );
    EXPECT_TRUE( incomplete.assembleArtifactSetIfPossible().empty() );
    EXPECT_EQ( idsOf( incomplete ), idsOf( bagOf( { HELMET, SWORD, GARB } ) ) );
}

TEST( BagArtifacts, PoolingKeepsTheMostValuableInThisBag )
{
    // Fourteen artifacts (eight treasures, six minor ones) against an ultimate, a major and a treasure.
    const std::vector<int> first{ 12, 13, 14, 15, 17, 18, 19, 20, 9, 10, 22, 24, 26, 32 };
    const std::vector<int> second{ 8, 0, 35 };
    BagArtifacts a = bagOf( first );
    BagArtifacts b = bagOf( second );
    a.exchangeArtifacts( b );

    // Pooling may only move artifacts. Both bags together must hold exactly what they held before,
    // with no copy lost or doubled.
    std::multiset<int> everything = carried( a );
    const std::multiset<int> rest = carried( b );
    everything.insert( rest.begin(), rest.end() );
    std::multiset<int> expected( first.begin(), first.end() );
    expected.insert( second.begin(), second.end() );
    EXPECT_EQ( everything, expected );

    // The order among artifacts of equal worth is not fixed: compare worth.
    const auto worthOf = []( const BagArtifacts & bag ) {
        std::multiset<int> worth;
        for ( const Artifact & slot : bag ) {
            if ( slot.isValid() ) {
                worth.insert( slot.getArtifactValue() );
            }
        }
        return worth;
    };
    // Seventeen artifacts compete for fourteen slots. The 5, the 3 and the six 2s take eight of
    // them, six of the nine 1s fill the rest, and three 1s are left for the other bag.
    EXPECT_EQ( worthOf( a ), ( std::multiset<int>{ 5, 3, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1 } ) );
    EXPECT_EQ( worthOf( b ), ( std::multiset<int>{ 1, 1, 1 } ) );
}

TEST( BagArtifacts, PoolingLeavesMagicBooksInPlace )
{
    // Each book keeps its own slot, even slot 1 of the second bag. The four other artifacts all
    // fit in the first bag, so the second one is left with its book alone.
    BagArtifacts a = bagOf( { BOOK, 12, U, 0 } );
    BagArtifacts b = bagOf( { U, BOOK, 8, 35 } );
    a.exchangeArtifacts( b );
    EXPECT_EQ( a[0].GetID(), BOOK );
    EXPECT_EQ( carried( a ), ( std::multiset<int>{ BOOK, 0, 8, 12, 35 } ) );
    EXPECT_EQ( idsOf( b ), idsOf( bagOf( { U, BOOK } ) ) );
}

TEST( BagArtifacts, StreamWritesFourteenSlots )
{
    BagArtifacts bag = bagOf( { BOOK, Artifact::ANKH } );
    bag[5] = scrollOf( Spell::BLESS );
    StreamBuf out;
    out.setbigendian( true );
    out << bag;

    // The bag holds three artifacts, yet the record has fourteen entries. Those left at their
    // default have to match, byte for byte, what an empty slot writes.
    std::vector<kit::ArtifactRecord> records( 14 );
    records[0] = { BOOK, 0 };
    records[1] = { Artifact::ANKH, 0 };
    records[5] = { Artifact::SPELL_SCROLL, Spell::BLESS };
    EXPECT_EQ( std::vector<uint8_t>( out.data(), out.data() + out.size() ), kit::bagRecord( records ) );

    bool failed = true;
    const BagArtifacts read = readBag( kit::bagRecord( records ), failed );
    EXPECT_FALSE( failed );
    EXPECT_EQ( idsOf( read ), idsOf( bag ) );
    // idsOf() shows ids only, so the spell of the scroll needs a check of its own.
    EXPECT_EQ( read[5].GetSpell(), Spell::BLESS );
}

TEST( BagArtifacts, StreamAlwaysReadsFourteenSlotsWithOneBookFirst )
{
    struct Case
    {
        const char * what;
        std::vector<kit::ArtifactRecord> records;
        std::vector<int> expected;
    };
    // Each entry fills the slot of its own position, so bad ids leave gaps: after 200 and -5, the
    // 12 is still in the third slot. A late book swaps with the first slot instead of shifting the
    // rest, which turns 12, 13, BOOK into BOOK, 13, 12. A dropped second book leaves its slot
    // empty.
    const std::vector<Case> cases{
        { "extra entries are dropped", std::vector<kit::ArtifactRecord>( 20, { Artifact::ANKH, 0 } ),
          std::vector<int>( 14, Artifact::ANKH ) },
        { "missing entries are empty", { { 12, 0 }, { 13, 0 }, { 14, 0 } }, { 12, 13, 14, U, U, U, U, U, U, U, U, U, U, U } },
        { "no entry at all", {}, std::vector<int>( 14, U ) },
        { "the book moves first", { { 12, 0 }, { 13, 0 }, { BOOK, 0 } }, { BOOK, 13, 12, U, U, U, U, U, U, U, U, U, U, U } },
        { "a second book is dropped", { { BOOK, 0 }, { 13, 0 }, { BOOK, 0 } }, { BOOK, 13, U, U, U, U, U, U, U, U, U, U, U, U } },
        { "a book past the fourteenth slot is dropped",
          { { 1, 0 },
            { 2, 0 },
            { 3, 0 },
            { 4, 0 },
            { 5, 0 },
            { 6, 0 },
            { 7, 0 },
            { 8, 0 },
            { 9, 0 },
            { 10, 0 },
            { 11, 0 },
            { 12, 0 },
            { 13, 0 },
            { 14, 0 },
            { BOOK, 0 } },
          { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 } },
        { "ids outside the table are empty", { { 200, 0 }, { -5, 0 }, { 12, 0 } }, { U, U, 12, U, U, U, U, U, U, U, U, U, U, U } },
    };
    for ( const Case & c : cases ) {
        bool failed = true;
        const BagArtifacts bag = readBag( kit::bagRecord( c.records ), failed );
        // Odd contents are repaired, not refused: none of these records may put the stream into
        // its failed state.
        EXPECT_FALSE( failed ) << c.what;
        EXPECT_EQ( idsOf( bag ), c.expected ) << c.what;
    }
}

TEST( BagArtifacts, StreamRefusesACountLargerThanTheRecord )
{
    struct Case
    {
        // The count the record claims, set apart from the number of entries that really follow it.
        uint32_t count;
        size_t entries;
    };
    // The claimed count exceeds the entries each time, by just one in the case of 15 against 14.
    for ( const Case & c : { Case{ 0xFFFFFFFF, 2 }, Case{ 15, 14 }, Case{ 0x20000001, 0 } } ) {
        const std::vector<uint8_t> bytes = kit::bagRecord( c.count, std::vector<kit::ArtifactRecord>( c.entries, { 12, 0 } ) );
        StreamBuf stream( bytes.data(), bytes.size() );
        stream.setbigendian( true );
        BagArtifacts bag = bagOf( { Artifact::ANKH } );
        stream >> bag;
        EXPECT_TRUE( stream.fail() ) << c.count;
        // A refused record leaves an empty bag: neither the Ankh held before nor the entries that
        // could have been read remain.
        EXPECT_EQ( bag.CountArtifacts(), 0U ) << c.count;
    }
}
