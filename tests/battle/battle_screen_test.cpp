// What a shown battle asks of its screen: the summary that can replay an automatically
// resolved battle, the window of raised Skeletons, Eagle Eye's messages, and the bridge
// that a shown walk operates exactly as an unshown one.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "agg_async.h"
#include "ai.h"
#include "army.h"
#include "battle_arena.h"
#include "battle_bridge.h"
#include "battle_command.h"
#include "battle_loader.h"
#include "battle_troop.h"
#include "color.h"
#include "game_hotkeys.h"
#include "kit_battle.h"
#include "kit_battle_screen.h"
#include "kit_box_answers.h"
#include "kit_dialogs.h"
#include "kit_element_sheets.h"
#include "kit_hero.h"
#include "kit_icn_modified.h"
#include "kit_screen.h"
#include "localevent.h"
#include "logging.h"
#include "monster.h"
#include "rand.h"
#include "screen.h"
#include "settings.h"
#include "skill.h"
#include "spell.h"
#include "spell_storage.h"

namespace {
    // The battle opponent for the test's lifetime, answering through the test's function.
    class FunctionOpponent : public AI::Base
    {
    public:
        // Registering `this` means the object must stay at one address, which is why copying is
        // deleted. The destructor sets the opponent to null rather than to an earlier one, so two
        // of these must not overlap in one scope.
        explicit FunctionOpponent( kit::BattleScreenScript::Turn turn ) : _turn( std::move( turn ) ) { AI::SetBattleOpponent( this ); }
        FunctionOpponent( const FunctionOpponent & ) = delete;
        FunctionOpponent & operator=( const FunctionOpponent & ) = delete;
        ~FunctionOpponent() override { AI::SetBattleOpponent( nullptr ); }

        void BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) override { _turn( arena, unit, actions ); }
        void resetPathfinder() override {}

    private:
        // When a test passes `std::ref( play )`, this holds only a reference, so the play must be
        // declared before the opponent and outlive it. In return, everything the play records is
        // readable in the test's own object.
        kit::BattleScreenScript::Turn _turn;
    };

    // Sets two global battle settings for one scope and puts the former values back at its end.
    // `Settings::Get()` is shared by the whole process, so a value left behind would change how
    // later tests run.
    class GlobalSettings
    {
    public:
        // The initialiser list reads both old values before the body overwrites them. Moving the
        // reads into the body after the setters would save the new values and make the restore
        // useless.
        GlobalSettings( const bool autoResolve, const bool deterministic )
            : _autoResolve( Settings::Get().BattleAutoResolve() )
            , _deterministic( Settings::Get().ExtBattleDeterministicResult() )
        {
            Settings::Get().setBattleAutoResolve( autoResolve );
            setDeterministic( deterministic );
        }
        GlobalSettings( const GlobalSettings & ) = delete;
        GlobalSettings & operator=( const GlobalSettings & ) = delete;
        // Restoring in the destructor also covers a failed ASSERT, which returns from the test
        // early and would skip any clean-up written at its end.
        ~GlobalSettings()
        {
            Settings::Get().setBattleAutoResolve( _autoResolve );
            setDeterministic( _deterministic );
        }

    private:
        // Setting and clearing the mode are two separate calls, so a plain boolean has to be
        // turned into one or the other.
        static void setDeterministic( const bool on )
        {
            if ( on ) {
                Settings::Get().ExtSetModes( Settings::BATTLE_DETERMINISTIC_RESULT );
            }
            else {
                Settings::Get().ExtResetModes( Settings::BATTLE_DETERMINISTIC_RESULT );
            }
        }

        bool _autoResolve;
        bool _deterministic;
    };

    // Every unit shoots the first living enemy; each turn costs its commander a spell point,
    // so that a replay shows whether the points were given back.
    struct ShootingPlay
    {
        // One record for each turn of a side that has a commander, taken before that turn's point
        // is deducted.
        struct Seen
        {
            int color;
            uint32_t points;
            // True when an arena interface existed during the turn, which is how turns of the
            // shown replay are told from those of the hidden first run.
            bool replay;
        };

        // The same object serves as the opponent's function and as the script's human turn, so
        // turns of both sides and of both runs end up in one list, in the order they were played.
        void operator()( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions )
        {
            const int color = unit.GetCurrentColor();
            // The commander is picked by comparing the unit's current colour with the first
            // army's. A side without a commander still plays its turn but leaves no record.
            if ( HeroBase * commander = color == arena.GetArmyColor1() ? arena.GetCommander1() : arena.GetCommander2(); commander != nullptr ) {
                // A replay's battle has a screen of its own.
                seen.push_back( { color, commander->GetSpellPoints(), Battle::Arena::GetInterface() != nullptr } );
                // Deducted after the record is made, so a side's first record in a run holds the
                // points it started that run with. Starting from 20, the records go 20, 19, 18 and
                // so on.
                commander->SetSpellPoints( commander->GetSpellPoints() - 1 );
            }
            const int32_t uid = static_cast<int32_t>( unit.GetUID() );
            // Stopping at the first valid enemy keeps the play free of any choice of its own, so
            // equal battles get equal commands.
            for ( const Battle::Unit * enemy : arena.getEnemyForce( color ) ) {
                if ( enemy->isValid() ) {
                    actions.emplace_back( Battle::CommandType::ATTACK, uid, static_cast<int32_t>( enemy->GetUID() ), -1, -1 );
                    break;
                }
            }
            // Added whether or not an enemy was found, so a unit's turn is ended in either case.
            actions.emplace_back( Battle::CommandType::END_TURN, uid, -1, -1, -1 );
        }

        // Never cleared between the two runs of one battle; the `replay` flag is what separates
        // them afterwards.
        std::vector<Seen> seen;
    };
} // namespace

// Each case runs the whole battle through the loader with a human attacker. The result is first
// worked out unseen, then the scripted answers to the summary decide whether it is fought again on
// a screen.
TEST( BattleScreen, ASummaryAfterAutomaticResolutionReplaysTheBattleShownFromTheSameSeed )
{
    const GlobalSettings settings( true, true );

    struct Case
    {
        const char * name;
        // Answers handed to the summary windows. The second `true` in the replay case is there to
        // show that a player eager to restart again still gets no third battle.
        std::deque<bool> summaryAnswers;
        size_t summaries;
        bool replayed;
    };
    const Case cases[] = {
        { "the player takes the result", {}, 1, false },
        { "the player fights it again", { true, true }, 2, true },
    };
    for ( const Case & c : cases ) {
        // New heroes for each case, because a battle uses up troops and this play also spends
        // spell points.
        kit::ComputerCommanders fresh;
        // A human side is what makes the summary appear here; the computer-only test below shows
        // none.
        fresh.attacker.control = CONTROL_HUMAN;
        fresh.attacker.SetSpellPoints( 20 );
        fresh.defender.SetSpellPoints( 30 );
        fresh.attacker.army.JoinTroop( Monster( Monster::ARCHER ), 20, false );
        fresh.defender.army.JoinTroop( Monster( Monster::PEASANT ), 300, false );
        // Taken before the battle starts, while both armies still have their full troops, because
        // the seed is computed from the armies and a later call would see them changed.
        const uint32_t seed = Battle::BattleSeed( fresh.attacker.army, fresh.defender.army, -1 );

        kit::RecordingScreenInstaller screen;
        screen.script.summaryAnswers = c.summaryAnswers;
        ShootingPlay play;
        FunctionOpponent opponent( std::ref( play ) );
        // In the shown replay the human side's turns are asked of the screen and not of the
        // opponent. Giving both the same play keeps the two runs identical in their decisions.
        screen.script.humanTurn = std::ref( play );

        const Battle::Result result = Battle::Loader( fresh.attacker.army, fresh.defender.army, -1 );
        EXPECT_TRUE( result.AttackerWins() ) << c.name;

        const std::vector<std::string> summaries = screen.linesStartingWith( "summary" );
        // An ASSERT, since the lines below call `front()` and `back()`, which need at least one
        // entry.
        ASSERT_EQ( summaries.size(), c.summaries ) << c.name;
        EXPECT_NE( summaries.front().find( "may restart" ), std::string::npos ) << c.name;
        // The window of the battle shown does not offer it again, even to a player who would take it.
        if ( c.replayed ) {
            EXPECT_EQ( summaries.back().find( "may restart" ), std::string::npos ) << c.name;
            // Only the first 14 characters are compared, because the full lines must differ: the
            // first carries "may restart" and the last does not.
            EXPECT_EQ( summaries.front().substr( 0, 14 ), summaries.back().substr( 0, 14 ) ) << c.name;
        }

        const std::vector<std::string> humanTurns = screen.linesStartingWith( "human" );
        // Human turns are logged by the screen, so the automatic run leaves none and a replay must
        // leave some.
        EXPECT_EQ( humanTurns.empty(), !c.replayed ) << c.name;
        EXPECT_EQ( screen.linesStartingWith( "redraw" ).size(), c.replayed ? 1u : 0u ) << c.name;
        if ( !c.replayed ) {
            continue;
        }
        // The replay's screen was made as its arena began, from the seed of the first run.
        // The first summary had a screen made for its window only.
        ASSERT_EQ( screen.screensMade(), 2u ) << c.name;
        EXPECT_EQ( screen.seedsAtMaking[1], seed ) << c.name;

        // Both commanders began the replay with the points they had before the first run.
        std::vector<std::pair<int, uint32_t>> firstSeen[2];
        // Index 0 collects the first run and index 1 the replay. Only the first sighting of each
        // colour is kept, as later ones show points the play has already taken.
        for ( const ShootingPlay::Seen & seen : play.seen ) {
            std::vector<std::pair<int, uint32_t>> & run = firstSeen[seen.replay ? 1 : 0];
            if ( std::none_of( run.begin(), run.end(), [&seen]( const auto & entry ) { return entry.first == seen.color; } ) ) {
                run.emplace_back( seen.color, seen.points );
            }
        }
        // The comparison covers order as well as values: in both runs Blue must act before Red.
        // Had the points not been given back, the replay would begin below 20 and 30.
        const std::vector<std::pair<int, uint32_t>> before = { { Color::BLUE, 20 }, { Color::RED, 30 } };
        EXPECT_EQ( firstSeen[0], before ) << c.name;
        EXPECT_EQ( firstSeen[1], before ) << c.name;
        // The same seed and the same play: the replay took the same turns as the first run.
        const auto replayed = static_cast<size_t>( std::count_if( play.seen.begin(), play.seen.end(), []( const ShootingPlay::Seen & seen ) { return seen.replay; } ) );
        // With 7 turns in each run, for example, the list holds 14 and the replay 7, and 2 * 7
        // matches. A replay that went another way would normally end after a different number of
        // turns.
        EXPECT_EQ( play.seen.size(), 2 * replayed ) << c.name;
    }
}

TEST( BattleScreen, AComputerOnlyBattleShowsNoSummary )
{
    // Automatic resolution is off here, so the missing screen cannot be put down to that setting;
    // what differs from the test above is that neither side is human.
    const GlobalSettings settings( false, true );
    kit::ComputerCommanders heroes;
    heroes.attacker.army.JoinTroop( Monster( Monster::ARCHER ), 20, false );
    heroes.defender.army.JoinTroop( Monster( Monster::PEASANT ), 30, false );
    kit::RecordingScreenInstaller screen;
    // An answer is kept ready so that a summary opened by mistake would be accepted and show up in
    // the log, not pass unnoticed.
    screen.script.summaryAnswers = { true };
    ShootingPlay play;
    FunctionOpponent opponent( std::ref( play ) );

    const Battle::Result result = Battle::Loader( heroes.attacker.army, heroes.defender.army, -1 );
    EXPECT_TRUE( result.AttackerWins() );
    EXPECT_EQ( screen.screensMade(), 0u );
    EXPECT_TRUE( screen.log.empty() );
}

TEST( BattleScreen, TheNecromancyWindowTellsWhatRoseOnlyWhenAsked )
{
    // Installed before the arena is built and kept for the whole test, so one log covers both the
    // silent and the shown pass.
    kit::RecordingScreenInstaller screen;
    kit::ComputerCommanders heroes;
    heroes.attacker.army.JoinTroop( Monster( Monster::PEASANT ), 1, false );
    heroes.defender.army.JoinTroop( Monster( Monster::PEASANT ), 1, false );
    Rand::DeterministicRandomGenerator generator( 1 );
    // Not shown: the window gets a screen of its own.
    Battle::Arena arena( heroes.attacker.army, heroes.defender.army, -1, false, generator );

    for ( const bool show : { false, true } ) {
        // A new hero for each pass, so that troops raised in the silent pass cannot affect what
        // the shown pass reports.
        kit::HeroStub necromancer;
        necromancer.skillLevels[Skill::Secondary::NECROMANCY] = Skill::Level::BASIC;
        necromancer.skillValues[Skill::Secondary::NECROMANCY] = 10;
        necromancer.army.JoinTroop( Monster( Monster::ZOMBIE ), 5, false );
        Battle::NecromancySkillAction( necromancer, 100, show, arena );
    }
    // Comparing the whole list checks both passes at once: a window in the silent pass would add a
    // second line. With a skill value of 10 and 100 handed to the action, the line reports 10
    // raised.
    EXPECT_EQ( screen.linesStartingWith( "necromancy" ), ( std::vector<std::string>{ "necromancy 10 of 48" } ) );
}

TEST( BattleScreen, EagleEyeAnnouncesEachSpellLearnedWithThePickUpSound )
{
    const kit::VideoSession session;
    norvane::Display::instance().resize( 640, 480 );
    Game::HotKeysDefaults();
    // The notices need both the dialog sheets and the element sheets, so the two sets are joined
    // before the data set is made from them.
    std::vector<kit::AggEntry> entries = kit::datasetDialogEntries();
    for ( kit::AggEntry & entry : kit::datasetElementEntries() ) {
        entries.push_back( std::move( entry ) );
    }
    const kit::SheetDataSet sheets( entries );
    // Every notice is closed as it appears.
    kit::BoxAnswers boxes;
    std::vector<std::string> sounds;
    // The listener holds `sounds` by reference, so it has to be removed before the test ends.
    // Music requests are left out, as they would upset the count of one sound per window.
    AGG::SetAudioRequestListener( [&sounds]( const AGG::AudioRequest & request ) {
        if ( !request.music ) {
            sounds.push_back( std::to_string( request.id ) );
        }
    } );
    // In this mode the notices echo their text to the error stream, where the test captures and
    // reads it.
    Logging::setTextSupportMode( true );

    // A seed whose first two draws fall within the expert chance.
    const uint32_t chance = Skill::Secondary( Skill::Secondary::EAGLEEYE, Skill::Level::EXPERT ).GetValues();
    uint32_t seed = 0;
    // Each seed gets a new probe, so the two draws tested are the first two a generator with that
    // seed gives. Two are needed because two spells are on offer, one draw for each.
    for ( ;; ++seed ) {
        const Rand::DeterministicRandomGenerator probe( seed );
        if ( probe.Get( 1, 100 ) <= chance && probe.Get( 1, 100 ) <= chance ) {
            break;
        }
    }
    SpellStorage cast;
    cast.push_back( Spell( Spell::BLESS ) );
    cast.push_back( Spell( Spell::FIREBALL ) );

    for ( const bool show : { false, true } ) {
        sounds.clear();
        kit::HeroStub hero;
        hero.name = "Ivra";
        hero.SpellBookActivate();
        hero.skillLevels[Skill::Secondary::EAGLEEYE] = Skill::Level::EXPERT;
        // Rebuilt from the found seed in each pass. A generator carried over from the silent pass
        // would be two draws further on, where success is not assured.
        Rand::DeterministicRandomGenerator generator( seed );
        testing::internal::CaptureStderr();
        Battle::EagleEyeSkillAction( hero, cast, show, generator );
        const std::string echoed = testing::internal::GetCapturedStderr();

        // The spells must be learned in both passes, since `show` may decide only whether the
        // hero's luck is announced.
        EXPECT_TRUE( hero.HaveSpell( Spell( Spell::BLESS ), true ) ) << show;
        EXPECT_TRUE( hero.HaveSpell( Spell( Spell::FIREBALL ), true ) ) << show;
        const std::string first = std::string( "Through eagle-eyed observation, Ivra is able to learn the magic spell " ) + Spell( Spell::BLESS ).GetName() + ".";
        const std::string second = std::string( "Through eagle-eyed observation, Ivra is able to learn the magic spell " ) + Spell( Spell::FIREBALL ).GetName() + ".";
        EXPECT_EQ( echoed.find( first ) != std::string::npos, show ) << echoed;
        EXPECT_EQ( echoed.find( second ) != std::string::npos, show ) << echoed;
        if ( show ) {
            // Checked only when shown: with both texts absent, both positions would be `npos` and
            // the comparison would fail.
            EXPECT_LT( echoed.find( first ), echoed.find( second ) );
        }
        // One pick-up sound per window.
        EXPECT_EQ( sounds.size(), show ? 2u : 0u ) << show;
    }

    Logging::setTextSupportMode( false );
    // Removed while `sounds` still exists. The checks above are all EXPECTs, which do not return
    // early, so this line is reached even when one fails.
    AGG::SetAudioRequestListener( {} );
}

TEST( BattleScreen, TheCatapultFiresBeforeTheFirstAttackerUnitAndOnlyForACommander )
{
    struct Case
    {
        const char * name;
        bool attackerCommander;
        int wallsLostBeforeTheAttacker;
    };
    // Expert Ballistics: two shots of 2 that never miss, at walls of strength 2.
    const Case cases[] = { { "with a commander", true, 4 }, { "without a commander", false, 0 } };
    for ( const Case & c : cases ) {
        kit::ComputerCommanders commanders;
        commanders.attacker.skillLevels[Skill::Secondary::BALLISTICS] = Skill::Level::EXPERT;
        std::vector<std::pair<int, int>> wallsWhenAsked;
        // Notes, each time a unit is asked for its turn, whose unit it is and how much wall is
        // left in all, then passes. Since no unit attacks, any loss of wall comes from the
        // catapult.
        FunctionOpponent opponent( [&wallsWhenAsked]( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) {
            int walls = 0;
            for ( const int target : { Battle::CAT_WALL1, Battle::CAT_WALL2, Battle::CAT_WALL3, Battle::CAT_WALL4 } ) {
                walls += arena.GetCastleTargetValue( target );
            }
            wallsWhenAsked.emplace_back( unit.GetColor(), walls );
            actions.emplace_back( Battle::CommandType::END_TURN, static_cast<int32_t>( unit.GetUID() ), -1, -1, -1 );
        } );
        kit::SiegeSpec siege;
        kit::BattleBuilder builder;
        builder.defenderCommander( commanders.defender ).attacker( Monster::PEASANT, 50 ).defender( Monster::VAMPIRE_LORD, 5 ).siege( siege );
        if ( c.attackerCommander ) {
            builder.attackerCommander( commanders.attacker );
        }
        else {
            // The colour is normally the commander's; set by hand, it keeps the attacker Blue in
            // both cases.
            builder.attackerColor( Color::BLUE );
        }
        auto battle = builder.build();
        battle->arena().Turns();

        // The faster defender acted first, before any shot; the Peasants after the catapult's.
        ASSERT_GE( wallsWhenAsked.size(), 1u ) << c.name;
        // 8 is four walls of strength 2, all still whole when the first unit is asked.
        EXPECT_EQ( wallsWhenAsked[0], std::make_pair( static_cast<int>( Color::RED ), 8 ) ) << c.name;
        if ( c.attackerCommander ) {
            ASSERT_EQ( wallsWhenAsked.size(), 2u ) << c.name;
            EXPECT_EQ( wallsWhenAsked[1], std::make_pair( static_cast<int>( Color::BLUE ), 8 - c.wallsLostBeforeTheAttacker ) ) << c.name;
        }
        int walls = 0;
        for ( const int target : { Battle::CAT_WALL1, Battle::CAT_WALL2, Battle::CAT_WALL3, Battle::CAT_WALL4 } ) {
            walls += battle->arena().GetCastleTargetValue( target );
        }
        // The total is taken before `CatapultAction()` is called below, because that call fires a
        // new round at once and would lower the walls again.
        EXPECT_EQ( walls, 8 - c.wallsLostBeforeTheAttacker ) << c.name;
        EXPECT_EQ( battle->arena().CatapultAction().has_value(), c.attackerCommander ) << c.name;
    }
}
