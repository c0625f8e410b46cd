/*
 * Checks the arithmetic of a strike between battle units and what it leaves behind: damage,
 * penalties, luck, deaths, retaliation, morale and the score that weighs a target. Most tests walk
 * a table of cases, build a small battle from the kit, set modes on its units and compare the
 * results with figures worked out by hand. Where chance decides, a second generator with the same
 * seed predicts the draw, and the battle's own seed, which grows by one with a draw, shows how
 * many were made. Modes and seeds must therefore be set before the call under test.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_grave.h"
#include "battle_troop.h"
#include "castle.h"
#include "color.h"
#include "kit_battle.h"
#include "kit_hero.h"
#include "m82.h"
#include "monster.h"
#include "race.h"
#include "rand.h"
#include "skill.h"
#include "spell.h"
#include "troop.h"

namespace {
    // Cells of row 2: 24 and 25 touch, 22 and 30 are far apart.
    constexpr int32_t leftCell = 22;
    // Touches leftCell, so a shooter on 22 with an enemy here fights hand to hand instead of
    // shooting.
    constexpr int32_t besideLeft = 23;
    constexpr int32_t rightCell = 30;

    // The draws a unit will make, read from a copy of the battle's generator at the same seed.
    std::vector<uint32_t> nextDraws( const uint32_t seed, const std::vector<std::pair<uint32_t, uint32_t>> & ranges )
    {
        // A separate generator is used so that predicting the draws does not advance the battle's
        // own. The ranges must be listed in the order in which the unit draws, because a later
        // draw depends on the earlier ones.
        Rand::DeterministicRandomGenerator probe( seed );
        std::vector<uint32_t> draws;
        for ( const auto & range : ranges ) {
            draws.push_back( probe.Get( range.first, range.second ) );
        }
        return draws;
    }

    void expectInvariants( kit::TestBattle & battle, const bool boardReset = false )
    {
        // An empty list means that the battle is consistent. Otherwise the first error and the
        // printed board go into the failure message, and the calling test carries on with its next
        // case.
        const std::vector<std::string> errors = kit::checkBattleInvariants( battle.arena(), boardReset );
        EXPECT_TRUE( errors.empty() ) << ( errors.empty() ? "" : errors.front() ) << "\n" << kit::printBoard( battle.arena() );
    }
} // namespace

TEST( BattleUnitDamage, AttackOverDefenceScalesTheBase )
{
    struct Case
    {
        int difference;
        double base;
        uint64_t damage;
    };
    // A point of attack over defence adds a tenth, up to a factor of 3: +5 makes 15 x 1.5 = 22.5,
    // cut to 22, and +25 gives the same 30 as +20. A point of defence over attack takes a
    // twentieth: -3 makes 24 x 0.85 = 20.4, cut to 20. The fraction is dropped, not rounded.
    const Case cases[] = {
        { 3, 20, 26 },
        { 2, 30, 36 },
        { 5, 15, 22 },
        { -3, 24, 20 },
        { 25, 10, 30 },
        { 20, 10, 30 },
        { 0, 10, 10 },
        { -15, 10, 2 },
        // The factor at -16 is just under 0.2, and the cut takes the result below 2.
        { -16, 10, 1 },
        { -40, 10, 1 },
        // A strike that lands does at least 1.
        { 0, 0.4, 1 },
        { 0, 0, 1 },
    };
    for ( const Case & c : cases ) {
        // Peasants have attack and defence 1; the commanders make up the difference.
        kit::HeroStub attacking;
        kit::HeroStub defending;
        // The sign of the difference decides which commander gets the points, so neither skill is
        // ever set to a negative number.
        attacking.attack = c.difference > 0 ? c.difference : 0;
        defending.defense = c.difference < 0 ? -c.difference : 0;
        auto battle = kit::BattleBuilder()
                          .attackerCommander( attacking )
                          .defenderCommander( defending )
                          .attacker( Monster::PEASANT, 10, leftCell )
                          .defender( Monster::PEASANT, 10, rightCell )
                          .build();
        EXPECT_EQ( battle->attacker( 0 ).CalculateDamageUnit( battle->defender( 0 ), c.base ), c.damage )
            << "difference " << c.difference << ", base " << c.base;
    }
}

// The attack factor comes first and the special cases multiply it. Crusaders on undead do 100 x
// 1.8 x 2 = 360, and air on earth does 100 x 0.95 x 2 = 190. Hatred needs the opposite element:
// earth on fire stays at 120. Dragon Slayer and Blood Lust work through the attack instead, so +5
// gives 150 and +3 gives 130.
TEST( BattleUnitDamage, HatredSlayersStoneAndTheBlindAnswer )
{
    struct Case
    {
        const char * what;
        int attacker;
        int defender;
        uint32_t attackerModes;
        uint32_t defenderModes;
        // Set when the striker answers while blind, which halves its damage. It stacks with the
        // halving for a petrified target: 100 / 2 / 2 = 25.
        bool blindAnswer;
        uint64_t damage;
    };
    // Base 100 in every case; the difference of attack over defence is given for each pair.
    const Case cases[] = {
        { "crusader on undead (+8)", Monster::CRUSADER, Monster::SKELETON, 0, 0, false, 360 },
        { "crusader on the living (+10)", Monster::CRUSADER, Monster::PEASANT, 0, 0, false, 200 },
        { "earth on air (+1)", Monster::EARTH_ELEMENTAL, Monster::AIR_ELEMENTAL, 0, 0, false, 220 },
        { "air on earth (-1)", Monster::AIR_ELEMENTAL, Monster::EARTH_ELEMENTAL, 0, 0, false, 190 },
        { "fire on water (0)", Monster::FIRE_ELEMENTAL, Monster::WATER_ELEMENTAL, 0, 0, false, 200 },
        { "water on fire (0)", Monster::WATER_ELEMENTAL, Monster::FIRE_ELEMENTAL, 0, 0, false, 200 },
        { "earth on fire (+2)", Monster::EARTH_ELEMENTAL, Monster::FIRE_ELEMENTAL, 0, 0, false, 120 },
        { "dragon slayer on a dragon (0 + 5)", Monster::BLACK_DRAGON, Monster::BLACK_DRAGON, Battle::SPELL_DRAGON_SLAYER, 0, false, 150 },
        { "dragon slayer on a titan (0)", Monster::TITAN, Monster::TITAN, Battle::SPELL_DRAGON_SLAYER, 0, false, 100 },
        { "petrified target (0)", Monster::PEASANT, Monster::PEASANT, 0, Battle::SPELL_PETRIFIED, false, 50 },
        { "blind answer (0)", Monster::PEASANT, Monster::PEASANT, 0, 0, true, 50 },
        { "blind answer on stone (0)", Monster::PEASANT, Monster::PEASANT, 0, Battle::SPELL_PETRIFIED, true, 25 },
        { "blood lust (+3)", Monster::PEASANT, Monster::PEASANT, Battle::SPELL_BLOOD_LUST, 0, false, 130 },
    };
    for ( const Case & c : cases ) {
        // Side by side, so that the titans fight hand to hand (without a penalty).
        auto battle = kit::BattleBuilder().attacker( c.attacker, 10, 24 ).defender( c.defender, 10, 27 ).build();
        Battle::Unit & attacker = battle->attacker( 0 );
        Battle::Unit & defender = battle->defender( 0 );
        attacker.SetModes( c.attackerModes );
        defender.SetModes( c.defenderModes );
        attacker.SetBlindAnswer( c.blindAnswer );
        EXPECT_EQ( attacker.CalculateDamageUnit( defender, 100 ), c.damage ) << c.what;
    }
}

// The shot modifiers multiply one another: shield and wall each halve, so together they leave 25,
// and archery of 10 adds a tenth, which makes 27.5, cut to 27. They apply only while the unit is
// really shooting. A shooter next to an enemy gets a plain half, without the archery or the
// shield.
TEST( BattleUnitDamage, ShotsAndTheirPenalties )
{
    Castle town( Race::KNIGHT, Color::RED, "Keep", { 5, 5 }, BUILD_CASTLE );

    struct Case
    {
        const char * what;
        int shooter;
        int32_t shooterCell;
        int32_t targetCell;
        bool siege;
        bool shield;
        uint32_t archery;
        // The shots that must be left when the strike is measured. For the melee cases this has to
        // equal the full supply, because a melee strike spends no shots and the loop below could
        // not lower it. With 0 left the Archers do the full 100: the melee half applies only to a
        // unit that still has shots.
        uint32_t shots;
        uint64_t damage;
    };
    // Archers (attack 5) at archers of defence 3 + 2 from their commander, so the factor is 1.
    // Along row 2 the line of fire from 22 to 31 crosses the wall on cell 29.
    const Case cases[] = {
        { "open field", Monster::ARCHER, 22, 31, false, false, 0, 12, 100 },
        { "shield", Monster::ARCHER, 22, 31, false, true, 0, 12, 50 },
        { "wall", Monster::ARCHER, 22, 31, true, false, 0, 12, 50 },
        { "wall and shield keep a quarter", Monster::ARCHER, 22, 31, true, true, 0, 12, 25 },
        // Archery of value 10 without a level: the wall still stands in the way.
        { "archery 10, wall and shield keep a quarter of 1.1 times", Monster::ARCHER, 22, 31, true, true, 10, 12, 27 },
        { "archery 10", Monster::ARCHER, 22, 31, false, false, 10, 12, 110 },
        // Next to an enemy a shooter fights hand to hand: half, and no shot penalties.
        { "in melee", Monster::ARCHER, 24, 25, false, true, 10, 12, 50 },
        // Out of shots it is a melee unit.
        { "no shots left", Monster::ARCHER, 22, 31, true, true, 10, 0, 100 },
        // Titans (attack 15) have no melee penalty; at defence 15 the factor is 1.
        { "titan in melee", Monster::TITAN, 24, 25, false, true, 0, 24, 100 },
    };
    for ( const Case & c : cases ) {
        kit::HeroStub attacking;
        kit::HeroStub defending;
        attacking.skillValues[Skill::Secondary::ARCHERY] = c.archery;
        const bool titans = c.shooter == Monster::TITAN;
        // Brings the defence level with the attack, so that the factor stays 1 and the damage
        // shows nothing but the penalties. Titans have 15 against 15 already; Archers need 3 + 2 =
        // 5.
        defending.defense = titans ? 0 : 2;
        kit::BattleBuilder builder;
        builder.attackerCommander( attacking ).defenderCommander( defending );
        builder.attacker( c.shooter, 5, c.shooterCell ).defender( titans ? Monster::TITAN : Monster::ARCHER, 5, c.targetCell );
        // The wall exists only in a siege, so the same two cells are an open field in the other
        // cases.
        if ( c.siege ) {
            builder.castle( town );
        }
        auto battle = builder.build();
        Battle::Unit & shooter = battle->attacker( 0 );
        Battle::Unit & target = battle->defender( 0 );
        if ( c.shield ) {
            target.SetModes( Battle::SPELL_SHIELD );
        }
        // Shots are used up through the battle's own path, one for a call. Case "no shots left"
        // runs this 12 times; the others do not enter the loop.
        for ( uint32_t shot = shooter.GetShots(); shot > c.shots; --shot ) {
            shooter.PostAttackAction();
        }
        // Without the intended number of shots the damage below would come from another branch, so
        // the test stops here.
        ASSERT_EQ( shooter.GetShots(), c.shots ) << c.what;
        EXPECT_EQ( shooter.CalculateDamageUnit( target, 100 ), c.damage ) << c.what;
    }
}

TEST( BattleUnitDamage, OneStrikeWithBlessingCurseLuckAndTheDraw )
{
    {
        // Ten Swordsmen (damage 4 to 6, attack 7) at Peasants of defence 1 + 6: the factor is 1.
        kit::HeroStub defending;
        defending.defense = 6;
        auto battle = kit::BattleBuilder()
                          .defenderCommander( defending )
                          .attacker( Monster::SWORDSMAN, 10, leftCell )
                          .defender( Monster::PEASANT, 100, rightCell )
                          .seed( 11 )
                          .build();
        Battle::Unit & attacker = battle->attacker( 0 );
        const Battle::Unit & target = battle->defender( 0 );
        // The ends of the range belong to the whole stack: 10 x 4 = 40 and 10 x 6 = 60.
        EXPECT_EQ( attacker.CalculateMinDamage( target ), 40u );
        EXPECT_EQ( attacker.CalculateMaxDamage( target ), 60u );

        struct Case
        {
            uint32_t modes;
            // 0 when the damage comes from the draw.
            uint64_t damage;
            // How many numbers the strike takes from the battle's generator. Bless and Curse fix
            // the damage at an end of the range, so they take none; this matters because an extra
            // draw would shift the random results that follow it.
            uint32_t draws;
        };
        // Luck comes after the choice within the range: Bless gives 60 and good luck doubles it to
        // 120, Curse gives 40 and bad luck halves it to 20.
        const Case cases[] = {
            { Battle::SPELL_BLESS, 60, 0 },
            { Battle::SPELL_CURSE, 40, 0 },
            { Battle::SPELL_BLESS | Battle::MODE_GOOD_LUCK, 120, 0 },
            { Battle::SPELL_CURSE | Battle::MODE_BAD_LUCK, 20, 0 },
            { 0, 0, 1 },
            { Battle::MODE_GOOD_LUCK, 0, 1 },
        };
        for ( const Case & c : cases ) {
            // The same unit serves the whole table, so the modes of the previous case have to be
            // cleared first.
            attacker.ResetModes( 0xffffffff );
            attacker.SetModes( c.modes );
            // Must be read before the strike: it is both the base for counting the draws and the
            // start for repeating them.
            const uint32_t seed = battle->generator().GetSeed();
            const uint64_t damage = attacker.GetDamage( target );
            EXPECT_EQ( battle->generator().GetSeed(), seed + c.draws );
            if ( c.draws == 0 ) {
                EXPECT_EQ( damage, c.damage );
                continue;
            }
            // One number between 40 and 60 is drawn for the whole stack, not one for a creature.
            // Good luck doubles the number already drawn and does not draw again.
            const uint64_t drawn = nextDraws( seed, { { 40, 60 } } ).front();
            EXPECT_EQ( damage, c.modes == Battle::MODE_GOOD_LUCK ? drawn * 2 : drawn );
        }
    }

    // Bad luck halves a strike of 1 to 0, and 0 damage kills nobody.
    kit::HeroStub weak;
    weak.defense = 0;
    auto single = kit::BattleBuilder()
                      .attacker( Monster::PEASANT, 1, leftCell )
                      .defenderCommander( weak )
                      .defender( Monster::TITAN, 1, rightCell )
                      .build();
    Battle::Unit & peasant = single->attacker( 0 );
    // Bless keeps the strike free of chance. Attack 1 against defence 15 gives a factor of 0.3,
    // and the result is raised to 1 before luck is applied. Halving that 1 as a whole number gives
    // 0, so the minimum of 1 does not hold after bad luck.
    peasant.SetModes( Battle::SPELL_BLESS | Battle::MODE_BAD_LUCK );
    const uint64_t damage = peasant.GetDamage( single->defender( 0 ) );
    EXPECT_EQ( damage, 0u );
    // A strike of 0 has to be accepted as valid input: it kills nobody and leaves the Titan its
    // full 300 hit points.
    EXPECT_EQ( single->defender( 0 ).ApplyDamage( damage ), 0u );
    EXPECT_EQ( single->defender( 0 ).GetHitPoints(), 300u );
}

// The stack is held as one pool of hit points, and its count is the pool divided by 10, rounded
// up. After 25 damage 75 are left, which is 8 Archers with the top one at 5. After 99 a single
// Archer stands with 1 hit point. Damage beyond the pool is cut off, so 250 kills 10 and the pool
// stops at 0.
TEST( BattleUnitDamage, OnlyWholeCreaturesDie )
{
    struct Case
    {
        uint64_t damage;
        uint32_t killed;
        uint32_t count;
        uint64_t hitPoints;
    };
    // Ten Archers of 10 hit points each.
    const Case cases[] = {
        { 0, 0, 10, 100 }, { 9, 0, 10, 91 }, { 10, 1, 9, 90 }, { 25, 2, 8, 75 }, { 99, 9, 1, 1 }, { 100, 10, 0, 0 }, { 250, 10, 0, 0 },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 10, leftCell ).build();
        Battle::Unit & unit = battle->attacker( 0 );
        // The forecast is asked before the damage is applied, because it works from the present
        // hit points. Both must name the same number of dead.
        EXPECT_EQ( unit.HowManyWillKilled( c.damage ), c.killed ) << c.damage;
        EXPECT_EQ( unit.ApplyDamage( c.damage ), c.killed ) << c.damage;
        EXPECT_EQ( unit.GetCount(), c.count ) << c.damage;
        EXPECT_EQ( unit.GetHitPoints(), c.hitPoints ) << c.damage;
        // Count and dead together make up the initial 10 at this point, since nobody has been
        // raised.
        EXPECT_EQ( unit.GetDead(), 10 - c.count ) << c.damage;
        expectInvariants( *battle );
    }

    // A dead stack takes no more, and its dead do not grow.
    auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 10, leftCell ).build();
    Battle::Unit & unit = battle->attacker( 0 );
    unit.ApplyDamage( 100 );
    // The return value is the number killed by this blow, not the total, so a second blow on an
    // empty stack returns 0.
    EXPECT_EQ( unit.ApplyDamage( 50 ), 0u );
    EXPECT_EQ( unit.GetDead(), 10u );
}

TEST( BattleUnitDamage, DamageWakesDisabledUnits )
{
    struct Case
    {
        const char * what;
        Spell spell;
        // Tells the blind unit from the other two after waking. Paralyzed and petrified units are
        // marked as having answered, while a blind one keeps its answer for this round.
        bool answersThisRound;
    };
    const Case cases[] = {
        { "paralyzed", Spell( Spell::PARALYZE ), false },
        { "petrified", Spell( Spell::PETRIFICATION ), false },
        { "blind", Spell( Spell::BLIND ), true },
    };
    for ( const Case & c : cases ) {
        auto battle =
            kit::BattleBuilder().attacker( Monster::SWORDSMAN, 10, leftCell ).defender( Monster::SWORDSMAN, 10, rightCell ).build();
        Battle::Unit & unit = battle->defender( 0 );
        // The spell goes through SpellModesAction, not SetModes, because the test also needs the
        // timed entry that the waking has to remove. Bless is added as a second effect to show
        // that only the disabling one is taken away.
        unit.SpellModesAction( c.spell, 3, nullptr );
        unit.SpellModesAction( Spell( Spell::BLESS ), 3, nullptr );
        ASSERT_TRUE( unit.Modes( Battle::MASK_DISABLED ) ) << c.what;
        EXPECT_FALSE( unit.AllowResponse() ) << c.what;
        // The estimate must be 0 for a unit that cannot answer, even when it takes no damage at
        // all.
        EXPECT_EQ( unit.CalculateRetaliationDamage( 0 ), 0u ) << c.what;

        // One point is enough to wake the unit, though it kills nobody: ten Swordsmen have 250 hit
        // points.
        unit.ApplyDamage( 1 );
        EXPECT_FALSE( unit.Modes( Battle::MASK_DISABLED ) ) << c.what;
        // Waking does not give the turn back: the unit counts as having moved.
        EXPECT_TRUE( unit.Modes( Battle::MODE_MOVED ) ) << c.what;
        EXPECT_EQ( unit.Modes( Battle::MODE_RESPONDED ), !c.answersThisRound ) << c.what;
        EXPECT_EQ( unit.AllowResponse(), c.answersThisRound ) << c.what;
        // The effect's timed entry went with it; Bless's stayed.
        ASSERT_EQ( unit.GetAffected().size(), 1u ) << c.what;
        // The size check before this line is an ASSERT, as reading the first entry of an empty
        // list would be undefined.
        EXPECT_EQ( unit.GetAffected().begin()->mode, static_cast<uint32_t>( Battle::SPELL_BLESS ) ) << c.what;
    }

    // A woken blind unit answers at half damage.
    auto battle = kit::BattleBuilder().attacker( Monster::SWORDSMAN, 10, 24 ).defender( Monster::SWORDSMAN, 10, 25 ).build();
    Battle::Unit & blind = battle->defender( 0 );
    // The full figure is taken from the same unit and the same target, so the comparison does not
    // depend on the attack factor.
    const uint64_t full = blind.CalculateDamageUnit( battle->attacker( 0 ), 100 );
    blind.SetBlindAnswer( true );
    EXPECT_EQ( blind.CalculateDamageUnit( battle->attacker( 0 ), 100 ), full / 2 );

    // A blinded unit may answer while it is answering blind; ResetBlind ends the blindness.
    blind.SpellModesAction( Spell( Spell::BLIND ), 3, nullptr );
    EXPECT_FALSE( blind.AllowResponse() );
    // The flag alone lifts the ban on answering; the blindness itself is still in place until it
    // is reset.
    blind.SetBlindAnswer( true );
    EXPECT_TRUE( blind.AllowResponse() );
    // The mode and its timed entry have to go together. The unit loses its turn here too, as it
    // does when damage wakes it.
    blind.ResetBlind();
    EXPECT_FALSE( blind.Modes( Battle::SPELL_BLIND ) );
    EXPECT_TRUE( blind.Modes( Battle::MODE_MOVED ) );
    EXPECT_EQ( blind.GetAffectedDuration( Battle::SPELL_BLIND ), 0u );
}

// The mode overrides the pool of hit points: ten Swordsmen hold 250, yet 1 damage kills them all
// and leaves 0.
TEST( BattleUnitDamage, AMirrorImageDiesOfAnyDamage )
{
    auto battle = kit::BattleBuilder().attacker( Monster::SWORDSMAN, 10, leftCell ).build();
    Battle::Unit & image = battle->attacker( 0 );
    image.SetModes( Battle::MODE_IS_MIRROR_IMAGE );
    EXPECT_EQ( image.ApplyDamage( 1 ), 10u );
    EXPECT_EQ( image.GetCount(), 0u );
    EXPECT_EQ( image.GetHitPoints(), 0u );
}

// Vampire Lords gain hit points equal to the damage done: 100 wounds leave 300 of 400, a strike of
// 90 makes 390, and one of 150 stops at 400. Ghosts gain whole creatures of 20 hit points for the
// dead: a strike of 30 kills 3 Archers and adds 60.
TEST( BattleUnitDamage, LifeDrainAndRaisedGhosts )
{
    struct Case
    {
        const char * what;
        int monster;
        uint32_t count;
        // Damage the unit takes first, to have dead and wounds of its own.
        uint64_t wounds;
        // Damage it then does to 20 Archers of 10 hit points each.
        uint64_t strike;
        uint32_t count2;
        // The initial count expected afterwards. It follows the Ghosts upwards, 5 to 8, so that
        // the count does not exceed it. Wounded Ghosts go from 3 left of 5 to 6, which uses up
        // their 2 dead and raises the initial count by 1.
        uint32_t initial;
        uint64_t hitPoints;
        uint32_t dead;
    };
    const Case cases[] = {
        // At its initial count a Vampire Lord stack gains nobody.
        { "vampire lords at full strength", Monster::VAMPIRE_LORD, 10, 0, 150, 10, 10, 400, 0 },
        { "wounded vampire lords heal", Monster::VAMPIRE_LORD, 10, 100, 90, 10, 10, 390, 0 },
        { "vampire lords stop at the initial count", Monster::VAMPIRE_LORD, 10, 100, 150, 10, 10, 400, 0 },
        // Ghosts raise every victim, past the initial count.
        { "ghosts", Monster::GHOST, 5, 0, 30, 8, 8, 160, 0 },
        { "wounded ghosts", Monster::GHOST, 5, 50, 30, 6, 6, 110, 0 },
        // Nobody killed, nobody raised.
        { "a blow that kills nobody", Monster::GHOST, 5, 0, 9, 5, 5, 100, 0 },
        { "swordsmen drain nothing", Monster::SWORDSMAN, 5, 0, 150, 5, 5, 125, 0 },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder().attacker( c.monster, c.count, leftCell ).defender( Monster::ARCHER, 20, rightCell ).build();
        Battle::Unit & attacker = battle->attacker( 0 );
        // This form of the call names no attacker, so the wounds feed nobody.
        attacker.ApplyDamage( c.wounds );
        // Naming the attacker is what starts the drain or the raising, and it changes the attacker
        // during the call. The figures below are therefore read from the striker, not from the
        // Archers that were hit.
        battle->defender( 0 ).ApplyDamage( attacker, c.strike );
        EXPECT_EQ( attacker.GetCount(), c.count2 ) << c.what;
        EXPECT_EQ( attacker.GetInitialCount(), c.initial ) << c.what;
        EXPECT_EQ( attacker.GetHitPoints(), c.hitPoints ) << c.what;
        EXPECT_EQ( attacker.GetDead(), c.dead ) << c.what;
        expectInvariants( *battle );
    }
}

// A strike of 30 kills 3 Archers and would raise 3 Ghosts, but the stack grows only as far as
// Troop::maxCount. From 1 below it one Ghost is added and the other two are dropped. A count
// already above the limit must not be cut back to it.
TEST( BattleUnitDamage, GhostsStopAtTheLargestCountASavedGameHolds )
{
    struct Case
    {
        uint32_t count;
        uint32_t added;
        uint32_t after;
    };
    const Case cases[] = {
        { Troop::maxCount - 5, 3, Troop::maxCount - 2 },
        { Troop::maxCount - 1, 1, Troop::maxCount },
        { Troop::maxCount, 0, Troop::maxCount },
        // A stack joined past it in memory keeps its count and only heals.
        { UINT32_MAX, 0, UINT32_MAX },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder().attacker( Monster::GHOST, c.count, leftCell ).defender( Monster::ARCHER, 10, rightCell ).build();
        Battle::Unit & ghosts = battle->attacker( 0 );
        // The top ghost is wounded.
        ghosts.ApplyDamage( 5 );
        // The return value counts the dead Archers, which stays 3 even where fewer Ghosts can
        // rise.
        EXPECT_EQ( battle->defender( 0 ).ApplyDamage( ghosts, 30 ), 3u );
        EXPECT_EQ( ghosts.GetCount(), c.after ) << c.count;
        EXPECT_EQ( ghosts.GetCount() - c.count, c.added ) << c.count;
        EXPECT_EQ( ghosts.GetInitialCount(), c.after ) << c.count;
        // Widened before the multiplication, since UINT32_MAX x 20 does not fit into 32 bits.
        const uint64_t full = uint64_t{ c.after } * 20;
        // Three raised Ghosts bring exactly 60 hit points, so the wound of 5 remains. Where the
        // limit cuts the raising, what is left over heals the top Ghost and the pool is full.
        EXPECT_EQ( ghosts.GetHitPoints(), c.added == 3 ? full - 5 : full ) << c.count;
        expectInvariants( *battle );
    }
}

TEST( BattleUnitDamage, ResurrectionFillsCreaturesUpToTheInitialCount )
{
    struct Case
    {
        // Points go into the pool first and the count follows from it: 55 + 30 = 85 gives 9
        // Archers. With 5 points the top one is only healed, 55 to 60, and nobody is added.
        uint64_t points;
        // Lets the stack grow past its initial count. With 500 points the pool is 555, which makes
        // 56 Archers, and the initial count rises to 56; without it the pool stops at 100.
        bool overflow;
        // The raised creatures still count as dead: the dead stay at 4 where a lasting
        // resurrection of the same 3 leaves 1.
        bool temporary;
        uint32_t added;
        uint32_t count;
        uint64_t hitPoints;
        uint32_t dead;
        uint32_t initial;
    };
    // From 6 of 10 Archers with 55 hit points and 4 dead.
    const Case cases[] = {
        { 30, false, false, 3, 9, 85, 1, 10 },    { 30, false, true, 3, 9, 85, 4, 10 },     { 5, false, false, 0, 6, 60, 4, 10 },
        { 500, false, false, 4, 10, 100, 0, 10 }, { 500, true, false, 50, 56, 555, 0, 56 }, { 0, false, false, 0, 6, 55, 4, 10 },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 10, leftCell ).build();
        Battle::Unit & unit = battle->attacker( 0 );
        // Every figure in the table starts from this state, 55 hit points and 4 dead, so another
        // result makes the case meaningless.
        ASSERT_EQ( unit.ApplyDamage( 45 ), 4u );
        EXPECT_EQ( unit.Resurrect( c.points, c.overflow, c.temporary ), c.added ) << c.points;
        EXPECT_EQ( unit.GetCount(), c.count ) << c.points;
        EXPECT_EQ( unit.GetHitPoints(), c.hitPoints ) << c.points;
        EXPECT_EQ( unit.GetDead(), c.dead ) << c.points;
        EXPECT_EQ( unit.GetInitialCount(), c.initial ) << c.points;
        // Only a unit raised from nothing loses its turn.
        EXPECT_FALSE( unit.Modes( Battle::MODE_MOVED ) ) << c.points;
    }

    auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 10, leftCell ).build();
    Battle::Unit & unit = battle->attacker( 0 );
    unit.ApplyDamage( 100 );
    // Raising from an empty stack works too: 20 points make 2 Archers out of 10 dead, but the unit
    // may not act in this round.
    EXPECT_EQ( unit.Resurrect( 20, false, false ), 2u );
    EXPECT_TRUE( unit.Modes( Battle::MODE_MOVED ) );
    EXPECT_EQ( unit.GetDead(), 8u );
}

// The remaining hit points are divided by 20 and the rest is dropped: 175 - 20 = 155 counts as 7
// Dwarves, and 7 x 3 = 21. Curse takes the lower end, 7 x 2 = 14, and Bless the upper, 7 x 4 = 28.
// Without damage 175 counts as 8, which gives 24.
TEST( BattleUnitDamage, RetaliationExpectedAfterADamage )
{
    struct Case
    {
        const char * what;
        uint32_t modes;
        bool blindAnswer;
        // May be larger than what the unit has left. The case of 176 against 175 guards the
        // unsigned subtraction, which would otherwise wrap round to a huge answer.
        uint64_t damageTaken;
        uint64_t expected;
    };
    // Nine Dwarves (2 to 4 damage, 20 hit points each) with 175 hit points: after 20 damage
    // 7 are left, 3 damage each by the middle.
    const Case cases[] = {
        { "middle", 0, false, 20, 21 },
        { "cursed", Battle::SPELL_CURSE, false, 20, 14 },
        { "blessed", Battle::SPELL_BLESS, false, 20, 28 },
        { "no damage", 0, false, 0, 24 },
        { "more than its hit points", 0, false, 176, 0 },
        { "all its hit points", 0, false, 175, 0 },
        { "answered already", Battle::MODE_RESPONDED, false, 20, 0 },
        { "hypnotized", Battle::SPELL_HYPNOTIZE, false, 20, 0 },
        { "paralyzed", Battle::SPELL_PARALYZE, false, 20, 0 },
        { "blind", Battle::SPELL_BLIND, false, 20, 0 },
        { "blind, answering", Battle::SPELL_BLIND, true, 20, 21 },
        { "an image", Battle::MODE_IS_MIRROR_IMAGE, false, 20, 0 },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder().attacker( Monster::DWARF, 10, leftCell ).build();
        Battle::Unit & dwarves = battle->attacker( 0 );
        dwarves.ApplyDamage( 25 );
        ASSERT_EQ( dwarves.GetHitPoints(), 175u );
        dwarves.SetModes( c.modes );
        // Set after the modes, and needed with SPELL_BLIND: the two "blind" cases differ in
        // nothing but this flag.
        dwarves.SetBlindAnswer( c.blindAnswer );
        EXPECT_EQ( dwarves.CalculateRetaliationDamage( c.damageTaken ), c.expected ) << c.what;
    }
}

TEST( BattleUnitDamage, WhoStrikesBack )
{
    // Two different things stop an answer: having answered already, which does not bind Griffins,
    // and being disabled or hypnotized, which does.
    struct Case
    {
        const char * what;
        int monster;
        uint32_t modes;
        bool allowed;
    };
    const Case cases[] = {
        { "fresh", Monster::SWORDSMAN, 0, true },
        { "answered", Monster::SWORDSMAN, Battle::MODE_RESPONDED, false },
        { "hypnotized", Monster::SWORDSMAN, Battle::SPELL_HYPNOTIZE, false },
        { "petrified", Monster::SWORDSMAN, Battle::SPELL_PETRIFIED, false },
        { "berserk", Monster::SWORDSMAN, Battle::SPELL_BERSERKER, true },
        // Griffins answer every strike of the round.
        { "griffins that answered", Monster::GRIFFIN, Battle::MODE_RESPONDED, true },
        { "hypnotized griffins", Monster::GRIFFIN, Battle::SPELL_HYPNOTIZE, false },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder().attacker( c.monster, 10, leftCell ).build();
        Battle::Unit & unit = battle->attacker( 0 );
        unit.SetModes( c.modes );
        EXPECT_EQ( unit.AllowResponse(), c.allowed ) << c.what;
        // The estimate and the permission must agree, or the score of a target would count an
        // answer that never comes.
        EXPECT_EQ( unit.CalculateRetaliationDamage( 0 ) > 0, c.allowed ) << c.what;
    }

    auto battle = kit::BattleBuilder().attacker( Monster::SWORDSMAN, 10, leftCell ).build();
    Battle::Unit & unit = battle->attacker( 0 );
    unit.SetResponse();
    EXPECT_TRUE( unit.Modes( Battle::MODE_RESPONDED ) );
    // The answer is spent for one round only; a new turn gives it back.
    unit.NewTurn();
    EXPECT_TRUE( unit.AllowResponse() );
}

// PostAttackAction cleans up after a strike: it spends a shot if the unit really shot and has no
// ammo cart, and it ends luck, Berserker and Hypnotize. Other spells, here Haste, run on.
TEST( BattleUnitDamage, AfterAStrike )
{
    struct Case
    {
        const char * what;
        int32_t targetCell;
        bool ammoCart;
        uint32_t shotsLeft;
    };
    const Case cases[] = {
        { "a shot", rightCell, false, 11 },
        { "a shot with the ammo cart", rightCell, true, 12 },
        { "a melee strike", besideLeft, false, 12 },
    };
    for ( const Case & c : cases ) {
        kit::HeroStub commander;
        commander.artifacts[Artifact::AMMO_CART] = c.ammoCart ? 1 : 0;
        auto battle = kit::BattleBuilder()
                          .attackerCommander( commander )
                          .attacker( Monster::ARCHER, 10, leftCell )
                          .defender( Monster::PEASANT, 10, c.targetCell )
                          .build();
        Battle::Unit & archers = battle->attacker( 0 );
        // Cast with a duration so that a timed entry exists. The mode and the entry must both be
        // gone after the strike.
        archers.SpellModesAction( Spell( Spell::BERSERKER ), 2, nullptr );
        archers.SpellModesAction( Spell( Spell::HASTE ), 2, nullptr );
        archers.SetModes( Battle::MODE_GOOD_LUCK | Battle::MODE_BAD_LUCK );
        archers.PostAttackAction();
        EXPECT_EQ( archers.GetShots(), c.shotsLeft ) << c.what;
        // Compares the whole set of modes, so a leftover luck flag would fail here as well as a
        // lost Haste.
        EXPECT_EQ( archers.GetModes(), static_cast<uint32_t>( Battle::SPELL_HASTE ) ) << c.what;
        EXPECT_EQ( archers.GetAffectedDuration( Battle::SPELL_BERSERKER ), 0u ) << c.what;
        EXPECT_EQ( archers.GetAffected().size(), 1u ) << c.what;
    }

    auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 10, leftCell ).defender( Monster::PEASANT, 10, rightCell ).build();
    Battle::Unit & archers = battle->attacker( 0 );
    archers.SpellModesAction( Spell( Spell::HYPNOTIZE ), 2, nullptr );
    archers.PostAttackAction();
    EXPECT_FALSE( archers.Modes( Battle::SPELL_HYPNOTIZE ) );
    EXPECT_EQ( archers.GetAffected().size(), 0u );
}

// Good morale takes one number from 1 to 24 and comes when it is not above the morale, so +3 has 3
// chances in 24. Bad morale does the same with 1 to 12. Morale 0 draws nothing.
TEST( BattleUnitDamage, MoraleDraws )
{
    struct Case
    {
        const char * what;
        int morale;
        // Matters only for bad morale: a computer player draws a second number from 1 to 4, and a
        // 1 spares the unit.
        int control;
    };
    const Case cases[] = {
        { "+3", 3, CONTROL_HUMAN },        { "+1", 1, CONTROL_AI },           { "0", 0, CONTROL_AI },
        { "-1 human", -1, CONTROL_HUMAN }, { "-1 computer", -1, CONTROL_AI }, { "-3 computer", -3, CONTROL_AI },
    };
    for ( const Case & c : cases ) {
        kit::HeroStub commander;
        commander.morale = c.morale;
        commander.control = c.control;
        int goodSeen = 0;
        int badSeen = 0;
        auto battle = kit::BattleBuilder().attackerCommander( commander ).attacker( Monster::SWORDSMAN, 10, leftCell ).build();
        Battle::Unit & unit = battle->attacker( 0 );
        // The stub's morale must reach the unit unchanged, since the expected draws are worked out
        // from the table's value.
        ASSERT_EQ( unit.GetMorale(), c.morale );
        for ( uint32_t seed = 0; seed < 300; ++seed ) {
            unit.ResetModes( Battle::MODE_GOOD_MORALE | Battle::MODE_BAD_MORALE );
            // A known seed for each round makes the draw repeatable, and the cleared modes keep
            // the result of the previous seed out of this one.
            battle->generator().UpdateSeed( seed );
            unit.SetRandomMorale();

            bool good = false;
            bool bad = false;
            uint32_t draws = 0;
            if ( c.morale > 0 ) {
                draws = 1;
                good = nextDraws( seed, { { 1, 24 } } )[0] <= static_cast<uint32_t>( c.morale );
            }
            else if ( c.morale < 0 ) {
                // Both numbers are read in advance, though the battle may take just the first.
                // That does no harm, because the probe is a generator of its own.
                const std::vector<uint32_t> drawn = nextDraws( seed, { { 1, 12 }, { 1, 4 } } );
                const bool first = drawn[0] <= static_cast<uint32_t>( -c.morale );
                // The second draw happens only after the first has gone badly, so the seed
                // advances by 2 in that case and by 1 otherwise.
                const bool second = c.control == CONTROL_AI && first;
                draws = second ? 2 : 1;
                bad = first && ( !second || drawn[1] != 1 );
            }
            EXPECT_EQ( unit.Modes( Battle::MODE_GOOD_MORALE ), good ) << c.what << ", seed " << seed;
            EXPECT_EQ( unit.Modes( Battle::MODE_BAD_MORALE ), bad ) << c.what << ", seed " << seed;
            EXPECT_EQ( battle->generator().GetSeed(), seed + draws ) << c.what << ", seed " << seed;
            goodSeen += good ? 1 : 0;
            badSeen += bad ? 1 : 0;
        }
        // Every branch of the table was reached.
        EXPECT_EQ( goodSeen > 0, c.morale > 0 ) << c.what;
        // Together with the line above this keeps the loop honest: 300 seeds in which bad morale
        // never came up would pass the checks without testing them.
        EXPECT_EQ( badSeen > 0, c.morale < 0 ) << c.what;
    }
}

// Unlike morale, luck takes its number even when it is 0, so the seed moves by 1 in all three
// cases. The 2 in the comparisons is the size of the luck tested, in either direction.
TEST( BattleUnitDamage, LuckDrawsEveryTime )
{
    for ( const int luck : { 2, 0, -2 } ) {
        kit::HeroStub commander;
        commander.luck = luck;
        auto battle = kit::BattleBuilder().attackerCommander( commander ).attacker( Monster::SWORDSMAN, 10, leftCell ).build();
        Battle::Unit & unit = battle->attacker( 0 );
        for ( uint32_t seed = 0; seed < 100; ++seed ) {
            unit.ResetModes( Battle::MODE_GOOD_LUCK | Battle::MODE_BAD_LUCK );
            battle->generator().UpdateSeed( seed );
            unit.SetRandomLuck();
            const uint32_t drawn = nextDraws( seed, { { 1, 24 } } )[0];
            EXPECT_EQ( unit.Modes( Battle::MODE_GOOD_LUCK ), luck > 0 && drawn <= 2u ) << luck << ", seed " << seed;
            EXPECT_EQ( unit.Modes( Battle::MODE_BAD_LUCK ), luck < 0 && drawn <= 2u ) << luck << ", seed " << seed;
            // The draw without any effect still has to be counted: skipping it for luck 0 would
            // change the random results that come after it.
            EXPECT_EQ( battle->generator().GetSeed(), seed + 1 );
        }
    }
}

TEST( BattleUnitDamage, HandFightingAndReach )
{
    // Rangers shoot twice from afar and strike once next to an enemy.
    auto far = kit::BattleBuilder().attacker( Monster::RANGER, 10, leftCell ).defender( Monster::PEASANT, 10, rightCell ).build();
    EXPECT_FALSE( far->attacker( 0 ).isHandFighting() );
    EXPECT_TRUE( far->attacker( 0 ).isTwiceAttack() );
    EXPECT_TRUE( far->attacker( 0 ).isArchers() );
    EXPECT_TRUE( far->attacker( 0 ).canReach( far->defender( 0 ) ) );
    EXPECT_FALSE( Battle::Unit::isHandFighting( far->attacker( 0 ), far->defender( 0 ) ) );
    EXPECT_EQ( far->attacker( 0 ).M82Attk(), M82::ARCHSHOT );
    // The battle is released before the next one is built, so this test has one arena at a time.
    far.reset();

    auto near = kit::BattleBuilder().attacker( Monster::RANGER, 10, leftCell ).defender( Monster::PEASANT, 10, besideLeft ).build();
    EXPECT_TRUE( near->attacker( 0 ).isHandFighting() );
    // The second shot belongs to shooting only; an enemy on the next cell takes it away, and the
    // attack sound changes with it.
    EXPECT_FALSE( near->attacker( 0 ).isTwiceAttack() );
    EXPECT_TRUE( Battle::Unit::isHandFighting( near->attacker( 0 ), near->defender( 0 ) ) );
    EXPECT_EQ( near->attacker( 0 ).M82Attk(), M82::ARCHATTK );
    // A hypnotized enemy is still an enemy by its army.
    near->defender( 0 ).SetModes( Battle::SPELL_HYPNOTIZE );
    EXPECT_TRUE( Battle::Unit::isHandFighting( near->attacker( 0 ), near->defender( 0 ) ) );
    near.reset();

    auto friends = kit::BattleBuilder().attacker( Monster::RANGER, 10, leftCell ).attacker( Monster::PEASANT, 10, besideLeft ).build();
    Battle::Unit & rangers = friends->attacker( 0 );
    EXPECT_FALSE( rangers.isHandFighting() );
    EXPECT_FALSE( Battle::Unit::isHandFighting( rangers, friends->attacker( 1 ) ) );
    // Berserker makes the unit's own army count as enemies, so the same neighbour now forces hand
    // fighting.
    rangers.SetModes( Battle::SPELL_BERSERKER );
    EXPECT_TRUE( rangers.isHandFighting() );
    EXPECT_TRUE( Battle::Unit::isHandFighting( rangers, friends->attacker( 1 ) ) );
    friends.reset();

    // Swordsmen (speed 4) reach four cells; two-cell Cavalry (speed 6) from the end facing the cell.
    struct Case
    {
        int monster;
        int32_t from;
        // Cells outside the board must give false instead of being looked up: -1 and 99 lie just
        // beyond the valid 0 to 98.
        int32_t to;
        uint32_t modes;
        bool reach;
    };
    const Case cases[] = {
        { Monster::SWORDSMAN, 22, 26, 0, true },
        { Monster::SWORDSMAN, 22, 27, 0, false },
        { Monster::SWORDSMAN, 22, 27, Battle::SPELL_HASTE, true },
        { Monster::SWORDSMAN, 22, -1, 0, false },
        { Monster::SWORDSMAN, 22, 99, 0, false },
        // A griffin flies anywhere unless slowed.
        { Monster::GRIFFIN, 22, 98, 0, true },
        { Monster::GRIFFIN, 22, 98, Battle::SPELL_SLOW, false },
        // Cavalry built at 22 has its head on 23 and its tail on 22.
        { Monster::CAVALRY, 22, 29, 0, true },
        { Monster::CAVALRY, 22, 30, 0, false },
        { Monster::CAVALRY, 22, 11, 0, true },
    };
    for ( const Case & c : cases ) {
        // A two-cell unit is placed by its head, so Cavalry needs one cell more to put its tail on
        // the cell named in the table. Six steps from the head on 23 reach 29 but not 30, while 11
        // is next to the tail.
        auto battle = kit::BattleBuilder().attacker( c.monster, 10, c.monster == Monster::CAVALRY ? c.from + 1 : c.from ).build();
        Battle::Unit & unit = battle->attacker( 0 );
        unit.SetModes( c.modes );
        EXPECT_EQ( unit.canReach( c.to ), c.reach ) << unit.String() << " to " << c.to;
    }
}

// The sign tells whether the striker is a threat to the target's enemies or a danger to its own
// side. A unit of the same army scores twice the value with a minus, and Berserker or Hypnotize
// turns the score negative once. A disabled striker is worth 0 against an enemy, and an image ten
// times the value.
TEST( BattleUnitDamage, ScoreQualitySigns )
{
    struct Case
    {
        const char * what;
        uint32_t attackerModes;
        bool ownSide;
        int32_t score;
    };
    // Ten Peasants against ten Peasants next to them: 10 damage each way, which kills the
    // striker's whole stack in answer, so the loss is 1 and the value 10 x 100.
    const Case cases[] = {
        { "enemy", 0, false, 1000 },
        { "own side", 0, true, -2000 },
        { "tower on its own side", Battle::MODE_TOWER, true, 1000 },
        { "disabled", Battle::SPELL_PARALYZE, false, 0 },
        { "disabled, own side", Battle::SPELL_PARALYZE, true, -2000 },
        { "berserk", Battle::SPELL_BERSERKER, false, -1000 },
        { "berserk, own side", Battle::SPELL_BERSERKER, true, -1000 },
        { "hypnotized", Battle::SPELL_HYPNOTIZE, false, -1000 },
        { "an image", Battle::MODE_IS_MIRROR_IMAGE, false, 10000 },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder()
                          .attacker( Monster::PEASANT, 10, 24 )
                          .attacker( Monster::PEASANT, 10, 23 )
                          .defender( Monster::PEASANT, 10, 25 )
                          .build();
        Battle::Unit & striker = battle->attacker( 0 );
        striker.SetModes( c.attackerModes );
        // The striker on 24 touches both candidates, its comrade on 23 and the enemy on 25, so the
        // distance plays no part in the difference between the scores.
        const Battle::Unit & target = c.ownSide ? battle->attacker( 1 ) : battle->defender( 0 );
        EXPECT_EQ( striker.GetScoreQuality( target ), c.score ) << c.what;
    }

    // A shooter keeps the whole value against a unit that cannot shoot back, and weighs the
    // answer of one that can. 10 Archers (attack 5) at Peasants and at Orcs.
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::ARCHER, 10, leftCell )
                      .defender( Monster::PEASANT, 10, rightCell )
                      .defender( Monster::ORC, 100, 52 )
                      .build();
    // Ten Archers have 100 hit points. The Orcs' answer of 250 exceeds them, and the loss is held
    // at 1, so both scores are simply damage x 100: 35 gives 3500 and 27 gives 2700.
    const Battle::Unit & archers = battle->attacker( 0 );
    // (20 + 30) / 2 = 25 at +4: 35; the answer of 10 Peasants at -2: 9 of 100 hit points.
    EXPECT_EQ( archers.GetScoreQuality( battle->defender( 0 ) ), 3500 );
    // 25 at +1: 27; 100 Orcs answer (200 + 300) / 2 = 250 at -0: 250 of 100: loss 1.
    EXPECT_EQ( archers.GetScoreQuality( battle->defender( 1 ) ), 2700 );
}

TEST( BattleUnitDamage, ScoreQualityOfCreaturesThatDoMore )
{
    struct Case
    {
        const char * what;
        int attacker;
        uint32_t defenderModes;
        // Fractions are cut before the multiplier: the Ghost does 5 x 1.7 = 8.5, taken as 8, then
        // 8 x 3 x 100 = 2400. The Unicorn's 19 + 120 = 139 gives 13900, and without the spell part
        // 19 gives 1900.
        int32_t score;
    };
    // One creature of each kind at 1000 Peasants, whose answer kills it: loss 1. The base is
    // the middle damage, at attack minus 1.
    const Case cases[] = {
        // 15 at +10 = 30; twice, but with a loss of 1 the second blow adds nothing.
        { "crusader", Monster::CRUSADER, 0, 3000 },
        // The peasants answered already: the second blow is sure.
        { "crusader at answered peasants", Monster::CRUSADER, Battle::MODE_RESPONDED, 6000 },
        // 10.5 at +9 = 19, plus (100 - 0 resistance) x (received 600 x 0.2) / 100 = 120.
        { "unicorn", Monster::UNICORN, 0, 13900 },
        { "unicorn at anti-magic", Monster::UNICORN, Battle::SPELL_ANTI_MAGIC, 1900 },
        // 6 at +7 = 10, drained three tenths more.
        { "vampire lord", Monster::VAMPIRE_LORD, 0, 1300 },
        // 5 at +7 = 8, three times.
        { "ghost", Monster::GHOST, 0, 2400 },
        // 25 at +9 = 47, twice.
        { "genie", Monster::GENIE, 0, 9400 },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder().attacker( c.attacker, 1, 24 ).defender( Monster::PEASANT, 1000, 27 ).build();
        // Changes on the target reach the striker's score: peasants that have answered double the
        // Crusader's value, and Anti-Magic removes the Unicorn's spell part.
        battle->defender( 0 ).SetModes( c.defenderModes );
        EXPECT_EQ( battle->attacker( 0 ).GetScoreQuality( battle->defender( 0 ) ), c.score ) << c.what;
    }
}

TEST( BattleUnitDamage, TheLargestStacksStrikeExactlyIn64Bits )
{
    // The strongest creature of the table, in the largest stacks a saved game holds.
    int strongest = Monster::PEASANT;
    for ( int id = Monster::PEASANT; id <= Monster::WATER_ELEMENTAL; ++id ) {
        // The strict comparison keeps the first of equally strong creatures.
        if ( Monster( id ).GetMonsterStrength() > Monster( strongest ).GetMonsterStrength() ) {
            strongest = id;
        }
    }
    // The figures below are worked out for this creature, so a stronger one in the table must stop
    // the test instead of producing odd failures.
    ASSERT_EQ( strongest, Monster::BLACK_DRAGON );
    const uint32_t count = Troop::maxCount;

    struct Case
    {
        int attack;
        uint32_t modes;
        // Far above 32 bits: 2147483647 x 50 = 107374182350. Divided by 300 it kills 357913941.
        // Such sums stay well below 2 to the power of 53, so a double on the way still holds them
        // exactly.
        uint64_t damage;
        uint32_t killed;
        uint64_t hitPointsLeft;
    };
    // 2^31 - 1 dragons of 25 to 50 damage and 300 hit points; at +20 the factor is 3.
    const Case cases[] = {
        { 0, Battle::SPELL_BLESS, 107374182350, 357913941, 536870911750 },
        { 0, Battle::SPELL_CURSE, 53687091175, 178956970, 590558002925 },
        { 0, Battle::SPELL_BLESS | Battle::MODE_GOOD_LUCK, 214748364700, 715827882, 429496729400 },
        { 20, Battle::SPELL_BLESS, 322122547050, 1073741823, 322122547050 },
        { 20, Battle::SPELL_BLESS | Battle::MODE_GOOD_LUCK, 644245094100, count, 0 },
    };
    for ( const Case & c : cases ) {
        kit::HeroStub attacking;
        attacking.attack = c.attack;
        auto battle =
            kit::BattleBuilder().attackerCommander( attacking ).attacker( strongest, count, 24 ).defender( strongest, count, 28 ).build();
        Battle::Unit & attacker = battle->attacker( 0 );
        Battle::Unit & defender = battle->defender( 0 );
        // The full pool is 2147483647 x 300. With a factor of 3 and good luck the strike does 50 x
        // 3 x 2 = 300 for each dragon, which is exactly this pool, so the last case leaves
        // nothing.
        ASSERT_EQ( defender.GetHitPoints(), 644245094100u );
        attacker.SetModes( c.modes );
        const uint64_t damage = attacker.GetDamage( defender );
        EXPECT_EQ( damage, c.damage ) << c.attack << ", " << c.modes;
        EXPECT_EQ( defender.ApplyDamage( attacker, damage ), c.killed ) << c.attack << ", " << c.modes;
        EXPECT_EQ( defender.GetCount(), count - c.killed ) << c.attack << ", " << c.modes;
        EXPECT_EQ( defender.GetDead(), c.killed ) << c.attack << ", " << c.modes;
        EXPECT_EQ( defender.GetHitPoints(), c.hitPointsLeft ) << c.attack << ", " << c.modes;
        // The counts and the dead must still agree at this size, where a value cut to 32 bits
        // would show.
        expectInvariants( *battle );
    }

    // A drawn strike of that size stays between its ends, with a single draw.
    auto battle = kit::BattleBuilder().attacker( strongest, count, 24 ).defender( strongest, count, 28 ).seed( 5 ).build();
    const Battle::Unit & attacker = battle->attacker( 0 );
    for ( int strike = 0; strike < 50; ++strike ) {
        // Read anew in each round, because the strike before it has moved the generator on.
        const uint32_t seed = battle->generator().GetSeed();
        const uint64_t damage = attacker.GetDamage( battle->defender( 0 ) );
        EXPECT_GE( damage, 53687091175u );
        EXPECT_LE( damage, 107374182350u );
        // The range is wider than 32 bits, but it must still cost one draw, like the strike of a
        // small stack.
        EXPECT_EQ( battle->generator().GetSeed(), seed + 1 );
    }

    // Their value is held in a signed 32-bit range, on both sides.
    EXPECT_EQ( attacker.GetScoreQuality( battle->defender( 0 ) ), INT32_MAX );
    // Berserker turns the sign, and the lower limit is -INT32_MAX, not INT32_MIN, so the score can
    // be negated without overflow.
    battle->defender( 0 ).SetModes( Battle::SPELL_BERSERKER );
    EXPECT_EQ( battle->defender( 0 ).GetScoreQuality( attacker ), -INT32_MAX );
}
