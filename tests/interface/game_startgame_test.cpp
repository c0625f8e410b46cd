// The day loop of a running scenario, watched from outside: the game-over check runs after
// the calendar step and after every turn, so what it sees (the day, the current colour)
// tells who moved when; input polls tell what the screen asked of the person at the
// keyboard; audio requests and recorded screen requests tell the rest.
//
// Each kingdom owns one town on a small grass map, so that the computer has something to
// play and nobody leaves the game by having nothing. The person at the keyboard answers
// the hand-over message with Enter and ends a turn by the end-turn key.
#include "game_startgame.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <signal.h>

#include <SDL_events.h>
#include <gtest/gtest.h>

#include "agg_async.h"
#include "castle.h"
#include "color.h"
#include "end_signals.h"
#include "game.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "game_over.h"
#include "heroes.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_dataset.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_screen.h"
#include "kit_turn_keyboard.h"
#include "kit_world.h"
#include "localevent.h"
#include "maps.h"
#include "mus.h"
#include "players.h"
#include "race.h"
#include "screen.h"
#include "screen_effects.h"
#include "settings.h"
#include "world.h"

// Named, so that the other test files of a unity batch keep their own helpers.
namespace day_loop_test {
    namespace {
        constexpr int32_t side = 16;

        // What the game-over check saw when it was asked.
        struct Check
        {
            uint32_t day;
            int color;

            bool operator==( const Check & other ) const { return day == other.day && color == other.color; }
        };

        std::ostream & operator<<( std::ostream & out, const Check & check )
        {
            return out << "{day " << check.day << ", colour " << check.color << "}";
        }

        int currentColor()
        {
            return Settings::Get().GetPlayers().getCurrentColor();
        }

        uint32_t fadeSteps = 0;

        void countFadeStep( uint32_t /* ms */ )
        {
            ++fadeSteps;
        }

        struct Side
        {
            int color;
            int control;
            bool inPlay;
        };

        class DayLoopTest : public ::testing::Test
        {
        protected:
            DayLoopTest()
                : _savedGameType( Settings::Get().GameType() )
                , _savedEffectDelay( norvane::setEffectDelay( countFadeStep ) )
            {
                EXPECT_TRUE( _video.isReady() );
                EXPECT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                Game::HotKeysDefaults();
                norvane::Display::instance().resize( 640, 480 );
                Settings & conf = Settings::Get();
                conf.SetAIMoveSpeed( 0 );
                conf.SetHideInterface( false );
                conf.SetGameType( Settings::TYPE_STANDARD );
                conf.ExtResetModes( Settings::GAME_USE_FADE );
                fadeSteps = 0;
                AGG::SetAudioRequestListener( [this]( const AGG::AudioRequest & request ) {
                    if ( request.music ) {
                        _music.push_back( { request.id, request.loop, currentColor() } );
                    }
                } );
            }

            ~DayLoopTest() override
            {
                GameOver::Result::Get().SetCheck( nullptr );
                AGG::SetAudioRequestListener( nullptr );
                norvane::setEffectDelay( _savedEffectDelay );
                Interface::Basic & basic = Interface::Basic::Get();
                basic.GetIconsPanel().ResetIcons( Interface::ICON_ANY );
                basic.clearRequests();
                world.Reset();
                Settings & conf = Settings::Get();
                conf.GetPlayers().clear();
                conf.SetGameType( _savedGameType );
                conf.ExtResetModes( Settings::GAME_USE_FADE );
                conf.ExtResetModes( Settings::GAME_AUTOSAVE_BEGIN_DAY );
            }

            DayLoopTest( const DayLoopTest & ) = delete;
            DayLoopTest & operator=( const DayLoopTest & ) = delete;

            // The players, each with a town, on a fresh map; the calendar on `day`.
            static void makeGame( const std::vector<Side> & sides, const uint32_t day = 0 )
            {
                int colors = 0;
                for ( const Side & s : sides ) {
                    colors |= s.color;
                }
                Players & players = Settings::Get().GetPlayers();
                players.Init( colors );
                kit::WorldBuilder( side, side ).build();
                int32_t x = 2;
                for ( const Side & s : sides ) {
                    Players::SetPlayerControl( s.color, s.control );
                    Players::SetPlayerInGame( s.color, s.inPlay );
                    const norvane::Point center( x, 4 + ( x % 3 ) * 4 );
                    world.GetAllCastles().AddCastle(
                        std::make_unique<Castle>( Race::KNIGHT, s.color, "Town" + std::to_string( x ), center ) );
                    world.GetKingdom( s.color ).AddCastle( world.getCastle( center ) );
                    x += 3;
                }
                world.SetCalendar( day, ( day + 6 ) / 7, ( day + 27 ) / 28 );
                players.setCurrentColor( -1 );
            }

            // The check notes what it sees; `end` answers the first check that matches with its game mode, and `onCheck`
            // (optional) acts on each check first.
            void watchChecks( const Check & end, const norvane::GameMode mode, std::function<void( const Check & )> onCheck = {} )
            {
                GameOver::Result::Get().SetCheck( [this, end, mode, onCheck]() {
                    const Check seen{ world.CountDay(), currentColor() };
                    // A person's turn asks too, in its own colour: a run of checks in one colour is one turn.
                    if ( _checks.empty() || !( _checks.back() == seen ) ) {
                        _checks.push_back( seen );
                    }
                    if ( onCheck ) {
                        onCheck( seen );
                    }
                    return seen == end ? mode : norvane::GAME_NONE;
                } );
            }

            const std::vector<Check> & checks() const { return _checks; }

            // Before the next case of a table.
            void startOver()
            {
                GameOver::Result::Get().SetCheck( nullptr );
                _checks.clear();
                _music.clear();
                fadeSteps = 0;
                Interface::Basic::Get().clearRequests();
                Settings::Get().SetGameType( Settings::TYPE_STANDARD );
            }

            // The current colour when each hand-over music was asked for.
            std::vector<int> handOverMusicColors() const
            {
                std::vector<int> colors;
                for ( const Music & music : _music ) {
                    if ( music.id == MUS::NEW_MONTH ) {
                        colors.push_back( music.color );
                    }
                }
                return colors;
            }

            struct Music
            {
                int id;
                bool loop;
                int color;
            };

            const std::vector<Music> & music() const { return _music; }

        private:
            kit::VideoSession _video;
            kit::IsolatedRoots _roots;
            int _savedGameType;
            norvane::EffectDelay _savedEffectDelay;
            std::vector<Check> _checks;
            std::vector<Music> _music;
        };

        constexpr int COMPUTER = CONTROL_AI;
        constexpr int PERSON = CONTROL_HUMAN;
        constexpr int BLUE = Color::BLUE;
        constexpr int GREEN = Color::GREEN;
        constexpr int RED = Color::RED;
        constexpr int YELLOW = Color::YELLOW;
    } // namespace

    // New games, each ended by the check at a set point: who moved in which order, and with what the loop ended.
    TEST_F( DayLoopTest, NewGamesMoveTheirPlayersInTurnOrderUntilACheckEndsThem )
    {
        struct Case
        {
            const char * name;
            std::vector<Side> sides;
            Check end;
            norvane::GameMode mode;
            std::vector<Check> expected;
        };
        const std::vector<Case> cases = {
            { "people first, then the computer, each by colour",
              { { BLUE, COMPUTER, true }, { RED, COMPUTER, true }, { GREEN, PERSON, true } },
              { 2, -1 },
              norvane::GAME_HIGHSCORES,
              { { 1, -1 }, { 1, GREEN }, { 1, BLUE }, { 1, RED }, { 2, -1 } } },
            { "a game-over result after a computer turn ends the day there",
              { { BLUE, COMPUTER, true }, { GREEN, COMPUTER, true }, { RED, COMPUTER, true } },
              { 1, GREEN },
              norvane::GAME_MAIN_MENU,
              { { 1, -1 }, { 1, BLUE }, { 1, GREEN } } },
            { "a game-over result after the calendar step ends it before anyone moves",
              { { BLUE, PERSON, true }, { RED, COMPUTER, true } },
              { 3, -1 },
              norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO,
              { { 1, -1 }, { 1, BLUE }, { 1, RED }, { 2, -1 }, { 2, BLUE }, { 2, RED }, { 3, -1 } } },
            { "a kingdom out of play is passed over every day",
              { { BLUE, COMPUTER, true }, { GREEN, COMPUTER, false }, { RED, COMPUTER, true } },
              { 2, RED },
              norvane::GAME_MAIN_MENU,
              { { 1, -1 }, { 1, BLUE }, { 1, RED }, { 2, -1 }, { 2, BLUE }, { 2, RED } } },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.name );
            makeGame( c.sides );
            watchChecks( c.end, c.mode );
            const kit::TurnKeyboard keyboard;
            EXPECT_EQ( Game::StartGame(), c.mode );
            EXPECT_EQ( checks(), c.expected );
            EXPECT_EQ( currentColor(), -1 );
            EXPECT_EQ( fadeSteps, 0u );
            startOver();
        }
    }

    // Games resumed from a file: the calendar stays on the saved day, the players before the saved one do not move in
    // it, and from the next day on every day advances the calendar and every player in play moves. The saved player is
    // the current one from the start, so the first check already sees it.
    TEST_F( DayLoopTest, AResumedGameGoesOnWithTheSavedPlayerOfTheSavedDay )
    {
        struct Case
        {
            const char * name;
            std::vector<Side> sides;
            int savedColor;
            Check end;
            std::vector<Check> expected;
        };
        const std::vector<Case> cases = {
            { "saved in red's turn",
              { { BLUE, PERSON, true }, { RED, PERSON, true }, { GREEN, COMPUTER, true }, { YELLOW, COMPUTER, true } },
              RED,
              { 6, BLUE },
              { { 5, RED }, { 5, GREEN }, { 5, YELLOW }, { 6, -1 }, { 6, BLUE } } },
            { "the saved player has left the game: the next one moves",
              { { BLUE, COMPUTER, true }, { RED, COMPUTER, false }, { YELLOW, COMPUTER, true } },
              RED,
              { 6, YELLOW },
              { { 5, RED }, { 5, YELLOW }, { 6, -1 }, { 6, BLUE }, { 6, YELLOW } } },
            { "the saved player is not among the players",
              { { BLUE, COMPUTER, true }, { RED, COMPUTER, true } },
              YELLOW,
              { 0, 0 },
              { { 5, YELLOW } } },
            { "no players at all", {}, BLUE, { 0, 0 }, { { 5, BLUE } } },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.name );
            makeGame( c.sides, 5 );
            Settings::Get().SetGameType( Settings::TYPE_STANDARD | Settings::TYPE_LOADFILE );
            Settings::Get().ExtSetModes( Settings::GAME_AUTOSAVE_BEGIN_DAY );
            Settings::Get().GetPlayers().setCurrentColor( c.savedColor );
            // The first turn of a resumed game is not a new day's: it saves nothing at its start.
            std::vector<std::string> savesInResumedTurn;
            kit::makeDirs( Game::GetSaveDir() );
            const std::string autosave = Game::GetSaveDir() + "/AUTOSAVE" + Game::GetSaveFileExtension();
            std::filesystem::remove( autosave );
            watchChecks( c.end, norvane::GAME_MAIN_MENU, [&savesInResumedTurn, &c, &autosave]( const Check & seen ) {
                if ( seen.day == 5 && seen.color == c.savedColor && std::filesystem::exists( autosave ) ) {
                    savesInResumedTurn.push_back( autosave );
                }
                std::filesystem::remove( autosave );
                Interface::Basic::Get().clearRequests();
            } );
            const kit::TurnKeyboard keyboard;
            EXPECT_EQ( Game::StartGame(), norvane::GAME_MAIN_MENU );
            EXPECT_EQ( checks(), c.expected );
            EXPECT_EQ( savesInResumedTurn, std::vector<std::string>() );
            EXPECT_EQ( currentColor(), -1 );
            startOver();
        }
    }

    // A game that is over before anybody moves (a map whose people have nothing, say): the check's messages come over
    // the adventure screen of the day just begun, the map and the day's date, and never over the screen that started
    // the game. Without a person in the game nobody would see it, and nothing is drawn.
    TEST_F( DayLoopTest, AGameOverBeforeAnybodyMovesIsToldOverTheMapOfTheNewDay )
    {
        struct Case
        {
            const char * name;
            std::vector<Side> sides;
            bool resumed;
            bool shown;
        };
        const std::vector<Case> cases = {
            { "a new game", { { BLUE, PERSON, true }, { GREEN, COMPUTER, true } }, false, true },
            { "a resumed game", { { BLUE, PERSON, true }, { GREEN, COMPUTER, true } }, true, true },
            { "computers alone", { { BLUE, COMPUTER, true }, { GREEN, COMPUTER, true } }, false, false },
        };
        Interface::Basic & basic = Interface::Basic::Get();
        norvane::Display & display = norvane::Display::instance();
        // The colour of the screen that started the game: no frame of the data set holds it.
        constexpr uint8_t earlierScreen = 64;
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.name );
            const uint32_t savedDay = 5;
            makeGame( c.sides, c.resumed ? savedDay : 0 );
            if ( c.resumed ) {
                Settings::Get().SetGameType( Settings::TYPE_STANDARD | Settings::TYPE_LOADFILE );
                Settings::Get().GetPlayers().setCurrentColor( BLUE );
            }
            const Check first{ c.resumed ? savedDay : 1, c.resumed ? BLUE : -1 };
            display.fill( earlierScreen );

            bool seen = false;
            bool mapShown = false;
            std::vector<uint8_t> statusShown;
            std::vector<uint8_t> statusOfTheDay;
            watchChecks( first, norvane::GAME_MAIN_MENU, [&]( const Check & check ) {
                if ( seen || !( check == first ) ) {
                    return;
                }
                seen = true;
                const norvane::Rect view = basic.getGameArea().GetROI();
                mapShown = kit::DecodedPicture( display ).at( view.x + view.width / 2, view.y + view.height / 2 ).found();
                // The status window as it stands, and as it draws itself for the calendar the check sees.
                const norvane::Rect status = basic.GetStatusWindow().GetArea();
                const auto cut = [&display, &status]() {
                    norvane::Image part( status.width, status.height );
                    norvane::Copy( display, status.x, status.y, part, 0, 0, status.width, status.height );
                    return kit::imageLayer( part );
                };
                statusShown = cut();
                basic.GetStatusWindow().Redraw();
                statusOfTheDay = cut();
            } );
            const kit::TurnKeyboard keyboard;
            EXPECT_EQ( Game::StartGame(), norvane::GAME_MAIN_MENU );
            ASSERT_TRUE( seen );
            EXPECT_EQ( mapShown, c.shown );
            if ( c.shown ) {
                EXPECT_TRUE( statusShown == statusOfTheDay );
            }
            startOver();
        }
    }

    // A loop that could never poll for input again ends at once, with an error line, instead of running days for ever.
    TEST_F( DayLoopTest, ALoopInWhichNobodyCanMoveEndsInTheMainMenu )
    {
        struct Case
        {
            const char * name;
            std::vector<Side> sides;
            std::vector<Check> expected;
            const char * error;
        };
        const std::vector<Case> cases = {
            { "a new game without players", {}, {}, "without players" },
            { "a day on which every kingdom is out of play",
              { { BLUE, PERSON, false }, { RED, COMPUTER, false } },
              { { 1, -1 } },
              "No kingdom took a turn on day 1" },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.name );
            makeGame( c.sides );
            watchChecks( { 0, 0 }, norvane::GAME_NONE );
            const kit::TurnKeyboard keyboard;
            testing::internal::CaptureStderr();
            const norvane::GameMode mode = Game::StartGame();
            const std::string errors = testing::internal::GetCapturedStderr();
            EXPECT_EQ( mode, norvane::GAME_MAIN_MENU );
            EXPECT_EQ( checks(), c.expected );
            EXPECT_NE( errors.find( c.error ), std::string::npos ) << errors;
            EXPECT_EQ( currentColor(), -1 );
            startOver();
        }
    }

    // Hot seat: before each person's turn the map is shown without that person's icons and the hand-over message waits
    // with nobody's turn running; the hand-over's music is asked for then too.
    TEST_F( DayLoopTest, HotSeatHandsTheScreenOverWithNoCurrentPlayer )
    {
        struct Case
        {
            const char * name;
            int gameType;
            std::vector<int> handOverColors;
            std::vector<int> pollRuns;
        };
        const std::vector<Case> cases = {
            { "hot seat", Settings::TYPE_HOTSEAT, { -1, -1 }, { -1, BLUE, -1, RED } },
            { "one person at the screen after another, not hot seat", Settings::TYPE_STANDARD, {}, { BLUE, RED } },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.name );
            makeGame( { { BLUE, PERSON, true }, { RED, PERSON, true }, { GREEN, COMPUTER, true } } );
            Settings::Get().SetGameType( c.gameType );
            watchChecks( { 2, -1 }, norvane::GAME_HIGHSCORES );
            const kit::TurnKeyboard keyboard;
            EXPECT_EQ( Game::StartGame(), norvane::GAME_HIGHSCORES );
            EXPECT_EQ( checks(), ( std::vector<Check>{ { 1, -1 }, { 1, BLUE }, { 1, RED }, { 1, GREEN }, { 2, -1 } } ) );
            EXPECT_EQ( handOverMusicColors(), c.handOverColors );
            // The message and the turn are answered from the keyboard; their stand-ins ask nothing of it.
            const std::vector<int> runs = keyboard.colorRuns();
            EXPECT_TRUE( runs.empty() || runs == c.pollRuns ) << ::testing::PrintToString( runs );
            startOver();
        }
    }

    // Hot seat: Red loses everything during Blue's turn. It is out at once, so the day goes on with the computer,
    // without a hand-over to Red nor an empty turn for it; a Red that keeps a hero still moves.
    TEST_F( DayLoopTest, HotSeatPassesOverAPersonBeatenEarlierTheSameDay )
    {
        struct Case
        {
            const char * name;
            bool redHero;
            bool heroBeaten;
            std::vector<Check> expected;
            std::vector<int> handOverColors;
        };
        const std::vector<Case> cases = {
            { "its only town taken", false, false, { { 1, -1 }, { 1, BLUE }, { 1, GREEN }, { 2, -1 } }, { -1 } },
            { "its town taken, then its last hero beaten", true, true, { { 1, -1 }, { 1, BLUE }, { 1, GREEN }, { 2, -1 } }, { -1 } },
            { "its town taken, a hero kept", true, false, { { 1, -1 }, { 1, BLUE }, { 1, RED }, { 1, GREEN }, { 2, -1 } }, { -1, -1 } },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.name );
            makeGame( { { BLUE, PERSON, true }, { RED, PERSON, true }, { GREEN, COMPUTER, true } } );
            Settings::Get().SetGameType( Settings::TYPE_HOTSEAT );
            Castle * redTown = world.GetKingdom( RED ).GetCastles().front();
            Heroes * redHero = nullptr;
            if ( c.redHero ) {
                redHero = kit::placeHero( Maps::GetIndexFromAbsPoint( 12, 2 ), 5 );
                redHero->SetColor( RED );
                world.GetKingdom( RED ).AddHeroes( redHero );
            }
            bool beaten = false;
            watchChecks( { 2, -1 }, norvane::GAME_HIGHSCORES, [&]( const Check & seen ) {
                if ( beaten || !( seen == Check{ 1, BLUE } ) ) {
                    return;
                }
                beaten = true;
                world.GetKingdom( RED ).RemoveCastle( redTown );
                world.GetKingdom( BLUE ).AddCastle( redTown );
                redTown->ChangeColor( BLUE );
                if ( c.heroBeaten ) {
                    redHero->SetFreeman( Heroes::FREEMAN_LOSS );
                }
            } );
            const kit::TurnKeyboard keyboard;
            EXPECT_EQ( Game::StartGame(), norvane::GAME_HIGHSCORES );
            EXPECT_EQ( checks(), c.expected );
            EXPECT_EQ( handOverMusicColors(), c.handOverColors );
            EXPECT_EQ( world.GetKingdom( RED ).isPlay(), c.redHero && !c.heroBeaten );
            startOver();
        }
    }

    // A close or a signal while the computer moved: with nobody in play at the keyboard the loop ends the game after
    // that computer turn; with a person still in play it is left for that person's turn to answer. A game that ends
    // before that turn drops the close, while a signal waits on for the screens after the game.
    TEST_F( DayLoopTest, ACloseOrASignalDuringAComputerTurnEndsAGameWithoutAPersonInPlay )
    {
        struct Case
        {
            const char * name;
            std::vector<Side> sides;
            Check askedAt;
            bool fade;
            norvane::GameMode mode;
            std::vector<Check> expected;
        };
        const std::vector<Case> cases = {
            { "computers only",
              { { BLUE, COMPUTER, true }, { RED, COMPUTER, true } },
              { 1, BLUE },
              false,
              norvane::GAME_QUIT,
              { { 1, -1 }, { 1, BLUE } } },
            { "computers only, fading out",
              { { BLUE, COMPUTER, true }, { RED, COMPUTER, true } },
              { 1, BLUE },
              true,
              norvane::GAME_QUIT,
              { { 1, -1 }, { 1, BLUE } } },
            { "the only person has left the game",
              { { BLUE, PERSON, false }, { GREEN, COMPUTER, true }, { RED, COMPUTER, true } },
              { 1, GREEN },
              false,
              norvane::GAME_QUIT,
              { { 1, -1 }, { 1, GREEN } } },
            { "a person plays on",
              { { BLUE, PERSON, true }, { RED, COMPUTER, true } },
              { 1, RED },
              false,
              norvane::GAME_HIGHSCORES,
              { { 1, -1 }, { 1, BLUE }, { 1, RED }, { 2, -1 } } },
        };
        const norvane::EndSignals watch;
        for ( const Case & c : cases ) {
            for ( const bool signalled : { false, true } ) {
                SCOPED_TRACE( std::string( c.name ) + ( signalled ? ", signal" : ", close" ) );
                kit::TurnKeyboard * keyboardInUse = nullptr;
                makeGame( c.sides );
                if ( c.fade ) {
                    Settings::Get().ExtSetModes( Settings::GAME_USE_FADE );
                    Settings::Get().SetVideoMode( { 640, 480 } );
                }
                watchChecks( { 2, -1 }, norvane::GAME_HIGHSCORES, [&c, signalled, &keyboardInUse]( const Check & seen ) {
                    if ( !( seen == c.askedAt ) ) {
                        return;
                    }
                    if ( signalled ) {
                        raise( SIGINT );
                        return;
                    }
                    // The window closes as a poll of the computer's turn reads it.
                    LocalEvent & le = LocalEvent::Get();
                    kit::OneClose close;
                    le.setEventSource( &close );
                    EXPECT_TRUE( le.HandleEvents( false, true ) );
                    le.setEventSource( keyboardInUse );
                } );
                kit::TurnKeyboard keyboard;
                keyboardInUse = &keyboard;
                EXPECT_EQ( Game::StartGame(), c.mode );
                EXPECT_EQ( checks(), c.expected );
                EXPECT_FALSE( LocalEvent::Get().takeKeptClose() );
                EXPECT_FALSE( LocalEvent::Get().isKeepClose() );
                EXPECT_EQ( norvane::endSignalPending(), signalled && c.mode != norvane::GAME_QUIT );
                EXPECT_EQ( currentColor(), -1 );
                EXPECT_EQ( fadeSteps > 0, c.fade ) << fadeSteps;
                Settings::Get().ExtResetModes( Settings::GAME_USE_FADE );
                norvane::forgetEndSignal();
                startOver();
            }
        }
    }

    // The music guard starts its track again only when another one took its place, and never starts "no music".
    TEST_F( DayLoopTest, TheMusicRestorerStartsItsTrackAgainOnlyWhenAnotherOnePlays )
    {
        struct Case
        {
            int remembered;
            int playingAtEnd;
            bool restarted;
            int currentAfter;
        };
        const std::vector<Case> cases = {
            { MUS::UNKNOWN, MUS::NEW_MONTH, false, MUS::UNKNOWN },
            { 0, MUS::NEW_MONTH, false, 0 },
            { MUS::BATTLE_1, MUS::NEW_MONTH, true, -1 },
            { MUS::BATTLE_1, MUS::BATTLE_1, false, MUS::BATTLE_1 },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( std::to_string( c.remembered ) + " then " + std::to_string( c.playingAtEnd ) );
            Game::SetCurrentMusic( c.remembered );
            {
                const Game::MusicRestorer restorer;
                Game::SetCurrentMusic( c.playingAtEnd );
            }
            if ( c.restarted ) {
                ASSERT_EQ( music().size(), 1u );
                EXPECT_EQ( music().front().id, c.remembered );
                EXPECT_TRUE( music().front().loop );
            }
            else {
                EXPECT_TRUE( music().empty() );
                EXPECT_EQ( Game::CurrentMusic(), c.currentAfter );
            }
            startOver();
        }
        Game::SetCurrentMusic( MUS::UNKNOWN );
    }
} // namespace day_loop_test
