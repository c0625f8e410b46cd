/*
 * Checks how a spell acts on one battle unit: whether it may be cast there, what resistance it
 * meets, which effects and rounds it leaves, how much it hurts, heals or raises, and what a
 * creature may cast as it strikes. Most tests walk a table and build a fresh battle for each row,
 * so no wounds, modes or timed entries carry over. AllowApplySpell gives only a verdict and a
 * message, ApplySpell carries out the cast and reports through a TargetInfo, and SpellModesAction
 * puts an effect on the unit directly for a given number of rounds. Stub heroes are declared ahead
 * of the battle that uses them, so they are destroyed after it.
 */
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_grave.h"
#include "battle_target.h"
#include "battle_troop.h"
#include "heroes_base.h"
#include "kit_battle.h"
#include "kit_hero.h"
#include "monster.h"
#include "monster_info.h"
#include "rand.h"
#include "spell.h"

namespace {
    // A commander whose artifacts count as the hero base counts the copies in its bag.
    class BaggedCommander : public kit::HeroStub
    {
    public:
        // The qualified call skips virtual dispatch. Without the HeroBase prefix the method would
        // call itself without end.
        uint32_t artifactCount( const Artifact & artifact ) const override { return HeroBase::artifactCount( artifact ); }
    };

    // Reports only the first broken invariant, followed by a drawing of the board. The check does
    // not stop the test, and a failure points at this helper rather than at the caller, so the
    // printed board is the main clue to which case broke. Pass boardReset as true when the test
    // has called Reset on the board itself.
    void expectBattleHolds( kit::TestBattle & battle, const bool boardReset = false )
    {
        // The flag goes straight to the checker.
        const std::vector<std::string> errors = kit::checkBattleInvariants( battle.arena(), boardReset );
        // front() on an empty vector is undefined, so the text is chosen by the same test that the
        // expectation makes.
        EXPECT_TRUE( errors.empty() ) << ( errors.empty() ? "" : errors.front() ) << "\n" << kit::printBoard( battle.arena() );
    }

    // The damage field serves two ways. Before the cast it holds the target's place in a chain, 0
    // being the first one struck; after a cast that does damage it holds the hit points dealt.
    // With place 2 and Chain Lightning from a hero, for example, the field goes in as 2 and comes
    // out as a quarter of the first strike.
    Battle::TargetInfo spellTarget( Battle::Unit & unit, const uint64_t place = 0 )
    {
        Battle::TargetInfo target( &unit );
        target.damage = place;
        return target;
    }
} // namespace

// Each row asks AllowApplySpell about one unit, with the attacking hero as caster. A refusal may
// come from the side the unit fights for, from modes it already has, from its full resistance, or
// from there being nothing to dispel.
TEST( BattleUnitSpells, WhoMayBeEnchanted )
{
    struct Case
    {
        const char * what;
        int spell;
        // 0 and 1 the caster's own Peasants and Black Dragons, 2 and 3 the enemy's Peasants and Skeletons.
        int target;
        // Raw mode bits, set without casting anything. They leave no rounds behind them, which is
        // enough here because only the verdict is tested.
        uint32_t targetModes;
        // Loosens the side rule in one direction only: a curse may then fall on the caster's own
        // unit, but a blessing on an enemy stays refused.
        bool forAllies;
        bool allowed;
    };
    const Case cases[] = {
        { "bless on own", Spell::BLESS, 0, 0, false, true },
        { "bless on an enemy", Spell::BLESS, 2, 0, false, false },
        { "bless on an enemy, for allies too", Spell::BLESS, 2, 0, true, false },
        { "curse on an enemy", Spell::CURSE, 2, 0, false, true },
        { "curse on own", Spell::CURSE, 0, 0, false, false },
        { "curse on own, for allies too", Spell::CURSE, 0, 0, true, true },
        { "chain lightning on own", Spell::CHAIN_LIGHTNING, 0, 0, false, false },
        { "fireball on own", Spell::FIREBALL, 0, 0, false, true },
        // The army decides the side, not the spell the unit is under.
        { "bless on a hypnotized enemy", Spell::BLESS, 2, Battle::SPELL_HYPNOTIZE, false, false },
        { "curse on a berserk enemy", Spell::CURSE, 2, Battle::SPELL_BERSERKER, false, true },
        { "haste under anti-magic", Spell::HASTE, 0, Battle::SPELL_ANTI_MAGIC, false, false },
        { "dispel under anti-magic", Spell::DISPEL_MAGIC, 0, Battle::SPELL_ANTI_MAGIC | Battle::SPELL_BLESS, false, false },
        { "anti-magic on an image", Spell::ANTI_MAGIC, 0, Battle::MODE_IS_MIRROR_IMAGE, false, false },
        { "mirror image on an image", Spell::MIRROR_IMAGE, 0, Battle::MODE_IS_MIRROR_IMAGE, false, false },
        { "bless on an image", Spell::BLESS, 0, Battle::MODE_IS_MIRROR_IMAGE, false, true },
        { "a second mirror image", Spell::MIRROR_IMAGE, 0, Battle::MODE_HAS_MIRROR_IMAGE, false, false },
        { "mirror image", Spell::MIRROR_IMAGE, 0, 0, false, true },
        // Full resistance: black dragons turn every spell away, the living turn Holy Word away.
        { "bless on black dragons", Spell::BLESS, 1, 0, false, false },
        { "holy word on the living", Spell::HOLY_WORD, 2, 0, false, false },
        { "holy word on skeletons", Spell::HOLY_WORD, 3, 0, false, true },
        { "dispel on a unit without spells", Spell::DISPEL_MAGIC, 2, 0, false, false },
    };
    for ( const Case & c : cases ) {
        kit::HeroStub caster;
        caster.power = 2;
        kit::HeroStub guard;
        // Both armies are the same in every row, so a row only has to name the unit it aims at.
        // The defender has a commander too, but one without artifacts, so no refusal here can be
        // put down to a pendant.
        auto battle = kit::BattleBuilder()
                          .attackerCommander( caster )
                          .defenderCommander( guard )
                          .attacker( Monster::PEASANT, 10 )
                          .attacker( Monster::BLACK_DRAGON, 1 )
                          .defender( Monster::PEASANT, 10 )
                          .defender( Monster::SKELETON, 10 )
                          .build();
        // Turns the single target number into a side and a slot: 1 is the attacker's slot 1, while
        // 3 becomes the defender's slot 3 - 2 = 1, the Skeletons.
        Battle::Unit & target =
            c.target < 2 ? battle->attacker( static_cast<size_t>( c.target ) ) : battle->defender( static_cast<size_t>( c.target - 2 ) );
        target.SetModes( c.targetModes );
        std::string message;
        EXPECT_EQ( target.AllowApplySpell( Spell( c.spell ), &caster, &message, c.forAllies ), c.allowed ) << c.what;
        // Stays empty for refusals as well. Side, modes and resistance refuse without a word; the
        // text is filled in when an artifact is the reason, as the next test shows.
        EXPECT_EQ( message, "" ) << c.what;
    }

    // Without a hero nobody asks about sides, and without a commander no artifact protects.
    auto battle = kit::BattleBuilder().attacker( Monster::PEASANT, 10 ).defender( Monster::PEASANT, 10 ).build();
    // The same blessing on an enemy is refused in the table above, where a hero casts it. With a
    // null hero there is no side to compare.
    EXPECT_TRUE( battle->defender( 0 ).AllowApplySpell( Spell( Spell::BLESS ), nullptr ) );
    EXPECT_TRUE( battle->defender( 0 ).AllowApplySpell( Spell( Spell::BLIND ), nullptr ) );
}

// Runs every pair of spell and artifact twice, with the artifact and without it. The run without
// it proves that the spell would otherwise get through, so a refusal in the other run can only
// come from the artifact.
TEST( BattleUnitSpells, ArtifactsThatProtectAnArmy )
{
    struct Case
    {
        int spell;
        int artifact;
        int monster;
        // False marks a pair that looks related, or a pendant set against a foreign spell, where
        // the cast must succeed even though the artifact is carried.
        bool protects;
    };
    const Case cases[] = {
        { Spell::BLIND, Artifact::SEEING_EYE_PENDANT, Monster::PEASANT, true },
        { Spell::CURSE, Artifact::HOLY_PENDANT, Monster::PEASANT, true },
        { Spell::MASS_CURSE, Artifact::HOLY_PENDANT, Monster::PEASANT, true },
        { Spell::HOLY_WORD, Artifact::PENDANT_OF_DEATH, Monster::SKELETON, true },
        { Spell::HOLY_SHOUT, Artifact::PENDANT_OF_DEATH, Monster::SKELETON, true },
        { Spell::DISPEL_MAGIC, Artifact::WAND_OF_NEGATION, Monster::PEASANT, true },
        // The wand does not stop the mass form.
        { Spell::MASS_DISPEL, Artifact::WAND_OF_NEGATION, Monster::PEASANT, false },
        { Spell::BERSERKER, Artifact::SERENITY_PENDANT, Monster::PEASANT, true },
        { Spell::PARALYZE, Artifact::KINETIC_PENDANT, Monster::PEASANT, true },
        { Spell::HYPNOTIZE, Artifact::PENDANT_OF_FREE_WILL, Monster::PEASANT, true },
        { Spell::DEATH_RIPPLE, Artifact::PENDANT_OF_LIFE, Monster::PEASANT, true },
        { Spell::DEATH_WAVE, Artifact::PENDANT_OF_LIFE, Monster::PEASANT, true },
        // A pendant guards only against its own spells.
        { Spell::SLOW, Artifact::SEEING_EYE_PENDANT, Monster::PEASANT, false },
    };
    for ( const Case & c : cases ) {
        for ( const bool carried : { false, true } ) {
            const Spell spell( c.spell );
            const Artifact artifact( c.artifact );
            kit::HeroStub caster;
            // Power matters for Hypnotize, which is limited by hit points: at 25 per point it
            // reaches 125, enough for ten Peasants. With too little power the run without the
            // pendant would be refused for the wrong reason.
            caster.power = 5;
            kit::HeroStub guard;
            guard.artifacts[c.artifact] = carried ? 1 : 0;
            auto battle = kit::BattleBuilder().attackerCommander( caster ).defenderCommander( guard ).defender( c.monster, 10 ).build();
            Battle::Unit & target = battle->defender( 0 );
            // Something to dispel.
            target.SpellModesAction( Spell( Spell::BLESS ), 2, nullptr );

            // Both conditions are needed. The wand against Mass Dispel is carried but does not
            // protect, so that spell is expected to land in both runs.
            const bool refused = carried && c.protects;
            std::string message;
            // The spell and artifact names are printed because the loop runs the same line for
            // every pair.
            EXPECT_EQ( target.AllowApplySpell( spell, &caster, &message ), !refused ) << spell.GetName() << ", " << artifact.GetName();
            EXPECT_EQ( message, refused ? std::string( "The " ) + artifact.GetName() +
                                              " artifact is in effect for this battle, disabling " + spell.GetName() + " spell."
                                        : std::string() )
                << spell.GetName();

            // A refused spell changes nothing.
            const uint32_t modes = target.GetModes();
            // Taken before the cast, together with the modes, so that a refused spell can be
            // compared with the state it found.
            const uint64_t hitPoints = target.GetHitPoints();
            Battle::TargetInfo info = spellTarget( target );
            // ApplySpell is called without regard to the verdict above, which shows that it turns
            // the spell away by itself and does not rely on the caller having asked first.
            EXPECT_EQ( target.ApplySpell( spell, &caster, info ), !refused ) << spell.GetName();
            if ( refused ) {
                EXPECT_EQ( target.GetModes(), modes ) << spell.GetName();
                EXPECT_EQ( target.GetHitPoints(), hitPoints ) << spell.GetName();
                // The record went in with place 0, so a zero here means that the refused cast did
                // not write to it.
                EXPECT_EQ( info.damage, 0u ) << spell.GetName();
            }
        }
    }
}

// Casts the spells of a row in order through SpellModesAction and then compares two separate
// records: the mode bits, which say what is in force, and the timed entries, which say how many
// rounds are left. The two can disagree. After Haste, Bless and Dispel Magic no mode is left, yet
// Bless still has an entry with 2 rounds.
TEST( BattleUnitSpells, EffectsAndTheirRounds )
{
    struct Case
    {
        int spell;
        // Cast first, each for 2 rounds.
        std::vector<int> before;
        // Every mode expected afterwards except MODE_MOVED, which the check adds. A mode left over
        // from an earlier spell would therefore fail the row.
        uint32_t modes;
        // Rounds left of each mode afterwards; the number of timed entries.
        std::vector<std::pair<uint32_t, uint32_t>> rounds;
        // Counts entries whether or not their mode is still in force. Haste and Bless followed by
        // Anti-Magic give 3, though only Anti-Magic is active.
        size_t entries;
    };
    using B = Battle::UnitMode;
    // The spell under test is cast for 4 rounds on Swordsmen that have moved.
    const Case cases[] = {
        { Spell::HASTE, { Spell::SLOW }, B::SPELL_HASTE, { { B::SPELL_HASTE, 4 }, { B::SPELL_SLOW, 0 } }, 1 },
        { Spell::MASS_HASTE, { Spell::SLOW }, B::SPELL_HASTE, { { B::SPELL_HASTE, 4 } }, 1 },
        { Spell::SLOW, { Spell::HASTE }, B::SPELL_SLOW, { { B::SPELL_SLOW, 4 }, { B::SPELL_HASTE, 0 } }, 1 },
        { Spell::MASS_SLOW, { Spell::HASTE }, B::SPELL_SLOW, { { B::SPELL_SLOW, 4 } }, 1 },
        { Spell::BLIND, {}, B::SPELL_BLIND, { { B::SPELL_BLIND, 4 } }, 1 },
        { Spell::BLESS, { Spell::CURSE }, B::SPELL_BLESS, { { B::SPELL_BLESS, 4 }, { B::SPELL_CURSE, 0 } }, 1 },
        // Cast again, the rounds are set anew, not added.
        { Spell::BLESS, { Spell::BLESS }, B::SPELL_BLESS, { { B::SPELL_BLESS, 4 } }, 1 },
        { Spell::MASS_BLESS, { Spell::CURSE }, B::SPELL_BLESS, { { B::SPELL_BLESS, 4 } }, 1 },
        { Spell::STONESKIN, { Spell::STEELSKIN }, B::SPELL_STONESKIN, { { B::SPELL_STONESKIN, 4 }, { B::SPELL_STEELSKIN, 0 } }, 1 },
        { Spell::STEELSKIN, { Spell::STONESKIN }, B::SPELL_STEELSKIN, { { B::SPELL_STEELSKIN, 4 }, { B::SPELL_STONESKIN, 0 } }, 1 },
        { Spell::CURSE, { Spell::BLESS }, B::SPELL_CURSE, { { B::SPELL_CURSE, 4 }, { B::SPELL_BLESS, 0 } }, 1 },
        { Spell::MASS_CURSE, { Spell::BLESS }, B::SPELL_CURSE, { { B::SPELL_CURSE, 4 } }, 1 },
        // Anti-Magic silences the other effects; their entries stay until they run out.
        { Spell::ANTI_MAGIC,
          { Spell::HASTE, Spell::BLESS },
          B::SPELL_ANTI_MAGIC,
          { { B::SPELL_ANTI_MAGIC, 4 }, { B::SPELL_HASTE, 2 } },
          3 },
        // Dispel clears every effect and one entry.
        { Spell::DISPEL_MAGIC, { Spell::HASTE, Spell::BLESS }, 0, { { B::SPELL_HASTE, 0 }, { B::SPELL_BLESS, 2 } }, 1 },
        { Spell::MASS_DISPEL, { Spell::HASTE, Spell::BLESS }, 0, { { B::SPELL_BLESS, 2 } }, 1 },
        { Spell::DISPEL_MAGIC, {}, 0, {}, 0 },
        { Spell::BERSERKER, {}, B::SPELL_BERSERKER, { { B::SPELL_BERSERKER, 4 } }, 1 },
        { Spell::PARALYZE, {}, B::SPELL_PARALYZE, { { B::SPELL_PARALYZE, 4 } }, 1 },
        { Spell::HYPNOTIZE, {}, B::SPELL_HYPNOTIZE, { { B::SPELL_HYPNOTIZE, 4 } }, 1 },
        { Spell::DRAGON_SLAYER, {}, B::SPELL_DRAGON_SLAYER, { { B::SPELL_DRAGON_SLAYER, 4 } }, 1 },
        // Blood Lust lasts 3 rounds whatever the power.
        { Spell::BLOOD_LUST, {}, B::SPELL_BLOOD_LUST, { { B::SPELL_BLOOD_LUST, 3 } }, 1 },
        { Spell::SHIELD, {}, B::SPELL_SHIELD, { { B::SPELL_SHIELD, 4 } }, 1 },
        { Spell::MASS_SHIELD, {}, B::SPELL_SHIELD, { { B::SPELL_SHIELD, 4 } }, 1 },
        { Spell::PETRIFICATION, {}, B::SPELL_PETRIFIED, { { B::SPELL_PETRIFIED, 4 } }, 1 },
        // Images do not expire, and a ray lasts the battle: neither leaves a timed entry.
        { Spell::MIRROR_IMAGE, {}, 0, {}, 0 },
        { Spell::DISRUPTING_RAY, {}, 0, {}, 0 },
        { Spell::TELEPORT, {}, 0, {}, 0 },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder().attacker( Monster::SWORDSMAN, 10 ).build();
        Battle::Unit & unit = battle->attacker( 0 );
        // A mode that no spell in the table sets. It has to survive every row, including Dispel
        // Magic, so that clearing effects does not hand the unit a second turn.
        unit.SetModes( Battle::MODE_MOVED );
        for ( const int spell : c.before ) {
            // Earlier spells last 2 rounds and the tested one 4, so the number read back tells
            // which cast it belongs to. Bless over Bless must read 4; 6 would mean the rounds were
            // added and 2 that the new cast was ignored.
            unit.SpellModesAction( Spell( spell ), 2, nullptr );
        }
        unit.SpellModesAction( Spell( c.spell ), 4, nullptr );

        const Spell spell( c.spell );
        EXPECT_EQ( unit.GetModes(), c.modes | Battle::MODE_MOVED ) << spell.GetName();
        for ( const auto & mode : c.rounds ) {
            // A mode without an entry reads as 0 rounds, which is how a replaced spell such as
            // Slow under Haste is recognised.
            EXPECT_EQ( unit.GetAffectedDuration( mode.first ), mode.second ) << spell.GetName() << ", mode " << mode.first;
        }
        EXPECT_EQ( unit.GetAffected().size(), c.entries ) << spell.GetName();
        expectBattleHolds( *battle );
    }

    // Each ray takes 3 off the defence for the rest of the battle.
    auto battle = kit::BattleBuilder().attacker( Monster::SWORDSMAN, 10 ).build();
    Battle::Unit & unit = battle->attacker( 0 );
    unit.SpellModesAction( Spell( Spell::DISRUPTING_RAY ), 2, nullptr );
    unit.SpellModesAction( Spell( Spell::DISRUPTING_RAY ), 2, nullptr );
    // Swordsmen start with a defence of 9, and two rays leave 9 - 3 - 3 = 3.
    EXPECT_EQ( unit.GetDefense(), 3 );

    // Blind clears the blind answer, so the next blind answer is halved again only when set.
    unit.SetBlindAnswer( true );
    unit.SpellModesAction( Spell( Spell::BLIND ), 2, nullptr );
    EXPECT_FALSE( unit.AllowResponse() );
}

// Reads the resistance as a percentage for a unit that is wounded or enchanted beforehand.
// Resistance also covers spells that would achieve nothing: Cure on an unhurt unit without spells,
// or Resurrect with nobody dead, meets 100.
TEST( BattleUnitSpells, ResistanceSteps )
{
    struct Case
    {
        const char * what;
        int spell;
        uint32_t power;
        uint32_t modes;
        // Dealt before the question is asked. Of the 100 hit points, 10 only wounds the stack and
        // leaves four standing, while 25 kills exactly one Swordsman. That is what separates the
        // two Resurrect rows.
        uint64_t damage;
        // The limit of Hypnotize is inclusive: at power 4 it reaches 4 x 25 = 100, which equals
        // the stack's hit points, and the resistance is 0. At power 3 it reaches 75, short of 100,
        // until 25 damage brings the stack down to 75.
        uint32_t resist;
    };
    // Four Swordsmen of 25 hit points each.
    const Case cases[] = {
        { "cure, unhurt, no spells", Spell::CURE, 2, 0, 0, 100 },
        { "cure, unhurt, cursed", Spell::CURE, 2, Battle::SPELL_CURSE, 0, 0 },
        { "cure, unhurt, blessed", Spell::CURE, 2, Battle::SPELL_BLESS, 0, 0 },
        { "cure, wounded", Spell::CURE, 2, 0, 10, 0 },
        { "mass cure, unhurt", Spell::MASS_CURE, 2, 0, 0, 100 },
        { "mass cure, wounded", Spell::MASS_CURE, 2, 0, 10, 0 },
        { "cure under anti-magic", Spell::CURE, 2, Battle::SPELL_ANTI_MAGIC, 10, 100 },
        { "dispel, no spells", Spell::DISPEL_MAGIC, 2, 0, 0, 100 },
        { "dispel, blessed", Spell::DISPEL_MAGIC, 2, Battle::SPELL_BLESS, 0, 0 },
        { "mass dispel, no spells", Spell::MASS_DISPEL, 2, 0, 0, 100 },
        { "mass dispel, hasted", Spell::MASS_DISPEL, 2, Battle::SPELL_HASTE, 0, 0 },
        { "dispel under anti-magic", Spell::DISPEL_MAGIC, 2, Battle::SPELL_ANTI_MAGIC, 0, 100 },
        { "haste under anti-magic", Spell::HASTE, 2, Battle::SPELL_ANTI_MAGIC, 0, 100 },
        { "anti-magic", Spell::ANTI_MAGIC, 2, 0, 0, 0 },
        { "resurrect, nobody dead", Spell::RESURRECT, 2, 0, 10, 100 },
        { "resurrect, one dead", Spell::RESURRECT, 2, 0, 25, 0 },
        { "resurrect true, one dead", Spell::RESURRECT_TRUE, 2, 0, 25, 0 },
        // The living never rise as undead.
        { "animate dead, one dead", Spell::ANIMATE_DEAD, 2, 0, 25, 100 },
        // Hypnotize takes 25 hit points per point of power.
        { "hypnotize, 100 hit points at power 4", Spell::HYPNOTIZE, 4, 0, 0, 0 },
        { "hypnotize, 100 hit points at power 3", Spell::HYPNOTIZE, 3, 0, 0, 100 },
        { "hypnotize, 75 hit points at power 3", Spell::HYPNOTIZE, 3, 0, 25, 0 },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder().attacker( Monster::SWORDSMAN, 4 ).build();
        Battle::Unit & unit = battle->attacker( 0 );
        unit.ApplyDamage( c.damage );
        unit.SetModes( c.modes );
        EXPECT_EQ( unit.GetMagicResist( Spell( c.spell ), c.power ), c.resist ) << c.what;
        // The table holds only 0 and 100, so the yes-or-no answer is certain and comparing with
        // 100 is enough.
        EXPECT_EQ( unit.isMagicResist( Spell( c.spell ), c.power ), c.resist == 100 ) << c.what;
    }
}

// Cure does two things at once: it gives back hit points up to the full health of those still
// standing, and it removes harmful spells while leaving helpful ones alone.
TEST( BattleUnitSpells, CureHealsWoundsAndLiftsHarm )
{
    kit::HeroStub caster;
    caster.power = 5;
    auto battle = kit::BattleBuilder().attackerCommander( caster ).attacker( Monster::SWORDSMAN, 10 ).build();
    Battle::Unit & unit = battle->attacker( 0 );
    // Ten Swordsmen have 250 hit points. After 60 damage 190 are left, which is seven whole men
    // and an eighth with 15, so two are dead.
    unit.ApplyDamage( 60 );
    unit.SpellModesAction( Spell( Spell::CURSE ), 2, nullptr );
    unit.SpellModesAction( Spell( Spell::SLOW ), 2, nullptr );
    unit.SpellModesAction( Spell( Spell::SHIELD ), 2, nullptr );
    unit.SpellModesAction( Spell( Spell::STONESKIN ), 2, nullptr );
    // These two stop the test when the starting state is wrong, because the numbers after the cure
    // mean nothing without it.
    ASSERT_EQ( unit.GetCount(), 8u );
    ASSERT_EQ( unit.GetHitPoints(), 190u );

    // 5 x 5 = 25 hit points, but the 2 dead stay dead: 8 whole Swordsmen.
    Battle::TargetInfo info = spellTarget( unit );
    EXPECT_TRUE( unit.ApplySpell( Spell( Spell::CURE ), &caster, info ) );
    // 190 + 25 would be 215, but eight men hold at most 8 x 25 = 200.
    EXPECT_EQ( unit.GetHitPoints(), 200u );
    EXPECT_EQ( unit.GetCount(), 8u );
    EXPECT_EQ( unit.GetDead(), 2u );
    // Curse and Slow are gone from the modes, and both helpful spells remain. Four entries were
    // made and three are left, so one harmful entry is still counting down without its mode.
    EXPECT_EQ( unit.GetModes(), static_cast<uint32_t>( Battle::SPELL_SHIELD | Battle::SPELL_STONESKIN ) );
    EXPECT_EQ( unit.GetAffectedDuration( Battle::SPELL_CURSE ), 0u );
    // One of the harmful entries goes with the cure; the other runs out unseen.
    EXPECT_EQ( unit.GetAffected().size(), 3u );
    expectBattleHolds( *battle );

    // A small cure on a deep wound.
    unit.ApplyDamage( 40 );
    caster.power = 1;
    // The power is read from the hero passed to the call, so the change just made takes effect in
    // the same battle. 200 - 40 = 160, and 1 x 5 makes 165, below the 175 that the seven men still
    // standing can hold.
    EXPECT_TRUE( unit.ApplySpell( Spell( Spell::MASS_CURE ), &caster, info ) );
    EXPECT_EQ( unit.GetHitPoints(), 165u );
}

// Kills a whole stack, has it raised on its old cell, and checks every place that knows about the
// dead: the graveyard, the board and the unit's own counts.
TEST( BattleUnitSpells, ResurrectionRaisesTheDeadWhereTheyFell )
{
    struct Case
    {
        int spell;
        uint32_t count;
        // The two spells differ here. Resurrect raises four men but still counts all ten as dead,
        // whereas Resurrect True takes the four off the losses and leaves 6. A maintainer must not
        // derive this figure from the initial count minus the living.
        uint32_t dead;
    };
    // 100 hit points at power 2: four Swordsmen of the ten that fell.
    const Case cases[] = {
        { Spell::RESURRECT, 4, 10 },
        { Spell::RESURRECT_TRUE, 4, 6 },
    };
    for ( const Case & c : cases ) {
        kit::HeroStub caster;
        caster.power = 2;
        auto battle = kit::BattleBuilder().attackerCommander( caster ).attacker( Monster::SWORDSMAN, 10, 24 ).build();
        Battle::Unit & unit = battle->attacker( 0 );
        Battle::TargetInfo info = spellTarget( unit );
        // All alive: nothing to raise.
        EXPECT_FALSE( unit.ApplySpell( Spell( c.spell ), &caster, info ) );

        // 10 x 25 hit points, so nobody survives and the stack goes to the graveyard.
        unit.ApplyDamage( 250 );
        // The board is reset between the death and the raising. The next two checks make sure that
        // the graveyard knows the unit and that its cell is free, which is the state the raising
        // starts from.
        battle->board().Reset();
        ASSERT_EQ( Battle::Arena::GetGraveyard()->GetLastTroopUID( 24 ), unit.GetUID() );
        ASSERT_EQ( battle->board().cellAt( 24 )->GetUnit(), nullptr );

        EXPECT_TRUE( unit.ApplySpell( Spell( c.spell ), &caster, info ) );
        EXPECT_EQ( unit.GetCount(), c.count );
        EXPECT_EQ( unit.GetHitPoints(), 100u );
        EXPECT_EQ( unit.GetDead(), c.dead );
        // The initial count is untouched by death and raising, so it cannot tell which of the two
        // spells was used.
        EXPECT_EQ( unit.GetInitialCount(), 10u );
        // Back on its cell, out of the graveyard, and it has lost this round's turn.
        EXPECT_EQ( Battle::Arena::GetGraveyard()->GetLastTroopUID( 24 ), 0u );
        EXPECT_EQ( battle->board().cellAt( 24 )->GetUnit(), &unit );
        EXPECT_TRUE( unit.Modes( Battle::MODE_MOVED ) );
        // The flag is true because this test reset the board above.
        expectBattleHolds( *battle, true );
    }
}

// Starts from the spell's damage per point of power, lets the monster type and then the artifacts
// of both heroes change it, and checks the result in the record and on the unit alike.
TEST( BattleUnitSpells, SpellDamageByMonsterAndArtifacts )
{
    struct Case
    {
        const char * what;
        int spell;
        uint32_t power;
        int monster;
        // UNKNOWN stands for no artifact. Its count is still set to 1 below, which has no
        // influence on the damage of those rows.
        int casterArtifact;
        std::vector<int> guardArtifacts;
        uint64_t damage;
    };
    // The changes multiply rather than add up. In the row with the cloak and both hearts, 100 is
    // halved to 50 by the cloak, halved to 25 by the Heart of Fire and doubled to 50 by the Heart
    // of Ice. Monster type and artifact combine in the same way: the storm's 4 x 25 = 100 becomes
    // 50 on Iron Golems and 25 with the broach.
    const Case cases[] = {
        // Fireball: 10 per point of power.
        { "fireball", Spell::FIREBALL, 5, Monster::PEASANT, Artifact::UNKNOWN, {}, 50 },
        { "fireball on water elementals", Spell::FIREBALL, 5, Monster::WATER_ELEMENTAL, Artifact::UNKNOWN, {}, 100 },
        { "fireblast on water elementals", Spell::FIREBLAST, 5, Monster::WATER_ELEMENTAL, Artifact::UNKNOWN, {}, 100 },
        { "fireball on iron golems", Spell::FIREBALL, 5, Monster::IRON_GOLEM, Artifact::UNKNOWN, {}, 25 },
        { "fireball on steel golems, odd", Spell::FIREBALL, 3, Monster::STEEL_GOLEM, Artifact::UNKNOWN, {}, 15 },
        // 100 x 1.5, then minus half of that.
        { "lava rock and fire cloak", Spell::FIREBALL, 10, Monster::PEASANT, Artifact::EVERHOT_LAVA_ROCK, { Artifact::FIRE_CLOAK }, 75 },
        { "lava rock", Spell::FIREBALL, 10, Monster::PEASANT, Artifact::EVERHOT_LAVA_ROCK, {}, 150 },
        { "fire cloak and heart of fire",
          Spell::FIREBALL,
          10,
          Monster::PEASANT,
          Artifact::UNKNOWN,
          { Artifact::FIRE_CLOAK, Artifact::HEART_OF_FIRE },
          25 },
        { "heart of ice against fire", Spell::FIREBALL, 10, Monster::PEASANT, Artifact::UNKNOWN, { Artifact::HEART_OF_ICE }, 200 },
        { "fire cloak, hearts of fire and ice",
          Spell::FIREBLAST,
          10,
          Monster::PEASANT,
          Artifact::UNKNOWN,
          { Artifact::FIRE_CLOAK, Artifact::HEART_OF_FIRE, Artifact::HEART_OF_ICE },
          50 },
        // Cold Ray: 20 per point.
        { "cold ray", Spell::COLD_RAY, 5, Monster::PEASANT, Artifact::UNKNOWN, {}, 100 },
        { "cold ray on fire elementals", Spell::COLD_RAY, 5, Monster::FIRE_ELEMENTAL, Artifact::UNKNOWN, {}, 200 },
        { "icicle", Spell::COLD_RAY, 5, Monster::PEASANT, Artifact::EVERCOLD_ICICLE, {}, 150 },
        { "icicle and ice cloak", Spell::COLD_RING, 10, Monster::PEASANT, Artifact::EVERCOLD_ICICLE, { Artifact::ICE_CLOAK }, 75 },
        { "ice cloak and heart of ice",
          Spell::COLD_RAY,
          5,
          Monster::PEASANT,
          Artifact::UNKNOWN,
          { Artifact::ICE_CLOAK, Artifact::HEART_OF_ICE },
          25 },
        { "heart of fire against cold", Spell::COLD_RAY, 5, Monster::PEASANT, Artifact::UNKNOWN, { Artifact::HEART_OF_FIRE }, 200 },
        // Lightning Bolt: 25 per point.
        { "lightning", Spell::LIGHTNING_BOLT, 4, Monster::PEASANT, Artifact::UNKNOWN, {}, 100 },
        { "lightning on air elementals", Spell::LIGHTNING_BOLT, 4, Monster::AIR_ELEMENTAL, Artifact::UNKNOWN, {}, 200 },
        { "lightning rod", Spell::LIGHTNING_BOLT, 4, Monster::PEASANT, Artifact::LIGHTNING_ROD, {}, 150 },
        { "lightning helm", Spell::LIGHTNING_BOLT, 4, Monster::PEASANT, Artifact::UNKNOWN, { Artifact::LIGHTNING_HELM }, 50 },
        { "rod and helm", Spell::LIGHTNING_BOLT, 4, Monster::PEASANT, Artifact::LIGHTNING_ROD, { Artifact::LIGHTNING_HELM }, 75 },
        // Armageddon: 50 per point; Elemental Storm: 25.
        { "armageddon", Spell::ARMAGEDDON, 2, Monster::PEASANT, Artifact::UNKNOWN, {}, 100 },
        { "broach of shielding", Spell::ARMAGEDDON, 2, Monster::PEASANT, Artifact::UNKNOWN, { Artifact::BROACH_OF_SHIELDING }, 50 },
        { "storm on air elementals", Spell::ELEMENTAL_STORM, 4, Monster::AIR_ELEMENTAL, Artifact::UNKNOWN, {}, 200 },
        { "storm on iron golems with the broach",
          Spell::ELEMENTAL_STORM,
          4,
          Monster::IRON_GOLEM,
          Artifact::UNKNOWN,
          { Artifact::BROACH_OF_SHIELDING },
          25 },
        // No artifact changes Death Ripple (5 per point).
        { "death ripple", Spell::DEATH_RIPPLE, 4, Monster::PEASANT, Artifact::EVERHOT_LAVA_ROCK, { Artifact::FIRE_CLOAK }, 20 },
    };
    for ( const Case & c : cases ) {
        kit::HeroStub caster;
        caster.power = static_cast<int>( c.power );
        caster.artifacts[c.casterArtifact] = 1;
        kit::HeroStub guard;
        for ( const int artifact : c.guardArtifacts ) {
            guard.artifacts[artifact] = 1;
        }
        // A stack of 1000 is large enough to outlast the strongest row, 200 damage. If it died
        // out, the hit points lost would fall short of the damage expected.
        auto battle = kit::BattleBuilder().attackerCommander( caster ).defenderCommander( guard ).defender( c.monster, 1000 ).build();
        Battle::Unit & target = battle->defender( 0 );
        const uint64_t hitPoints = target.GetHitPoints();
        Battle::TargetInfo info = spellTarget( target );
        ASSERT_TRUE( target.ApplySpell( Spell( c.spell ), &caster, info ) ) << c.what;
        EXPECT_EQ( info.damage, c.damage ) << c.what;
        EXPECT_EQ( target.GetHitPoints(), hitPoints - c.damage ) << c.what;
        // The unit is new and has no earlier losses, so the men killed by this one cast must equal
        // all its dead.
        EXPECT_EQ( info.killed, target.GetDead() ) << c.what;
        expectBattleHolds( *battle );
    }
}

// The record's damage field goes in as the place in the chain and comes out as the damage dealt,
// so a new record is made for each strike.
TEST( BattleUnitSpells, ChainLightningWeakensAlongTheChain )
{
    // 40 per point at power 5 is 200, halved by the golems first: 100 at the first target.
    kit::HeroStub caster;
    caster.power = 5;
    auto battle =
        kit::BattleBuilder().attackerCommander( caster ).attacker( Monster::PEASANT, 10 ).defender( Monster::IRON_GOLEM, 1000 ).build();
    Battle::Unit & golems = battle->defender( 0 );

    // Each further place halves the damage, and integer division drops the fraction: 100 / 8 gives
    // 12, not 12.5.
    const uint64_t expected[] = { 100, 50, 25, 12 };
    for ( uint64_t place = 0; place < 4; ++place ) {
        Battle::TargetInfo info = spellTarget( golems, place );
        EXPECT_TRUE( golems.ApplySpell( Spell( Spell::CHAIN_LIGHTNING ), &caster, info ) );
        EXPECT_EQ( info.damage, expected[place] ) << place;
    }
    // The same stack takes all four strikes: 100 + 50 + 25 + 12 = 187 off 1000 x 30 hit points.
    EXPECT_EQ( golems.GetHitPoints(), 30000u - 187 );

    // A creature's chain does not weaken: 40 x 3, halved by the golems.
    Battle::TargetInfo creature = spellTarget( golems, 2 );
    EXPECT_TRUE( golems.ApplySpell( Spell( Spell::CHAIN_LIGHTNING ), nullptr, creature ) );
    // Place 2 would leave a quarter of the damage if a hero had cast the spell; without one the
    // place is ignored, and 120 / 2 = 60.
    EXPECT_EQ( creature.damage, 60u );

    // The chain may strike the caster's own units.
    Battle::Unit & own = battle->attacker( 0 );
    Battle::TargetInfo ownInfo = spellTarget( own, 1 );
    // The two calls answer differently on purpose. The verdict refuses the caster's own unit as a
    // target, but ApplySpell does not ask about sides, since a chain begun on an enemy may jump
    // back. Choosing a lawful first target is therefore up to the caller.
    EXPECT_FALSE( own.AllowApplySpell( Spell( Spell::CHAIN_LIGHTNING ), &caster ) );
    EXPECT_TRUE( own.ApplySpell( Spell( Spell::CHAIN_LIGHTNING ), &caster, ownInfo ) );
    // Place 1 halves the 200 once, and Peasants have no golem's protection to halve it again.
    EXPECT_EQ( ownInfo.damage, 100u );
    EXPECT_EQ( ownInfo.killed, 10u );
    EXPECT_FALSE( own.isValid() );

    // A spell that comes to nothing leaves the record as it was.
    caster.power = 0;
    Battle::TargetInfo nothing = spellTarget( golems, 7 );
    nothing.killed = 5;
    // Returns true although nothing was dealt, so success alone does not mean that the record was
    // filled in. With power 0 the damage field still holds the 7 that went in as a place, which
    // must not be read as hit points.
    EXPECT_TRUE( golems.ApplySpell( Spell( Spell::FIREBALL ), &caster, nothing ) );
    EXPECT_EQ( nothing.damage, 7u );
    EXPECT_EQ( nothing.killed, 5u );
}

// The rounds come from the caster's power, then from artifacts that add rounds, then from the Gold
// Watch for Hypnotize. The bag is filled with real copies here so that duplicates can be tested.
TEST( BattleUnitSpells, DurationsFromHatsHourglassesAndWatches )
{
    struct Case
    {
        const char * what;
        int spell;
        int power;
        std::vector<int> bag;
        uint32_t mode;
        // The hourglass adds 2 rounds and the hat 10, so Haste at power 2 lasts 2 + 10 + 2 = 14.
        // Hypnotize with watch and hourglass lasts (2 + 2) x 2 = 8; doubling first would give 6.
        uint32_t rounds;
    };
    // Each kind counts once, however many copies the bag holds.
    const Case cases[] = {
        { "haste", Spell::HASTE, 2, {}, Battle::SPELL_HASTE, 2 },
        { "haste with a hat and an hourglass",
          Spell::HASTE,
          2,
          { Artifact::WIZARDS_HAT, Artifact::ENCHANTED_HOURGLASS },
          Battle::SPELL_HASTE,
          14 },
        { "haste with two of each",
          Spell::HASTE,
          2,
          { Artifact::WIZARDS_HAT, Artifact::WIZARDS_HAT, Artifact::ENCHANTED_HOURGLASS, Artifact::ENCHANTED_HOURGLASS },
          Battle::SPELL_HASTE,
          14 },
        { "blood lust with a hat", Spell::BLOOD_LUST, 7, { Artifact::WIZARDS_HAT }, Battle::SPELL_BLOOD_LUST, 3 },
        { "hypnotize", Spell::HYPNOTIZE, 2, {}, Battle::SPELL_HYPNOTIZE, 2 },
        { "hypnotize with a gold watch", Spell::HYPNOTIZE, 2, { Artifact::GOLD_WATCH }, Battle::SPELL_HYPNOTIZE, 4 },
        { "hypnotize with two gold watches",
          Spell::HYPNOTIZE,
          2,
          { Artifact::GOLD_WATCH, Artifact::GOLD_WATCH },
          Battle::SPELL_HYPNOTIZE,
          4 },
        // The hat's rounds come first, then the watch doubles them.
        { "hypnotize with a watch and an hourglass",
          Spell::HYPNOTIZE,
          2,
          { Artifact::GOLD_WATCH, Artifact::ENCHANTED_HOURGLASS },
          Battle::SPELL_HYPNOTIZE,
          8 },
        { "a watch does nothing for haste", Spell::HASTE, 2, { Artifact::GOLD_WATCH }, Battle::SPELL_HASTE, 2 },
    };
    for ( const Case & c : cases ) {
        // This commander counts what lies in its bag, so two hats in the bag reach the duration
        // code as a count of 2. That count must not multiply the bonus.
        BaggedCommander caster;
        caster.power = c.power;
        for ( const int artifact : c.bag ) {
            // A copy that did not fit in the bag would make the rows with duplicates pass without
            // testing anything, so a failed push ends the test.
            ASSERT_TRUE( caster.bag.PushArtifact( Artifact( artifact ) ) );
        }
        // Two Swordsmen (50 hit points) of each side, within reach of Hypnotize at power 2.
        auto battle =
            kit::BattleBuilder().attackerCommander( caster ).attacker( Monster::SWORDSMAN, 2 ).defender( Monster::SWORDSMAN, 2 ).build();
        // The table names no side. Spells meant for friends go to the caster's own stack and the
        // others to the enemy, as ApplySpell would be used in play.
        Battle::Unit & target = Spell( c.spell ).isApplyToFriends() ? battle->attacker( 0 ) : battle->defender( 0 );
        Battle::TargetInfo info = spellTarget( target );
        ASSERT_TRUE( target.ApplySpell( Spell( c.spell ), &caster, info ) ) << c.what;
        EXPECT_EQ( target.GetAffectedDuration( c.mode ), c.rounds ) << c.what;
    }

    // A creature casts with power 3 and no artifacts.
    auto battle = kit::BattleBuilder().attacker( Monster::SWORDSMAN, 2 ).defender( Monster::SWORDSMAN, 2 ).build();
    Battle::TargetInfo info = spellTarget( battle->defender( 0 ) );
    ASSERT_TRUE( battle->defender( 0 ).ApplySpell( Spell( Spell::BLIND ), nullptr, info ) );
    EXPECT_EQ( battle->defender( 0 ).GetAffectedDuration( Battle::SPELL_BLIND ), 3u );
}

// Compares two views of the same unit: getCurrentSpellEffects lists the effects in force, and
// isUnderSpellEffect answers for one spell at a time. The tests below share one unit, so their
// order matters.
TEST( BattleUnitSpells, EffectsInForce )
{
    auto battle = kit::BattleBuilder().attacker( Monster::SWORDSMAN, 10 ).build();
    Battle::Unit & unit = battle->attacker( 0 );
    EXPECT_TRUE( unit.getCurrentSpellEffects().empty() );

    // The spells are cast in a different order from the expected list, so the comparison shows
    // that the list has an order of its own and does not follow the casts.
    for ( const int spell :
          { Spell::HYPNOTIZE, Spell::PARALYZE, Spell::STONESKIN, Spell::SHIELD, Spell::HASTE, Spell::DRAGON_SLAYER, Spell::BLESS } ) {
        unit.SpellModesAction( Spell( spell ), 2, nullptr );
    }
    // Set by hand because casting Mirror Image through SpellModesAction leaves no mode on the
    // unit, as the table of effects above shows.
    unit.SetModes( Battle::MODE_HAS_MIRROR_IMAGE );
    const std::vector<Spell> expected = { Spell( Spell::BLESS ),     Spell( Spell::HASTE ),       Spell( Spell::SHIELD ),
                                          Spell( Spell::STONESKIN ), Spell( Spell::PARALYZE ),    Spell( Spell::DRAGON_SLAYER ),
                                          Spell( Spell::HYPNOTIZE ), Spell( Spell::MIRROR_IMAGE ) };
    EXPECT_EQ( unit.getCurrentSpellEffects(), expected );

    struct Case
    {
        int spell;
        bool under;
    };
    // The question is about a kind of effect, not the exact spell. Only Bless, Shield, Stoneskin
    // and Paralyze were cast, yet Mass Bless, Mass Shield, Steelskin, Blind and Petrification all
    // count as in force. Opposites such as Curse and Slow do not.
    const Case cases[] = {
        { Spell::MASS_BLESS, true },   { Spell::HASTE, true },         { Spell::MASS_SHIELD, true },   { Spell::STEELSKIN, true },
        { Spell::BLIND, true },        { Spell::PETRIFICATION, true }, { Spell::DRAGON_SLAYER, true }, { Spell::HYPNOTIZE, true },
        { Spell::MIRROR_IMAGE, true }, { Spell::CURSE, false },        { Spell::SLOW, false },         { Spell::BERSERKER, false },
        { Spell::BLOOD_LUST, false },  { Spell::ANTI_MAGIC, false },   { Spell::FIREBALL, false },     { Spell::DISRUPTING_RAY, false },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( unit.isUnderSpellEffect( Spell( c.spell ) ), c.under ) << Spell( c.spell ).GetName();
    }

    // Anti-Magic is in force but not listed.
    unit.SpellModesAction( Spell( Spell::ANTI_MAGIC ), 2, nullptr );
    EXPECT_TRUE( unit.isUnderSpellEffect( Spell( Spell::ANTI_MAGIC ) ) );
    // Anti-Magic took the other seven effects out of the list but left the mirror image, which is
    // a tie to another unit and not an enchantment with rounds.
    EXPECT_EQ( unit.getCurrentSpellEffects(), std::vector<Spell>{ Spell( Spell::MIRROR_IMAGE ) } );

    // Swordsmen of defence 9 under three rays are down to 1, below the ray's 3.
    for ( int ray = 0; ray < 3; ++ray ) {
        // Anti-Magic is still on, but SpellModesAction does not ask whether a spell is allowed, so
        // the rays take hold all the same.
        unit.SpellModesAction( Spell( Spell::DISRUPTING_RAY ), 2, nullptr );
    }
    // A ray leaves neither a mode nor a timed entry, so the answer cannot be read from those. It
    // must also hold when the full 3 per ray could not be taken off: 9 - 9 would be 0, but the
    // defence stops at 1.
    EXPECT_TRUE( unit.isUnderSpellEffect( Spell( Spell::DISRUPTING_RAY ) ) );
}

// Checks that the spell a creature adds to its strike is decided by exactly one draw from the
// battle's generator. Replays and other random results depend on the number of draws, so both the
// outcome and the seed are compared.
TEST( BattleUnitSpells, CreaturesCastWithTheirStrike )
{
    struct Case
    {
        int monster;
        int spell;
    };
    const Case cases[] = { { Monster::CYCLOPS, Spell::PARALYZE },
                           { Monster::UNICORN, Spell::BLIND },
                           { Monster::MEDUSA, Spell::PETRIFICATION } };
    for ( const Case & c : cases ) {
        int chance = 0;
        // The chance is looked up in the monster data instead of being written here, so the test
        // follows the data when the percentages are tuned.
        for ( const norvane::MonsterAbility & ability : norvane::getMonsterData( c.monster ).battleStats.abilities ) {
            if ( ability.type == norvane::MonsterAbilityType::SPELL_ON_ATTACK ) {
                chance = ability.percentage;
                break;
            }
        }
        // Without the ability the chance would stay 0 and every seed would expect no spell, so the
        // test stops here.
        ASSERT_GT( chance, 0 );

        auto battle = kit::BattleBuilder().attacker( c.monster, 10 ).build();
        const Battle::Unit & unit = battle->attacker( 0 );
        int casts = 0;
        for ( uint32_t seed = 0; seed < 200; ++seed ) {
            // Seeding before every call makes each round independent of those before it, and a
            // failure can be repeated from the printed seed alone.
            battle->generator().UpdateSeed( seed );
            const int spell = unit.GetSpellMagic();
            // One draw moves the seed on by one. A second draw, or none, would shift every random
            // result that follows in the battle.
            EXPECT_EQ( battle->generator().GetSeed(), seed + 1 );
            // The same draw decides it as a copy of the generator makes.
            Rand::DeterministicRandomGenerator probe( seed );
            // Draws run from 1 to 100 with both ends included, so a chance of 20 casts on 1 to 20,
            // exactly 20 numbers in 100. Comparing with less than would lose one of them.
            const bool cast = static_cast<int>( probe.Get( 1, 100 ) ) <= chance;
            EXPECT_EQ( spell, cast ? c.spell : Spell::NONE ) << Monster( c.monster ).GetName() << ", seed " << seed;
            casts += cast ? 1 : 0;
        }
        // Together with the next check, this makes sure that the 200 seeds cover both outcomes.
        // Otherwise a method that always or never cast could agree with the probe unnoticed.
        EXPECT_GT( casts, 0 ) << Monster( c.monster ).GetName();
        EXPECT_LT( casts, 200 ) << Monster( c.monster ).GetName();
    }

    // A creature without the gift casts nothing and draws nothing.
    auto battle = kit::BattleBuilder().attacker( Monster::SWORDSMAN, 10 ).seed( 9 ).build();
    EXPECT_EQ( battle->attacker( 0 ).GetSpellMagic(), Spell::NONE );
    // The seed is still the one given to the builder, so asking a creature without the ability
    // costs no draw.
    EXPECT_EQ( battle->generator().GetSeed(), 9u );
}
