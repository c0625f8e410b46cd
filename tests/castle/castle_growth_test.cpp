/*
 * Exercises the creature economy of a town: weekly and monthly growth, neutral reinforcements,
 * recruiting and the army a budget could buy. The tests work on the global world and settings,
 * which the fixture fills before each test and clears after it. A typical test places a town,
 * fixes the calendar and a map seed so that the week has a known type, sets dwelling counts by
 * hand, runs the town's week or month action and reads back counts, garrison and funds. The town
 * actions take no week argument, so the calendar and seed must be set before they are called.
 */
#include <cstdint>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "difficulty.h"
#include "kingdom.h"
#include "monster.h"
#include "players.h"
#include "race.h"
#include "resource.h"
#include "settings.h"
#include "week.h"
#include "world.h"

namespace {
    // A 12 x 12 world with a blue human player and a red computer player, at a day of the
    // calendar whose week type the test chooses by searching the map seed.
    class CastleGrowthFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            world.NewMaps( 12, 12 );
            Settings & conf = Settings::Get();
            // Settings outlive a single test, so the difficulty is saved before it is overwritten
            // and TearDown can put it back. Reversing these two lines would save the test's own
            // value.
            _difficulty = conf.GameDifficulty();
            conf.SetGameDifficulty( Difficulty::NORMAL );
            conf.GetPlayers().Init( Color::BLUE | Color::RED );
            Players::SetPlayerControl( Color::BLUE, CONTROL_HUMAN );
            Players::SetPlayerControl( Color::RED, CONTROL_AI );
            for ( const int color : { Color::BLUE, Color::RED } ) {
                Players::SetPlayerInGame( color, true );
                world.GetKingdom( color ).SetColor( color );
            }
        }

        void TearDown() override
        {
            // Undoes SetUp on the shared objects, so that players, castles, calendar and seed
            // chosen here don't carry over into the next test.
            Settings::Get().GetPlayers().clear();
            Settings::Get().SetGameDifficulty( _difficulty );
            world.Reset();
        }

        // Hands a new town to the world's castle list, which takes ownership, and then finds it
        // again by its centre. Towns that exist together therefore need different centres, which
        // is why some tests pass { 5, 10 } or { 10, 5 }. The returned reference must not be used
        // after the list is cleared. Passing Color::NONE makes the town neutral.
        static Castle & addGrowthTown( const int race, const int color, const uint32_t buildings, const norvane::Point & center = { 5, 5 } )
        {
            world.GetAllCastles().AddCastle( std::make_unique<Castle>( race, color, "Millbrook", center, buildings ) );
            return *world.GetAllCastles().Get( center );
        }

        // Sets the calendar and the first map seed whose week passes the test. Weeks 2, 5,
        // 8, ... are always a creature's, and so are months 2, 5, 8, ...; plague strikes
        // only at a month's beginning.
        static Week chooseWeek( const uint32_t day, const uint32_t week, const uint32_t month,
                                const std::function<bool( const Week & )> & wanted )
        {
            // The three values have to agree with each other: weeks have seven days and months
            // four weeks, so week 3 begins on day 15 in month 1, and week 9 on day 57 in month 3.
            world.SetCalendar( day, week, month );
            for ( uint32_t seed = 1; seed < 20000; ++seed ) {
                // The seed is left in the world when the search succeeds, so a town action run
                // afterwards sees the very week that was accepted here. That side effect is why
                // some callers ignore the returned week.
                world.SetMapSeed( seed );
                if ( wanted( world.GetWeekType() ) ) {
                    return world.GetWeekType();
                }
            }
            // The failure is recorded without stopping the test, and the caller gets a default
            // week. A caller that relies on a particular creature should check for it, as the
            // peasant month does below.
            ADD_FAILURE() << "no seed gives the week wanted";
            return {};
        }

        // Leaves out the two week types that would change the numbers by themselves, so that
        // growth comes only from dwellings, wells, owner and difficulty.
        static bool isOrdinaryWeek( const Week & week ) { return week.GetType() != Week::PLAGUE && week.GetType() != Week::MONSTERS; }

        // Writes straight into the town's own counter, bypassing growth and recruiting. The
        // pointer is used unchecked, so pass only a dwelling flag. A base dwelling and its upgrade
        // share one counter.
        static void setPopulation( Castle & town, const uint32_t dwelling, const uint32_t count ) { *town.GetDwelling( dwelling ) = count; }

    private:
        int _difficulty{ 0 };
    };

    // Growth of the creature alone, before wells, difficulty, ownership or the week's creature are
    // taken into account.
    uint32_t baseGrowth( const int race, const uint32_t dwelling )
    {
        return Monster( race, dwelling ).GetGrown();
    }
} // namespace

TEST_F( CastleGrowthFixture, WeeklyGrowthByOwnerWellsAndWeekOfTheMonth )
{
    const uint32_t buildings = BUILD_CASTLE | BUILD_WELL | BUILD_WEL2 | DWELLING_MONSTER1 | DWELLING_MONSTER2;
    // The wells add 2 to both dwellings, but the further 8 goes to the first dwelling only, which
    // is why grown2 lacks it.
    const uint32_t grown1 = baseGrowth( Race::KNIGHT, DWELLING_MONSTER1 ) + 2 + 8;
    const uint32_t grown2 = baseGrowth( Race::KNIGHT, DWELLING_MONSTER2 ) + 2;

    struct Case
    {
        const char * name;
        int color;
        uint32_t day;
        uint32_t week;
        int difficulty;
        // Counts expected after one week from an empty dwelling. For the scaled case, a sum of 22
        // would give 22 * 1.2 = 26.4, hence 26; for the halved case, a sum of 15 would give 7.
        uint32_t expected1;
        uint32_t expected2;
    };
    const Case cases[] = {
        // The first week never grows, however many wells there are.
        { "first week", Color::BLUE, 1, 1, Difficulty::NORMAL, 0, 0 },
        { "owned, week 3", Color::BLUE, 15, 3, Difficulty::NORMAL, grown1, grown2 },
        // A human town ignores the difficulty; a computer town is scaled and truncated.
        { "human, hard", Color::BLUE, 15, 3, Difficulty::HARD, grown1, grown2 },
        { "computer, hard", Color::RED, 15, 3, Difficulty::HARD, static_cast<uint32_t>( grown1 * 1.2 ),
          static_cast<uint32_t>( grown2 * 1.2 ) },
        // A neutral town gets half (rounded down) except in the first week of a month.
        { "neutral, week 3", Color::NONE, 15, 3, Difficulty::NORMAL, grown1 / 2, grown2 / 2 },
        { "neutral, month begins", Color::NONE, 57, 9, Difficulty::NORMAL, grown1, grown2 },
    };
    for ( const Case & c : cases ) {
        // Each case starts with a fresh town at the same centre. Without clearing, the lookup by
        // centre could meet the previous case's town, with its grown dwellings.
        world.GetAllCastles().Clear();
        Settings::Get().SetGameDifficulty( c.difficulty );
        Castle & town = addGrowthTown( Race::KNIGHT, c.color, buildings );
        // Marks the army as set by the map, which keeps weekly reinforcements out of the neutral
        // cases and leaves growth as the only effect.
        town.SetModes( Castle::CUSTOMARMY );
        // The month follows from the week by rounding up a division by four: week 1 gives (1 + 3)
        // / 4 = 1, week 3 gives 6 / 4 = 1 and week 9 gives 12 / 4 = 3.
        chooseWeek( c.day, c.week, ( c.week + 3 ) / 4, isOrdinaryWeek );

        town.ActionNewWeek();
        EXPECT_EQ( town.getMonstersInDwelling( DWELLING_MONSTER1 ), c.expected1 ) << c.name;
        EXPECT_EQ( town.getMonstersInDwelling( DWELLING_MONSTER2 ), c.expected2 ) << c.name;
        // The third dwelling isn't built, so neither the wells nor the week may put creatures into
        // it.
        EXPECT_EQ( town.getMonstersInDwelling( DWELLING_MONSTER3 ), 0u ) << c.name;
    }
}

TEST_F( CastleGrowthFixture, NeutralTownsAreReinforcedUnlessTheMapSetTheirArmy )
{
    chooseWeek( 15, 3, 1, isOrdinaryWeek );
    Castle & town = addGrowthTown( Race::BARBARIAN, Color::NONE, BUILD_CASTLE | DWELLING_MONSTER1 );
    town.ActionNewWeek();
    // A castle always gets two troops of its own race: the same creature joins one stack.
    ASSERT_GE( town.GetGarrison().GetCount(), 1u );
    const Troop * first = town.GetGarrison().GetTroop( 0 );
    EXPECT_EQ( first->GetRace(), Race::BARBARIAN );

    Castle & custom = addGrowthTown( Race::BARBARIAN, Color::NONE, BUILD_CASTLE | DWELLING_MONSTER1, { 5, 10 } );
    custom.SetModes( Castle::CUSTOMARMY );
    custom.ActionNewWeek();
    EXPECT_EQ( custom.GetGarrison().GetCount(), 0u );

    // In the first week nothing arrives either.
    Castle & early = addGrowthTown( Race::BARBARIAN, Color::NONE, BUILD_CASTLE | DWELLING_MONSTER1, { 10, 5 } );
    // Only the calendar is moved back; the seed stays as found above. This town lacks the custom
    // army mode, so its empty garrison can be due only to the first week.
    world.SetCalendar( 1, 1, 1 );
    early.ActionNewWeek();
    EXPECT_EQ( early.GetGarrison().GetCount(), 0u );
}

TEST_F( CastleGrowthFixture, TheWeeksCreatureGetsFiveMoreInItsUpgradedSlotOnce )
{
    // A week of a creature of an upgraded dwelling 2 to 5: the town has that dwelling
    // only in its upgraded form's slot, which gets the bonus once.
    const Week week = chooseWeek( 8, 2, 1, []( const Week & w ) {
        if ( w.GetType() != Week::MONSTERS ) {
            return false;
        }
        const uint32_t dwelling = Monster( w.GetMonster() ).GetDwelling();
        // The range test relies on the upgrade flags rising in value from the second dwelling to
        // the fifth.
        return dwelling >= DWELLING_UPGRADE2 && dwelling <= DWELLING_UPGRADE5;
    } );
    const Monster creature( week.GetMonster() );
    const uint32_t upgrade = creature.GetDwelling();
    // Shifting an upgrade flag right by five bits gives the flag of its base dwelling, so the town
    // is built with both forms. This holds only while the two groups of flags keep that distance.
    const uint32_t base = upgrade >> 5;
    Castle & town = addGrowthTown( creature.GetRace(), Color::BLUE, BUILD_CASTLE | base | upgrade );
    town.ActionNewWeek();
    // No well is built, so the total is plain growth plus 5. A bonus counted for both the base and
    // the upgraded form would show up here as 10.
    EXPECT_EQ( town.getMonstersInDwelling( upgrade ), creature.GetGrown() + 5 );

    // A town of another race gets no bonus from that creature.
    const int otherRace = creature.GetRace() == Race::KNIGHT ? Race::SORCERESS : Race::KNIGHT;
    Castle & other = addGrowthTown( otherRace, Color::BLUE, BUILD_CASTLE | base | upgrade, { 5, 10 } );
    other.ActionNewWeek();
    EXPECT_EQ( other.getMonstersInDwelling( upgrade ), Monster( otherRace, upgrade ).GetGrown() );
}

TEST_F( CastleGrowthFixture, PlagueAndTheMonthOfACreature )
{
    Castle & town = addGrowthTown( Race::KNIGHT, Color::BLUE, BUILD_CASTLE | DWELLING_MONSTER1 | DWELLING_MONSTER2 | DWELLING_MONSTER6 );

    // No month action in the first month.
    chooseWeek( 1, 1, 1, []( const Week & w ) { return w.GetType() == Week::PLAGUE; } );
    // An odd count that stays in the town for the plague step below, where 21 / 2 gives the 10
    // expected there.
    setPopulation( town, DWELLING_MONSTER1, 21 );
    town.ActionNewMonth();
    EXPECT_EQ( town.getMonstersInDwelling( DWELLING_MONSTER1 ), 21u );

    // A month of plague halves everything; its first week grows nothing.
    chooseWeek( 57, 9, 3, []( const Week & w ) { return w.GetType() == Week::PLAGUE; } );
    setPopulation( town, DWELLING_MONSTER2, 7 );
    setPopulation( town, DWELLING_MONSTER6, 1 );
    town.ActionNewMonth();
    // Run after the month action, as it would refill the halved slots if the first week of a
    // plague month grew anything. The counts 21, 7 and 1 must remain 10, 3 and 0.
    town.ActionNewWeek();
    EXPECT_EQ( town.GetDwellingPopulations(), ( std::array<uint32_t, 6>{ 10, 3, 0, 0, 0, 0 } ) );

    // A month of the first dwelling's creature doubles it, saturating at the largest count.
    const int peasant = Monster( Race::KNIGHT, DWELLING_MONSTER1 ).GetID();
    const Week month =
        chooseWeek( 29, 5, 2, [peasant]( const Week & w ) { return w.GetType() == Week::MONSTERS && w.GetMonster() == peasant; } );
    ASSERT_EQ( month.GetMonster(), peasant );
    town.ActionNewMonth();
    // The 10 peasants left by the plague become 20, while the 3 archers stay as they are because
    // only the month's creature is doubled.
    EXPECT_EQ( town.getMonstersInDwelling( DWELLING_MONSTER1 ), 20u );
    EXPECT_EQ( town.getMonstersInDwelling( DWELLING_MONSTER2 ), 3u );
    // Doubling this gives 6000000000, which doesn't fit in 32 bits; a plain multiplication would
    // wrap to a much smaller number.
    setPopulation( town, DWELLING_MONSTER1, 3000000000u );
    town.ActionNewMonth();
    EXPECT_EQ( town.getMonstersInDwelling( DWELLING_MONSTER1 ), 4294967295u );

    // Weekly growth saturates as well.
    chooseWeek( 15, 3, 1, isOrdinaryWeek );
    // Leaves room for just 5 more creatures, so a weekly growth above 5 would wrap round to almost
    // nothing without the limit.
    setPopulation( town, DWELLING_MONSTER2, 4294967290u );
    town.ActionNewWeek();
    EXPECT_EQ( town.getMonstersInDwelling( DWELLING_MONSTER2 ), 4294967295u );
}

TEST_F( CastleGrowthFixture, ActualDwellingIsTheHighestBuiltForm )
{
    Castle & town = addGrowthTown( Race::WARLOCK, Color::BLUE,
                                   BUILD_CASTLE | DWELLING_MONSTER2 | DWELLING_MONSTER3 | DWELLING_UPGRADE3 | DWELLING_MONSTER6 |
                                       DWELLING_UPGRADE6 | DWELLING_UPGRADE7 );
    // A dwelling that isn't built comes back unchanged, so the result alone doesn't prove that the
    // town has it.
    EXPECT_EQ( town.GetActualDwelling( DWELLING_MONSTER1 ), uint32_t{ DWELLING_MONSTER1 } );
    EXPECT_EQ( town.GetActualDwelling( DWELLING_MONSTER2 ), uint32_t{ DWELLING_MONSTER2 } );
    EXPECT_EQ( town.GetActualDwelling( DWELLING_MONSTER3 ), uint32_t{ DWELLING_UPGRADE3 } );
    // With two upgrades of the sixth dwelling built, the search passes over the first and returns
    // the second, whether it starts from the base or from the first upgrade.
    EXPECT_EQ( town.GetActualDwelling( DWELLING_MONSTER6 ), uint32_t{ DWELLING_UPGRADE7 } );
    EXPECT_EQ( town.GetActualDwelling( DWELLING_UPGRADE6 ), uint32_t{ DWELLING_UPGRADE7 } );
    // A building that is not a dwelling has no form to return, even if the town had it.
    EXPECT_EQ( town.GetActualDwelling( BUILD_WELL ), uint32_t{ BUILD_NOTHING } );
}

TEST_F( CastleGrowthFixture, RecruitingFromADwelling )
{
    const Monster archer( Race::KNIGHT, DWELLING_MONSTER2 );
    const int32_t price = archer.GetCost().gold;
    Kingdom & kingdom = world.GetKingdom( Color::BLUE );

    struct Case
    {
        const char * name;
        uint32_t population;
        int32_t gold;
        uint32_t asked;
        uint32_t bought;
    };
    const Case cases[] = {
        { "the slot limits", 4, price * 10, 10, 4 },
        { "the treasury limits", 10, price * 2 + price / 2, 10, 2 },
        { "nothing to pay with", 10, 0, 10, 0 },
        { "an empty slot", 0, price * 10, 10, 0 },
    };
    for ( const Case & c : cases ) {
        world.GetAllCastles().Clear();
        Castle & town = addGrowthTown( Race::KNIGHT, Color::BLUE, BUILD_CASTLE | DWELLING_MONSTER2 );
        setPopulation( town, DWELLING_MONSTER2, c.population );
        // The kingdom outlives the towns cleared above, so its treasury is emptied by subtracting
        // it from itself before the case's gold goes in.
        kingdom.OddFundsResource( kingdom.GetFunds() );
        kingdom.AddFundsResource( Funds( Resource::GOLD, static_cast<uint32_t>( c.gold ) ) );

        // Success means that at least one creature was bought, not that the whole request was met:
        // asking for 10 with 4 available still returns true.
        EXPECT_EQ( town.RecruitMonsterFromDwelling( DWELLING_MONSTER2, c.asked, false ), c.bought > 0 ) << c.name;
        EXPECT_EQ( town.GetGarrison().GetCountMonsters( archer ), c.bought ) << c.name;
        EXPECT_EQ( town.getMonstersInDwelling( DWELLING_MONSTER2 ), c.population - c.bought ) << c.name;
        EXPECT_EQ( kingdom.GetFunds().gold, c.gold - price * static_cast<int32_t>( c.bought ) ) << c.name;
    }
}

TEST_F( CastleGrowthFixture, AFullGarrisonRefusesOrWithForceSwapsItsWeakestTroopForFree )
{
    Kingdom & kingdom = world.GetKingdom( Color::BLUE );
    kingdom.AddFundsResource( Funds( 0, 0, 0, 0, 0, 0, 100000 ) );
    Castle & town = addGrowthTown( Race::KNIGHT, Color::BLUE, BUILD_CASTLE | DWELLING_MONSTER6 );
    setPopulation( town, DWELLING_MONSTER6, 3 );
    // Five stacks of other creatures leave no room.
    const int fillers[] = { Monster::GOBLIN, Monster::ORC, Monster::WOLF, Monster::OGRE, Monster::TROLL };
    for ( const int filler : fillers ) {
        ASSERT_TRUE( town.GetGarrison().JoinTroop( Monster( filler ), 200, false ) );
    }
    // Taken after the setup, so the later comparisons show that neither the refusals nor the
    // forced swap cost gold.
    const Funds before = kingdom.GetFunds();

    const Troop paladins( Monster( Race::KNIGHT, DWELLING_MONSTER6 ), 3 );
    EXPECT_FALSE( town.RecruitMonster( paladins, false ) );
    EXPECT_FALSE( town.RecruitMonsterFromDwelling( DWELLING_MONSTER6, 3, false ) );
    EXPECT_EQ( kingdom.GetFunds().gold, before.gold );
    EXPECT_EQ( town.getMonstersInDwelling( DWELLING_MONSTER6 ), 3u );

    // Every stack is at least as strong as three paladins: even the force flag does nothing.
    ASSERT_LE( paladins.GetStrength(), town.GetGarrison().GetWeakestTroop()->GetStrength() );
    EXPECT_FALSE( town.RecruitMonsterFromDwelling( DWELLING_MONSTER6, 3, true ) );
    EXPECT_FALSE( town.GetGarrison().HasMonster( paladins ) );

    // A single goblin is weaker: it is replaced, nothing is paid and the dwelling keeps
    // its creatures.
    town.GetGarrison().GetTroop( 0 )->SetCount( 1 );
    // True here means that the troop joined, not that a purchase was made, so a caller can't
    // conclude from it that gold or population went down.
    EXPECT_TRUE( town.RecruitMonsterFromDwelling( DWELLING_MONSTER6, 3, true ) );
    EXPECT_EQ( town.GetGarrison().GetCountMonsters( paladins ), 3u );
    EXPECT_FALSE( town.GetGarrison().HasMonster( Monster( Monster::GOBLIN ) ) );
    EXPECT_EQ( kingdom.GetFunds().gold, before.gold );
    EXPECT_EQ( town.getMonstersInDwelling( DWELLING_MONSTER6 ), 3u );
}

TEST_F( CastleGrowthFixture, RecruitLimitIsZeroForAnotherRace )
{
    Castle & town = addGrowthTown( Race::KNIGHT, Color::BLUE, BUILD_CASTLE | DWELLING_MONSTER1 );
    setPopulation( town, DWELLING_MONSTER1, 40 );
    const Funds rich( 0, 0, 0, 0, 0, 0, 100000 );
    // The limit is the smaller of what the dwelling holds and what the passed budget pays for.
    // Here the gold is ample, so the 40 creatures decide; in the last check gold for three
    // decides.
    EXPECT_EQ( town.getRecruitLimit( Monster( Race::KNIGHT, DWELLING_MONSTER1 ), rich ), 40u );
    EXPECT_EQ( town.getRecruitLimit( Monster( Race::BARBARIAN, DWELLING_MONSTER1 ), rich ), 0u );
    const Monster peasant( Race::KNIGHT, DWELLING_MONSTER1 );
    EXPECT_EQ( town.getRecruitLimit( peasant, Funds( Resource::GOLD, static_cast<uint32_t>( peasant.GetCost().gold * 3 ) ) ), 3u );
}

TEST_F( CastleGrowthFixture, AvailableArmyAddsWhatTheBudgetBuysFromTheTopDown )
{
    Castle & town = addGrowthTown( Race::KNIGHT, Color::BLUE, BUILD_CASTLE | DWELLING_MONSTER1 | DWELLING_MONSTER2 | DWELLING_UPGRADE2 );
    town.GetGarrison().JoinTroop( Monster( Monster::PEASANT ), 5, false );
    setPopulation( town, DWELLING_MONSTER1, 100 );
    setPopulation( town, DWELLING_MONSTER2, 4 );
    const Monster rangers( Race::KNIGHT, DWELLING_UPGRADE2 );
    const Monster peasant( Race::KNIGHT, DWELLING_MONSTER1 );
    // Enough for the four upgraded archers and ten peasants.
    const Funds budget( Resource::GOLD, static_cast<uint32_t>( rangers.GetCost().gold * 4 + peasant.GetCost().gold * 10 ) );

    const Troops army = town.getAvailableArmy( budget );
    EXPECT_EQ( army.GetCountMonsters( rangers ), 4u );
    // The 5 peasants already in the garrison are counted together with the 10 the budget adds.
    EXPECT_EQ( army.GetCountMonsters( peasant ), 15u );
    // The town itself is untouched.
    EXPECT_EQ( town.getMonstersInDwelling( DWELLING_MONSTER1 ), 100u );
    // The result is a separate estimate, so the garrison still holds its original 5 and nothing
    // has been recruited.
    EXPECT_EQ( town.GetGarrison().GetCountMonsters( peasant ), 5u );
}
