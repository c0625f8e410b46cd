/*
 * Runs whole battles between scripted sides and checks what they leave behind: result flags,
 * surviving troops, artifacts and learned spells. Most tests fill two stub heroes, install an
 * opponent that answers each unit's turn from a plan, and call Battle::Loader, which changes the
 * armies and bags in place. The necromancy and Eagle Eye tests call those skill functions directly
 * with chosen inputs. The opponent, the deterministic setting, the map seed and the kingdoms are
 * shared by the whole program, so each test has to put back what it changes.
 */
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ai.h"
#include "army.h"
#include "artifact.h"
#include "battle_arena.h"
#include "battle_command.h"
#include "battle_loader.h"
#include "battle_troop.h"
#include "castle.h"
#include "color.h"
#include "heroes_base.h"
#include "kingdom.h"
#include "kit_battle.h"
#include "kit_hero.h"
#include "monster.h"
#include "players.h"
#include "race.h"
#include "rand.h"
#include "resource.h"
#include "settings.h"
#include "skill.h"
#include "spell.h"
#include "spell_storage.h"
#include "world.h"

namespace {
    // What a side does on each of its units' turns.
    enum class Plan
    {
        // Adds no command of its own, so the unit's turn consists of END_TURN alone.
        WAIT,
        SHOOT,
        RETREAT,
        SURRENDER
    };

    // The battle opponent for the test's lifetime: plays each colour by its plan.
    class PlannedOpponent : public AI::Base
    {
    public:
        // Registers itself as the opponent for the whole program, and the destructor clears that
        // registration. The object therefore has to stay alive across the Loader call, and two of
        // them must not overlap: the first to go would unregister the other.
        PlannedOpponent( const Plan blue, const Plan red ) : _blue( blue ), _red( red ) { AI::SetBattleOpponent( this ); }
        PlannedOpponent( const PlannedOpponent & ) = delete;
        PlannedOpponent & operator=( const PlannedOpponent & ) = delete;
        ~PlannedOpponent() override { AI::SetBattleOpponent( nullptr ); }

        // Answers one unit's turn by appending at most one command from its side's plan and then
        // END_TURN. The commands are only queued here; the battle applies them after the call.
        void BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) override
        {
            const int32_t uid = static_cast<int32_t>( unit.GetUID() );
            // Any colour other than blue takes the red plan. That is how the garrison test, whose
            // defending army has no hero, still gets a plan for its units.
            switch ( unit.GetCurrentColor() == Color::BLUE ? _blue : _red ) {
            case Plan::SHOOT:
                for ( const Battle::Unit * enemy : arena.getEnemyForce( unit.GetCurrentColor() ) ) {
                    if ( enemy->isValid() ) {
                        actions.emplace_back( Battle::CommandType::ATTACK, uid, static_cast<int32_t>( enemy->GetUID() ), -1, -1 );
                        // Leaves the loop over enemies after the first valid one, so fire is
                        // concentrated on the stack the force lists first. The break after the
                        // loop is the one that leaves the switch.
                        break;
                    }
                }
                break;
            case Plan::RETREAT:
                actions.emplace_back( Battle::CommandType::RETREAT, -1, -1, -1, -1 );
                break;
            case Plan::SURRENDER:
                actions.emplace_back( Battle::CommandType::SURRENDER, -1, -1, -1, -1 );
                break;
            case Plan::WAIT:
                break;
            }
            // Appended last whatever the plan was, so a turn is closed even when no enemy was
            // valid and no attack was queued.
            actions.emplace_back( Battle::CommandType::END_TURN, uid, -1, -1, -1 );
        }
        void resetPathfinder() override {}

    private:
        Plan _blue;
        Plan _red;
    };

    // Two computer heroes: blue attacks, red defends.
    using ComputerHeroes = kit::ComputerCommanders;

    // Deterministic results for the test's lifetime, so every battle repeats.
    class DeterministicBattles
    {
    public:
        // The old value is read in the initialiser list, before the body switches the mode on;
        // reading it afterwards would always give true.
        DeterministicBattles() : _was( Settings::Get().ExtBattleDeterministicResult() )
        {
            Settings::Get().ExtSetModes( Settings::BATTLE_DETERMINISTIC_RESULT );
        }
        DeterministicBattles( const DeterministicBattles & ) = delete;
        DeterministicBattles & operator=( const DeterministicBattles & ) = delete;
        ~DeterministicBattles()
        {
            // The mode is cleared only if it was off before, so a run that had it on from the
            // start keeps it.
            if ( !_was ) {
                Settings::Get().ExtResetModes( Settings::BATTLE_DETERMINISTIC_RESULT );
            }
        }

    private:
        bool _was;
    };

    // Lists each slot as a monster id and a count, in slot order. An invalid troop is written as {
    // 0, 0 } even if it still holds a monster id, so two armies compare equal when their usable
    // troops and their positions match.
    std::vector<std::pair<int, uint32_t>> slotsOf( const Army & army )
    {
        std::vector<std::pair<int, uint32_t>> slots;
        for ( size_t slot = 0; slot < army.Size(); ++slot ) {
            const Troop * troop = army.GetTroop( slot );
            slots.emplace_back( troop->isValid() ? troop->GetID() : 0, troop->isValid() ? troop->GetCount() : 0 );
        }
        return slots;
    }
} // namespace

TEST( BattleEntry, AnInvalidArmyLosesAtOnce )
{
    struct Case
    {
        bool attackerValid;
        bool defenderValid;
        uint32_t army1;
        uint32_t army2;
    };
    // With both armies empty the attacker is still expected to win, so the second row has the same
    // result as the third, where the attacker really has troops.
    const Case cases[] = {
        { false, true, 0, Battle::RESULT_WINS },
        { false, false, Battle::RESULT_WINS, 0 },
        { true, false, Battle::RESULT_WINS, 0 },
    };
    for ( const Case & c : cases ) {
        ComputerHeroes heroes;
        PlannedOpponent opponent( Plan::SHOOT, Plan::SHOOT );
        if ( c.attackerValid ) {
            heroes.attacker.army.JoinTroop( Monster( Monster::ARCHER ), 10, false );
        }
        if ( c.defenderValid ) {
            heroes.defender.army.JoinTroop( Monster( Monster::ARCHER ), 10, false );
        }
        const Battle::Result result = Battle::Loader( heroes.attacker.army, heroes.defender.army, -1 );
        EXPECT_EQ( result.army1, c.army1 ) << c.attackerValid << c.defenderValid;
        EXPECT_EQ( result.army2, c.army2 ) << c.attackerValid << c.defenderValid;
        // One comparison covers three fields: experience for both sides and the number killed must
        // each be zero for the sum to be zero.
        EXPECT_EQ( result.exp1 + result.exp2 + result.killed, 0u );
        // Nothing was fought: the armies are as they were.
        EXPECT_EQ( heroes.attacker.army.isValid(), c.attackerValid );
        EXPECT_EQ( heroes.defender.army.isValid(), c.defenderValid );
    }
}

TEST( BattleEntry, DeterministicSeedDependsOnlyOnMapSeedTileAndArmies )
{
    struct Case
    {
        uint32_t mapSeed;
        int32_t tile;
        std::vector<std::pair<int, uint32_t>> attacker;
        std::vector<std::pair<int, uint32_t>> defender;
        uint32_t seed;
    };
    // The expected seeds are literal numbers, so a change in how the seed is mixed fails here even
    // if it stays repeatable. In the last row 0xFFFFFFFF + 2 wraps to 1 in 32 bits, so map seed
    // and tile together count as 1.
    const Case cases[] = {
        { 1000, 5, { { Monster::ARCHER, 10 } }, { { Monster::ZOMBIE, 7 } }, 0x6feeb1e0 },
        { 0, 0, { { Monster::PEASANT, 1 }, { Monster::GOBLIN, 20 } }, { { Monster::SKELETON, 100 } }, 0x6601d7b4 },
        // The map seed and the tile add with wrap-around.
        { 0xFFFFFFFF, 2, { { Monster::RANGER, 3 }, { Monster::ARCHER, 4 } }, { { Monster::PEASANT, 1000 } }, 0x4d528635 },
    };
    // The world is shared with other tests, so its map seed is kept here and put back after the
    // loop.
    const uint32_t mapSeedWas = world.GetMapSeed();
    for ( const Case & c : cases ) {
        ComputerHeroes heroes;
        for ( const auto & [monster, count] : c.attacker ) {
            heroes.attacker.army.JoinTroop( Monster( monster ), count, true );
        }
        for ( const auto & [monster, count] : c.defender ) {
            heroes.defender.army.JoinTroop( Monster( monster ), count, true );
        }
        world.SetMapSeed( c.mapSeed );
        EXPECT_EQ( Battle::BattleSeed( heroes.attacker.army, heroes.defender.army, c.tile ), c.seed ) << c.mapSeed;

        // Anything else about the heroes leaves the seed alone.
        heroes.attacker.color = Color::GREEN;
        heroes.defender.control = CONTROL_HUMAN;
        EXPECT_EQ( Battle::BattleSeed( heroes.attacker.army, heroes.defender.army, c.tile ), c.seed ) << c.mapSeed;
    }
    world.SetMapSeed( mapSeedWas );
}

TEST( BattleEntry, AComputerBattleWithDeterministicResultsRepeats )
{
    const DeterministicBattles deterministic;
    std::vector<std::pair<int, uint32_t>> survivors[2];
    // Both passes build new heroes and a new opponent, because a battle changes the armies it is
    // given and the second must start from the same 30 Archers and 20 Rangers.
    for ( auto & after : survivors ) {
        ComputerHeroes heroes;
        PlannedOpponent opponent( Plan::SHOOT, Plan::SHOOT );
        heroes.attacker.army.JoinTroop( Monster( Monster::ARCHER ), 30, false );
        heroes.defender.army.JoinTroop( Monster( Monster::RANGER ), 20, false );
        const Battle::Result result = Battle::Loader( heroes.attacker.army, heroes.defender.army, -1 );
        EXPECT_TRUE( result.AttackerWins() || result.DefenderWins() );
        // Only the winner's slots are kept, yet a change of winner would show too: one side's
        // stacks carry the Archer's id and the other's the Ranger's.
        after = slotsOf( result.AttackerWins() ? heroes.attacker.army : heroes.defender.army );
    }
    EXPECT_EQ( survivors[0], survivors[1] );
}

TEST( BattleEntry, TheWinnerTakesWhatFitsOfTheLosersBag )
{
    const DeterministicBattles deterministic;
    ComputerHeroes heroes;
    // The lone Peasant just ends its turns, so the attacker is sure to win and the test can look
    // at the bags alone.
    PlannedOpponent opponent( Plan::SHOOT, Plan::WAIT );
    heroes.attacker.army.JoinTroop( Monster( Monster::ARCHER ), 50, false );
    heroes.defender.army.JoinTroop( Monster( Monster::PEASANT ), 1, false );

    // The winner has two free slots.
    for ( size_t slot = 0; slot + 2 < heroes.attacker.bag.size(); ++slot ) {
        heroes.attacker.bag[slot] = Artifact( Artifact::MEDAL_OF_VALOR );
    }
    // The loser carries 14: its book, an ultimate one, and twelve others.
    const std::vector<int> loserBag = { Artifact::MAGIC_BOOK,   Artifact::ULTIMATE_BOOK_OF_KNOWLEDGE,
                                        Artifact::ARCANE_NECKLACE_OF_MAGIC, Artifact::CASTERS_BRACELET_OF_MAGIC,
                                        Artifact::MAGES_RING_OF_POWER,    Artifact::WITCHS_BROACH_OF_MAGIC,
                                        Artifact::MEDAL_OF_VALOR,  Artifact::MEDAL_OF_COURAGE,
                                        Artifact::MEDAL_OF_HONOR,  Artifact::MEDAL_OF_DISTINCTION,
                                        Artifact::FIZBIN_OF_MISFORTUNE, Artifact::THUNDER_MACE_OF_DOMINION,
                                        Artifact::ARMORED_GAUNTLETS_OF_PROTECTION, Artifact::DEFENDER_HELM_OF_PROTECTION };
    // The loop below uses the list's index on the bag, so the sizes have to agree; a full bag also
    // makes sure the loser has more to give than the winner can hold.
    ASSERT_EQ( loserBag.size(), heroes.defender.bag.size() );
    for ( size_t slot = 0; slot < loserBag.size(); ++slot ) {
        heroes.defender.bag[slot] = Artifact( loserBag[slot] );
    }

    const Battle::Result result = Battle::Loader( heroes.attacker.army, heroes.defender.army, -1 );
    ASSERT_TRUE( result.AttackerWins() );
    EXPECT_EQ( result.DefenderResult(), Battle::RESULT_LOSS );

    const size_t last = heroes.attacker.bag.size() - 1;
    // The loser's slots 0 and 1, the book and the ultimate artifact, are passed over. The next two
    // in bag order, from slots 2 and 3, land in the winner's free slots 12 and 13.
    EXPECT_EQ( heroes.attacker.bag[last - 1].GetID(), Artifact::ARCANE_NECKLACE_OF_MAGIC );
    EXPECT_EQ( heroes.attacker.bag[last].GetID(), Artifact::CASTERS_BRACELET_OF_MAGIC );
    // Everything else is lost but the book.
    EXPECT_EQ( heroes.defender.bag[0].GetID(), Artifact::MAGIC_BOOK );
    for ( size_t slot = 1; slot < heroes.defender.bag.size(); ++slot ) {
        EXPECT_FALSE( heroes.defender.bag[slot].isValid() ) << slot;
    }
}

TEST( BattleEntry, ARetreatingHeroGetsFreshTroopsASurrenderingOneKeepsItsOwn )
{
    const DeterministicBattles deterministic;
    struct Case
    {
        Plan defenderPlan;
        uint32_t defenderResult;
        bool armyReset;
    };
    const Case cases[] = {
        { Plan::RETREAT, Battle::RESULT_RETREAT, true },
        { Plan::SURRENDER, Battle::RESULT_SURRENDER, false },
    };
    for ( const Case & c : cases ) {
        ComputerHeroes heroes;
        // Surrender needs a town to return to and the gold to pay.
        Kingdom & red = world.GetKingdom( Color::RED );
        red.AddFundsResource( Funds( Resource::GOLD, 1000000 ) );
        Castle redTown( Race::KNIGHT, Color::RED, "Haven", { 2, 2 }, BUILD_CASTLE );
        red.AddCastle( &redTown );
        // The attacker just waits, so the battle ends through the defender's command and not
        // through losses.
        PlannedOpponent opponent( Plan::WAIT, c.defenderPlan );
        heroes.attacker.army.JoinTroop( Monster( Monster::ZOMBIE ), 10, false );
        heroes.defender.army.JoinTroop( Monster( Monster::ARCHER ), 7, false );
        heroes.defender.bag[0] = Artifact( Artifact::MEDAL_OF_VALOR );
        // Taken before the battle, since Loader works on the hero's own army and the old troops
        // could not be read afterwards.
        const std::vector<std::pair<int, uint32_t>> before = slotsOf( heroes.defender.army );

        const Battle::Result result = Battle::Loader( heroes.attacker.army, heroes.defender.army, -1 );
        // The raw field is a set of flags: how the side left, joined with RESULT_LOSS.
        // DefenderResult() below is expected to give the way of leaving without the loss flag,
        // while for a side simply beaten, as in the bag test, it gives RESULT_LOSS itself.
        EXPECT_EQ( result.army2, c.defenderResult | Battle::RESULT_LOSS );
        EXPECT_EQ( result.army1, Battle::RESULT_WINS );
        EXPECT_EQ( result.AttackerResult(), Battle::RESULT_WINS );
        EXPECT_EQ( result.DefenderResult(), c.defenderResult );
        EXPECT_FALSE( result.DefenderWins() );

        // A side that left the field keeps its artifacts.
        EXPECT_EQ( heroes.defender.bag[0].GetID(), Artifact::MEDAL_OF_VALOR );
        if ( c.armyReset ) {
            kit::HeroStub fresh;
            // A new stub reset the same way serves as the yardstick, so the test does not need to
            // spell out which troops a hero starts with.
            fresh.army.Reset( false );
            EXPECT_EQ( slotsOf( heroes.defender.army ), slotsOf( fresh.army ) );
        }
        else {
            EXPECT_EQ( slotsOf( heroes.defender.army ), before );
        }
        // The kingdom was given a pointer to a local castle. It has to be taken out before redTown
        // goes out of scope at the end of this pass.
        red.RemoveCastle( &redTown );
        red.OddFundsResource( red.GetFunds() );
        // Blue is emptied along with red, so that gold from this pass, including any that changed
        // hands, does not reach the next case or a later test.
        world.GetKingdom( Color::BLUE ).OddFundsResource( world.GetKingdom( Color::BLUE ).GetFunds() );
    }
}

// A stack wiped out leaves an empty slot in every army that survives, not only in a hero's:
// a garrison's slot that still named its monster would take the next troops of that
// monster into it, and a saved game would not read it back.
TEST( BattleEntry, AGarrisonThatSurvivesKeepsNoSlotOfALostStack )
{
    const DeterministicBattles deterministic;
    ComputerHeroes heroes;
    PlannedOpponent opponent( Plan::SHOOT, Plan::SHOOT );
    // The elves shoot first and take the lone peasant; the rangers then shoot the elves down.
    heroes.attacker.army.JoinTroop( Monster( Monster::GRAND_ELF ), 10, false );
    Army garrison;
    // The Peasant is put in the first slot so that the plan's search for the first valid enemy
    // finds it. Slot 1 is left empty, which shows that the Rangers keep slot 2 and are not moved
    // up.
    garrison.GetTroop( 0 )->Set( Monster( Monster::PEASANT ), 1 );
    garrison.GetTroop( 2 )->Set( Monster( Monster::RANGER ), 300 );

    const Battle::Result result = Battle::Loader( heroes.attacker.army, garrison, -1 );
    ASSERT_TRUE( result.DefenderWins() );
    // The troop is read directly here because slotsOf would report 0 for an invalid troop and hide
    // a monster id left in the slot.
    EXPECT_EQ( garrison.GetTroop( 0 )->GetID(), Monster::UNKNOWN );
    EXPECT_EQ( garrison.GetTroop( 0 )->GetCount(), 0u );
    EXPECT_EQ( garrison.GetTroop( 2 )->GetID(), Monster::RANGER );
    // A full 300 shows that the elves' fire went into the Peasant before the Rangers answered.
    EXPECT_EQ( garrison.GetTroop( 2 )->GetCount(), 300u );
}

TEST( BattleEntry, NecromancyRaisesAtLeastOneAndNeverPastTheStackLimit )
{
    const uint32_t skeletonHitPoints = Monster( Monster::SKELETON ).GetHitPoints();
    // The expected counts below are worked out from 4 hit points, so a changed monster table stops
    // the test here instead of giving puzzling numbers later.
    ASSERT_EQ( skeletonHitPoints, 4u );
    struct Case
    {
        const char * name;
        std::vector<std::pair<int, uint32_t>> army;
        uint32_t killed;
        std::vector<std::pair<int, uint32_t>> expected;
    };
    // The count raised is 10% of the killed hit points, divided by a Skeleton's 4. For 100 killed
    // that is 400, then 40, then 10 Skeletons, so 3 become 13. One killed gives less than a whole
    // Skeleton and is lifted to one. In the last row 1000 killed would raise 100, but just 5 still
    // fit.
    const Case cases[] = {
        { "one killed still raises one", { { Monster::ZOMBIE, 5 } }, 1, { { Monster::ZOMBIE, 5 }, { Monster::SKELETON, 1 } } },
        { "nothing killed", { { Monster::ZOMBIE, 5 } }, 0, { { Monster::ZOMBIE, 5 } } },
        { "a full army joins its Skeletons",
          { { Monster::ZOMBIE, 1 }, { Monster::SKELETON, 3 }, { Monster::PEASANT, 1 }, { Monster::ARCHER, 1 }, { Monster::GOBLIN, 1 } },
          100,
          { { Monster::ZOMBIE, 1 }, { Monster::SKELETON, 13 }, { Monster::PEASANT, 1 }, { Monster::ARCHER, 1 }, { Monster::GOBLIN, 1 } } },
        { "a full army without Skeletons raises none",
          { { Monster::ZOMBIE, 1 }, { Monster::RANGER, 3 }, { Monster::PEASANT, 1 }, { Monster::ARCHER, 1 }, { Monster::GOBLIN, 1 } },
          100,
          { { Monster::ZOMBIE, 1 }, { Monster::RANGER, 3 }, { Monster::PEASANT, 1 }, { Monster::ARCHER, 1 }, { Monster::GOBLIN, 1 } } },
        // 10% of 4 hit points times a billion is 400 million hit points: 100 million Skeletons,
        // not the few that a wrapped 32-bit product would give.
        { "a huge loss", { { Monster::ZOMBIE, 5 } }, 1000000000, { { Monster::ZOMBIE, 5 }, { Monster::SKELETON, 100000000 } } },
        { "the stack stops at its limit", { { Monster::SKELETON, Troop::maxCount - 5 } }, 1000, { { Monster::SKELETON, Troop::maxCount } } },
    };

    ComputerHeroes heroes;
    heroes.attacker.army.JoinTroop( Monster( Monster::PEASANT ), 1, false );
    heroes.defender.army.JoinTroop( Monster( Monster::PEASANT ), 1, false );
    Rand::DeterministicRandomGenerator generator( 1 );
    // This arena is needed as an argument for the skill call; its own two Peasant armies play no
    // part in the expected results.
    Battle::Arena arena( heroes.attacker.army, heroes.defender.army, -1, false, generator );

    for ( const Case & c : cases ) {
        // A new hero for each row, so Skeletons raised in one case do not sit in the army of the
        // next.
        kit::HeroStub necromancer;
        necromancer.skillLevels[Skill::Secondary::NECROMANCY] = Skill::Level::BASIC;
        necromancer.skillValues[Skill::Secondary::NECROMANCY] = 10;
        // Level and value are set separately on the stub, so the percentage that results is
        // checked before any count is built on it.
        ASSERT_EQ( Skill::GetNecromancyPercent( necromancer ), 10u );
        for ( const auto & [monster, count] : c.army ) {
            necromancer.army.JoinTroop( Monster( monster ), count, true );
        }
        Battle::NecromancySkillAction( necromancer, c.killed, false, arena );

        std::vector<std::pair<int, uint32_t>> expected = c.expected;
        // slotsOf reports empty slots as well, so the short lists in the table are padded with {
        // 0, 0 } to the army's size before comparing.
        expected.resize( necromancer.army.Size(), { 0, 0 } );
        EXPECT_EQ( slotsOf( necromancer.army ), expected ) << c.name;
    }
}

TEST( BattleEntry, EagleEyeDrawsOnlyForSpellsItMayLearn )
{
    ASSERT_EQ( Spell( Spell::BLESS ).Level(), 1 );
    // Fireball has to be above the basic limit and within the advanced one, or the draw counts in
    // the table would mean something else.
    ASSERT_EQ( Spell( Spell::FIREBALL ).Level(), 3 );
    struct Case
    {
        int level;
        std::vector<int> cast;
        uint32_t draws;
    };
    const Case cases[] = {
        // Known, too high at basic level, and one it may learn twice.
        { Skill::Level::BASIC, { Spell::CURE, Spell::FIREBALL, Spell::BLESS, Spell::BLESS }, 2 },
        { Skill::Level::ADVANCED, { Spell::CURE, Spell::FIREBALL }, 1 },
        // Without the skill nothing is drawn.
        { 0, { Spell::BLESS, Spell::FIREBALL }, 0 },
        { Skill::Level::EXPERT, {}, 0 },
    };
    for ( const Case & c : cases ) {
        kit::HeroStub hero;
        hero.SpellBookActivate();
        hero.AppendSpellToBook( Spell( Spell::CURE ), true );
        if ( c.level > 0 ) {
            hero.skillLevels[Skill::Secondary::EAGLEEYE] = c.level;
        }
        SpellStorage cast;
        for ( const int spell : c.cast ) {
            cast.push_back( Spell( spell ) );
        }
        Rand::DeterministicRandomGenerator generator( 77 );
        Battle::EagleEyeSkillAction( hero, cast, false, generator );
        // The generator's seed goes up by one with each draw, which makes it a draw counter: 79
        // after the first case means two draws, and 77 means that none was made.
        EXPECT_EQ( generator.GetSeed(), 77u + c.draws ) << c.level;

        // Whatever was learned passed the tests: never a spell above the level's limit.
        EXPECT_TRUE( hero.HaveSpell( Spell( Spell::CURE ), true ) );
        // At advanced level Fireball may be learned or not, depending on the draw, so nothing is
        // claimed about it there.
        if ( c.level < Skill::Level::ADVANCED ) {
            EXPECT_FALSE( hero.HaveSpell( Spell( Spell::FIREBALL ), true ) ) << c.level;
        }
    }
}

TEST( BattleEntry, EagleEyeWithCertainDrawsLearnsEveryEligibleSpell )
{
    // A seed whose first two draws fall within the expert chance, so the learning shows.
    const uint32_t chance = Skill::Secondary( Skill::Secondary::EAGLEEYE, Skill::Level::EXPERT ).GetValues();
    // The search below has no upper bound; with a chance of zero it would never find a seed.
    ASSERT_GT( chance, 0u );
    uint32_t seed = 0;
    for ( ;; ++seed ) {
        const Rand::DeterministicRandomGenerator probe( seed );
        // The operands run from left to right, so the second Get is the generator's second draw.
        // The bounds 1 to 100 and the <= must match the skill's own test, or the seed found would
        // not fit it.
        if ( probe.Get( 1, 100 ) <= chance && probe.Get( 1, 100 ) <= chance ) {
            break;
        }
    }
    kit::HeroStub hero;
    hero.SpellBookActivate();
    hero.skillLevels[Skill::Secondary::EAGLEEYE] = Skill::Level::EXPERT;
    // Starts from the seed the probe started from, not from the probe itself, whose two draws are
    // already spent.
    Rand::DeterministicRandomGenerator generator( seed );
    SpellStorage cast;
    cast.push_back( Spell( Spell::BLESS ) );
    cast.push_back( Spell( Spell::FIREBALL ) );
    Battle::EagleEyeSkillAction( hero, cast, false, generator );
    EXPECT_TRUE( hero.HaveSpell( Spell( Spell::BLESS ), true ) );
    EXPECT_TRUE( hero.HaveSpell( Spell( Spell::FIREBALL ), true ) );
}

TEST( BattleEntry, EagleEyeLooksAtASpellCastTwiceTwice )
{
    // A seed whose first draw misses the basic chance and whose second hits it: only a second look teaches the spell.
    const uint32_t chance = Skill::Secondary( Skill::Secondary::EAGLEEYE, Skill::Level::BASIC ).GetValues();
    ASSERT_GT( chance, 0u );
    // A chance of 100 would leave no first draw that misses, and the search would not end.
    ASSERT_LT( chance, 100u );
    uint32_t seed = 0;
    for ( ;; ++seed ) {
        const Rand::DeterministicRandomGenerator probe( seed );
        if ( probe.Get( 1, 100 ) > chance && probe.Get( 1, 100 ) <= chance ) {
            break;
        }
    }

    kit::CommanderSpec blesser;
    blesser.knowledge = 10;
    blesser.spells = { Spell::BLESS };
    // The Goblins are placed on cell 50, the target named by the cast commands below.
    auto battle =
        kit::BattleBuilder().attacker( Monster::PEASANT, 10, 34 ).defender( Monster::GOBLIN, 10, 50 ).defenderCommander( blesser ).build();
    // The defender acts first in a fresh arena; its commander blesses its own Goblins in two rounds.
    for ( int round = 0; round < 2; ++round ) {
        // The arena never moves on to a new round here. Clearing the commander's mark for a spell
        // cast this round is what lets the second cast through.
        battle->defenderCommander()->ResetModes( HeroBase::SPELL_CAST_THIS_ROUND );
        Battle::Command cast( Battle::CommandType::SPELLCAST, Spell::BLESS, 50, -1, -1 );
        battle->arena().ApplyAction( cast );
    }
    const std::vector<Spell> & cast = battle->arena().GetUsageSpells();
    // The arena's list has to keep both casts; if it dropped repeats, the skill would be given a
    // single chance and the checks below would test nothing.
    ASSERT_EQ( cast, ( std::vector<Spell>{ Spell( Spell::BLESS ), Spell( Spell::BLESS ) } ) );

    kit::HeroStub watcher;
    watcher.SpellBookActivate();
    watcher.skillLevels[Skill::Secondary::EAGLEEYE] = Skill::Level::BASIC;
    Rand::DeterministicRandomGenerator generator( seed );
    Battle::EagleEyeSkillAction( watcher, cast, false, generator );
    // Two draws were used, one for each entry of the same spell: the first missed and the second
    // taught it.
    EXPECT_EQ( generator.GetSeed(), seed + 2 );
    EXPECT_TRUE( watcher.HaveSpell( Spell( Spell::BLESS ), true ) );
}
