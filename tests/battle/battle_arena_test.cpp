/*
 * Checks how an arena sets itself up and answers basic questions: which force and commander a
 * colour stands for, what a siege places on the board, who may cross the bridge, and when walls
 * hamper a shot. Battles come from kit::BattleBuilder, and the arena then serves its board,
 * graveyard, castle and bridge through static getters. These refer to the one arena that is alive,
 * so tests that build several battles end each before starting the next. Castle features appear
 * only when the town has a castle built.
 */
#include "battle_arena.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "battle_board.h"
#include "battle_bridge.h"
#include "battle_cell.h"
#include "battle_grave.h"
#include "battle_troop.h"
#include "castle.h"
#include "color.h"
#include "kit_battle.h"
#include "kit_hero.h"
#include "monster.h"
#include "race.h"
#include "skill.h"

TEST( BattleArena, RunsWhileItLives )
{
    // Holds only if earlier tests have let go of their battles, since the pointers are shared by
    // the whole program.
    EXPECT_EQ( Battle::GetArena(), nullptr );
    EXPECT_EQ( Battle::Arena::GetBoard(), nullptr );
    EXPECT_EQ( Battle::Arena::GetGraveyard(), nullptr );
    {
        auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 5 ).build();
        EXPECT_EQ( Battle::GetArena(), &battle->arena() );
        EXPECT_NE( Battle::Arena::GetBoard(), nullptr );
        EXPECT_EQ( Battle::Arena::GetCastle(), nullptr );
        EXPECT_EQ( Battle::Arena::GetBridge(), nullptr );
        // Compares addresses: the arena draws from the very generator the battle owns, so numbers
        // taken by one are missing for the other.
        EXPECT_EQ( &battle->arena().GetRandomGenerator(), &battle->generator() );
    }
    EXPECT_EQ( Battle::GetArena(), nullptr );
}

TEST( BattleArena, SidesByColour )
{
    kit::HeroStub attacker;
    kit::HeroStub defender;
    auto battle = kit::BattleBuilder()
                      .attackerCommander( attacker )
                      .defenderCommander( defender )
                      .attackerColor( Color::YELLOW )
                      .defenderColor( Color::BLUE )
                      .attacker( Monster::ARCHER, 5 )
                      .attacker( Monster::PIKEMAN, 5 )
                      .defender( Monster::GOBLIN, 5 )
                      .build();
    Battle::Arena & arena = battle->arena();

    EXPECT_EQ( arena.GetArmyColor1(), Color::YELLOW );
    EXPECT_EQ( arena.GetArmyColor2(), Color::BLUE );
    EXPECT_EQ( arena.GetCommander1(), &attacker );
    EXPECT_EQ( arena.GetCommander2(), &defender );

    struct Case
    {
        int color;
        const Battle::Force * force;
        const Battle::Force * enemy;
        int opposite;
    };
    // The attacker's colour means the attacker; any other colour means the defender.
    const Case cases[] = {
        { Color::YELLOW, &arena.GetForce1(), &arena.GetForce2(), Color::BLUE },
        { Color::BLUE, &arena.GetForce2(), &arena.GetForce1(), Color::YELLOW },
        { Color::RED, &arena.GetForce2(), &arena.GetForce1(), Color::YELLOW },
        { -1, &arena.GetForce2(), &arena.GetForce1(), Color::YELLOW },
    };
    // For red, which takes no part here, the force is the defender's and the opposite colour is
    // the attacker's yellow. The value -1 goes the same way, so an unknown colour never yields an
    // error or a null force.
    for ( const Case & c : cases ) {
        EXPECT_EQ( &arena.getForce( c.color ), c.force ) << c.color;
        EXPECT_EQ( &arena.getEnemyForce( c.color ), c.enemy ) << c.color;
        EXPECT_EQ( arena.GetOppositeColor( c.color ), c.opposite ) << c.color;
        EXPECT_EQ( arena.getCommander( c.color ), c.force == &arena.GetForce1() ? &attacker : &defender ) << c.color;
        EXPECT_EQ( arena.getEnemyCommander( c.color ), c.force == &arena.GetForce1() ? &defender : &attacker ) << c.color;
    }

    // Uids in order of the attacker's slots, then the defender's.
    EXPECT_EQ( battle->attacker( 0 ).GetUID(), 1u );
    EXPECT_EQ( battle->attacker( 1 ).GetUID(), 2u );
    EXPECT_EQ( battle->defender( 0 ).GetUID(), 3u );
    EXPECT_EQ( battle->attacker( 1 ).GetArmy(), &attacker.army );
    EXPECT_TRUE( arena.GetForce1().HasMonster( Monster( Monster::PIKEMAN ) ) );
    EXPECT_FALSE( arena.GetForce1().HasMonster( Monster( Monster::GOBLIN ) ) );
    EXPECT_EQ( kit::checkBattleInvariants( arena ), std::vector<std::string>() ) << kit::printBoard( arena );
}

TEST( BattleArena, ASiegeSetsItsCellsAndRaisesTheBridge )
{
    Castle fortified( Race::KNIGHT, Color::RED, "Keep", { 5, 5 }, BUILD_CASTLE | BUILD_MOAT | BUILD_SPEC );
    Castle town( Race::KNIGHT, Color::RED, "Village", { 5, 5 }, BUILD_TAVERN );

    {
        // A town without a castle is fought in the open.
        auto battle = kit::BattleBuilder().castle( town ).build();
        EXPECT_EQ( Battle::Arena::GetCastle(), nullptr );
        EXPECT_EQ( Battle::Arena::GetBridge(), nullptr );
        // This cell holds the gate in a siege, so finding nothing on it shows that the open field
        // got no siege layout.
        EXPECT_EQ( battle->board().cellAt( 50 )->GetObject(), Battle::OBJECT_NONE );
    }

    auto battle = kit::BattleBuilder().castle( fortified ).build();
    // The world holds a copy of the town, and the arena fights for that one.
    ASSERT_NE( battle->town(), nullptr );
    EXPECT_EQ( Battle::Arena::GetCastle(), battle->town() );
    EXPECT_EQ( battle->town()->GetBuildings(), fortified.GetBuildings() );
    ASSERT_NE( Battle::Arena::GetBridge(), nullptr );
    EXPECT_FALSE( Battle::Arena::GetBridge()->isDown() );
    EXPECT_TRUE( Battle::Arena::GetBridge()->isValid() );

    const Battle::Board & board = battle->board();
    // These are the wall cells that the earthquake test wears down; the object value is the
    // strength left, here 3 before any damage.
    for ( const int32_t index : { 8, 29, 73, 96 } ) {
        EXPECT_EQ( board.cellAt( index )->GetObject(), 3 ) << index;
    }
    for ( const int32_t index : { 19, 40, 62, 85 } ) {
        EXPECT_EQ( board.cellAt( index )->GetObject(), 2 ) << index;
    }
    EXPECT_EQ( board.cellAt( 50 )->GetObject(), 1 );
    EXPECT_EQ( board.cellAt( 77 )->GetObject(), 1 );
    // Cell 49 lies beside the gate and matters to the bridge, yet carries no object; the bridge's
    // state is kept in its own class.
    EXPECT_EQ( board.cellAt( 49 )->GetObject(), 0 );
}

TEST( BattleBridge, LetsTheTownsOwnUnitsOverWhileNothingLiesOnIt )
{
    Castle town( Race::KNIGHT, Color::RED, "Keep", { 5, 5 }, BUILD_CASTLE | BUILD_MOAT );
    kit::HeroStub defender;
    auto battle = kit::BattleBuilder()
                      .castle( town )
                      .defenderCommander( defender )
                      .attacker( Monster::ARCHER, 5, 44 )
                      .defender( Monster::ARCHER, 5, 52 )
                      .defender( Monster::PIKEMAN, 5, 53 )
                      .build();
    Battle::Bridge & bridge = *Battle::Arena::GetBridge();
    const Battle::Unit & enemy = battle->attacker( 0 );
    Battle::Unit & own = battle->defender( 0 );

    // While raised and clear, the bridge opens for the town's units and stays shut to the enemy.
    EXPECT_FALSE( bridge.isBridgeOccupied() );
    EXPECT_TRUE( bridge.isPassable( own ) );
    EXPECT_FALSE( bridge.isPassable( enemy ) );

    // A unit on the gate cell, then a corpse on top of cell 49.
    own.SetPosition( 50 );
    EXPECT_TRUE( bridge.isBridgeOccupied() );
    EXPECT_FALSE( bridge.isPassable( battle->defender( 1 ) ) );
    // Moves the unit off the gate again, so that the corpse alone accounts for the next occupied
    // result.
    own.SetPosition( 52 );
    Battle::Unit & fallen = battle->defender( 1 );
    fallen.SetPosition( 49 );
    // Empties the stack without an attack. Reset then lets the board deal with the dead unit, and
    // the graveyard must know it under cell 49.
    fallen.SetCount( 0 );
    battle->board().Reset();
    EXPECT_EQ( Battle::Arena::GetGraveyard()->GetLastTroopUID( 49 ), fallen.GetUID() );
    EXPECT_TRUE( bridge.isBridgeOccupied() );
    EXPECT_FALSE( bridge.isPassable( own ) );

    // The corpse is still there, so being down outweighs both the side of the unit and what lies
    // on the bridge.
    bridge.SetDown( true );
    EXPECT_TRUE( bridge.isDown() );
    EXPECT_TRUE( bridge.isPassable( enemy ) );
    // Raised once more, so that the down state checked after SetDestroy comes from the destruction
    // alone.
    bridge.SetDown( false );

    // Destroyed, it counts as down for good and the gate stands open.
    bridge.SetDestroy();
    EXPECT_TRUE( bridge.isDestroy() );
    EXPECT_FALSE( bridge.isValid() );
    EXPECT_TRUE( bridge.isDown() );
    EXPECT_TRUE( bridge.isPassable( enemy ) );
    EXPECT_EQ( battle->board().cellAt( 50 )->GetObject(), Battle::OBJECT_NONE );
}

TEST( BattleArena, ShootingOverTheWalls )
{
    Castle town( Race::KNIGHT, Color::RED, "Keep", { 5, 5 }, BUILD_CASTLE );
    kit::HeroStub attacker;

    // Rows are 11 cells long, so 22 to 31 lies within row 2 and passes the wall on 29, while 22 to
    // 27 stops short of it. In the last case the breach is made on 29, but the shot runs along row
    // 4, so the penalty remains.
    struct Case
    {
        bool siege;
        int32_t shooterCell;
        int32_t targetCell;
        bool breach;
        int archery;
        bool bow;
        bool penalty;
    };
    // Along row 2 the line of fire crosses the wall on cell 29.
    const Case cases[] = {
        { true, 22, 31, false, 0, false, true },
        { true, 22, 31, true, 0, false, false },
        { false, 22, 31, false, 0, false, false },
        { true, 22, 31, false, 1, false, false },
        { true, 22, 31, false, 0, true, false },
        // Both outside, or the shooter inside.
        { true, 22, 27, false, 0, false, false },
        { true, 31, 22, false, 0, false, false },
        // Along row 4 the line passes the gate, not a wall.
        { true, 44, 53, true, 0, false, true },
    };
    for ( const Case & c : cases ) {
        // The same hero serves each case, so both values are written every time, zeros included;
        // otherwise a skill or bow from one case would carry over to the next.
        attacker.skillLevels[Skill::Secondary::ARCHERY] = c.archery;
        attacker.artifacts[Artifact::GOLDEN_BOW] = c.bow ? 1 : 0;
        kit::BattleBuilder builder;
        builder.attackerCommander( attacker ).attacker( Monster::ARCHER, 5, c.shooterCell ).defender( Monster::ARCHER, 5, c.targetCell );
        if ( c.siege ) {
            builder.castle( town );
        }
        auto battle = builder.build();
        if ( c.breach ) {
            // Clearing the object opens the wall for this battle only, as the next case builds a
            // new one.
            battle->board().cellAt( 29 )->SetObject( Battle::OBJECT_NONE );
        }
        EXPECT_EQ( battle->arena().IsShootingPenalty( battle->attacker( 0 ), battle->defender( 0 ) ), c.penalty )
            << c.shooterCell << " at " << c.targetCell << ( c.breach ? " through the breach" : "" );
    }
}
