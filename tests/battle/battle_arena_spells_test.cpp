/*
 * Casts combat spells for the defending commander in small staged battles and checks who is
 * targeted, how the units and the board change, and what the cast costs. Target lists are read by
 * asking the arena through GetTargetsForSpells, which leaves the round mark alone, while effects
 * are produced by handing a SPELLCAST command to ApplyAction. For paid casts, trace is taken
 * before the command and expectPaid compares it with the state afterwards. The mark left by one
 * cast blocks the next in the same round, so tests that cast repeatedly clear it in between.
 * Random outcomes are tied to fixed seeds.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle_arena.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_command.h"
#include "battle_target.h"
#include "battle_troop.h"
#include "color.h"
#include "heroes_base.h"
#include "kit_battle.h"
#include "kit_hero.h"
#include "monster.h"
#include "spell.h"

namespace {
    // The side that acts first in a fresh arena is the defender's, so its commander casts.
    kit::CommanderSpec caster( const std::vector<int> & spells, const int power = 1 )
    {
        kit::CommanderSpec spec;
        spec.power = power;
        spec.knowledge = 10;
        spec.spells = spells;
        return spec;
    }

    // Reduces a target list to head cells so that content and order can be compared in one check.
    // A target without a unit becomes -1 instead of being skipped, which keeps the length honest
    // and makes such an entry show up as a mismatch.
    std::vector<int32_t> headsOf( const Battle::TargetsInfo & targets )
    {
        std::vector<int32_t> heads;
        for ( const Battle::TargetInfo & info : targets ) {
            heads.push_back( info.unit != nullptr ? info.unit->GetHeadIndex() : -1 );
        }
        return heads;
    }

    // Builds the command ApplyAction takes for a cast. A spell that needs no cell is sent with -1,
    // as the earthquake and the summons are; the slot filled by second is the one the teleport
    // test uses for its destination.
    Battle::Command spellCommand( const int spell, const int32_t cell, const int32_t second = -1 )
    {
        return Battle::Command( Battle::CommandType::SPELLCAST, spell, cell, second, -1 );
    }

    // What a cast left on its caster: the round mark, the spell points and the record.
    struct CastTrace
    {
        bool marked;
        uint32_t spellPoints;
        size_t recorded;
    };

    // Copies the values out of the hero and the arena, so a trace taken before ApplyAction keeps
    // the old numbers and can be compared with a later one.
    CastTrace trace( kit::TestBattle & battle )
    {
        const HeroBase * hero = battle.defenderCommander();
        return { hero->Modes( HeroBase::SPELL_CAST_THIS_ROUND ), hero->GetSpellPoints(), battle.arena().GetUsageSpells().size() };
    }

    // Demands that before was taken with the round mark clear. A test that casts again must
    // therefore call ResetModes first and only then take its trace, or the first check here fails.
    // It says nothing about whether the spell achieved anything, which is why failed casts can use
    // it too.
    void expectPaid( kit::TestBattle & battle, const CastTrace & before, const int spell, const std::string & label )
    {
        const CastTrace after = trace( battle );
        EXPECT_FALSE( before.marked ) << label;
        EXPECT_TRUE( after.marked ) << label;
        EXPECT_LT( after.spellPoints, before.spellPoints ) << label;
        // Each cast joins the end of the record.
        EXPECT_EQ( after.recorded, before.recorded + 1 ) << label;
        EXPECT_EQ( battle.arena().GetUsageSpells().back(), Spell( spell ) ) << label;
    }

    constexpr int32_t centre = 50;
} // namespace

TEST( BattleArenaSpells, RingAreasAroundTheCentre )
{
    // Sorted so that around[0] to around[5] rise in cell order. The first three neighbours go to
    // the attacker and the last three to the defender, so a list that left out either side would
    // fail the comparison.
    Battle::Indexes around = Battle::Board::GetAroundIndexes( centre, -1 );
    std::sort( around.begin(), around.end() );
    ASSERT_EQ( around.size(), 6U );
    // Cell 52 lies just outside the ring of six and tells a one-cell area from a two-cell one.
    // Cell 53 holds a unit in each case but is never expected, so it catches an area that reaches
    // too far.
    const int32_t twoAway = centre + 2;
    const int32_t threeAway = centre + 3;
    ASSERT_EQ( Battle::Board::GetDistance( centre, twoAway ), 2U );
    ASSERT_EQ( Battle::Board::GetDistance( centre, threeAway ), 3U );

    // centreTaken puts a unit on the centre, centreListed says whether the spell should report it.
    // The two differ for the cold ring, where a unit stands on 50 and must still be left out.
    struct Case
    {
        const char * label;
        int spell;
        bool centreTaken;
        bool centreListed;
        bool twoAwayListed;
    };
    const Case cases[] = {
        { "fireball on a unit", Spell::FIREBALL, true, true, false },
        { "fireball at an empty cell", Spell::FIREBALL, false, false, false },
        { "fireblast", Spell::FIREBLAST, true, true, true },
        { "cold ring spares its centre", Spell::COLD_RING, true, false, false },
    };
    for ( const Case & c : cases ) {
        kit::BattleBuilder builder;
        builder.attacker( Monster::PEASANT, 10, around[0] ).attacker( Monster::PEASANT, 10, around[1] ).attacker( Monster::PEASANT, 10, around[2] );
        if ( c.centreTaken ) {
            builder.attacker( Monster::PEASANT, 10, centre );
        }
        builder.defender( Monster::GOBLIN, 10, around[3] )
            .defender( Monster::GOBLIN, 10, around[4] )
            .defender( Monster::GOBLIN, 10, around[5] )
            .defender( Monster::GOBLIN, 10, twoAway )
            .defender( Monster::GOBLIN, 10, threeAway )
            .defenderCommander( caster( { c.spell } ) );
        auto battle = builder.build();

        std::vector<int32_t> expected;
        if ( c.centreListed ) {
            expected.push_back( centre );
        }
        // Without a listed centre the sort below covers the whole list; with one it starts at the
        // second entry, so 50 stays in front. For fireblast the appended 52 has to be sorted in
        // among the ring, because the neighbours in the row below have higher numbers.
        expected.insert( expected.end(), around.begin(), around.end() );
        if ( c.twoAwayListed ) {
            expected.push_back( twoAway );
        }
        // The ring comes in ascending cell order after the centre.
        std::sort( expected.begin() + ( c.centreListed ? 1 : 0 ), expected.end() );
        // Starts as the opposite of the expected answer, so a false afterwards shows that the call
        // really wrote to it.
        bool sound = true;
        const Battle::TargetsInfo targets = battle->arena().GetTargetsForSpells( battle->defenderCommander(), Spell( c.spell ), centre, &sound );
        EXPECT_EQ( headsOf( targets ), expected ) << c.label;
        EXPECT_FALSE( sound ) << c.label;
    }
}

TEST( BattleArenaSpells, MassHasteListsAWideUnitOnceAndOnlyItsOwnSide )
{
    // The cavalry covers two cells with one stack, so collecting targets cell by cell without
    // dropping repeats would give three entries instead of two. The peasants belong to the other
    // side and must not appear.
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::PEASANT, 10, 34 )
                      .defender( Monster::CAVALRY, 5, 20 )
                      .defender( Monster::GOBLIN, 10, 42 )
                      .defenderCommander( caster( { Spell::MASS_HASTE } ) )
                      .build();
    // Guards the point of the test: with a narrow unit here, a list of two would prove nothing
    // about duplicates.
    ASSERT_TRUE( battle->defender( 0 ).isWide() );

    bool sound = true;
    // The spell has no aim, hence the -1 for the cell. The expected order has the cavalry of cell
    // 20 before the goblins of cell 42.
    const Battle::TargetsInfo targets = battle->arena().GetTargetsForSpells( battle->defenderCommander(), Spell( Spell::MASS_HASTE ), -1, &sound );
    ASSERT_EQ( targets.size(), 2U );
    EXPECT_EQ( targets[0].unit, &battle->defender( 0 ) );
    EXPECT_EQ( targets[1].unit, &battle->defender( 1 ) );
    EXPECT_FALSE( sound );
}

TEST( BattleArenaSpells, ResurrectOnACorpseAndOnALivingUnit )
{
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::ARCHER, 5, 12 )
                      .defender( Monster::GOBLIN, 3, 54 )
                      .defender( Monster::PEASANT, 20, 32 )
                      .defenderCommander( caster( { Spell::RESURRECT } ) )
                      .build();
    Battle::Unit & goblins = battle->defender( 0 );
    Battle::Unit & peasants = battle->defender( 1 );
    // 1000 damage wipes out the three goblins and leaves their corpse on cell 54. The 5 damage can
    // kill at most five of the 20 peasants, so that stack is hurt but alive. The two assertions
    // below confirm both states before any target is asked for.
    goblins.ApplyDamage( battle->attacker( 0 ), 1000 );
    peasants.ApplyDamage( battle->attacker( 0 ), 5 );
    ASSERT_FALSE( goblins.isValid() );
    ASSERT_TRUE( peasants.isValid() );

    const Spell resurrect( Spell::RESURRECT );
    const HeroBase * hero = battle->defenderCommander();
    // Starts false here because a single target is expected to turn it on, the reverse of the area
    // and mass spells.
    bool sound = false;
    const Battle::TargetsInfo onCorpse = battle->arena().GetTargetsForSpells( hero, resurrect, 54, &sound );
    ASSERT_EQ( onCorpse.size(), 1U );
    EXPECT_EQ( onCorpse[0].unit, &goblins );
    EXPECT_TRUE( sound );

    // The last argument may be null when the caller has no use for the flag.
    const Battle::TargetsInfo onLiving = battle->arena().GetTargetsForSpells( hero, resurrect, 32, nullptr );
    ASSERT_EQ( onLiving.size(), 1U );
    EXPECT_EQ( onLiving[0].unit, &peasants );

    // Cell 55 holds neither a unit nor a corpse, so there is nothing to raise and the list is
    // empty.
    EXPECT_TRUE( battle->arena().GetTargetsForSpells( hero, resurrect, 55, nullptr ).empty() );
}

TEST( BattleArenaSpells, PartialResistanceDrawsOnceAndNoResistanceDrawsNothing )
{
    // Dwarves resist harm a quarter of the time, peasants never; the draw a target would
    // get is read from a twin battle of the same seed.
    int resisted = 0;
    int struck = 0;
    for ( uint32_t seed = 1; seed <= 40; ++seed ) {
        // Both battles come from this one recipe, so for a given seed their generators stand at
        // the same point once building is done. Anything added here that draws random numbers
        // still affects the two alike.
        const auto build = [seed]() {
            return kit::BattleBuilder()
                .attacker( Monster::DWARF, 10, 34 )
                .attacker( Monster::PEASANT, 10, 12 )
                .defender( Monster::GOBLIN, 10, 20 )
                .defenderCommander( caster( { Spell::LIGHTNING_BOLT } ) )
                .seed( seed )
                .build();
        };
        auto twin = build();
        // The first number is the one the dwarves should be judged by, the second is the one that
        // should come next if exactly one draw was used.
        const uint32_t draw = twin->generator().Get( 1, 100 );
        const uint32_t following = twin->generator().Get( 1, 100 );
        // The running arena is reached through a global, so the twin has to be gone before the
        // second battle is built.
        twin.reset();

        auto battle = build();
        // Fixes the threshold used below. Draws run from 1 to 100, so 1 to 25 resist and 26 to 100
        // are struck: a draw of 25 still resists, a draw of 26 does not.
        ASSERT_EQ( battle->attacker( 0 ).GetMagicResist( Spell( Spell::LIGHTNING_BOLT ), 1 ), 25U );
        bool sound = false;
        const Battle::TargetsInfo onPeasants
            = battle->arena().GetTargetsForSpells( battle->defenderCommander(), Spell( Spell::LIGHTNING_BOLT ), 12, &sound );
        ASSERT_EQ( onPeasants.size(), 1U );
        EXPECT_FALSE( onPeasants[0].resisted );
        EXPECT_TRUE( sound );

        // The peasants took no draw, so the dwarves get the first one.
        const Battle::TargetsInfo onDwarves = battle->arena().GetTargetsForSpells( battle->defenderCommander(), Spell( Spell::LIGHTNING_BOLT ), 34, nullptr );
        ASSERT_EQ( onDwarves.size(), 1U );
        EXPECT_EQ( onDwarves[0].resisted, draw <= 25 ) << "seed " << seed << " draw " << draw;
        // Proves the number of draws. Had the dwarves used two, or the peasants one, the generator
        // would already be past this value.
        EXPECT_EQ( battle->generator().Get( 1, 100 ), following ) << "seed " << seed;
        ( onDwarves[0].resisted ? resisted : struck ) += 1;
    }
    // Across the 40 seeds both outcomes must turn up, otherwise the comparison with the draw would
    // have been tested on one side only.
    EXPECT_GT( resisted, 0 );
    EXPECT_GT( struck, 0 );
}

TEST( BattleArenaSpells, ChainLightningLinksAndAnEmptyCell )
{
    {
        // The only other unit shrugs off lightning entirely, so the chain is the first unit alone.
        auto battle = kit::BattleBuilder()
                          .attacker( Monster::PEASANT, 10, 34 )
                          .defender( Monster::BLACK_DRAGON, 1, 20 )
                          .defenderCommander( caster( { Spell::CHAIN_LIGHTNING } ) )
                          .build();
        // Resistance of 100 or more is the precondition for this case; a lower value would let the
        // dragon join the chain on some draws.
        ASSERT_GT( battle->defender( 0 ).GetMagicResist( Spell( Spell::CHAIN_LIGHTNING ), 1 ), 99U );
        // Even a chain of one is reported like a spell with several targets, so the flag has to go
        // from true to false.
        bool sound = true;
        const Battle::TargetsInfo targets = battle->arena().GetTargetsForSpells( battle->defenderCommander(), Spell( Spell::CHAIN_LIGHTNING ), 34, &sound );
        ASSERT_EQ( targets.size(), 1U );
        EXPECT_EQ( targets[0].unit, &battle->attacker( 0 ) );
        EXPECT_EQ( targets[0].damage, 0U );
        EXPECT_FALSE( sound );
    }
    {
        auto battle = kit::BattleBuilder()
                          .attacker( Monster::PEASANT, 10, 34 )
                          .attacker( Monster::PEASANT, 10, 12 )
                          .defender( Monster::GOBLIN, 10, 20 )
                          .defender( Monster::GOBLIN, 10, 42 )
                          .defender( Monster::GOBLIN, 10, 64 )
                          .defenderCommander( caster( { Spell::CHAIN_LIGHTNING } ) )
                          .build();
        const Battle::TargetsInfo targets = battle->arena().GetTargetsForSpells( battle->defenderCommander(), Spell( Spell::CHAIN_LIGHTNING ), 34, nullptr );
        // Five units stand on the board but the chain stops at four. Since only two belong to the
        // attacker, at least two links are the caster's own goblins: the chain does not spare its
        // side.
        ASSERT_EQ( targets.size(), 4U );
        EXPECT_EQ( targets[0].unit, &battle->attacker( 0 ) );
        for ( size_t place = 0; place < targets.size(); ++place ) {
            // At this stage damage holds the place in the chain, 0 for the unit aimed at and then
            // 1, 2 and 3, not hit points. The inner loop compares each pair of links once, so no
            // unit may be struck twice.
            EXPECT_EQ( targets[place].damage, place );
            for ( size_t other = 0; other < place; ++other ) {
                EXPECT_NE( targets[place].unit, targets[other].unit );
            }
        }
    }
    {
        // Aimed at a cell nobody stands on: no chain, but the cast is paid and recorded.
        auto battle = kit::BattleBuilder()
                          .attacker( Monster::PEASANT, 10, 34 )
                          .defender( Monster::GOBLIN, 10, 20 )
                          .defenderCommander( caster( { Spell::CHAIN_LIGHTNING } ) )
                          .build();
        EXPECT_TRUE( battle->arena().GetTargetsForSpells( battle->defenderCommander(), Spell( Spell::CHAIN_LIGHTNING ), 50, nullptr ).empty() );
        // Asks the chain builder directly as well, so the empty answer is checked both there and
        // through the general lookup.
        EXPECT_TRUE( battle->arena().TargetsForChainLightning( battle->defenderCommander(), 50 ).empty() );

        const CastTrace before = trace( *battle );
        Battle::Command command = spellCommand( Spell::CHAIN_LIGHTNING, 50 );
        battle->arena().ApplyAction( command );
        expectPaid( *battle, before, Spell::CHAIN_LIGHTNING, "chain lightning at an empty cell" );
        EXPECT_EQ( battle->attacker( 0 ).GetCount(), 10U );
        EXPECT_EQ( battle->defender( 0 ).GetCount(), 10U );
    }
}

TEST( BattleArenaSpells, ASecondCastInARoundIsRefusedEvenAfterAFailedFirst )
{
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::PEASANT, 10, 34 )
                      .defender( Monster::GOBLIN, 10, 20 )
                      .defenderCommander( caster( { Spell::CHAIN_LIGHTNING, Spell::LIGHTNING_BOLT } ) )
                      .build();
    Battle::Command failed = spellCommand( Spell::CHAIN_LIGHTNING, 50 );
    battle->arena().ApplyAction( failed );
    // Taken after the failed cast, this is the baseline: the second command must leave points and
    // record exactly as they are here.
    const CastTrace afterFirst = trace( *battle );
    ASSERT_TRUE( afterFirst.marked );

    // Aimed at a living enemy with a spell the commander knows, so a cast that slipped through
    // would show in the points, the record or the peasants' count.
    Battle::Command second = spellCommand( Spell::LIGHTNING_BOLT, 34 );
    battle->arena().ApplyAction( second );
    const CastTrace afterSecond = trace( *battle );
    EXPECT_EQ( afterSecond.spellPoints, afterFirst.spellPoints );
    EXPECT_EQ( afterSecond.recorded, afterFirst.recorded );
    EXPECT_EQ( battle->attacker( 0 ).GetCount(), 10U );
}

TEST( BattleArenaSpells, EarthquakeRangesByPower )
{
    const int32_t walls[] = { 8, 29, 73, 96 };
    // Bounds on how much one wall cell may lose in a single cast at the given power. If a wall
    // goes from 3 to 2 it lost 1, which is the most allowed at power 1 and the least allowed at
    // power 10.
    struct Case
    {
        int power;
        int lowest;
        int highest;
    };
    const Case cases[] = { { 1, 0, 1 }, { 10, 1, 3 } };
    for ( const Case & c : cases ) {
        bool sawLowest = false;
        // Twelve seeds with four walls give 48 losses for each power. The lowest loss has to occur
        // among them; the highest is only a ceiling and need not be reached.
        for ( uint32_t seed = 1; seed <= 12; ++seed ) {
            auto battle = kit::BattleBuilder()
                              .attacker( Monster::PEASANT, 10 )
                              .defender( Monster::GOBLIN, 10 )
                              .defenderCommander( caster( { Spell::EARTHQUAKE }, c.power ) )
                              .siege( {} )
                              .seed( seed )
                              .build();
            std::vector<int> before;
            for ( const int32_t wall : walls ) {
                before.push_back( battle->board().cellAt( wall )->GetObject() );
                // A wall already at 0 could lose nothing, which would make the lower bound
                // meaningless.
                ASSERT_GT( before.back(), 0 ) << wall;
            }
            Battle::Command command = spellCommand( Spell::EARTHQUAKE, -1 );
            battle->arena().ApplyAction( command );
            // Needed because at power 1 a loss of 0 is allowed, so a command that was refused
            // would otherwise pass the range checks unnoticed.
            ASSERT_TRUE( battle->defenderCommander()->Modes( HeroBase::SPELL_CAST_THIS_ROUND ) );
            for ( size_t i = 0; i < std::size( walls ); ++i ) {
                const int after = battle->board().cellAt( walls[i] )->GetObject();
                const int lost = before[i] - after;
                EXPECT_GE( after, 0 );
                EXPECT_GE( lost, std::min( c.lowest, before[i] ) ) << "power " << c.power << " wall " << walls[i];
                EXPECT_LE( lost, c.highest ) << "power " << c.power << " wall " << walls[i];
                sawLowest = sawLowest || lost == c.lowest;
            }
        }
        EXPECT_TRUE( sawLowest ) << "power " << c.power;
    }
}

TEST( BattleArenaSpells, MirrorImageTakesTheNearestLowestCellAndRefusesBadTargets )
{
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::PEASANT, 10, 34 )
                      .defender( Monster::GOBLIN, 10, 50 )
                      .defenderCommander( caster( { Spell::MIRROR_IMAGE } ) )
                      .build();
    Battle::Arena & arena = battle->arena();
    Battle::Unit & goblins = battle->defender( 0 );

    {
        // An enemy unit refuses the image; the cast still costs.
        const CastTrace before = trace( *battle );
        Battle::Command command = spellCommand( Spell::MIRROR_IMAGE, 34 );
        arena.ApplyAction( command );
        expectPaid( *battle, before, Spell::MIRROR_IMAGE, "image of an enemy" );
        EXPECT_EQ( arena.GetForce1().size(), 1U );
        EXPECT_EQ( arena.GetForce2().size(), 1U );
        EXPECT_EQ( battle->attacker( 0 ).GetMirror(), nullptr );
    }

    // Clears the mark left by the refused image; without this the arena would turn down the next
    // command as a second cast in the round.
    battle->defenderCommander()->ResetModes( HeroBase::SPELL_CAST_THIS_ROUND );
    Battle::Command first = spellCommand( Spell::MIRROR_IMAGE, 50 );
    arena.ApplyAction( first );
    ASSERT_EQ( arena.GetForce2().size(), 2U );
    Battle::Unit * image = goblins.GetMirror();
    ASSERT_NE( image, nullptr );
    // Looks for the lowest neighbour of 50 that could still take an image, leaving out the cell
    // the image now holds. The image must lie below it. If it stood on 49 while 39 was still
    // valid, expected would be 39 and the check would fail. A value of -1 means no other neighbour
    // qualifies.
    int32_t expected = -1;
    for ( const int32_t cell : Battle::Board::GetAroundIndexes( 50, -1 ) ) {
        if ( cell != image->GetHeadIndex() && Battle::Board::isValidMirrorImageIndex( cell, &goblins ) && ( expected < 0 || cell < expected ) ) {
            expected = cell;
        }
    }
    EXPECT_TRUE( expected < 0 || image->GetHeadIndex() < expected ) << image->GetHeadIndex();
    EXPECT_EQ( Battle::Board::GetDistance( 50, image->GetHeadIndex() ), 1U );
    EXPECT_EQ( arena.GetTroopBoard( image->GetHeadIndex() ), image );

    {
        // A unit with an image refuses another, which would orphan the first.
        battle->defenderCommander()->ResetModes( HeroBase::SPELL_CAST_THIS_ROUND );
        // Taken after the mark is cleared, as expectPaid requires.
        const CastTrace before = trace( *battle );
        Battle::Command again = spellCommand( Spell::MIRROR_IMAGE, 50 );
        arena.ApplyAction( again );
        expectPaid( *battle, before, Spell::MIRROR_IMAGE, "second image" );
        EXPECT_EQ( arena.GetForce2().size(), 2U );
        EXPECT_EQ( goblins.GetMirror(), image );
    }
}

TEST( BattleArenaSpells, MirrorImageWithoutRoomFails )
{
    // The attacker waits on the corner cell 0, more than four cells from 50, so the rocks laid
    // below do not land on its cell.
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::PEASANT, 10, 0 )
                      .defender( Monster::GOBLIN, 10, 50 )
                      .defenderCommander( caster( { Spell::MIRROR_IMAGE } ) )
                      .build();
    // Rocks on every cell within reach of an image.
    for ( const int32_t cell : Battle::Board::GetDistanceIndexes( 50, 4 ) ) {
        battle->board().cellAt( cell )->SetObject( 0x40 );
    }
    // The rocks must be in place before the command runs, since the search for a free cell happens
    // during the cast.
    const CastTrace before = trace( *battle );
    Battle::Command command = spellCommand( Spell::MIRROR_IMAGE, 50 );
    battle->arena().ApplyAction( command );
    expectPaid( *battle, before, Spell::MIRROR_IMAGE, "no room" );
    EXPECT_EQ( battle->arena().GetForce2().size(), 1U );
    EXPECT_EQ( battle->defender( 0 ).GetMirror(), nullptr );
}

TEST( BattleArenaSpells, TeleportOnlyToACellTheUnitMayTake )
{
    struct Case
    {
        const char * label;
        int32_t destination;
        bool moves;
    };
    // Cells run from 0 to 98, so -5 and 99 miss the board at either end, with 99 the very first
    // index past it. Cells 60 and 34 are on the board but blocked, one by an object and the other
    // by a unit.
    const int32_t rock = 60;
    const int32_t occupied = 34;
    const Case cases[] = {
        { "below the board", -5, false }, { "past the board", 99, false }, { "a rock", rock, false }, { "another unit", occupied, false }, { "a free cell", 58, true },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder()
                          .attacker( Monster::PEASANT, 10, occupied )
                          .defender( Monster::GOBLIN, 10, 50 )
                          .defenderCommander( caster( { Spell::TELEPORT } ) )
                          .build();
        battle->board().cellAt( rock )->SetObject( 0x40 );
        Battle::Unit & goblins = battle->defender( 0 );
        const CastTrace before = trace( *battle );
        // Cell 50 names the unit to move and the next argument where it should go.
        Battle::Command command( Battle::CommandType::SPELLCAST, Spell::TELEPORT, 50, c.destination, -1 );
        battle->arena().ApplyAction( command );
        // Holds for the refused destinations too: the price does not depend on whether the unit
        // moved.
        expectPaid( *battle, before, Spell::TELEPORT, c.label );

        // After a refusal the goblins must still be on 50. Unit and board are checked separately,
        // because a half-finished move could change one and not the other.
        const int32_t expected = c.moves ? c.destination : 50;
        EXPECT_EQ( goblins.GetHeadIndex(), expected ) << c.label;
        EXPECT_EQ( battle->arena().GetTroopBoard( expected ), &goblins ) << c.label;
        EXPECT_EQ( battle->arena().GetTroopBoard( occupied ), &battle->attacker( 0 ) ) << c.label;
        if ( c.moves ) {
            EXPECT_EQ( battle->arena().GetTroopBoard( 50 ), nullptr ) << c.label;
        }
        EXPECT_TRUE( kit::checkBattleInvariants( battle->arena() ).empty() ) << c.label;
    }
}

namespace {
    // A battle screen that notes the summons it is asked to show, and whose player casts
    // the summons it is given with the defender's units.
    class SummonScreen : public Battle::Interface
    {
    public:
        // Keeps references, so the test's log and summons must outlive the screen, and the test
        // sees changes to them at once.
        SummonScreen( std::vector<std::string> & log, std::vector<int> & summons ) : _log( log ), _summons( summons ) {}

        void RedrawActionSpellCastStatus( const Spell & spell, int32_t /* cell */, const std::string & /* caster */,
                                          const Battle::TargetsInfo & /* targets */ ) override
        {
            _log.push_back( "status " + std::to_string( spell.GetID() ) );
        }
        void RedrawActionSummonElementalSpell( Battle::Unit & unit ) override { _log.push_back( "summon " + std::to_string( unit.GetID() ) ); }
        // Queues the cast ahead of END_TURN so that it is carried out while the unit still has the
        // turn. Removing the summon from the list keeps later calls from casting it again; with an
        // empty list the unit simply ends its turn.
        void HumanTurn( const Battle::Unit & unit, Battle::Actions & actions ) override
        {
            if ( unit.GetColor() == Color::RED && !_summons.empty() ) {
                actions.push_back( spellCommand( _summons.front(), -1 ) );
                _summons.erase( _summons.begin() );
            }
            actions.emplace_back( Battle::CommandType::END_TURN, static_cast<int32_t>( unit.GetUID() ), -1, -1, -1 );
        }

    private:
        std::vector<std::string> & _log;
        std::vector<int> & _summons;
    };
} // namespace

TEST( BattleArenaSpells, ASummonShowsOnlyAnElementalItMade )
{
    std::vector<std::string> log;
    std::vector<int> summons{ Spell::SUMMON_EARTH_ELEMENTAL };
    // The maker captures log and summons by reference and is stored globally, so it must not stay
    // in place after this test.
    Battle::Interface::SetMaker( [&log, &summons]( Battle::Arena &, int32_t ) { return std::make_unique<SummonScreen>( log, summons ); } );

    kit::HeroStub attacker;
    kit::HeroStub defender;
    attacker.color = Color::BLUE;
    defender.color = Color::RED;
    // Faster than everything of the defender, so the defender acts last in the round.
    attacker.army.JoinTroop( Monster( Monster::WOLF ), 5, false );
    defender.army.JoinTroop( Monster( Monster::GOBLIN ), 5, false );
    defender.setPrimary( 0, 0, 2, 10 );
    defender.SpellBookActivate();
    defender.spellBook.Append( Spell( Spell::SUMMON_EARTH_ELEMENTAL ) );
    defender.spellBook.Append( Spell( Spell::SUMMON_FIRE_ELEMENTAL ) );
    defender.spellPoints = 100;

    Rand::DeterministicRandomGenerator generator( 3 );
    {
        Battle::Arena arena( attacker.army, defender.army, -1, true, generator );
        // Cleared as soon as the arena has its screen, so no later arena calls a maker whose
        // captured variables are gone.
        Battle::Interface::SetMaker( {} );
        ASSERT_NE( Battle::Arena::GetInterface(), nullptr );

        arena.Turns();
        ASSERT_EQ( arena.GetForce2().size(), 2U );
        // The order matters: the cast is announced first and the new unit is shown after it. The
        // 44 is what the earth summon returns from GetID.
        EXPECT_EQ( log, ( std::vector<std::string>{ "status 44", "summon " + std::to_string( Monster::EARTH_ELEMENTAL ) } ) );

        // A second kind of elemental is not made, so the screen has nothing to show; the cast still costs.
        log.clear();
        defender.ResetModes( HeroBase::SPELL_CAST_THIS_ROUND );
        const uint32_t points = defender.GetSpellPoints();
        // The command is meant for the side whose turn it is, so it can be judged only while red
        // is current. The other branch fails outright, so a changed turn order cannot quietly skip
        // these checks.
        if ( arena.GetCurrentColor() == Color::RED ) {
            Battle::Command fire = spellCommand( Spell::SUMMON_FIRE_ELEMENTAL, -1 );
            arena.ApplyAction( fire );
            EXPECT_EQ( arena.GetForce2().size(), 2U );
            EXPECT_TRUE( log.empty() );
            EXPECT_TRUE( defender.Modes( HeroBase::SPELL_CAST_THIS_ROUND ) );
            EXPECT_LT( defender.GetSpellPoints(), points );
        }
        else {
            ADD_FAILURE() << "the round did not end with the defender acting";
        }
    }
}
