// Visits of computer heroes, on the object-visit stage with the Red kingdom played by the
// computer: the choices the computer makes where a person would be asked (chests, monsters
// that offer to join, Xanadu, towns, meetings, arenas, whirlpools), the rules of the
// tree of knowledge at the last level and of a huge whirlpool toll, and that no visit
// shows a message or asks a dialog.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../heroes/object_visit.h"
#include "ai.h"
#include "ai_object_actions.h"
#include "army.h"
#include "artifact.h"
#include "campaign_awards.h"
#include "campaign_savedata.h"
#include "castle.h"
#include "color.h"
#include "direction.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "rand.h"
#include "resource.h"
#include "settings.h"
#include "skill.h"
#include "troop.h"
#include "world.h"

namespace {
    // A 6 x 6 grass map: the object lies at 14, the computer's hero stands below it at 20.
    constexpr int32_t siteIndex = 14;
    // One map width (6) past the site, so the hero is on the neighbouring tile straight south and
    // the visit is a single step.
    constexpr int32_t heroIndex = 20;

    // Towns stand on an 8 x 8 map at (3, 3); their entrance is tile 27, the tile above it 19.
    constexpr int32_t townWidth = 8;
    // Row 3, column 3 on a map 8 wide: 3 * 8 + 3 = 27. It has to agree with the point (3, 3) that
    // stageTown() gives the castle.
    constexpr int32_t townEntrance = 27;
    // One row above the entrance, 27 - 8 = 19; the hero who guards the town from within is placed
    // here.
    constexpr int32_t townGuardTile = 19;
    // One row below the entrance, 27 + 8 = 35, where the attacker starts.
    constexpr int32_t townAttackerTile = 35;

    // Builds a small world per case, puts a computer hero in it and runs one visit under watch.
    // The helpers work on the global world and settings, so a world has to be built before heroes
    // are placed, and gold, bag and random seed are set after that.
    class ComputerVisit : public visit_test::ObjectVisit
    {
    protected:
        // Settings are shared by the whole process. A failed assertion can leave a test before its
        // own reset, so the arena option is cleared here as well and cannot change the rules for
        // the next test.
        ~ComputerVisit() override { Settings::Get().ExtResetModes( Settings::HEROES_ARENA_ANY_SKILLS ); }

        // A world with the one object (on water with `water`), its two content bytes, and a
        // Red hero of the computer beside it with 20 peasants; both treasuries empty.
        static kit::HeroStub & stage( const MP2::MapObjectType type, const uint8_t quantity1, const uint8_t quantity2,
                                      const bool water = false )
        {
            kit::WorldBuilder builder( 6, 6 );
            // Only the site's own tile is turned to water; the hero's tile keeps the builder's
            // grass, so a sea chest is visited from land here.
            builder.record( siteIndex ) = kit::objectRecord( type, 0, 9, water ? kit::groundWater : kit::groundGrass );
            buildWorld( builder );
            // Both bytes as a map stores them (the builder keeps the first byte's low bits for the sprite layer).
            world.GetTiles( siteIndex ).MonsterSetCount( quantity1 * 256U + quantity2 );
            kit::HeroStub & hero = computerHero( heroIndex, 1 );
            hero.army.JoinTroop( Monster( Monster::PEASANT ), 20, true );
            return hero;
        }

        static kit::HeroStub & computerHero( const int32_t index, const int id )
        {
            // The control is overridden on the stub itself, apart from the kingdom's own player.
            // The alliance test relies on this split when it makes the hero answer as a person in
            // a computer kingdom.
            kit::HeroStub & hero = placeHero( index, id, Color::RED );
            hero.control = CONTROL_AI;
            return hero;
        }

        static Kingdom & red() { return world.GetKingdom( Color::RED ); }

        static void setGold( const int32_t gold )
        {
            Kingdom & kingdom = red();
            // Taking away exactly what the kingdom holds empties every resource first, so the gold
            // afterwards equals the argument whatever the kingdom started with. The argument must
            // not be negative, because it is cast to an unsigned number on the next line.
            kingdom.OddFundsResource( kingdom.GetFunds() );
            kingdom.AddFundsResource( Funds( Resource::GOLD, static_cast<uint32_t>( gold ) ) );
        }

        static void fillBag( kit::HeroStub & hero )
        {
            // Fills whatever slots are left, so the count need not be known here. The filler
            // differs from the artifact the chests hold; with the same one, the check that the
            // chest's artifact was not taken would fail.
            while ( !hero.IsFullBagArtifacts() ) {
                hero.bag.PushArtifact( Artifact( Artifact::MEDAL_OF_COURAGE ) );
            }
        }

        // Seeds the thread's generator so that `draw`, made first, gives `wanted`: the first
        // seed that does is found by trying, then set again for the visit.
        static void seedSoThatFirstDrawIs( const std::function<uint32_t()> & draw, const uint32_t wanted )
        {
            // Relies on the generator giving the same sequence for the same seed. The probe must
            // therefore make the same calls with the same ranges as the visited code makes first,
            // and nothing may draw between this helper and the visit.
            for ( uint32_t seed = 1; seed < 10000; ++seed ) {
                Rand::CurrentThreadRandomDevice().seed( seed );
                if ( draw() == wanted ) {
                    // The probe has already used up part of the sequence, so the seed is set again
                    // to let the visit start from its first number.
                    Rand::CurrentThreadRandomDevice().seed( seed );
                    return;
                }
            }
            // Marks the test as failed but does not stop it; the case goes on with whatever state
            // the last probe left.
            ADD_FAILURE() << "no seed gives the draw " << wanted;
        }

        // The visit through the hero's own step code; fails the test when it showed anything.
        void visit( Heroes & hero, const int32_t index = siteIndex )
        {
            // Forgets questions recorded by earlier visits, so the check below counts only this
            // one. Some tests call visit() twice on the same world.
            answers().calls.clear();
            // The action runs inside the callback, so the text returned is what was shown during
            // this visit.
            const std::string echo = shown( [&hero, index] { hero.Action( index, true ); } );
            EXPECT_EQ( echo, "" ) << "a computer visit showed a message";
            // Reading front() is valid here because the streamed text is evaluated only when the
            // expectation fails, which means that the list has an entry.
            EXPECT_TRUE( answers().calls.empty() ) << "a computer visit asked " << answers().calls.front();
        }

        // A town of the colour at (3, 3) with a garrison of peasants, on a fresh 8 x 8 world.
        static Castle & stageTown( const int color, const uint32_t garrison )
        {
            buildWorld( kit::WorldBuilder( townWidth, townWidth ).object( townEntrance, MP2::OBJ_CASTLE ) );
            // The castle object and the map object are made separately: the builder puts the
            // entrance on tile 27, and this adds the castle that getCastle() finds at the same
            // place.
            world.GetAllCastles().AddCastle(
                std::make_unique<Castle>( Race::KNIGHT, color, "Oakrest", norvane::Point( 3, 3 ), BUILD_CASTLE ) );
            Castle * town = world.getCastle( { 3, 3 } );
            // The kingdom keeps its own list of towns, which must match the town's colour from the
            // start. The town test counts Red's list after the visit to see whether the town
            // changed hands.
            world.GetKingdom( color ).AddCastle( town );
            // A garrison of 0 leaves the army as the new castle made it. That is the undefended
            // town which is expected to fall without a battle.
            if ( garrison > 0 ) {
                town->GetArmy().GetTroop( 0 )->Set( Monster( Monster::PEASANT ), garrison );
            }
            return *town;
        }
    };
} // namespace

// Runs each chest with the first random draw fixed, so the choice between gold and experience is
// certain for each role. The treasury, experience, bag and map tile are then compared with the
// row.
TEST_F( ComputerVisit, ChestsGiveFightersMoreOftenExperienceThanHuntersAndGoldWhereTheBagIsFull )
{
    constexpr uint8_t noArtifact = Artifact::UNKNOWN;
    constexpr uint8_t sword = Artifact::GIANT_FLAIL_OF_DOMINION;
    // These two probes must repeat the generator call of the role they stand for: a fighter takes
    // experience on 1 of 2, a hunter on 1 of 10. If a range changes in the visit code, the seed
    // found here no longer forces the wanted choice.
    const std::function<uint32_t()> fighterDraw = [] { return Rand::Get( 1, 2 ); };
    const std::function<uint32_t()> hunterDraw = [] { return Rand::Get( 1, 10 ); };
    // The gold given in place of an artifact is asked from the game, so the expected sums follow
    // its rule for each kind of chest.
    const uint32_t landArtifactGold = GoldInsteadArtifact( MP2::OBJ_TREASURE_CHEST );
    const uint32_t seaArtifactGold = GoldInsteadArtifact( MP2::OBJ_SEA_CHEST );

    struct Case
    {
        const char * name;
        MP2::MapObjectType type;
        bool water;
        uint8_t artifact;
        // The chest's gold in hundreds.
        uint8_t gold;
        int role;
        // The first draw of the visit, made by the role's generator call; 0 for none.
        uint32_t draw;
        bool fullBag;
        uint32_t expectedGold;
        uint32_t expectedExperience;
        bool expectArtifact;
    };
    // Experience is the gold less 500, but at least 500: 2000 gold gives 1500, 1000 gives 500, and
    // 300 still gives 500. At sea a full bag brings the replacement sum alone, without the chest's
    // own 1500 on top, and a sea chest with 0 gold gives nothing even though an artifact byte is
    // set.
    const Case cases[] = {
        { "fighter drawing 1 takes 1000 gold as 500 experience", MP2::OBJ_TREASURE_CHEST, false, noArtifact, 10, 1, 1, false, 0, 500,
          false },
        { "fighter drawing 1 takes 300 gold as 500 experience", MP2::OBJ_TREASURE_CHEST, false, noArtifact, 3, 1, 1, false, 0, 500, false },
        { "fighter drawing 1 takes 2000 gold as 1500 experience", MP2::OBJ_TREASURE_CHEST, false, noArtifact, 20, 1, 1, false, 0, 1500,
          false },
        { "fighter drawing 2 keeps the gold", MP2::OBJ_TREASURE_CHEST, false, noArtifact, 10, 1, 2, false, 1000, 0, false },
        { "hunter drawing 1 of 10 takes experience", MP2::OBJ_TREASURE_CHEST, false, noArtifact, 10, 0, 1, false, 0, 500, false },
        { "hunter drawing 2 of 10 keeps the gold", MP2::OBJ_TREASURE_CHEST, false, noArtifact, 10, 0, 2, false, 1000, 0, false },
        { "hunter drawing 10 of 10 keeps the gold", MP2::OBJ_TREASURE_CHEST, false, noArtifact, 15, 0, 10, false, 1500, 0, false },
        { "land chest of an artifact", MP2::OBJ_TREASURE_CHEST, false, sword, 0, 1, 0, false, 0, 0, true },
        { "land chest of an artifact with a full bag", MP2::OBJ_TREASURE_CHEST, false, sword, 0, 1, 0, true, landArtifactGold, 0, false },
        { "sea chest of gold", MP2::OBJ_SEA_CHEST, true, noArtifact, 15, 1, 0, false, 1500, 0, false },
        { "sea chest of gold and an artifact", MP2::OBJ_SEA_CHEST, true, sword, 15, 0, 0, false, 1500, 0, true },
        { "sea chest of gold and an artifact with a full bag", MP2::OBJ_SEA_CHEST, true, sword, 15, 0, 0, true, seaArtifactGold, 0, false },
        { "empty sea chest", MP2::OBJ_SEA_CHEST, true, sword, 0, 0, 0, false, 0, 0, false },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        // The first content byte is the artifact and the second the gold in hundreds, so 10 stands
        // for 1000 gold. Each case gets a new world, which keeps experience, bag and tile free of
        // the previous row.
        kit::HeroStub & hero = stage( c.type, c.artifact, c.gold, c.water );
        // Role 1 is the fighter and 0 the hunter in this table; the same number picks the probe
        // below.
        hero.setAIRole( c.role );
        setGold( 0 );
        if ( c.fullBag ) {
            fillBag( hero );
        }
        // Rows with draw 0 run on whatever state the generator is in, so their expected result
        // must not depend on chance.
        if ( c.draw != 0 ) {
            // Seeding comes last before the visit, because a draw made by any set-up step in
            // between would shift the sequence.
            seedSoThatFirstDrawIs( c.role != 0 ? fighterDraw : hunterDraw, c.draw );
        }

        visit( hero );

        EXPECT_EQ( red().GetFunds().gold, static_cast<int32_t>( c.expectedGold ) );
        EXPECT_EQ( hero.GetExperience(), c.expectedExperience );
        EXPECT_EQ( hero.bag.isPresentArtifact( Artifact( sword ) ), c.expectArtifact );
        // The chest has to go in every row, also when it was empty or its artifact found no room.
        EXPECT_NE( world.GetTiles( siteIndex ).GetObject(), c.type ) << "the chest stays on the map";
        EXPECT_TRUE( hero.isAction() );
    }
}

// Sets the tile's join condition, the hero's diplomacy, gold and free slots, and checks which of
// three ways the meeting takes: the whole stack joins, half of it joins for pay, or a scripted
// battle is fought.
TEST_F( ComputerVisit, AStackJoinsForFreeOrForTheGoldOfTheWholeStackOrIsFought )
{
    // Ten Black Dragons meet twenty peasants: strong enough for any offer. Diplomacy at
    // 50 percent makes a paying offer of half the stack.
    struct Case
    {
        const char * name;
        uint8_t joinCondition;
        bool diplomacy;
        int32_t gold;
        bool fullRanks;
        bool attackerWins;
        uint32_t expectedJoined;
        int32_t expectedGold;
        size_t expectedBattles;
        bool expectStackGone;
    };
    // Price of all 20 peasants. The paying offer brings only 10 of them but still costs this full
    // sum, so one gold less than it leads to a fight.
    const int32_t stackPrice = Troop( Monster( Monster::PEASANT ), 20 ).GetCost().gold;
    // With stackPrice + 5 in the treasury the paid offer leaves 5 gold, while refused offers leave
    // the gold untouched. The lost fight uses a free stack against full ranks, since with room in
    // the army the stack would join and there would be no battle to lose.
    const Case cases[] = {
        { "free stack joins whole", Maps::Tiles::JOIN_CONDITION_FREE, false, 0, false, true, 20, 0, 0, true },
        { "free stack the ranks cannot take is fought", Maps::Tiles::JOIN_CONDITION_FREE, false, 0, true, true, 0, 0, 1, true },
        { "paying offer takes half and the whole stack's gold", Maps::Tiles::JOIN_CONDITION_MONEY, true, stackPrice + 5, false, true, 10, 5,
          0, true },
        { "paying offer without the gold is fought", Maps::Tiles::JOIN_CONDITION_MONEY, true, stackPrice - 1, false, true, 0,
          stackPrice - 1, 1, true },
        { "paying offer the ranks cannot take is fought", Maps::Tiles::JOIN_CONDITION_MONEY, true, stackPrice, true, true, 0, stackPrice, 1,
          true },
        { "stack that never joins is fought", Maps::Tiles::JOIN_CONDITION_SKIP, true, stackPrice, false, true, 0, stackPrice, 1, true },
        { "a lost fight leaves the stack", Maps::Tiles::JOIN_CONDITION_FREE, false, 0, true, false, 0, 0, 1, false },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::WorldBuilder builder( 6, 6 );
        // The sprite index is the monster number less one, so the first monster has sprite 0.
        builder.object( siteIndex, MP2::OBJ_MONSTER ).sprite( siteIndex, ICN::MONS32, static_cast<uint8_t>( Monster::PEASANT - 1 ), 7 );
        buildWorld( builder );
        Maps::Tiles & tile = world.GetTiles( siteIndex );
        // Count and join condition are written after buildWorld(), because they belong to the tile
        // of the finished world.
        tile.MonsterSetCount( 20 );
        tile.MonsterSetJoinCondition( c.joinCondition );
        kit::HeroStub & hero = computerHero( heroIndex, 1 );
        hero.army.JoinTroop( Monster( Monster::BLACK_DRAGON ), 10, false );
        if ( c.fullRanks ) {
            // These four and the dragons fill all five slots. None of them is a peasant, so the
            // joining stack has neither an empty slot nor a stack of its own kind to merge with.
            for ( const int monster : { Monster::ARCHER, Monster::TITAN, Monster::PHOENIX, Monster::GHOST } ) {
                hero.army.JoinTroop( Monster( monster ), 1, false );
            }
        }
        if ( c.diplomacy ) {
            hero.skillLevels[Skill::Secondary::DIPLOMACY] = Skill::Level::ADVANCED;
            // The value is the percentage of the stack that joins for pay: 50 percent of 20
            // peasants is the 10 expected in the table.
            hero.skillValues[Skill::Secondary::DIPLOMACY] = 50;
        }
        // A companion of the same kingdom the hero has met.
        kit::HeroStub & companion = computerHero( 0, 7 );
        // Set before the visit so that its disappearance can be seen: the meeting mark must be
        // gone once the stack has left the map.
        hero.markHeroMeeting( companion.GetID() );
        setGold( c.gold );
        // Decides the battle in advance. In rows where the stack joins, this result goes unused.
        scriptBattles( { c.attackerWins } );
        // The list of battles is compared by its growth, so fights recorded before this visit do
        // not count.
        const size_t battlesBefore = battleTiles().size();

        visit( hero );

        EXPECT_EQ( hero.army.GetCountMonsters( Monster( Monster::PEASANT ) ), c.expectedJoined );
        EXPECT_EQ( red().GetFunds().gold, c.expectedGold );
        EXPECT_EQ( battleTiles().size() - battlesBefore, c.expectedBattles );
        EXPECT_EQ( tile.GetObject() != MP2::OBJ_MONSTER, c.expectStackGone );
        // True also for the rows without a battle, so this branch covers joined stacks as well as
        // beaten ones. Both leave the map and both keep the hero.
        if ( c.attackerWins ) {
            EXPECT_FALSE( hero.isFreeman() );
            // A stack that left the map lets the hero's meetings count again.
            EXPECT_FALSE( hero.hasMetWithHero( 7 ) );
        }
        else {
            EXPECT_TRUE( hero.isFreeman() );
            // The winners are a neutral stack and belong to no kingdom, so the lost hero has no
            // colour as killer.
            EXPECT_EQ( hero.GetKillerColor(), Color::NONE );
            // The winners stay, and no longer for free.
            EXPECT_EQ( tile.QuantityTroop().GetCount(), 20U );
            EXPECT_EQ( tile.MonsterJoinCondition(), Maps::Tiles::JOIN_CONDITION_MONEY );
        }
    }
}

// Sets up a campaign with one alliance award and lets the hero meet the allied creatures, once
// with room and once with full ranks. The stack leaves the map without a battle both times; only
// the number that joins differs.
TEST_F( ComputerVisit, AnAlliedStackJoinsWhenTheRanksAllowAndLeavesEitherWay )
{
    // Only a commander of a person's side is offered a campaign alliance: the stub answers
    // as one, while its kingdom stays the computer's.
    struct CampaignGame
    {
        // The old game type is saved in the initialiser list, before the body changes it, so the
        // destructor can put it back.
        CampaignGame() : gameType( Settings::Get().GameType() )
        {
            Settings::Get().SetGameType( Settings::TYPE_CAMPAIGN );
            // Clearing first means that the steps below leave exactly one award, whatever earlier
            // tests did to the shared progress. The assertion after construction checks that
            // count.
            progress.reset();
            progress.addCampaignAward( 0 );
            progress.setCurrentScenarioInfoId( { 0, 2 } );
            progress.addCurrentMapToFinished();
        }
        // Runs also when a failed ASSERT leaves the test early, so neither the progress nor the
        // campaign type reaches later tests.
        ~CampaignGame()
        {
            progress.reset();
            Settings::Get().SetGameType( gameType );
        }
        // A copy would run the destructor a second time and clear the campaign while the first
        // object still needs it.
        CampaignGame( const CampaignGame & ) = delete;
        CampaignGame & operator=( const CampaignGame & ) = delete;

        const int gameType;
        Campaign::CampaignSaveData & progress{ Campaign::CampaignSaveData::Get() };
    };
    const CampaignGame campaign;
    // Must stop the test on failure: the next line reads front(), which needs an entry in the
    // list.
    ASSERT_EQ( campaign.progress.getObtainedCampaignAwards().size(), 1U );
    // The award's subtype is used as the monster number of the ally, so the test follows the award
    // data and names no creature itself.
    const int ally = static_cast<int>( campaign.progress.getObtainedCampaignAwards().front().subtype );

    for ( const bool fullRanks : { false, true } ) {
        SCOPED_TRACE( fullRanks ? "ranks full" : "room in the ranks" );
        kit::WorldBuilder builder( 6, 6 );
        builder.object( siteIndex, MP2::OBJ_MONSTER ).sprite( siteIndex, ICN::MONS32, static_cast<uint8_t>( ally - 1 ), 7 );
        buildWorld( builder );
        world.GetTiles( siteIndex ).MonsterSetCount( 7 );
        // A stack that refuses to join by itself leaves the alliance as the only reason it could,
        // so neither a free nor a paid offer can produce the expected result.
        world.GetTiles( siteIndex ).MonsterSetJoinCondition( Maps::Tiles::JOIN_CONDITION_SKIP );
        kit::HeroStub & hero = computerHero( heroIndex, 1 );
        hero.control = CONTROL_HUMAN;
        hero.army.JoinTroop( Monster( Monster::PEASANT ), 1, false );
        if ( fullRanks ) {
            for ( const int monster : { Monster::ARCHER, Monster::TITAN, Monster::PHOENIX, Monster::GHOST } ) {
                hero.army.JoinTroop( Monster( monster ), 1, false );
            }
        }
        // Proves the set-up before the visit. With any other reason, the checks below would pass
        // or fail for something that has nothing to do with alliances.
        ASSERT_EQ( Army::GetJoinSolution( hero, world.GetTiles( siteIndex ), world.GetTiles( siteIndex ).QuantityTroop() ).reason,
                   JoinSolution::ALLIANCE );

        visit( hero );

        // With full ranks nobody joins, yet the tile must still be empty and no battle fought:
        // allies that find no room go away peacefully.
        EXPECT_EQ( hero.army.GetCountMonsters( Monster( ally ) ), fullRanks ? 0U : 7U );
        EXPECT_EQ( world.GetTiles( siteIndex ).GetObject(), MP2::OBJ_NONE );
        EXPECT_TRUE( battleTiles().empty() );
    }
}

// Checks both sides of the level limit for each degree of diplomacy, then visits again to see that
// an admitted hero gains nothing more and a refused one is still refused.
TEST_F( ComputerVisit, XanaduAdmitsByLevelAndDiplomacyAndARefusalLeavesNoRecord )
{
    struct Case
    {
        int diplomacy;
        int level;
        bool admitted;
    };
    // Each step of diplomacy lowers the required level by two: 10, 8, 6, 4. Every pair holds the
    // limit itself and the level just below it.
    const Case cases[] = {
        { Skill::Level::NONE, 10, true },  { Skill::Level::NONE, 9, false },    { Skill::Level::BASIC, 8, true },
        { Skill::Level::BASIC, 7, false }, { Skill::Level::ADVANCED, 6, true }, { Skill::Level::ADVANCED, 5, false },
        { Skill::Level::EXPERT, 4, true }, { Skill::Level::EXPERT, 3, false },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( "diplomacy " + std::to_string( c.diplomacy ) + ", level " + std::to_string( c.level ) );
        kit::HeroStub & hero = stage( MP2::OBJ_XANADU, 0, 0 );
        hero.skillLevels[Skill::Secondary::DIPLOMACY] = c.diplomacy;
        // The argument counts from zero for level 1, so level 10 asks for GetExperienceFromLevel(
        // 9 ). The assertion below catches a shift by one.
        hero.IncreaseExperience( Heroes::GetExperienceFromLevel( c.level - 1 ), false );
        ASSERT_EQ( hero.GetLevel(), c.level );
        // Comes after the experience, so whatever the hero may have gained while levelling is
        // overwritten and all four stats start at 1.
        hero.setPrimary( 1, 1, 1, 1 );

        visit( hero );

        const int gain = c.admitted ? 1 : 0;
        EXPECT_EQ( std::vector<int>( { hero.attack, hero.defense, hero.power, hero.knowledge } ), std::vector<int>( 4, 1 + gain ) );
        // A refused hero must not be marked as a visitor, or the computer would treat the place as
        // used up when the hero has grown strong enough.
        EXPECT_EQ( hero.isVisited( world.GetTiles( siteIndex ), Visit::LOCAL ), c.admitted );

        // An admitted hero is not taught twice.
        visit( hero );
        EXPECT_EQ( hero.attack, 1 + gain );
    }
}

// The tree fills the experience up to the next level's threshold instead of adding a fixed amount,
// and marks the visit even if there was nothing to give.
TEST_F( ComputerVisit, TheTreeOfKnowledgeTeachesUpToTheNextLevelAndNothingPastTheLast )
{
    // The largest 32-bit value stands for the last level. Adding even 1 would wrap round to 0, so
    // the hero must come out with exactly this number.
    const uint32_t top = std::numeric_limits<uint32_t>::max();
    struct Case
    {
        const char * name;
        uint32_t experience;
        uint32_t expectedExperience;
    };
    // The midway hero is one point past the threshold of level 10 and must land exactly on that of
    // level 11; the surplus point is not carried on top.
    const Case cases[] = {
        { "a new hero reaches level 2", 0, Heroes::GetExperienceFromLevel( 1 ) },
        { "a hero midway reaches the next level", Heroes::GetExperienceFromLevel( 9 ) + 1, Heroes::GetExperienceFromLevel( 10 ) },
        { "a hero at the last level gains nothing", top, top },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        // A free tree: its content bytes name no price.
        kit::HeroStub & hero = stage( MP2::OBJ_TREE_OF_KNOWLEDGE, 0, 0 );
        hero.IncreaseExperience( c.experience, false );
        // Confirms that the hero began at zero and that the full amount was stored, the largest
        // value included.
        ASSERT_EQ( hero.GetExperience(), c.experience );

        visit( hero );

        EXPECT_EQ( hero.GetExperience(), c.expectedExperience );
        EXPECT_TRUE( hero.isVisited( world.GetTiles( siteIndex ), Visit::LOCAL ) );
    }
}

// Combines garrison, guest at the gate and guard inside, and checks who owns the town, how many
// battles were fought and which heroes were lost.
TEST_F( ComputerVisit, TownsFallWithoutABattleWhenUndefendedAndAreAttackedThroughTheirGuestFirst )
{
    struct Case
    {
        const char * name;
        uint32_t garrison;
        bool guest;
        bool guard;
        bool attackerWins;
        int expectedOwner;
        size_t expectedBattles;
        uint32_t expectedExperience;
        bool expectHeroLost;
    };
    // One visit fights at most one battle in these rows. In the last one the win removes only the
    // guest; garrison and guard are still there, so the town stays Blue. With no garrison and no
    // guard, beating the guest is enough to take it.
    const Case cases[] = {
        { "an empty town changes hands without a battle or experience", 0, false, false, true, Color::RED, 0, 0, false },
        { "a won siege takes the town", 5, false, false, true, Color::RED, 1, 300, false },
        { "a lost siege leaves the town", 5, false, false, false, Color::BLUE, 1, 0, true },
        { "a guest alone defends the walls", 0, true, false, true, Color::RED, 1, 300, false },
        { "a guest before a guarded town is fought first", 5, true, true, true, Color::BLUE, 1, 300, false },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        // Switched on for each case and off again right after the visit. No fatal assertion stands
        // between the two, so a failed check cannot leave the option set.
        Settings::Get().ExtSetModes( Settings::CASTLE_ALLOW_GUARDIANS );
        Castle & town = stageTown( Color::BLUE, c.garrison );
        Heroes * guest = nullptr;
        if ( c.guest ) {
            // The guest stands on the entrance tile itself, the one the attacker visits, which is
            // why he is met before the garrison.
            kit::HeroStub & stub = placeHero( townEntrance, 2, Color::BLUE );
            stub.army.JoinTroop( Monster( Monster::PEASANT ), 3, false );
            // Ties the guest to the town on the stub, in addition to his place on the entrance
            // tile.
            stub.castle = &town;
            guest = &stub;
        }
        if ( c.guard ) {
            kit::HeroStub & stub = placeHero( townGuardTile, 3, Color::BLUE );
            // The mode makes this hero a guardian of the town; without it he would be just another
            // Blue hero on the tile above the gate.
            stub.SetModes( Heroes::TOWN_GUARDIAN );
            stub.army.JoinTroop( Monster( Monster::PEASANT ), 4, false );
        }
        kit::HeroStub & hero = computerHero( townAttackerTile, 1 );
        hero.army.JoinTroop( Monster( Monster::PEASANT ), 10, false );
        // Each battle is set to bring 300 experience, so the 0 expected for the empty town also
        // shows that no battle result was used.
        setBattleExperience( 300 );
        scriptBattles( { c.attackerWins } );
        const size_t battlesBefore = battleTiles().size();

        visit( hero, townEntrance );
        Settings::Get().ExtResetModes( Settings::CASTLE_ALLOW_GUARDIANS );

        EXPECT_EQ( town.GetColor(), c.expectedOwner );
        EXPECT_EQ( battleTiles().size() - battlesBefore, c.expectedBattles );
        EXPECT_EQ( hero.GetExperience(), c.expectedExperience );
        // A hero lost in battle becomes free again, so this is the opposite of surviving.
        EXPECT_EQ( hero.isFreeman(), c.expectHeroLost );
        if ( c.expectHeroLost ) {
            EXPECT_EQ( hero.GetKillerColor(), Color::BLUE );
        }
        // Both rows with a guest are won by the attacker, so the guest is lost in each, also where
        // the town itself holds.
        if ( guest != nullptr ) {
            EXPECT_TRUE( guest->isFreeman() );
            EXPECT_EQ( guest->GetKillerColor(), Color::RED );
        }
        // Every case starts from a new world in which Red owns no town, so the count is 1 only
        // when this town was taken.
        EXPECT_EQ( red().GetCastles().size(), c.expectedOwner == Color::RED ? 1U : 0U );
    }
}

// Two heroes of the same kingdom meet, and the stronger troops must end up with the one whose
// stats are better. On equal stats it is the hero who was standing there, not the one who came.
TEST_F( ComputerVisit, TheHeroWithTheBetterStatsGathersTheArmyAtAMeeting )
{
    struct Case
    {
        const char * name;
        int visitorSkills;
        int standingSkills;
        bool visitorGathers;
    };
    const Case cases[] = {
        { "the visitor knows more", 3, 2, true },
        { "the hero met knows more", 2, 3, false },
        { "equal stats favour the hero met", 2, 2, false },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        buildWorld( kit::WorldBuilder( 6, 6 ) );
        kit::HeroStub & visitor = computerHero( heroIndex, 1 );
        kit::HeroStub & standing = computerHero( siteIndex, 2 );
        // All four stats get the same number, so the comparison comes out the same whichever of
        // them the game weighs.
        visitor.setPrimary( c.visitorSkills, c.visitorSkills, c.visitorSkills, c.visitorSkills );
        standing.setPrimary( c.standingSkills, c.standingSkills, c.standingSkills, c.standingSkills );
        visitor.army.JoinTroop( Monster( Monster::PEASANT ), 30, false );
        visitor.army.JoinTroop( Monster( Monster::GOBLIN ), 5, false );
        standing.army.JoinTroop( Monster( Monster::BLACK_DRAGON ), 2, false );
        // The two heroes hold four kinds of creature between them, which fit into the five slots
        // of one army, so lack of room does not limit the exchange.
        standing.army.JoinTroop( Monster( Monster::ARCHER ), 4, false );

        visit( visitor );

        EXPECT_TRUE( visitor.hasMetWithHero( standing.GetID() ) );
        EXPECT_TRUE( standing.hasMetWithHero( visitor.GetID() ) );
        kit::HeroStub & gatherer = c.visitorGathers ? visitor : standing;
        kit::HeroStub & giver = c.visitorGathers ? standing : visitor;
        // The dragons start with the standing hero. They have to change sides in the first row and
        // stay where they are in the other two.
        EXPECT_EQ( gatherer.army.GetCountMonsters( Monster( Monster::BLACK_DRAGON ) ), 2U );
        // The giver keeps one troop to stand with.
        EXPECT_GE( giver.army.GetCount(), 1U );
        EXPECT_GT( gatherer.army.GetStrength(), giver.army.GetStrength() );
        EXPECT_TRUE( battleTiles().empty() );
    }
}

// Asks the selection function directly first, then visits an arena on the map with the any-skill
// option on and off.
TEST_F( ComputerVisit, AnArenaTeachesWhatTheRaceNeedsMostOrAtRandom )
{
    struct Case
    {
        const char * name;
        int race;
        // Attack, defense, power, knowledge.
        int skills[4];
        int expected;
    };
    // The rows show each race's order of needs. A knight with nothing takes defense; at defense 5
    // and attack 4 he takes attack; with both at 5 he takes knowledge at 0 and, once it is 3,
    // power at 2.
    const Case cases[] = {
        { "knight short of defense", Race::KNIGHT, { 0, 0, 0, 0 }, Skill::Primary::DEFENSE },
        { "knight short of attack", Race::KNIGHT, { 4, 5, 0, 0 }, Skill::Primary::ATTACK },
        { "knight short of knowledge", Race::KNIGHT, { 5, 5, 0, 2 }, Skill::Primary::KNOWLEDGE },
        { "knight short of power", Race::KNIGHT, { 5, 5, 2, 3 }, Skill::Primary::POWER },
        { "barbarian short of attack", Race::BARBARIAN, { 0, 0, 0, 0 }, Skill::Primary::ATTACK },
        { "barbarian short of power", Race::BARBARIAN, { 5, 5, 2, 2 }, Skill::Primary::POWER },
        { "sorceress short of knowledge", Race::SORCERESS, { 0, 0, 0, 0 }, Skill::Primary::KNOWLEDGE },
        { "wizard short of power", Race::WIZARD, { 0, 0, 4, 5 }, Skill::Primary::POWER },
        { "wizard short of attack", Race::WIZARD, { 2, 3, 5, 5 }, Skill::Primary::ATTACK },
        { "warlock short of power", Race::WARLOCK, { 0, 0, 0, 0 }, Skill::Primary::POWER },
        { "necromancer short of defense", Race::NECROMANCER, { 3, 2, 5, 5 }, Skill::Primary::DEFENSE },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        // The choice depends on the hero's race and stats, so no world or arena is needed for this
        // part.
        kit::HeroStub hero( c.race );
        hero.setPrimary( c.skills[0], c.skills[1], c.skills[2], c.skills[3] );
        EXPECT_EQ( AI::AISelectPrimarySkill( hero ), c.expected );
    }

    // A hero that lacks nothing, or of no race of the table, gets a uniform draw.
    for ( const int race : { Race::KNIGHT, Race::NONE } ) {
        kit::HeroStub hero( race );
        // High enough that no need in the table applies, which leaves the knight to the random
        // draw as well.
        hero.setPrimary( 9, 9, 9, 9 );
        for ( const uint32_t skill : { 1U, 2U, 3U, 4U } ) {
            // The draw from 1 to 4 is itself the number of the skill, so each of the four results
            // can be forced and compared directly.
            seedSoThatFirstDrawIs( [] { return Rand::Get( 1, 4 ); }, skill );
            EXPECT_EQ( AI::AISelectPrimarySkill( hero ), static_cast<int>( skill ) ) << race;
        }
    }

    // On the map: with any skill allowed the arena teaches the need; otherwise power comes
    // on a 3 of three, and a second draw picks defense (0) or attack (1).
    Settings::Get().ExtSetModes( Settings::HEROES_ARENA_ANY_SKILLS );
    {
        kit::HeroStub & hero = stage( MP2::OBJ_ARENA, 0, 0 );
        // Knowledge is the only stat left low, so it is the need the arena must meet: 2 becomes 3.
        hero.setPrimary( 5, 5, 5, 2 );
        visit( hero );
        EXPECT_EQ( hero.knowledge, 3 );
        EXPECT_TRUE( hero.isObjectTypeVisited( MP2::OBJ_ARENA, Visit::LOCAL ) );
        visit( hero );
        EXPECT_EQ( hero.knowledge, 3 ) << "an arena teaches a hero once";
    }
    // The cases below depend on the rule without the option, so it has to be off before they run.
    Settings::Get().ExtResetModes( Settings::HEROES_ARENA_ANY_SKILLS );

    struct DrawCase
    {
        uint32_t first;
        uint32_t second;
        int expected;
    };
    // The first row has no second draw, and its 0 is only a filler. The other two show that both 1
    // and 2 lead to the second draw, which then decides between defense and attack.
    for ( const DrawCase & d : { DrawCase{ 3, 0, Skill::Primary::POWER }, DrawCase{ 1, 0, Skill::Primary::DEFENSE },
                                 DrawCase{ 2, 1, Skill::Primary::ATTACK } } ) {
        kit::HeroStub & hero = stage( MP2::OBJ_ARENA, 0, 0 );
        hero.setPrimary( 0, 0, 0, 0 );
        // The probe here answers yes or no: it returns 1 when the whole sequence matches the row,
        // so 1 is the wanted value and not a number the arena draws.
        seedSoThatFirstDrawIs(
            [&d] {
                const uint32_t first = Rand::Get( 1, 3 );
                if ( first != d.first ) {
                    return 0U;
                }
                // When the first draw is 3, the left side is already true and no second number is
                // drawn, just as in the visit. The choice between 1 and 0 applies to the whole
                // condition.
                return d.first == 3 || Rand::Get( 0, 1 ) == d.second ? 1U : 0U;
            },
            1 );
        visit( hero );
        // Exactly one stat rises from 0 to 1. Knowledge stays 0 in every row, since this rule has
        // no draw that leads to it.
        EXPECT_EQ( std::vector<int>( { hero.attack, hero.defense, hero.power, hero.knowledge } ),
                   std::vector<int>( { d.expected == Skill::Primary::ATTACK ? 1 : 0, d.expected == Skill::Primary::DEFENSE ? 1 : 0,
                                       d.expected == Skill::Primary::POWER ? 1 : 0, 0 } ) )
            << d.first << " " << d.second;
    }
}

// Calls the loss effect directly with the draw fixed and compares every stack, so the untouched
// ones are checked along with the weakest.
TEST_F( ComputerVisit, AWhirlpoolTakesHalfOfTheWeakestTroopOneTimeInThreeCountedIn64Bits )
{
    struct Stack
    {
        int monster;
        uint32_t count;
    };
    struct Case
    {
        const char * name;
        std::vector<Stack> army;
        uint32_t draw;
        std::vector<Stack> expected;
    };
    // Five huge stacks leave no slot free, and the peasants, of one hit point each, are the
    // weakest: half of 2^31 - 1 hit points is not what a 32-bit product with the percentage gives.
    const uint32_t huge = 0x7FFFFFFF;
    const std::vector<Stack> fullArmy = {
        { Monster::PEASANT, huge }, { Monster::GOBLIN, huge }, { Monster::ARCHER, huge }, { Monster::ORC, huge }, { Monster::ZOMBIE, huge }
    };
    std::vector<Stack> fullArmyAfter = fullArmy;
    // Halving rounds down: 2147483647 / 2 is 1073741823, so 1073741824 peasants remain. In 32
    // bits, 2147483647 * 50 would wrap to 4294967246, and a hundredth of that is a loss of only
    // 42949672.
    fullArmyAfter[0].count = huge - huge / 2;
    // Only a draw of 1 costs troops. The single creature is given that same draw, so it is spared
    // by the rule for lone creatures and not by luck.
    const Case cases[] = {
        { "a huge weakest stack loses half", fullArmy, 1, fullArmyAfter },
        { "two draws in three spare the army", fullArmy, 2, fullArmy },
        { "three of three spares it too", fullArmy, 3, fullArmy },
        { "a single creature is never touched", { { Monster::PEASANT, 1 } }, 1, { { Monster::PEASANT, 1 } } },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::HeroStub hero;
        for ( const Stack & stack : c.army ) {
            // Fatal on failure, because an army that lacks a stack could have a different weakest
            // troop or a free slot, and the result would mean something else.
            ASSERT_TRUE( hero.army.JoinTroop( Monster( stack.monster ), stack.count, true ) );
        }
        seedSoThatFirstDrawIs( [] { return Rand::Get( 1, 3 ); }, c.draw );

        AI::AIWhirlpoolTroopLoseEffect( hero );

        for ( const Stack & stack : c.expected ) {
            EXPECT_EQ( hero.army.GetCountMonsters( Monster( stack.monster ) ), stack.count ) << stack.monster;
        }
    }
}

// A ship with one peasant goes back and forth between two whirlpools while the seed changes on
// each trip.
TEST_F( ComputerVisit, AWhirlpoolCarriesTheShipAndNeverDrownsALoneCreature )
{
    kit::WorldBuilder builder( townWidth, townWidth, kit::groundWater );
    builder.object( 10, MP2::OBJ_WHIRLPOOL ).spriteByTileset( 10, 0xE4, 0, 7 );
    builder.object( 50, MP2::OBJ_WHIRLPOOL ).spriteByTileset( 50, 0xE4, 0, 8 );
    buildWorld( builder );
    // The links between whirlpools are worked out from the finished map, so this has to follow
    // buildWorld() and come before any lookup or visit.
    world.ComputeTeleportGroups();
    // With a single exit the destination is certain whatever is drawn, so the loop can vary the
    // seeds and still know where the hero arrives.
    ASSERT_EQ( world.GetWhirlpoolEndPoints( 10 ), MapsIndexes{ 50 } );

    kit::HeroStub & hero = computerHero( 10, 1 );
    // Makes the hero sail, as the whole map is water.
    hero.SetShipMaster( true );
    hero.army.JoinTroop( Monster( Monster::PEASANT ), 1, false );
    // Every trip draws again; none of them may cost the lone peasant.
    for ( uint32_t trip = 0; trip < 12; ++trip ) {
        Rand::CurrentThreadRandomDevice().seed( trip );
        // Read before the visit, which moves the hero. The trips alternate 10 to 50 and 50 to 10,
        // and each starts on the tile where the last one ended.
        const int32_t from = hero.GetIndex();
        visit( hero, from );
        EXPECT_EQ( hero.GetIndex(), from == 10 ? 50 : 10 ) << trip;
        EXPECT_EQ( hero.army.GetCountMonsters( Monster( Monster::PEASANT ) ), 1U ) << trip;
    }
}

// Boards a boat, checks what that costs and what it marks, then lands on the starting tile on a
// new day.
TEST_F( ComputerVisit, BoardingAndLandingSpendTheDayAndLeaveTheBoatBehind )
{
    kit::WorldBuilder builder( townWidth, townWidth );
    for ( const int32_t index : { 10, 11, 12 } ) {
        builder.ground( index, kit::groundWater );
    }
    builder.object( 10, MP2::OBJ_BOAT );
    // Beaches: the hero's tile and one more within four tiles, and one farther away.
    for ( const int32_t index : { 9, 13, 15 } ) {
        // Tiles 8 to 15 form one row. Beach 13 is four tiles from the hero's tile 9 and three from
        // the boat at 10, while 15 is six and five away, so it is out of reach from either.
        builder.object( index, MP2::OBJ_COAST );
    }
    buildWorld( builder );

    kit::HeroStub & hero = computerHero( 9, 1 );
    hero.army.JoinTroop( Monster( Monster::PEASANT ), 10, false );
    // Gives the hero movement to lose; the assertion makes sure that the 0 checked afterwards was
    // caused by boarding.
    hero.ActionNewDay();
    ASSERT_GT( hero.GetMovePoints(), 0U );
    // Taken while the hero is still ashore, since afterwards he stands on water and his own tile
    // no longer tells which land he left.
    const uint32_t landRegion = world.GetTiles( 9 ).GetRegion();

    visit( hero, 10 );
    EXPECT_EQ( hero.GetIndex(), 10 );
    EXPECT_TRUE( hero.isShipMaster() );
    EXPECT_EQ( hero.GetMovePoints(), 0U );
    EXPECT_EQ( hero.lastGroundRegion(), landRegion );
    // The boat is now the hero's ship, so no boat object may remain under him on the tile.
    EXPECT_EQ( hero.GetMapsObject(), MP2::OBJ_NONE );
    EXPECT_FALSE( hero.GetPath().isValid() );
    // The beaches near where the hero boarded are spent as landing places from there.
    EXPECT_TRUE( hero.isVisited( world.GetTiles( 9 ), Visit::LOCAL ) );
    EXPECT_TRUE( hero.isVisited( world.GetTiles( 13 ), Visit::LOCAL ) );
    EXPECT_FALSE( hero.isVisited( world.GetTiles( 15 ), Visit::LOCAL ) );

    // Landing back on the first tile leaves the boat where the hero was, facing west.
    hero.ActionNewDay();
    // Boarding used up the first day, so without the new day the landing check for 0 points would
    // prove nothing.
    ASSERT_GT( hero.GetMovePoints(), 0U );
    visit( hero, 9 );
    EXPECT_EQ( hero.GetIndex(), 9 );
    EXPECT_FALSE( hero.isShipMaster() );
    EXPECT_EQ( hero.GetMovePoints(), 0U );
    EXPECT_EQ( world.GetTiles( 10 ).GetObject(), MP2::OBJ_BOAT );
    // Going from tile 10 to tile 9 is one column to the left, and the boat left behind keeps that
    // direction.
    EXPECT_EQ( world.GetTiles( 10 ).getBoatDirection(), Direction::LEFT );
    // The check returns a list of broken rules. Comparing it with an empty list makes a failure
    // print each of them.
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
}

// Puts the hero on one of two stones and expects him on the other, with no path left over from
// before the jump.
TEST_F( ComputerVisit, StoneLithsCarryTheHeroToTheOtherOfItsKind )
{
    kit::WorldBuilder builder( townWidth, townWidth );
    // Both stones share the same sprite numbers, 0x40 and 3, which makes them one kind. As the
    // only two on the map, each has the other as its one exit.
    builder.object( 20, MP2::OBJ_STONE_LITHS ).spriteByTileset( 20, 0x40, 3, 5 );
    builder.object( 40, MP2::OBJ_STONE_LITHS ).spriteByTileset( 40, 0x40, 3, 6 );
    buildWorld( builder );
    // Must run on the finished map and before the visit, since it builds the groups that the jump
    // looks up.
    world.ComputeTeleportGroups();

    kit::HeroStub & hero = computerHero( 20, 1 );
    hero.army.JoinTroop( Monster( Monster::PEASANT ), 10, false );
    // The index is the tile the hero already stands on, so the visit starts from the stone itself
    // with no step before it.
    visit( hero, 20 );
    EXPECT_EQ( hero.GetIndex(), 40 );
    EXPECT_FALSE( hero.GetPath().isValid() );
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
}
