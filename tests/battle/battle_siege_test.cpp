/*
 * Tests what a besieged town adds to a battle: towers, catapult, walls and the bridge. Most tests
 * build a battle around a castle, then either ask the arena for an action, which is chosen and
 * applied in one call, or hand it a ready command. The outcome is read from the board, where
 * walls, gate and rubble are objects on fixed cells, and from the units' hit points. Random steps
 * are checked through the generator's seed, which moves with each draw. Towers and bridge are
 * reached through static arena calls, so they are those of the battle currently alive.
 */
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_bridge.h"
#include "battle_catapult.h"
#include "battle_cell.h"
#include "battle_command.h"
#include "battle_tower.h"
#include "battle_troop.h"
#include "castle.h"
#include "color.h"
#include "kit_battle.h"
#include "kit_hero.h"
#include "monster.h"
#include "race.h"
#include "rand.h"
#include "skill.h"

namespace {
    // Every building a town counts: twenty.
    constexpr uint32_t allCountedBuildings = 0x1FFFu | BUILD_MAGEGUILD1 | DWELLING_MONSTER1 | DWELLING_MONSTER2 | DWELLING_MONSTER3 |
                                             DWELLING_MONSTER4 | DWELLING_MONSTER5 | DWELLING_MONSTER6;

    // Taking the command by value matters: each `GetValue()` removes what it returns, so the loop
    // empties the copy and leaves the caller's command whole.
    std::vector<int32_t> parametersInReadOrder( Battle::Command command )
    {
        std::vector<int32_t> values;
        while ( !command.GetParameters().empty() ) {
            values.push_back( command.GetValue() );
        }
        return values;
    }

    // Sets the strength of the four walls, in the order of the catapult's targets 1 to 4, by
    // writing to their cells. A strength of 0 takes the wall off the list of targets.
    void setWalls( Battle::Board & board, const int32_t first, const int32_t second, const int32_t third, const int32_t fourth )
    {
        board.cellAt( 8 )->SetObject( first );
        board.cellAt( 29 )->SetObject( second );
        board.cellAt( 73 )->SetObject( third );
        board.cellAt( 96 )->SetObject( fourth );
    }
} // namespace

// The main tower has one Archer per counted building and a turret half as many, rounded down but
// at least one. Nine buildings give 9 and 9 / 2 = 4; three give 3 and 1.
TEST( BattleSiege, TowersFireWithTheTownsRule )
{
    struct Case
    {
        uint32_t buildings;
        uint32_t mainTower;
        uint32_t turret;
    };
    // A town counts at most twenty buildings, where both caps are reached; above that
    // (25) only the rule itself can be asked, which battle_tower_test covers.
    const Case cases[] = {
        { allCountedBuildings, 20, 10 },
        { BUILD_CASTLE | BUILD_LEFTTURRET | BUILD_RIGHTTURRET | BUILD_TAVERN | BUILD_WELL | BUILD_STATUE | BUILD_MOAT | DWELLING_MONSTER1 |
              DWELLING_MONSTER2,
          9, 4 },
        { BUILD_CASTLE | BUILD_LEFTTURRET | BUILD_RIGHTTURRET, 3, 1 },
        // Half of one building is none: a turret still fires with one Archer.
        { BUILD_CASTLE, 1, 1 },
    };
    Rand::DeterministicRandomGenerator generator( 7 );
    // All three towers are made directly from the town, whether or not it has the turrets built,
    // so even the last case, with a castle alone, can ask a turret for its count.
    for ( const Case & c : cases ) {
        const Castle town( Race::WARLOCK, Color::GREEN, "Spire", { 5, 5 }, c.buildings );
        const Battle::Tower main( town, Battle::TOWER_MAIN, generator, 40 );
        const Battle::Tower left( town, Battle::TOWER_LEFT, generator, 41 );
        const Battle::Tower right( town, Battle::TOWER_RIGHT, generator, 42 );
        EXPECT_EQ( main.GetCount(), c.mainTower ) << std::hex << c.buildings;
        EXPECT_EQ( left.GetCount(), c.turret ) << std::hex << c.buildings;
        EXPECT_EQ( right.GetCount(), c.turret ) << std::hex << c.buildings;
    }
}

TEST( BattleSiege, ATowerIsAnArcherUnitOfTheTownStandingNowhere )
{
    const Castle town( Race::WARLOCK, Color::GREEN, "Spire", { 5, 5 }, BUILD_CASTLE | BUILD_MAGEGUILD1 | BUILD_MAGEGUILD2 );
    Rand::DeterministicRandomGenerator generator( 7 );
    const Battle::Tower tower( town, Battle::TOWER_LEFT, generator, 40 );

    EXPECT_TRUE( tower.isMonster( Monster::ARCHER ) );
    EXPECT_EQ( tower.GetUID(), 40u );
    // With no head index the tower occupies no cell, so looking it up on the board by position
    // cannot find it.
    EXPECT_EQ( tower.GetHeadIndex(), -1 );
    EXPECT_TRUE( tower.Modes( Battle::MODE_TOWER ) );
    EXPECT_TRUE( tower.isValid() );
    EXPECT_EQ( tower.GetColor(), Color::GREEN );
    EXPECT_EQ( tower.GetType(), Battle::TOWER_LEFT );
    // The town has two mage guild levels, which give a bonus of 2, and that is added to the
    // Archer's own attack.
    EXPECT_EQ( tower.GetBonus(), 2u );
    EXPECT_EQ( tower.GetAttack(), Monster( Monster::ARCHER ).GetAttack() + 2 );
    EXPECT_EQ( tower.GetName(), "Left Turret" );

    struct Port
    {
        int type;
        norvane::Point point;
    };
    // The last entry is a type that stands for no tower; it gets the origin, not a position of one
    // of the others.
    const Port ports[] = {
        { Battle::TOWER_LEFT, { 410, 70 } }, { Battle::TOWER_MAIN, { 560, 170 } }, { Battle::TOWER_RIGHT, { 410, 320 } }, { 3, { 0, 0 } }
    };
    for ( const Port & port : ports ) {
        EXPECT_EQ( Battle::Tower( town, port.type, generator, 41 ).GetPortPosition(), port.point ) << port.type;
    }
}

TEST( BattleSiege, TheArenaBuildsTheBuiltTowersAfterTheForcesAndTheyFallToRubble )
{
    // Built with a left turret only, so the test can tell a tower that stands from one that was
    // never there.
    Castle town( Race::KNIGHT, Color::RED, "Keep", { 5, 5 }, BUILD_CASTLE | BUILD_LEFTTURRET );
    auto battle = kit::BattleBuilder().castle( town ).attacker( Monster::PIKEMAN, 5 ).defender( Monster::ARCHER, 5 ).build();
    Battle::Arena & arena = battle->arena();

    Battle::Tower * left = Battle::Arena::GetTower( Battle::TOWER_LEFT );
    Battle::Tower * main = Battle::Arena::GetTower( Battle::TOWER_MAIN );
    ASSERT_NE( left, nullptr );
    ASSERT_NE( main, nullptr );
    EXPECT_EQ( Battle::Arena::GetTower( Battle::TOWER_RIGHT ), nullptr );
    EXPECT_EQ( Battle::Arena::GetTower( 3 ), nullptr );
    // Two units, then the towers in the order left, main.
    EXPECT_EQ( left->GetUID(), 3u );
    EXPECT_EQ( main->GetUID(), 4u );

    EXPECT_EQ( arena.GetCastleTargetValue( Battle::CAT_TOWER1 ), 1 );
    EXPECT_EQ( arena.GetCastleTargetValue( Battle::CAT_TOWER2 ), 0 );
    // The four walls and the one turret. The main tower stands but is not listed; the catapult
    // turns to it only when this list is empty.
    EXPECT_EQ( arena.GetCastleTargets(), ( std::vector<int>{ 1, 2, 3, 4, 5 } ) );

    // Setting the turret's value to 0 does two things at once: the tower unit stops being valid
    // and cell 19 is blocked by its rubble.
    arena.SetCastleTargetValue( Battle::CAT_TOWER1, 0 );
    EXPECT_FALSE( left->isValid() );
    EXPECT_EQ( battle->board().cellAt( 19 )->GetObject(), Battle::OBJECT_BLOCKED );
    EXPECT_TRUE( Battle::Arena::isAnyTowerPresent() );

    // The main tower leaves no rubble on the board.
    const int32_t before85 = battle->board().cellAt( 85 )->GetObject();
    // The main tower falls even though the value given is 7 and not 0, so for this target the
    // number does not matter.
    arena.SetCastleTargetValue( Battle::CAT_CENTRAL_TOWER, 7 );
    EXPECT_FALSE( main->isValid() );
    EXPECT_EQ( battle->board().cellAt( 85 )->GetObject(), before85 );
    EXPECT_FALSE( Battle::Arena::isAnyTowerPresent() );

    // With the turret already down, clearing the walls leaves nothing to list.
    setWalls( battle->board(), 0, 0, 0, 0 );
    EXPECT_TRUE( arena.GetCastleTargets().empty() );
}

// Shots and randomness are checked apart. The skill sets the base number of shots and the artifact
// adds one: 2 becomes 3 for Expert, 1 becomes 2 without the skill.
TEST( BattleSiege, CatapultStrengthFromBallisticsAndTheArtifact )
{
    struct Case
    {
        int ballistics;
        bool artifact;
        uint32_t shots;
        // Whether asking for damage uses up a random number. Where it does not, the damage is
        // fixed at 2.
        bool damageDraws;
        // Whether asking for a hit uses up a random number. Where it does not, the shot cannot
        // miss.
        bool hitDraws;
    };
    const Case cases[] = {
        { Skill::Level::NONE, false, 1, true, true },      { Skill::Level::BASIC, false, 1, true, false },
        { Skill::Level::ADVANCED, false, 2, true, false }, { Skill::Level::EXPERT, false, 2, false, false },
        { Skill::Level::EXPERT, true, 3, false, false },   { Skill::Level::NONE, true, 2, true, true },
    };
    for ( const Case & c : cases ) {
        kit::HeroStub hero;
        hero.skillLevels[Skill::Secondary::BALLISTICS] = c.ballistics;
        hero.artifacts[Artifact::BALLISTA_OF_QUICKNESS] = c.artifact ? 1 : 0;
        Rand::DeterministicRandomGenerator generator( 11 );
        const Battle::Catapult catapult( hero, generator );
        EXPECT_EQ( catapult.GetShots(), c.shots ) << c.ballistics << " " << c.artifact;

        for ( int shot = 0; shot < 20; ++shot ) {
            // The seed is read before each call and compared after it, which shows a draw even
            // when the value returned happens to be the usual one.
            const uint32_t seed = generator.GetSeed();
            const uint32_t damage = catapult.GetDamage();
            EXPECT_TRUE( damage == 1 || damage == 2 );
            EXPECT_EQ( generator.GetSeed() != seed, c.damageDraws ) << c.ballistics;
            if ( !c.damageDraws ) {
                EXPECT_EQ( damage, 2u );
            }

            const uint32_t hitSeed = generator.GetSeed();
            const bool hit = catapult.IsNextShotHit();
            EXPECT_EQ( generator.GetSeed() != hitSeed, c.hitDraws ) << c.ballistics;
            if ( !c.hitDraws ) {
                EXPECT_TRUE( hit );
            }
        }
    }
}

TEST( BattleSiege, CatapultRoundWithExpertBallisticsAndTheArtifactDrawsOnlyTargets )
{
    Castle town( Race::KNIGHT, Color::RED, "Keep", { 5, 5 }, BUILD_CASTLE | BUILD_MOAT );
    kit::HeroStub hero;
    hero.skillLevels[Skill::Secondary::BALLISTICS] = Skill::Level::EXPERT;
    hero.artifacts[Artifact::BALLISTA_OF_QUICKNESS] = 1;
    auto battle = kit::BattleBuilder()
                      .castle( town )
                      .attackerCommander( hero )
                      .attacker( Monster::PIKEMAN, 5 )
                      .defender( Monster::ARCHER, 5 )
                      .build();
    Battle::Arena & arena = battle->arena();

    // Read only after the battle is built, so that draws made while building it do not count
    // towards the three expected.
    const uint32_t seed = battle->generator().GetSeed();
    const std::optional<Battle::Command> command = arena.CatapultAction();
    ASSERT_TRUE( command.has_value() );
    EXPECT_EQ( command->GetType(), Battle::CommandType::CATAPULT );
    // One list draw per shot for its target, nothing for damage or hit.
    EXPECT_EQ( battle->generator().GetSeed(), seed + 3 );

    const std::vector<int32_t> read = parametersInReadOrder( *command );
    // The number of shots comes first, then target, damage and hit for each: 1 + 3 * 3 = 10
    // values. The second shot's three are at indexes 4, 5 and 6.
    ASSERT_EQ( read.size(), 10u );
    EXPECT_EQ( read[0], 3 );
    int32_t wallDamage = 0;
    for ( size_t shot = 0; shot < 3; ++shot ) {
        const int32_t target = read[1 + shot * 3];
        EXPECT_GE( target, Battle::CAT_WALL1 );
        EXPECT_LE( target, Battle::CAT_WALL4 );
        EXPECT_EQ( read[2 + shot * 3], 2 ) << shot;
        EXPECT_EQ( read[3 + shot * 3], 1 ) << shot;
        wallDamage += read[2 + shot * 3];
    }

    // The walls started at 2 each without fortification and lost what the shots did.
    int32_t left = 0;
    for ( const int32_t index : { 8, 29, 73, 96 } ) {
        left += battle->board().cellAt( index )->GetObject();
    }
    // The sum is compared and not each wall, as the targets are drawn at random. Three hits of 2
    // leave 8 - 6 = 2. It also shows that `CatapultAction()` has already applied its shots.
    EXPECT_EQ( left, 8 - wallDamage );
}

// With a single wall left at strength 1, the first shot must take it, which forces the second to
// look further: a standing turret first, then the bridge, then the main tower.
TEST( BattleSiege, LastWallAtStrengthOneThenTheNextTarget )
{
    struct Case
    {
        uint32_t buildings;
        bool bridgeDestroyed;
        int32_t secondTarget;
    };
    const Case cases[] = {
        { BUILD_CASTLE | BUILD_LEFTTURRET, false, Battle::CAT_TOWER1 },
        { BUILD_CASTLE | BUILD_RIGHTTURRET, false, Battle::CAT_TOWER2 },
        { BUILD_CASTLE, false, Battle::CAT_BRIDGE },
        { BUILD_CASTLE, true, Battle::CAT_CENTRAL_TOWER },
    };
    for ( const Case & c : cases ) {
        Castle town( Race::KNIGHT, Color::RED, "Keep", { 5, 5 }, c.buildings );
        kit::HeroStub hero;
        // Advanced gives exactly two shots that cannot miss, one for the wall and one for the
        // target after it. Its damage is still drawn as 1 or 2.
        hero.skillLevels[Skill::Secondary::BALLISTICS] = Skill::Level::ADVANCED;
        auto battle = kit::BattleBuilder()
                          .castle( town )
                          .attackerCommander( hero )
                          .attacker( Monster::PIKEMAN, 5 )
                          .defender( Monster::ARCHER, 5 )
                          .build();
        Battle::Arena & arena = battle->arena();
        setWalls( battle->board(), 0, 0, 1, 0 );
        if ( c.bridgeDestroyed ) {
            // A bridge already destroyed is passed over, which is the only way in these cases to
            // reach the main tower.
            Battle::Arena::GetBridge()->SetDestroy();
        }

        const std::optional<Battle::Command> command = arena.CatapultAction();
        ASSERT_TRUE( command.has_value() );
        const std::vector<int32_t> read = parametersInReadOrder( *command );
        // Two shots of three values each after the count: 1 + 2 * 3 = 7.
        ASSERT_EQ( read.size(), 7u );
        EXPECT_EQ( read[0], 2 );
        // Whatever the damage drawn, the wall has only 1 to lose.
        EXPECT_EQ( read[1], Battle::CAT_WALL3 );
        // The command carries the damage really done, not the damage drawn, so whoever replays it
        // takes off the same amount.
        EXPECT_EQ( read[2], 1 );
        EXPECT_EQ( read[3], 1 );
        EXPECT_EQ( read[4], c.secondTarget ) << std::hex << c.buildings;
        EXPECT_EQ( read[5], 1 );
        EXPECT_EQ( read[6], 1 );

        EXPECT_EQ( battle->board().cellAt( 73 )->GetObject(), 0 );
        EXPECT_EQ( arena.GetCastleTargetValue( c.secondTarget ), 0 );
        if ( c.secondTarget == Battle::CAT_BRIDGE ) {
            EXPECT_TRUE( Battle::Arena::GetBridge()->isDestroy() );
            // Destroying the bridge also clears the gate cell, which leaves the way into the
            // castle open.
            EXPECT_EQ( battle->board().cellAt( 50 )->GetObject(), Battle::OBJECT_NONE );
        }
    }
}

TEST( BattleSiege, CatapultCommandsAreReadOnlyAsFarAsTheyGo )
{
    Castle town( Race::KNIGHT, Color::RED, "Keep", { 5, 5 }, BUILD_CASTLE | BUILD_SPEC );
    kit::HeroStub hero;
    struct Case
    {
        // In reading order: the claimed number of shots, then target, damage and hit for each
        // shot. The claim may disagree with what follows.
        std::vector<int32_t> parameters;
        int32_t firstWall;
        int32_t secondWall;
    };
    // Walls of the fortified town start at 3.
    const Case cases[] = {
        // Every shot a count can claim, one carried: read past its end, it would run on for
        // two billion shots at nothing.
        { { std::numeric_limits<int32_t>::max(), 1, 1, 1 }, 2, 3 },
        // Two claimed, one and a half carried: the half shot is not read.
        { { 2, 1, 1, 1, 2, 2 }, 2, 3 },
        { { -4, 1, 1, 1 }, 3, 3 },
        // More damage than the wall has: it stops at 0.
        { { 2, 1, 5, 1, 2, 1000, 1 }, 0, 0 },
        // Misses and shots at nothing change nothing.
        { { 2, 1, 2, 0, 0, 2, 1 }, 3, 3 },
        // Damage below 0 never builds a wall up, nor overflows taking the lowest value off it.
        { { 2, 1, std::numeric_limits<int32_t>::min(), 1, 2, -50, 1 }, 3, 3 },
    };
    // A new battle for each case, so both walls start at 3. In the first case the one shot carried
    // gives 3 - 1 = 2 on the first wall; a damage of 5 gives 0, not -2.
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder()
                          .castle( town )
                          .attackerCommander( hero )
                          .attacker( Monster::PIKEMAN, 5 )
                          .defender( Monster::ARCHER, 5 )
                          .build();
        Battle::Command command( Battle::CommandType::CATAPULT );
        for ( const int32_t value : c.parameters ) {
            command << value;
        }
        // Values are taken from a command in the opposite order to that in which they were added,
        // so without this the last one would be read as the number of shots.
        command.ReverseParameters();
        battle->arena().ApplyAction( command );
        EXPECT_EQ( battle->board().cellAt( 8 )->GetObject(), c.firstWall ) << c.parameters[0];
        EXPECT_EQ( battle->board().cellAt( 29 )->GetObject(), c.secondWall ) << c.parameters[0];
    }

    // Without a commander there is no catapult, and its command does nothing.
    auto battle = kit::BattleBuilder().castle( town ).attacker( Monster::PIKEMAN, 5 ).defender( Monster::ARCHER, 5 ).build();
    EXPECT_FALSE( battle->arena().CatapultAction().has_value() );
    Battle::Command command( Battle::CommandType::CATAPULT );
    // One shot at target 1 with damage 2 that hits: with a commander this would bring the wall
    // from 3 to 1, so an unchanged 3 shows the command was refused.
    command << 1 << 1 << 2 << 1;
    command.ReverseParameters();
    battle->arena().ApplyAction( command );
    EXPECT_EQ( battle->board().cellAt( 8 )->GetObject(), 3 );
}

TEST( BattleSiege, CatapultLandingPoints )
{
    // The second argument matters as well as the target: for target 8 it chooses between two quite
    // different points. Numbers below 1 or above 8 get the origin.
    EXPECT_EQ( Battle::Catapult::GetTargetPosition( 1, true ), norvane::Point( 475, 45 ) );
    EXPECT_EQ( Battle::Catapult::GetTargetPosition( 4, false ), norvane::Point( 530, 390 ) );
    EXPECT_EQ( Battle::Catapult::GetTargetPosition( 8, true ), norvane::Point( 580, 160 ) );
    EXPECT_EQ( Battle::Catapult::GetTargetPosition( 8, false ), norvane::Point( 610, 320 ) );
    EXPECT_EQ( Battle::Catapult::GetTargetPosition( 0, true ), norvane::Point( 0, 0 ) );
    EXPECT_EQ( Battle::Catapult::GetTargetPosition( 9, false ), norvane::Point( 0, 0 ) );
}

TEST( BattleSiege, TheCastlesWalkerLowersTheBridgeAndItRisesWhenClear )
{
    Castle town( Race::KNIGHT, Color::RED, "Keep", { 5, 5 }, BUILD_CASTLE | BUILD_MOAT );
    // The walkers and flyers of both sides are placed clear of the bridge at cell 49 and the gate
    // at cell 50, so the bridge starts up with nothing on it.
    auto battle = kit::BattleBuilder()
                      .castle( town )
                      .attacker( Monster::PIKEMAN, 5, 47 )
                      .attacker( Monster::GARGOYLE, 5, 36 )
                      .defender( Monster::PIKEMAN, 5, 51 )
                      .defender( Monster::GARGOYLE, 5, 62 )
                      .build();
    Battle::Bridge & bridge = *Battle::Arena::GetBridge();
    Battle::Unit & walker = battle->defender( 0 );
    const Battle::Unit & flyer = battle->defender( 1 );
    const Battle::Unit & enemyWalker = battle->attacker( 0 );
    const Battle::Unit & enemyFlyer = battle->attacker( 1 );

    struct Case
    {
        const Battle::Unit * unit;
        int32_t destination;
        bool needDown;
    };
    // The castle's walker needs the bridge for the gate and for the bridge cell. Its flyer needs
    // it only for the gate, as it can hover over cell 49. The attackers never have it lowered for
    // them.
    const Case cases[] = {
        { &walker, 50, true }, { &walker, 49, true },       { &walker, 40, false },      { &flyer, 50, true },
        { &flyer, 49, false }, { &enemyWalker, 49, false }, { &enemyWalker, 50, false }, { &enemyFlyer, 50, false },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( bridge.NeedDown( *c.unit, c.destination ), c.needDown ) << c.unit->GetUID() << " to " << c.destination;
    }
    // For the attacker the bridge cell is moat and the gate shut while the bridge is up.
    EXPECT_TRUE( Battle::Board::isMoatIndex( 49, enemyWalker ) );
    // The gate's state is written for one unit at a time: the same raised bridge blocks cell 50
    // for the enemy and opens it for the castle's own walker, so it must be set again whenever the
    // unit changes.
    bridge.SetPassable( enemyWalker );
    EXPECT_EQ( battle->board().cellAt( 50 )->GetObject(), Battle::OBJECT_BLOCKED );
    bridge.SetPassable( walker );
    EXPECT_EQ( battle->board().cellAt( 50 )->GetObject(), Battle::OBJECT_NONE );

    // Out through the gate: the bridge comes down for the step into it.
    bridge.Action( walker, 50 );
    EXPECT_TRUE( bridge.isDown() );
    walker.SetPosition( 50 );
    // A unit in the gate holds the bridge down just as one on the bridge cell does, so neither 50
    // nor 49 lets it rise; 48 is the first cell that does.
    EXPECT_FALSE( bridge.AllowUp() );
    // Down, it needs no more lowering, and lets the attacker over too.
    EXPECT_FALSE( bridge.NeedDown( walker, 49 ) );
    EXPECT_FALSE( Battle::Board::isMoatIndex( 49, enemyWalker ) );
    walker.SetPosition( 49 );
    EXPECT_FALSE( bridge.AllowUp() );
    walker.SetPosition( 48 );
    ASSERT_TRUE( bridge.AllowUp() );
    // The same call that lowers the bridge also raises it: with the bridge down and nobody in the
    // way, a step elsewhere brings it up.
    bridge.Action( walker, 48 );
    EXPECT_FALSE( bridge.isDown() );

    // An attacker's step never lowers it, wherever it goes.
    bridge.Action( enemyWalker, 49 );
    EXPECT_FALSE( bridge.isDown() );
    bridge.Action( enemyFlyer, 50 );
    EXPECT_FALSE( bridge.isDown() );

    // Anything on the bridge keeps the castle's own unit from lowering it, and shuts the gate.
    walker.SetPosition( 49 );
    EXPECT_FALSE( bridge.NeedDown( flyer, 50 ) );
    bridge.SetPassable( flyer );
    EXPECT_EQ( battle->board().cellAt( 50 )->GetObject(), Battle::OBJECT_BLOCKED );

    // Destroyed, the bridge never moves again and the gate stays open.
    bridge.SetDestroy();
    bridge.Action( walker, 48 );
    // A destroyed bridge counts as down for good, so walkers of both sides may cross and the gate
    // is clear even for the enemy.
    EXPECT_TRUE( bridge.isDown() );
    EXPECT_FALSE( bridge.AllowUp() );
    bridge.SetPassable( enemyWalker );
    EXPECT_EQ( battle->board().cellAt( 50 )->GetObject(), Battle::OBJECT_NONE );
}

TEST( BattleSiege, TowersShootTheBestTargetAndTheLowerCellOnATie )
{
    Castle town( Race::KNIGHT, Color::RED, "Keep", { 5, 5 }, BUILD_CASTLE );
    struct Case
    {
        int monsterOn13;
        int monsterOn35;
        int32_t target;
    };
    const Case cases[] = {
        { Monster::PIKEMAN, Monster::PIKEMAN, 13 },
        // A weaker defence is the better shot, even on the higher cell.
        { Monster::IRON_GOLEM, Monster::PEASANT, 35 },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder()
                          .castle( town )
                          .attacker( c.monsterOn13, 10, 13 )
                          .attacker( c.monsterOn35, 10, 35 )
                          .defender( Monster::ARCHER, 5, 42 )
                          .build();
        // The tower belongs to the arena built just above, so it has to be fetched again for every
        // battle.
        Battle::Tower & tower = *Battle::Arena::GetTower( Battle::TOWER_MAIN );
        // The expected unit and its hit points are noted before the tower acts, because the action
        // fires the shot as well as choosing it.
        const Battle::Unit & expected = *battle->board().cellAt( c.target )->GetUnit();
        const uint64_t hitPoints = expected.GetHitPoints();

        const std::optional<Battle::Command> command = battle->arena().TowerAction( tower );
        ASSERT_TRUE( command.has_value() );
        EXPECT_EQ( command->GetType(), Battle::CommandType::TOWER );
        EXPECT_EQ( parametersInReadOrder( *command ),
                   ( std::vector<int32_t>{ Battle::TOWER_MAIN, static_cast<int32_t>( expected.GetUID() ) } ) );
        // The shot was applied at once.
        EXPECT_LT( expected.GetHitPoints(), hitPoints );

        // Choosing a target leaves a score on each enemy's cell, and the test reads those scores
        // to show why the shot went where it did: equal for two Pikeman troops, higher at 35 for
        // the Peasants.
        const int32_t quality13 = static_cast<int32_t>( battle->board().cellAt( 13 )->GetQuality() );
        const int32_t quality35 = static_cast<int32_t>( battle->board().cellAt( 35 )->GetQuality() );
        if ( c.target == 13 ) {
            EXPECT_EQ( quality13, quality35 );
        }
        else {
            EXPECT_GT( quality35, quality13 );
        }
        // The castle's own units are never a target.
        EXPECT_EQ( battle->board().cellAt( 42 )->GetQuality(), 0u );
    }

    // Nobody to shoot at: no shot.
    auto battle = kit::BattleBuilder().castle( town ).attacker( Monster::PIKEMAN, 10, 13 ).defender( Monster::ARCHER, 5, 42 ).build();
    Battle::Unit & only = battle->attacker( 0 );
    // Emptying the only attacking troop leaves the tower without a living target. It then returns
    // no command at all, not one that aims at nobody.
    only.SetCount( 0 );
    EXPECT_FALSE( battle->arena().TowerAction( *Battle::Arena::GetTower( Battle::TOWER_MAIN ) ).has_value() );
}

// Each bad command differs from a good one in its tower type or its uid and must leave the
// attacker's hit points as they were.
TEST( BattleSiege, TowerCommandsNeedATowerAndALivingUnit )
{
    Castle town( Race::KNIGHT, Color::RED, "Keep", { 5, 5 }, BUILD_CASTLE );
    auto battle = kit::BattleBuilder().castle( town ).attacker( Monster::PIKEMAN, 10, 13 ).defender( Monster::ARCHER, 5, 42 ).build();
    const Battle::Unit & target = battle->attacker( 0 );
    const uint64_t hitPoints = target.GetHitPoints();

    struct Case
    {
        int32_t type;
        int32_t uid;
    };
    // No left turret in this town, a type that is no tower, a uid of nobody, the tower's own uid.
    const Case cases[] = {
        { Battle::TOWER_LEFT, 1 }, { 3, 1 }, { Battle::TOWER_MAIN, 99 }, { Battle::TOWER_MAIN, 3 }, { Battle::TOWER_MAIN, 0 }
    };
    for ( const Case & c : cases ) {
        Battle::Command command( Battle::CommandType::TOWER, c.type, c.uid, -1, -1 );
        battle->arena().ApplyAction( command );
        EXPECT_EQ( target.GetHitPoints(), hitPoints ) << c.type << " " << c.uid;
    }

    // The same form of command with both fields right does cause damage, which shows the earlier
    // ones were refused for their values.
    Battle::Command shot( Battle::CommandType::TOWER, Battle::TOWER_MAIN, 1, -1, -1 );
    battle->arena().ApplyAction( shot );
    EXPECT_LT( target.GetHitPoints(), hitPoints );
    // Checked at the end, after refused and accepted commands alike, to show that none of them
    // left the arena in an inconsistent state.
    EXPECT_TRUE( kit::checkBattleInvariants( battle->arena() ).empty() );
}

// Here the bridge is worked by whole move commands, not by direct calls as above, so the lowering
// and raising along a path are tested together.
TEST( BattleSiege, MovesOperateTheBridgeWithoutAScreen )
{
    Castle town( Race::KNIGHT, Color::RED, "Keep", { 5, 5 }, BUILD_CASTLE );
    auto battle = kit::BattleBuilder().castle( town ).attacker( Monster::WOLF, 5, 45 ).defender( Monster::PIKEMAN, 5, 51 ).build();
    Battle::Arena & arena = battle->arena();
    Battle::Bridge & bridge = *Battle::Arena::GetBridge();
    const Battle::Unit & wolves = battle->attacker( 0 );
    const Battle::Unit & pikemen = battle->defender( 0 );

    // The wolves reach the foot of the raised bridge, which stays up for them.
    Battle::Command toMoat( Battle::CommandType::MOVE, static_cast<int32_t>( wolves.GetUID() ), 49, -1, -1 );
    arena.ApplyAction( toMoat );
    ASSERT_EQ( wolves.GetHeadIndex(), 49 );
    EXPECT_FALSE( bridge.isDown() );
    // The wolves must leave cell 49 again, since a unit standing there would keep the pikemen from
    // lowering the bridge.
    Battle::Command back( Battle::CommandType::MOVE, static_cast<int32_t>( wolves.GetUID() ), 45, -1, -1 );
    arena.ApplyAction( back );
    ASSERT_EQ( wolves.GetHeadIndex(), 45 );

    // The pikemen go out through the gate, which the round opens for them: the bridge comes
    // down as they step into the gate and stays down while they stand on it.
    bridge.SetPassable( pikemen );
    // The path runs from 51 through the gate at 50 to the bridge at 49, so the bridge has to come
    // down in the middle of this one command.
    Battle::Command out( Battle::CommandType::MOVE, static_cast<int32_t>( pikemen.GetUID() ), 49, -1, -1 );
    arena.ApplyAction( out );
    ASSERT_EQ( pikemen.GetHeadIndex(), 49 );
    EXPECT_TRUE( bridge.isDown() );

    // Off the bridge, it rises behind them.
    Battle::Command on( Battle::CommandType::MOVE, static_cast<int32_t>( pikemen.GetUID() ), 47, -1, -1 );
    arena.ApplyAction( on );
    ASSERT_EQ( pikemen.GetHeadIndex(), 47 );
    EXPECT_FALSE( bridge.isDown() );
    EXPECT_TRUE( kit::checkBattleInvariants( arena ).empty() );
}
