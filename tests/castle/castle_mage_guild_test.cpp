/*
 * Checks which spells a mage guild offers and which commanders learn them. The first tests drive
 * MageGuild alone: initialize() draws the offer, GetSpells() filters it by level and library, and
 * the stream operators save and reload it. The later ones go through Castle, where the offer
 * exists before a guild is built, and a purchase, a hiring or a new day passes it on to the
 * commanders in town. These share the global world and Settings, prepared and cleared around each
 * test by the fixture.
 */
#include "castle_mage_guild.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_hero.h"
#include "players.h"
#include "race.h"
#include "serialize.h"
#include "settings.h"
#include "world.h"

TEST( MageGuild, ChoosesDistinctSpellsWithTheGuaranteedPairOverManySeeds )
{
    // The two sets do not overlap. The first general spell has to come from this one and the
    // second from the other, so the order of GetGeneralSpells() matters as well as its content.
    const std::set<int> damage{ Spell::MAGIC_ARROW, Spell::COLD_RAY, Spell::LIGHTNING_BOLT, Spell::COLD_RING, Spell::FIREBALL };
    const std::set<int> other{ Spell::DISPEL_MAGIC, Spell::MASS_DISPEL, Spell::CURE, Spell::MASS_CURE, Spell::ANTI_MAGIC };
    for ( const int race : { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER } ) {
        // The draw is random, so one pass proves little: six races times 50 rounds gives 300
        // guilds to check.
        for ( int round = 0; round < 50; ++round ) {
            MageGuild guild;
            const bool library = race == Race::WIZARD;
            guild.initialize( race, library );
            const SpellStorage all = guild.GetSpells( 5, true );
            // The Library accounts for the difference of five: a Wizard guild offers 11 + 5 = 16
            // spells, the other races stop at 11.
            EXPECT_EQ( all.size(), library ? 16u : 11u ) << race;
            EXPECT_EQ( guild.GetLibrarySpells().empty(), !library );
            std::set<int> ids;
            for ( const Spell & spell : all ) {
                ids.insert( spell.GetID() );
            }
            // A set drops duplicates, so a spell drawn twice would leave 15 ids for 16 spells. The
            // Library spells are in the list too, so they may not repeat a general one.
            EXPECT_EQ( ids.size(), all.size() ) << race;
            EXPECT_TRUE( damage.count( guild.GetGeneralSpells()[0].GetID() ) == 1 );
            EXPECT_TRUE( other.count( guild.GetGeneralSpells()[1].GetID() ) == 1 );
        }
    }
}

TEST( MageGuild, SpellsByGuildLevelAndLibrary )
{
    MageGuild guild;
    guild.initialize( Race::WIZARD, true );
    // The third argument is the lowest level wanted. From 3 up to 2 is an empty range and has to
    // yield nothing, not an error or a swapped range.
    EXPECT_TRUE( guild.GetSpells( 2, true, 3 ).empty() );
    // The flag adds exactly the Library spells: with a Wizard guild the two parts sum to the full
    // list, so nothing is lost or counted twice.
    EXPECT_EQ( guild.GetSpells( 5, false ).size() + guild.GetLibrarySpells().size(), guild.GetSpells( 5, true ).size() );
    for ( const Spell & spell : guild.GetSpells( 3, false, 3 ) ) {
        EXPECT_EQ( spell.Level(), 3 );
    }
    // Level 0 stands for a town without a guild, and asking for the Library as well must not let
    // its spells through.
    EXPECT_TRUE( guild.GetSpells( 0, true ).empty() );
}

TEST( MageGuild, RecordRefusesUnknownSpellsAndCountsPastItsBytes )
{
    MageGuild guild;
    guild.initialize( Race::WIZARD, true );
    StreamBuf bytes;
    // The byte order is set before the first write and the same buffer is read back, so both
    // directions use big-endian.
    bytes.setbigendian( true );
    bytes << guild;
    MageGuild copy;
    bytes >> copy;
    EXPECT_FALSE( bytes.fail() );
    EXPECT_EQ( copy.GetSpells( 5, true ).size(), 16u );

    struct Case
    {
        uint32_t count;
        int32_t spell;
    };
    // The first two records have enough bytes for their one spell, so it is the id, 500 or 0, that
    // must be refused. The third claims a million spells with just eight bytes behind the count,
    // so reading has to stop at the end of the data.
    const Case cases[] = { { 1, 500 }, { 1, 0 }, { 1000000, 1 } };
    for ( const Case & c : cases ) {
        StreamBuf damaged;
        damaged.setbigendian( true );
        damaged << c.count << c.spell << static_cast<uint32_t>( 0 );
        MageGuild reader;
        damaged >> reader;
        EXPECT_TRUE( damaged.fail() ) << c.count << " " << c.spell;
        // A refused record must not leave a half-filled guild behind: the failed stream goes
        // together with an empty spell list.
        EXPECT_TRUE( reader.GetGeneralSpells().empty() );
    }
}

namespace {
    // True for an empty list as well, so a caller has to make sure that the list holds something
    // before this proves any teaching.
    bool knowsAll( const HeroBase & commander, const SpellStorage & spells )
    {
        return std::all_of( spells.begin(), spells.end(),
                            [&commander]( const Spell & spell ) { return commander.GetSpellBook().isPresentSpell( spell ); } );
    }

    // False for an empty list, so an expectation that nothing is known means something only when
    // there are spells to look for.
    bool knowsAny( const HeroBase & commander, const SpellStorage & spells )
    {
        return std::any_of( spells.begin(), spells.end(),
                            [&commander]( const Spell & spell ) { return commander.GetSpellBook().isPresentSpell( spell ); } );
    }

    // The spells the commander does not know yet: a starting spell may also be on offer.
    SpellStorage unknownTo( const HeroBase & commander, const SpellStorage & spells )
    {
        // The result is a separate list taken at the moment of the call. Callers take it before
        // the teaching step, because afterwards the newly learned spells would be left out.
        SpellStorage unknown;
        unknown.clear();
        for ( const Spell & spell : spells ) {
            if ( !commander.GetSpellBook().isPresentSpell( spell ) ) {
                unknown.push_back( spell );
            }
        }
        return unknown;
    }
} // namespace

TEST( MageGuild, TeachesOnlyACommanderWithABookAndOnlyFromABuiltGuild )
{
    MageGuild guild;
    guild.initialize( Race::WIZARD, true );
    const SpellStorage upToThree = guild.GetSpells( 3, true );
    const SpellStorage library = guild.GetLibrarySpells();

    kit::HeroStub reader;
    // The highest level is allowed here, so that whatever the hero fails to learn is due to the
    // guild level and not to the hero.
    reader.maxSpellLevel = 5;
    ASSERT_TRUE( reader.SpellBookActivate() );
    guild.educateHero( reader, 0, true );
    EXPECT_TRUE( reader.GetSpellBook().empty() );

    guild.educateHero( reader, 3, true );
    EXPECT_TRUE( knowsAll( reader, upToThree ) );
    // The book was empty before, so equal sizes rule out extra spells of levels 4 and 5, which
    // knowsAll() alone would not notice.
    EXPECT_EQ( reader.GetSpellBook().size(), upToThree.size() );

    // Without the Library its spells stay unknown; above the guild level nothing is taught.
    kit::HeroStub plain;
    plain.maxSpellLevel = 5;
    ASSERT_TRUE( plain.SpellBookActivate() );
    guild.educateHero( plain, 5, false );
    EXPECT_TRUE( knowsAll( plain, guild.GetSpells( 5, false ) ) );
    EXPECT_FALSE( knowsAny( plain, library ) );

    // The commander's own limits apply.
    kit::HeroStub novice;
    novice.maxSpellLevel = 2;
    ASSERT_TRUE( novice.SpellBookActivate() );
    // The lower of the two limits wins: a guild of level 5 and a hero limited to level 2 give the
    // spells of levels 1 and 2, Library included.
    guild.educateHero( novice, 5, true );
    EXPECT_TRUE( knowsAll( novice, guild.GetSpells( 2, true ) ) );
    EXPECT_EQ( novice.GetSpellBook().size(), guild.GetSpells( 2, true ).size() );

    kit::HeroStub bookless;
    bookless.maxSpellLevel = 5;
    guild.educateHero( bookless, 5, true );
    EXPECT_TRUE( bookless.GetSpellBook().empty() );
}

namespace {
    // Gives each test a blue kingdom with funds for its purchases and a world that owns the towns.
    // The guardian option is global, so TearDown() clears it again and later tests do not inherit
    // it.
    class TownTeachingFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            world.NewMaps( 12, 12 );
            Settings::Get().ExtSetModes( Settings::CASTLE_ALLOW_GUARDIANS );
            Kingdom & kingdom = world.GetKingdom( Color::BLUE );
            kingdom.SetColor( Color::BLUE );
            kingdom.AddFundsResource( Funds( 100, 100, 100, 100, 100, 100, 100000 ) );
        }
        void TearDown() override
        {
            Settings::Get().ExtResetModes( Settings::CASTLE_ALLOW_GUARDIANS );
            world.Reset();
        }

        // The spells are drawn here whatever the buildings are, so a test can read the offer
        // before the guild stands. After the move the local pointer is empty, which is why the
        // town is looked up by its center; two towns in one test therefore need different centers.
        // The reference is valid until the world is reset.
        static Castle & addTown( const int race, const uint32_t buildings, const norvane::Point & center = { 5, 5 } )
        {
            auto town = std::make_unique<Castle>( race, Color::BLUE, "Athenaeum", center, buildings );
            town->GetMageGuild().initialize( race, race == Race::WIZARD );
            town->SetModes( Castle::ALLOWBUILD );
            world.GetAllCastles().AddCastle( std::move( town ) );
            return *world.GetAllCastles().Get( center );
        }

        // A hero of the pool whose race gives it a book, hired onto a point of the town.
        static Heroes & readerAt( const int id, const norvane::Point & point, const bool guard )
        {
            Heroes & hero = *world.GetHeroes( id );
            EXPECT_TRUE( hero.HaveSpellBook() ) << id;
            EXPECT_TRUE( hero.Recruit( Color::BLUE, point ) );
            if ( guard ) {
                hero.SetModes( Heroes::TOWN_GUARDIAN );
            }
            return hero;
        }
    };
} // namespace

TEST_F( TownTeachingFixture, BuyingAGuildLevelTeachesTheGuestTheGuardAndAValidCaptain )
{
    Castle & town = addTown( Race::WIZARD, BUILD_CASTLE | BUILD_CAPTAIN );
    Heroes & guest = readerAt( 36, town.GetCenter(), false );
    Heroes & guard = readerAt( 37, norvane::Point( 5, 4 ), true );
    ASSERT_EQ( town.GetHeroes(), CastleHeroes( &guest, &guard ) );

    // Nothing to teach before the guild stands.
    const size_t guestKnew = guest.GetSpellBook().size();
    town.EducateHeroes();
    EXPECT_EQ( guest.GetSpellBook().size(), guestKnew );

    // Taken before the purchase, from all five levels and the Library, so the loop below can tell
    // a learned spell from one the guest started with.
    const SpellStorage newToTheGuest = unknownTo( guest, town.GetMageGuild().GetSpells( 5, true ) );
    ASSERT_TRUE( town.BuyBuilding( BUILD_MAGEGUILD1 ) );
    const SpellStorage firstLevel = town.GetMageGuild().GetSpells( 1, false );
    EXPECT_TRUE( knowsAll( guest, firstLevel ) );
    EXPECT_TRUE( knowsAll( guard, firstLevel ) );
    EXPECT_TRUE( knowsAll( town.GetCaptain(), firstLevel ) );
    for ( const Spell & spell : newToTheGuest ) {
        const bool offered = std::find( firstLevel.begin(), firstLevel.end(), spell ) != firstLevel.end();
        // Works both ways: a first-level spell must now be known, while a higher or Library spell
        // must still be unknown.
        EXPECT_EQ( guest.GetSpellBook().isPresentSpell( spell ), offered ) << spell.GetID();
    }

    // The Library adds its first-level spell for everybody in the town.
    town.SetModes( Castle::ALLOWBUILD );
    ASSERT_TRUE( town.BuyBuilding( BUILD_SPEC ) );
    const SpellStorage withLibrary = town.GetMageGuild().GetSpells( 1, true );
    ASSERT_GT( withLibrary.size(), firstLevel.size() );
    EXPECT_TRUE( knowsAll( guest, withLibrary ) );
    EXPECT_TRUE( knowsAll( guard, withLibrary ) );
    EXPECT_TRUE( knowsAll( town.GetCaptain(), withLibrary ) );
}

// Heroes hired onto the town's tiles were never taught there, like a hero that came by its book or
// its wisdom while staying: the next day the guild teaches them and the captain.
TEST_F( TownTeachingFixture, EveryNewDayTheGuildTeachesTheGuestTheGuardAndTheCaptain )
{
    Castle & town = addTown( Race::WIZARD, BUILD_CASTLE | BUILD_CAPTAIN | BUILD_MAGEGUILD1 | BUILD_MAGEGUILD2 | BUILD_SPEC );
    Heroes & guest = readerAt( 36, town.GetCenter(), false );
    Heroes & guard = readerAt( 37, norvane::Point( 5, 4 ), true );
    ASSERT_EQ( town.GetHeroes(), CastleHeroes( &guest, &guard ) );
    // A town without a guild has nothing to teach its guest.
    Castle & plain = addTown( Race::WIZARD, BUILD_CASTLE, { 9, 9 } );
    Heroes & plainGuest = readerAt( 38, plain.GetCenter(), false );
    ASSERT_EQ( plain.GetHeroes().first, &plainGuest );

    const SpellStorage offered = town.GetMageGuild().GetSpells( 2, true );
    const SpellStorage plainOffers = unknownTo( plainGuest, plain.GetMageGuild().GetSpells( 5, true ) );
    // The list type is spelled out because the pointers have different types and the braces alone
    // would not settle on their common base. Each commander must lack something, or the checks
    // after the new day would pass without any teaching.
    for ( const HeroBase * commander : std::initializer_list<const HeroBase *>{ &guest, &guard, &town.GetCaptain() } ) {
        ASSERT_FALSE( knowsAll( *commander, offered ) );
    }
    ASSERT_FALSE( plainOffers.empty() );
    // Cleared so that the check at the end shows the new day setting it.
    town.ResetModes( Castle::ALLOWBUILD );

    world.NewDay();
    EXPECT_TRUE( knowsAll( guest, offered ) );
    EXPECT_TRUE( knowsAll( guard, offered ) );
    EXPECT_TRUE( knowsAll( town.GetCaptain(), offered ) );
    EXPECT_FALSE( knowsAny( plainGuest, plainOffers ) );
    // The day lets the town build again as well.
    EXPECT_TRUE( town.Modes( Castle::ALLOWBUILD ) );
}

TEST_F( TownTeachingFixture, ACaptainIsTaughtWhenItsQuartersAreBuiltAndNotBefore )
{
    Castle & town = addTown( Race::SORCERESS, BUILD_CASTLE | BUILD_MAGEGUILD1 | BUILD_MAGEGUILD2 | BUILD_MAGEGUILD3 );
    const SpellStorage offered = unknownTo( town.GetCaptain(), town.GetMageGuild().GetSpells( 3, false ) );
    ASSERT_FALSE( offered.empty() );
    ASSERT_FALSE( town.GetCaptain().isValid() );
    town.EducateHeroes();
    EXPECT_FALSE( knowsAny( town.GetCaptain(), offered ) );

    // Read before the Captain's Quarters are bought, and without what the captain already knows,
    // so a third-level spell found afterwards could only come from this purchase.
    const SpellStorage thirdLevel = unknownTo( town.GetCaptain(), town.GetMageGuild().GetSpells( 3, false, 3 ) );
    ASSERT_FALSE( thirdLevel.empty() );
    ASSERT_TRUE( town.BuyBuilding( BUILD_CAPTAIN ) );
    // A captain learns the first two levels only.
    EXPECT_TRUE( knowsAll( town.GetCaptain(), town.GetMageGuild().GetSpells( 2, false ) ) );
    EXPECT_FALSE( knowsAny( town.GetCaptain(), thirdLevel ) );
}

TEST_F( TownTeachingFixture, AHeroHiredInTheTownOrBuyingItsBookThereIsTaught )
{
    Castle & town = addTown( Race::WARLOCK, BUILD_CASTLE | BUILD_MAGEGUILD1 | BUILD_MAGEGUILD2 );
    const SpellStorage offered = town.GetMageGuild().GetSpells( 2, false );

    Heroes * hired = town.RecruitHero( world.GetHeroes( 36 ) );
    ASSERT_NE( hired, nullptr );
    EXPECT_TRUE( knowsAll( *hired, offered ) );

    // A computer hero without a book buys one in the town and learns at once.
    const int control = Players::GetPlayerControl( Color::BLUE );
    Players::SetPlayerControl( Color::BLUE, CONTROL_AI );
    Heroes & fighter = *world.GetHeroes( 9 );
    ASSERT_FALSE( fighter.HaveSpellBook() );
    // Placed on the tile above the center and marked as guardian, like the guard in the tests
    // above, so the fighter is in town when it buys the book.
    ASSERT_TRUE( fighter.Recruit( Color::BLUE, norvane::Point( 5, 4 ) ) );
    fighter.SetModes( Heroes::TOWN_GUARDIAN );
    ASSERT_TRUE( fighter.BuySpellBook( &town ) );
    EXPECT_TRUE( knowsAll( fighter, offered ) );

    // Bought away from any town, the book stays empty.
    Heroes & other = *world.GetHeroes( 10 );
    ASSERT_FALSE( other.HaveSpellBook() );
    ASSERT_TRUE( other.Recruit( Color::BLUE, norvane::Point( 1, 10 ) ) );
    ASSERT_TRUE( other.BuySpellBook( nullptr ) );
    EXPECT_TRUE( other.GetSpellBook().empty() );
    Players::SetPlayerControl( Color::BLUE, control );
}
