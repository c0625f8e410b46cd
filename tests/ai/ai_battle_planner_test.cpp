/*
 * Checks how the computer player plans one unit's turn in battle: when a commander leaves or
 * casts, when a side holds back, how a castle shifts the strengths, and which commands come out.
 * Each battle is put together by kit::BattleBuilder. The planner is then either asked directly, or
 * run for one chosen unit by a probe while Arena::Turns() plays the battle. Difficulty and
 * automatic spellcasting are shared by the whole program, so two small guards change them for a
 * scope and put them back. ASSERT checks often pin down a precondition, so that the EXPECT after
 * it can fail for one reason only.
 */
#include "ai_battle_planner.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai.h"
#include "ai_battle_probe.h"
#include "army.h"
#include "artifact.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_tower.h"
#include "battle_troop.h"
#include "color.h"
#include "game.h"
#include "kit_battle.h"
#include "kit_battle_digest.h"
#include "monster.h"
#include "settings.h"
#include "spell.h"

namespace {
    // The difficulty of the running game for the test's lifetime.
    class DifficultyFor
    {
    public:
        // The initializer reads the old difficulty before the body overwrites it; the other way
        // round, the new value would be saved and later "restored".
        explicit DifficultyFor( const int difficulty ) : _was( Game::getDifficulty() ) { Game::saveDifficulty( difficulty ); }
        // A copy would put the old difficulty back at the end of its own life, perhaps while the
        // original still needs the new one.
        DifficultyFor( const DifficultyFor & ) = delete;
        DifficultyFor & operator=( const DifficultyFor & ) = delete;
        // Runs on each way out of the scope, including the early return of a failed ASSERT, so the
        // next case or test starts from the old difficulty.
        ~DifficultyFor() { Game::saveDifficulty( _was ); }

    private:
        int _was;
    };

    // The automatic spellcasting option for one scope. It works as DifficultyFor does: the old
    // value is read first, the new one set, and the old one put back by the destructor.
    class AutoSpellcastFor
    {
    public:
        explicit AutoSpellcastFor( const bool on ) : _was( Settings::Get().BattleAutoSpellcast() )
        {
            Settings::Get().setBattleAutoSpellcast( on );
        }
        AutoSpellcastFor( const AutoSpellcastFor & ) = delete;
        AutoSpellcastFor & operator=( const AutoSpellcastFor & ) = delete;
        ~AutoSpellcastFor() { Settings::Get().setBattleAutoSpellcast( _was ); }

    private:
        bool _was;
    };
} // namespace

// A commander leaves only if it is worth saving and the enemy is strong enough. One strength ratio
// serves all the rows, so level, artifact, difficulty and control alone decide the outcome.
TEST( BattlePlanner, AValuableOutmatchedHeroRetreatsAndEndsItsTurn )
{
    // Ten goblins against 130: the enemy is 13 times stronger, above r = 10 (difficulty 4)
    // and below r = 50/3 (difficulty 0).
    struct Case
    {
        const char * name;
        int level;
        bool artifact;
        int difficulty;
        int control;
        bool retreats;
    };
    // At difficulty 4 the bar lies between levels 2 and 3, and a single artifact lifts a level 2
    // hero over it. The level 3 hero that leaves at difficulty 4 stays at difficulty 0, because 13
    // is less than 50/3, about 16.7. A human's hero stays although its row is otherwise the one
    // that retreats.
    const Case cases[] = { { "level 2, no artifact", 2, false, 4, CONTROL_AI, false },
                           { "level 3", 3, false, 4, CONTROL_AI, true },
                           { "level 2 with one artifact", 2, true, 4, CONTROL_AI, true },
                           { "level 3 at difficulty 0", 3, false, 0, CONTROL_AI, false },
                           { "human-controlled", 3, false, 4, CONTROL_HUMAN, false } };
    for ( const Case & c : cases ) {
        // Declared first in the loop body, so it is destroyed last: the battle and the heroes are
        // gone before the difficulty changes back. The heroes likewise stand before the battle
        // that uses them.
        const DifficultyFor difficulty( c.difficulty );
        probe::ComputerHero hero( Color::BLUE );
        hero.control = c.control;
        hero.setLevel( c.level );
        if ( c.artifact ) {
            hero.bag.PushArtifact( Artifact( Artifact::MEDAL_OF_VALOR ) );
        }
        probe::ComputerHero enemy( Color::RED );
        auto battle = kit::BattleBuilder()
                          .attackerCommander( hero )
                          .defenderCommander( enemy )
                          .attacker( Monster::GOBLIN, 10 )
                          .defender( Monster::GOBLIN, 130 )
                          .build();
        // The battle makes a world of its own, so the kingdom gets its town after it.
        const probe::KingdomTown town( Color::BLUE );
        Battle::Arena & arena = battle->arena();

        AI::Normal ai;
        Battle::Actions actions;
        ai.BattleTurn( arena, battle->attacker( 0 ), actions );

        // The AI still holds its planner after the turn, so the figures read below are the ones
        // behind the plan in `actions`.
        const AI::BattlePlanner & planner = ai.GetBattlePlanner();
        // Must hold in the rows that stay as well: the side does think of leaving, and it is
        // checkRetreatCondition() that then says no.
        ASSERT_TRUE( planner.considerRetreat() ) << c.name;
        const double ratio = planner.enemyArmyStrength() / planner.myArmyStrength();
        // The ratio has to lie between the two limits. Above 50/3 the hero would leave at
        // difficulty 0 too, and below 10 it would stay at difficulty 4.
        ASSERT_GT( ratio, 10.0 ) << c.name;
        ASSERT_LT( ratio, 50.0 / 3 ) << c.name;

        EXPECT_EQ( planner.checkRetreatCondition( hero ), c.retreats ) << c.name;
        if ( c.retreats ) {
            // A retreat is the whole plan: nothing comes before it, and the only command after it
            // ends the turn.
            EXPECT_EQ( probe::types( actions ), ( std::vector<int32_t>{ probe::RETREAT, probe::END_TURN } ) ) << c.name;
        }
        else {
            EXPECT_EQ( probe::types( actions ).front(), probe::SKIP ) << c.name;
            EXPECT_EQ( probe::types( actions ).back(), probe::END_TURN ) << c.name;
        }
    }
}

// Takes the enemy's superiority and the hero's value for granted and varies the other two
// conditions: the stacks still standing and a town to go back to.
TEST( BattlePlanner, NoRetreatWithoutALossOrForAKingdomLosingTheGame )
{
    const DifficultyFor difficulty( 4 );
    probe::ComputerHero hero( Color::BLUE );
    // Level 5 is above the level 3 that is enough at difficulty 4, so the hero's worth cannot be
    // what keeps it in a battle.
    hero.setLevel( 5 );
    probe::ComputerHero enemy( Color::RED );

    struct Case
    {
        const char * name;
        int stacks;
        bool town;
        bool retreats;
    };
    // Four whole stacks give no reason to think of leaving; a kingdom without a town has nowhere to go.
    const Case cases[] = { { "three stacks", 3, true, true }, { "four stacks", 4, true, false }, { "no town", 3, false, false } };
    for ( const Case & c : cases ) {
        kit::BattleBuilder builder;
        builder.attackerCommander( hero ).defenderCommander( enemy ).defender( Monster::BLACK_DRAGON, 50 );
        // Each call adds a stack of its own, even for the same monster, so the row sets the number
        // of stacks and not the size of one.
        for ( int i = 0; i < c.stacks; ++i ) {
            builder.attacker( Monster::PEASANT, 1 );
        }
        auto battle = builder.build();
        // The battle makes a world of its own, so the kingdom gets its town after it.
        std::unique_ptr<probe::KingdomTown> town;
        if ( c.town ) {
            // Held by a pointer from outside the block, so that the town lasts until the plan has
            // been made and not just to the end of the `if`.
            town = std::make_unique<probe::KingdomTown>( Color::BLUE );
        }
        AI::BattlePlanner planner;
        const Battle::Actions actions = planner.planUnitTurn( battle->arena(), battle->attacker( 0 ) );
        // Straight from planUnitTurn() the retreat is the last command; through BattleTurn() an
        // END_TURN follows it. The test for an empty plan comes first because back() may not be
        // called on one.
        EXPECT_EQ( !actions.empty() && actions.back().GetType() == Battle::CommandType::RETREAT, c.retreats ) << c.name;
    }
}

TEST( BattlePlanner, ACaptainNeverRetreatsButMayCast )
{
    const DifficultyFor difficulty( 4 );
    probe::ComputerHero captain( Color::RED );
    // The probe hero is turned into a castle's captain by its type alone; book and artifact are
    // added as for a hero.
    captain.type = HeroBase::CAPTAIN;
    captain.SpellBookActivate();
    captain.bag.PushArtifact( Artifact( Artifact::MEDAL_OF_VALOR ) );
    probe::ComputerHero enemy( Color::BLUE );
    auto battle = kit::BattleBuilder()
                      .attackerCommander( enemy )
                      .defenderCommander( captain )
                      .attacker( Monster::BLACK_DRAGON, 50 )
                      .defender( Monster::PEASANT, 1 )
                      .build();

    AI::BattlePlanner planner;
    const Battle::Actions actions = planner.planUnitTurn( battle->arena(), battle->defender( 0 ) );
    // One peasant against fifty dragons makes the side think of leaving, so the refusal checked
    // next comes from checkRetreatCondition() and not from an even battle.
    ASSERT_TRUE( planner.considerRetreat() );
    EXPECT_FALSE( planner.checkRetreatCondition( captain ) );
    EXPECT_TRUE( planner.isCommanderCanSpellcast( battle->arena(), &captain ) );
    // Looks at the whole plan and not only its end, so a retreat at any place in it would be
    // found.
    for ( const Battle::Command & command : actions ) {
        EXPECT_NE( command.GetType(), Battle::CommandType::RETREAT );
    }
}

TEST( BattlePlanner, WhoMayCast )
{
    struct Case
    {
        const char * name;
        int control;
        bool autoSpellcast;
        bool book;
        bool castThisRound;
        bool sphere;
        bool casts;
    };
    // The option counts for humans only: the computer casts with it off, while the human needs it
    // on. The last three rows switch it on, so the missing book, the earlier cast or the Sphere is
    // what stops the spell.
    const Case cases[] = { { "computer", CONTROL_AI, false, true, false, false, true },
                           { "human, automatic spellcasting off", CONTROL_HUMAN, false, true, false, false, false },
                           { "human, automatic spellcasting on", CONTROL_HUMAN, true, true, false, false, true },
                           { "no book", CONTROL_AI, true, false, false, false, false },
                           { "cast this round", CONTROL_AI, true, true, true, false, false },
                           { "Sphere of Negation", CONTROL_AI, true, true, false, true, false } };
    for ( const Case & c : cases ) {
        const AutoSpellcastFor option( c.autoSpellcast );
        probe::ComputerHero hero( Color::BLUE );
        hero.control = c.control;
        if ( c.book ) {
            hero.SpellBookActivate();
        }
        if ( c.castThisRound ) {
            hero.SetModes( HeroBase::SPELL_CAST_THIS_ROUND );
        }
        probe::ComputerHero enemy( Color::RED );
        if ( c.sphere ) {
            // The Sphere is given to the opponent, and still the hero may not cast: the artifact
            // binds both sides, whoever wears it.
            enemy.artifacts[Artifact::SPHERE_OF_NEGATION] = 1;
        }
        auto battle = kit::BattleBuilder()
                          .attackerCommander( hero )
                          .defenderCommander( enemy )
                          .attacker( Monster::GOBLIN, 10 )
                          .defender( Monster::GOBLIN, 10 )
                          .build();
        // No turn is planned and no state analysed before the question, so the answer has to come
        // from the arena and the commander passed in.
        const AI::BattlePlanner planner;
        EXPECT_EQ( planner.isCommanderCanSpellcast( battle->arena(), &hero ), c.casts ) << c.name;
        // An army may fight without a commander, so null is a valid argument and means no casting,
        // even in the rows where the hero itself may cast.
        EXPECT_FALSE( planner.isCommanderCanSpellcast( battle->arena(), nullptr ) ) << c.name;
    }
}

TEST( BattlePlanner, AHumanSideInAutomaticCombatStillMovesAndStrikes )
{
    const AutoSpellcastFor option( false );
    probe::ComputerHero hero( Color::BLUE );
    hero.control = CONTROL_HUMAN;
    hero.SpellBookActivate();
    hero.spellBook.Append( Spell( Spell::LIGHTNING_BOLT ) );
    // Book, spell and points are all there, so a plan without a cast cannot be put down to the
    // lack of one of them.
    hero.spellPoints = 100;
    probe::ComputerHero enemy( Color::RED );
    auto battle = kit::BattleBuilder()
                      .attackerCommander( hero )
                      .defenderCommander( enemy )
                      .attacker( Monster::GRIFFIN, 10, 23 )
                      .defender( Monster::PEASANT, 10, 27 )
                      .build();

    Battle::Actions actions;
    // The plan is made inside a running battle: the probe calls the lambda for the unit with this
    // UID during Turns(), and `looked` tells that it did. The list is captured by reference and
    // declared before the probe, so it outlives it.
    probe::TurnProbe turn( battle->attacker( 0 ).GetUID(), [&actions]( Battle::Arena & arena, const Battle::Unit & unit ) {
        AI::Normal ai;
        ai.BattleTurn( arena, unit, actions );
    } );
    // The arena plays the human side itself when no screen shows the battle.
    hero.control = CONTROL_AI;
    battle->arena().Turns();
    ASSERT_TRUE( turn.looked );
    hero.control = CONTROL_HUMAN;

    const std::vector<int32_t> kinds = probe::types( actions );
    ASSERT_FALSE( kinds.empty() );

    EXPECT_EQ( std::count( kinds.begin(), kinds.end(), probe::SPELLCAST ), 0 );
    // Asks only that an attack is somewhere in the plan, since a move may come before it. Cells 23
    // and 27 are near enough for the griffins to strike in this turn.
    EXPECT_NE( std::find( kinds.begin(), kinds.end(), probe::ATTACK ), kinds.end() );
    EXPECT_EQ( kinds.back(), probe::END_TURN );
}

// Analyses one siege twice, once for each side's unit, and compares the planner's shooter
// strengths with sums made here from the towers and the archers.
TEST( BattlePlanner, CastleTowersCountForTheDefendersAndTheWallsHalveTheAttackersShots )
{
    struct Case
    {
        const char * name;
        bool goldenBow;
    };
    const Case cases[] = { { "plain attacker", false }, { "attacker with the Golden Bow", true } };
    for ( const Case & c : cases ) {
        probe::ComputerHero attacker( Color::BLUE );
        if ( c.goldenBow ) {
            attacker.artifacts[Artifact::GOLDEN_BOW] = 1;
        }
        probe::ComputerHero defender( Color::RED );
        kit::SiegeSpec siege;
        siege.buildings = BUILD_LEFTTURRET | BUILD_RIGHTTURRET;
        auto battle = kit::BattleBuilder()
                          .attackerCommander( attacker )
                          .defenderCommander( defender )
                          .attacker( Monster::ARCHER, 20 )
                          .attacker( Monster::SWORDSMAN, 10 )
                          .defender( Monster::PIKEMAN, 10 )
                          .siege( siege )
                          .build();
        Battle::Arena & arena = battle->arena();
        ASSERT_TRUE( Battle::Arena::isAnyTowerPresent() ) << c.name;
        const Battle::Unit & archers = battle->attacker( 0 );
        const Battle::Unit & pikemen = battle->defender( 0 );

        // The pikemen do not shoot, so the defenders' shooter strength must be the towers' score
        // and nothing else. A tower's score depends on the unit it is measured against, here the
        // one whose turn is analysed.
        double towers = 0;
        for ( const int type : { 2, 1, 4 } ) {
            const Battle::Tower * tower = Battle::Arena::GetTower( type );
            ASSERT_NE( tower, nullptr ) << c.name << " " << type;
            towers += tower->GetScoreQuality( pikemen );
        }
        ASSERT_GT( towers, 0.0 ) << c.name;
        // With archers of strength S the planner should count 0.5 * S behind the walls, and the
        // full S when their commander has the Golden Bow. The swordsmen add nothing in either
        // case.
        const double halving = c.goldenBow ? 1.0 : 0.5;

        AI::BattlePlanner planner;
        planner.analyzeBattleState( arena, pikemen );
        EXPECT_TRUE( planner.defendingCastle() ) << c.name;
        EXPECT_FALSE( planner.attackingCastle() ) << c.name;
        EXPECT_DOUBLE_EQ( planner.myShooterStr(), towers ) << c.name;
        EXPECT_DOUBLE_EQ( planner.enemyShooterStr(), archers.GetStrength() * halving ) << c.name;

        // Summed again because the acting unit is now the archers, and the towers are scored
        // against them. The pointers need no second check: the loop above has asserted the same
        // three types.
        double towersForAttacker = 0;
        for ( const int type : { 2, 1, 4 } ) {
            towersForAttacker += Battle::Arena::GetTower( type )->GetScoreQuality( archers );
        }
        // The same planner is used again, so this call must replace everything the first one left:
        // the two castle flags swap, and own and enemy strengths change places.
        planner.analyzeBattleState( arena, archers );
        EXPECT_TRUE( planner.attackingCastle() ) << c.name;
        EXPECT_FALSE( planner.defendingCastle() ) << c.name;
        EXPECT_DOUBLE_EQ( planner.myShooterStr(), archers.GetStrength() * halving ) << c.name;
        EXPECT_DOUBLE_EQ( planner.enemyShooterStr(), towersForAttacker ) << c.name;
    }
}

TEST( BattlePlanner, DefensiveThresholdsForFlyersAndWalkers )
{
    // The own side: 20 archers and the melee unit; the enemy: goblins in a number that
    // makes the own side about `ratio` times as strong.
    struct Case
    {
        const char * name;
        int melee;
        double ratio;
        bool defensive;
    };
    // The rows enclose each limit: a walker's lies between 8 and 12, a flyer's between 4 and 8. At
    // the same ratio of 8 the walker holds back and the flyer goes.
    const Case cases[] = { { "walker at 8", Monster::SWORDSMAN, 8, true },
                           { "walker at 12", Monster::SWORDSMAN, 12, false },
                           { "flyer at 4", Monster::GRIFFIN, 4, true },
                           { "flyer at 8", Monster::GRIFFIN, 8, false } };
    for ( const Case & c : cases ) {
        // Builds a battle against the given number of goblins and analyses it for the melee stack,
        // whose way of moving decides the limit. The battle ends with the lambda, so only the
        // figures stored in the returned planner may be used afterwards.
        const auto analysis = [&c]( const uint32_t goblins ) {
            auto battle =
                kit::BattleBuilder().attacker( Monster::ARCHER, 20 ).attacker( c.melee, 20 ).defender( Monster::GOBLIN, goblins ).build();
            AI::BattlePlanner planner;
            planner.analyzeBattleState( battle->arena(), battle->attacker( 1 ) );
            return planner;
        };
        // A trial battle against 100 goblins gives the strength of one, which the next step needs
        // to find the number for the wanted ratio.
        const AI::BattlePlanner one = analysis( 100 );
        const double goblinStrength = one.enemyArmyStrength() / 100;
        // Own strength divided by the ratio is the enemy strength wanted, and that divided by one
        // goblin's is the count. If the army were worth 4000 and a goblin 10, a ratio of 8 would
        // need 4000 / 80 = 50. Adding 0.5 makes the cast round to the nearest number instead of
        // down.
        const uint32_t goblins = static_cast<uint32_t>( one.myArmyStrength() / ( c.ratio * goblinStrength ) + 0.5 );
        const AI::BattlePlanner planner = analysis( goblins );
        const double ratio = planner.myArmyStrength() / planner.enemyArmyStrength();
        // Whole goblins hit the ratio only roughly. A deviation of up to 0.5 still leaves 8 well
        // apart from 12, and 4 from 8.
        ASSERT_NEAR( ratio, c.ratio, 0.5 ) << c.name;
        // The archers outshoot the goblins in each row, so the rows differ only in the melee unit
        // and the ratio.
        ASSERT_GT( planner.myShooterStr(), planner.enemyShooterStr() ) << c.name;
        EXPECT_EQ( planner.defensiveTactics(), c.defensive ) << c.name << " at " << ratio;
    }
}

TEST( BattlePlanner, DefensiveThresholdsWhenDefendingACastle )
{
    struct Case
    {
        const char * name;
        int melee;
        double ratio;
        bool defensive;
    };
    // Behind walls the limits are lower than in the open: a walker's lies between 4 and 6, a
    // flyer's between 2 and 4. Griffins at a ratio of 4 hold back in the field but not here.
    const Case cases[] = { { "walker at 4", Monster::SWORDSMAN, 4, true },
                           { "walker at 6", Monster::SWORDSMAN, 6, false },
                           { "flyer at 2", Monster::GRIFFIN, 2, true },
                           { "flyer at 4", Monster::GRIFFIN, 4, false } };
    for ( const Case & c : cases ) {
        const auto analysis = [&c]( const uint32_t goblins ) {
            kit::SiegeSpec siege;
            siege.buildings = BUILD_LEFTTURRET;
            // The roles are swapped against the open-field test: the goblins attack, and the
            // defending melee stack is the one analysed. It has no archers beside it; the shooting
            // is left to the castle.
            auto battle = kit::BattleBuilder().attacker( Monster::GOBLIN, goblins ).defender( c.melee, 20 ).siege( siege ).build();
            AI::BattlePlanner planner;
            planner.analyzeBattleState( battle->arena(), battle->defender( 0 ) );
            return planner;
        };
        const AI::BattlePlanner one = analysis( 100 );
        const double goblinStrength = one.enemyArmyStrength() / 100;
        const uint32_t goblins = static_cast<uint32_t>( one.myArmyStrength() / ( c.ratio * goblinStrength ) + 0.5 );
        const AI::BattlePlanner planner = analysis( goblins );
        ASSERT_TRUE( planner.defendingCastle() ) << c.name;
        // The own strength was taken from the trial battle, so the ratio is measured again with
        // the final number. The limits lie closer together here, and so does the tolerance.
        ASSERT_NEAR( planner.myArmyStrength() / planner.enemyArmyStrength(), c.ratio, 0.3 ) << c.name;
        EXPECT_EQ( planner.defensiveTactics(), c.defensive ) << c.name;
    }
}

TEST( BattlePlanner, AnEnemyWithoutStrengthNeverMakesTheSideDefensive )
{
    auto battle =
        kit::BattleBuilder().attacker( Monster::ARCHER, 20 ).attacker( Monster::SWORDSMAN, 1 ).defender( Monster::GOBLIN, 1 ).build();
    // Damage equal to all its hit points kills the only goblin, which leaves an enemy side that
    // exists but has no strength.
    battle->defender( 0 ).ApplyDamage( battle->defender( 0 ).GetHitPoints() );
    AI::BattlePlanner planner;
    planner.analyzeBattleState( battle->arena(), battle->attacker( 1 ) );
    EXPECT_EQ( planner.enemyArmyStrength(), 0.0 );
    // There is no ratio to form with an enemy strength of zero, so the answer has to be a plain
    // no, although archers with a walker beside them do hold back at a ratio of 8.
    EXPECT_FALSE( planner.defensiveTactics() );
}

TEST( BattlePlanner, WhichUnitIsFaster )
{
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::GRIFFIN, 1 )
                      .attacker( Monster::WOLF, 1 )
                      .attacker( Monster::PEASANT, 1 )
                      .defender( Monster::PEASANT, 1 )
                      .build();
    const Battle::Unit & griffin = battle->attacker( 0 );
    const Battle::Unit & wolf = battle->attacker( 1 );
    const Battle::Unit & peasant = battle->attacker( 2 );
    // The first two rows show that flying outranks speed only as long as the wolf really is the
    // faster of the two.
    ASSERT_GT( wolf.GetSpeed(), griffin.GetSpeed() );

    struct Case
    {
        const Battle::Unit * a;
        const Battle::Unit * b;
        bool faster;
    };
    // A flyer beats a faster walker; between walkers speed decides; equal speeds are not faster.
    const Case cases[] = { { &griffin, &wolf, true },
                           { &wolf, &griffin, false },
                           { &wolf, &peasant, true },
                           { &peasant, &wolf, false },
                           { &peasant, &battle->defender( 0 ), false } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( AI::BattlePlanner::isUnitFaster( *c.a, *c.b ), c.faster ) << c.a->GetName() << " against " << c.b->GetName();
    }
}

TEST( BattlePlanner, AMeleeUnitWithNothingToDoSkipsHard )
{
    // A peasant in the corner, walled in by its own stacks, with the enemy far away.
    const Battle::Indexes around = Battle::Board::GetAroundIndexes( 0 );
    probe::ComputerHero attacker( Color::BLUE );
    probe::ComputerHero defender( Color::RED );
    kit::BattleBuilder builder;
    builder.attackerCommander( attacker )
        .defenderCommander( defender )
        .attacker( Monster::PEASANT, 10, 0 )
        .defender( Monster::GOBLIN, 5, 98 );
    // Fills every cell next to the corner with a single skeleton, so the peasants have no free
    // cell to step to and no enemy beside them.
    for ( const int32_t index : around ) {
        builder.attacker( Monster::SKELETON, 1, index );
    }
    auto battle = builder.build();
    const Battle::Unit & peasant = battle->attacker( 0 );
    // The cells were chosen around 0, so the peasants are walled in only if they really stand
    // there.
    ASSERT_EQ( peasant.GetHeadIndex(), 0 );

    Battle::Actions actions;
    probe::TurnProbe turn( peasant.GetUID(), [&actions]( Battle::Arena & arena, const Battle::Unit & unit ) {
        AI::Normal ai;
        ai.BattleTurn( arena, unit, actions );
    } );
    battle->arena().Turns();
    ASSERT_TRUE( turn.looked );

    // Unit ids are unsigned, while the commands carry their parameters as int32_t.
    const int32_t uid = static_cast<int32_t>( peasant.GetUID() );
    // Compares the whole plan, parameters included: one skip with a 1 after the id, then the end
    // of the turn, and no move in between.
    EXPECT_EQ( probe::shapes( actions ), ( std::vector<std::vector<int32_t>>{ { probe::SKIP, uid, 1 }, { probe::END_TURN, uid } } ) );
}

TEST( BattlePlanner, ATurnChangesOnlyTheBoardMarksAndTheSeed )
{
    struct Case
    {
        const char * text;
        // An index into the attacker's stacks, not a side of the battle: 1 in the second row picks
        // the Archers.
        size_t side;
    };
    // An open field, a shooter, and a siege with a moat and towers.
    const Case cases[] = { { "attacker: 10 Swordsmen, 5 Archers, 3 Griffins; defender: 20 Goblins, 8 Orcs", 0 },
                           { "attacker: 10 Swordsmen, 5 Archers; defender: 20 Goblins, 8 Orcs", 1 },
                           { "attacker: 10 Swordsmen, 5 Archers; defender: 20 Goblins; castle: moat, towers", 0 } };
    for ( const Case & c : cases ) {
        std::vector<uint32_t> seeds;
        std::vector<std::vector<std::vector<int32_t>>> plans;
        // Two runs from the same text, each with new heroes, a new battle and a new AI, must end
        // in the same plan and the same seed.
        for ( int run = 0; run < 2; ++run ) {
            probe::ComputerHero attacker( Color::BLUE );
            probe::ComputerHero defender( Color::RED );
            auto battle = kit::BattleBuilder( c.text ).attackerCommander( attacker ).defenderCommander( defender ).build();
            const Battle::Unit & unit = battle->attacker( c.side );
            Battle::Actions actions;
            uint32_t before = 0;
            uint32_t after = 0;
            // The two digests enclose BattleTurn() alone, so whatever the arena does before or
            // after the planning has no part in the comparison.
            probe::TurnProbe turn( unit.GetUID(), [&]( Battle::Arena & arena, const Battle::Unit & acting ) {
                before = kit::battleDigest( arena, false );
                AI::Normal ai;
                ai.BattleTurn( arena, acting, actions );
                after = kit::battleDigest( arena, false );
                seeds.push_back( arena.GetRandomGenerator().GetSeed() );
            } );
            battle->arena().Turns();
            // If the lambda had not run, `seeds` would lack an entry and the comparison after the
            // loop would read past its end; the ASSERT leaves the test before that.
            ASSERT_TRUE( turn.looked ) << c.text;
            EXPECT_EQ( before, after ) << c.text;
            EXPECT_EQ( probe::types( actions ).back(), probe::END_TURN ) << c.text;
            plans.push_back( probe::shapes( actions ) );
        }
        EXPECT_EQ( seeds[0], seeds[1] ) << c.text;
        EXPECT_EQ( plans[0], plans[1] ) << c.text;
    }
}

TEST( BattlePlanner, AnAttackingCommanderPutsItsArmyInBattleOrder )
{
    struct Case
    {
        bool attacking;
        std::vector<int> slots;
    };
    // Two archers take slots 0 (the stronger) and 4; peasants, slower than swordsmen, come last.
    const Case cases[] = { { true, { Monster::ARCHER, Monster::SWORDSMAN, Monster::GRIFFIN, Monster::PEASANT, Monster::ARCHER } },
                           { false, { Monster::PEASANT, Monster::ARCHER, Monster::GRIFFIN, Monster::ARCHER, Monster::SWORDSMAN } } };
    for ( const Case & c : cases ) {
        probe::ComputerHero hero( Color::BLUE );
        hero.army.GetTroop( 0 )->Set( Monster( Monster::PEASANT ), 10 );
        hero.army.GetTroop( 1 )->Set( Monster( Monster::ARCHER ), 5 );
        hero.army.GetTroop( 2 )->Set( Monster( Monster::GRIFFIN ), 5 );
        hero.army.GetTroop( 3 )->Set( Monster( Monster::ARCHER ), 10 );
        hero.army.GetTroop( 4 )->Set( Monster( Monster::SWORDSMAN ), 5 );
        AI::Normal ai;
        ai.HeroesPreBattle( hero, c.attacking );
        std::vector<int> slots;
        for ( size_t slot = 0; slot < 5; ++slot ) {
            slots.push_back( hero.army.GetTroop( slot )->GetID() );
        }
        EXPECT_EQ( slots, c.slots ) << c.attacking;
        if ( c.attacking ) {
            // Both archer stacks have the same monster id, so only the count shows that the ten,
            // and not the five, came to slot 0.
            EXPECT_EQ( hero.army.GetTroop( 0 )->GetCount(), 10u );
        }
    }
}

TEST( BattlePlanner, ALoneSpellLeavesTheTurnOpenAndTheUnitActsAfterIt )
{
    // Equal sides of four stacks (no thought of retreat): Curse on the enemy's one stack is
    // worth 0.15 of the enemy's strength, far above the threshold of 0.04 of it.
    probe::ComputerHero hero( Color::BLUE );
    // Curse is the only spell added to the book, so the planner has nothing else to weigh it
    // against.
    hero.SpellBookActivate();
    hero.spellBook.Append( Spell( Spell::CURSE ) );
    hero.spellPoints = 20;
    probe::ComputerHero enemy( Color::RED );
    auto battle = kit::BattleBuilder()
                      .attackerCommander( hero )
                      .defenderCommander( enemy )
                      .attacker( Monster::GOBLIN, 25 )
                      .attacker( Monster::GOBLIN, 25 )
                      .attacker( Monster::GOBLIN, 25 )
                      .attacker( Monster::GOBLIN, 25 )
                      .defender( Monster::GOBLIN, 100 )
                      .build();
    const Battle::Unit & goblins = battle->defender( 0 );
    const int32_t uid = static_cast<int32_t>( battle->attacker( 0 ).GetUID() );

    // Records the plans for this unit as batches, one for each time the planner is asked during
    // the turn.
    probe::PlannerProbe planner( battle->attacker( 0 ).GetUID(), false );
    battle->arena().Turns();

    // The spell alone, then, asked again in the same turn, the unit's own move, ended.
    ASSERT_EQ( planner.batches.size(), 2U );
    // Exactly one command: no END_TURN follows the spell, which is why the same unit is asked a
    // second time.
    EXPECT_EQ( planner.batches[0], ( std::vector<std::vector<int32_t>>{ { probe::SPELLCAST, Spell::CURSE, goblins.GetHeadIndex() } } ) );
    const std::vector<std::vector<int32_t>> & after = planner.batches[1];
    ASSERT_FALSE( after.empty() );
    EXPECT_EQ( after.back(), ( std::vector<int32_t>{ probe::END_TURN, uid } ) );
    for ( const std::vector<int32_t> & command : after ) {
        // The commander has cast this round and may not do so again, as WhoMayCast shows, so the
        // second plan is the unit's own.
        EXPECT_NE( command.front(), probe::SPELLCAST );
    }
    // The handler took the spell: cast, paid and recorded.
    EXPECT_TRUE( goblins.Modes( Battle::SPELL_CURSE ) );
    EXPECT_EQ( hero.GetSpellPoints(), 20U - Spell( Spell::CURSE ).SpellPoint( &hero ) );
    EXPECT_EQ( battle->arena().GetUsageSpells(), std::vector<Spell>{ Spell( Spell::CURSE ) } );
}

TEST( BattlePlanner, TheSeedAfterATurnIsCommittedWithTheValuationsDraws )
{
    struct Case
    {
        const char * name;
        std::vector<int> spells;
        // The battle generator's seed after the turn; it changes whenever the planner draws otherwise.
        uint32_t committed;
    };
    // Fireball and Chain Lightning find their targets as a cast would, with the battle's draws.
    const Case cases[] = { { "no spell to value", {}, 3448980007U },
                           { "spells to value", { Spell::FIREBALL, Spell::CHAIN_LIGHTNING, Spell::BLESS }, 3448980013U } };
    // One entry for each row of `cases`, filled through `index`; a further row needs a larger
    // array.
    uint32_t draws[2] = { 0, 0 };
    size_t index = 0;
    for ( const Case & c : cases ) {
        probe::ComputerHero hero( Color::BLUE );
        // The skills are the same in both rows, so only the book, its spells and the points can
        // make the draws differ.
        hero.setPrimary( 1, 1, 2, 1 );
        if ( !c.spells.empty() ) {
            hero.SpellBookActivate();
            for ( const int spell : c.spells ) {
                hero.spellBook.Append( Spell( spell ) );
            }
            hero.spellPoints = 50;
        }
        probe::ComputerHero enemy( Color::RED );
        auto battle = kit::BattleBuilder( "attacker: 10 Swordsmen, 5 Archers, 3 Griffins; defender: 20 Goblins, 8 Orcs, 12 Wolves" )
                          .attackerCommander( hero )
                          .defenderCommander( enemy )
                          .seed( 7 )
                          .build();
        uint32_t before = 0;
        uint32_t after = 0;
        probe::TurnProbe turn( battle->attacker( 0 ).GetUID(), [&]( Battle::Arena & arena, const Battle::Unit & acting ) {
            // Read just before the planning, so draws made earlier in the battle are not counted.
            before = arena.GetRandomGenerator().GetSeed();
            AI::Normal ai;
            Battle::Actions actions;
            ai.BattleTurn( arena, acting, actions );
            after = arena.GetRandomGenerator().GetSeed();
        } );
        battle->arena().Turns();
        ASSERT_TRUE( turn.looked ) << c.name;
        EXPECT_EQ( after, c.committed ) << c.name;
        // The seed is read as a counter that draws move on. Unsigned subtraction gives the right
        // distance even if it wraps past the top of the range.
        draws[index++] = after - before;
    }
    // Valuing the spells must cost extra draws from the battle's generator; the two committed
    // seeds lie 3448980013 - 3448980007 = 6 apart.
    EXPECT_GT( draws[1], draws[0] );
}
