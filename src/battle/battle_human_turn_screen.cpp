// The screen's side of a person's battle turn: the input loop that asks the decisions of
// battle_human_turn.h what each pointer position, click and key means.
#include <string>

#include "battle_arena.h"
#include "battle_board.h"
#include "battle_dialogs.h"
#include "battle_human_turn.h"
#include "battle_scene.h"
#include "battle_troop.h"
#include "color.h"
#include "cursor.h"
#include "dialog_message.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "localevent.h"
#include "logging.h"
#include "settings.h"
#include "translations.h"
#include "ui_text.h"

void Battle::BattleScreen::HumanTurn( const Unit & unit, Actions & actions )
{
    Cursor::Get().SetThemes( BATTLE_CURSOR_POINTER );
    _needRedraw = false;
    _turnDone = false;
    _focus.catapultFrame = 0;
    _focus.actingUnit = &unit;
    _focus.hoverCell = -1;

    Board & board = *Arena::GetBoard();
    board.Reset();
    board.SetScanPassability( unit );

    RedrawCover();
    RedrawArmies();
    RedrawPartialFinish();
    _flagFrame = 0;

    LocalEvent & le = LocalEvent::Get();
    std::string text;
    while ( !_turnDone ) {
        if ( !le.HandleEvents( true, true ) ) {
            // The window is closing: the computer finishes the battle, and the quit stays
            // pending for the adventure screen's own loop.
            if ( _arena.CanToggleAutoBattle() ) {
                actions.emplace_back( CommandType::AUTO_BATTLE, unit.GetCurrentColor(), -1, -1, -1 );
            }
            ERROR_LOG( "The window closed during a battle turn; the computer plays the battle to its end." );
            break;
        }

        const norvane::Point & mouse = le.GetMouseCursor();
        norvane::Rect field = _screenPosition;
        field.height -= _buttonAuto.area().height + _buttonSettings.area().height;
        const int32_t hover = field.contains( mouse ) ? board.GetIndexAbsPosition( { mouse.x - _screenPosition.x, mouse.y - _screenPosition.y } ) : -1;
        if ( hover != _focus.hoverCell ) {
            _focus.hoverCell = hover;
            _needRedraw = true;
        }

        HumanBattleTurn( unit, actions, text );

        if ( IdleTroopsAnimation() ) {
            _needRedraw = true;
        }
        CheckGlobalEvents( le );

        if ( _needRedraw ) {
            RedrawCover();
            RedrawArmies();
            RedrawPartialFinish();
            _needRedraw = false;
        }
    }

    _focus.actingUnit = nullptr;
    _focus.hoverCell = -1;
}

void Battle::BattleScreen::HumanBattleTurn( const Unit & unit, Actions & actions, std::string & text )
{
    LocalEvent & le = LocalEvent::Get();

    {
        const bool softWait = Settings::Get().ExtBattleSoftWait();
        for ( const int event : { Game::EVENT_BATTLE_HARDSKIP, Game::EVENT_BATTLE_SOFTSKIP } ) {
            if ( Game::HotKeyPressEvent( event ) ) {
                AppendSkipCommand( unit, SkipHardnessOfHotkey( event, softWait ) == 1, actions );
                _turnDone = true;
                return;
            }
        }
        if ( Game::HotKeyPressEvent( Game::EVENT_BATTLE_OPTIONS ) ) {
            DialogBattleSettings();
            _needRedraw = true;
            return;
        }
        if ( Game::HotKeyPressEvent( Game::EVENT_BATTLE_AUTOSWITCH ) ) {
            EventAutoSwitch( unit, actions );
            return;
        }
    }

    if ( le.MouseCursor( _buttonAuto.area() ) ) {
        Cursor::Get().SetThemes( BATTLE_CURSOR_POINTER );
        text = "Enable auto combat";
        if ( le.MouseClickLeft( _buttonAuto.area() ) ) {
            EventAutoSwitch( unit, actions );
        }
        return;
    }
    if ( le.MouseCursor( _buttonSettings.area() ) ) {
        Cursor::Get().SetThemes( BATTLE_CURSOR_POINTER );
        text = "Customize system options";
        if ( le.MouseClickLeft( _buttonSettings.area() ) ) {
            DialogBattleSettings();
            _needRedraw = true;
        }
        return;
    }
    if ( _softWait && le.MouseCursor( _buttonWait.area() ) ) {
        Cursor::Get().SetThemes( BATTLE_CURSOR_POINTER );
        text = "Wait this unit";
        if ( le.MouseClickLeft( _buttonWait.area() ) ) {
            AppendSkipCommand( unit, false, actions );
            _turnDone = true;
        }
        return;
    }
    if ( le.MouseCursor( _buttonSkip.area() ) ) {
        Cursor::Get().SetThemes( BATTLE_CURSOR_POINTER );
        text = "Skip this unit";
        if ( le.MouseClickLeft( _buttonSkip.area() ) ) {
            AppendSkipCommand( unit, true, actions );
            _turnDone = true;
        }
        return;
    }

    norvane::Rect field = _screenPosition;
    field.height -= _buttonAuto.area().height + _buttonSettings.area().height;
    if ( le.MouseCursor( field ) ) {
        const norvane::Point & mouse = le.GetMouseCursor();
        const int cursor = GetBattleCursor( _arena, &unit, _focus.hoverCell, { mouse.x - _screenPosition.x, mouse.y - _screenPosition.y }, text );
        if ( Cursor::Get().Themes() != cursor ) {
            Cursor::Get().SetThemes( cursor );
        }
        if ( le.MouseClickLeft() && _focus.hoverCell >= 0 ) {
            if ( AppendBoardClickCommands( cursor, _focus.hoverCell, unit, actions ) == BoardClick::TURN_DONE ) {
                _turnDone = true;
            }
        }
        return;
    }

    Cursor::Get().SetThemes( BATTLE_CURSOR_NONE );
}

void Battle::BattleScreen::EventAutoSwitch( const Unit & unit, Actions & actions )
{
    if ( _arena.CanToggleAutoBattle() ) {
        actions.emplace_back( CommandType::AUTO_BATTLE, unit.GetCurrentColor(), -1, -1, -1 );
    }
    _needRedraw = true;
    _turnDone = true;
}

void Battle::BattleScreen::CheckGlobalEvents( LocalEvent & event )
{
    if ( Game::validateAnimationDelay( Game::DELAY_BATTLE_CONTOUR ) ) {
        UpdateContourColor();
    }
    if ( Game::validateAnimationDelay( Game::DELAY_BATTLE_OPPONENTS ) ) {
        UpdateOpponents();
        _needRedraw = true;
    }
    if ( Game::validateAnimationDelay( Game::DELAY_BATTLE_COUNTER ) ) {
        ++_flagFrame;
        _needRedraw = true;
    }

    // While the computer plays the acting side, the player may take it back.
    if ( _arena.AutoBattleInProgress() && _arena.CanToggleAutoBattle() ) {
        const int color = _arena.GetCurrentColor();
        if ( event.MouseClickLeft( _buttonAuto.area() ) || Game::HotKeyPressEvent( Game::EVENT_BATTLE_AUTOSWITCH ) ) {
            _pendingAutoBattleColor = color;
        }
        else if ( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT )
                  && Dialog::Message( "", Translation::gettext( "Break auto battle?" ), LegacyFont::NORMAL, Dialog::YES | Dialog::NO ) == Dialog::YES ) {
            _pendingAutoBattleColor = color;
        }
    }
}

void Battle::BattleScreen::getPendingActions( Actions & actions )
{
    if ( _pendingAutoBattleColor != 0 ) {
        actions.emplace_back( CommandType::AUTO_BATTLE, _pendingAutoBattleColor, -1, -1, -1 );
        _pendingAutoBattleColor = 0;
    }
}
