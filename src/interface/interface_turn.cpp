#include "interface_turn.h"

#include <utility>
#include <vector>

#include "cursor.h"
#include "direction.h"
#include "end_signals.h"
#include "game.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "game_over.h"
#include "heroes.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "localevent.h"
#include "players.h"
#include "screen.h"
#include "settings.h"
#include "translations.h"
#include "turn_dialogs.h"
#include "world.h"

namespace {
    constexpr int cursorWait = 0x1001;

    // A shift between two tiles covers 32 pixels less the first step's.
    constexpr int32_t tileShift = 32;

    // The commands as the table calls them; a command without an answer of its own answers 0.
    template <void ( Interface::Basic::*command )()>
    norvane::GameMode noResult( Interface::Basic & basic )
    {
        ( basic.*command )();
        return norvane::GAME_NONE;
    }

    template <norvane::GameMode ( Interface::Basic::*command )()>
    norvane::GameMode withResult( Interface::Basic & basic )
    {
        return ( basic.*command )();
    }

    template <int direction>
    norvane::GameMode arrow( Interface::Basic & basic )
    {
        basic.EventKeyArrowPress( direction );
        return norvane::GAME_NONE;
    }

    template <int32_t direction>
    norvane::GameMode scroll( Interface::Basic & basic )
    {
        basic.getGameArea().SetScroll( direction );
        return norvane::GAME_NONE;
    }

    norvane::GameMode defaultAction( Interface::Basic & basic )
    {
        return basic.EventDefaultAction( norvane::GAME_NONE );
    }

    // Event ids and names are those of the hotkey file. Saving leaves the player on the map whatever it answers.
    constexpr Interface::TurnHotKeys turnHotKeys{ {
        { 15, withResult<&Interface::Basic::EventExit>, true },                  // "default exit"
        { 21, withResult<&Interface::Basic::EventEndTurn>, true },               // "end turn"
        { 22, noResult<&Interface::Basic::EventNextHero>, false },               // "next hero"
        { 23, noResult<&Interface::Basic::EventNextTown>, false },               // "next town"
        { 1, withResult<&Interface::Basic::EventNewGame>, true },                // "button newgame"
        { 25, withResult<&Interface::Basic::EventSaveGame>, false },             // "save game"
        { 26, withResult<&Interface::Basic::EventLoadGame>, true },              // "load game"
        { 27, withResult<&Interface::Basic::EventFileDialog>, true },            // "show file dialog"
        { 36, withResult<&Interface::Basic::EventSystemDialog>, false },         // "show system options"
        { 28, noResult<&Interface::Basic::EventPuzzleMaps>, false },             // "show puzzle maps"
        { 29, withResult<&Interface::Basic::EventGameInfo>, true },              // "show game info"
        { 31, noResult<&Interface::Basic::EventCastSpell>, false },              // "cast spell"
        { 32, noResult<&Interface::Basic::EventKingdomInfo>, false },            // "kingdom overview"
        { 33, noResult<&Interface::Basic::EventViewWorld>, false },              // "view world"
        { 56, noResult<&Interface::Basic::EventSwitchShowControlPanel>, false }, // "control panel"
        { 57, noResult<&Interface::Basic::EventSwitchShowRadar>, false },        // "show radar"
        { 58, noResult<&Interface::Basic::EventSwitchShowButtons>, false },      // "show buttons"
        { 59, noResult<&Interface::Basic::EventSwitchShowStatus>, false },       // "show status"
        { 60, noResult<&Interface::Basic::EventSwitchShowIcons>, false },        // "show icons"
        { 24, noResult<&Interface::Basic::EventContinueMovement>, false },       // "continue move"
        { 30, withResult<&Interface::Basic::EventDigArtifact>, true },           // "dig artifact"
        { 20, noResult<&Interface::Basic::EventSwitchHeroSleeping>, false },     // "sleep hero"
        { 44, arrow<Direction::LEFT>, false },                                   // "move left"
        { 45, arrow<Direction::RIGHT>, false },                                  // "move right"
        { 46, arrow<Direction::TOP>, false },                                    // "move top"
        { 47, arrow<Direction::BOTTOM>, false },                                 // "move bottom"
        { 48, arrow<Direction::TOP_LEFT>, false },                               // "move top left"
        { 49, arrow<Direction::TOP_RIGHT>, false },                              // "move top right"
        { 50, arrow<Direction::BOTTOM_LEFT>, false },                            // "move bottom left"
        { 51, arrow<Direction::BOTTOM_RIGHT>, false },                           // "move bottom right"
        { 52, scroll<Interface::SCROLL_LEFT>, false },                           // "scroll left"
        { 53, scroll<Interface::SCROLL_RIGHT>, false },                          // "scroll right"
        { 54, scroll<Interface::SCROLL_UP>, false },                             // "scroll up"
        { 55, scroll<Interface::SCROLL_DOWN>, false },                           // "scroll down"
        { 34, defaultAction, true },                                             // "default action"
        { 35, noResult<&Interface::Basic::EventOpenFocus>, false },              // "open focus"
    } };

    bool isOver( const LocalEvent & le, const norvane::Rect & area )
    {
        return le.MouseCursor( area );
    }

    // A key went down in this poll, whichever it was.
    bool isAnyKeyPressed( const LocalEvent & le )
    {
        return le.KeyPress( le.KeyValue() );
    }
} // namespace

const Interface::TurnHotKeys & Interface::humanTurnHotKeys()
{
    return turnHotKeys;
}

Interface::TurnMessages Interface::TurnMessages::dialogs()
{
    return { ShowNewWeekDialog, ShowEventDayDialog, ShowWarningLostTownsDialog, Game::DialogPlayers };
}

Interface::HumanTurnLoop::HumanTurnLoop( Basic & basic, Kingdom & kingdom, TurnMessages messages, const TurnHotKeys & hotKeys )
    : _basic( basic ), _kingdom( kingdom ), _messages( std::move( messages ) ), _hotKeys( hotKeys )
{}

norvane::GameMode Interface::HumanTurnLoop::start( const bool isLoadedGame )
{
    const Settings & settings = Settings::Get();

    // The focus the player left last time, when the player wants it back.
    int focusPriority = 3;
    if ( settings.ExtGameRememberLastFocus() ) {
        const int stored = GetFocusType();
        focusPriority = stored == Focus::HEROES ? 1 : ( stored == Focus::CASTLE ? 2 : 3 );
    }
    _basic.ResetFocus( focusPriority );

    _basic.GetRadar().SetHide( false );
    _basic.GetStatusWindow().Reset();
    _basic.getGameArea().SetUpdateCursor();
    // Every part, the map included.
    _basic.Redraw( 0x7F );
    Game::EnvironmentSoundMixer();
    norvane::Display::instance().render();

    // A resumed game has shown its day start already, before it was saved.
    if ( !isLoadedGame ) {
        if ( world.CountWeek() > 1 && world.BeginWeek() ) {
            _messages.newWeek();
        }
        _messages.eventDay();
        if ( settings.ExtGameAutosaveBeginOfDay() ) {
            Game::AutoSave();
        }
    }

    _result = GameOver::Result::Get().LocalCheckGameOver();
    if ( _result == norvane::GAME_NONE && _kingdom.GetCastles().empty() ) {
        _messages.lostTownsWarning();
    }
    return _result;
}

norvane::GameMode Interface::HumanTurnLoop::pass()
{
    // Sleeping is allowed only while neither the walk nor the map animation is due, so that both keep their pace.
    static const std::vector<Game::DelayType> pacedBy{ Game::DELAY_HUMAN_HERO_MOVE, Game::DELAY_MAP_ANIMATION };

    _lastHotKey = -1;
    LocalEvent & le = LocalEvent::Get();
    // This screen and the windows it opens read a close as they always have; a battle the pass starts keeps one again
    // for the next pass (HeroFightScope).
    const KeepCloseScope closesRead( false );
    // Ctrl-C or a termination request is asked as a closed window is: this is the first screen of a game that can
    // ask. Taken before the poll, so that a close in the same poll is asked with it, once. So is a close kept since
    // the last pass: from the end of the last person's turn, or in a battle.
    const bool signalled = norvane::takeEndSignal();
    const bool closed = !le.HandleEvents( Game::isDelayNeeded( pacedBy ), true );
    const bool kept = le.takeKeptClose();
    _basic.GetStatusWindow().TimerEventProcessing();

    if ( closed || signalled || kept ) {
        return _basic.EventExit() == norvane::GAME_QUIT ? norvane::GAME_QUIT : norvane::GAME_NONE;
    }

    _result = handleKeys();
    if ( _result != norvane::GAME_NONE ) {
        return _result;
    }

    handleEdgeScroll();

    _result = handleMouse();
    if ( _result != norvane::GAME_NONE ) {
        return _result;
    }

    if ( Game::validateAnimationDelay( Game::DELAY_HUMAN_HERO_MOVE ) ) {
        moveHero();
    }

    GameArea & gameArea = _basic.getGameArea();
    if ( gameArea.NeedScroll() && !_heroMoving && Game::validateAnimationDelay( Game::DELAY_MAP_SCROLL_STEP ) ) {
        if ( isOver( le, _basic.scrollLeft() ) || isOver( le, _basic.scrollRight() ) || isOver( le, _basic.scrollTop() ) ||
             isOver( le, _basic.scrollBottom() ) ) {
            Cursor::Get().SetThemes( gameArea.GetScrollCursor() );
        }
        gameArea.Scroll();
        _basic.SetRedraw( REDRAW_GAMEAREA | REDRAW_RADAR );
    }

    if ( Game::validateAnimationDelay( Game::DELAY_MAP_ANIMATION ) ) {
        ++Game::MapsAnimationFrame();
        gameArea.SetRedraw();
    }

    if ( _result == norvane::GAME_NONE && !_kingdom.isPlay() ) {
        _result = norvane::GAME_END_TURN;
    }

    if ( _basic.GetRedrawMask() != 0 ) {
        _basic.Redraw( 0 );
        norvane::Display::instance().render();
    }
    return _result;
}

norvane::GameMode Interface::HumanTurnLoop::handleKeys()
{
    const LocalEvent & le = LocalEvent::Get();
    if ( !isAnyKeyPressed( le ) ) {
        return norvane::GAME_NONE;
    }
    // No command starts under a walking hero: the key only asks it to stop at the next tile.
    if ( _heroMoving ) {
        _stopHero = true;
        return norvane::GAME_NONE;
    }
    for ( const TurnHotKey & hotKey : _hotKeys ) {
        if ( !Game::HotKeyPressEvent( hotKey.event ) ) {
            continue;
        }
        _lastHotKey = hotKey.event;
        const norvane::GameMode answer = hotKey.command( _basic );
        return hotKey.resultTaken ? answer : norvane::GAME_NONE;
    }
    return norvane::GAME_NONE;
}

void Interface::HumanTurnLoop::handleEdgeScroll()
{
    const bool hasFocus = _hasMouseFocus ? _hasMouseFocus() : norvane::cursor().isFocusActive();
    if ( !hasFocus ) {
        _edgeScrollCount = 0;
        return;
    }

    const LocalEvent & le = LocalEvent::Get();
    int32_t direction = SCROLL_NONE;
    if ( isOver( le, _basic.scrollLeft() ) ) {
        direction |= SCROLL_LEFT;
    }
    else if ( isOver( le, _basic.scrollRight() ) ) {
        direction |= SCROLL_RIGHT;
    }
    if ( isOver( le, _basic.scrollTop() ) ) {
        direction |= SCROLL_UP;
    }
    else if ( isOver( le, _basic.scrollBottom() ) ) {
        direction |= SCROLL_DOWN;
    }

    if ( direction == SCROLL_NONE ) {
        _edgeScrollCount = 0;
        return;
    }
    // The map moves only once the mouse has rested in a strip for two periods.
    if ( Game::validateAnimationDelay( Game::DELAY_MAP_SCROLL_START ) && _edgeScrollCount <= 1 ) {
        ++_edgeScrollCount;
    }
    if ( _edgeScrollCount > 1 ) {
        _basic.getGameArea().SetScroll( direction );
    }
}

norvane::GameMode Interface::HumanTurnLoop::handleMouse()
{
    LocalEvent & le = LocalEvent::Get();
    const Settings & settings = Settings::Get();
    const bool hidden = settings.ExtGameHideInterface();
    Cursor & cursor = Cursor::Get();
    GameArea & gameArea = _basic.getGameArea();

    if ( _heroMoving ) {
        cursor.SetThemes( cursorWait );
        // The click is consumed here so that no panel sees it while the hero walks.
        if ( le.MouseClickLeft() || le.MousePressRight() ) {
            _stopHero = true;
        }
    }
    else if ( ( !hidden || settings.ShowRadar() ) && isOver( le, _basic.GetRadar().GetRect() ) ) {
        cursor.SetThemes( Cursor::POINTER );
        _basic.GetRadar().QueueEventProcessing();
    }
    else if ( ( !hidden || settings.ShowIcons() ) && isOver( le, _basic.GetIconsPanel().GetRect() ) ) {
        cursor.SetThemes( Cursor::POINTER );
        _basic.GetIconsPanel().QueueEventProcessing();
    }
    else if ( ( !hidden || settings.ShowButtons() ) && isOver( le, _basic.GetButtonsArea().GetRect() ) ) {
        cursor.SetThemes( Cursor::POINTER );
        const norvane::GameMode result = _basic.GetButtonsArea().QueueEventProcessing();
        // A button held down stays drawn pressed until the mouse leaves the panel.
        if ( result == norvane::GAME_NONE ) {
            _buttonsTouched = true;
        }
        return result;
    }
    else if ( ( !hidden || settings.ShowStatus() ) && isOver( le, _basic.GetStatusWindow().GetRect() ) ) {
        cursor.SetThemes( Cursor::POINTER );
        _basic.GetStatusWindow().QueueEventProcessing();
    }
    else if ( hidden && settings.ShowControlPanel() && isOver( le, _basic.GetControlPanel().GetArea() ) ) {
        cursor.SetThemes( Cursor::POINTER );
        const norvane::GameMode result = _basic.GetControlPanel().QueueEventProcessing();
        releaseButtons();
        return result;
    }
    else if ( isOver( le, gameArea.GetROI() ) ) {
        if ( !gameArea.NeedScroll() ) {
            gameArea.QueueEventProcessing();
        }
    }
    else if ( !gameArea.NeedScroll() ) {
        cursor.SetThemes( Cursor::POINTER );
        gameArea.ResetCursorPosition();
    }

    releaseButtons();
    return norvane::GAME_NONE;
}

void Interface::HumanTurnLoop::releaseButtons()
{
    if ( _buttonsTouched ) {
        _basic.GetButtonsArea().ResetButtons();
        _buttonsTouched = false;
    }
}

void Interface::HumanTurnLoop::moveHero()
{
    Heroes * hero = GetFocusHeroes();
    if ( hero == nullptr ) {
        _stopHero = false;
        _heroMoving = false;
        return;
    }
    if ( _frameCount > 0 ) {
        shiftStep( *hero );
    }
    else {
        tileStep( *hero );
    }
}

void Interface::HumanTurnLoop::tileStep( Heroes & hero )
{
    GameArea & gameArea = _basic.getGameArea();

    _heroMoving = hero.isMoveEnabled();
    if ( !_heroMoving ) {
        hero.SetMove( false );
        gameArea.SetUpdateCursor();
        _frameCount = 0;
        _stopHero = false;
        return;
    }

    const bool fast = Settings::Get().HeroesMoveSpeed() == 10;
    if ( hero.Move( fast ) ) {
        gameArea.SetCenter( hero.GetCenter() );
        _basic.ResetFocus( 1 );
        _basic.RedrawFocus();
        _frameCount = 0;
        if ( _stopHero ) {
            hero.SetMove( false );
            _stopHero = false;
        }
    }
    else {
        const std::pair<int, int> direction = hero.MovementDirection();
        if ( direction.first == 0 && direction.second == 0 ) {
            _frameCount = 0;
        }
        else {
            const norvane::Point offset( direction.first, direction.second );
            // Focusing the hero again centres the view on its tile, so it comes before the first pixel of the shift:
            // the other way round the shift's first pixel would be lost and the view would jump on arrival.
            _basic.ResetFocus( 1 );
            gameArea.ShiftCenter( offset );

            const int skip = Game::HumanHeroAnimSkip();
            _frameCount = tileShift - skip;
            _animationSprite = hero.GetSpriteIndex();
            if ( skip > 3 ) {
                ++_animationSprite;
            }
            else {
                hero.SetSpriteIndex( _animationSprite - 1 );
                hero.SetOffset( { skip * offset.x, skip * offset.y } );
            }
            _animationOffset = offset;
        }
    }
    gameArea.SetRedraw();

    // An action on arrival (a battle, a captured town) may have decided the game.
    if ( hero.isAction() ) {
        _result = GameOver::Result::Get().LocalCheckGameOver();
        hero.ResetAction();
    }
}

void Interface::HumanTurnLoop::shiftStep( Heroes & hero )
{
    GameArea & gameArea = _basic.getGameArea();
    const int skip = Game::HumanHeroAnimSkip();
    gameArea.ShiftCenter( { skip * _animationOffset.x, skip * _animationOffset.y } );
    gameArea.SetRedraw();
    _frameCount -= skip;

    // The hero's picture changes every 4 pixels of the shift.
    bool resetSprite = false;
    if ( _frameCount % 4 == 0 ) {
        hero.SetSpriteIndex( _animationSprite );
        if ( _frameCount == 0 ) {
            resetSprite = true;
        }
        else {
            ++_animationSprite;
        }
    }
    const int32_t within = ( 4 - _frameCount % 4 ) % 4;
    hero.SetOffset( { _animationOffset.x * within, _animationOffset.y * within } );

    if ( _frameCount <= 0 ) {
        _frameCount = 0;
        if ( resetSprite ) {
            hero.SetSpriteIndex( _animationSprite - 1 );
        }
        tileStep( hero );
    }
}

norvane::GameMode Interface::HumanTurnLoop::end( const norvane::GameMode result )
{
    if ( result != norvane::GAME_END_TURN ) {
        return result;
    }

    if ( _kingdom.isPlay() && _kingdom.GetCastles().empty() ) {
        const uint32_t days = _kingdom.GetLostTownDays();
        const int color = Settings::Get().GetPlayers().getCurrentColor();
        if ( days > static_cast<uint32_t>( Game::GetLostTownDays() ) ) {
            _messages.players( color,
                               Translation::gettext( "%{color} player, you have lost your last town. If you do not conquer another town "
                                                     "in next week, you will be eliminated." ) );
        }
        else if ( days == 1 ) {
            _messages.players( color,
                               Translation::gettext( "%{color} player, your heroes abandon you, and you are banished from this land." ) );
        }
    }

    Heroes * hero = GetFocusHeroes();
    if ( hero != nullptr ) {
        hero->ShowPath( false );
        _basic.RedrawFocus();
    }

    // With the day-start autosave off the autosave records the end of each turn instead.
    if ( !Settings::Get().ExtGameAutosaveBeginOfDay() ) {
        Game::AutoSave();
    }
    return norvane::GAME_END_TURN;
}

norvane::GameMode Interface::Basic::HumanTurn( const bool isLoadedGame )
{
    Kingdom & kingdom = world.GetKingdom( Settings::Get().GetPlayers().getCurrentColor() );
    HumanTurnLoop loop( *this, kingdom );

    norvane::GameMode result = loop.start( isLoadedGame );
    while ( result == norvane::GAME_NONE ) {
        result = loop.pass();
    }
    return loop.end( result );
}
