/*
 * Exercises the operations that move stacks between the slots of an Army and between two armies:
 * arranging, joining, splitting, merging and upgrading. Most tests follow one path: fill() lays
 * out the slots, one operation runs, and slotsOf() or creatures() reads the result back for
 * comparison. Two rules return throughout, that no creature is lost and that no 32-bit count
 * wraps. The upgrade test also works on a kingdom of the global world, whose funds it empties
 * before and after.
 */
#include "troops.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "army.h"
#include "castle.h"
#include "color.h"
#include "monster_shorthand.h"
#include "race.h"
#include "serialize.h"
#include "world.h"

using namespace monster_shorthand;

namespace {
    using Slots = std::vector<std::pair<int, uint32_t>>;

    // Every slot as (monster, count); an empty slot reads (0, 0).
    Slots slotsOf( const Troops & troops )
    {
        // A slot that is not valid is written as (0, 0) whatever id or count is left in it, so
        // comparisons do not depend on leftovers.
        Slots result;
        for ( size_t i = 0; i < troops.Size(); ++i ) {
            const Troop * troop = troops.GetTroop( i );
            result.emplace_back( troop->isValid() ? troop->GetID() : 0, troop->isValid() ? troop->GetCount() : 0 );
        }
        return result;
    }

    // Lays the slots out from index 0. The list must not be longer than the army, because each
    // GetTroop() result is used without a check.
    void fill( Army & army, const Slots & slots )
    {
        // Clearing first makes the slots beyond the end of the list empty, so one army can be
        // filled again within a test.
        army.Clean();
        for ( size_t i = 0; i < slots.size(); ++i ) {
            army.GetTroop( i )->Set( Monster( slots[i].first ), slots[i].second );
        }
    }

    // Sums in 64 bits, since several 32-bit counts together can pass the 32-bit limit. Tests
    // compare this total before and after an operation to show that nothing vanished.
    uint64_t creatures( const Troops & troops )
    {
        uint64_t total = 0;
        for ( size_t i = 0; i < troops.Size(); ++i ) {
            if ( troops.GetTroop( i )->isValid() ) {
                total += troops.GetTroop( i )->GetCount();
            }
        }
        return total;
    }

} // namespace

TEST( Troops, BattleArrangementOfASingleKind )
{
    struct Case
    {
        // Slots before the call; those not listed are empty.
        Slots before;
        // Passed to ArrangeForBattle() to ask for an upgraded middle stack.
        bool upgrade;
        Slots after;
    };
    // The total of a single kind decides the number of stacks. 20 stays whole in the middle slot,
    // 21 to 49 makes three stacks and 50 makes five. The remainder goes to the middle: 49 / 3 is
    // 16 with 1 over, giving 16, 17, 16, and 53 / 5 is 10 with 3 over, giving 13 in the middle. A
    // stack that is not split is not upgraded either, as the row with 20 shows.
    const Case cases[] = {
        { { { A, 20 } }, true, { { 0, 0 }, { 0, 0 }, { A, 20 }, { 0, 0 }, { 0, 0 } } },
        { { { P, 21 } }, false, { { 0, 0 }, { P, 7 }, { P, 7 }, { P, 7 }, { 0, 0 } } },
        { { { P, 49 } }, false, { { 0, 0 }, { P, 16 }, { P, 17 }, { P, 16 }, { 0, 0 } } },
        { { { P, 50 } }, false, { { P, 10 }, { P, 10 }, { P, 10 }, { P, 10 }, { P, 10 } } },
        { { { P, 53 } }, false, { { P, 10 }, { P, 10 }, { P, 13 }, { P, 10 }, { P, 10 } } },
        // Only the middle stack of a split is upgraded.
        { { { A, 30 } }, true, { { 0, 0 }, { A, 10 }, { R, 10 }, { A, 10 }, { 0, 0 } } },
        { { { A, 50 } }, true, { { A, 10 }, { A, 10 }, { R, 10 }, { A, 10 }, { A, 10 } } },
        { { { G, 30 } }, true, { { 0, 0 }, { G, 10 }, { G, 10 }, { G, 10 }, { 0, 0 } } },
        // Two stacks of one kind are one stack.
        { { { P, 10 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { P, 10 } }, false, { { 0, 0 }, { 0, 0 }, { P, 20 }, { 0, 0 }, { 0, 0 } } },
        { { { A, 15 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { A, 15 } }, false, { { 0, 0 }, { A, 10 }, { A, 10 }, { A, 10 }, { 0, 0 } } },
        { { { A, 15 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { A, 15 } }, true, { { 0, 0 }, { A, 10 }, { R, 10 }, { A, 10 }, { 0, 0 } } },
        // Several kinds are packed from slot 0 in the order of first appearance.
        { { { 0, 0 }, { G, 3 }, { 0, 0 }, { P, 4 }, { G, 2 } }, true, { { G, 5 }, { P, 4 }, { 0, 0 }, { 0, 0 }, { 0, 0 } } },
        { {}, true, { { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } } },
    };
    for ( const Case & c : cases ) {
        Army army;
        fill( army, c.before );
        army.ArrangeForBattle( c.upgrade );
        // The first count labels a failure. The check for an empty list comes first because
        // indexing an empty vector is undefined.
        EXPECT_EQ( slotsOf( army ), c.after ) << ( c.before.empty() ? 0 : c.before[0].second );
    }
}

TEST( Troops, JoinTroopChoosesItsSlotByTheFlag )
{
    Army army;
    fill( army, { { 0, 0 }, { P, 5 } } );
    // With the flag set, the empty slot 0 is taken although slot 1 already holds the same monster.
    EXPECT_TRUE( army.JoinTroop( Monster( P ), 3, true ) );
    EXPECT_EQ( slotsOf( army )[0], std::make_pair( P, 3u ) );
    // Without the flag the creatures join a stack of their kind. Slots 0 and 1 both match now, and
    // the lower one grows from 3 to 5.
    EXPECT_TRUE( army.JoinTroop( Monster( P ), 2, false ) );
    EXPECT_EQ( slotsOf( army )[0], std::make_pair( P, 5u ) );

    // No real monster, or a count of zero in the next line, is refused even though there are empty
    // slots.
    EXPECT_FALSE( army.JoinTroop( Monster( Monster::UNKNOWN ), 2, false ) );
    EXPECT_FALSE( army.JoinTroop( Monster( P ), 0, false ) );

    // All five slots hold different monsters, so a newcomer is accepted just when it matches one
    // of them: G does, the Titan does not.
    fill( army, { { P, 1 }, { G, 1 }, { A, 1 }, { R, 1 }, { Monster::ORC, 1 } } );
    EXPECT_FALSE( army.JoinTroop( Monster( Monster::TITAN ), 1, false ) );
    EXPECT_FALSE( army.CanJoinTroop( Monster( Monster::TITAN ) ) );
    EXPECT_TRUE( army.CanJoinTroop( Monster( G ) ) );
}

TEST( Troops, JoinTroopsNeverLosesAStackThatFindsNoPlace )
{
    Army full;
    fill( full, { { P, 1 }, { G, 1 }, { A, 1 }, { R, 1 }, { Monster::ORC, 1 } } );
    Army other;
    // One stack that finds a match in the full army and one that does not.
    fill( other, { { P, 4 }, { Monster::TITAN, 2 } } );

    EXPECT_FALSE( full.CanJoinTroops( other ) );
    // A false result does not mean that nothing happened. The four P have moved, as the next check
    // shows, so a caller has to look at what is left in the other army.
    EXPECT_FALSE( full.JoinTroops( other ) );
    EXPECT_EQ( slotsOf( full )[0], std::make_pair( P, 5u ) );
    // The Titans had nowhere to go and stayed.
    EXPECT_EQ( slotsOf( other ), ( Slots{ { 0, 0 }, { Monster::TITAN, 2 }, { 0, 0 }, { 0, 0 }, { 0, 0 } } ) );

    Army empty;
    // With nothing to place, even a full army can take it.
    EXPECT_TRUE( full.CanJoinTroops( empty ) );
    // Joining an army to itself is refused; moving stacks within the same slots could double or
    // lose them.
    EXPECT_FALSE( full.CanJoinTroops( full ) );
    EXPECT_FALSE( full.JoinTroops( full ) );
    // 5 + 1 + 1 + 1 + 1, unchanged by the attempt.
    EXPECT_EQ( creatures( full ), 9u );
}

TEST( Troops, MoveTroopsLeavesOneCreatureBehind )
{
    struct Case
    {
        Slots from;
        Slots expectedFrom;
        // Total number of creatures that must arrive in the receiving army.
        uint32_t moved;
    };
    // A lone creature stays where it is, and of ten, nine go. With two stacks one creature stays
    // behind in total and not one per stack: 4 + 9 = 13 arrive.
    const Case cases[] = { { { { P, 1 } }, { { P, 1 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } }, 0 },
                           { { { P, 10 } }, { { P, 1 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } }, 9 },
                           { { { G, 4 }, { P, 10 } }, { { 0, 0 }, { P, 1 }, { 0, 0 }, { 0, 0 }, { 0, 0 } }, 13 } };
    for ( const Case & c : cases ) {
        Army to;
        Army from;
        fill( from, c.from );
        to.MoveTroops( from );
        EXPECT_EQ( slotsOf( from ), c.expectedFrom );
        EXPECT_EQ( creatures( to ), c.moved );
    }
}

TEST( Troops, SplitIntoFreeSlotsGoesRightOfTheAnchorFirst )
{
    Army army;
    fill( army, { { 0, 0 }, { P, 10 } } );
    const Troop source( Monster( P ), 10 );
    // Asks for three new stacks. 10 / 3 is 3 with 1 over, and the extra creature goes to the first
    // slot filled, giving 4, 3, 3 in slots 2, 3 and 4.
    army.SplitTroopIntoFreeSlots( source, *army.GetTroop( 1 ), 3 );
    // The anchor itself is the caller's to set.
    EXPECT_EQ( slotsOf( army ), ( Slots{ { 0, 0 }, { P, 10 }, { P, 4 }, { P, 3 }, { P, 3 } } ) );

    fill( army, { { 0, 0 }, { 0, 0 }, { 0, 0 }, { P, 10 } } );
    // Just slot 4 is free to the right of the anchor, so it is filled first and gets the 4. The
    // other two stacks go to the nearest free slots on the left, 2 and 1, and slot 0 stays empty.
    army.SplitTroopIntoFreeSlots( source, *army.GetTroop( 3 ), 3 );
    EXPECT_EQ( slotsOf( army ), ( Slots{ { 0, 0 }, { P, 3 }, { P, 3 }, { P, 10 }, { P, 4 } } ) );

    // Too few free slots, no slots, or an anchor from elsewhere change nothing.
    fill( army, { { P, 1 }, { P, 1 }, { P, 1 }, { 0, 0 }, { 0, 0 } } );
    // Three stacks are wanted and two slots are free: nothing is placed, not even the part that
    // would fit.
    army.SplitTroopIntoFreeSlots( source, *army.GetTroop( 0 ), 3 );
    army.SplitTroopIntoFreeSlots( source, *army.GetTroop( 0 ), 0 );
    // source is a separate object and not one of the army's slots, so it cannot serve as the
    // anchor.
    army.SplitTroopIntoFreeSlots( source, source, 2 );
    EXPECT_EQ( creatures( army ), 3u );
}

TEST( Troops, CountOfAMonsterHoldsAtTheLimitInsteadOfWrapping )
{
    constexpr uint32_t limit = std::numeric_limits<uint32_t>::max();
    struct Case
    {
        // Names the row in a failure message.
        const char * what;
        Slots slots;
        uint32_t peasants;
    };
    // The exact limit must be reachable, as limit - 1 plus 1 shows. One creature more would wrap a
    // 32-bit sum to 0, which would look like no creatures at all, so the count holds at the limit.
    const Case cases[] = {
        { "one stack at the limit", { { P, limit }, { A, limit } }, limit },
        { "two stacks just fitting", { { P, limit - 1 }, { P, 1 } }, limit },
        { "two stacks one past the limit", { { P, limit }, { P, 1 } }, limit },
        { "five stacks near the limit",
          { { P, limit - 4 }, { P, limit - 4 }, { P, limit - 4 }, { P, limit - 4 }, { P, limit - 4 } },
          limit },
        { "five full stacks", { { P, limit }, { P, limit }, { P, limit }, { P, limit }, { P, limit } }, limit },
        { "other monsters and empty slots count nothing", { { A, limit }, { 0, 0 }, { P, 3 }, { G, limit }, { P, 4 } }, 7 },
    };
    for ( const Case & c : cases ) {
        Army army;
        fill( army, c.slots );
        EXPECT_EQ( army.GetCountMonsters( Monster( P ) ), c.peasants ) << c.what;
    }
}

TEST( Troops, WeakestAndSlowestPreferTheLowerSlot )
{
    Army army;
    // Slots 1 and 3 are identical on purpose, to create a tie.
    fill( army, { { 0, 0 }, { P, 10 }, { A, 1 }, { P, 10 } } );
    // These checks compare pointers, so they tell which slot was chosen and not just that an equal
    // stack was.
    EXPECT_EQ( army.GetWeakestTroop(), army.GetTroop( 1 ) );
    EXPECT_EQ( army.GetSlowestTroop(), army.GetTroop( 1 ) );
    EXPECT_EQ( army.GetFirstValid(), army.GetTroop( 1 ) );
    // GetCount() counts occupied slots, whereas GetCountMonsters() below adds up creatures: 10 +
    // 10.
    EXPECT_EQ( army.GetCount(), 3u );
    EXPECT_EQ( army.GetCountMonsters( Monster( P ) ), 20u );
    EXPECT_FALSE( army.AllTroopsAreTheSame() );
    EXPECT_FALSE( army.AllTroopsAreUndead() );

    Army empty;
    // An empty army has no weakest stack, so the result has to be checked before use.
    EXPECT_EQ( empty.GetWeakestTroop(), nullptr );
    // With no stack to contradict them, both statements about all troops hold for an empty army.
    // They do not imply that there is a troop.
    EXPECT_TRUE( empty.AllTroopsAreUndead() );
    EXPECT_TRUE( empty.AllTroopsAreTheSame() );
    EXPECT_EQ( empty.GetStrength(), 0.0 );
}

TEST( Troops, JoinStrongestSwapsOnlyForStrictlyStrongerStacks )
{
    // Two full armies with no common monster: the giver's Titans replace the receiver's
    // weakest stack, a stack as strong as the weakest does not.
    Army receiver;
    // Five different monsters leave neither a free slot nor a match for the giver, so an exchange
    // is the one way in.
    fill( receiver, { { P, 10 }, { G, 10 }, { A, 10 }, { R, 10 }, { Monster::ORC, 10 } } );
    Army giver;
    fill( giver,
          { { Monster::TITAN, 1 }, { Monster::SPRITE, 1 }, { Monster::HALFLING, 1 }, { Monster::CENTAUR, 1 }, { Monster::SKELETON, 1 } } );
    // Both figures have to be taken before the call, which changes the two armies.
    const uint64_t before = creatures( receiver ) + creatures( giver );
    const double weakestBefore = receiver.GetWeakestTroop()->GetStrength();

    receiver.JoinStrongest( giver, false );
    EXPECT_TRUE( receiver.HasMonster( Monster( Monster::TITAN ) ) );
    EXPECT_EQ( receiver.GetCount(), 5u );
    EXPECT_GT( receiver.GetWeakestTroop()->GetStrength(), weakestBefore );
    // An exchange hands the replaced stack to the giver, so the sum over both armies stays the
    // same.
    EXPECT_EQ( creatures( receiver ) + creatures( giver ), before );
    // No stack left in the giver is stronger than the receiver's weakest.
    for ( size_t i = 0; i < giver.Size(); ++i ) {
        if ( giver.GetTroop( i )->isValid() ) {
            EXPECT_LE( giver.GetTroop( i )->GetStrength(), receiver.GetWeakestTroop()->GetStrength() );
        }
    }

    // Equal strengths stop the exchange: stray ids read the empty row, whose creatures
    // are worth nothing, so a stray stack of the giver is exactly as strong as one here.
    fill( receiver, { { -5, 1 }, { G, 10 }, { A, 10 }, { R, 10 }, { Monster::ORC, 10 } } );
    fill( giver, { { -6, 1 } } );
    receiver.JoinStrongest( giver, false );
    // Both stray stacks are still in their own army; ids that differ make a swap visible.
    EXPECT_EQ( slotsOf( receiver )[0], std::make_pair( -5, 1u ) );
    EXPECT_EQ( slotsOf( giver )[0], std::make_pair( -6, 1u ) );

    // One Peasant is strictly stronger, and takes the stray stack's place.
    fill( giver, { { P, 1 } } );
    receiver.JoinStrongest( giver, false );
    EXPECT_EQ( slotsOf( receiver )[0], std::make_pair( P, 1u ) );
    // The displaced stray stack lands in the giver's slot that the Peasant left.
    EXPECT_EQ( slotsOf( giver )[0], std::make_pair( -5, 1u ) );
}

TEST( Troops, JoinStrongestKeepsOneCreatureForAHero )
{
    Army receiver;
    Army giver;
    fill( giver, { { P, 10 } } );
    // The flag makes the giver keep one creature, so nine of the ten cross over.
    receiver.JoinStrongest( giver, true );
    EXPECT_EQ( slotsOf( receiver )[0], std::make_pair( P, 9u ) );
    EXPECT_EQ( slotsOf( giver )[0], std::make_pair( P, 1u ) );

    // An army given as its own partner stays as it is.
    receiver.JoinStrongest( receiver, true );
    EXPECT_EQ( creatures( receiver ), 9u );
}

TEST( Troops, OptimizedMergedAndReinforcement )
{
    Army army;
    fill( army, { { G, 2 }, { 0, 0 }, { P, 3 }, { G, 5 } } );
    // Returns a separate, compact collection with equal monsters merged at their first position: 2
    // + 5 = 7. It has just as many slots as there are kinds, and the army itself is not changed.
    const Troops optimized = army.GetOptimized();
    EXPECT_EQ( slotsOf( optimized ), ( Slots{ { G, 7 }, { P, 3 } } ) );

    // Merges in place, unlike the call above: the P stack keeps slot 2 and the emptied slots stay
    // where they are.
    army.MergeTroops();
    EXPECT_EQ( slotsOf( army ), ( Slots{ { G, 7 }, { 0, 0 }, { P, 3 }, { 0, 0 }, { 0, 0 } } ) );

    Army titans;
    fill( titans, { { Monster::TITAN, 2 } } );
    // The army has free slots, so the Titans would come in without replacing anything and the gain
    // is their whole strength.
    const double gain = army.getReinforcementValue( titans );
    EXPECT_NEAR( gain, Troop( Monster( Monster::TITAN ), 2 ).GetStrength(), 1e-9 );
    // The gain was worked out without touching the army.
    EXPECT_EQ( slotsOf( army ), ( Slots{ { G, 7 }, { 0, 0 }, { P, 3 }, { 0, 0 }, { 0, 0 } } ) );

    Army gathered;
    fill( gathered, { { G, 2 }, { P, 1 }, { G, 5 } } );
    // The stack that is passed in marks the slot to gather into, so the two from slot 0 move up to
    // slot 2.
    gathered.JoinAllTroopsOfType( *gathered.GetTroop( 2 ) );
    EXPECT_EQ( slotsOf( gathered ), ( Slots{ { 0, 0 }, { P, 1 }, { G, 7 }, { 0, 0 }, { 0, 0 } } ) );
}

TEST( Troops, WhirlpoolGivesTheFrailestStackASingleCreatureToTake )
{
    Army army;
    fill( army, { { 0, 0 }, { Monster::TITAN, 2 }, { P, 10 } } );
    // The stacks are packed from slot 0 first. The weakest one then gives up a single creature to
    // a slot of its own, 10 becoming 9 and 1, so that a loss of that stack costs one creature.
    army.ArrangeForWhirlpool();
    EXPECT_EQ( slotsOf( army ), ( Slots{ { Monster::TITAN, 2 }, { P, 9 }, { P, 1 }, { 0, 0 }, { 0, 0 } } ) );

    fill( army, { { P, 1 }, { G, 1 }, { A, 1 }, { R, 1 }, { Monster::ORC, 1 } } );
    const Slots full = slotsOf( army );
    // Without a free slot there is nowhere to put a single creature, and the army stays as it is.
    army.ArrangeForWhirlpool();
    EXPECT_EQ( slotsOf( army ), full );
}

TEST( Troops, UpgradeInATownOnlyWhatHasAnUpgradeAndIsPaidFor )
{
    // The castles below have this color, so it is this kingdom that pays. It belongs to the global
    // world and may hold funds already.
    Kingdom & kingdom = world.GetKingdom( Color::BLUE );
    // Subtracting the kingdom's own funds brings them to zero, so the amount is exactly 600 after
    // the next line.
    kingdom.OddFundsResource( kingdom.GetFunds() );
    kingdom.AddFundsResource( Funds( Resource::GOLD, 600 ) );

    // Archers and Pikemen upgrade in a Knight town with both upgraded dwellings; the
    // Peasants have no upgrade and cost nothing; the Goblins are of another race.
    const Castle castle( Race::KNIGHT, Color::BLUE, "Town", { 0, 0 }, 0x04000000 | 0x08000000 );
    Army army;
    fill( army, { { P, 10 }, { A, 4 }, { G, 3 }, { Monster::PIKEMAN, 4 }, { Monster::PIKEMAN, 10 } } );
    // Stacks are paid for in slot order and a stack is upgraded whole or not at all: 600 - 200 -
    // 200 leaves 200, and the last ten would need 10 * 50 = 500.
    army.UpgradeTroops( castle );
    // 4 Archers cost 200, 4 Pikemen 200; the last 10 Pikemen (500) are more than the 200 left.
    EXPECT_EQ( slotsOf( army ), ( Slots{ { P, 10 }, { R, 4 }, { G, 3 }, { Monster::VETERAN_PIKEMAN, 4 }, { Monster::PIKEMAN, 10 } } ) );
    EXPECT_EQ( kingdom.GetFunds().gold, 200 );

    // Without the dwelling nothing is upgraded.
    const Castle bare( Race::KNIGHT, Color::BLUE, "Town", { 0, 0 }, 0 );
    army.UpgradeTroops( bare );
    EXPECT_EQ( kingdom.GetFunds().gold, 200 );
    // Leaves the shared kingdom without funds for whichever test comes next.
    kingdom.OddFundsResource( kingdom.GetFunds() );
}

TEST( Troops, CountsThatWouldWrapStayApart )
{
    Army army;
    // Together 0x110000000, which would wrap to 0x10000000 in 32 bits and lose 2^32 creatures.
    fill( army, { { P, 0xF0000000 }, { 0, 0 }, { P, 0x20000000 } } );
    army.MergeTroops();
    EXPECT_EQ( creatures( army ), 0x110000000u );
    // Still two stacks, since merging them was not possible.
    EXPECT_EQ( army.GetCount(), 2u );

    // The creatures go to an empty slot instead of wrapping the existing stack.
    EXPECT_TRUE( army.JoinTroop( Monster( P ), 0x20000000, false ) );
    EXPECT_EQ( creatures( army ), 0x130000000u );

    // The split has to cope with a single kind whose total does not fit into 32 bits. Just the
    // preserved sum is checked, not the slots the stacks end up in.
    army.ArrangeForBattle( false );
    EXPECT_EQ( creatures( army ), 0x130000000u );
}

TEST( Troops, StacksOfIdsBeyondTheTableStayWhereTheyAre )
{
    // A saved game may hold any id; built into a new slot, an id past the placeholders
    // would become no creature, so such a stack never moves.
    Troop beyond;
    Army source;
    // The count is set on its own, because SetMonster() below brings the id alone.
    source.GetTroop( 0 )->SetCount( 6 );
    // Ids past 71 cannot come from a Monster, only from a record.
    const std::vector<uint8_t> record{ 0, 0, 0x08, 0x26, 0, 0, 0, 6 };
    StreamBuf stream( record );
    stream.setbigendian( true );
    stream >> beyond;
    ASSERT_EQ( beyond.GetID(), 0x826 );
    // SetMonster() keeps the id as it is, which gets the stray id into an army slot.
    source.GetTroop( 0 )->SetMonster( beyond );

    Army target;
    // Refused although every slot of the target is empty.
    EXPECT_FALSE( target.JoinTroop( beyond ) );
    EXPECT_FALSE( target.JoinTroops( source ) );
    // The refusal leaves the source stack complete, with both its id and its count.
    EXPECT_EQ( source.GetTroop( 0 )->GetID(), 0x826 );
    EXPECT_EQ( source.GetTroop( 0 )->GetCount(), 6u );

    target.JoinStrongest( source, false );
    // The check asks just that the six creatures still exist in one of the two armies.
    EXPECT_EQ( creatures( target ) + creatures( source ), 6u );
}
