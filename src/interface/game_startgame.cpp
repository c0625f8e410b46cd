#include "game_startgame.h"

#include <algorithm>
#include <vector>

#include "agg_async.h"
#include "ai.h"
#include "cursor.h"
#include "end_signals.h"
#include "game.h"
#include "game_over.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "localevent.h"
#include "logging.h"
#include "mus.h"
#include "players.h"
#include "screen.h"
#include "screen_effects.h"
#include "settings.h"
#include "translations.h"
#include "turn_dialogs.h"
#include "world.h"

namespace {
    constexpr int pointerCursor = 0x1000;
    constexpr int waitCursor = 0x1001;
    constexpr int noCurrentColor = -1;
    constexpr int32_t exitFadeMs = 500;
    // A music id that names no track, like MUS::UNKNOWN.
    constexpr int untitledMusic = 0;

    // People move before the computer, each group by colour.
    bool SortPlayers( const Player * a, const Player * b )
    {
        if ( a->isControlHuman() != b->isControlHuman() ) {
            return a->isControlHuman();
        }
        return a->GetColor() < b->GetColor();
    }

    void stopAudio()
    {
        Game::SetCurrentMusic( MUS::UNKNOWN );
        AGG::ResetAudio();
    }

    // The days of one run of a scenario, from the first turn to the game mode that ends it. It owns the turn
    // order, fixed for the whole run, and the two flags that let a saved game resume in the middle of its day.
    class DayLoop
    {
    public:
        DayLoop( Interface::Basic & screen, const bool loadedGame )
            : _screen( screen ), _players( Settings::Get().GetPlayers() ), _skipNewDay( loadedGame ), _resumePlayer( loadedGame )
        {
            for ( const auto & player : _players.getVector() ) {
                if ( player != nullptr ) {
                    _order.push_back( player.get() );
                }
            }
            std::sort( _order.begin(), _order.end(), SortPlayers );
        }

        norvane::GameMode run()
        {
            // Nobody would ever poll for input again: the days would pass with nothing to stop them.
            if ( _order.empty() && !_resumePlayer ) {
                ERROR_LOG( "A new game without players cannot run" );
                return endWith( norvane::GAME_MAIN_MENU );
            }

            while ( true ) {
                if ( !_skipNewDay ) {
                    world.NewDay();
                }
                if ( !_screenShown ) {
                    showScreen();
                }

                const norvane::GameMode dayResult = GameOver::Result::Get().LocalCheckGameOver();
                if ( dayResult != norvane::GAME_NONE ) {
                    return endWith( dayResult );
                }

                if ( _order.empty() ) {
                    // Only a resumed game gets here: its saved player is nowhere to be found.
                    return endWith( norvane::GAME_MAIN_MENU );
                }

                bool anyTurn = false;
                for ( size_t i = 0; i < _order.size(); ++i ) {
                    const Player & player = *_order[i];
                    Kingdom & kingdom = world.GetKingdom( player.GetColor() );

                    if ( _resumePlayer && player.GetColor() != _players.getCurrentColor() ) {
                        if ( i + 1 == _order.size() ) {
                            return endWith( norvane::GAME_MAIN_MENU );
                        }
                        continue;
                    }

                    if ( !kingdom.isPlay() ) {
                        clearFlags();
                        continue;
                    }

                    anyTurn = true;
                    Interface::Radar & radar = _screen.GetRadar();
                    radar.SetHide( true );
                    radar.SetRedraw();

                    if ( kingdom.GetControl() == CONTROL_HUMAN ) {
                        const norvane::GameMode turnResult = humanTurn( player, kingdom );
                        if ( turnResult != norvane::GAME_END_TURN ) {
                            return endWith( turnResult );
                        }
                    }
                    else {
                        computerTurn( player, kingdom );
                    }

                    const norvane::GameMode turnResult = GameOver::Result::Get().LocalCheckGameOver();
                    if ( turnResult != norvane::GAME_NONE ) {
                        return endWith( turnResult );
                    }

                    // A close or a signal that came during the turn waits for a person's turn, which asks; with
                    // nobody left to ask, the game ends once the computer's turn is over.
                    if ( !isAnyHumanInPlay() && ( LocalEvent::Get().takeKeptClose() || norvane::takeEndSignal() ) ) {
                        return endWith( norvane::GAME_QUIT );
                    }

                    clearFlags();
                }

                _players.setCurrentColor( noCurrentColor );
                clearFlags();

                // With every kingdom out of play the days would pass without end and without input.
                if ( !anyTurn ) {
                    ERROR_LOG( "No kingdom took a turn on day " << world.CountDay() << " and the game is not over" );
                    return endWith( norvane::GAME_MAIN_MENU );
                }
            }
        }

    private:
        // The adventure screen of the day just begun, before its first game-over check: a game that is over before
        // anybody moves tells so over the map and the day's date, not over whatever screen started the game. No turn
        // runs yet, so the current colour is whatever was left before the game. One person sees the people's common
        // view, which is theirs alone; people who share the screen see it as the hand-over shows it, so that nobody
        // sees another person's map before that person's turn.
        void showScreen()
        {
            _screenShown = true;
            const auto people =
                std::count_if( _order.begin(), _order.end(), []( const Player * player ) { return player->isControlHuman(); } );
            if ( people == 0 ) {
                return;
            }
            if ( people > 1 ) {
                showScreenToNobody();
                return;
            }
            _screen.GetRadar().SetHide( false );
            _screen.Redraw( Interface::REDRAW_ALL );
            norvane::Display::instance().render();
        }

        // The radar and the icons are still hidden from the screen's set-up, as during a hand-over.
        void showScreenToNobody()
        {
            // A resumed game finds its saved player by the current colour: it is kept away only while drawing.
            const int leftColor = _players.getCurrentColor();
            _players.setCurrentColor( noCurrentColor );
            _screen.Redraw( Interface::REDRAW_ALL );
            norvane::Display::instance().render();
            _players.setCurrentColor( leftColor );
        }

        norvane::GameMode humanTurn( const Player & player, Kingdom & kingdom )
        {
            stopAudio();

            if ( ( Settings::Get().GameType() & Settings::TYPE_HOTSEAT ) != 0 ) {
                handOver( player );
            }

            _players.setCurrentColor( player.GetColor() );
            world.ClearFog( player.GetColor() );
            kingdom.ActionBeforeTurn();

            Interface::IconsPanel & icons = _screen.GetIconsPanel();
            icons.ShowIcons( Interface::ICON_ANY );
            icons.SetRedraw();

            const norvane::GameMode result = _screen.HumanTurn( _skipNewDay );

            stopAudio();
            return result;
        }

        // The map without anything of the previous player's, and the next player's name, before the screen is theirs.
        void handOver( const Player & player )
        {
            _players.setCurrentColor( noCurrentColor );
            _screen.GetIconsPanel().HideIcons( Interface::ICON_ANY );
            _screen.GetStatusWindow().Reset();
            _screen.SetRedraw( Interface::REDRAW_GAMEAREA | Interface::REDRAW_STATUS | Interface::REDRAW_CASTLES |
                               Interface::REDRAW_HEROES );
            _screen.Redraw();
            norvane::Display::instance().render();

            const Game::MusicRestorer musicRestorer;
            AGG::PlayMusic( MUS::NEW_MONTH, false, false );
            Game::DialogPlayers( player.GetColor(), Translation::gettext( "%{color} player's turn." ) );
        }

        void computerTurn( const Player & player, Kingdom & kingdom )
        {
            Cursor::Get().SetThemes( waitCursor, false );
            _players.setCurrentColor( player.GetColor() );

            Interface::StatusWindow & status = _screen.GetStatusWindow();
            status.Reset();
            status.SetState( Interface::STATUS_AITURN );
            _screen.Redraw();
            norvane::Display::instance().render();

            world.ClearFog( player.GetColor() );
            kingdom.ActionBeforeTurn();
            AI::Get().KingdomTurn( kingdom );
        }

        bool isAnyHumanInPlay() const
        {
            return std::any_of( _order.begin(), _order.end(), []( const Player * player ) {
                return player->isControlHuman() && world.GetKingdom( player->GetColor() ).isPlay();
            } );
        }

        void clearFlags()
        {
            _skipNewDay = false;
            _resumePlayer = false;
        }

        // A close the game ended before asking goes with it: nothing one game was asked reaches the next.
        norvane::GameMode endWith( const norvane::GameMode mode )
        {
            _players.setCurrentColor( noCurrentColor );
            LocalEvent::Get().takeKeptClose();
            return mode;
        }

        Interface::Basic & _screen;
        Players & _players;
        std::vector<const Player *> _order;
        bool _skipNewDay;
        bool _resumePlayer;
        bool _screenShown{ false };
    };
} // namespace

norvane::GameMode Game::StartGame()
{
    AI::Get().Reset();

    const CursorRestorer cursorRestorer( true, pointerCursor );

    if ( !Settings::Get().LoadedGameVersion() ) {
        GameOver::Result::Get().Reset();
    }

    Interface::Basic & screen = Interface::Basic::Get();
    screen.Reset();
    return screen.StartGame();
}

Game::MusicRestorer::MusicRestorer() : _music( Game::CurrentMusic() ) {}

Game::MusicRestorer::~MusicRestorer()
{
    // Nothing was playing: there is nothing to start again.
    if ( _music == untitledMusic || _music == MUS::UNKNOWN ) {
        Game::SetCurrentMusic( _music );
        return;
    }

    if ( _music != Game::CurrentMusic() ) {
        // The player only starts a track that differs from the current one.
        Game::SetCurrentMusic( MUS::UNKNOWN );
        AGG::PlayMusic( _music, true, true );
    }
}

norvane::GameMode Interface::Basic::StartGame()
{
    const Settings & conf = Settings::Get();
    const norvane::Display & display = norvane::Display::instance();

    _gameArea.generate( { display.width(), display.height() }, conf.ExtGameHideInterface() );
    _radar.Build();
    _radar.SetHide( true );
    _iconsPanel.ResetIcons( ICON_ANY );
    _iconsPanel.HideIcons( ICON_ANY );
    _statusWindow.Reset();
    if ( conf.ExtGameHideInterface() ) {
        SetHideInterface( true );
    }
    // Everything but the map, which the first turn draws for its player.
    Redraw( REDRAW_RADAR | REDRAW_HEROES | REDRAW_CASTLES | REDRAW_BUTTONS | REDRAW_STATUS | REDRAW_BORDER );

    norvane::GameMode result = norvane::GAME_NONE;
    {
        // A signal in a game waits for a person's turn on this screen, which asks whether to quit; so does a close
        // wherever that turn's own screen and windows are not the ones to read it (HumanTurnLoop::pass).
        const EndOnSignalScope signalsWait( false );
        const KeepCloseScope closesWait( true );
        // Whatever way the last game ended, this one starts with nothing asked.
        LocalEvent::Get().takeKeptClose();
        result = DayLoop( *this, conf.LoadedGameVersion() ).run();
    }

    if ( conf.ExtGameUseFade() ) {
        norvane::FadeDisplay( exitFadeMs );
    }
    return result;
}
