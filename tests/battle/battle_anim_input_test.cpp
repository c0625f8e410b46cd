// Input while an animation plays: the player's side is on auto battle, the computer
// walks a unit or casts a spell for it, and in the middle of that animation the player
// presses the auto-battle key or clicks the auto button. The battle runs for real on the
// game's screen under SDL's dummy drivers; scripted input reaches only the animation
// under test, and the rules must collect the toggle before the next unit acts, handing
// the side's following unit back to the player.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle_arena.h"
#include "battle_command.h"
#include "battle_scene.h"
#include "battle_troop.h"
#include "bin_info.h"
#include "color.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "kit_battle.h"
#include "kit_battle_scene_setup.h"
#include "kit_battle_turn.h"
#include "kit_commanded_battle.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_frm.h"
#include "kit_hero.h"
#include "kit_icn_modified.h"
#include "kit_screen.h"
#include "monster.h"
#include "spell.h"

namespace {
    using Script = std::vector<std::vector<SDL_Event>>;

    // The default key of the auto-battle hotkey.
    constexpr int32_t inputAutoKey = 'a';
    // Empty polls before the player's input: the animation has begun drawing by then.
    constexpr size_t inputLeadPolls = 3;
    // Far more polls than any of these animations makes with the tests' clock; what is left over is never read.
    constexpr size_t inputTrailPolls = 4000;

    enum class Animated
    {
        Walk,
        Spell
    };

    // What the animation under test got of its script.
    struct InputPlan
    {
        Animated animated{ Animated::Walk };
        Script trigger;
        bool played{ false };
        size_t polls{ 0 };
        size_t overrun{ 0 };
        // The units the player was asked to command, by uid.
        std::vector<uint32_t> humanTurns;
    };

    // The game's screen, with the script installed as the input only while the animation under test plays. The
    // player's turns answer at once with a hard skip, so the round plays out without a person's input loop.
    class InterruptedScreen : public Battle::BattleScreen
    {
    public:
        InterruptedScreen( Battle::Arena & arena, const int32_t tileIndex, InputPlan & plan )
            : BattleScreen( arena, tileIndex ), _plan( plan )
        {}

        void RedrawActionMove( Battle::Unit & unit, const std::vector<int32_t> & path ) override
        {
            playScripted( Animated::Walk, [&]() { BattleScreen::RedrawActionMove( unit, path ); } );
        }

        void RedrawActionSpellCastPart1( const Spell & spell, const int32_t cell, const HeroBase * hero,
                                         const Battle::TargetsInfo & targets ) override
        {
            playScripted( Animated::Spell, [&]() { BattleScreen::RedrawActionSpellCastPart1( spell, cell, hero, targets ); } );
        }

        void HumanTurn( const Battle::Unit & unit, Battle::Actions & actions ) override
        {
            _plan.humanTurns.push_back( unit.GetUID() );
            actions.emplace_back( Battle::CommandType::SKIP, static_cast<int32_t>( unit.GetUID() ), 1, -1, -1 );
        }

    private:
        void playScripted( const Animated animated, const std::function<void()> & play )
        {
            if ( animated != _plan.animated || _plan.played ) {
                play();
                return;
            }
            _plan.played = true;
            const Script empty( inputLeadPolls );
            kit::DialogEvents events( empty + _plan.trigger + Script( inputTrailPolls ) );
            play();
            _plan.polls = events.polls();
            _plan.overrun = events.overrun();
        }

        InputPlan & _plan;
    };

    // The type of every command the rules apply, in order (the parameters are spent by then).
    class AppliedCommands : public Battle::Arena::Observer
    {
    public:
        AppliedCommands() { Battle::Arena::SetObserver( this ); }
        AppliedCommands( const AppliedCommands & ) = delete;
        AppliedCommands & operator=( const AppliedCommands & ) = delete;
        ~AppliedCommands() override { Battle::Arena::SetObserver( nullptr ); }

        void commandApplied( const Battle::Arena & /* arena */, const Battle::Command & command ) override
        {
            commands.push_back( kit::describeCommand( command ) );
        }

        std::vector<std::string> commands;
    };

    std::vector<kit::AggEntry> inputEntries()
    {
        std::vector<kit::AggEntry> entries = kit::battleFieldEntries();
        entries.push_back( { Bin_Info::GetFilename( Monster::ARCHER ), kit::frmBytes( kit::datasetArcherRecord() ) } );
        return entries;
    }

    class BattleAnimationInput : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() );
            _options.emplace();
            Game::HotKeysDefaults();
            // Every reading of the clock moves it on, so each animation ends after a fixed number of passes.
            Game::setDelayClock( [this]() { return _now += 10; } );
            Game::AnimateDelaysInitialize();
            Battle::Interface::SetMaker( [this]( Battle::Arena & arena, const int32_t tileIndex ) {
                return std::make_unique<InterruptedScreen>( arena, tileIndex, _plan );
            } );
        }

        void TearDown() override
        {
            _options.reset();
            Game::setDelayClock( {} );
            Game::AnimateDelaysInitialize();
        }

        static Battle::BattleScreen & screen()
        {
            auto * shown = dynamic_cast<Battle::BattleScreen *>( Battle::Arena::GetInterface() );
            EXPECT_NE( shown, nullptr );
            return *shown;
        }

        InputPlan _plan;
        uint64_t _now{ 0 };
        kit::VideoSession _session;
        kit::SheetDataSet _sheets{ inputEntries() };
        std::optional<kit::BattleSceneOptions> _options;
    };
} // namespace

TEST_F( BattleAnimationInput, TheAutoKeyOrButtonDuringAWalkOrASpellHandsTheSideBackBeforeTheNextUnit )
{
    struct Case
    {
        const char * name;
        Animated animated;
        bool byKey;
    };
    const Case cases[] = {
        { "key during a walk", Animated::Walk, true },
        { "button during a walk", Animated::Walk, false },
        { "key during a spell", Animated::Spell, true },
        { "button during a spell", Animated::Spell, false },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        _plan = InputPlan();
        _plan.animated = c.animated;

        // Blue's hero is a person's, Red's the computer's; Blue's Archers act first, its Peasants later in the round.
        kit::HeroStub blue;
        blue.color = Color::BLUE;
        blue.SpellBookActivate();
        blue.spellBook.Append( Spell( Spell::BLESS ) );
        blue.spellPoints = 50;
        kit::HeroStub red;
        red.color = Color::RED;
        red.control = CONTROL_AI;
        const auto battle = kit::BattleBuilder()
                                .attacker( Monster::ARCHER, 10, 23 )
                                .attacker( Monster::PEASANT, 10, 67 )
                                .attackerCommander( blue )
                                .defender( Monster::PEASANT, 10, 32 )
                                .defenderCommander( red )
                                .shown()
                                .build();
        Battle::Unit & archers = battle->attacker( 0 );
        Battle::Unit & peasants = battle->attacker( 1 );
        if ( c.byKey ) {
            _plan.trigger = { kit::keyStroke( inputAutoKey ) };
        }
        else {
            const norvane::Rect & button = screen().buttonAuto().area();
            _plan.trigger = kit::leftClick( button.x + button.width / 2, button.y + button.height / 2 );
        }

        // The side is on auto battle from the start, so the computer plays its Archers first.
        Battle::Command autoOn( Battle::CommandType::AUTO_BATTLE, Color::BLUE, -1, -1, -1 );
        battle->arena().ApplyAction( autoOn );

        const AppliedCommands applied;
        std::vector<uint32_t> computerTurns;
        const kit::FunctionOpponent computer( [&]( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) {
            computerTurns.push_back( unit.GetUID() );
            const int32_t uid = static_cast<int32_t>( unit.GetUID() );
            if ( &unit == &archers && !_plan.played ) {
                EXPECT_TRUE( arena.AutoBattleInProgress() );
                if ( c.animated == Animated::Walk ) {
                    actions.emplace_back( Battle::CommandType::MOVE, uid, 24, -1, -1 );
                    actions.emplace_back( Battle::CommandType::END_TURN, uid, -1, -1, -1 );
                    return;
                }
                actions.emplace_back( Battle::CommandType::SPELLCAST, Spell::BLESS, unit.GetHeadIndex(), -1, -1 );
            }
            actions.emplace_back( Battle::CommandType::SKIP, uid, 1, -1, -1 );
        } );
        kit::fightRounds( battle->arena(), 1 );

        // The input came in the middle of the animation, and the animation took no other input.
        ASSERT_TRUE( _plan.played );
        EXPECT_GT( _plan.polls, inputLeadPolls + _plan.trigger.size() );
        EXPECT_EQ( _plan.overrun, 0u );

        // The toggle is applied right after the Archers' action, before any other unit's command.
        const std::vector<std::string> archersAction =
            c.animated == Animated::Walk ? std::vector<std::string>{ "MOVE", "END_TURN" } : std::vector<std::string>{ "SPELLCAST", "SKIP" };
        std::vector<std::string> expected = archersAction;
        expected.push_back( "AUTO_BATTLE" );
        ASSERT_GE( applied.commands.size(), expected.size() );
        EXPECT_EQ(
            std::vector<std::string>( applied.commands.begin(), applied.commands.begin() + static_cast<std::ptrdiff_t>( expected.size() ) ),
            expected );
        EXPECT_EQ( std::count( applied.commands.begin(), applied.commands.end(), "AUTO_BATTLE" ), 1 );

        // The computer played Blue's Archers only; Blue's Peasants came to the player.
        EXPECT_EQ( std::count( computerTurns.begin(), computerTurns.end(), archers.GetUID() ), 1 );
        EXPECT_EQ( std::count( computerTurns.begin(), computerTurns.end(), peasants.GetUID() ), 0 );
        EXPECT_EQ( _plan.humanTurns, std::vector<uint32_t>{ peasants.GetUID() } );
    }
}
