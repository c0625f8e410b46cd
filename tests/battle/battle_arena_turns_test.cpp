/*
 * Plays battles through the arena with a scripted opponent and checks who is asked to act, in what
 * order, and which state, result and random seed come out. A typical test sets up commanders,
 * registers an opponent, builds a battle and calls Turns() for a round; the arena then asks the
 * opponent for each acting unit's batch of commands, and the test compares the recorded unit ids.
 * The BattleArenaActions tests skip the opponent and hand single commands to ApplyAction. The
 * opponent, the screen maker, the settings and the world are shared by the whole process, so
 * helper objects set them up and undo it when they leave scope. Units are numbered from 1, the
 * attacker's first, and the expected orders depend on that.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ai.h"
#include "army.h"
#include "battle_arena.h"
#include "battle_command.h"
#include "battle_interface.h"
#include "battle_loader.h"
#include "battle_troop.h"
#include "castle.h"
#include "color.h"
#include "heroes_base.h"
#include "kit_battle.h"
#include "kit_battle_digest.h"
#include "kit_battle_policy.h"
#include "kit_battle_screen.h"
#include "kingdom.h"
#include "kit_hero.h"
#include "monster.h"
#include "players.h"
#include "race.h"
#include "resource.h"
#include "rand.h"
#include "settings.h"
#include "spell.h"
#include "world.h"

namespace {
    // The battle opponent for the test's lifetime: records which unit it was asked for and
    // answers through the test's policy (by default, the unit only ends its turn).
    class ScriptedOpponent : public AI::Base
    {
    public:
        using Policy = std::function<void( Battle::Arena &, const Battle::Unit &, Battle::Actions & )>;

        // The global opponent is a plain pointer to this object, so copying is deleted and the
        // object has to live through the Turns() calls that need it.
        explicit ScriptedOpponent( Policy policy = {} ) : _policy( std::move( policy ) ) { AI::SetBattleOpponent( this ); }
        ScriptedOpponent( const ScriptedOpponent & ) = delete;
        ScriptedOpponent & operator=( const ScriptedOpponent & ) = delete;
        // Clears the registration instead of restoring an earlier one. A second opponent created
        // in an inner scope would therefore leave the outer one unregistered, so keep one alive at
        // a time.
        ~ScriptedOpponent() override { AI::SetBattleOpponent( nullptr ); }

        void BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) override
        {
            // Recorded before the policy runs, so a unit counts as asked even when its policy adds
            // no command or kills it. A unit asked again appears again, which is how the tests see
            // waiting, morale and repeated batches.
            asked.push_back( unit.GetUID() );
            if ( _policy ) {
                _policy( arena, unit, actions );
            }
            else {
                AI::Base::BattleTurn( arena, unit, actions );
            }
        }
        // The opponent keeps no path data between turns, so there is nothing to drop.
        void resetPathfinder() override {}

        // Unit ids in the order of asking, added to over several rounds; a test that wants a
        // single round clears it in between.
        std::vector<uint32_t> asked;

    private:
        Policy _policy;
    };

    // An option of the settings switched for the test's lifetime.
    class SettingOption
    {
    public:
        // The old value is read in the initialiser list, before the body switches the option, so
        // the destructor can put back what was there.
        SettingOption( const uint32_t option, const bool on ) : _option( option ), _was( Settings::Get().ExtModes( option ) )
        {
            set( on );
        }
        SettingOption( const SettingOption & ) = delete;
        SettingOption & operator=( const SettingOption & ) = delete;
        ~SettingOption() { set( _was ); }

    private:
        // Const because it changes the global settings and not this object; the constructor and
        // the destructor both go through it.
        void set( const bool on ) const
        {
            if ( on ) {
                Settings::Get().ExtSetModes( _option );
            }
            else {
                Settings::Get().ExtResetModes( _option );
            }
        }

        uint32_t _option;
        bool _was;
    };

    using kit::ComputerCommanders;

    // Both sides led by the commanders, so that the opponent is asked for every unit.
    kit::BattleBuilder ledBy( ComputerCommanders & commanders )
    {
        // The arena hands back the address of the commander given here, as the test of the current
        // side's queries checks, so the commanders must outlive the battle. The tests declare them
        // before the battle for that reason.
        kit::BattleBuilder builder;
        builder.attackerCommander( commanders.attacker ).defenderCommander( commanders.defender );
        return builder;
    }

    // Unit ids are unsigned while command parameters are signed, hence the cast. The other three
    // parameters are filled with -1.
    Battle::Command endTurn( const uint32_t uid )
    {
        return Battle::Command( Battle::CommandType::END_TURN, static_cast<int32_t>( uid ), -1, -1, -1 );
    }
} // namespace

// With equal speeds the sides take turns: the attacker's 1, the defender's 3, then 2 and 4. The
// test also rebuilds the seed by hand to show that it depends on nothing but the batches.
TEST( BattleArenaTurns, EqualSpeedsAlternateFromTheAttacker )
{
    ComputerCommanders commanders;
    ScriptedOpponent opponent;
    // Undead do not roll morale, so nothing but the batches moves the seed.
    auto battle = ledBy( commanders )
                      .attacker( Monster::SKELETON, 5 )
                      .attacker( Monster::SKELETON, 5 )
                      .defender( Monster::SKELETON, 5 )
                      .defender( Monster::SKELETON, 5 )
                      .build();
    Battle::Arena & arena = battle->arena();
    // Taken after the build and before the first round, so the folds below start from the same
    // value as the arena's.
    const uint32_t seed = battle->generator().GetSeed();

    arena.Turns();
    EXPECT_EQ( opponent.asked, ( std::vector<uint32_t>{ 1, 3, 2, 4 } ) );
    EXPECT_EQ( arena.GetCurrentTurn(), 1u );
    EXPECT_TRUE( arena.BattleValid() );

    // Every batch holding only an end of turn still moved the seed.
    uint32_t expected = seed;
    // The folds are chained one batch at a time in the order of asking, each starting from the
    // previous result. Folding the four commands as one batch would not repeat what the arena
    // does.
    for ( const uint32_t uid : opponent.asked ) {
        Battle::Actions batch;
        batch.push_back( endTurn( uid ) );
        expected = Battle::FoldCommandsIntoSeed( expected, batch );
    }
    // Guards the next check: if folding left the seed unchanged, the equality would hold even for
    // an arena that never folded.
    EXPECT_NE( expected, seed );
    EXPECT_EQ( battle->generator().GetSeed(), expected );

    // The defender's last unit acted last, so the attacker is preferred again.
    opponent.asked.clear();
    arena.Turns();
    EXPECT_EQ( opponent.asked, ( std::vector<uint32_t>{ 1, 3, 2, 4 } ) );
}

// The Vampires are faster, so the defender's unit 2 is asked before the attacker's unit 1 although
// the attacker is preferred at equal speed.
TEST( BattleArenaTurns, FasterUnitsFirstAndAutomaticCombatIsNotFolded )
{
    ComputerCommanders commanders;
    ScriptedOpponent opponent( []( Battle::Arena &, const Battle::Unit & unit, Battle::Actions & actions ) {
        // Automatic combat switched twice leaves the colours as they were and the seed alone.
        actions.emplace_back( Battle::CommandType::AUTO_BATTLE, Color::GREEN, -1, -1, -1 );
        // The command is a toggle, so the second one cancels the first. With an odd number the
        // final check on automatic combat would no longer find it off.
        actions.emplace_back( Battle::CommandType::AUTO_BATTLE, Color::GREEN, -1, -1, -1 );
        actions.push_back( endTurn( unit.GetUID() ) );
    } );
    auto battle = ledBy( commanders ).attacker( Monster::ZOMBIE, 5 ).defender( Monster::VAMPIRE, 5 ).build();
    const uint32_t seed = battle->generator().GetSeed();
    battle->arena().Turns();

    EXPECT_EQ( opponent.asked, ( std::vector<uint32_t>{ 2, 1 } ) );
    Battle::Actions first;
    first.push_back( endTurn( 2 ) );
    Battle::Actions second;
    second.push_back( endTurn( 1 ) );
    // The inner fold belongs to unit 2, which acted first. The expected batches hold just the ends
    // of turn, so a match proves that the toggles sent along with them left no trace in the seed.
    EXPECT_EQ( battle->generator().GetSeed(), Battle::FoldCommandsIntoSeed( Battle::FoldCommandsIntoSeed( seed, first ), second ) );
    EXPECT_FALSE( battle->arena().AutoBattleInProgress() );
}

// Both attacking units skip softly when first asked. Without soft waiting that uses up their
// round; with it they come back after the Zombies, in an order set by the second option.
TEST( BattleArenaTurns, WaitingUnitsActAgainOnlyWithSoftWaiting )
{
    struct Case
    {
        bool softWait;
        bool reverseOrder;
        // Full order of asking for one round. In { 2, 1, 3, 1, 2 } the Vampire Lords and the
        // Skeletons wait, the Zombies act, and then the waiting units return with speed 4 before
        // speed 5.
        std::vector<uint32_t> asked;
    };
    // Attacker: Skeletons (speed 4) uid 1, Vampire Lords (speed 5) uid 2; defender: Zombies uid 3.
    const Case cases[] = {
        { false, false, { 2, 1, 3 } },
        // The waiting units again, the slowest first ...
        { true, false, { 2, 1, 3, 1, 2 } },
        // ... or the fastest first.
        { true, true, { 2, 1, 3, 2, 1 } },
    };
    for ( const Case & c : cases ) {
        // Both options are set before the battle is built and restored at the end of the
        // iteration, in reverse order, so one case cannot leak into the next.
        const SettingOption softWait( Settings::BATTLE_SOFT_WAITING, c.softWait );
        const SettingOption reverse( Settings::BATTLE_REVERSE_WAIT_ORDER, c.reverseOrder );
        ComputerCommanders commanders;
        ScriptedOpponent opponent( []( Battle::Arena &, const Battle::Unit & unit, Battle::Actions & actions ) {
            const int32_t uid = static_cast<int32_t>( unit.GetUID() );
            // A waiting unit that is asked again ends its turn instead of skipping once more, so
            // the second visit is a normal one. The Zombies are not blue and end their turn at
            // once.
            if ( unit.GetColor() == Color::BLUE && !unit.Modes( Battle::MODE_WAITING ) ) {
                actions.emplace_back( Battle::CommandType::SKIP, uid, 0, -1, -1 );
            }
            else {
                actions.push_back( endTurn( unit.GetUID() ) );
            }
        } );
        auto battle = ledBy( commanders )
                          .attacker( Monster::SKELETON, 5 )
                          .attacker( Monster::VAMPIRE_LORD, 5 )
                          .defender( Monster::ZOMBIE, 5 )
                          .build();
        battle->arena().Turns();
        EXPECT_EQ( opponent.asked, c.asked ) << c.softWait << c.reverseOrder;
    }
}

// A policy may return batches that never finish the unit's turn. The arena stops asking after a
// batch without effect, or after 16 batches that do have an effect, and ends the turn itself.
TEST( BattleArenaTurns, ATurnThatMakesNoProgressEndsByForce )
{
    struct Case
    {
        const char * name;
        ScriptedOpponent::Policy policy;
        // How often one unit is asked before the arena gives up. Both sides have one unit, so 16
        // here means 32 entries in the opponent's list.
        size_t batches;
    };
    // The first two policies change nothing and are cut off after one batch. The third does change
    // something each time, so it is the limit on the number of batches that stops it.
    const Case cases[] = {
        { "an empty batch", []( Battle::Arena &, const Battle::Unit &, Battle::Actions & ) {}, 1 },
        { "a move to nowhere", []( Battle::Arena &, const Battle::Unit & unit,
                                   Battle::Actions & actions ) { actions.emplace_back( Battle::CommandType::MOVE, static_cast<int32_t>( unit.GetUID() ), -5, -1, -1 ); },
          1 },
        // Each batch changes something but never ends the turn.
        { "automatic combat toggled forever", []( Battle::Arena &, const Battle::Unit &,
                                                  Battle::Actions & actions ) { actions.emplace_back( Battle::CommandType::AUTO_BATTLE, Color::GREEN, -1, -1, -1 ); },
          16 },
    };
    for ( const Case & c : cases ) {
        ComputerCommanders commanders;
        ScriptedOpponent opponent( c.policy );
        auto battle = ledBy( commanders ).attacker( Monster::SKELETON, 5 ).defender( Monster::SKELETON, 5 ).build();
        const uint32_t seed = battle->generator().GetSeed();
        battle->arena().Turns();

        // Each unit was asked the bounded number of times and has moved.
        EXPECT_EQ( opponent.asked.size(), 2 * c.batches ) << c.name;
        EXPECT_TRUE( battle->attacker( 0 ).Modes( Battle::MODE_MOVED ) ) << c.name;
        EXPECT_TRUE( battle->defender( 0 ).Modes( Battle::MODE_MOVED ) ) << c.name;

        // The forced end of turn is applied, not folded.
        uint32_t expected = seed;
        for ( const uint32_t uid : opponent.asked ) {
            Battle::Actions batch;
            // Runs the policy again after the round to rebuild the batches. This works because
            // these policies look at nothing but the unit's id, and because both units are still
            // alive to be found by it.
            c.policy( battle->arena(), *battle->arena().GetTroopUID( uid ), batch );
            expected = Battle::FoldCommandsIntoSeed( expected, batch );
        }
        EXPECT_EQ( battle->generator().GetSeed(), expected ) << c.name;
    }
}

// Neither side does anything but end its turns, so no fighting can decide the battle. It has to
// stop at round 100, with the attacker treated as the side that retreated.
TEST( BattleArenaTurns, SidesThatNeverMeetEndAtTheRoundCap )
{
    ComputerCommanders commanders;
    ScriptedOpponent opponent;
    auto battle = ledBy( commanders ).attacker( Monster::SKELETON, 5 ).defender( Monster::SKELETON, 5 ).build();
    Battle::Arena & arena = battle->arena();
    while ( arena.BattleValid() ) {
        arena.Turns();
        // A fatal check, because it leaves the test: if the cap stopped working, the loop would
        // fail at round 101 instead of running without end.
        ASSERT_LE( arena.GetCurrentTurn(), 100u );
    }
    EXPECT_EQ( arena.GetCurrentTurn(), 100u );
    const Battle::Result & result = arena.GetResult();
    EXPECT_EQ( result.army1, Battle::RESULT_RETREAT | Battle::RESULT_LOSS );
    EXPECT_EQ( result.army2, Battle::RESULT_WINS );
    // The fleeing attacker gives the defender no bonus; the defender stood, so the attacker gets 500.
    EXPECT_EQ( result.exp1, 500u );
    EXPECT_EQ( result.exp2, 0u );
    EXPECT_EQ( result.killed, 0u );
}

// A retreat takes effect within the round: the battle is over as soon as the retreating unit's
// batch has been handled, and units 2 and 4 are not asked.
TEST( BattleArenaTurns, ADefenderRetreatsMidRound )
{
    ComputerCommanders commanders;
    ScriptedOpponent opponent( []( Battle::Arena &, const Battle::Unit & unit, Battle::Actions & actions ) {
        if ( unit.GetColor() == Color::RED ) {
            actions.emplace_back( Battle::CommandType::RETREAT, -1, -1, -1, -1 );
        }
        // The end of turn follows the retreat in the same batch, so the batch still carries a
        // command after the one that decides the battle.
        actions.push_back( endTurn( unit.GetUID() ) );
    } );
    auto battle = ledBy( commanders )
                      .attacker( Monster::SKELETON, 5 )
                      .attacker( Monster::SKELETON, 5 )
                      .defender( Monster::SKELETON, 5 )
                      .defender( Monster::SKELETON, 5 )
                      .build();
    Battle::Arena & arena = battle->arena();
    arena.Turns();

    // The first defender's retreat ends the round before the second attacker acts.
    EXPECT_EQ( opponent.asked, ( std::vector<uint32_t>{ 1, 3 } ) );
    EXPECT_FALSE( arena.BattleValid() );
    const Battle::Result & result = arena.GetResult();
    EXPECT_EQ( result.army2, Battle::RESULT_RETREAT | Battle::RESULT_LOSS );
    EXPECT_EQ( result.army1, Battle::RESULT_WINS );
    // The mirror of the round cap: the defender fled and nobody was killed, so the winning
    // attacker earns nothing, while the attacking commander who stood is worth 500 to the loser.
    EXPECT_EQ( result.exp1, 0u );
    EXPECT_EQ( result.exp2, 500u );
}

// A battle may be asked to be shown and still end up without a screen. The human side must then be
// played by the opponent, or nobody would give its units orders.
TEST( BattleArenaTurns, HumanSidesArePlayedByTheOpponentWhenNotShown )
{
    kit::HeroStub attacker;
    kit::HeroStub defender;
    attacker.color = Color::BLUE;
    defender.color = Color::RED;
    // Just the defender is put under computer control; the attacker keeps the stub's own setting,
    // which makes it the human side.
    defender.control = CONTROL_AI;
    attacker.army.JoinTroop( Monster( Monster::SKELETON ), 5, false );
    defender.army.JoinTroop( Monster( Monster::SKELETON ), 5, false );

    ScriptedOpponent opponent;
    // Asked to be shown where no screen can be made.
    std::optional<kit::UnshownBattles> unshown( std::in_place );
    Rand::DeterministicRandomGenerator generator( 7 );
    // The fourth argument asks for the battle to be shown; the test of the shown battle passes
    // false there for its arena without a screen.
    Battle::Arena arena( attacker.army, defender.army, -1, true, generator );
    unshown.reset();
    EXPECT_EQ( Battle::Arena::GetInterface(), nullptr );
    EXPECT_EQ( Battle::Arena::GetCastle(), nullptr );
    EXPECT_EQ( arena.GetICNCovr(), 0 );

    arena.Turns();
    // The human attacker's unit went to the opponent, not to a screen that does not exist.
    EXPECT_EQ( opponent.asked, ( std::vector<uint32_t>{ 1, 2 } ) );
    // The helper returns a list of broken rules, so comparing with an empty list prints them on
    // failure, together with the board.
    EXPECT_EQ( kit::checkBattleInvariants( arena ), std::vector<std::string>() ) << kit::printBoard( arena );
}

// A unit can die while its own batch is being gathered, and the arena has to notice this at once
// instead of continuing the round with a side that has nobody left.
TEST( BattleArenaTurns, BothSidesWipedOutInOneRound )
{
    ComputerCommanders commanders;
    // Each side's unit is killed outright when it acts, by a blow of its own making.
    ScriptedOpponent opponent( []( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) {
        // The policy receives the unit as const, so it is looked up again through the arena to get
        // one that can be changed. The damage is dealt directly, without a command.
        Battle::Unit * self = arena.GetTroopUID( unit.GetUID() );
        self->ApplyDamage( 1000000 );
        actions.push_back( endTurn( unit.GetUID() ) );
    } );
    auto battle = ledBy( commanders ).attacker( Monster::SKELETON, 5 ).defender( Monster::ZOMBIE, 5 ).build();
    Battle::Arena & arena = battle->arena();
    arena.Turns();
    // The attacker's death ends the round at once: the defender never acted.
    EXPECT_EQ( opponent.asked, ( std::vector<uint32_t>{ 1 } ) );
    EXPECT_EQ( arena.GetResult().army1, Battle::RESULT_LOSS );
    EXPECT_EQ( arena.GetResult().army2, Battle::RESULT_WINS );
    // The count is limited to the creatures that stood there: 1000000 points of damage to 5
    // Skeletons still give 5 killed.
    EXPECT_EQ( arena.GetResult().killed, 5u );
}

// Commands are applied one after another to the same unit, and each step starts from the flags
// left by the one before, so the order of the blocks matters.
TEST( BattleArenaActions, SkipEndMoraleAndAutomaticCombat )
{
    auto battle = kit::BattleBuilder().attacker( Monster::SKELETON, 5, 22 ).defender( Monster::ZOMBIE, 5, 32 ).build();
    Battle::Arena & arena = battle->arena();
    Battle::Unit & unit = battle->attacker( 0 );
    const int32_t uid = static_cast<int32_t>( unit.GetUID() );
    // Takes the command by value, so the calls below can pass temporaries while ApplyAction still
    // gets a named object.
    const auto apply = [&arena]( Battle::Command command ) { arena.ApplyAction( command ); };

    // Two soft skips: the first waits, the second ends the unit's round.
    apply( Battle::Command( Battle::CommandType::SKIP, uid, 0, -1, -1 ) );
    // The mask leaves out modes that do not belong to the round, so the comparison is exact:
    // waiting is set and no other round flag is.
    EXPECT_EQ( unit.GetModes() & Battle::MASK_ROUND_FLAGS, static_cast<uint32_t>( Battle::MODE_WAITING ) );
    apply( Battle::Command( Battle::CommandType::SKIP, uid, 0, -1, -1 ) );
    EXPECT_EQ( unit.GetModes() & Battle::MASK_ROUND_FLAGS,
               static_cast<uint32_t>( Battle::MODE_WAITING | Battle::MODE_HARD_SKIP | Battle::MODE_MOVED ) );

    // Good morale after moving gives the turn back; bad morale only before moving.
    unit.SetModes( Battle::MODE_GOOD_MORALE );
    apply( Battle::Command( Battle::CommandType::MORALE, uid, 1, -1, -1 ) );
    EXPECT_FALSE( unit.Modes( Battle::MODE_MOVED | Battle::MODE_GOOD_MORALE ) );
    // Bad morale can take effect now because the good morale just removed the moved flag. Swapping
    // the two blocks would leave neither with the state it needs.
    unit.SetModes( Battle::MODE_BAD_MORALE );
    apply( Battle::Command( Battle::CommandType::MORALE, uid, 0, -1, -1 ) );
    EXPECT_TRUE( unit.Modes( Battle::MODE_MOVED ) );
    EXPECT_FALSE( unit.Modes( Battle::MODE_BAD_MORALE ) );

    // End of turn on the defender; commands naming nobody change nothing.
    Battle::Unit & zombies = battle->defender( 0 );
    const uint32_t before = zombies.GetModes();
    // The two units have ids 1 and 2, so 0, 99 and -1 name nobody. The attack is the mixed case:
    // an unknown attacker with a target that does exist.
    for ( const int32_t nobody : { 0, 99, -1 } ) {
        apply( Battle::Command( Battle::CommandType::END_TURN, nobody, -1, -1, -1 ) );
        apply( Battle::Command( Battle::CommandType::SKIP, nobody, 1, -1, -1 ) );
        apply( Battle::Command( Battle::CommandType::MORALE, nobody, 1, -1, -1 ) );
        apply( Battle::Command( Battle::CommandType::MOVE, nobody, 33, -1, -1 ) );
        apply( Battle::Command( Battle::CommandType::ATTACK, nobody, uid, -1, -1 ) );
    }
    EXPECT_EQ( zombies.GetModes(), before );
    // The same command with a real id does work, which shows that the ones above were ignored for
    // their ids and not for some other reason.
    apply( endTurn( zombies.GetUID() ) );
    EXPECT_TRUE( zombies.Modes( Battle::MODE_MOVED ) );
    EXPECT_EQ( kit::checkBattleInvariants( arena ), std::vector<std::string>() ) << kit::printBoard( arena );
}

// The Swordsmen start at 22 with the Peasants at 26 in the same row, so three cells lie between
// them and a strike has to wait until they have moved.
TEST( BattleArenaActions, MovesAndStrikes )
{
    auto battle = kit::BattleBuilder().attacker( Monster::SWORDSMAN, 20, 22 ).defender( Monster::PEASANT, 10, 26 ).defender( Monster::PEASANT, 3, 80 ).build();
    Battle::Arena & arena = battle->arena();
    Battle::Unit & swordsmen = battle->attacker( 0 );
    Battle::Unit & peasants = battle->defender( 0 );
    const int32_t uid = static_cast<int32_t>( swordsmen.GetUID() );

    // A melee strike without contact does nothing.
    Battle::Command attack( Battle::CommandType::ATTACK, uid, static_cast<int32_t>( peasants.GetUID() ), -1, -1 );
    arena.ApplyAction( attack );
    EXPECT_EQ( peasants.GetDead(), 0u );

    // Moving next to the target.
    Battle::Command move( Battle::CommandType::MOVE, uid, 25, -1, -1 );
    arena.ApplyAction( move );
    EXPECT_EQ( swordsmen.GetHeadIndex(), 25 );

    // The same parameters as the first strike. The place of the Swordsmen is what differs, at 25
    // instead of 22, so contact is what makes this one count.
    Battle::Command strike( Battle::CommandType::ATTACK, uid, static_cast<int32_t>( peasants.GetUID() ), -1, -1 );
    arena.ApplyAction( strike );
    EXPECT_GT( peasants.GetDead(), 0u );
    EXPECT_EQ( kit::checkBattleInvariants( arena ), std::vector<std::string>() ) << kit::printBoard( arena );
}

// The arena answers questions about the side whose turn it is, so they are asked from inside the
// policy, while a turn is running. The summoning there changes the board at once, not when the
// batch is applied.
TEST( BattleArenaTurns, QueriesAboutTheCurrentSideDuringATurn )
{
    ComputerCommanders commanders;
    commanders.attacker.power = 2;
    std::vector<std::string> messages;
    std::vector<int32_t> elementalCells;

    ScriptedOpponent opponent( [&]( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) {
        // Added before the checks because a failing ASSERT returns from the lambda; the batch is
        // then already complete and the round can go on.
        actions.push_back( endTurn( unit.GetUID() ) );
        if ( unit.GetColor() != Color::BLUE ) {
            return;
        }
        EXPECT_EQ( arena.GetCurrentColor(), Color::BLUE );
        EXPECT_EQ( &arena.GetCurrentForce(), &arena.GetForce1() );
        EXPECT_EQ( arena.GetCurrentCommander(), &commanders.attacker );

        std::string message;
        // The answer itself is not checked here, since it differs between the turns. The message
        // is kept instead: empty when the spell is allowed, otherwise the reason.
        arena.isDisableCastSpell( Spell( Spell::SUMMON_EARTH_ELEMENTAL ), &message );
        messages.push_back( message );
        Battle::Unit * elemental = arena.CreateElemental( Spell( Spell::SUMMON_EARTH_ELEMENTAL ) );
        elementalCells.push_back( elemental != nullptr ? elemental->GetHeadIndex() : -1 );
        // Refused on each of the side's turns, because an earth elemental is already in the battle
        // by then, whether it came in this turn or an earlier one.
        EXPECT_EQ( arena.CreateElemental( Spell( Spell::SUMMON_FIRE_ELEMENTAL ) ), nullptr );
        message.clear();
        EXPECT_TRUE( arena.isDisableCastSpell( Spell( Spell::SUMMON_FIRE_ELEMENTAL ), &message ) );
        EXPECT_EQ( message, "You may only summon one type of elemental per combat." );

        // The pathfinder was calculated for the acting unit: the Skeletons at 44 step next to the Zombies at 48.
        if ( unit.GetID() == Monster::SKELETON ) {
            const Battle::Unit * zombies = arena.GetTroopBoard( 48 );
            ASSERT_NE( zombies, nullptr );
            // From 44 the way to the Zombies at 48 runs along the row, and 47 is the last free
            // cell before them. That is three steps, within the Skeletons' speed of 4.
            const Battle::MoveToUnit move = arena.CalculateMoveToUnit( *zombies );
            EXPECT_EQ( move.cell, 47 );
            EXPECT_EQ( move.cost, arena.CalculateMoveDistance( 47 ) );
            EXPECT_TRUE( arena.hexIsPassable( 47 ) );
            EXPECT_FALSE( arena.hexIsPassable( -1 ) );
            // Cells run from 0 to 98, so 99 is off the board; such a cell gives the largest 16-bit
            // value instead of a real distance.
            EXPECT_EQ( arena.CalculateMoveDistance( 99 ), 65535u );
            // Reachability comes from the board's scan, which the planner runs for its unit.
            Battle::Arena::GetBoard()->SetScanPassability( unit );
            EXPECT_EQ( arena.GetNearestReachableCell( unit, 47 ), 47 );
            // Beyond its speed: the last cell of the way that it reaches.
            const int32_t nearest = arena.GetNearestReachableCell( unit, 54 );
            EXPECT_TRUE( arena.hexIsPassable( nearest ) ) << nearest;
            EXPECT_LE( arena.CalculateMoveDistance( nearest ), 4u ) << nearest;
        }
    } );
    // Skeletons (speed 4) and then Zombies; cells 11 and 22 are taken, so the elementals stand at 33 and no further.
    auto battle = ledBy( commanders )
                      .attacker( Monster::SKELETON, 5, 44 )
                      .attacker( Monster::ZOMBIE, 5, 11 )
                      .attacker( Monster::ZOMBIE, 5, 22 )
                      .defender( Monster::ZOMBIE, 5, 48 )
                      .build();
    battle->arena().Turns();

    // The Skeletons act first and summon to the side's only free cell; every later turn of
    // the side (the Zombies', the elemental's own) finds it taken.
    ASSERT_EQ( messages.size(), 4u );
    EXPECT_EQ( messages[0], "" );
    EXPECT_EQ( elementalCells[0], 33 );
    for ( size_t i = 1; i < messages.size(); ++i ) {
        EXPECT_EQ( messages[i], "There is no open space adjacent to your hero to summon an Elemental to." ) << i;
        EXPECT_EQ( elementalCells[i], -1 ) << i;
    }
    EXPECT_EQ( kit::checkBattleInvariants( battle->arena() ), std::vector<std::string>() ) << kit::printBoard( battle->arena() );
}

// Good morale gives a second turn to a unit that has moved, but not to one that chose to wait. The
// flag is set by hand, so the result does not depend on a roll.
TEST( BattleArenaTurns, GoodMoraleActsTwiceButNotAfterWaiting )
{
    struct Case
    {
        const char * name;
        Battle::CommandType command;
        size_t askedForTheSkeletons;
    };
    const Case cases[] = {
        { "moves", Battle::CommandType::MOVE, 2 },
        { "waits", Battle::CommandType::SKIP, 1 },
    };
    for ( const Case & c : cases ) {
        ComputerCommanders commanders;
        // Makes the gift happen once. Without it the extra turn would set the flag again, and the
        // unit would keep earning further turns.
        int goodMoraleGiven = 0;
        ScriptedOpponent opponent( [&]( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) {
            const int32_t uid = static_cast<int32_t>( unit.GetUID() );
            if ( unit.GetColor() == Color::BLUE && goodMoraleGiven == 0 ) {
                // The morale roll has been made; the test decides it.
                arena.GetTroopUID( unit.GetUID() )->SetModes( Battle::MODE_GOOD_MORALE );
                ++goodMoraleGiven;
                if ( c.command == Battle::CommandType::MOVE ) {
                    // One cell to the right and then the end of the turn. The waiting case sends
                    // its skip alone, so no end of turn hides the effect of waiting.
                    actions.emplace_back( c.command, uid, unit.GetHeadIndex() + 1, -1, -1 );
                    actions.push_back( endTurn( unit.GetUID() ) );
                }
                else {
                    actions.emplace_back( c.command, uid, 0, -1, -1 );
                }
                return;
            }
            actions.push_back( endTurn( unit.GetUID() ) );
        } );
        auto battle = ledBy( commanders ).attacker( Monster::SKELETON, 5 ).defender( Monster::ZOMBIE, 5 ).build();
        battle->arena().Turns();
        // Counts the entries of unit 1 and ignores the Zombies. The count is signed, so the
        // expected number is cast to match.
        EXPECT_EQ( std::count( opponent.asked.begin(), opponent.asked.end(), 1u ), static_cast<long>( c.askedForTheSkeletons ) ) << c.name;
    }
}

TEST( BattleArenaTurns, BadMoraleLosesTheTurnWithoutAsking )
{
    // Living creatures under a commander of the worst morale: some seeds roll bad morale.
    int badMoraleTurns = 0;
    // Whether bad morale strikes depends on the seed, so a single battle proves nothing. Forty
    // seeds are tried and the two checks after the loop demand both outcomes, without fixing how
    // many of each.
    for ( uint32_t seed = 1; seed <= 40; ++seed ) {
        ComputerCommanders commanders;
        commanders.attacker.morale = -3;
        ScriptedOpponent opponent;
        auto battle = ledBy( commanders ).seed( seed ).attacker( Monster::PEASANT, 5 ).defender( Monster::SKELETON, 5 ).build();
        battle->arena().Turns();
        const Battle::Unit & peasants = battle->attacker( 0 );
        EXPECT_TRUE( peasants.Modes( Battle::MODE_MOVED ) ) << seed;
        // A unit missing from the list lost its turn before the opponent was asked. It is still
        // marked as moved, and the bad morale flag has been used up, so it cannot cost another
        // turn.
        if ( std::find( opponent.asked.begin(), opponent.asked.end(), 1u ) == opponent.asked.end() ) {
            ++badMoraleTurns;
            EXPECT_FALSE( peasants.Modes( Battle::MODE_BAD_MORALE ) ) << seed;
        }
    }
    EXPECT_GT( badMoraleTurns, 0 );
    // At least one seed must let the Peasants act; otherwise the loop would also pass if low
    // morale took the turn every time.
    EXPECT_LT( badMoraleTurns, 40 );
}

namespace {
    // A battle screen that records every call and answers the player's turns with an end of turn.
    class RecordingScreen : public Battle::Interface
    {
    public:
        // Keeps a reference to the test's log, so the log has to outlive the screen. The round
        // number says when the player switches automatic combat on; rounds count from 1.
        explicit RecordingScreen( std::vector<std::string> & log, int autoBattleAtRound ) : _log( log ), _autoBattleAtRound( autoBattleAtRound ) {}

        void SetArmiesOrder( const Battle::Units * units ) override
        {
            // The list belongs to the caller and is kept as a pointer, so it can be read just as
            // long as its owner lives.
            order = units;
            _log.push_back( units != nullptr ? "order" : "no order" );
        }
        void fullRedraw() override { _log.push_back( "redraw" ); }
        void RedrawActionNewTurn() override
        {
            ++_round;
            _log.push_back( "round " + std::to_string( _round ) );
        }
        void getPendingActions( Battle::Actions & actions ) override
        {
            // The command is a toggle, so it may go out once: a second call in the same round
            // would switch automatic combat off again.
            if ( _round == _autoBattleAtRound && !_switched ) {
                _switched = true;
                actions.emplace_back( Battle::CommandType::AUTO_BATTLE, Color::BLUE, -1, -1, -1 );
                _log.push_back( "auto battle" );
            }
        }
        void HumanTurn( const Battle::Unit & unit, Battle::Actions & actions ) override
        {
            _log.push_back( "human " + std::to_string( unit.GetUID() ) );
            actions.push_back( endTurn( unit.GetUID() ) );
        }

        const Battle::Units * order{ nullptr };

    private:
        std::vector<std::string> & _log;
        int _autoBattleAtRound;
        int _round{ 0 };
        bool _switched{ false };
    };

    // The recording screen is made for every shown battle while the test runs.
    class RecordingScreenMaker
    {
    public:
        RecordingScreenMaker( std::vector<std::string> & log, const int autoBattleAtRound )
        {
            // The maker holds references to the log and to this object, so both must stay alive
            // while battles are created. The destructor installs an empty maker, after which
            // nothing refers to them.
            Battle::Interface::SetMaker( [&log, autoBattleAtRound, this]( Battle::Arena &, int32_t ) {
                auto screen = std::make_unique<RecordingScreen>( log, autoBattleAtRound );
                // The raw pointer is noted before ownership goes to the caller. It lets the test
                // look into the screen, but dangles once that owner is gone.
                made = screen.get();
                return screen;
            } );
        }
        RecordingScreenMaker( const RecordingScreenMaker & ) = delete;
        RecordingScreenMaker & operator=( const RecordingScreenMaker & ) = delete;
        ~RecordingScreenMaker() { Battle::Interface::SetMaker( {} ); }

        RecordingScreen * made{ nullptr };
    };
} // namespace

// Follows one human side through two rounds, first led by the screen and then by the opponent,
// with the log and the list of asked units showing who gave each order.
TEST( BattleArenaTurns, AShownBattleAsksTheScreenForTheHumanSide )
{
    std::vector<std::string> log;
    const RecordingScreenMaker installed( log, 2 );

    kit::HeroStub attacker;
    kit::HeroStub defender;
    attacker.color = Color::BLUE;
    defender.color = Color::RED;
    defender.control = CONTROL_AI;
    attacker.army.JoinTroop( Monster( Monster::SKELETON ), 5, false );
    defender.army.JoinTroop( Monster( Monster::ZOMBIE ), 5, false );

    ScriptedOpponent opponent;
    Rand::DeterministicRandomGenerator generator( 11 );
    {
        // Not shown: no screen is made.
        Battle::Arena unshown( attacker.army, defender.army, -1, false, generator );
        EXPECT_EQ( Battle::Arena::GetInterface(), nullptr );
        EXPECT_EQ( installed.made, nullptr );
    }

    Battle::Arena arena( attacker.army, defender.army, -1, true, generator );
    ASSERT_NE( installed.made, nullptr );
    EXPECT_EQ( Battle::Arena::GetInterface(), installed.made );

    arena.Turns();
    arena.Turns();
    // In the second round the player switches automatic combat on, and the opponent plays his Skeletons.
    const std::vector<std::string> expected = { "order", "redraw", "round 1", "human 1", "round 2", "auto battle" };
    EXPECT_EQ( log, expected );
    EXPECT_EQ( opponent.asked, ( std::vector<uint32_t>{ 2, 1, 2 } ) );

    // The strip lists both units of the round.
    ASSERT_NE( installed.made->order, nullptr );
    EXPECT_EQ( installed.made->order->size(), 2u );
}

// A surrender goes through when the kingdom can pay its price, and the gold then passes to the
// winner. Without it the command changes nothing and the battle goes on.
TEST( BattleArenaTurns, SurrenderOnlyWithTheGoldToPay )
{
    struct Case
    {
        const char * name;
        int32_t gold;
        bool surrenders;
    };
    const Case cases[] = { { "no gold", 0, false }, { "enough gold", 100000, true } };
    for ( const Case & c : cases ) {
        // Blue owns a castle in both cases, so the gold is the one thing that differs between
        // them.
        Castle blueTown( Race::KNIGHT, Color::BLUE, "Haven", { 2, 2 }, BUILD_CASTLE );

        ComputerCommanders commanders;
        ScriptedOpponent opponent( []( Battle::Arena &, const Battle::Unit & unit, Battle::Actions & actions ) {
            if ( unit.GetColor() == Color::BLUE ) {
                actions.emplace_back( Battle::CommandType::SURRENDER, -1, -1, -1, -1 );
            }
            // Sent even after a surrender: in the case without gold the surrender is refused, and
            // this is what finishes the unit's turn.
            actions.push_back( endTurn( unit.GetUID() ) );
        } );
        auto battle = ledBy( commanders ).attacker( Monster::PEASANT, 10 ).defender( Monster::SKELETON, 5 ).build();
        // The kingdoms of the battle's new world.
        Kingdom & blue = world.GetKingdom( Color::BLUE );
        Kingdom & red = world.GetKingdom( Color::RED );
        // Subtracting a kingdom's own funds brings it to zero, so the later balances come from
        // this test's gold alone and not from what the kingdoms start with.
        blue.OddFundsResource( blue.GetFunds() );
        red.OddFundsResource( red.GetFunds() );
        blue.AddFundsResource( Funds( Resource::GOLD, static_cast<uint32_t>( c.gold ) ) );
        blue.AddCastle( &blueTown );
        Battle::Arena & arena = battle->arena();
        // Read while the army is still complete, before the round in which it surrenders.
        const uint32_t price = arena.GetForce1().GetSurrenderCost();
        arena.Turns();

        const Battle::Result & result = arena.GetResult();
        if ( c.surrenders ) {
            EXPECT_EQ( result.army1, Battle::RESULT_SURRENDER | Battle::RESULT_LOSS ) << c.name;
            EXPECT_EQ( result.army2, Battle::RESULT_WINS ) << c.name;
            // Both balances follow from the price: blue keeps 100000 less the price, and red,
            // which started from zero, holds exactly the price.
            EXPECT_EQ( blue.GetFunds().gold, c.gold - static_cast<int32_t>( price ) ) << c.name;
            EXPECT_EQ( red.GetFunds().gold, static_cast<int32_t>( price ) ) << c.name;
        }
        else {
            EXPECT_EQ( result.army1, 0u ) << c.name;
            EXPECT_EQ( blue.GetFunds().gold, 0 ) << c.name;
            EXPECT_EQ( red.GetFunds().gold, 0 ) << c.name;
        }

        // The town is local to this iteration while the kingdom outlives it, so it has to be taken
        // out before it is destroyed. The funds are cleared for the same reason: later tests would
        // otherwise find this gold.
        blue.RemoveCastle( &blueTown );
        blue.OddFundsResource( blue.GetFunds() );
        red.OddFundsResource( red.GetFunds() );
    }
}

// A strike carries an optional cell and direction. Left at -1 they are worked out by the strike;
// given, they have to name a cell on the board and a single direction to a neighbour, or nothing
// happens.
TEST( BattleArenaActions, StrikesReadTheirParametersSafely )
{
    struct Case
    {
        const char * name;
        int32_t target;
        int32_t direction;
        bool struck;
    };
    // Archers at 25 stand next to the Peasants at 26 (to their right).
    const Case cases[] = {
        { "cell and direction left to the strike", -1, -1, true },
        { "the chosen cell and direction", 26, Battle::RIGHT, true },
        { "a cell off the board", 150, -1, false },
        { "a cell below the board", -5, -1, false },
        { "two directions at once", 26, Battle::RIGHT | Battle::LEFT, false },
        { "the centre", 26, Battle::CENTER, false },
    };
    for ( const Case & c : cases ) {
        // A new battle for each case, so losses do not add up. With 200 Peasants enough survive
        // the blow to strike back, which the check on the Archers' hit points needs.
        auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 20, 25 ).defender( Monster::PEASANT, 200, 26 ).build();
        Battle::Unit & archers = battle->attacker( 0 );
        Battle::Unit & peasants = battle->defender( 0 );
        const uint32_t shots = archers.GetShots();

        Battle::Command attack( Battle::CommandType::ATTACK, static_cast<int32_t>( archers.GetUID() ), static_cast<int32_t>( peasants.GetUID() ), c.target,
                                c.direction );
        battle->arena().ApplyAction( attack );

        EXPECT_EQ( peasants.GetDead() > 0, c.struck ) << c.name;
        // A shooter in contact fights hand to hand: no shot is used, and the Peasants strike back.
        EXPECT_EQ( archers.GetShots(), shots ) << c.name;
        // Compares with the full strength of 20 Archers. They are hurt exactly in the cases where
        // they struck, so a refused strike provokes no answer either.
        EXPECT_EQ( archers.GetHitPoints() < 20u * Monster( Monster::ARCHER ).GetHitPoints(), c.struck ) << c.name;
        EXPECT_EQ( kit::checkBattleInvariants( battle->arena() ), std::vector<std::string>() ) << c.name << kit::printBoard( battle->arena() );
    }
}

TEST( BattleArenaActions, AWideUnitsOneStepInASiegeKeepsItsFacing )
{
    // Without a screen the siege's move walks the unit along its path for the bridge; the
    // facing after a one-step path still comes from where the head stood before the move.
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::ARCHER, 5, 0 )
                      .defender( Monster::CAVALRY, 5, 57 )
                      .siege( kit::SiegeSpec{} )
                      .build();
    Battle::Unit & cavalry = battle->defender( 0 );
    // The starting position is checked first because the rest depends on it: a wide unit that is
    // reflected has its tail to the right of its head, here 57 and 58.
    ASSERT_TRUE( cavalry.isWide() );
    ASSERT_TRUE( cavalry.isReflect() );
    ASSERT_EQ( cavalry.GetHeadIndex(), 57 );
    ASSERT_EQ( cavalry.GetTailIndex(), 58 );

    // One step to the left. The tail should follow onto 57, the cell the head has just left; a
    // unit that turned round would have its tail on the other side of its head.
    Battle::Command move( Battle::CommandType::MOVE, static_cast<int32_t>( cavalry.GetUID() ), 56, -1, -1 );
    battle->arena().ApplyAction( move );
    EXPECT_EQ( cavalry.GetHeadIndex(), 56 );
    EXPECT_EQ( cavalry.GetTailIndex(), 57 );
    EXPECT_TRUE( cavalry.isReflect() );
    EXPECT_EQ( kit::checkBattleInvariants( battle->arena() ), std::vector<std::string>() ) << kit::printBoard( battle->arena() );
}

TEST( BattleArenaTurns, TowersFireBeforeTheFirstDefenderUnitOfTheRound )
{
    ComputerCommanders commanders;
    // Pairs each asked unit with the Peasants' hit points at that moment, so the time of the
    // towers' fire can be read from the order of the entries.
    std::vector<std::pair<uint32_t, uint64_t>> askedWithPeasantHitPoints;
    // Filled in after the build, because the unit does not exist earlier. The policy reads it by
    // reference and is not called before Turns(), so it is set by then.
    Battle::Unit * peasants = nullptr;
    ScriptedOpponent opponent( [&]( Battle::Arena &, const Battle::Unit & unit, Battle::Actions & actions ) {
        askedWithPeasantHitPoints.emplace_back( unit.GetUID(), peasants->GetHitPoints() );
        actions.push_back( endTurn( unit.GetUID() ) );
    } );
    kit::SiegeSpec siege;
    siege.buildings = BUILD_LEFTTURRET | BUILD_RIGHTTURRET;
    auto battle = ledBy( commanders ).attacker( Monster::PEASANT, 500 ).defender( Monster::VAMPIRE_LORD, 5 ).siege( siege ).build();
    peasants = &battle->attacker( 0 );
    const uint64_t start = peasants->GetHitPoints();
    ASSERT_TRUE( Battle::Arena::isAnyTowerPresent() );

    battle->arena().Turns();
    // The faster defender acts first, after the towers have fired at the Peasants.
    ASSERT_EQ( askedWithPeasantHitPoints.size(), 2u );
    EXPECT_EQ( askedWithPeasantHitPoints[0].first, battle->defender( 0 ).GetUID() );
    EXPECT_LT( askedWithPeasantHitPoints[0].second, start );
    // They fire once a round only.
    EXPECT_EQ( askedWithPeasantHitPoints[1].first, peasants->GetUID() );
    // Neither unit attacks, so another volley is what could lower the number between the two
    // entries. Equal values mean that there was none.
    EXPECT_EQ( askedWithPeasantHitPoints[1].second, askedWithPeasantHitPoints[0].second );
    EXPECT_EQ( kit::checkBattleInvariants( battle->arena() ), std::vector<std::string>() ) << kit::printBoard( battle->arena() );
}

namespace {
    void wipeOutForce( Battle::Force & force )
    {
        for ( Battle::Unit * unit : force ) {
            // Units already dead are passed over. The others take exactly the hit points they have
            // left, which kills the whole unit.
            if ( unit->isValid() ) {
                unit->ApplyDamage( unit->GetHitPoints() );
            }
        }
    }
} // namespace

// Runs the same fight with and without a town and compares the attacker's experience, so the
// difference between the cases is the town's share alone.
TEST( BattleOutcome, TheAttackerEarnsFiveHundredMoreAtATownEvenWithoutASiege )
{
    struct Case
    {
        const char * name;
        bool atTown;
        uint32_t bonus;
    };
    const Case cases[] = { { "at a village without its castle", true, 500 }, { "in the open", false, 0 } };
    for ( const Case & c : cases ) {
        kit::ComputerCommanders commanders;
        // The attacker's first unit cuts the garrison down where it stands.
        ScriptedOpponent opponent( []( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) {
            if ( unit.GetCurrentColor() == arena.GetArmyColor1() ) {
                wipeOutForce( arena.GetForce2() );
            }
            actions.push_back( endTurn( unit.GetUID() ) );
        } );
        // Built with a tavern and no castle, so the battle has a town but no siege. That is why
        // GetCastle() is null in both cases.
        Castle village( Race::KNIGHT, Color::RED, "Hamlet", { 1, 1 }, BUILD_TAVERN );
        kit::BattleBuilder builder;
        // No defending commander is given, so no 500 can come from one and the bonus in the
        // attacker's experience can be traced to the town.
        builder.attackerCommander( commanders.attacker ).attacker( Monster::SWORDSMAN, 5 ).defender( Monster::PEASANT, 20 );
        if ( c.atTown ) {
            builder.castle( village );
        }
        auto battle = builder.build();
        Battle::Arena & arena = battle->arena();
        ASSERT_EQ( Battle::Arena::GetCastle(), nullptr ) << c.name;
        // Read before the fight: these hit points are the attacker's experience for the kills, and
        // they are gone once the garrison is dead.
        const uint64_t peasantHitPoints = battle->defender( 0 ).GetHitPoints();

        while ( arena.BattleValid() ) {
            arena.Turns();
        }
        const Battle::Result & result = arena.GetResult();
        EXPECT_EQ( result.army1, Battle::RESULT_WINS ) << c.name;
        EXPECT_EQ( result.exp1, peasantHitPoints + c.bonus ) << c.name;
        // The defender's 500 come from the attacking commander, who stood, wherever the fight was.
        EXPECT_EQ( result.exp2, 500u ) << c.name;
    }
}

TEST( BattleOutcome, BothSidesLoseWhenOnlyASummonedElementalIsLeftStanding )
{
    kit::ComputerCommanders commanders;
    // On the defender's turn its commander's elemental arrives, then everything else falls:
    // the attacker's army, and the defender's own.
    ScriptedOpponent opponent( []( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) {
        if ( unit.GetCurrentColor() == arena.GetArmyColor2() ) {
            // The summoning comes first, while the defender still has an army. It is a fatal check
            // because without the elemental the rest would test an ordinary double defeat.
            ASSERT_NE( arena.CreateElemental( Spell( Spell::SUMMON_EARTH_ELEMENTAL ) ), nullptr );
            wipeOutForce( arena.GetForce1() );
            // Kills just the acting unit, not the whole force as on the line before, so that the
            // elemental is left standing.
            arena.GetTroopUID( unit.GetUID() )->ApplyDamage( unit.GetHitPoints() );
        }
        actions.push_back( endTurn( unit.GetUID() ) );
    } );
    auto battle = ledBy( commanders ).attacker( Monster::SKELETON, 5 ).defender( Monster::ZOMBIE, 5 ).build();
    Battle::Arena & arena = battle->arena();
    arena.Turns();

    EXPECT_FALSE( arena.BattleValid() );
    const Battle::Result & result = arena.GetResult();
    EXPECT_EQ( result.army1, Battle::RESULT_LOSS );
    // The elemental is no part of the defender's army: none of its creatures is left.
    EXPECT_EQ( result.army2, Battle::RESULT_LOSS );
}

TEST( BattleOutcome, ASiegeEndsTheSameShownAndUnshown )
{
    // A person leads the attack; the screen gives the player's orders from the same policy
    // that plays the side when nobody watches, and its walk animation works the bridge.
    const auto fight = []( const bool shown, std::vector<std::string> * log ) {
        kit::HeroStub attacker;
        attacker.color = Color::BLUE;
        kit::ComputerCommanders commanders;
        kit::PolicyOpponent policy;
        const kit::ScopedBattleOpponent opponent( policy );
        kit::RecordingScreenInstaller screen;
        // Routes the player's turns to the same policy object that serves as the opponent. The
        // shown and the unshown run thus make the same decisions, and a different end would come
        // from the way the battle is carried out.
        screen.script.humanTurn = [&policy]( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) {
            policy.BattleTurn( arena, unit, actions );
        };

        kit::BattleBuilder builder( "attacker: 20 Swordsmen, 10 Archers, 6 Griffins; defender: 15 Pikemen, 8 Archers; castle: moat, towers" );
        builder.attackerCommander( attacker ).defenderCommander( commanders.defender ).seed( 2024 );
        if ( shown ) {
            builder.shown();
        }
        auto battle = builder.build();
        Battle::Arena & arena = battle->arena();
        EXPECT_EQ( Battle::Arena::GetInterface() != nullptr, shown );
        while ( arena.BattleValid() ) {
            arena.Turns();
        }
        EXPECT_EQ( kit::checkBattleInvariants( arena ), std::vector<std::string>() ) << kit::printBoard( arena );
        // The screen object ends with this call, so its log is copied out for the checks after
        // both runs. The unshown run passes null and keeps none.
        if ( log != nullptr ) {
            *log = screen.log;
        }
        // The number of rounds is compared along with the digest of the final state, so two runs
        // that end alike after different lengths do not count as equal.
        return std::make_pair( kit::battleDigest( arena ), arena.GetCurrentTurn() );
    };

    std::vector<std::string> log;
    const auto shown = fight( true, &log );
    const auto unshown = fight( false, nullptr );
    EXPECT_EQ( shown, unshown );

    const auto has = [&log]( const std::string & prefix ) {
        for ( const std::string & line : log ) {
            // Searching backwards from position 0 can match at the start of the line alone, so
            // this tests for a prefix without scanning the rest.
            if ( line.rfind( prefix, 0 ) == 0 ) {
                return true;
            }
        }
        return false;
    };
    // The person's units took their orders on screen and walked there.
    EXPECT_TRUE( has( "human " ) );
    EXPECT_TRUE( has( "move " ) );
}
