/*
 * Checks the unit lists of a battle and its two sides: slot uids, sorting, look-ups, whether a
 * side still fights, surrender prices, losses, rounds and idle animation. Each test builds a
 * battle with kit::BattleBuilder, takes a side from the arena by reference and compares what it
 * reports with expected figures. Where a test needs dead creatures or spent shots, settable()
 * first swaps the unit for a ForceUnit, and summon() appends a new one; both need a living arena.
 * A swap deletes the old unit, so it comes before modes or animations are set on that unit and
 * before lists copy its pointer.
 */
#include "battle_army.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "army.h"
#include "artifact.h"
#include "battle_animation.h"
#include "battle_arena.h"
#include "battle_troop.h"
#include "heroes_base.h"
#include "kit_battle.h"
#include "kit_hero.h"
#include "monster.h"
#include "rand.h"
#include "skill.h"
#include "troop.h"
#include "troops.h"

namespace {
    // A unit of a force whose losses and effects a test sets directly, where the operations
    // that change them belong to other parts of the battle.
    class ForceUnit : public Battle::Unit
    {
    public:
        // The unit starts off the board at index -1, so whoever makes it must call SetPosition()
        // if the test needs it on cells.
        ForceUnit( const int monster, const uint32_t count, Rand::DeterministicRandomGenerator & generator, const uint32_t uid )
            : Battle::Unit( Troop( Monster( monster ), count ), -1, false, generator, uid )
        {}

        // Creatures lost: the count and hit points follow.
        void lose( const uint32_t dead )
        {
            // The loss is a total, not an addition: a stack of 10 has 6 left after lose( 4 ), and
            // a later lose( 6 ) leaves 4, not 0. A loss above the initial count leaves 0
            // creatures, where the plain unsigned subtraction would wrap to a huge number.
            _deadCount = dead;
            SetCount( _initialCount > dead ? _initialCount - dead : 0 );
            // The count must be set first, since the hit points come from it. It is widened to 64
            // bits before the multiplication because a stack near the 32-bit limit can have more
            // hit points than 32 bits hold.
            _hitPoints = static_cast<uint64_t>( GetCount() ) * Monster::GetHitPoints();
        }
        void setShots( const uint32_t shots ) { _shots = shots; }
    };

    // Puts a settable twin in place of a unit the force made: the same stack, uid, army and cells.
    ForceUnit & settable( Battle::Force & force, const size_t index )
    {
        // The twin is made from the id, the current count and the uid alone, so modes, losses and
        // animation of the old unit are not carried over. Pointers and references to the old unit
        // dangle after this call; use the returned reference or read the force again.
        Battle::Unit * made = force.at( index );
        auto twin =
            std::make_unique<ForceUnit>( made->GetID(), made->GetCount(), Battle::GetArena()->GetRandomGenerator(), made->GetUID() );
        twin->SetArmy( *made->GetArmy() );
        // The position is copied out because the old unit's own one goes with the delete. The twin
        // takes it only afterwards, so the two never claim the same cells together. Until
        // force[index] is set again the force holds a dangling pointer, so nothing in between may
        // walk through it.
        const Battle::Position position = made->GetPosition();
        delete made;
        twin->SetPosition( position );
        force[index] = twin.get();
        return *twin.release();
    }

    // A summoned unit that joins the force, which owns it from then on.
    ForceUnit & summon( Battle::Force & force, const int monster, const uint32_t count, const uint32_t uid )
    {
        // The caller must choose a uid that no unit has yet. The tests that summon have three
        // units from the builder, with uids 1 to 3, and use 10 and 20.
        auto unit = std::make_unique<ForceUnit>( monster, count, Battle::GetArena()->GetRandomGenerator(), uid );
        unit->SetModes( Battle::MODE_SUMMONED_ELEMENTAL );
        // push_back may throw while the list grows, so the unique_ptr keeps ownership until the
        // force has the pointer. The list holds pointers, so references to the units already in it
        // stay valid.
        force.push_back( unit.get() );
        return *unit.release();
    }

    // Lists are compared by uid, so that a failed check prints small numbers in list order instead
    // of addresses.
    std::vector<uint32_t> uidsOf( const Battle::Units & units )
    {
        std::vector<uint32_t> uids;
        for ( const Battle::Unit * unit : units ) {
            uids.push_back( unit->GetUID() );
        }
        return uids;
    }
} // namespace

// Uids count the units that exist, not the slots, and start at 1, which leaves 0 free to mean a
// slot without a unit. The slot list keeps five entries while the force holds two units, so the
// Archers of slot 1 are attacker[0].
TEST( BattleForce, SlotsWithoutTroopsGetUidZero )
{
    // Troops only in slots 1 and 3 of both armies, the defender's slot 0 stating a monster without creatures.
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::UNKNOWN, 0 )
                      .attacker( Monster::ARCHER, 5 )
                      .attacker( Monster::UNKNOWN, 0 )
                      .attacker( Monster::CAVALRY, 3 )
                      .defender( Monster::GOBLIN, 0 )
                      .defender( Monster::ORC, 4 )
                      .defender( Monster::UNKNOWN, 0 )
                      .defender( Monster::WOLF, 2 )
                      .build();
    const Battle::Force & attacker = battle->arena().GetForce1();
    const Battle::Force & defender = battle->arena().GetForce2();

    // Uids run through the attacker's units first, then the defender's.
    EXPECT_EQ( attacker.getSlotUids(), ( std::vector<uint32_t>{ 0, 1, 0, 2, 0 } ) );
    EXPECT_EQ( defender.getSlotUids(), ( std::vector<uint32_t>{ 0, 3, 0, 4, 0 } ) );
    ASSERT_EQ( attacker.size(), 2u );
    EXPECT_EQ( attacker[0]->GetHeadIndex(), 22 );
    // Wide units stand with their tails on their slots' cells.
    EXPECT_EQ( attacker[1]->GetTailIndex(), 66 );
    EXPECT_EQ( defender[0]->GetHeadIndex(), 32 );
    EXPECT_EQ( defender[1]->GetTailIndex(), 76 );
    EXPECT_EQ( kit::checkBattleInvariants( battle->arena() ), std::vector<std::string>() ) << kit::printBoard( battle->arena() );
}

// The attackers get uids 1 to 5 in slot order and the defenders 6 and 7, so the combined list
// starts in uid order and a swap among equals shows up as uids out of order.
TEST( BattleUnits, SortsKeepTheOrderOfEquals )
{
    // Peasants and Archers share a speed; the second Archers have no shots left.
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::ARCHER, 5 )
                      .attacker( Monster::GOBLIN, 5 )
                      .attacker( Monster::PEASANT, 5 )
                      .attacker( Monster::PIKEMAN, 5 )
                      .attacker( Monster::ELF, 5 )
                      .defender( Monster::WOLF, 5 )
                      .defender( Monster::ARCHER, 5 )
                      .build();
    // Swapped before the combined list is filled, since that list copies pointers and would
    // otherwise keep one to the deleted unit.
    settable( battle->arena().GetForce2(), 1 ).setShots( 0 );
    Battle::Units units( battle->arena().GetForce1(), false );
    units.insert( units.end(), battle->arena().GetForce2().begin(), battle->arena().GetForce2().end() );
    ASSERT_EQ( uidsOf( units ), ( std::vector<uint32_t>{ 1, 2, 3, 4, 5, 6, 7 } ) );
    ASSERT_EQ( units[0]->GetSpeed(), units[2]->GetSpeed() );

    // The expected order: speed by speed, each in list order.
    const auto bySpeed = [&units]( const bool fastestFirst ) {
        // The order is worked out without a sort of units: the set gathers the distinct speeds,
        // then the unsorted list is walked once for each speed. Speeds are read at every call, so
        // a call after a spell gives the new expected order.
        std::set<uint32_t> speeds;
        for ( const Battle::Unit * unit : units ) {
            speeds.insert( unit->GetSpeed() );
        }
        std::vector<uint32_t> ordered( speeds.begin(), speeds.end() );
        if ( fastestFirst ) {
            std::reverse( ordered.begin(), ordered.end() );
        }
        std::vector<uint32_t> uids;
        for ( const uint32_t speed : ordered ) {
            for ( const Battle::Unit * unit : units ) {
                if ( unit->GetSpeed() == speed ) {
                    uids.push_back( unit->GetUID() );
                }
            }
        }
        return uids;
    };

    Battle::Units fastest( units, false );
    fastest.SortFastest();
    EXPECT_EQ( uidsOf( fastest ), bySpeed( true ) );
    Battle::Units slowest( units, false );
    slowest.SortSlowest();
    EXPECT_EQ( uidsOf( slowest ), bySpeed( false ) );

    // The current speed counts: a blinded unit does not move at all, a hasted one moves up.
    units[4]->SetModes( Battle::SPELL_BLIND );
    units[6]->SetModes( Battle::SPELL_HASTE );
    // This sorts the list from its former sorted order, not from the order of units. Both agree on
    // ties here: the hasted Archers are last in units, and whoever they now draw level with was
    // faster before and already stands ahead of them.
    fastest.SortFastest();
    EXPECT_EQ( fastest.back(), units[4] );
    EXPECT_EQ( uidsOf( fastest ), bySpeed( true ) );

    // Shooters with shots go first, each group in its old order.
    Battle::Units archers( units, false );
    // The Elves, uid 5, are blinded by now and still go to the front, so blindness does not matter
    // to this sort. The Archers with uid 7 have no shots and stay behind the Wolves.
    archers.SortArchers();
    EXPECT_EQ( uidsOf( archers ), ( std::vector<uint32_t>{ 1, 5, 2, 3, 4, 6, 7 } ) );
}

// A list made from another holds the same pointers, not copies of the units, which is why a
// look-up can be compared with force[2] itself. The second argument of the constructor asks for
// living units only.
TEST( BattleUnits, CopiesAndLookUps )
{
    auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 5 ).attacker( Monster::GOBLIN, 5 ).attacker( Monster::ORC, 5 ).build();
    Battle::Force & force = battle->arena().GetForce1();
    settable( force, 0 ).lose( 5 );
    force[2]->SetModes( Battle::SPELL_SLOW | Battle::MODE_MOVED );
    force[1]->SetModes( Battle::MODE_MOVED );

    const Battle::Units all( force, false );
    const Battle::Units living( force, true );
    EXPECT_EQ( uidsOf( all ), ( std::vector<uint32_t>{ 1, 2, 3 } ) );
    EXPECT_EQ( uidsOf( living ), ( std::vector<uint32_t>{ 2, 3 } ) );
    EXPECT_GE( living.capacity(), 16u );
    EXPECT_GE( Battle::Units().capacity(), 16u );

    EXPECT_EQ( all.FindUID( 3 ), force[2] );
    // The dead unit is missing from the living list, so its uid finds nothing there, although the
    // full list still holds it.
    EXPECT_EQ( living.FindUID( 1 ), nullptr );
    EXPECT_EQ( all.FindUID( 0 ), nullptr );
    // The first in list order that has any of the bits.
    EXPECT_EQ( all.FindMode( Battle::MODE_MOVED ), force[1] );
    // One matching bit is enough: the third unit carries SPELL_SLOW but not SPELL_HASTE and is
    // still found.
    EXPECT_EQ( all.FindMode( Battle::SPELL_SLOW | Battle::SPELL_HASTE ), force[2] );
    EXPECT_EQ( all.FindMode( Battle::SPELL_HASTE ), nullptr );
}

// The argument of isValid() says whether summoned units count. The two answers part only when both
// troops are dead and the elementals live: true with them counted, false without.
TEST( BattleForce, ASummonedElementalKeepsTheSideFightingButNeverWinsTheBattle )
{
    auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 5 ).attacker( Monster::GOBLIN, 5 ).defender( Monster::ORC, 5 ).build();
    Battle::Force & force = battle->arena().GetForce1();
    EXPECT_TRUE( force.isValid( true ) );
    EXPECT_TRUE( force.isValid( false ) );

    settable( force, 0 ).lose( 5 );
    EXPECT_TRUE( force.isValid( true ) );
    EXPECT_TRUE( force.isValid( false ) );

    ForceUnit & elemental = summon( force, Monster::EARTH_ELEMENTAL, 3, 10 );
    elemental.SetPosition( 40 );
    // The elemental was appended behind the two troops, so index 1 is still the Goblins.
    settable( force, 1 ).lose( 5 );
    EXPECT_TRUE( force.isValid( true ) );
    EXPECT_FALSE( force.isValid( false ) );

    elemental.lose( 3 );
    EXPECT_FALSE( force.isValid( true ) );
    EXPECT_FALSE( force.isValid( false ) );
}

// The price is the cost of the living creatures times a factor: 1 without a commander, 0.5 with
// one, and 0.4, 0.3 or 0.2 with basic, advanced or expert Diplomacy. The quill makes it 0.1, which
// expert Diplomacy lowers to 0.1 * 0.4 = 0.04. The result is rounded to whole gold and is at least
// 1, even for a side without units.
TEST( BattleForce, SurrenderPrices )
{
    const uint32_t archerGold = static_cast<uint32_t>( Troop( Monster( Monster::ARCHER ), 1 ).GetCost().gold );
    const uint32_t peasantGold = static_cast<uint32_t>( Troop( Monster( Monster::PEASANT ), 1 ).GetCost().gold );
    // The prices in the table are worked out from these two costs, so changed monster data stops
    // the test here instead of showing up as many wrong prices.
    ASSERT_EQ( archerGold, 150u );
    ASSERT_EQ( peasantGold, 20u );

    struct Case
    {
        const char * name;
        bool commander;
        bool quill;
        int diplomacy;
        uint32_t archers;
        uint32_t peasants;
        uint32_t price;
    };
    const Case cases[] = {
        { "no units, no commander", false, false, Skill::Level::NONE, 0, 0, 1 },
        { "no units, a commander", true, false, Skill::Level::NONE, 0, 0, 1 },
        { "no commander pays the full price", false, false, Skill::Level::EXPERT, 10, 0, 1500 },
        { "a commander pays half", true, false, Skill::Level::NONE, 10, 0, 750 },
        { "basic Diplomacy", true, false, Skill::Level::BASIC, 10, 0, 600 },
        { "advanced Diplomacy", true, false, Skill::Level::ADVANCED, 10, 0, 450 },
        { "expert Diplomacy", true, false, Skill::Level::EXPERT, 10, 0, 300 },
        { "the quill", true, true, Skill::Level::NONE, 10, 0, 150 },
        // 10 / 100 * 0.4 of 15000 gold.
        { "the quill and expert Diplomacy", true, true, Skill::Level::EXPERT, 100, 0, 600 },
        // 0.04 of 20 gold is less than 1.
        { "less than one piece of gold", true, true, Skill::Level::EXPERT, 0, 1, 1 },
        // 0.04 of 1 * 150 + 1 * 20 = 6.8 rounds up to 7; 0.04 of 150 + 3 * 20 = 8.4 rounds down.
        { "rounded half up", true, true, Skill::Level::EXPERT, 1, 1, 7 },
        { "rounded down", true, true, Skill::Level::EXPERT, 1, 3, 8 },
    };
    for ( const Case & c : cases ) {
        // Declared before the builder and the battle, so the hero is destroyed after both of them.
        kit::HeroStub hero;
        if ( c.quill ) {
            hero.artifacts[Artifact::STATESMANS_QUILL] = 1;
        }
        // The skill is set even in cases without a commander. There the hero never joins the
        // battle, so ten Archers still cost the full 1500 with expert Diplomacy.
        hero.skillLevels[Skill::Secondary::DIPLOMACY] = c.diplomacy;
        kit::BattleBuilder builder;
        if ( c.commander ) {
            builder.attackerCommander( hero );
        }
        if ( c.archers > 0 ) {
            builder.attacker( Monster::ARCHER, c.archers );
        }
        if ( c.peasants > 0 ) {
            builder.attacker( Monster::PEASANT, c.peasants );
        }
        auto battle = builder.defender( Monster::ORC, 1 ).build();
        EXPECT_EQ( battle->arena().GetForce1().GetSurrenderCost(), c.price ) << c.name;
    }

    // Dead units cost nothing.
    auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 10 ).attacker( Monster::PEASANT, 10 ).build();
    // Without a commander the ten living Peasants are charged in full: 10 * 20 = 200.
    settable( battle->arena().GetForce1(), 0 ).lose( 10 );
    EXPECT_EQ( battle->arena().GetForce1().GetSurrenderCost(), 10 * peasantGold );
}

TEST( BattleForce, TheSurrenderPriceOfHugeArmiesStopsAtTheLargestTreasury )
{
    // Each stack alone costs more than a treasury holds, and five of them more than 32 bits.
    kit::BattleBuilder builder;
    for ( int slot = 0; slot < 5; ++slot ) {
        builder.attacker( Monster::BLACK_DRAGON, std::numeric_limits<uint32_t>::max() );
    }
    // The limit is that of a signed 32-bit amount, 2147483647, although it is compared as an
    // unsigned one.
    const uint32_t largestGold = static_cast<uint32_t>( std::numeric_limits<int32_t>::max() );
    {
        // The inner block ends this battle before the next one is built.
        auto battle = builder.build();
        EXPECT_EQ( battle->arena().GetForce1().GetSurrenderCost(), largestGold );
    }

    // Just below the limit the price is exact.
    auto near = kit::BattleBuilder().attacker( Monster::PEASANT, largestGold / 20 ).build();
    // 2147483647 / 20 gives 107374182 Peasants, and they cost 2147483640. That is seven below the
    // limit, so a price set to the limit too early would differ.
    EXPECT_EQ( near->arena().GetForce1().GetSurrenderCost(), largestGold / 20 * 20 );
}

// The force leaves out the empty slot while the army keeps it, so force index 1 belongs to army
// slot 2 and index 2 to slot 3. Writing back by force index would put the Goblins' result into the
// empty slot.
TEST( BattleForce, LossesAndTheSurvivorsWrittenBack )
{
    kit::HeroStub hero;
    auto battle = kit::BattleBuilder()
                      .attackerCommander( hero )
                      .attacker( Monster::ARCHER, 10 )
                      .attacker( Monster::UNKNOWN, 0 )
                      .attacker( Monster::GOBLIN, 6 )
                      .attacker( Monster::BLACK_DRAGON, std::numeric_limits<uint32_t>::max() )
                      .build();
    Battle::Force & force = battle->arena().GetForce1();
    settable( force, 0 ).lose( 4 );
    settable( force, 1 ).lose( 6 );
    settable( force, 2 ).lose( std::numeric_limits<uint32_t>::max() - 1 );
    ForceUnit & elemental = summon( force, Monster::FIRE_ELEMENTAL, 7, 20 );
    elemental.lose( 2 );

    // The killed troops come in the order of the force, one entry for each stack, so the summoned
    // unit is last.
    const Troops killed = force.GetKilledTroops();
    ASSERT_EQ( killed.Size(), 4u );
    const std::vector<std::pair<int, uint32_t>> expectedKilled = { { Monster::ARCHER, 4 },
                                                                   { Monster::GOBLIN, 6 },
                                                                   { Monster::BLACK_DRAGON, std::numeric_limits<uint32_t>::max() - 1 },
                                                                   { Monster::FIRE_ELEMENTAL, 2 } };
    for ( size_t i = 0; i < expectedKilled.size(); ++i ) {
        EXPECT_EQ( killed.GetTroop( i )->GetID(), expectedKilled[i].first ) << i;
        EXPECT_EQ( killed.GetTroop( i )->GetCount(), expectedKilled[i].second ) << i;
    }

    // The sums of huge losses do not wrap.
    const uint64_t hugeLoss = std::numeric_limits<uint32_t>::max() - 1;
    // The sum is 4 + 6 + 4294967294 + 2 = 4294967306, above the 32-bit limit of 4294967295.
    // hugeLoss is 64 bits wide so that the expected figures do not wrap either.
    EXPECT_EQ( force.GetDeadCounts(), 4 + 6 + hugeLoss + 2 );
    EXPECT_EQ( force.GetDeadHitPoints(), 4u * Monster( Monster::ARCHER ).GetHitPoints() + 6u * Monster( Monster::GOBLIN ).GetHitPoints() +
                                             hugeLoss * Monster( Monster::BLACK_DRAGON ).GetHitPoints() +
                                             2u * Monster( Monster::FIRE_ELEMENTAL ).GetHitPoints() );

    // The army's slots take the survivors: the empty slot stays empty, the elemental goes nowhere.
    force.SyncArmyCount();
    const Army & army = hero.army;
    EXPECT_EQ( army.GetTroop( 0 )->GetCount(), 6u );
    EXPECT_EQ( army.GetTroop( 1 )->GetCount(), 0u );
    EXPECT_FALSE( army.GetTroop( 1 )->isValid() );
    // A stack that lost every creature keeps its monster; the army decides later whether the slot goes.
    EXPECT_EQ( army.GetTroop( 2 )->GetID(), Monster::GOBLIN );
    EXPECT_EQ( army.GetTroop( 2 )->GetCount(), 0u );
    // 4294967295 dragons less 4294967294 lost leave exactly one.
    EXPECT_EQ( army.GetTroop( 3 )->GetCount(), 1u );
    EXPECT_EQ( army.GetTroop( 4 )->GetCount(), 0u );
    EXPECT_FALSE( army.HasMonster( Monster( Monster::FIRE_ELEMENTAL ) ) );
}

// The hero loses only the flag for the spell cast this round and keeps the other bit, 0x100. The
// units lose all the flags set here.
TEST( BattleForce, NewTurnStartsARoundForTheCommanderAndEveryUnit )
{
    kit::HeroStub hero;
    hero.SetModes( HeroBase::SPELL_CAST_THIS_ROUND | 0x100 );
    auto battle = kit::BattleBuilder().attackerCommander( hero ).attacker( Monster::ARCHER, 5 ).attacker( Monster::GOBLIN, 5 ).build();
    Battle::Force & force = battle->arena().GetForce1();
    force[0]->SetModes( Battle::MODE_MOVED | Battle::MODE_GOOD_LUCK );
    force[1]->SetModes( Battle::MODE_RESPONDED | Battle::MODE_WAITING );

    force.NewTurn();
    EXPECT_EQ( hero.GetModes(), 0x100u );
    EXPECT_EQ( force[0]->GetModes(), 0u );
    EXPECT_EQ( force[1]->GetModes(), 0u );

    // A side without a commander starts its rounds too.
    battle->arena().GetForce2().NewTurn();
}

TEST( BattleForce, IdleAnimationOfStandingUnits )
{
    auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 5 ).attacker( Monster::GOBLIN, 5 ).attacker( Monster::ORC, 5 ).build();
    Battle::Force & force = battle->arena().GetForce1();
    // Without animation records no idle delay ever runs out, so nothing starts by itself.
    EXPECT_FALSE( force.animateIdleUnits() );

    // A blinded or dead unit does not play its idle animation; a playing one runs back to standing.
    settable( force, 2 ).lose( 5 );
    // The swap above comes first because the twin begins with an animation state of its own. All
    // three units start the idle animation, so that the two which must not advance can be seen to
    // stay in it.
    for ( Battle::Unit * unit : force ) {
        unit->SwitchAnimation( Monster_Info::ANIM_IDLE );
    }
    force[1]->SetModes( Battle::SPELL_BLIND );
    int calls = 0;
    // A true result means that something was advanced, so calling until false plays the running
    // animations out. The limit of 100 calls keeps an animation that never ends from hanging the
    // test.
    while ( force.animateIdleUnits() && calls < 100 ) {
        ++calls;
    }
    EXPECT_GT( calls, 0 );
    EXPECT_EQ( force[0]->GetAnimationState(), Monster_Info::ANIM_STAND );
    EXPECT_TRUE( force[1]->isIdling() );
    EXPECT_TRUE( force[2]->isIdling() );
    force.resetIdleAnimation();
    EXPECT_FALSE( force.animateIdleUnits() );
}

// The force keeps the commander's attack, defense, morale and luck until NewTurn(). The first
// check matters beyond its figures: it makes sure that the force has read them before they are
// changed.
TEST( BattleForce, TheCommandersFiguresHoldForTheRestOfTheRound )
{
    kit::HeroStub commander;
    commander.attack = 2;
    commander.defense = 1;
    commander.morale = 1;
    commander.luck = 2;
    auto battle =
        kit::BattleBuilder().attackerCommander( commander ).attacker( Monster::PEASANT, 5 ).defender( Monster::GOBLIN, 5 ).build();
    Battle::Force & force = battle->arena().GetForce1();
    const Battle::Unit & peasants = *force.front();
    const Monster peasant( Monster::PEASANT );

    struct Figures
    {
        int attack;
        int defense;
        int morale;
        int luck;
    };
    // Attack and defense are taken as the difference from a plain Peasant, which leaves the
    // commander's share. Morale and luck are compared as they stand.
    const auto figuresOf = [&peasants, &peasant]() {
        return Figures{ peasants.GetAttack() - peasant.GetAttack(), peasants.GetDefense() - peasant.GetDefense(), peasants.GetMorale(),
                        peasants.GetLuck() };
    };
    const auto expectFigures = [&figuresOf]( const Figures & expected, const char * when ) {
        const Figures figures = figuresOf();
        EXPECT_EQ( figures.attack, expected.attack ) << when;
        EXPECT_EQ( figures.defense, expected.defense ) << when;
        EXPECT_EQ( figures.morale, expected.morale ) << when;
        EXPECT_EQ( figures.luck, expected.luck ) << when;
    };

    expectFigures( { 2, 1, 1, 2 }, "first asked" );
    commander.attack = 5;
    commander.defense = 0;
    commander.morale = -1;
    commander.luck = 0;
    expectFigures( { 2, 1, 1, 2 }, "later in the round" );
    force.NewTurn();
    expectFigures( { 5, 0, -1, 0 }, "the next round" );
}
