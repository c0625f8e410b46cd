/*
 * Exercises the rules of hero records against the global world: experience and levels, names and
 * pool order, hiring and freeing, and reading from a byte stream. Tests on the fixture start with
 * a fresh small map, where hiring takes heroes from the world's own pool, while the plain tests
 * use static lookups only. A hire or a release is checked from several sides, because the hero,
 * the kingdom's list, its recruit slots and the map tile have to agree afterwards. Two of the
 * stream tests write a good record first, then change one byte and expect the read to fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "color.h"

#include "artifact.h"
#include "castle.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_world.h"
#include "maps_tiles.h"
#include "monster.h"
#include "race.h"
#include "serialize.h"
#include "settings.h"
#include "world.h"

namespace {
    // The world is one global object, so it is rebuilt before a test and reset after it to keep
    // heroes and tiles from leaking into the next. Settings are not part of this: tests that
    // switch an option save and restore it themselves.
    class HeroesFixture : public ::testing::Test
    {
    protected:
        void SetUp() override { world.NewMaps( 8, 8 ); }
        void TearDown() override { world.Reset(); }
    };

    // Equal bytes serve as the test for equal heroes. The byte order is set before writing, and
    // readers of the record must set the same one; big-endian also puts the low byte of a 32-bit
    // count last, at offset 3.
    std::vector<uint8_t> heroRecord( const Heroes & hero )
    {
        StreamBuf stream;
        stream.setbigendian( true );
        stream << hero;
        return stream.getRaw();
    }
} // namespace

// GetExperienceFromLevel gives the experience at which a level is left, so the value for level 1,
// 1000, is where level 2 begins. From 39 to 45 each value is 1.2 times the one before, cut to a
// hundred, plus 100: 5168000 gives 6201600 and so 6201700. The step after 3663293900 would exceed
// 32 bits, so level 79 and above give the largest uint32_t.
TEST( HeroesExperience, ThresholdsAndLevels )
{
    // Both tables share this type, but the roles swap: the level is the input in the first table
    // and the expected result in the second.
    struct Case
    {
        int level;
        uint32_t experience;
    };
    const Case thresholds[] = {
        { 0, 0 },        { 1, 1000 },     { 4, 4500 },     { 39, 2990600 },     { 40, 3588800 },     { 41, 4306600 },     { 42, 5168000 },
        { 43, 6201700 }, { 44, 7442100 }, { 45, 8930600 }, { 78, 3663293900u }, { 79, 4294967295u }, { 200, 4294967295u }
    };
    for ( const Case & c : thresholds ) {
        EXPECT_EQ( Heroes::GetExperienceFromLevel( c.level ), c.experience ) << c.level;
    }

    // The pairs sit on both sides of a threshold: 999 is still level 1 and 1000 is already level
    // 2, just as 2990599 and 2990600 part levels 39 and 40. The largest possible experience stays
    // at level 79.
    const Case levels[] = { { 1, 0 },        { 1, 999 },      { 2, 1000 },         { 39, 2990599 },
                            { 40, 2990600 }, { 41, 3588800 }, { 79, 3663293900u }, { 79, 4294967295u } };
    for ( const Case & c : levels ) {
        EXPECT_EQ( Heroes::GetLevelFromExperience( c.experience ), c.level ) << c.experience;
    }
}

TEST_F( HeroesFixture, ExperienceSaturatesAndLevelsUpOncePerLevel )
{
    Heroes hero( 1, Race::KNIGHT );
    EXPECT_EQ( hero.GetLevel(), 1 );
    hero.IncreaseExperience( 4294967000u, true );
    // The sum would be 4294968000, which is 705 above the 32-bit maximum. Wrapping would leave the
    // hero with 704 points, so the total has to stop at the maximum instead.
    hero.IncreaseExperience( 1000, true );
    EXPECT_EQ( hero.GetExperience(), std::numeric_limits<uint32_t>::max() );
    EXPECT_EQ( hero.GetLevel(), 79 );
}

TEST( HeroesNames, IdsOutsideThePoolAreUnknown )
{
    // Named ids run from 0 to 71. The value 72 is a position in the pool of 73 entries and still
    // has no name, and a negative id must not be used as an index.
    for ( const int id : { -1, 72, 73, 1000 } ) {
        EXPECT_EQ( Heroes::GetName( id ), "Unknown" ) << id;
    }
    EXPECT_EQ( Heroes::GetName( 71 ), "Debug Hero" );
    // A set drops duplicates, so 71 entries from 71 ids prove that no two of these heroes share a
    // name.
    std::set<std::string> names;
    for ( int id = 0; id < 71; ++id ) {
        names.insert( Heroes::GetName( id ) );
    }
    EXPECT_EQ( names.size(), 71u );
}

TEST_F( HeroesFixture, PoolHoldsEveryIdAtItsPosition )
{
    const AllHeroes & pool = world.GetAllHeroes();
    // The size is asserted, not just expected, because the fixed index 54 below relies on it.
    ASSERT_EQ( pool.size(), 73u );
    for ( size_t i = 0; i < pool.size(); ++i ) {
        EXPECT_TRUE( pool[i]->GetID() == static_cast<int>( i ) || pool[i]->GetID() == Heroes::UNKNOWN ) << i;
    }
    // Hero 54 starts with experience already earned: 4500 is the threshold of level 4, which puts
    // him at level 5.
    EXPECT_EQ( pool[54]->GetExperience(), 4500u );
}

TEST_F( HeroesFixture, FreeingAGuardianLeavesTheTownTileAlone )
{
    Heroes * hero = world.GetHeroes( 2 );
    ASSERT_NE( hero, nullptr );
    ASSERT_TRUE( hero->Recruit( Color::BLUE, norvane::Point( 3, 3 ) ) );
    EXPECT_EQ( world.GetTiles( 3, 3 ).GetHeroes(), hero );

    // A guardian stands above a town's entrance without marking the tile.
    Maps::Tiles & above = world.GetTiles( 3, 3 );
    // Recruit has marked the tile with the hero, so the mark is removed and the castle set by
    // hand. SetFreeman takes an ordinary hero off his tile; doing the same for a guardian would
    // wipe out the castle below.
    above.SetHeroes( nullptr );
    above.SetObject( MP2::OBJ_CASTLE );
    hero->SetModes( Heroes::TOWN_GUARDIAN );
    hero->SetFreeman( Heroes::FREEMAN_LOSS );
    EXPECT_EQ( above.GetObject(), MP2::OBJ_CASTLE );
    EXPECT_TRUE( hero->isFreeman() );
}

TEST_F( HeroesFixture, RecruitWithoutMaximumKeepsTheScaleOfANewRecord )
{
    Heroes * hero = world.GetHeroes( 5 );
    // The army is emptied first, so the last check can pass only if Recruit gives the hero troops
    // again.
    hero->GetArmy().Clean();
    hero->SetModes( Heroes::KEEP_MOVE_POINTS );
    ASSERT_TRUE( hero->Recruit( Color::RED, norvane::Point( 1, 1 ) ) );
    EXPECT_TRUE( hero->GetArmy().isValid() );
}

TEST_F( HeroesFixture, RecruitedHeroJoinsItsKingdomUntilTheKingdomIsFull )
{
    Kingdom & blue = world.GetKingdom( Color::BLUE );
    const uint32_t maxHeroes = Kingdom::GetMaxHeroes();
    // The loop counter is both the hero's id and his column, so the limit must not exceed the
    // map's width of 8. It must also stay at 20 or below, since hero 20 has to be free afterwards.
    for ( uint32_t i = 0; i < maxHeroes; ++i ) {
        Heroes * hero = world.GetHeroes( static_cast<int>( i ) );
        ASSERT_TRUE( hero->Recruit( Color::BLUE, norvane::Point( static_cast<int>( i ), 2 ) ) ) << i;
        EXPECT_EQ( blue.GetHeroes().size(), i + 1 );
        // A new hero goes to the end of the kingdom's list.
        EXPECT_EQ( blue.GetHeroes().back(), hero );
        // The slots are refilled at once and never offer a hero that was just hired.
        EXPECT_NE( blue.GetCurrentRecruits().GetID1(), static_cast<int>( i ) );
        EXPECT_NE( blue.GetCurrentRecruits().GetID2(), static_cast<int>( i ) );
        EXPECT_NE( blue.GetCurrentRecruits().GetID1(), Heroes::UNKNOWN );
    }

    // A full kingdom takes nobody, and the hero stays free and off the map.
    Heroes * extra = world.GetHeroes( 20 );
    EXPECT_FALSE( extra->Recruit( Color::BLUE, norvane::Point( 1, 5 ) ) );
    EXPECT_TRUE( extra->isFreeman() );
    EXPECT_EQ( world.GetTiles( 1, 5 ).GetHeroes(), nullptr );
    EXPECT_EQ( blue.GetHeroes().size(), maxHeroes );

    // A hero that already serves cannot be hired again.
    Heroes * first = world.GetHeroes( 0 );
    // Red has no heroes here and so has room, which leaves the hero's present service as the
    // reason for the refusal.
    EXPECT_FALSE( first->Recruit( Color::RED, norvane::Point( 6, 6 ) ) );
    EXPECT_EQ( first->GetColor(), Color::BLUE );
}

// Runs each battle result with the option for keeping move points off and on. A loss costs the
// army and the offer for hire, a retreat costs only the army, and a surrender keeps both. Move
// points survive only where the hero is offered again and the option is on.
TEST_F( HeroesFixture, FreedHeroLeavesItsKingdomByTheBattleResult )
{
    struct Case
    {
        int reason;
        bool rememberOption;
        bool keepsArmy;
        bool offeredAgain;
        bool keepsMovePoints;
    };
    const Case cases[] = {
        { Heroes::FREEMAN_LOSS, false, false, false, false },    { Heroes::FREEMAN_LOSS, true, false, false, false },
        { Heroes::FREEMAN_RETREAT, false, false, true, false },  { Heroes::FREEMAN_RETREAT, true, false, true, true },
        { Heroes::FREEMAN_SURRENDER, false, true, true, false }, { Heroes::FREEMAN_SURRENDER, true, true, true, true },
    };

    Settings & settings = Settings::Get();
    // Settings outlive the fixture, so the option's state is kept here and put back after the
    // loop.
    const bool optionBefore = settings.ExtHeroRememberPointsForRetreating();
    const Monster dragon( Monster::BLACK_DRAGON );
    for ( const Case & c : cases ) {
        SCOPED_TRACE( ::testing::Message() << "reason " << c.reason << " option " << c.rememberOption );
        // The previous case ends with hero 3 serving Red, and a serving hero cannot be hired, so
        // each case needs a new world.
        world.NewMaps( 8, 8 );
        if ( c.rememberOption ) {
            settings.ExtSetModes( Settings::HEROES_REMEMBER_POINTS_RETREAT );
        }
        else {
            settings.ExtResetModes( Settings::HEROES_REMEMBER_POINTS_RETREAT );
        }

        // Both kingdoms play, so that their lists may hold heroes of their colour.
        Kingdom & blue = world.GetKingdom( Color::BLUE );
        blue.Init( Color::BLUE );
        world.GetKingdom( Color::RED ).Init( Color::RED );
        Heroes * hero = world.GetHeroes( 3 );
        ASSERT_TRUE( hero->Recruit( Color::BLUE, norvane::Point( 4, 4 ) ) );
        hero->GetArmy().Clean();
        // The dragons mark this particular army: finding 3 of them later means it was kept, and
        // finding none means it was replaced.
        hero->GetArmy().JoinTroop( dragon, 3, true );
        // Recruit may leave points behind, so they are cleared first to make the total exactly
        // 123, a figure that can be told apart from a refill to the maximum.
        hero->ResetMovePoints();
        hero->IncreaseMovePoints( 123 );

        EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );

        hero->SetFreeman( c.reason );
        EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
        EXPECT_TRUE( hero->isFreeman() );
        EXPECT_TRUE( blue.GetHeroes().empty() );
        EXPECT_EQ( world.GetTiles( 4, 4 ).GetHeroes(), nullptr );
        // This holds for all three results: a hero who lost his troops is given new ones, so he
        // can be hired again without an empty army.
        EXPECT_TRUE( hero->GetArmy().isValid() );
        EXPECT_EQ( hero->GetArmy().GetCountMonsters( dragon ), c.keepsArmy ? 3u : 0u );
        const Recruits & slots = blue.GetCurrentRecruits();
        // The hero may appear in either slot, and his OFFERED_FOR_HIRE mode must agree with the
        // slots.
        EXPECT_EQ( slots.GetID1() == 3 || slots.GetID2() == 3, c.offeredAgain );
        EXPECT_EQ( hero->Modes( Heroes::OFFERED_FOR_HIRE ), c.offeredAgain );
        EXPECT_EQ( hero->Modes( Heroes::KEEP_MOVE_POINTS ), c.keepsMovePoints );

        // Hired again the same day, by any kingdom.
        ASSERT_TRUE( hero->Recruit( Color::RED, norvane::Point( 2, 2 ) ) );
        EXPECT_EQ( hero->GetMovePoints(), c.keepsMovePoints ? 123u : hero->GetMaxMovePoints() );
        ASSERT_EQ( world.GetKingdom( Color::RED ).GetHeroes().size(), 1u );
        EXPECT_EQ( world.GetKingdom( Color::RED ).GetHeroes().front(), hero );
        // Hiring has to clear the mode, even though Red hires him while the offer stood with Blue.
        EXPECT_FALSE( hero->Modes( Heroes::OFFERED_FOR_HIRE ) );
        EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );

        // The next day forgets the kept points and refills them.
        hero->ActionNewDay();
        EXPECT_FALSE( hero->Modes( Heroes::KEEP_MOVE_POINTS ) );
        EXPECT_EQ( hero->GetMovePoints(), hero->GetMaxMovePoints() );
    }
    // Both branches are needed, because the last case leaves the option on whatever it was before.
    if ( optionBefore ) {
        settings.ExtSetModes( Settings::HEROES_REMEMBER_POINTS_RETREAT );
    }
    else {
        settings.ExtResetModes( Settings::HEROES_REMEMBER_POINTS_RETREAT );
    }
}

TEST_F( HeroesFixture, WorldForwardsFreeAndJailedHeroes )
{
    // Jailing the other heroes below 54 leaves 12 and 13 as the only candidates, which makes the
    // choice predictable. Heroes from 54 up stay out of jail, and the null result further down
    // shows that this search does not offer them.
    for ( int id = 0; id < 54; ++id ) {
        if ( id != 12 && id != 13 ) {
            world.GetHeroes( id )->SetModes( Heroes::IN_JAIL );
        }
    }
    world.GetHeroes( 13 )->SetIndex( 9 );
    // The second argument is the id to pass over: without 13 the result is 12, and without 12 it
    // is 13.
    EXPECT_EQ( world.GetFreemanHeroes( Race::BARBARIAN, 13 ), world.GetHeroes( 12 ) );
    EXPECT_EQ( world.GetFreemanHeroes( 0, 12 ), world.GetHeroes( 13 ) );
    world.GetHeroes( 12 )->SetModes( Heroes::IN_JAIL );
    EXPECT_EQ( world.GetFreemanHeroes( Race::KNIGHT, 13 ), nullptr );

    // Hero 13 already stands at index 9 but is free, so he is not found there until he has the
    // jail mode.
    EXPECT_EQ( world.FromJailHeroes( 9 ), nullptr );
    world.GetHeroes( 13 )->SetModes( Heroes::IN_JAIL );
    EXPECT_EQ( world.FromJailHeroes( 9 ), world.GetHeroes( 13 ) );
}

TEST_F( HeroesFixture, HeroHiredInATownIsItsGuestAndHasVisitedIt )
{
    Settings & settings = Settings::Get();
    const bool guardiansBefore = settings.ExtCastleAllowGuardians();
    const norvane::Point entrance( 3, 4 );
    // The object has to be on the tile before the hire, since a visit to a tile without one is not
    // recorded.
    world.GetTiles( entrance.x, entrance.y ).SetObject( MP2::OBJ_CASTLE );
    const Castle town( Race::KNIGHT, Color::BLUE, "Keep", entrance );

    Heroes * guest = world.GetHeroes( 4 );
    ASSERT_TRUE( guest->Recruit( town ) );
    EXPECT_EQ( guest->GetColor(), Color::BLUE );
    EXPECT_TRUE( guest->isPosition( entrance ) );
    EXPECT_TRUE( guest->isVisited( world.GetTiles( entrance.x, entrance.y ) ) );
    ASSERT_EQ( world.GetKingdom( Color::BLUE ).GetHeroes().size(), 1u );

    Heroes * guard = world.GetHeroes( 5 );
    ASSERT_TRUE( guard->Recruit( Color::BLUE, norvane::Point( entrance.x, entrance.y - 1 ) ) );
    guard->SetModes( Heroes::TOWN_GUARDIAN );

    settings.ExtSetModes( Settings::CASTLE_ALLOW_GUARDIANS );
    // The pair is the guest, then the guardian. With the option off the second place is null,
    // although the guard has not moved.
    EXPECT_EQ( world.GetHeroes( town ), std::make_pair( guest, guard ) );
    settings.ExtResetModes( Settings::CASTLE_ALLOW_GUARDIANS );
    EXPECT_EQ( world.GetHeroes( town ), std::make_pair( guest, static_cast<Heroes *>( nullptr ) ) );

    // A guardian standing in the entrance is not the guest.
    guest->SetFreeman( Heroes::FREEMAN_LOSS );
    // The freed guest has left the entrance empty, so only the guard's mode can keep him from
    // being returned as the guest.
    guard->SetCenter( entrance );
    EXPECT_EQ( world.GetHeroes( town ).first, nullptr );

    // The option is off at this point, so only a former on state needs restoring.
    if ( guardiansBefore ) {
        settings.ExtSetModes( Settings::CASTLE_ALLOW_GUARDIANS );
    }
}

TEST_F( HeroesFixture, TownGuildTeachesAHeroHiredThereOnlyWhenItHasABook )
{
    const norvane::Point entrance( 2, 5 );
    Castle town( Race::WIZARD, Color::GREEN, "Spire", entrance, BUILD_MAGEGUILD1 | BUILD_MAGEGUILD2 );
    town.GetMageGuild().initialize( Race::WIZARD, true );
    const SpellStorage offered = town.GetMageGuild().GetSpells( 2, false );
    ASSERT_FALSE( offered.empty() );

    Heroes * scholar = world.GetHeroes( 36 );
    ASSERT_TRUE( scholar->HaveSpellBook() );
    // If the scholar knew all the offered spells beforehand, the checks after the hire would pass
    // without any teaching.
    ASSERT_FALSE(
        std::all_of( offered.begin(), offered.end(), [scholar]( const Spell & spell ) { return scholar->HaveSpell( spell, true ); } ) );
    ASSERT_TRUE( scholar->Recruit( town ) );
    for ( const Spell & spell : offered ) {
        EXPECT_TRUE( scholar->HaveSpell( spell, true ) ) << spell.GetID();
    }

    // Hired away from the town, or without a book, a hero learns nothing.
    Heroes * wanderer = world.GetHeroes( 37 );
    const size_t known = wanderer->GetSpellBook().size();
    ASSERT_TRUE( wanderer->Recruit( Color::GREEN, norvane::Point( 6, 6 ) ) );
    EXPECT_EQ( wanderer->GetSpellBook().size(), known );

    // The scholar gives up the entrance, because the fighter is hired onto the same tile.
    scholar->SetFreeman( Heroes::FREEMAN_LOSS );
    Heroes * fighter = world.GetHeroes( 9 );
    ASSERT_FALSE( fighter->HaveSpellBook() );
    ASSERT_TRUE( fighter->Recruit( town ) );
    EXPECT_TRUE( fighter->GetSpellBook().empty() );
}

TEST_F( HeroesFixture, RecordRoundTripsAndBagMustHoldFourteenSlots )
{
    Heroes & hero = *world.GetHeroes( 7 );
    hero.SetVisited( 3 );
    const std::vector<uint8_t> record = heroRecord( hero );

    StreamBuf stream( record );
    stream.setbigendian( true );
    Heroes copy;
    stream >> copy;
    EXPECT_FALSE( stream.fail() );
    EXPECT_EQ( heroRecord( copy ), record );

    // The bag count follows the primary skills (16), centre (4), modes, spell and move
    // points (12) and the spell list.
    std::vector<uint8_t> damaged = record;
    const size_t spells = hero.GetSpellBook().size();
    // The offset is 32 bytes of fixed fields, 4 for the spell count and 4 for each spell. With two
    // spells the bag count would take bytes 44 to 47, its low byte being 47.
    const size_t bagCount = 32 + 4 + 4 * spells;
    ASSERT_EQ( damaged[bagCount + 3], 14 );
    damaged[bagCount + 3] = 13;
    StreamBuf broken( damaged );
    broken.setbigendian( true );
    Heroes other;
    broken >> other;
    EXPECT_TRUE( broken.fail() );
}

TEST_F( HeroesFixture, PoolOfAnotherSizeOrOutOfPlaceIdsIsRefused )
{
    StreamBuf stream;
    stream.setbigendian( true );
    stream << world.GetAllHeroes();
    std::vector<uint8_t> bytes = stream.getRaw();

    {
        // The unchanged bytes are read first, so that the failure below can be put down to the
        // altered count alone.
        StreamBuf again( bytes );
        again.setbigendian( true );
        AllHeroes pool;
        again >> pool;
        EXPECT_FALSE( again.fail() );
        EXPECT_EQ( pool.size(), 73u );
    }
    // This is the low byte of the pool's leading count, turning 73 into 72 while the heroes' data
    // stay as they were.
    bytes[3] = 72;
    StreamBuf shorter( bytes );
    shorter.setbigendian( true );
    AllHeroes pool;
    shorter >> pool;
    EXPECT_TRUE( shorter.fail() );
}

TEST_F( HeroesFixture, HeroListsRefuseUnknownAndRepeatedIds )
{
    struct Case
    {
        std::vector<int32_t> ids;
        bool fails;
    };
    // The id 72 is accepted as the last position in the pool, while 73 lies past it and -2 before
    // it. A repeated id fails although it is valid on its own.
    const Case cases[] = { { { 1, 72, 3 }, false }, { { 1, 1 }, true }, { { 73 }, true }, { { -2 }, true } };
    for ( const Case & c : cases ) {
        StreamBuf stream;
        stream.setbigendian( true );
        stream.put32( static_cast<uint32_t>( c.ids.size() ) );
        for ( const int32_t id : c.ids ) {
            stream << id;
        }
        VecHeroes list;
        stream >> list;
        EXPECT_EQ( stream.fail(), c.fails );
    }
}
