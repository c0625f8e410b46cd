/*
 * Checks how the battle planner values spells and which one, if any, it casts. Each test sets up a
 * small battle, wraps it in a holder that runs the planner's analysis at once, and then either
 * asks for the final choice or calls one valuation function directly. The final choice adds the
 * casting threshold and the cost discount; the direct calls show the raw worth, usually as a share
 * of the target's strength. Valuations rest on figures taken during the analysis, so casualties,
 * modes and commander values are set before the holder is built, or the analysis is run again.
 * Many tests first assert the conditions their expected numbers depend on.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai_battle_planner.h"
#include "artifact.h"
#include "battle_arena.h"
#include "battle_army.h"
#include "battle_board.h"
#include "battle_troop.h"
#include "heroes_base.h"
#include "kit_battle.h"
#include "kit_hero.h"
#include "monster.h"
#include "speed.h"
#include "spell.h"
#include "troop.h"

namespace {
    // A battle whose first attacking unit is about to act, with the planner's analysis made for it.
    struct Sized
    {
        // The body runs after both members are constructed, so the analysis already sees the
        // battle that was moved in. Whatever a test changes in the battle beforehand is therefore
        // part of the analysis.
        explicit Sized( std::unique_ptr<kit::TestBattle> built ) : battle( std::move( built ) ) { analyze(); }

        // Call this again after changing the battle through the holder, because the planner keeps
        // the strengths it measured last time.
        void analyze() { planner.analyzeBattleState( battle->arena(), actor() ); }

        Battle::Unit & actor() { return battle->attacker( 0 ); }
        Battle::Units friendly() { return Battle::Units( battle->arena().GetForce1(), true ); }
        Battle::Units enemies() { return Battle::Units( battle->arena().GetForce2(), true ); }
        // Runs the complete selection for the acting unit. The result carries the spell id, the
        // target cell and the value after the cost discount, and a spell id of -1 means nothing is
        // cast.
        AI::SpellChoice best( const bool retreating = false ) { return planner.selectBestSpell( battle->arena(), actor(), retreating ); }

        // Held by pointer, so moving the battle into the holder moves only the pointer. References
        // to units taken before the move stay valid, and several tests below rely on that.
        std::unique_ptr<kit::TestBattle> battle;
        AI::BattlePlanner planner;
    };

    Sized sized( const std::string & text )
    {
        return Sized( kit::BattleBuilder( text ).build() );
    }

    // Kills whole creatures of a unit, as blows would.
    void kill( Battle::Unit & unit, const uint32_t creatures )
    {
        // The count is widened to 64 bits before multiplying, so large stacks cannot overflow. The
        // cast to Monster picks the hit points of one creature, where the unit's own GetHitPoints
        // gives the total of the stack. On an unhurt stack this removes exactly the given number
        // of creatures.
        unit.ApplyDamage( static_cast<uint64_t>( creatures ) * static_cast<const Monster &>( unit ).GetHitPoints() );
    }
} // namespace

TEST( AIBattleSpells, NoCommanderNoSpell )
{
    Sized s = sized( "attacker: 10 Peasants; defender: 10 Goblins" );
    const AI::SpellChoice choice = s.best();
    // These three values together are the planner's answer for casting nothing: no spell, no cell,
    // no worth.
    EXPECT_EQ( choice.spellId, -1 );
    EXPECT_EQ( choice.cell, -1 );
    EXPECT_EQ( choice.value, 0.0 );
}

// Equal armies: a Magic Arrow at power P takes P thousandths of a 10000-Peasant stack, so
// the lowest power that is cast shows the threshold in thousandths of the own strength.
TEST( AIBattleSpells, ThresholdIsFourHundredthsOfEqualStrengthHalvedByShootersDoubledByLowMana )
{
    // Each case brackets its threshold from both sides. With a threshold of 40 per 1000, power 39
    // is worth 0.039 of the army and is refused, while power 41 is worth 0.041 and is cast. The
    // exact boundary is left out, so rounding cannot decide the result.
    struct Case
    {
        const char * label;
        bool enemySpellcaster;
        uint32_t spellPoints;
        int refusedPower;
        int castPower;
    };
    // Knowledge 10 gives a maximum of 100 spell points. 49 is therefore below half and doubles the
    // threshold, while exactly 50 does not, so the comparison is strict.
    const Case cases[] = {
        { "40 per 1000", false, 100, 39, 41 },
        { "enemy shooters above half the enemy: 20", true, 100, 19, 21 },
        { "below half the spell points: 80", false, 49, 79, 81 },
        { "exactly half the spell points: still 40", false, 50, 39, 41 },
    };
    for ( const Case & c : cases ) {
        for ( const int power : { c.refusedPower, c.castPower } ) {
            const std::string text = "attacker: 10000 Peasants, commander power " + std::to_string( power ) +
                                     " knowledge 10, spell Magic Arrow; defender: 10000 Peasants" +
                                     ( c.enemySpellcaster ? ", commander" : "" );
            auto battle = kit::BattleBuilder( text ).build();
            // The commander is adjusted before the holder is built, so that the analysis sees the
            // changed values.
            battle->attackerCommander()->spellPoints = c.spellPoints;
            if ( c.enemySpellcaster ) {
                // The enemy's spells count among its shooters.
                battle->defenderCommander()->spellcastStrength = 1e9;
            }
            Sized s( std::move( battle ) );
            // One hit point per Peasant makes damage and creatures killed the same number, which
            // the thousandths in the case table depend on.
            ASSERT_EQ( s.actor().GetHitPoints(), 10000U ) << c.label;
            // The threshold is 4% of the own strength only between equal armies. This also shows
            // that the huge spell strength given to the enemy commander does not enter the army
            // strength.
            ASSERT_DOUBLE_EQ( s.planner.myArmyStrength(), s.planner.enemyArmyStrength() ) << c.label;

            const AI::SpellChoice choice = s.best();
            EXPECT_EQ( choice.spellId, power == c.castPower ? Spell::MAGIC_ARROW : -1 ) << c.label << ", power " << power;
        }
    }
}

TEST( AIBattleSpells, ExpensiveSpellsAreDiscountedByTheRootOfAThirdOfTheirCost )
{
    struct Case
    {
        const char * spell;
        int id;
        // The factor is one over the root of a third of the cost. Curse costs 3 points, so the
        // root of 1 leaves it whole; Mass Curse costs 12, a third of that is 4, its root is 2, and
        // half the value remains.
        double factor;
    };
    const Case cases[] = { { "Curse", Spell::CURSE, 1.0 }, { "Mass Curse", Spell::MASS_CURSE, 0.5 } };
    for ( const Case & c : cases ) {
        // Weak against strong: the threshold is far below the value.
        Sized s = sized( std::string( "attacker: 1 Peasant, commander knowledge 10, spell " ) + c.spell + "; defender: 100 Goblins" );
        // Pins the two costs from which the factors were worked out. If a cost changes, this fails
        // first and the factor has to be worked out again.
        ASSERT_EQ( Spell( c.id ).SpellPoint( s.battle->attackerCommander() ), c.id == Spell::CURSE ? 3U : 12U );
        // The direct valuation has no cost discount in it, so it serves as the base against which
        // the final choice is measured.
        const double raw = s.planner.spellEffectValue( Spell( c.id ), s.enemies() ).value;
        ASSERT_GT( raw, 0 ) << c.spell;

        const AI::SpellChoice choice = s.best();
        EXPECT_EQ( choice.spellId, c.id ) << c.spell;
        EXPECT_DOUBLE_EQ( choice.value, raw * c.factor ) << c.spell;
    }
}

TEST( AIBattleSpells, ResurrectionIsCastBelowTheThresholdOtherSpellsAreNot )
{
    // Bless alone shows that an ordinary spell is refused in this battle. Adding Resurrect to the
    // same book then changes the outcome.
    struct Case
    {
        const char * spells;
        int expected;
    };
    const Case cases[] = {
        { "spell Bless", -1 },
        { "spell Bless, spell Resurrect", Spell::RESURRECT },
    };
    for ( const Case & c : cases ) {
        Sized s =
            sized( std::string( "attacker: 50 Peasants, 100 Swordsmen, commander knowledge 10, " ) + c.spells + "; defender: 1 Goblin" );
        // Without casualties there would be nothing to raise. Only the acting stack loses
        // creatures, so its head cell is the one target a raise can have.
        kill( s.actor(), 10 );
        // The holder analysed the battle before these losses, so the strengths must be measured
        // again.
        s.analyze();
        const AI::SpellChoice choice = s.best();
        EXPECT_EQ( choice.spellId, c.expected ) << c.spells;
        if ( c.expected == Spell::RESURRECT ) {
            EXPECT_EQ( choice.cell, s.actor().GetHeadIndex() );
            // Far below what the own superiority asks of any other spell.
            EXPECT_LT( choice.value, 0.04 * s.planner.myArmyStrength() * s.planner.myArmyStrength() / s.planner.enemyArmyStrength() );
        }
    }
}

TEST( AIBattleSpells, ARetreatingCommanderWeighsOnlyDamageByCreaturesKilledWhateverTheCost )
{
    struct Case
    {
        const char * spells;
        bool retreating;
        int expected;
    };
    // The first two cases differ only in the retreat flag. Steelskin is worth casting in this
    // battle, so its refusal in the second case comes from the retreat alone.
    const Case cases[] = {
        { "spell Steelskin", false, Spell::STEELSKIN },
        { "spell Steelskin", true, -1 },
        { "spell Steelskin, spell Lightning Bolt", true, Spell::LIGHTNING_BOLT },
    };
    for ( const Case & c : cases ) {
        Sized s = sized( std::string( "attacker: 5 Peasants, commander power 2 knowledge 10, " ) + c.spells + "; defender: 100 Goblins" );
        const AI::SpellChoice choice = s.best( c.retreating );
        EXPECT_EQ( choice.spellId, c.expected ) << c.spells << ( c.retreating ? ", retreating" : "" );
        if ( c.expected == Spell::LIGHTNING_BOLT ) {
            const Battle::Unit & goblins = *s.enemies().front();
            // The factor 2 is the commander's power, because Damage() gives the amount for one
            // point of power.
            const uint64_t damage = 2 * static_cast<uint64_t>( Spell( Spell::LIGHTNING_BOLT ).Damage() );
            // Whole creatures only, and no discount for the 7 points.
            EXPECT_DOUBLE_EQ( choice.value, goblins.HowManyWillKilled( damage ) * goblins.GetMonsterStrength( -1, -1 ) );
            EXPECT_EQ( choice.cell, goblins.GetHeadIndex() );
        }
    }
}

TEST( AIBattleSpells, DisablingTheLastEnemyIsWorthNothing )
{
    const int spells[] = { Spell::BLIND, Spell::PARALYZE, Spell::HYPNOTIZE, Spell::BERSERKER };
    for ( const int spell : spells ) {
        // Both runs use the same spells and the same first stack. The second enemy stack is the
        // only difference, so it alone accounts for the worth.
        for ( const bool lastEnemy : { true, false } ) {
            Sized s = sized( std::string( "attacker: 10 Peasants, commander power 10 knowledge 10; defender: 2 Goblins" ) +
                             ( lastEnemy ? "" : ", 2 Goblins" ) );
            const AI::SpellTargetValue value = s.planner.spellEffectValue( Spell( spell ), s.enemies() );
            if ( lastEnemy ) {
                EXPECT_EQ( value.value, 0.0 ) << Spell( spell ).GetName();
                // A worthless spell also reports no target, so a caller cannot mistake the cell
                // for a recommendation.
                EXPECT_EQ( value.cell, -1 ) << Spell( spell ).GetName();
            }
            else {
                EXPECT_GT( value.value, 0.0 ) << Spell( spell ).GetName();
            }
        }
    }
}

// The enemy under Anti-Magic refuses every spell, so the blast can strike only the caster's own units.
TEST( AIBattleSpells, AnAreaSpellThatStrikesOnlyOwnUnitsIsNeverChosen )
{
    struct Case
    {
        const char * spell;
        int id;
        bool enemyProtected;
    };
    // Each spell appears with and without the protection. The unprotected run proves that the
    // planner would cast it from this position, so the refusal in the other run is due to
    // Anti-Magic.
    const Case cases[] = {
        { "Fireball", Spell::FIREBALL, true },    { "Fireball", Spell::FIREBALL, false },    { "Cold Ring", Spell::COLD_RING, true },
        { "Cold Ring", Spell::COLD_RING, false }, { "Armageddon", Spell::ARMAGEDDON, true }, { "Armageddon", Spell::ARMAGEDDON, false },
    };
    for ( const Case & c : cases ) {
        // The board is 11 cells wide, so cells 39, 49, 51 and 61 all touch cell 50. Both sides are
        // thus packed around one point, and a blast there reaches own and enemy stacks together.
        // The commander's numbers are attack, defence, power and knowledge, followed by the spells
        // and the artifacts.
        auto battle = kit::BattleBuilder()
                          .attacker( Monster::PEASANT, 20, 49 )
                          .attacker( Monster::PEASANT, 20, 51 )
                          .attacker( Monster::PEASANT, 20, 39 )
                          .defender( Monster::GOBLIN, 20, 50 )
                          .defender( Monster::GOBLIN, 20, 61 )
                          .attackerCommander( kit::CommanderSpec{ 0, 0, 5, 20, { c.id }, {}, {} } )
                          .build();
        if ( c.enemyProtected ) {
            // Both enemy stacks need the mode. If one were left open, a blast could still earn
            // something there and the spell might be chosen.
            battle->defender( 0 ).SetModes( Battle::SPELL_ANTI_MAGIC );
            battle->defender( 1 ).SetModes( Battle::SPELL_ANTI_MAGIC );
        }
        Sized s( std::move( battle ) );
        const std::string label = std::string( c.spell ) + ( c.enemyProtected ? ", enemy protected" : "" );

        const AI::SpellChoice choice = s.best();
        if ( c.enemyProtected ) {
            EXPECT_EQ( choice.spellId, -1 ) << label;
            EXPECT_EQ( choice.value, 0.0 ) << label;
        }
        else {
            EXPECT_EQ( choice.spellId, c.id ) << label;
            EXPECT_GT( choice.value, 0.0 ) << label;
        }
    }
}

TEST( AIBattleSpells, ARetreatingCommanderNeverBlastsAwayTheUnitItActsWith )
{
    struct Case
    {
        const char * label;
        // The size of the acting stack decides whether it outlives the blast, and that is what the
        // rule for a retreating commander turns on.
        uint32_t actingCount;
        bool retreating;
        int expected;
    };
    // Armageddon strikes everyone: 1 Peasant dies, 500 do not.
    const Case cases[] = {
        { "retreating, acting unit wiped out", 1, true, -1 },
        { "retreating, acting unit survives", 500, true, Spell::ARMAGEDDON },
        { "not retreating, acting unit wiped out", 1, false, Spell::ARMAGEDDON },
    };
    for ( const Case & c : cases ) {
        Sized s = sized( "attacker: " + std::to_string( c.actingCount ) +
                         " Peasants, commander power 3 knowledge 20, spell Armageddon; defender: 50 Goblins, 50 Goblins" );
        const AI::SpellChoice choice = s.best( c.retreating );
        EXPECT_EQ( choice.spellId, c.expected ) << c.label;
        if ( c.expected == -1 ) {
            // Asks the damage valuation directly, to show that the refusal is made there: it
            // returns no cell and no worth, so it is not the casting threshold that rejects the
            // spell.
            const AI::SpellTargetValue value = s.planner.spellDamageValue( Spell( Spell::ARMAGEDDON ), s.battle->arena(), s.actor(),
                                                                           s.friendly(), s.enemies(), c.retreating );
            EXPECT_EQ( value.cell, -1 ) << c.label;
            EXPECT_EQ( value.value, 0.0 ) << c.label;
        }
    }
}

// A lone Peasant in the middle of five Goblin stacks: a Fireball on it strikes them all.
TEST( AIBattleSpells, ARetreatingCommanderSkipsTheRingCellsWhoseBlastWouldWipeOutTheActingUnit )
{
    // An inner cell is needed, because a cell at the edge has fewer neighbours than the five
    // stacks require.
    constexpr int32_t centre = 50;
    const Battle::Indexes around = Battle::Board::GetAroundIndexes( centre, -1 );
    // Guards the indexing below, which reads the first five entries.
    ASSERT_GE( around.size(), 5U );
    // The same board is played twice. The first run shows that the best blast normally includes
    // the lone Peasant, the second that the retreat flag moves the blast away from it.
    for ( const bool retreating : { false, true } ) {
        kit::BattleBuilder builder;
        builder.attacker( Monster::PEASANT, 1, centre ).attackerCommander( kit::CommanderSpec{ 0, 0, 10, 20, { Spell::FIREBALL }, {}, {} } );
        for ( size_t i = 0; i < 5; ++i ) {
            builder.defender( Monster::GOBLIN, 10, around[i] );
        }
        Sized s( builder.build() );

        const AI::SpellChoice choice = s.best( retreating );
        ASSERT_EQ( choice.spellId, Spell::FIREBALL ) << kit::printBoard( s.battle->arena() );
        EXPECT_GT( choice.value, 0.0 );
        // Fireball strikes the chosen cell and the ring around it. The Peasant is hit when the
        // cell is at most 1 away from the centre and spared from a distance of 2 on.
        const uint32_t distance = Battle::Board::GetDistance( choice.cell, centre );
        if ( retreating ) {
            // The spell must still be chosen here: a cell two steps from the centre can catch some
            // of the Goblin stacks without touching the Peasant.
            EXPECT_GT( distance, 1U ) << "cell " << choice.cell;
        }
        else {
            EXPECT_LE( distance, 1U ) << "cell " << choice.cell;
        }
    }
}

TEST( AIBattleSpells, AOneRoundEffectIsWorthNothingOnAUnitThatHasActed )
{
    struct Case
    {
        const char * label;
        int power;
        std::vector<int> artifacts;
        bool moved;
        bool worthless;
    };
    // Power 1 lasts a single round, which is wasted on a unit that has already acted. Any of three
    // things restores the worth: the unit has yet to act, the power is 2, or an artifact lengthens
    // the effect.
    const Case cases[] = {
        { "power 1, moved", 1, {}, true, true },
        { "power 1, not moved", 1, {}, false, false },
        { "power 2, moved", 2, {}, true, false },
        { "power 1 and a Wizard's Hat, moved", 1, { Artifact::WIZARDS_HAT }, true, false },
        { "power 1 and an Enchanted Hourglass, moved", 1, { Artifact::ENCHANTED_HOURGLASS }, true, false },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder()
                          .attacker( Monster::GOBLIN, 10 )
                          .defender( Monster::GOBLIN, 10 )
                          .attackerCommander( kit::CommanderSpec{ 0, 0, c.power, 10, { Spell::BLESS }, c.artifacts, {} } )
                          .build();
        if ( c.moved ) {
            battle->attacker( 0 ).SetModes( Battle::MODE_MOVED );
        }
        Sized s( std::move( battle ) );
        const double value = s.planner.spellEffectValue( Spell( Spell::BLESS ), s.actor(), false, false );
        // The multiplier works as a switch, 0 or 1. A longer duration does not raise the value any
        // further.
        EXPECT_EQ( s.planner.spellDurationMultiplier( s.actor() ), c.worthless ? 0.0 : 1.0 ) << c.label;
        if ( c.worthless ) {
            EXPECT_EQ( value, 0.0 ) << c.label;
        }
        else {
            // 0.15 is the share of a unit's strength that Bless is worth on a stack with varied
            // damage.
            EXPECT_DOUBLE_EQ( value, 0.15 * s.actor().GetStrength() ) << c.label;
        }
    }
}

TEST( AIBattleSpells, BlessIsWorthNothingToCreaturesOfFixedDamageAndTwiceAsMuchWhenCursed )
{
    // The expected ratios rest on these two facts: Bless gains nothing where minimum and maximum
    // damage are equal, and gains something where they differ.
    ASSERT_EQ( Monster( Monster::PEASANT ).GetDamageMin(), Monster( Monster::PEASANT ).GetDamageMax() );
    ASSERT_NE( Monster( Monster::GOBLIN ).GetDamageMin(), Monster( Monster::GOBLIN ).GetDamageMax() );
    struct Case
    {
        const char * label;
        int monster;
        bool cursed;
        double ratio;
    };
    // On the Goblins a Curse doubles 0.15 to 0.3, since one cast both lifts the Curse and blesses.
    // Doubling the Peasants' zero still leaves zero.
    const Case cases[] = {
        { "fixed damage", Monster::PEASANT, false, 0 },
        { "fixed damage, cursed", Monster::PEASANT, true, 0 },
        { "varied damage", Monster::GOBLIN, false, 0.15 },
        { "varied damage, cursed", Monster::GOBLIN, true, 0.3 },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder()
                          .attacker( c.monster, 10 )
                          .defender( Monster::GOBLIN, 10 )
                          .attackerCommander( kit::CommanderSpec{ 0, 0, 2, 10, { Spell::BLESS, Spell::MASS_BLESS }, {}, {} } )
                          .build();
        if ( c.cursed ) {
            battle->attacker( 0 ).SetModes( Battle::SPELL_CURSE );
        }
        Sized s( std::move( battle ) );
        // For a single unit the mass version must be worth exactly as much as the plain one.
        for ( const int spell : { Spell::BLESS, Spell::MASS_BLESS } ) {
            EXPECT_DOUBLE_EQ( s.planner.spellEffectValue( Spell( spell ), s.actor(), false, false ), c.ratio * s.actor().GetStrength() )
                << c.label << ", " << Spell( spell ).GetName();
        }
    }
}

TEST( AIBattleSpells, LastingResurrectionIsWorthHalfAsMuchAgainWhenTheOwnSideIsStronger )
{
    struct Case
    {
        int spell;
        int monster;
        bool stronger;
        double factor;
    };
    // Only the two spells whose raised creatures stay after the battle gain the factor 1.5, and
    // only when the own side is the stronger. Plain Resurrect stays at 1.0 either way.
    const Case cases[] = {
        { Spell::RESURRECT, Monster::PIKEMAN, true, 1.0 },      { Spell::RESURRECT, Monster::PIKEMAN, false, 1.0 },
        { Spell::RESURRECT_TRUE, Monster::PIKEMAN, true, 1.5 }, { Spell::RESURRECT_TRUE, Monster::PIKEMAN, false, 1.0 },
        { Spell::ANIMATE_DEAD, Monster::SKELETON, true, 1.5 },  { Spell::ANIMATE_DEAD, Monster::SKELETON, false, 1.0 },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder()
                          .attacker( c.monster, 20 )
                          .defender( Monster::GOBLIN, c.stronger ? 1 : 1000 )
                          .attackerCommander( kit::CommanderSpec{ 0, 0, 1, 10, { c.spell }, {}, {} } )
                          .build();
        // The losses come before the analysis, so the comparison of strengths below already counts
        // them.
        kill( battle->attacker( 0 ), 5 );
        Sized s( std::move( battle ) );
        const std::string label = std::string( Spell( c.spell ).GetName() ) + ( c.stronger ? ", stronger" : ", weaker" );
        // The sizes of the enemy stack, 1 and 1000 Goblins, are meant to put the balance clearly
        // on one side. This confirms it after the losses.
        ASSERT_EQ( s.planner.myArmyStrength() > s.planner.enemyArmyStrength(), c.stronger ) << label;

        const Battle::Unit & unit = s.actor();
        // The commander's power is 1, so the amount for one point of power is also the full
        // amount.
        const uint64_t points = Spell( c.spell ).Resurrect();
        // Hit points that are not missing cannot be raised: with 40 missing and a spell of 50
        // points, 40 count. Dividing by the hit points of one creature turns them into creatures,
        // which are then weighed by the strength of one.
        const double expected = static_cast<double>( std::min( unit.GetMissingHitPoints(), points ) ) * unit.GetMonsterStrength( -1, -1 ) /
                                static_cast<const Monster &>( unit ).GetHitPoints() * c.factor;
        const AI::SpellTargetValue value = s.planner.spellResurrectValue( Spell( c.spell ), s.battle->arena() );
        EXPECT_EQ( value.cell, unit.GetHeadIndex() ) << label;
        EXPECT_DOUBLE_EQ( value.value, expected ) << label;
    }
}

namespace {
    // One attacking stack led by a commander of power 5 (one-round effects keep their worth)
    // against the given stacks, the first of them halfway across the board, five columns
    // from its own edge.
    std::unique_ptr<kit::TestBattle> oneAgainst( const int attackerMonster, const std::vector<int> & defenderMonsters,
                                                 const uint32_t attackerCount = 10 )
    {
        kit::BattleBuilder builder;
        // The spell list stays empty because the valuation functions are called directly and do
        // not need the spell to be in the book.
        builder.attacker( attackerMonster, attackerCount ).attackerCommander( kit::CommanderSpec{ 0, 0, 5, 10, {}, {}, {} } );
        for ( size_t i = 0; i < defenderMonsters.size(); ++i ) {
            // Cell 60 is row 5, column 5 on a board 11 cells wide. The fixed place gives the
            // effects that depend on distance a divisor greater than 1; the other stacks are
            // placed by the builder.
            builder.defender( defenderMonsters[i], 10, i == 0 ? 60 : -1 );
        }
        return builder.build();
    }
} // namespace

TEST( AIBattleSpells, EffectRatiosOfTheFixedTable )
{
    // Goblins against goblins and peasants: two enemies, so the disabling spells keep their worth.
    struct Case
    {
        const char * label;
        int spell;
        bool onEnemy;
        // Set on the target before the valuation. A mode that the spell would also undo doubles
        // its worth, as with Curse on a blessed unit: 0.15 becomes 0.3.
        uint32_t targetModes;
        double ratio;
    };
    // The ratios are shares of the target's strength, so 1.5 for Hypnotize means more than the
    // stack itself is worth. The two zeros mark spells that earn nothing against these enemies.
    const Case cases[] = {
        { "Stoneskin", Spell::STONESKIN, false, 0, 0.1 },
        { "Blood Lust", Spell::BLOOD_LUST, false, 0, 0.1 },
        { "Steelskin", Spell::STEELSKIN, false, 0, 0.2 },
        { "Curse", Spell::CURSE, true, 0, 0.15 },
        { "Curse on a blessed unit", Spell::CURSE, true, Battle::SPELL_BLESS, 0.3 },
        { "Blind", Spell::BLIND, true, 0, 0.85 },
        { "Paralyze", Spell::PARALYZE, true, 0, 0.9 },
        { "Hypnotize", Spell::HYPNOTIZE, true, 0, 1.5 },
        { "Dragon Slayer", Spell::DRAGON_SLAYER, false, 0, 0 },
        { "Shield, not in the table", Spell::SHIELD, false, 0, 0 },
    };
    for ( const Case & c : cases ) {
        auto battle = oneAgainst( Monster::GOBLIN, { Monster::GOBLIN, Monster::PEASANT } );
        // This reference outlives the move of the battle below, since the unit itself stays where
        // it is.
        Battle::Unit & target = c.onEnemy ? battle->defender( 0 ) : battle->attacker( 0 );
        target.SetModes( c.targetModes );
        Sized s( std::move( battle ) );
        // Makes sure the spell can be cast on the target at all, so that an expected zero comes
        // from the valuation and not from a refusal.
        ASSERT_TRUE( target.AllowApplySpell( Spell( c.spell ), s.planner.commander(), nullptr, false ) ) << c.label;
        EXPECT_DOUBLE_EQ( s.planner.spellEffectValue( Spell( c.spell ), target, false, false ), c.ratio * target.GetStrength() ) << c.label;
    }
}

TEST( AIBattleSpells, BerserkerLosesWorthWithAMeleeUnitsDistanceFromItsOrigin )
{
    struct Case
    {
        const char * label;
        int monster;
        bool divided;
    };
    // Both monsters stand on the same cell, so the difference in worth comes only from one being a
    // shooter, which need not walk to do harm.
    const Case cases[] = { { "walker", Monster::GOBLIN, true }, { "shooter", Monster::ORC, false } };
    for ( const Case & c : cases ) {
        Sized s( oneAgainst( Monster::GOBLIN, { c.monster, Monster::PEASANT } ) );
        const Battle::Unit & target = s.battle->defender( 0 );
        const double distance = Battle::Board::DistanceFromOriginX( target.GetHeadIndex(), target.isReflect() );
        // At a distance of 1 the division would change nothing, and the walker and the shooter
        // could not be told apart. At 5, the ratio 0.95 drops to 0.19.
        ASSERT_GT( distance, 1 ) << c.label;
        EXPECT_DOUBLE_EQ( s.planner.spellEffectValue( Spell( Spell::BERSERKER ), target, false, false ),
                          0.95 / ( c.divided ? distance : 1.0 ) * target.GetStrength() )
            << c.label;
    }
}

TEST( AIBattleSpells, SpeedSpellsWeighTheSpeedGainedAgainstThePaceOfTheOtherSide )
{
    // Haste on the own first stack, Slow on the enemy's first stack. Speeds: Peasants, Archers
    // and Orcs 2, Goblins 4, Wolves 6.
    struct Case
    {
        const char * label;
        int spell;
        int ownMonster;
        int enemyMonster;
        uint32_t targetModes;
        double factor;
        bool byDistance;
    };
    // The factors come on top of the speed gained. Haste counts three times against a faster
    // enemy, and Slow only a third when the own side is faster. Undoing the opposite spell doubles
    // either one. The distance divides Slow only for a walker that is not hasted.
    const Case cases[] = {
        { "Haste, slower enemy", Spell::HASTE, Monster::GOBLIN, Monster::PEASANT, 0, 1.0, false },
        { "Haste, faster enemy", Spell::HASTE, Monster::GOBLIN, Monster::WOLF, 0, 3.0, false },
        { "Haste on a slowed unit", Spell::HASTE, Monster::GOBLIN, Monster::PEASANT, Battle::SPELL_SLOW, 2.0, false },
        { "Haste on shooters", Spell::HASTE, Monster::ARCHER, Monster::PEASANT, 0, 0.5, false },
        { "Slow, slower own side", Spell::SLOW, Monster::PEASANT, Monster::GOBLIN, 0, 1.0, true },
        { "Slow, faster own side", Spell::SLOW, Monster::WOLF, Monster::GOBLIN, 0, 1.0 / 3, true },
        { "Slow on a hasted unit", Spell::SLOW, Monster::PEASANT, Monster::GOBLIN, Battle::SPELL_HASTE, 2.0, false },
        { "Slow on a flyer", Spell::SLOW, Monster::PEASANT, Monster::GRIFFIN, 0, 1.0, false },
    };
    for ( const Case & c : cases ) {
        auto battle = oneAgainst( c.ownMonster, { c.enemyMonster, Monster::PEASANT } );
        const bool haste = c.spell == Spell::HASTE;
        // The helper puts the enemy's first stack at a fixed cell, which gives the distance for
        // the Slow cases.
        Battle::Unit & target = haste ? battle->attacker( 0 ) : battle->defender( 0 );
        target.SetModes( c.targetModes );
        Sized s( std::move( battle ) );
        // Shooters make their side defensive; they halve Haste either way.
        ASSERT_EQ( s.planner.defensiveTactics(), c.ownMonster == Monster::ARCHER ) << c.label;

        const int speed = static_cast<int>( target.GetSpeed( false, true ) );
        // Each step of speed won by Haste is worth 0.05 and each step taken by Slow 0.15. A change
        // of two steps thus gives 0.1 or 0.3 before the factors.
        const double gained =
            haste ? ( Speed::GetHasteSpeedFromSpell( speed ) - speed ) * 0.05 : ( speed - Speed::GetSlowSpeedFromSpell( speed ) ) * 0.15;
        // A gain of zero would make both sides of the comparison zero and hide a wrong factor.
        ASSERT_GT( gained, 0 ) << c.label;
        const double distance = c.byDistance ? AI::ReduceEffectivenessByDistance( target ) : 1.0;
        // Likewise, a divisor of 1 would not show whether the distance was used.
        ASSERT_TRUE( !c.byDistance || distance > 1 ) << c.label;
        EXPECT_DOUBLE_EQ( s.planner.spellEffectValue( Spell( c.spell ), target, false, false ),
                          gained * c.factor / distance * target.GetStrength() )
            << c.label;
    }
}

TEST( AIBattleSpells, SlowIsWorthAHundredthOnShootersAndForBesiegers )
{
    struct Case
    {
        const char * label;
        const char * text;
    };
    // The first case turns on the target being a shooter, the second on the castle, which makes
    // the attacker the besieger. The target in the second case is an ordinary walker.
    const Case cases[] = {
        { "shooters", "attacker: 10 Peasants, commander power 5; defender: 10 Archers, 10 Goblins" },
        { "besieging", "attacker: 10 Peasants, commander power 5; defender: 10 Goblins, 10 Peasants; castle: towers" },
    };
    for ( const Case & c : cases ) {
        Sized s = sized( c.text );
        const Battle::Unit & target = s.battle->defender( 0 );
        // The value is a flat share, whatever speed the target would lose.
        EXPECT_DOUBLE_EQ( s.planner.spellEffectValue( Spell( Spell::SLOW ), target, false, false ), 0.01 * target.GetStrength() )
            << c.label;
    }
}

TEST( AIBattleSpells, HasteIsWorthHalfToADefensiveSide )
{
    // Shooters behind them and peasants before them: the goblins hold back.
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::GOBLIN, 10 )
                      .attacker( Monster::ARCHER, 10 )
                      .defender( Monster::PEASANT, 50 )
                      .attackerCommander( kit::CommanderSpec{ 0, 0, 5, 10, {}, {}, {} } )
                      .build();
    Sized s( std::move( battle ) );
    // The half expected below applies only in this state. The acting Goblins are walkers
    // themselves, so the cut comes from the stance of the side and not from the unit.
    ASSERT_TRUE( s.planner.defensiveTactics() );
    const Battle::Unit & goblins = s.actor();
    const int speed = static_cast<int>( goblins.GetSpeed( false, true ) );
    // The enemy Peasants are slower, so the triple worth against a faster enemy does not mix in.
    EXPECT_DOUBLE_EQ( s.planner.spellEffectValue( Spell( Spell::HASTE ), goblins, false, false ),
                      ( Speed::GetHasteSpeedFromSpell( speed ) - speed ) * 0.05 * 0.5 * goblins.GetStrength() );
}

TEST( AIBattleSpells, DisruptingRayAndMirrorImageRatios )
{
    struct Case
    {
        const char * label;
        int spell;
        int ownMonster;
        uint32_t ownCount;
        int enemyMonster;
        double ratio;
        bool byStrength;
    };
    // Defence 1 and 2 lie below the ray's 3 points: the unit counts as already under it.
    const Case cases[] = {
        { "ray, defence 1", Spell::DISRUPTING_RAY, Monster::PALADIN, 100, Monster::GOBLIN, 0, false },
        { "ray, defence 2", Spell::DISRUPTING_RAY, Monster::PALADIN, 100, Monster::WOLF, 0, false },
        { "ray, defence 3", Spell::DISRUPTING_RAY, Monster::PALADIN, 100, Monster::SKELETON, 2.0 / 3 * 0.2, false },
        { "ray, defence 4", Spell::DISRUPTING_RAY, Monster::PALADIN, 100, Monster::ORC, 0.2, false },
        { "ray on a unit stronger than the own side", Spell::DISRUPTING_RAY, Monster::PEASANT, 1, Monster::ORC, 0.2, true },
        { "image of shooters", Spell::MIRROR_IMAGE, Monster::ARCHER, 10, Monster::PEASANT, 1.0, false },
        { "image of shooters, faster enemy", Spell::MIRROR_IMAGE, Monster::ARCHER, 10, Monster::GOBLIN, 0.2, false },
        { "image of flyers", Spell::MIRROR_IMAGE, Monster::GRIFFIN, 10, Monster::PEASANT, 0.55, false },
        { "image of walkers", Spell::MIRROR_IMAGE, Monster::GOBLIN, 10, Monster::PEASANT, 0.33, false },
        { "image of walkers, faster enemy", Spell::MIRROR_IMAGE, Monster::GOBLIN, 10, Monster::WOLF, 0.33 / 5, false },
    };
    for ( const Case & c : cases ) {
        // The size of the own stack sets which side of the strength comparison a case falls on:
        // 100 Paladins outweigh the target, a single Peasant does not.
        Sized s( oneAgainst( c.ownMonster, { c.enemyMonster }, c.ownCount ) );
        const Battle::Unit & target = c.spell == Spell::MIRROR_IMAGE ? s.battle->attacker( 0 ) : s.battle->defender( 0 );
        const double strength = target.GetStrength();
        ASSERT_EQ( strength > s.planner.myArmyStrength(), c.byStrength ) << c.label;
        // For a target stronger than the whole own side its strength cancels out, leaving 0.2 of
        // the own army's strength. The ray is then worth no more than that army could make of it.
        const double expected = c.ratio * strength * ( c.byStrength ? s.planner.myArmyStrength() / strength : 1.0 );
        EXPECT_DOUBLE_EQ( s.planner.spellEffectValue( Spell( c.spell ), target, false, false ), expected ) << c.label;
    }
}

TEST( AIBattleSpells, CureAndDispelsWeighTheEffectsTheyRemove )
{
    // Goblins on both sides; a Bless or Curse on a goblin stack is worth 0.15 of its strength.
    struct Case
    {
        const char * label;
        int spell;
        uint32_t ownModes;
        uint32_t enemyModes;
        bool onEnemy;
        // The shares are signed from the caster's view. Losing an own Bless counts as -0.15, and
        // taking one from the enemy as 0.15.
        double ownShare;
        double enemyShare;
    };
    // The single Dispel picks the one target that pays best and ignores the rest, so the own Bless
    // costs nothing there. The mass version strikes everyone and has to add up both sides; with 30
    // enemy Goblins against 10 own ones the sum stays above zero.
    const Case cases[] = {
        { "Cure takes the Curse off the own stack", Spell::CURE, Battle::SPELL_CURSE, 0, false, 0.15, 0 },
        { "Cure leaves a Bless alone", Spell::CURE, Battle::SPELL_BLESS, Battle::SPELL_BLESS, false, 0, 0 },
        { "Dispel takes the enemy's Bless, not the own one", Spell::DISPEL_MAGIC, Battle::SPELL_BLESS, Battle::SPELL_BLESS, true, 0, 0.15 },
        { "Dispel frees the enemy of a Curse: worth nothing", Spell::DISPEL_MAGIC, 0, Battle::SPELL_CURSE, false, 0, 0 },
        { "Mass Dispel: the enemy's Bless less the own one", Spell::MASS_DISPEL, Battle::SPELL_BLESS, Battle::SPELL_BLESS, false, -0.15,
          0.15 },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder()
                          .attacker( Monster::GOBLIN, 10 )
                          .defender( Monster::GOBLIN, 30 )
                          .defender( Monster::PEASANT, 10 )
                          .attackerCommander( kit::CommanderSpec{ 0, 0, 5, 10, {}, {}, {} } )
                          .build();
        battle->attacker( 0 ).SetModes( c.ownModes );
        battle->defender( 0 ).SetModes( c.enemyModes );
        Sized s( std::move( battle ) );
        const Battle::Unit & own = s.battle->attacker( 0 );
        const Battle::Unit & enemy = s.battle->defender( 0 );

        // Both armies are passed in because the spell may be aimed at either side.
        const AI::SpellTargetValue value = s.planner.spellDispellValue( Spell( c.spell ), s.friendly(), s.enemies() );
        const double expected = c.ownShare * own.GetStrength() + c.enemyShare * enemy.GetStrength();
        EXPECT_DOUBLE_EQ( value.value, expected ) << c.label;
        // A mass spell needs no target and a worthless one has none, so both report -1. Otherwise
        // the cell is the head of the stack whose effect is removed.
        const int32_t cell = Spell( c.spell ).isMassActions() || expected == 0 ? -1 : ( c.onEnemy ? enemy : own ).GetHeadIndex();
        EXPECT_EQ( value.cell, cell ) << c.label;
    }
}

TEST( AIBattleSpells, ASummonIsWorthTheStrengthOfTheElementalsItBrings )
{
    struct Case
    {
        const char * label;
        bool book;
        uint32_t ownCount;
        bool crowded;
        double factor;
    };
    // The enemy is the same 20 Goblins in each case, so the own count alone decides whether the
    // side is far ahead and the worth is halved.
    const Case cases[] = {
        { "plain", false, 10, false, 1.0 },
        { "the Book of Elements doubles them", true, 10, false, 2.0 },
        { "a side far ahead needs them half as much", false, 100, false, 0.5 },
        { "no room beside the hero", false, 10, true, 0.0 },
    };
    const Spell spell( Spell::SUMMON_EARTH_ELEMENTAL );
    for ( const Case & c : cases ) {
        kit::BattleBuilder builder;
        builder.defender( Monster::GOBLIN, 20 )
            .attackerCommander(
                kit::CommanderSpec{ 2, 3, 4, 10, {}, c.book ? std::vector<int>{ Artifact::BOOK_OF_ELEMENTS } : std::vector<int>{}, {} } );
        if ( c.crowded ) {
            // The cells beside the attacking hero.
            for ( const int32_t cell : { 11, 22, 33 } ) {
                // Integer division makes three stacks of 3 out of 10, which is enough to block the
                // cells while keeping the side from being far ahead.
                builder.attacker( Monster::GOBLIN, c.ownCount / 3, cell );
            }
        }
        else {
            builder.attacker( Monster::GOBLIN, c.ownCount );
        }
        Sized s( builder.build() );
        const HeroBase & commander = *s.planner.commander();
        // Confirms that the three stacks really leave no free cell, and that the other set-ups do
        // leave one.
        ASSERT_EQ( s.battle->arena().GetFreePositionNearHero( commander.GetColor() ) < 0, c.crowded ) << c.label;

        // The number summoned is the spell's base amount times the commander's power of 4. The
        // factor for the Book of Elements is applied separately below.
        const Troop elementals( Monster( spell ), spell.ExtraValue() * 4 );
        const AI::SpellTargetValue value = s.planner.spellSummonValue( spell, s.battle->arena(), commander.GetColor() );
        // A summon takes no target cell, so -1 appears even when the spell is worth casting. Only
        // the value tells the cases apart.
        EXPECT_EQ( value.cell, -1 ) << c.label;
        // The 2 and 3 are the commander's attack and defence, which strengthen the summoned
        // creatures too.
        EXPECT_DOUBLE_EQ( value.value, c.factor * elementals.GetStrengthWithBonus( 2, 3 ) ) << c.label;
    }
}

TEST( AIBattleSpells, AntiMagicGrowsWithTheEnemysSpellPowerUpToItsCap )
{
    // The ratio is the smaller of the cap (0.9, or 0.15 when the commander could raise the
    // unit's dead instead) and the enemy's spell strength / 200 × 0.06.
    struct Case
    {
        const char * label;
        double enemySpells;
        uint32_t modes;
        bool resurrect;
        double ratio;
    };
    // A spell strength of 1000 gives 1000 / 200 × 0.06 = 0.3, and 10000 would give 3.0, so the cap
    // applies. The limit of 200 has to be exceeded: at exactly 200 the worth is 0 and not 0.06. A
    // Bless that would be lost makes the spell worthless, while a Curse or Blind to be lifted
    // doubles 0.3 to 0.6.
    const Case cases[] = {
        { "weak enemy magic", 200, 0, false, 0 },
        { "some enemy magic", 1000, 0, false, 0.3 },
        { "strong enemy magic: the cap", 10000, 0, false, 0.9 },
        { "a unit the commander can raise: the lower cap", 10000, 0, true, 0.15 },
        { "already blessed", 1000, Battle::SPELL_BLESS, false, 0 },
        { "cursed: twice", 1000, Battle::SPELL_CURSE, false, 0.6 },
        { "blind: still worth it, twice", 1000, Battle::SPELL_BLIND, false, 0.6 },
    };
    for ( const Case & c : cases ) {
        // The commander knows Resurrect in every case, so only missing creatures bring in the
        // lower cap. The enemy gets a default commander to carry the spell strength set below.
        auto battle = kit::BattleBuilder()
                          .attacker( Monster::GOBLIN, 20 )
                          .defender( Monster::GOBLIN, 10 )
                          .attackerCommander( kit::CommanderSpec{ 0, 0, 5, 10, { Spell::RESURRECT }, {}, {} } )
                          .defenderCommander( kit::CommanderSpec{} )
                          .build();
        battle->defenderCommander()->spellcastStrength = c.enemySpells;
        Battle::Unit & goblins = battle->attacker( 0 );
        if ( c.resurrect ) {
            // Two dead out of 20 are enough to give the commander something to raise.
            kill( goblins, 2 );
        }
        goblins.SetModes( c.modes );
        Sized s( std::move( battle ) );
        // Shows that the analysis took over the spell strength unchanged, since the expected
        // ratios are worked out from that exact number.
        ASSERT_DOUBLE_EQ( s.planner.enemySpellStrength(), c.enemySpells ) << c.label;
        EXPECT_DOUBLE_EQ( s.planner.spellEffectValue( Spell( Spell::ANTI_MAGIC ), goblins, false, false ), c.ratio * goblins.GetStrength() )
            << c.label;
    }
}
