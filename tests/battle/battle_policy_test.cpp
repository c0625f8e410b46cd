// Whole battles through the arena's round loop, both sides played by the kit policy: they
// end with a result well before the round cap, keep the battle's invariants at every unit
// turn, and replay exactly from the same seed and the recorded batches.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle_arena.h"
#include "battle_army.h"
#include "battle_board.h"
#include "battle_command.h"
#include "battle_troop.h"
#include "castle.h"
#include "heroes_base.h"
#include "kit_battle.h"
#include "kit_battle_digest.h"
#include "kit_battle_policy.h"
#include "monster.h"
#include "players.h"
#include "spell.h"

namespace {
    // Far below the arena's cap of 100: a battle of two sides that seek each other out ends quickly.
    constexpr uint32_t fieldRoundLimit = 30;

    // Passes the policy's batches on and checks the battle's invariants at every unit turn,
    // that is after every batch before it.
    class CheckingOpponent : public AI::Base
    {
    public:
        // Holds a reference, not a copy, so the wrapped opponent must outlive this one. The tests
        // declare it first, and locals are destroyed in reverse order.
        explicit CheckingOpponent( AI::Base & inner ) : _inner( inner ) {}

        // The check runs before the inner opponent picks its batch, so what it sees is the outcome
        // of all earlier batches. The batch chosen here is seen at the next unit turn; the
        // battle's last batch has no next turn, which is why the tests call check once more after
        // the fight.
        void BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) override
        {
            // A tower's shot since the last board reset may have left a dead unit on its cells.
            check( arena, false );
            _inner.BattleTurn( arena, unit, actions );
        }
        void resetPathfinder() override {}

        // After the battle the last batch's board reset has laid out every dead unit.
        void check( const Battle::Arena & arena, const bool boardReset = true )
        {
            // Noted before the check, which is given the gains by unit UID; the other way round it
            // would judge this turn's board by the gains of the turn before.
            _gained.note( arena );
            for ( const std::string & error : kit::checkBattleInvariants( arena, boardReset, _gained.byUid() ) ) {
                // Errors are gathered instead of asserted, so the battle plays on to its end and
                // the test can print the full list, with the round of each, beside the final
                // board.
                errors.push_back( "round " + std::to_string( arena.GetCurrentTurn() ) + ": " + error );
            }
        }

        std::vector<std::string> errors;

    private:
        AI::Base & _inner;
        // Kept from one turn to the next, so one CheckingOpponent serves one battle; the tests
        // make a new one for each.
        kit::GainedCreatures _gained;
    };

    // The commanders the battle made play on the computer's side, so that every unit turn goes to the opponent.
    void computerControlled( kit::TestBattle & battle )
    {
        // Either side may have no commander here, which shows as a null pointer and is passed
        // over. Called after build and before the first round, since the control decides who is
        // asked for a unit's turn.
        for ( kit::HeroStub * commander : { battle.attackerCommander(), battle.defenderCommander() } ) {
            if ( commander != nullptr ) {
                commander->control = CONTROL_AI;
            }
        }
    }

    // Rounds until the battle is decided; the rounds played.
    uint32_t fight( Battle::Arena & arena )
    {
        // The loop has no limit of its own and relies on the arena deciding the battle, at the
        // latest at its round cap. A battle that is already decided plays no round at all.
        while ( arena.BattleValid() ) {
            arena.Turns();
        }
        return arena.GetCurrentTurn();
    }

    // Knowledge 10 stands for a pool of 100 spell points, the figure the casting test measures the
    // spending against. The siege test passes an empty list to get commanders who have nothing to
    // cast.
    kit::CommanderSpec spellCaster( std::vector<int> spells )
    {
        kit::CommanderSpec spec;
        spec.attack = 2;
        spec.defense = 2;
        spec.power = 3;
        spec.knowledge = 10;
        spec.spells = std::move( spells );
        return spec;
    }

    // Shooters, flyers, wide walkers and slow walkers on both sides, with commanders casting.
    kit::BattleBuilder mixedField( const uint32_t seed )
    {
        // A new builder is made on each call, so two calls with the same seed describe the same
        // battle. The replay test depends on that: it builds its second battle from a second call.
        kit::BattleBuilder builder;
        builder.seed( seed )
            .attacker( Monster::ARCHER, 20 )
            .attacker( Monster::GRIFFIN, 8 )
            .attacker( Monster::CAVALRY, 5 )
            .attacker( Monster::PEASANT, 60 )
            .defender( Monster::ORC, 25 )
            .defender( Monster::WOLF, 10 )
            .defender( Monster::OGRE, 6 )
            .defender( Monster::GOBLIN, 40 )
            .attackerCommander( spellCaster( { Spell::LIGHTNING_BOLT, Spell::BLESS } ) )
            .defenderCommander( spellCaster( { Spell::MASS_HASTE, Spell::SLOW } ) );
        return builder;
    }
} // namespace

TEST( BattlePolicy, FieldBattlesOfTwoPolicySidesEndWellBeforeTheCapWithTheInvariantsHeld )
{
    struct Case
    {
        const char * name;
        // The table holds builders, not battles, so that one battle at a time exists, built inside
        // the loop and gone before the next case starts.
        kit::BattleBuilder builder;
        // Sides without a commander take the control of their colour's player, which a test
        // does not set up: these get two computer-played commanders.
        bool computerCommanders;
    };
    // The first case brings its own commanders, so it passes false; the other four have none and
    // ask for the two computer-played ones.
    const std::vector<Case> cases{
        { "mixed armies with casting commanders", mixedField( 7 ), false },
        { "walkers only, no commanders",
          kit::BattleBuilder()
              .seed( 3 )
              .attacker( Monster::PIKEMAN, 30 )
              .attacker( Monster::CAVALRY, 4 )
              .defender( Monster::DWARF, 20 )
              .defender( Monster::UNICORN, 3 ),
          true },
        { "shooters against shooters",
          kit::BattleBuilder()
              .seed( 11 )
              .attacker( Monster::ARCHER, 15 )
              .attacker( Monster::ELF, 10 )
              .defender( Monster::ORC, 20 )
              .defender( Monster::CENTAUR, 12 ),
          true },
        { "one slow stack against flyers, grouped",
          kit::BattleBuilder()
              .seed( 5 )
              .attacker( Monster::ZOMBIE, 50 )
              .defender( Monster::PHOENIX, 1 )
              .defender( Monster::GARGOYLE, 10 )
              .defenderGrouped(),
          true },
        { "a huge stack against one creature",
          kit::BattleBuilder().seed( 9 ).attacker( Monster::PEASANT, 500 ).defender( Monster::BLACK_DRAGON, 1 ), true },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        // Declared ahead of the builder and the battle so that the commanders are destroyed after
        // the battle that uses them.
        kit::ComputerCommanders commanders;
        // A copy, because the cases are const and adding commanders changes the builder.
        kit::BattleBuilder builder = c.builder;
        if ( c.computerCommanders ) {
            builder.attackerCommander( commanders.attacker ).defenderCommander( commanders.defender );
        }
        auto battle = builder.build();
        computerControlled( *battle );

        // The chain runs from the arena to checking, then recording, then the policy, and the
        // batch comes back the same way. Since each link refers to the one before it, the order of
        // declaration matters: the installed opponent is taken out first, and the battle is
        // destroyed last.
        kit::PolicyOpponent policy;
        kit::RecordingOpponent recording( policy );
        CheckingOpponent checking( recording );
        kit::ScopedBattleOpponent installed( checking );

        const uint32_t rounds = fight( battle->arena() );
        // The last batch is followed by no unit turn, so its outcome is checked here, with
        // boardReset left at true.
        checking.check( battle->arena() );

        EXPECT_LT( rounds, fieldRoundLimit );
        const Battle::Result & result = battle->arena().GetResult();
        // The two results are joined bit by bit: zero would mean that neither side got a result
        // although the loop has ended.
        EXPECT_NE( result.army1 | result.army2, 0u );
        // Either flag on the attacker's side is read as the mark of a battle stopped by the cap,
        // so a battle must be won on the field to pass.
        EXPECT_EQ( result.army1 & ( Battle::RESULT_RETREAT | Battle::RESULT_SURRENDER ), 0u ) << "the round cap ended the battle";
        EXPECT_TRUE( checking.errors.empty() ) << ::testing::PrintToString( checking.errors ) << kit::printBoard( battle->arena() );

        // Every batch ends the unit's turn, so the arena never has to.
        ASSERT_FALSE( recording.batches().empty() );
        for ( const kit::RecordedBatch & batch : recording.batches() ) {
            // Fatal on purpose: back() on an empty batch would be undefined.
            ASSERT_FALSE( batch.commands.empty() );
            const Battle::Command & last = batch.commands.back();
            EXPECT_EQ( last.GetType(), Battle::CommandType::END_TURN );
            // Compares the whole parameter list, so the end of turn must carry exactly one value,
            // the UID of the unit the batch was recorded for.
            EXPECT_EQ( last.GetParameters(), std::vector<int32_t>{ static_cast<int32_t>( batch.uid ) } );
        }
    }
}

// Plays a single round with one stack a side and compares the commands of the unit's first batch,
// in order, with the expected ones.
TEST( BattlePolicy, UnitsStrikeWhatTheyReachAndOtherwiseCloseIn )
{
    using Battle::CommandType;
    struct Case
    {
        const char * name;
        int monster;
        // Cells count along rows of 11, so 55 to 65 are one row. 56 and 60 are four cells apart,
        // 59 and 60 are neighbours, and 55 and 65 are the two ends of the row.
        int32_t head;
        int32_t enemyHead;
        std::vector<CommandType> batch;
    };
    const Case cases[] = {
        { "a walker in reach moves next to the enemy and strikes",
          Monster::CAVALRY,
          56,
          60,
          { CommandType::MOVE, CommandType::ATTACK, CommandType::END_TURN } },
        { "a slow walker out of reach only closes in", Monster::ZOMBIE, 55, 65, { CommandType::MOVE, CommandType::END_TURN } },
        { "a neighbour is struck where it stands", Monster::PEASANT, 59, 60, { CommandType::ATTACK, CommandType::END_TURN } },
        { "a shooter shoots from where it stands", Monster::ORC, 55, 65, { CommandType::ATTACK, CommandType::END_TURN } },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::ComputerCommanders commanders;
        // Archers only shoot or strike: the unit under test finds its enemy where it was put.
        auto battle = kit::BattleBuilder()
                          .attacker( c.monster, 40, c.head )
                          .defender( Monster::ARCHER, 5, c.enemyHead )
                          .attackerCommander( commanders.attacker )
                          .defenderCommander( commanders.defender )
                          .build();
        Battle::Unit & unit = battle->attacker( 0 );
        const Battle::Unit & enemy = battle->defender( 0 );
        // Taken before the round, because unit is a reference to the live stack and its head index
        // changes as soon as it moves.
        const uint32_t distance = Battle::Board::GetDistance( unit.GetHeadIndex(), enemy.GetHeadIndex() );

        kit::PolicyOpponent policy;
        kit::RecordingOpponent recording( policy );
        kit::ScopedBattleOpponent installed( recording );
        battle->arena().Turns();

        std::vector<CommandType> types;
        for ( const kit::RecordedBatch & batch : recording.batches() ) {
            if ( batch.uid == unit.GetUID() ) {
                for ( const Battle::Command & command : batch.commands ) {
                    types.push_back( command.GetType() );
                }
                // Stops at the unit's first batch: the enemy's batches are skipped, and a second
                // turn of the same unit in the round would otherwise add its commands to the list.
                break;
            }
        }
        EXPECT_EQ( types, c.batch );
        // The distance has to shrink strictly, so a move sideways that keeps the same distance
        // fails.
        if ( c.batch.front() == CommandType::MOVE ) {
            EXPECT_LT( Battle::Board::GetDistance( unit.GetHeadIndex(), enemy.GetHeadIndex() ), distance );
        }
        // Picks out the batches holding an attack: three commands are move, attack and end of
        // turn, and two commands count when the first is the attack. The zombie's move and end of
        // turn match neither, so no losses are expected there.
        if ( c.batch.size() == 3 || c.batch.front() == CommandType::ATTACK ) {
            EXPECT_GT( enemy.GetDead(), 0u );
        }
    }
}

// Cells 22 and 23 are neighbours in row 2, while the enemy stands far off in cell 65. The nearest
// unit is therefore one of the berserk unit's own side.
TEST( BattlePolicy, BerserkUnitStrikesTheNearestUnitOfEitherSide )
{
    kit::ComputerCommanders commanders;
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::PIKEMAN, 10, 22 )
                      .attacker( Monster::PEASANT, 10, 23 )
                      .defender( Monster::PEASANT, 10, 65 )
                      .attackerCommander( commanders.attacker )
                      .defenderCommander( commanders.defender )
                      .build();
    Battle::Unit & berserk = battle->attacker( 0 );
    const Battle::Unit & neighbour = battle->attacker( 1 );
    // Set before the round starts, so that the unit's first decision already sees it.
    berserk.SetModes( Battle::SPELL_BERSERKER );

    kit::PolicyOpponent policy;
    kit::RecordingOpponent recording( policy );
    kit::ScopedBattleOpponent installed( recording );
    battle->arena().Turns();

    ASSERT_FALSE( recording.batches().empty() );
    const kit::RecordedBatch & first = recording.batches().front();
    // The pikemen must be the first to act in the round; this is asserted because the rest of the
    // test looks at the first batch alone.
    ASSERT_EQ( first.uid, berserk.GetUID() );
    // Two commands mean attack and end of turn: the target is adjacent, so no move may come before
    // the strike.
    ASSERT_EQ( first.commands.size(), 2u );
    EXPECT_EQ( first.commands.front().GetType(), Battle::CommandType::ATTACK );
    EXPECT_GT( neighbour.GetDead(), 0u );
}

TEST( BattlePolicy, CommandersCastOneSpellARoundAtTargetsTheArenaAccepts )
{
    auto battle = mixedField( 7 ).build();
    computerControlled( *battle );
    kit::PolicyOpponent policy;
    kit::RecordingOpponent recording( policy );
    kit::ScopedBattleOpponent installed( recording );

    battle->arena().Turns();

    // One spell per side in the first round, each paid for; the rest of the round strikes and moves.
    size_t casts = 0;
    for ( const kit::RecordedBatch & batch : recording.batches() ) {
        for ( const Battle::Command & command : batch.commands ) {
            // Adds one for each spell command, whichever side gave it; with one spell allowed per
            // side the sum is 2.
            casts += command.GetType() == Battle::CommandType::SPELLCAST ? 1 : 0;
        }
    }
    EXPECT_EQ( casts, 2u );
    // The count above is of commands given, this one of the spells the arena lists as used. Both
    // being 2 shows that no command was turned down.
    EXPECT_EQ( battle->arena().GetUsageSpells().size(), 2u );
    // Each pool starts at 100, ten points for each of the 10 knowledge, so anything below that
    // means the spell was paid for.
    EXPECT_LT( battle->attackerCommander()->GetSpellPoints(), 100u );
    EXPECT_LT( battle->defenderCommander()->GetSpellPoints(), 100u );
}

TEST( BattlePolicy, RecordedBattleReplaysToTheSameEnd )
{
    std::vector<kit::RecordedBatch> record;
    uint32_t original = 0;
    uint32_t originalRounds = 0;
    {
        // The first battle lives in its own scope, so that it and its installed opponent are gone
        // before the second battle is built.
        auto battle = mixedField( 21 ).build();
        computerControlled( *battle );
        kit::PolicyOpponent policy;
        kit::RecordingOpponent recording( policy );
        kit::ScopedBattleOpponent installed( recording );
        originalRounds = fight( battle->arena() );
        original = kit::battleDigest( battle->arena() );
        // Copied out, as the recording opponent ends with this scope.
        record = recording.batches();
    }
    // An empty record would leave the replay nothing to follow and make the comparison below
    // worthless.
    ASSERT_FALSE( record.empty() );

    auto battle = mixedField( 21 ).build();
    computerControlled( *battle );
    kit::ReplayOpponent replay( record );
    kit::ScopedBattleOpponent installed( replay );
    EXPECT_EQ( fight( battle->arena() ), originalRounds );

    EXPECT_EQ( kit::battleDigest( battle->arena() ), original );
    EXPECT_TRUE( replay.errors().empty() ) << ::testing::PrintToString( replay.errors() );
    // Together with the empty error list this shows that the record was used up exactly: no turn
    // beyond it and no batch left over.
    EXPECT_EQ( replay.remaining(), 0u );
}

// Calls the replay opponent directly and never starts a round, so the order of the turns is the
// test's own choice.
TEST( BattlePolicy, ReplayListsTurnsThatDoNotMatchTheRecord )
{
    auto battle = kit::BattleBuilder().attacker( Monster::PEASANT, 10 ).defender( Monster::PEASANT, 10 ).build();
    Battle::Arena & arena = battle->arena();
    const Battle::Unit & attacker = battle->attacker( 0 );
    const Battle::Unit & defender = battle->defender( 0 );
    const int32_t attackerUid = static_cast<int32_t>( attacker.GetUID() );

    kit::RecordedBatch batch;
    batch.uid = attacker.GetUID();
    // A SKIP rather than an end of turn, so that a replayed batch can be told from the answer
    // given on a mismatch.
    batch.commands.emplace_back( Battle::CommandType::SKIP, attackerUid, 1, -1, -1 );
    kit::ReplayOpponent replay( { batch } );

    // Another unit than recorded, then past the end: each answered with its own end of turn.
    for ( const Battle::Unit * unit : { &defender, &attacker } ) {
        // New for each call, so the size of 1 counts the answer to this turn alone.
        Battle::Actions actions;
        replay.BattleTurn( arena, *unit, actions );
        ASSERT_EQ( actions.size(), 1u );
        EXPECT_EQ( actions.front().GetType(), Battle::CommandType::END_TURN );
        EXPECT_EQ( actions.front().GetParameters(), std::vector<int32_t>{ static_cast<int32_t>( unit->GetUID() ) } );
    }
    // The first error is the wrong unit, the second the turn after the end of the record. The
    // mismatched batch is used up all the same: had it stayed, the second call, made for the very
    // unit it was recorded for, would have replayed the SKIP.
    EXPECT_EQ( replay.errors().size(), 2u );
    EXPECT_EQ( replay.remaining(), 0u );
}

TEST( BattlePolicy, SiegeOfTwoPolicySidesEnds )
{
    struct Case
    {
        const char * name;
        // Building bits added to the castle; 0 leaves it without moat or turrets.
        uint32_t buildings;
    };
    const Case cases[] = {
        { "bare castle", 0 },
        { "moat and both turrets", BUILD_MOAT | BUILD_LEFTTURRET | BUILD_RIGHTTURRET },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::SiegeSpec siege;
        siege.buildings = c.buildings;
        // The attacker's commander brings the catapult that breaches the walls.
        auto battle = kit::BattleBuilder()
                          .seed( 13 )
                          .attacker( Monster::SWORDSMAN, 20 )
                          .attacker( Monster::ARCHER, 15 )
                          .attacker( Monster::GRIFFIN, 6 )
                          .attacker( Monster::OGRE, 8 )
                          .defender( Monster::PIKEMAN, 20 )
                          .defender( Monster::ARCHER, 10 )
                          .attackerCommander( spellCaster( {} ) )
                          .defenderCommander( spellCaster( {} ) )
                          .siege( siege )
                          .build();
        computerControlled( *battle );

        kit::PolicyOpponent policy;
        // No recording link here: this test looks at the result and the invariants, not at the
        // batches.
        CheckingOpponent checking( policy );
        kit::ScopedBattleOpponent installed( checking );

        const uint32_t rounds = fight( battle->arena() );
        checking.check( battle->arena() );

        // The siege is held to the same limit as the field battles, although the walls have to be
        // passed first.
        EXPECT_LT( rounds, fieldRoundLimit );
        const Battle::Result & result = battle->arena().GetResult();
        EXPECT_NE( result.army1 | result.army2, 0u );
        EXPECT_EQ( result.army1 & ( Battle::RESULT_RETREAT | Battle::RESULT_SURRENDER ), 0u ) << "the round cap ended the siege";
        EXPECT_TRUE( checking.errors.empty() ) << ::testing::PrintToString( checking.errors ) << kit::printBoard( battle->arena() );
    }
}
