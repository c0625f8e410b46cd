/*
 * Runs battles up to a chosen unit's turn to check which commands the AI plans there, and calls
 * its smaller choice functions directly with hand-made input. For a whole turn, a probe tied to
 * the unit's id is set up before the arena's Turns() runs; its callback collects the plan, which
 * is compared once Turns() has returned. Commands are compared as lists of integers from
 * probe::shape, which begin with the command type and hold the attacked unit's id or the
 * destination cell at index 2. Some cases differ only in the order of equal candidates, because
 * tie-breaking is part of what is checked.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ai.h"
#include "ai_battle_planner.h"
#include "ai_battle_probe.h"
#include "army.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_troop.h"
#include "color.h"
#include "kit_battle.h"
#include "monster.h"
#include "rand.h"

namespace {
    // The planner's whole answer for the unit at its turn, and the unit's id.
    struct Turn
    {
        // Filled by BattleTurn inside the probe's callback; stays empty if the unit never gets its
        // turn.
        Battle::Actions actions;
        // Signed, unlike the unit's own id, so that it can stand in the int32_t lists the command
        // shapes are compared with.
        int32_t uid{ 0 };
    };

    // Plays the battle until the probe catches the unit at its turn, lets a new AI::Normal plan
    // there and returns the plan. The unit must belong to this battle, since the probe recognises
    // it by its id.
    Turn planTurn( kit::TestBattle & battle, const Battle::Unit & unit )
    {
        Turn turn;
        turn.uid = static_cast<int32_t>( unit.GetUID() );
        // The probe is not handed to the battle, so it has to exist before Turns() is called. The
        // callback writes into the local turn by reference, which is sound because it fires while
        // this function is still running.
        probe::TurnProbe probe( unit.GetUID(), [&turn]( Battle::Arena & arena, const Battle::Unit & acting ) {
            AI::Normal ai;
            ai.BattleTurn( arena, acting, turn.actions );
        } );
        battle.arena().Turns();
        // Without this check a unit that never came to its turn would look like one whose plan is
        // empty. EXPECT is used because the ASSERT macros return without a value and cannot stand
        // in a function that returns one.
        EXPECT_TRUE( probe.looked );
        return turn;
    }

    // Gives the first command of the type, or null when the plan has none. The pointer leads into
    // the caller's own list, so it holds only while that list lives and is not changed.
    const Battle::Command * findCommand( const Battle::Actions & actions, const Battle::CommandType type )
    {
        const auto it =
            std::find_if( actions.begin(), actions.end(), [type]( const Battle::Command & command ) { return command.GetType() == type; } );
        return it == actions.end() ? nullptr : &*it;
    }

    // The two computer heroes of a battle. Tests declare this ahead of the battle, so the heroes
    // are destroyed after it and never leave it with a dangling commander.
    struct Commanders
    {
        probe::ComputerHero attacker{ Color::BLUE };
        probe::ComputerHero defender{ Color::RED };
    };
} // namespace

// The gap between 5 and 5.0005 is 0.0005, so the primaries tie and 3 against 2 decides for the
// candidate. Between 5 and 5.002 it is 0.002, so the lower primary loses even with a secondary of
// 9 against 1.
TEST( BattlePlannerMoves, ValueHasImproved )
{
    struct Case
    {
        double primary;
        double bestPrimary;
        double secondary;
        double bestSecondary;
        // A full tie, as in 5, 5, 2, 2, is no improvement: a search that replaces its best only on
        // improvement therefore keeps the earlier candidate.
        bool improved;
    };
    // Primaries within 0.001 of each other are equal, and the secondary decides.
    const Case cases[] = {
        { 5, 5.0005, 3, 2, true }, { 5, 6, 9, 1, false }, { 6, 5, 0, 9, true }, { 5, 5, 2, 2, false }, { 5, 5.002, 9, 1, false }
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( AI::ValueHasImproved( c.primary, c.bestPrimary, c.secondary, c.bestSecondary ), c.improved )
            << c.primary << " " << c.bestPrimary << " " << c.secondary << " " << c.bestSecondary;
    }
}

// Sets the worst values against the best, -1000 against 1000, and tries both directions, so the
// flag must outrank the position value as well as the attack value. The later outcome leaves
// canAttackNow at its default, which has to be false for this to work.
TEST( BattlePlannerMoves, AnOutcomeThatCanAttackNowAlwaysWins )
{
    AI::MeleeAttackOutcome now;
    now.canAttackNow = true;
    now.positionValue = -1000;
    now.attackValue = -1000;
    AI::MeleeAttackOutcome later;
    later.positionValue = 1000;
    later.attackValue = 1000;
    EXPECT_TRUE( AI::IsOutcomeImproved( now, later ) );
    EXPECT_FALSE( AI::IsOutcomeImproved( later, now ) );

    // With the flag and the position value equal, one point of attack value, 1001 against 1000, is
    // enough. An outcome compared with itself is not improved, which is what lets the first of
    // equal cells survive a search.
    AI::MeleeAttackOutcome better = later;
    better.attackValue = 1001;
    EXPECT_TRUE( AI::IsOutcomeImproved( better, later ) );
    EXPECT_FALSE( AI::IsOutcomeImproved( later, later ) );
}

TEST( BattlePlannerMoves, AShooterInContactStrikesOnlyAboveItsBar )
{
    // Five archers next to twenty swordsmen lose more than they deal. With paladins behind
    // them the side is the stronger and the bar is 0: they withdraw. Alone they are
    // outmatched and the bar drops to minus the worst blow they may take: they strike.
    struct Case
    {
        const char * name;
        bool paladins;
        // The type expected at the front of the plan; END_TURN closes it in both cases.
        Battle::CommandType first;
    };
    const Case cases[] = { { "stronger side", true, Battle::CommandType::MOVE }, { "outmatched", false, Battle::CommandType::ATTACK } };
    for ( const Case & c : cases ) {
        Commanders commanders;
        kit::BattleBuilder builder;
        builder.attackerCommander( commanders.attacker ).defenderCommander( commanders.defender ).attacker( Monster::ARCHER, 5, 25 );
        // The archers are added before the paladins, so they are attacker 0 whether or not the
        // paladins join.
        if ( c.paladins ) {
            builder.attacker( Monster::PALADIN, 50, 78 );
        }
        builder.defender( Monster::SWORDSMAN, 20, 26 );
        auto battle = builder.build();
        const Battle::Unit & archers = battle->attacker( 0 );

        const Turn turn = planTurn( *battle, archers );
        // Stops here on an empty plan, because front() and back() on an empty vector are
        // undefined.
        ASSERT_FALSE( turn.actions.empty() ) << c.name;
        EXPECT_EQ( turn.actions.front().GetType(), c.first ) << c.name;
        EXPECT_EQ( turn.actions.back().GetType(), Battle::CommandType::END_TURN ) << c.name;
        if ( c.first == Battle::CommandType::ATTACK ) {
            // A blow in contact names the swordsmen's cell, 26, after the target's id. The shot in
            // the next test has -1 in that place, so this comparison also tells a melee strike
            // from a shot.
            EXPECT_EQ(
                probe::shape( turn.actions.front() ),
                ( std::vector<int32_t>{ probe::ATTACK, turn.uid, static_cast<int32_t>( battle->defender( 0 ).GetUID() ), 26, -1 } ) );
        }
        else {
            // Away from the swordsmen, to a cell next to no enemy.
            const std::vector<int32_t> move = probe::shape( turn.actions.front() );
            // The swordsmen are the sole enemy stack, so the distance to their cell is enough: 1
            // would be a neighbouring cell, still in contact.
            EXPECT_GT( Battle::Board::GetDistance( move[2], 26 ), 1u ) << c.name;
        }
    }
}

TEST( BattlePlannerMoves, AFreeShooterShootsTheBestTarget )
{
    Commanders commanders;
    auto battle = kit::BattleBuilder()
                      .attackerCommander( commanders.attacker )
                      .defenderCommander( commanders.defender )
                      .attacker( Monster::ARCHER, 10, 22 )
                      .defender( Monster::PEASANT, 1, 32 )
                      .defender( Monster::OGRE, 10, 76 )
                      .build();
    const Battle::Unit & archers = battle->attacker( 0 );
    const Battle::Unit & peasant = battle->defender( 0 );
    const Battle::Unit & ogres = battle->defender( 1 );
    // With equal scores the expected target would depend on the tie rule and the test would no
    // longer show that the larger score is chosen.
    ASSERT_NE( archers.GetScoreQuality( ogres ), archers.GetScoreQuality( peasant ) );
    // Ties would keep the first; here the values differ and the larger wins.
    const Battle::Unit & best = archers.GetScoreQuality( ogres ) > archers.GetScoreQuality( peasant ) ? ogres : peasant;

    const Turn turn = planTurn( *battle, archers );
    // Compares the whole plan, so an extra command such as a MOVE before the shot fails the test
    // too.
    EXPECT_EQ( probe::shapes( turn.actions ),
               ( std::vector<std::vector<int32_t>>{ { probe::ATTACK, turn.uid, static_cast<int32_t>( best.GetUID() ), -1, 0 },
                                                    { probe::END_TURN, turn.uid } } ) );
}

TEST( BattlePlannerMoves, TheCloudAttackCountsTheUnitsAroundTheTarget )
{
    // Two equal zombie stacks: the lich prefers the second when another enemy stands next
    // to it, and the first when one of its own units does.
    struct Case
    {
        const char * name;
        bool ownNeighbour;
        // Index in the order the defenders are added: 0 is the stack on cell 27, 1 the one on cell
        // 71. The peasants, when they are defenders, come third and are never the expected target.
        size_t target;
    };
    const Case cases[] = { { "enemy neighbour", false, 1 }, { "own neighbour", true, 0 } };
    for ( const Case & c : cases ) {
        Commanders commanders;
        kit::BattleBuilder builder;
        builder.attackerCommander( commanders.attacker ).defenderCommander( commanders.defender ).attacker( Monster::LICH, 10, 0 );
        builder.defender( Monster::ZOMBIE, 10, 27 ).defender( Monster::ZOMBIE, 10, 71 );
        // The same 30 peasants stand on cell 72, beside the zombies on 71, in both cases. Nothing
        // but their side changes, so a different target can come only from how the neighbour is
        // counted.
        if ( c.ownNeighbour ) {
            builder.attacker( Monster::PEASANT, 30, 72 );
        }
        else {
            builder.defender( Monster::PEASANT, 30, 72 );
        }
        auto battle = builder.build();
        const Battle::Unit & lich = battle->attacker( 0 );

        const Turn turn = planTurn( *battle, lich );
        const Battle::Command * attack = findCommand( turn.actions, Battle::CommandType::ATTACK );
        // The attack is dereferenced next, so a plan without one has to end the test here.
        ASSERT_NE( attack, nullptr ) << c.name;
        EXPECT_EQ( probe::shape( *attack )[2], static_cast<int32_t>( battle->defender( c.target ).GetUID() ) ) << c.name;
    }
}

TEST( BattlePlannerMoves, AnAttackerFarFromTheEnemyWalksTowardsIt )
{
    Commanders commanders;
    auto battle = kit::BattleBuilder()
                      .attackerCommander( commanders.attacker )
                      .defenderCommander( commanders.defender )
                      .attacker( Monster::SWORDSMAN, 10, 44 )
                      .defender( Monster::GOBLIN, 10, 54 )
                      .build();
    const Battle::Unit & swordsmen = battle->attacker( 0 );
    const Turn turn = planTurn( *battle, swordsmen );
    // Exactly one move and the end of the turn: the goblins, ten cells away in the same row, are
    // out of reach, so an attack in the plan would be wrong.
    ASSERT_EQ( probe::types( turn.actions ), ( std::vector<int32_t>{ probe::MOVE, probe::END_TURN } ) );
    const int32_t cell = probe::shape( turn.actions.front() )[2];
    // Closer than the ten cells at the start, and no farther from the start than the unit's speed
    // allows. The first bound fails a step sideways or back, the second a move that is too long.
    EXPECT_LT( Battle::Board::GetDistance( cell, 54 ), Battle::Board::GetDistance( 44, 54 ) );
    EXPECT_LE( Battle::Board::GetDistance( cell, 44 ), swordsmen.GetSpeed( false, true ) );
}

TEST( BattlePlannerMoves, BesiegersWithNothingToReachWalkToTheWall )
{
    Commanders commanders;
    // The siege is used with its default settings; the test relies on them to keep the pikemen
    // behind the wall out of the swordsmen's reach.
    kit::SiegeSpec siege;
    auto battle = kit::BattleBuilder()
                      .attackerCommander( commanders.attacker )
                      .defenderCommander( commanders.defender )
                      .attacker( Monster::SWORDSMAN, 10, 45 )
                      .defender( Monster::PIKEMAN, 10, 42 )
                      .siege( siege )
                      .build();
    const Battle::Unit & swordsmen = battle->attacker( 0 );

    const Turn turn = planTurn( *battle, swordsmen );
    ASSERT_EQ( probe::types( turn.actions ), ( std::vector<int32_t>{ probe::MOVE, probe::END_TURN } ) );
    // Towards the foot of the wall: nearer to one of its cells than where it stood.
    const int32_t cell = probe::shape( turn.actions.front() )[2];
    // Start values for two separate minima: the wall cell nearest to the old position need not be
    // the one nearest to the new. Were the list of wall cells empty, both would stay 99 and the
    // check below would fail instead of passing unnoticed.
    uint32_t before = 99;
    uint32_t after = 99;
    for ( const int32_t wall : AI::underWallsIndicies ) {
        before = std::min( before, Battle::Board::GetDistance( 45, wall ) );
        after = std::min( after, Battle::Board::GetDistance( cell, wall ) );
    }
    EXPECT_LT( after, before );
}

TEST( BattlePlannerMoves, ADefenderStaysInItsHalfAndGuardsItsShooters )
{
    // The defending side holds archers; the enemy walkers stand on the far side. A guard
    // never strikes out of its half, but it strikes the enemy that engages its archers.
    struct Case
    {
        const char * name;
        // Cell 45 is on the goblins' own side of the field, cell 53 is right beside the archers on
        // 54.
        int32_t enemyCell;
        bool strikes;
    };
    const Case cases[] = { { "enemy far away", 45, false }, { "enemy at the archers", 53, true } };
    for ( const Case & c : cases ) {
        Commanders commanders;
        auto battle = kit::BattleBuilder()
                          .attackerCommander( commanders.attacker )
                          .defenderCommander( commanders.defender )
                          .attacker( Monster::GOBLIN, 40, c.enemyCell )
                          .defender( Monster::ARCHER, 20, 54 )
                          .defender( Monster::SWORDSMAN, 10, 75 )
                          .build();
        const Battle::Unit & swordsmen = battle->defender( 1 );
        // A separate planner confirms that this setup does lead to defensive tactics. Otherwise
        // the first case could pass merely because the goblins are out of reach, without the
        // guarding rule being at work.
        AI::BattlePlanner planner;
        planner.analyzeBattleState( battle->arena(), swordsmen );
        ASSERT_TRUE( planner.defensiveTactics() ) << c.name;

        const Turn turn = planTurn( *battle, swordsmen );
        const Battle::Command * attack = findCommand( turn.actions, Battle::CommandType::ATTACK );
        // Checked in both directions: an attack on the far goblins fails the test just as a
        // missing attack on the near ones does.
        EXPECT_EQ( attack != nullptr, c.strikes ) << c.name;
        if ( attack != nullptr ) {
            EXPECT_EQ( probe::shape( *attack )[2], static_cast<int32_t>( battle->attacker( 0 ).GetUID() ) ) << c.name;
        }
        // The guard may also stay where it is, so the limit applies only when a MOVE was planned.
        // Its destination may then lie at most 5 from the origin side.
        if ( const Battle::Command * move = findCommand( turn.actions, Battle::CommandType::MOVE ); move != nullptr ) {
            EXPECT_LE( Battle::Board::DistanceFromOriginX( probe::shape( *move )[2], true ), 5 ) << c.name;
        }
    }
}

// The unit's own peasants stand two cells away on 46, the goblins eight away on 52. Expecting
// attacker 1 as the target therefore shows that distance counts and allegiance does not.
TEST( BattlePlannerMoves, ABerserkUnitAttacksTheNearestUnitOfEitherSide )
{
    Commanders commanders;
    auto battle = kit::BattleBuilder()
                      .attackerCommander( commanders.attacker )
                      .defenderCommander( commanders.defender )
                      .attacker( Monster::SWORDSMAN, 10, 44 )
                      .attacker( Monster::PEASANT, 10, 46 )
                      .defender( Monster::GOBLIN, 10, 52 )
                      .build();
    Battle::Unit & swordsmen = battle->attacker( 0 );
    // Has to be set before planTurn, since the unit's turn is planned while the battle runs inside
    // it.
    swordsmen.SetModes( Battle::SPELL_BERSERKER );

    const Turn turn = planTurn( *battle, swordsmen );
    const Battle::Command * attack = findCommand( turn.actions, Battle::CommandType::ATTACK );
    ASSERT_NE( attack, nullptr );
    EXPECT_EQ( probe::shape( *attack )[2], static_cast<int32_t>( battle->attacker( 1 ).GetUID() ) );
    EXPECT_EQ( turn.actions.back().GetType(), Battle::CommandType::END_TURN );
}

TEST( BattlePlannerMoves, BattleOrderByTheNumberOfArchers )
{
    struct Case
    {
        const char * name;
        // Monster ids by starting slot, with 0 for an empty slot. There may be at most five, the
        // number of slots read back below.
        std::vector<int> troops;
        // The ids expected in slots 0 to 4 after the reordering. The counts are not compared.
        std::vector<int> slots;
    };
    // Strength grows with the count: the later of two equal monsters is the stronger.
    const Case cases[] = {
        // The fastest, the wolves, in the middle, the slowest, the peasants, in slot 4.
        { "no archers",
          { Monster::PEASANT, Monster::SWORDSMAN, Monster::GRIFFIN, Monster::GOBLIN, Monster::WOLF },
          { Monster::GOBLIN, Monster::GRIFFIN, Monster::WOLF, Monster::SWORDSMAN, Monster::PEASANT } },
        { "two archers",
          { Monster::ARCHER, Monster::PEASANT, Monster::ORC, Monster::SWORDSMAN, Monster::GRIFFIN },
          { Monster::ORC, Monster::SWORDSMAN, Monster::GRIFFIN, Monster::PEASANT, Monster::ARCHER } },
        { "five archers",
          { Monster::ARCHER, Monster::ORC, Monster::ELF, Monster::DRUID, Monster::CENTAUR },
          { Monster::DRUID, Monster::CENTAUR, Monster::ORC, Monster::ARCHER, Monster::ELF } },
        { "an empty army", { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 } },
    };
    for ( const Case & c : cases ) {
        Army army;
        for ( size_t slot = 0; slot < c.troops.size(); ++slot ) {
            if ( c.troops[slot] != 0 ) {
                // Slot 0 gets 10 monsters, slot 4 gets 50. Distinct counts keep stacks of equal
                // monsters from being equal in strength.
                army.GetTroop( slot )->Set( Monster( c.troops[slot] ), static_cast<uint32_t>( 10 * ( slot + 1 ) ) );
            }
        }
        AI::OptimizeTroopsOrder( army );
        std::vector<int> slots;
        for ( size_t slot = 0; slot < 5; ++slot ) {
            // An invalid troop is recorded as 0, the same value the cases use for an empty slot,
            // so the empty army can be compared like the others.
            slots.push_back( army.GetTroop( slot )->isValid() ? army.GetTroop( slot )->GetID() : 0 );
        }
        EXPECT_EQ( slots, c.slots ) << c.name;
    }
}

TEST( BattlePlannerMoves, AFasterMeleeEnemyCountsAsTwentyCellsFartherAway )
{
    // Peasants at their edge, the enemy's Wolves eight cells away and its Peasants eleven,
    // both out of reach: the Wolves are the nearer prey by three cells, which twenty more
    // outweigh. A unit's speed counts only until it has moved in the round, and the Wolves,
    // faster, move first: only when they wait are they still faster when the Peasants
    // plan, and only then do the Peasants go for the other stack.
    struct Case
    {
        const char * name;
        bool wolvesWait;
        bool towardsWolves;
    };
    const Case cases[] = { { "the Wolves wait: faster, 20 cells farther", true, false },
                           { "the Wolves have moved: no faster than anyone", false, true } };
    constexpr int32_t start = 44;
    constexpr int32_t wolvesCell = 52;
    constexpr int32_t peasantsCell = 9;
    // Collects the destination of each case for the comparison after the loop.
    std::vector<int32_t> cells;
    for ( const Case & c : cases ) {
        Commanders commanders;
        auto battle = kit::BattleBuilder()
                          .attackerCommander( commanders.attacker )
                          .defenderCommander( commanders.defender )
                          .attacker( Monster::PEASANT, 10, start )
                          .defender( Monster::WOLF, 5, wolvesCell )
                          .defender( Monster::PEASANT, 10, peasantsCell )
                          .build();
        const Battle::Unit & peasants = battle->attacker( 0 );
        // Records the planner's commands in batches, one list of shapes per command, and is told
        // whether the Wolves are to wait. Like the other probe it must exist before Turns() runs.
        probe::PlannerProbe planner( peasants.GetUID(), c.wolvesWait );
        battle->arena().Turns();

        // One batch means the peasants were planned for exactly once. These are ASSERTs because
        // the lines below index into the batch, the plan and the move.
        ASSERT_EQ( planner.batches.size(), 1U ) << c.name;
        const std::vector<std::vector<int32_t>> & plan = planner.batches.front();
        ASSERT_EQ( plan.size(), 2U ) << c.name;
        ASSERT_EQ( plan.front().front(), probe::MOVE ) << c.name;
        const int32_t cell = plan.front()[2];
        const int32_t target = c.towardsWolves ? wolvesCell : peasantsCell;
        // Straight towards the prey: every step taken is a cell nearer to it.
        const uint32_t steps = Battle::Board::GetDistance( start, cell );
        // With no step taken the next check would compare the starting distance with itself and
        // hold for either target.
        EXPECT_GT( steps, 0U ) << c.name;
        // From cell 44 the Wolves are 8 away, so after three steps towards them 5 must remain. A
        // detour leaves more than that and fails.
        EXPECT_EQ( Battle::Board::GetDistance( cell, target ), Battle::Board::GetDistance( start, target ) - steps ) << c.name;
        cells.push_back( cell );
    }
    // Both entries exist here, because a failed ASSERT in the loop would already have left the
    // test. Different cells show that waiting alone changes the choice.
    EXPECT_NE( cells[0], cells[1] );
}

TEST( BattlePlannerMoves, NextTurnCellsLastThreatFreeWinsEqualThreatsKeepTheFirst )
{
    // Goblins (move range 4) on cell 60: cells within 5 steps of them are threatened.
    struct Case
    {
        const char * label;
        int enemy;
        std::vector<int32_t> cells;
        int32_t expected;
    };
    // In 58, 0, 62 the free cell 0 replaces the threatened 58, and the threatened 62 then cannot
    // replace 0. The Griffin's cells both count as free, so the last one, 62, wins, where the
    // Goblins on the same cells give the first, 58.
    const Case cases[] = {
        { "two threat-free cells: the last", Monster::GOBLIN, { 0, 10 }, 10 },
        { "threat-free before threatened", Monster::GOBLIN, { 0, 58 }, 0 },
        { "threatened before threat-free", Monster::GOBLIN, { 58, 0, 62 }, 0 },
        { "equal threats: the first", Monster::GOBLIN, { 58, 62 }, 58 },
        { "no cells", Monster::GOBLIN, {}, -1 },
        { "a flyer threatens nothing", Monster::GRIFFIN, { 58, 62 }, 62 },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder().attacker( Monster::PEASANT, 10, 44 ).defender( c.enemy, 10, 60 ).build();
        const Battle::Unit & peasants = battle->attacker( 0 );
        const Battle::Units enemies( battle->arena().GetForce2(), true );
        const Battle::Unit & enemy = *enemies.front();
        // A score of zero would make a threatened cell look the same as a free one, and the cases
        // could not tell them apart.
        ASSERT_GT( peasants.GetScoreQuality( enemy ), 0 ) << c.label;
        // Confirms the distances the cases rest on: with a move range of 4, cells 58 and 62 must
        // be within 5 of the enemy and cells 0 and 10 beyond it. A flyer is skipped because its
        // cells count as free whatever the distance.
        if ( !enemy.isFlying() ) {
            for ( const int32_t near : { 58, 62 } ) {
                ASSERT_LE( Battle::Board::GetDistance( near, 60 ), enemy.GetMoveRange() + 1 ) << c.label;
            }
            for ( const int32_t far : { 0, 10 } ) {
                ASSERT_GT( Battle::Board::GetDistance( far, 60 ), enemy.GetMoveRange() + 1 ) << c.label;
            }
        }
        // Called directly on a battle whose turns were never run, so the result depends on the
        // listed cells and the starting positions alone.
        EXPECT_EQ( AI::FindNextTurnAttackMove( c.cells, peasants, enemies ), c.expected ) << c.label;
    }
}

TEST( BattlePlannerMoves, RetreatCellsTheLeastThreatenedFreeCellTiesKeepTheEarlier )
{
    struct Case
    {
        const char * label;
        std::vector<int32_t> cells;
        // The cell given a quality, which stands for a cell next to an enemy; -1 marks none.
        int32_t markedCell;
        int32_t expected;
    };
    // Cells 58 and 62 lie two steps from the goblins on cell 60, cell 0 far away.
    const Case cases[] = {
        { "the farther cell", { 58, 0 }, -1, 0 },
        { "equal threats: the earlier", { 58, 62 }, -1, 58 },
        { "equal threats, the other order", { 62, 58 }, -1, 62 },
        { "a cell next to an enemy is no retreat", { 58, 0 }, 0, 58 },
        { "nowhere to go", { 0 }, 0, -1 },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder().attacker( Monster::PEASANT, 10, 44 ).defender( Monster::GOBLIN, 10, 60 ).build();
        // Reset comes before the mark, so that it cannot undo it.
        battle->board().Reset();
        if ( c.markedCell != -1 ) {
            battle->board().cellAt( c.markedCell )->SetQuality( 5 );
        }
        const Battle::Units enemies( battle->arena().GetForce2(), true );
        // The tie cases need both cells equally far from the goblins. Then 58, 62 gives 58 and 62,
        // 58 gives 62, so the order of the list decides and not the cell number.
        ASSERT_EQ( Battle::Board::GetDistance( 58, 60 ), Battle::Board::GetDistance( 62, 60 ) );
        EXPECT_EQ( AI::FindMoveToRetreat( c.cells, battle->attacker( 0 ), enemies ), c.expected ) << c.label;
    }
}

namespace {
    // The best cell around the target as the planner picks it, written out plainly: the cells
    // shuffled with the next seed of a standard generator, then the first of the best kept.
    AI::MeleeAttackOutcome plainBestAttackOutcome( const Battle::Arena & arena, const Battle::Unit & attacker, const Battle::Unit & target,
                                                   const uint32_t seed )
    {
        // The order of these cells settles ties, so the planner has to start from the same list
        // and shuffle it with the same seed to reach the same cell.
        Battle::Indexes around = Battle::Board::GetAroundIndexes( target );
        Rand::Generator gen( seed );
        Rand::ShuffleWithGen( around, gen );
        // The first candidate has to beat this default outcome. If no cell around the target is
        // passable, it is returned as it is.
        AI::MeleeAttackOutcome best;
        for ( const int32_t index : around ) {
            if ( !arena.hexIsPassable( index ) ) {
                continue;
            }
            AI::MeleeAttackOutcome candidate;
            candidate.fromIndex = index;
            // Going through int32_t keeps a negative quality negative even if the getter's type is
            // unsigned; a direct conversion to double would then give a huge positive value.
            candidate.positionValue = static_cast<double>( static_cast<int32_t>( Battle::Board::GetCell( index )->GetQuality() ) );
            candidate.attackValue = Battle::Board::OptimalAttackValue( attacker, target, index );
            candidate.canAttackNow = Battle::Board::CanAttackUnitFromPosition( attacker, target, index );
            if ( AI::IsOutcomeImproved( candidate, best ) ) {
                best = candidate;
            }
        }
        return best;
    }
} // namespace

// Works out the expected outcome per target with the plain search above, then asks the planner
// twice from the same starting seed, target by target and for all targets at once. Both must give
// the same outcomes and leave the generator at the same seed.
TEST( BattlePlannerMoves, TheBestCellIsTheOneTheShuffledCellsGive )
{
    // Lone enemies ringed by cells of equal worth, enemies side by side whose shared cells are
    // worth more, a unit in reach, a two-cell unit, and strikes that reach past the target.
    struct Case
    {
        const char * what;
        int attacker;
        int32_t attackerCell;
        // Monster id and cell of each enemy. Their order is also the order in which the targets
        // use up seeds.
        std::vector<std::pair<int, int32_t>> defenders;
    };
    const Case cases[] = {
        { "far from a lone enemy", Monster::SWORDSMAN, 44, { { Monster::GOBLIN, 54 } } },
        { "in reach of a line", Monster::SWORDSMAN, 46, { { Monster::GOBLIN, 38 }, { Monster::ORC, 49 }, { Monster::WOLF, 60 } } },
        { "a two-cell walker", Monster::CAVALRY, 45, { { Monster::GOBLIN, 27 }, { Monster::OGRE, 50 }, { Monster::ORC, 72 } } },
        { "a two-cell strike", Monster::GREEN_DRAGON, 34, { { Monster::GOBLIN, 48 }, { Monster::OGRE, 49 }, { Monster::TROLL, 59 } } },
        { "a strike all around", Monster::HYDRA, 45, { { Monster::GOBLIN, 47 }, { Monster::OGRE, 58 }, { Monster::TROLL, 36 } } },
    };
    for ( const Case & c : cases ) {
        Commanders commanders;
        kit::BattleBuilder builder;
        builder.attackerCommander( commanders.attacker )
            .defenderCommander( commanders.defender )
            .attacker( c.attacker, 10, c.attackerCell );
        for ( const std::pair<int, int32_t> & defender : c.defenders ) {
            builder.defender( defender.first, 10, defender.second );
        }
        auto battle = builder.build();
        const Battle::Unit & unit = battle->attacker( 0 );
        probe::TurnProbe probe( unit.GetUID(), [&]( Battle::Arena & arena, const Battle::Unit & acting ) {
            Battle::Board & board = *Battle::Arena::GetBoard();
            // The plain search and the planner both read this shared board, so passability and
            // quality have to be set for the acting unit before an outcome is computed.
            board.Reset();
            board.SetScanPassability( acting );
            board.SetPositionQuality( acting );
            Rand::DeterministicRandomGenerator & generator = arena.GetRandomGenerator();
            Battle::Units targets;
            for ( size_t i = 0; i < c.defenders.size(); ++i ) {
                targets.push_back( &battle->defender( i ) );
            }
            const auto expectSame = [&c]( const AI::MeleeAttackOutcome & outcome, const AI::MeleeAttackOutcome & expected,
                                          const size_t target, const uint32_t seed, const char * how ) {
                EXPECT_EQ( outcome.fromIndex, expected.fromIndex ) << c.what << ", " << how << ", target " << target << ", seed " << seed;
                EXPECT_EQ( outcome.canAttackNow, expected.canAttackNow )
                    << c.what << ", " << how << ", target " << target << ", seed " << seed;
                // Compared exactly, without a tolerance, so the planner's arithmetic must give the
                // very same doubles as the plain search.
                EXPECT_EQ( outcome.positionValue, expected.positionValue )
                    << c.what << ", " << how << ", target " << target << ", seed " << seed;
                EXPECT_EQ( outcome.attackValue, expected.attackValue )
                    << c.what << ", " << how << ", target " << target << ", seed " << seed;
            };
            for ( uint32_t seed = 0; seed < 80; ++seed ) {
                // Spreads the rounds far apart, so no two of them share a shuffle seed: round 1
                // starts at 7919 and its three targets use 7920, 7921 and 7922.
                const uint32_t first = seed * 7919;
                std::vector<AI::MeleeAttackOutcome> expected;
                for ( size_t i = 0; i < targets.size(); ++i ) {
                    // The generator is expected to step its seed by one before each shuffle, so
                    // target 0 gets first + 1 and not first.
                    expected.push_back( plainBestAttackOutcome( arena, acting, *targets[i], first + 1 + static_cast<uint32_t>( i ) ) );
                }

                generator.UpdateSeed( first );
                for ( size_t i = 0; i < targets.size(); ++i ) {
                    expectSame( AI::BestAttackOutcome( arena, acting, *targets[i], generator ), expected[i], i, seed, "one by one" );
                }
                // One seed per target must have been used, no more and no fewer. Otherwise random
                // choices made later in the battle would shift.
                EXPECT_EQ( generator.GetSeed(), first + targets.size() ) << c.what;

                // Back to the same seed, so the joint call can be held against the same expected
                // outcomes. It has to use the seeds in target order.
                generator.UpdateSeed( first );
                const std::vector<AI::MeleeAttackOutcome> together = AI::BestAttackOutcomes( arena, acting, targets, generator );
                ASSERT_EQ( together.size(), targets.size() ) << c.what;
                for ( size_t i = 0; i < targets.size(); ++i ) {
                    expectSame( together[i], expected[i], i, seed, "all together" );
                }
                EXPECT_EQ( generator.GetSeed(), first + targets.size() ) << c.what;
            }
        } );
        battle->arena().Turns();
        EXPECT_TRUE( probe.looked ) << c.what;
    }
}

// The board may hand back a stored score instead of having it worked out again, so what matters is
// when it must have none: for another unit, for a strike whose worth depends on the cell, after a
// later pass and after a Reset.
TEST( BattlePlannerMoves, TheBoardKeepsThePlainScoresOfItsLastQualityPass )
{
    Commanders commanders;
    auto battle = kit::BattleBuilder()
                      .attackerCommander( commanders.attacker )
                      .defenderCommander( commanders.defender )
                      .attacker( Monster::SWORDSMAN, 10, 44 )
                      .attacker( Monster::HYDRA, 4, 67 )
                      .defender( Monster::GOBLIN, 10, 54 )
                      .defender( Monster::ORC, 10, 32 )
                      .build();
    const Battle::Unit & swordsmen = battle->attacker( 0 );
    const Battle::Unit & hydras = battle->attacker( 1 );
    probe::TurnProbe probe( swordsmen.GetUID(), [&]( Battle::Arena & /* arena */, const Battle::Unit & acting ) {
        Battle::Board & board = *Battle::Arena::GetBoard();
        board.Reset();
        board.SetPositionQuality( acting );
        for ( size_t i = 0; i < 2; ++i ) {
            const Battle::Unit & enemy = battle->defender( i );
            // The stored score must equal a fresh calculation. Comparing with a filled optional
            // also fails when nothing was stored.
            EXPECT_EQ( board.GetScoredQuality( acting, enemy ), std::optional<int32_t>( acting.GetScoreQuality( enemy ) ) ) << i;
        }
        // Only for the unit scored, and not for a strike that depends on the cell.
        EXPECT_EQ( board.GetScoredQuality( hydras, battle->defender( 0 ) ), std::nullopt );
        // Even a pass for the hydras stores no score for them, as their strike reaches several
        // units depending on the cell. The same pass must also drop the swordsmen's scores, which
        // belong to the pass before it.
        board.SetPositionQuality( hydras );
        EXPECT_EQ( board.GetScoredQuality( hydras, battle->defender( 0 ) ), std::nullopt );
        EXPECT_EQ( board.GetScoredQuality( acting, battle->defender( 0 ) ), std::nullopt );

        // Scores the swordsmen once more so that there is something to lose; the empty result
        // below is then due to Reset and not to the hydras' pass.
        board.SetPositionQuality( acting );
        board.Reset();
        EXPECT_EQ( board.GetScoredQuality( acting, battle->defender( 0 ) ), std::nullopt );
    } );
    battle->arena().Turns();
    EXPECT_TRUE( probe.looked );
}
