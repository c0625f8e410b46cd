/*
 * Pins down how a Spell, a value built from a bare id, answers from its table and how it is
 * priced, drawn, streamed and translated. The helpers in the anonymous namespace supply the
 * inputs: two hero stubs answer the artifact questions that SpellPoint() asks, and small functions
 * turn draws, the table and a stream into values that can be compared. Most tests build what they
 * need on the spot. The translation catalogue is the exception, since it is shared by the whole
 * process, so tests that depend on it or bind one call Translation::reset().
 */
#include "spell.h"

#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "kit_commander.h"
#include "kit_files.h"
#include "kit_golden.h"
#include "kit_mo.h"
#include "kit_spell.h"
#include "race.h"
#include "serialize.h"
#include "translations.h"

namespace {
    // A commander whose bag holds the given artifacts. The cost-cutting artifacts are of a
    // kind that counts once however many copies are carried, unless a test lets a kind
    // count every copy.
    class BagHero : public kit::CommanderStub
    {
    public:
        // Both containers are taken by value and moved in, so a test can pass braced lists. With
        // the second one left out, each kind in the bag counts at most once.
        explicit BagHero( std::vector<int> bag, std::set<int> countedPerCopy = {} )
            : _bag( std::move( bag ) ), _countedPerCopy( std::move( countedPerCopy ) )
        {}

        // Counts matching ids, then flattens the result to 0 or 1 unless the kind is listed in
        // _countedPerCopy. A bag of two SKULLCAPs therefore answers 1 by default and 2 when
        // SKULLCAP is listed.
        uint32_t artifactCount( const Artifact & artifact ) const override
        {
            // Logged before the count, so a question about an artifact that is not in the bag
            // leaves a trace too.
            asked.push_back( artifact.GetID() );
            uint32_t copies = 0;
            for ( const int id : _bag ) {
                copies += id == artifact.GetID() ? 1 : 0;
            }
            if ( _countedPerCopy.count( artifact.GetID() ) == 0 ) {
                return copies > 0 ? 1 : 0;
            }
            return copies;
        }

        // Ids in the order they were asked for. It is mutable because artifactCount() is const and
        // the heroes in the tests are const as well.
        mutable std::vector<int> asked;

    private:
        std::vector<int> _bag;
        // Artifact ids for which artifactCount() reports the real number of copies.
        std::set<int> _countedPerCopy;
    };

    // Reports whatever count it is given, as a damaged bag could.
    class CountingHero : public kit::CommanderStub
    {
    public:
        // Holding a bare number allows counts such as UINT32_MAX that no bag in memory could
        // reach.
        explicit CountingHero( const uint32_t copies ) : _copies( copies ) {}

        // The artifact is ignored, so the answer is the same whichever one SpellPoint() asks
        // about.
        uint32_t artifactCount( const Artifact & /* artifact */ ) const override { return _copies; }

    private:
        uint32_t _copies;
    };

    // Draws repeatedly through a pointer to one of the static draw functions and keeps the
    // distinct ids. A comparison with the full expected set then fails both for an id that should
    // not appear and for one that did not turn up, so draws must be large against the number of
    // candidates.
    std::set<int> drawn( const int draws, Spell ( *draw )( int ), const int level )
    {
        std::set<int> ids;
        for ( int i = 0; i < draws; ++i ) {
            ids.insert( draw( level ).GetID() );
        }
        return ids;
    }

    // One record per spell: its table columns, its description and the kinds it belongs to.
    std::string spellTable()
    {
        using Predicate = bool ( Spell::* )() const;
        // Pairs the label printed in the text with the member function that decides it, so one
        // loop can ask all of them. The order here is the order of the words in the golden text;
        // moving an entry changes that text. isRaceCompatible() takes an argument and so cannot be
        // listed; it is asked separately below.
        const std::pair<const char *, Predicate> kinds[] = { { "isCombat", &Spell::isCombat },
                                                             { "isAdventure", &Spell::isAdventure },
                                                             { "isDamage", &Spell::isDamage },
                                                             { "isRestore", &Spell::isRestore },
                                                             { "isResurrect", &Spell::isResurrect },
                                                             { "isFire", &Spell::isFire },
                                                             { "isCold", &Spell::isCold },
                                                             { "isGuardianType", &Spell::isGuardianType },
                                                             { "isMindInfluence", &Spell::isMindInfluence },
                                                             { "isUndeadOnly", &Spell::isUndeadOnly },
                                                             { "isALiveOnly", &Spell::isALiveOnly },
                                                             { "isSummon", &Spell::isSummon },
                                                             { "isEffectDispel", &Spell::isEffectDispel },
                                                             { "isApplyToAnyTroops", &Spell::isApplyToAnyTroops },
                                                             { "isMassActions", &Spell::isMassActions },
                                                             { "isApplyToFriends", &Spell::isApplyToFriends },
                                                             { "isApplyToEnemies", &Spell::isApplyToEnemies },
                                                             { "isSingleTarget", &Spell::isSingleTarget },
                                                             { "isApplyWithoutFocusObject", &Spell::isApplyWithoutFocusObject } };

        std::string text;
        // Both ends are included: ids 0 to 72, which makes 73 records, the empty spell among them.
        for ( int id = Spell::NONE; id <= Spell::PETRIFICATION; ++id ) {
            const Spell spell( id );
            text += std::to_string( id ) + " | " + spell.GetName() + " | level " + std::to_string( spell.Level() ) + " | points " +
                    std::to_string( spell.SpellPoint() ) + " | move " + std::to_string( spell.MovePoint() ) + " | sprite " +
                    std::to_string( spell.IndexSprite() ) + " | extra " + std::to_string( spell.ExtraValue() ) + "\n";
            text += std::string( "    " ) + spell.GetDescription() + "\n";

            std::vector<std::string> names;
            for ( const auto & [name, predicate] : kinds ) {
                // The inner parentheses are required, because a call binds tighter than the .*
                // operator.
                if ( ( spell.*predicate )() ) {
                    names.emplace_back( name );
                }
            }
            // The race marks name an exclusion, so a spell open to both races asked about gets
            // neither word.
            if ( !spell.isRaceCompatible( Race::NECROMANCER ) ) {
                names.emplace_back( "notNecromancer" );
            }
            // The Knight is the one sample asked here for races other than the Necromancer.
            if ( !spell.isRaceCompatible( Race::KNIGHT ) ) {
                names.emplace_back( "necromancerOnly" );
            }
            // Three spaces, and each name brings its own leading one, so the names line up with
            // the description above at column four. A spell of no kind still yields a line, made
            // of these three spaces alone.
            std::string line = "   ";
            for ( const std::string & name : names ) {
                line += " " + name;
            }
            text += line + "\n";
        }
        return text;
    }

    // Copies the written bytes out, so they can be compared with a literal vector.
    std::vector<uint8_t> bytesOf( StreamBuf & stream )
    {
        return std::vector<uint8_t>( stream.data(), stream.data() + stream.size() );
    }
} // namespace

TEST( Spell, TableMatchesTheGoldenText )
{
    // Names and descriptions pass through the translation, so a catalogue left bound by another
    // test in the same process would alter the text.
    Translation::reset();
    kit::expectGoldenText( spellTable(), NORVANE_TEST_DATA_DIR, "spell_table.txt" );
}

TEST( Spell, IdsOutsideTheTableAreTheEmptySpell )
{
    struct Case
    {
        // The id handed to the constructor, which may lie outside the table.
        int id;
        // The id the spell must report afterwards.
        int expected;
    };
    // The rows sit on both edges of the table: 72 is the last id that survives and 73 the first
    // that does not. INT_MAX and INT_MIN rule out a check that overflows or looks at one side
    // alone.
    const Case cases[] = { { 0, Spell::NONE },    { 1, Spell::FIREBALL },   { 72, Spell::PETRIFICATION }, { 73, Spell::NONE },
                           { 1000, Spell::NONE }, { INT_MAX, Spell::NONE }, { -1, Spell::NONE },          { INT_MIN, Spell::NONE } };
    for ( const Case & c : cases ) {
        const Spell spell( c.id );
        EXPECT_EQ( spell.GetID(), c.expected ) << c.id;
        // Id 0 is inside the table but is the empty spell, so it counts as not valid, just like an
        // id that was turned away.
        EXPECT_EQ( spell.isValid(), c.expected != Spell::NONE ) << c.id;
    }

    // The empty spell reads the first row, whatever id it came from.
    EXPECT_STREQ( Spell( -7 ).GetName(), "Unknown" );
    EXPECT_STREQ( Spell( 73 ).GetDescription(), "Unknown spell." );
    // Even the empty spell has a price of 1, which keeps the rule that no cost is zero.
    EXPECT_EQ( Spell( 1000 ).SpellPoint(), 1u );
    EXPECT_EQ( Spell().GetID(), Spell::NONE );
}

TEST( Spell, ComparesAndSortsById )
{
    EXPECT_TRUE( Spell( Spell::CURE ) == Spell::CURE );
    EXPECT_TRUE( Spell( Spell::CURE ) != Spell::MASS_CURE );
    // The order is tested in both directions, since a comparison that answered true for everything
    // would pass the first line.
    EXPECT_TRUE( Spell( Spell::CURE ) < Spell::MASS_CURE );
    EXPECT_FALSE( Spell( Spell::MASS_CURE ) < Spell::CURE );
    // Every id outside the table is the same empty spell.
    EXPECT_TRUE( Spell( 99 ) == Spell( -1 ) );
}

TEST( Spell, KindsOfTheEmptySpellThePlaceholdersAndPetrification )
{
    // The empty spell falls on the adventure side, so isAdventure() alone does not prove that a
    // spell is real; isValid() has to be asked for that.
    EXPECT_TRUE( Spell( Spell::NONE ).isAdventure() );
    EXPECT_FALSE( Spell( Spell::NONE ).isCombat() );
    // These trailing rows are all combat spells of level 0 with a cost of 1. The level matters to
    // the draws: RandCombat( 0 ) is tested further down against rows of this group.
    for ( int id = Spell::RANDOM; id <= Spell::PETRIFICATION; ++id ) {
        EXPECT_TRUE( Spell( id ).isCombat() ) << id;
        EXPECT_EQ( Spell( id ).Level(), 0 ) << id;
        EXPECT_EQ( Spell( id ).SpellPoint(), 1u ) << id;
    }
}

TEST( Spell, StrengthsByKind )
{
    // One row per spell with the three strengths it must report; a strength that does not apply to
    // the spell is 0.
    struct Case
    {
        int id;
        uint32_t damage;
        uint32_t restore;
        uint32_t resurrect;
    };
    // The strengths are not exclusive. RESURRECT and ANIMATE_DEAD answer 50 as both Restore() and
    // Resurrect(), while CURE restores 5 and resurrects nothing. HASTE and STONESKIN, which do
    // neither and deal no damage, report 0 in all three.
    const Case cases[] = { { Spell::FIREBALL, 10, 0, 0 },   { Spell::CHAIN_LIGHTNING, 40, 0, 0 }, { Spell::CURE, 0, 5, 0 },
                           { Spell::RESURRECT, 0, 50, 50 }, { Spell::ANIMATE_DEAD, 0, 50, 50 },   { Spell::HASTE, 0, 0, 0 },
                           { Spell::DEATH_WAVE, 10, 0, 0 }, { Spell::STONESKIN, 0, 0, 0 },        { Spell::NONE, 0, 0, 0 } };
    for ( const Case & c : cases ) {
        const Spell spell( c.id );
        EXPECT_EQ( spell.Damage(), c.damage ) << c.id;
        EXPECT_EQ( spell.Restore(), c.restore ) << c.id;
        EXPECT_EQ( spell.Resurrect(), c.resurrect ) << c.id;
    }
    // Called on the class without arguments, so the distance depends on neither a hero nor a
    // particular spell.
    EXPECT_EQ( Spell::CalculateDimensionDoorDistance(), 14 );
}

TEST( Spell, CostWithoutAHeroIsTheTableCostAndNeverZero )
{
    // These are the uncut prices. The later tests divide from them: HYPNOTIZE starts at 15 and the
    // elemental summons at 30.
    const std::map<int, uint32_t> costs{ { Spell::NONE, 1 },       { Spell::FIREBALL, 9 },     { Spell::HYPNOTIZE, 15 },
                                         { Spell::VIEW_MINES, 1 }, { Spell::TOWN_PORTAL, 20 }, { Spell::SUMMON_AIR_ELEMENTAL, 30 } };
    for ( const auto & [id, cost] : costs ) {
        // A null hero is a permitted argument and means that no artifact can cut the price.
        EXPECT_EQ( Spell( id ).SpellPoint( nullptr ), cost ) << id;
    }
}

TEST( Spell, CarriedArtifactHalvesTheCostOfItsSpells )
{
    // One artifact carried, one spell cast, and the price that must come out.
    struct Case
    {
        int artifact;
        int spell;
        uint32_t cost;
    };
    // The halving is an integer division that rounds down: HYPNOTIZE costs 15, and 15 / 2 gives 7,
    // while BLESS goes from 3 to 1. Each artifact serves its own group of spells, and the mass
    // versions of BLESS and CURSE belong to the group of the single ones.
    const Case cases[] = { { Artifact::SKULLCAP, Spell::HYPNOTIZE, 7 },
                           { Artifact::SKULLCAP, Spell::BLIND, 3 },
                           { Artifact::SKULLCAP, Spell::BERSERKER, 6 },
                           { Artifact::SKULLCAP, Spell::PARALYZE, 4 },
                           { Artifact::SNAKE_RING, Spell::BLESS, 1 },
                           { Artifact::SNAKE_RING, Spell::MASS_BLESS, 6 },
                           { Artifact::EVIL_EYE, Spell::CURSE, 1 },
                           { Artifact::EVIL_EYE, Spell::MASS_CURSE, 6 },
                           { Artifact::ELEMENTAL_RING, Spell::SUMMON_EARTH_ELEMENTAL, 15 },
                           { Artifact::ELEMENTAL_RING, Spell::SUMMON_WATER_ELEMENTAL, 15 },
                           // The wrong artifact for the spell changes nothing.
                           { Artifact::EVIL_EYE, Spell::BLESS, 3 },
                           { Artifact::SNAKE_RING, Spell::HYPNOTIZE, 15 },
                           { Artifact::SKULLCAP, Spell::FIREBALL, 9 } };
    for ( const Case & c : cases ) {
        const BagHero hero( { c.artifact } );
        EXPECT_EQ( Spell( c.spell ).SpellPoint( &hero ), c.cost ) << c.artifact << " " << c.spell;
    }

    // A spell that no artifact cuts does not look into the bag.
    const BagHero hero( { Artifact::SKULLCAP } );
    // HASTE has to be priced before BLIND on this hero, because the log of questions is not
    // cleared in between and must still be empty for the next check.
    EXPECT_EQ( Spell( Spell::HASTE ).SpellPoint( &hero ), 3u );
    EXPECT_TRUE( hero.asked.empty() );
    EXPECT_EQ( Spell( Spell::BLIND ).SpellPoint( &hero ), 3u );
    // One entry means the bag was asked once, and about the matching artifact alone.
    EXPECT_EQ( hero.asked, std::vector<int>{ Artifact::SKULLCAP } );
}

TEST( Spell, CopiesDivideTheCostOnlyAsFarAsTheyCount )
{
    // These artifacts count once for a hero however many are carried.
    const BagHero twoSkullcaps( { Artifact::SKULLCAP, Artifact::SKULLCAP } );
    // The hero reports 1 for the two copies, so the price is 15 / 2 = 7, the same as with a single
    // SKULLCAP.
    EXPECT_EQ( Spell( Spell::HYPNOTIZE ).SpellPoint( &twoSkullcaps ), 7u );
    const BagHero threeRings( { Artifact::ELEMENTAL_RING, Artifact::ELEMENTAL_RING, Artifact::ELEMENTAL_RING } );
    EXPECT_EQ( Spell( Spell::SUMMON_FIRE_ELEMENTAL ).SpellPoint( &threeRings ), 15u );

    // Where copies do count, each one adds to the divisor: two quarter, three divide by six.
    const BagHero countedSkullcaps( { Artifact::SKULLCAP, Artifact::SKULLCAP }, { Artifact::SKULLCAP } );
    // The divisor is twice the reported count. Two copies give 15 / 4, rounded down to 3.
    EXPECT_EQ( Spell( Spell::HYPNOTIZE ).SpellPoint( &countedSkullcaps ), 3u );
    const BagHero countedRings( { Artifact::ELEMENTAL_RING, Artifact::ELEMENTAL_RING, Artifact::ELEMENTAL_RING },
                                { Artifact::ELEMENTAL_RING } );
    // Three copies give 30 / 6 = 5.
    EXPECT_EQ( Spell( Spell::SUMMON_FIRE_ELEMENTAL ).SpellPoint( &countedRings ), 5u );

    // A cut to nothing still costs a point, and no count overflows the divisor.
    const struct
    {
        // The count the hero reports, whatever is asked.
        uint32_t copies;
        // The price of BLIND, 6 without any artifact, after the division.
        uint32_t cost;
    } counts[] = { { 0, 6 }, { 1, 3 }, { 4, 1 }, { 0x80000000u, 1 }, { UINT32_MAX, 1 } };
    for ( const auto & c : counts ) {
        const CountingHero hero( c.copies );
        // Four copies give 6 / 8, which is 0 and is lifted to 1. For 0x80000000 copies, twice the
        // count is 2^32, which becomes 0 in 32 bits and would divide by zero, so this row shows
        // that the divisor is kept from wrapping.
        EXPECT_EQ( Spell( Spell::BLIND ).SpellPoint( &hero ), c.cost ) << c.copies;
    }
}

TEST( Spell, RandomDrawsKeepToTheLevelAndKind )
{
    // Two candidates share 200 draws, about a hundred for each if they are equally likely, so a
    // missing one points to a wrong rule and not to bad luck.
    EXPECT_EQ( drawn( 200, &Spell::RandAdventure, 1 ), ( std::set<int>{ Spell::VIEW_MINES, Spell::VIEW_RESOURCES } ) );
    EXPECT_EQ( drawn( 200, &Spell::RandAdventure, 5 ), ( std::set<int>{ Spell::DIMENSION_DOOR, Spell::TOWN_PORTAL } ) );
    // Eight candidates need more draws to keep the same margin, hence 800.
    EXPECT_EQ(
        drawn( 800, &Spell::RandCombat, 5 ),
        ( std::set<int>{ Spell::RESURRECT_TRUE, Spell::ARMAGEDDON, Spell::HYPNOTIZE, Spell::MIRROR_IMAGE, Spell::SUMMON_EARTH_ELEMENTAL,
                         Spell::SUMMON_AIR_ELEMENTAL, Spell::SUMMON_FIRE_ELEMENTAL, Spell::SUMMON_WATER_ELEMENTAL } ) );

    // The sets above cover a few levels exactly. This loop covers levels 1 to 5 more loosely,
    // checking just the kind and the level of what comes out.
    for ( int level = 1; level <= 5; ++level ) {
        for ( int i = 0; i < 100; ++i ) {
            const Spell combat = Spell::RandCombat( level );
            EXPECT_TRUE( combat.isCombat() && combat.isLevel( level ) ) << combat.GetID();
            // The flag asks Rand() for an adventure spell, which the next line confirms.
            const Spell adventure = Spell::Rand( level, true );
            EXPECT_TRUE( adventure.isAdventure() && adventure.isLevel( level ) ) << adventure.GetID();
        }
    }

    // Petrification has level 0 too, yet never takes part.
    EXPECT_EQ( drawn( 500, &Spell::RandCombat, 0 ), ( std::set<int>{ 66, 67, 68, 69, 70, 71 } ) );
    // A level without spells gives the empty spell, and so does an adventure draw that falls back to it.
    EXPECT_EQ( Spell::RandCombat( 6 ).GetID(), Spell::NONE );
    EXPECT_EQ( Spell::RandAdventure( 6 ).GetID(), Spell::NONE );
    EXPECT_EQ( Spell::Rand( -1, true ).GetID(), Spell::NONE );
}

TEST( Spell, StreamKeepsEveryIdAsOneBigEndianWord )
{
    StreamBuf stream;
    // The byte order belongs to the stream and not to the data, so it has to be set before the
    // first write, and likewise on any stream that reads the bytes back.
    stream.setbigendian( true );
    for ( int id = Spell::NONE; id <= Spell::PETRIFICATION; ++id ) {
        stream << Spell( id );
    }
    // 73 ids of four bytes each, 292 in all, so nothing else is written between or after them.
    EXPECT_EQ( stream.size(), 73u * 4 );

    StreamBuf first;
    first.setbigendian( true );
    first << Spell( Spell::HYPNOTIZE );
    // HYPNOTIZE is id 32, and the highest byte comes first.
    EXPECT_EQ( bytesOf( first ), ( std::vector<uint8_t>{ 0, 0, 0, 32 } ) );

    for ( int id = Spell::NONE; id <= Spell::PETRIFICATION; ++id ) {
        // Starting from FIREBALL exposes a read that leaves its target alone: the check below
        // would then fail for every id except 1.
        Spell spell( Spell::FIREBALL );
        stream >> spell;
        EXPECT_EQ( spell.GetID(), id );
    }
    // The 73 reads use up exactly what was written, without running past the end.
    EXPECT_FALSE( stream.fail() );
}

TEST( Spell, StreamReadsIdsOutsideTheTableAsNoSpell )
{
    // Five big-endian words: 73, -1, INT32_MAX and INT32_MIN, which lie outside the table, then
    // 72, the last id inside it.
    const std::vector<uint8_t> bytes{ 0, 0, 0, 73, 0xff, 0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff, 0x80, 0, 0, 0, 0, 0, 0, 72 };
    StreamBuf stream( bytes );
    stream.setbigendian( true );

    // Reading a bad id writes a message to stderr. It is captured to be checked and to keep it out
    // of the test output.
    testing::internal::CaptureStderr();
    for ( int i = 0; i < 4; ++i ) {
        Spell spell( Spell::CURE );
        stream >> spell;
        EXPECT_EQ( spell.GetID(), Spell::NONE ) << i;
    }
    // This also ends the capture, which has to happen before another one can start.
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE( log.find( "outside the spell table" ), std::string::npos ) << log;

    // The bad ids spoil nothing that follows them.
    Spell last;
    stream >> last;
    // Getting 72 here proves that each bad id used up its full four bytes, and the next line that
    // none of them set the fail bit.
    EXPECT_EQ( last.GetID(), Spell::PETRIFICATION );
    EXPECT_FALSE( stream.fail() );
}

TEST( Spell, ShortStreamSetsTheFailBitAndReadsNoSpell )
{
    // No bytes, three and one: all short of the four that an id takes.
    for ( const std::vector<uint8_t> & bytes : { std::vector<uint8_t>{}, std::vector<uint8_t>{ 0, 0, 0 }, std::vector<uint8_t>{ 0x00 } } ) {
        StreamBuf stream( bytes );
        stream.setbigendian( true );
        // A real spell to begin with, so that NONE afterwards shows the failed read overwrote the
        // target and did not leave CURE in place.
        Spell spell( Spell::CURE );
        stream >> spell;
        EXPECT_TRUE( stream.fail() ) << bytes.size();
        EXPECT_EQ( spell.GetID(), Spell::NONE ) << bytes.size();
    }
}

TEST( Spell, NamesAndDescriptionsAreTranslatedByTheirKeys )
{
    kit::TempDir folder;
    kit::RawMo catalogue;
    // The keys follow the table: SLOW and BLIND are looked up with the context "spell|" in front,
    // FIREBALL without one. A key that differs by its context would not be found.
    catalogue.pairs = { { "spell|Slow", "Lenteur" },
                        { "spell|Blind", "Cecite" },
                        { "Fireball", "Boule de feu" },
                        { "Increases the speed of any creature by %{count}.", "Accelere de %{count}." } };
    const std::string path = folder.file( "spells-fr.mo" );
    // These two steps assert, because without a bound catalogue each check below would fail for
    // the same reason.
    ASSERT_TRUE( kit::writeFile( path, catalogue.build() ) );
    ASSERT_TRUE( Translation::bindDomain( "spells-fr", path.c_str() ) );

    EXPECT_STREQ( Spell( Spell::SLOW ).GetName(), "Lenteur" );
    EXPECT_STREQ( Spell( Spell::BLIND ).GetName(), "Cecite" );
    EXPECT_STREQ( Spell( Spell::FIREBALL ).GetName(), "Boule de feu" );
    // The marker %{count} is still in the result, so putting a number in its place is left to
    // whoever shows the text.
    EXPECT_STREQ( Spell( Spell::HASTE ).GetDescription(), "Accelere de %{count}." );
    // Without a translation the context is dropped.
    EXPECT_STREQ( Spell( Spell::MASS_SLOW ).GetName(), "Mass Slow" );

    // Unbinds the French texts so that later tests in this process see the built-in ones.
    Translation::reset();
    EXPECT_STREQ( Spell( Spell::SLOW ).GetName(), "Slow" );
}

TEST( Spell, SpellListRecordReadsBadIdsAsNoSpellAndStopsAtTheEnd )
{
    // 500 and -3 lie outside the table, and each is placed between or after good ids to show that
    // reading goes on.
    const std::vector<uint8_t> bytes = kit::spellListRecord( { Spell::CURE, 500, Spell::HASTE, -3 } );
    StreamBuf stream( bytes );
    stream.setbigendian( true );
    std::vector<Spell> book;
    testing::internal::CaptureStderr();
    stream >> book;
    // The messages about the two bad ids are expected and their wording is checked elsewhere, so
    // the captured text is dropped.
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE( stream.fail() );
    // A bad id keeps its place as NONE, so the list still has four entries and the positions of
    // the good spells do not shift.
    EXPECT_EQ( book, ( std::vector<Spell>{ Spell::CURE, Spell::NONE, Spell::HASTE, Spell::NONE } ) );

    // A count past the data: nothing is read, nothing is reserved for it.
    std::vector<uint8_t> damaged = kit::spellListRecord( { Spell::CURE } );
    // The count comes first with its highest byte in front, so this one change turns a count of 1
    // into a huge one.
    damaged[0] = 0x7f;
    StreamBuf damagedStream( damaged );
    damagedStream.setbigendian( true );
    // The same vector still holds the four spells of the first read. Finding it empty below shows
    // that a refused list clears the old contents too.
    damagedStream >> book;
    EXPECT_TRUE( damagedStream.fail() );
    EXPECT_TRUE( book.empty() );

    // A list cut short: the spells that were whole are kept, the torn one is no spell.
    std::vector<uint8_t> cut = kit::spellListRecord( { Spell::CURE, Spell::HASTE } );
    // Drops half of the last four-byte id, leaving the count and the first spell whole.
    cut.resize( cut.size() - 2 );
    StreamBuf cutStream( cut );
    cutStream.setbigendian( true );
    cutStream >> book;
    EXPECT_TRUE( cutStream.fail() );
    // The torn entry still takes up a place, as NONE, so the fail bit and not the length tells
    // that the list is damaged.
    EXPECT_EQ( book, ( std::vector<Spell>{ Spell::CURE, Spell::NONE } ) );
}
