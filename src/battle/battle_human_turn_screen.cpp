// The screen's side of a person's battle turn: the input loop that asks the decisions of
// battle_human_turn.h what each pointer position, click and key means, and opens the
// windows those decisions call for.
#include <functional>
#include <string>

#include "battle_arena.h"
#include "battle_army.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_dialogs.h"
#include "battle_human_turn.h"
#include "battle_scene.h"
#include "battle_tower.h"
#include "battle_troop.h"
#include "castle.h"
#include "color.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_game.h"
#include "dialog_message.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "heroes_base.h"
#include "kingdom.h"
#include "localevent.h"
#include "logging.h"
#include "screen.h"
#include "settings.h"
#include "spell.h"
#include "spell_book.h"
#include "translations.h"
#include "ui_text.h"
#include "world.h"

namespace {
    // The troop window of a unit on the field: the full window on a click, the quick view while the right button is held.
    constexpr int humanTurnArmyInfoFull = 0x200f;
    constexpr int humanTurnArmyInfoQuick = 0x2000;

    // For messages that need no answer; the yes-or-no questions call Dialog::Message themselves to
    // get the button pressed.
    void humanTurnMessage( const std::string & header, const std::string & text, const int buttons )
    {
        Dialog::Message( header, text, LegacyFont::NORMAL, buttons );
    }

    // Moves an area given relative to the battle area to its place on the display. Only the origin
    // of the second rectangle is used: an area at 10, 20 shifted by one at 80, 60 lands at 90, 80
    // with its size unchanged.
    norvane::Rect humanTurnShifted( const norvane::Rect & area, const norvane::Rect & by )
    {
        return { area.x + by.x, area.y + by.y, area.width, area.height };
    }
} // namespace

// The status line takes the bottom of the battle area, so its height comes off: 480 with a status
// line of 40 leaves 440. A pointer over the status line is thus outside the field and hovers over
// no cell.
norvane::Rect Battle::BattleScreen::fieldArea() const
{
    norvane::Rect field = _screenPosition;
    field.height -= _status.area().height;
    return field;
}

// Prepares the screen and the board for the unit, then repeats one pass until a handler sets
// _turnDone or the window closes. The handlers append commands to actions and do not carry them
// out; the caller gets the list when the loop ends. The unit must outlive the call, because _focus
// keeps a pointer to it meanwhile.
void Battle::BattleScreen::HumanTurn( const Unit & unit, Actions & actions )
{
    Cursor::Get().SetThemes( BATTLE_CURSOR_POINTER );
    _needRedraw = false;
    _turnDone = false;
    _focus.catapultFrame = 0;
    _focus.actingUnit = &unit;
    _focus.hoverCell = -1;
    // Has to be set before the loop: the field area, the shifted areas and the pointer's offset
    // are all worked out from it.
    _screenPosition = _border.GetArea();

    Board & board = *Arena::GetBoard();
    // The old marks are cleared before the scan for this unit; the move cursors read the result
    // from the cells during the whole turn.
    board.Reset();
    board.SetScanPassability( unit );

    _popupDamageInfo.Reset();
    Game::AnimateResetDelay( Game::DELAY_BATTLE_POPUP );
    RedrawCover();
    RedrawArmies();
    RedrawPartialFinish();
    _flagFrame = 0;
    ResetIdleTroopAnimation();

    // Each pass keeps a fixed order: input, hovered cell, decision, status line, animation,
    // drawing. The handlers read _focus.hoverCell, so it is updated before them, and drawing comes
    // last so that one redraw shows every change of the pass.
    LocalEvent & le = LocalEvent::Get();
    // Kept between passes: the lower line changes only when what the pointer is over does.
    std::string text;
    while ( !_turnDone ) {
        // In a game the close never gets here: the game keeps it for the adventure screen, which asks it once the
        // battle is over, and the battle stays in the player's hands. Outside a game (a battle of its own from the main
        // menu) nobody is left to ask: the computer finishes the battle.
        if ( !le.HandleEvents( true, true ) ) {
            // The command is left out when the arena does not allow the switch.
            if ( _arena.CanToggleAutoBattle() ) {
                actions.emplace_back( CommandType::AUTO_BATTLE, unit.GetCurrentColor(), -1, -1, -1 );
            }
            ERROR_LOG( "The window closed during a battle turn; the computer plays the battle to its end." );
            // Leaves through the cleanup below the loop, just as a finished turn does.
            break;
        }

        const norvane::Point & mouse = le.GetMouseCursor();
        // The board works in coordinates relative to the battle area, so the pointer's position is
        // reduced by its origin. Outside the field the cell is -1, which the cursor decisions
        // treat as no cell.
        const int32_t hover =
            fieldArea().contains( mouse ) ? board.GetIndexAbsPosition( { mouse.x - _screenPosition.x, mouse.y - _screenPosition.y } ) : -1;
        if ( hover != _focus.hoverCell ) {
            _focus.hoverCell = hover;
            _needRedraw = true;
        }

        // A spell picked in an earlier pass is waiting for its target, and until it is cast or
        // cancelled every click belongs to it. The hotkeys and buttons of the normal turn are not
        // looked at meanwhile.
        if ( _focus.castSpell.isValid() ) {
            HumanCastSpellTurn( unit, actions, text );
        }
        else {
            HumanBattleTurn( unit, actions, text );
        }

        // Comparing first avoids a redraw in every pass while the pointer rests.
        if ( text != _status.GetMessage() ) {
            _status.SetMessage( text, false );
            _needRedraw = true;
        }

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

    _popupDamageInfo.Reset();
    Game::AnimateResetDelay( Game::DELAY_BATTLE_POPUP );
    // From here on the click and hero handlers return at once, since they do nothing without an
    // acting unit.
    _focus.actingUnit = nullptr;
    _focus.hoverCell = -1;
}

// Handles one pass of a normal turn. Hotkeys come first, then the areas under the pointer in a
// fixed order, and the first match ends the pass. Where two areas overlap, the earlier one wins,
// so the tower, the turn order, the buttons, the heroes and the open log all take precedence over
// the cells behind them.
void Battle::BattleScreen::HumanBattleTurn( const Unit & unit, Actions & actions, std::string & text )
{
    LocalEvent & le = LocalEvent::Get();

    // Only the first hotkey that matches acts.
    {
        const bool softWait = Settings::Get().ExtBattleSoftWait();
        for ( const int event : { Game::EVENT_BATTLE_HARDSKIP, Game::EVENT_BATTLE_SOFTSKIP } ) {
            if ( Game::HotKeyPressEvent( event ) ) {
                // Only a hardness of 1 is a hard skip. With soft waiting off the soft key yields 1
                // as well, so both keys then end the unit's round; with it on, the soft key yields
                // 0 and the unit waits.
                AppendSkipCommand( unit, SkipHardnessOfHotkey( event, softWait ) == 1, actions );
                _turnDone = true;
                return;
            }
        }
        if ( Game::HotKeyPressEvent( Game::EVENT_BATTLE_OPTIONS ) ) {
            EventShowOptions();
            return;
        }
        if ( Game::HotKeyPressEvent( Game::EVENT_BATTLE_AUTOSWITCH ) ) {
            EventAutoSwitch( unit, actions );
            return;
        }
        // These keys go through the same function as the buttons of the hero window, so a shortcut
        // meets the same checks and questions without the window being opened.
        const std::pair<int, int> heroHotkeys[] = { { Game::EVENT_BATTLE_CASTSPELL, HERO_OPTIONS_CAST_SPELL },
                                                    { Game::EVENT_BATTLE_RETREAT, HERO_OPTIONS_RETREAT },
                                                    { Game::EVENT_BATTLE_SURRENDER, HERO_OPTIONS_SURRENDER } };
        for ( const auto & [event, result] : heroHotkeys ) {
            if ( Game::HotKeyPressEvent( event ) ) {
                ProcessingHeroDialogResult( result, actions );
                return;
            }
        }
    }

    // Each button looks pressed exactly while the left button is held on it, wherever the pointer is now.
    {
        norvane::Display & display = norvane::Display::instance();
        for ( norvane::Button * button : { &_buttonAuto, &_buttonSettings, &_buttonWait, &_buttonSkip } ) {
            // Without soft waiting there is no wait button to draw, and further down its area is
            // not tested either.
            if ( button == &_buttonWait && !_softWait ) {
                continue;
            }
            if ( le.MousePressLeft( button->area() ) && le.MouseCursor( button->area() ) ) {
                button->drawOnPress( display );
            }
            else {
                button->drawOnRelease( display );
            }
        }
    }

    const norvane::Point offset{ _screenPosition.x, _screenPosition.y };

    // The tower's area is stored relative to the battle area and must be shifted before it is
    // compared with the pointer.
    if ( Arena::GetTower( 2 ) != nullptr && le.MouseCursor( humanTurnShifted( _castleTowerArea, _screenPosition ) ) ) {
        Cursor::Get().SetThemes( BATTLE_CURSOR_INFO );
        text = Translation::gettext( "View Ballista info" );
        TowerInfoAction();
        return;
    }

    if ( Settings::Get().BattleShowArmyOrder() && le.MouseCursor( humanTurnShifted( _armiesOrder.area(), _screenPosition ) ) ) {
        Cursor::Get().SetThemes( Cursor::POINTER );
        // The offset lets the turn order, which is placed relative to the battle area, compare
        // itself with a pointer in display coordinates.
        _armiesOrder.QueueEventProcessing( text, offset );
        return;
    }

    if ( le.MouseCursor( _buttonAuto.area() ) ) {
        Cursor::Get().SetThemes( BATTLE_CURSOR_POINTER );
        text = Translation::gettext( "Enable auto combat" );
        ButtonAutoAction( unit, actions );
        return;
    }
    if ( le.MouseCursor( _buttonSettings.area() ) ) {
        Cursor::Get().SetThemes( BATTLE_CURSOR_POINTER );
        text = Translation::gettext( "Customize system options" );
        ButtonSettingsAction();
        return;
    }
    if ( _softWait && le.MouseCursor( _buttonWait.area() ) ) {
        Cursor::Get().SetThemes( BATTLE_CURSOR_POINTER );
        text = Translation::gettext( "Wait this unit" );
        ButtonWaitAction( unit, actions );
        return;
    }
    if ( le.MouseCursor( _buttonSkip.area() ) ) {
        Cursor::Get().SetThemes( BATTLE_CURSOR_POINTER );
        text = Translation::gettext( "Skip this unit" );
        ButtonSkipAction( unit, actions );
        return;
    }

    // A result of true means that the pointer is on the figure, clicked or not, so the field
    // behind it must not react in this pass.
    if ( HeroFigureAction( _attackerFigure.get(), _arena.GetArmyColor1(), actions, text ) ) {
        return;
    }
    if ( HeroFigureAction( _defenderFigure.get(), _arena.GetForce2().GetColor(), actions, text ) ) {
        return;
    }

    if ( _statusLog->isOpenLog() && le.MouseCursor( _statusLog->outerArea() ) ) {
        Cursor::Get().SetThemes( BATTLE_CURSOR_POINTER );
        // The log reports whether it needs drawing again; the pass ends here either way, so
        // scrolling in it never reaches the field.
        if ( _statusLog->QueueEventProcessing() ) {
            _needRedraw = true;
        }
        return;
    }

    if ( le.MouseCursor( fieldArea() ) ) {
        const norvane::Point & mouse = le.GetMouseCursor();
        const int cursor =
            GetBattleCursor( _arena, &unit, _focus.hoverCell, { mouse.x - _screenPosition.x, mouse.y - _screenPosition.y }, text );
        // The cursor is set only when it changes, since this runs in every pass.
        if ( Cursor::Get().Themes() != cursor ) {
            Cursor::Get().SetThemes( cursor );
        }
        const Cell * cell = Board::GetCell( _focus.hoverCell );
        if ( cell == nullptr ) {
            // Off the board: the click is used up here and means nothing.
            le.MouseClickLeft();
            return;
        }
        // GetBattleCursor returns an attack cursor only for a cell with a unit on it, so the
        // pop-up has a defender to describe. Any other cursor clears it, or the damage of the last
        // enemy would stay on show.
        if ( CursorAttack( cursor ) ) {
            _popupDamageInfo.SetInfo( cell, &unit, cell->GetUnit(), offset );
        }
        else {
            _popupDamageInfo.Reset();
        }
        // The cursor passed on is the one just computed for this very cell, so the click does what
        // the player was shown.
        if ( le.MouseClickLeft() ) {
            MouseLeftClickBoardAction( cursor, _focus.hoverCell, actions );
        }
        else if ( le.MousePressRight() ) {
            MousePressRightBoardAction( _focus.hoverCell );
        }
        return;
    }

    if ( le.MouseCursor( _status.area() ) ) {
        Cursor::Get().SetThemes( BATTLE_CURSOR_POINTER );
        // The state is read once, so the text and the click agree within the pass; after a click
        // the text changes with the next one.
        const bool open = _statusLog->isOpenLog();
        text = Translation::gettext( open ? "Hide logs" : "Show logs" );
        if ( le.MouseClickLeft( _status.area() ) ) {
            _statusLog->SetOpenLog( !open );
            _needRedraw = true;
        }
        return;
    }

    // Elsewhere the lower line keeps the last text it showed.
    Cursor::Get().SetThemes( BATTLE_CURSOR_NONE );
    // The click is used up here too, so that it cannot act on whatever the pointer reaches next.
    le.MouseClickLeft();
}

// Handles one pass while a spell waits for its target. It ends in one of three ways: the spell is
// cancelled and the normal turn resumes, it is cast and the turn is over, or it goes on waiting.
void Battle::BattleScreen::HumanCastSpellTurn( const Unit & unit, Actions & actions, std::string & text )
{
    LocalEvent & le = LocalEvent::Get();

    // Cancelling sends no command and costs nothing. The Teleport's source is cleared along with
    // the spell, otherwise the next Teleport would take its first click for the destination.
    if ( le.MousePressRight() || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ) {
        _focus.castSpell = Spell( Spell::NONE );
        _focus.teleportSource = -1;
        _needRedraw = true;
        return;
    }

    // The test covers the whole battle area, including the status line; there the hovered cell is
    // -1 and the cursor decision asks for a target.
    if ( !le.MouseCursor( _screenPosition ) ) {
        Cursor::Get().SetThemes( BATTLE_CURSOR_NONE );
        return;
    }

    const int cursor = GetBattleSpellCursor( _arena, &unit, _focus.hoverCell, _focus.castSpell, _focus.teleportSource, text );
    if ( Cursor::Get().Themes() != cursor ) {
        Cursor::Get().SetThemes( cursor );
    }
    // The click is asked for first, so it is used up even where the cursor allows no cast.
    if ( !le.MouseClickLeft() || cursor == BATTLE_CURSOR_NONE || Board::GetCell( _focus.hoverCell ) == nullptr ) {
        return;
    }
    // After the first Teleport click this is false: the spell stays in _focus, the source now
    // holds the cell, and the next pass asks for a destination.
    if ( AppendSpellClickCommands( cursor, _focus.castSpell, _focus.hoverCell, _focus.teleportSource, actions ) ) {
        _focus.castSpell = Spell( Spell::NONE );
        _focus.teleportSource = -1;
        _turnDone = true;
    }
    _needRedraw = true;
}

// Returns true whenever the pointer is on a hero's figure, whatever the buttons do. A side without
// a figure or a hero returns false, and the pointer is then matched against the areas that follow.
bool Battle::BattleScreen::HeroFigureAction( const OpponentSprite * figure, const int ownerColor, Actions & actions, std::string & text )
{
    LocalEvent & le = LocalEvent::Get();
    if ( figure == nullptr || figure->GetHero() == nullptr || !le.MouseCursor( humanTurnShifted( figure->GetArea(), _screenPosition ) ) ) {
        return false;
    }

    const HeroBase & commander = *figure->GetHero();
    // Ownership is decided by the side whose turn it is, so the same figure offers the options in
    // one turn and only a view in another.
    const bool own = _arena.GetCurrentColor() == ownerColor;
    Cursor::Get().SetThemes( own ? BATTLE_CURSOR_HERO : BATTLE_CURSOR_INFO );
    text = Translation::gettext( own ? "View Hero's options" : "View opposing Hero" );

    if ( le.MouseClickLeft() ) {
        const int result = _arena.DialogBattleHero( commander, true, _status );
        // The enemy's window has its actions disabled; a hotkey in it still answers, and is ignored.
        if ( own ) {
            ProcessingHeroDialogResult( result, actions );
        }
        _needRedraw = true;
    }
    else if ( le.MousePressRight() ) {
        // The result is ignored, as this view offers no actions.
        _arena.DialogBattleHero( commander, false, _status );
        _needRedraw = true;
    }
    return true;
}

void Battle::BattleScreen::TowerInfoAction()
{
    LocalEvent & le = LocalEvent::Get();
    // Asking uses the click up, so the answer is kept: it decides below whether the message gets
    // an OK button or only shows while the right button is held.
    const bool click = le.MouseClickLeft();
    if ( !click && !le.MousePressRight() ) {
        return;
    }
    const Castle * castle = Arena::GetCastle();
    if ( castle == nullptr ) {
        return;
    }
    std::string info = Tower::GetInfo( *castle );
    // The moat's description is added only for a castle that has one.
    if ( castle->isBuild( BUILD_MOAT ) ) {
        info += "\n \n";
        info += Board::GetMoatInfo();
    }
    humanTurnMessage( Translation::gettext( "Ballista" ), info,
                      click ? static_cast<int>( Dialog::OK ) : static_cast<int>( Dialog::BUTTONS_NONE ) );
    _needRedraw = true;
}

// Like the other three buttons, a left click acts and a held right button explains, without ending
// the turn.
void Battle::BattleScreen::ButtonAutoAction( const Unit & unit, Actions & actions )
{
    LocalEvent & le = LocalEvent::Get();
    if ( le.MouseClickLeft( _buttonAuto.area() ) ) {
        EventAutoSwitch( unit, actions );
    }
    else if ( le.MousePressRight( _buttonAuto.area() ) ) {
        humanTurnMessage( Translation::gettext( "Auto Combat" ),
                          Translation::gettext( "Allows the computer to fight out the battle for you." ), Dialog::BUTTONS_NONE );
    }
}

void Battle::BattleScreen::ButtonSettingsAction()
{
    LocalEvent & le = LocalEvent::Get();
    if ( le.MouseClickLeft( _buttonSettings.area() ) ) {
        // Changing the settings does not end the turn; the field is drawn again because the window
        // covered it.
        DialogBattleSettings();
        _needRedraw = true;
    }
    else if ( le.MousePressRight( _buttonSettings.area() ) ) {
        humanTurnMessage( Translation::gettext( "System Options" ), Translation::gettext( "Allows you to customize the combat screen." ),
                          Dialog::BUTTONS_NONE );
    }
}

void Battle::BattleScreen::ButtonWaitAction( const Unit & unit, Actions & actions )
{
    LocalEvent & le = LocalEvent::Get();
    if ( le.MouseClickLeft( _buttonWait.area() ) ) {
        // A soft skip, sent as hardness 0: the unit's turn is put off, not given up. This ends the
        // input loop all the same, because the next unit has to be asked.
        AppendSkipCommand( unit, false, actions );
        _turnDone = true;
    }
    else if ( le.MousePressRight( _buttonWait.area() ) ) {
        humanTurnMessage(
            Translation::gettext( "Wait" ),
            Translation::gettext(
                "Waits the current creature. The current creature delays its turn until after all other creatures have had their turn." ),
            Dialog::BUTTONS_NONE );
    }
}

void Battle::BattleScreen::ButtonSkipAction( const Unit & unit, Actions & actions )
{
    LocalEvent & le = LocalEvent::Get();
    if ( le.MouseClickLeft( _buttonSkip.area() ) ) {
        // A hard skip, sent as hardness 1.
        AppendSkipCommand( unit, true, actions );
        _turnDone = true;
    }
    else if ( le.MousePressRight( _buttonSkip.area() ) ) {
        humanTurnMessage(
            Translation::gettext( "Skip" ),
            Translation::gettext(
                "Skips the current creature. The current creature ends its turn and does not get to go again until the next round." ),
            Dialog::BUTTONS_NONE );
    }
}

// Only TURN_DONE ends the input loop. A click that shows a unit or means nothing leaves the
// commands as they were, and the player goes on choosing.
void Battle::BattleScreen::MouseLeftClickBoardAction( const int cursor, const int32_t cell, Actions & actions )
{
    const Unit * acting = _focus.actingUnit;
    if ( acting == nullptr ) {
        return;
    }
    switch ( AppendBoardClickCommands( cursor, cell, *acting, actions ) ) {
        case BoardClick::TURN_DONE:
            _turnDone = true;
            break;
        case BoardClick::SHOW_INFO:
            // The decision reports only that a unit is to be shown, so the unit itself is looked
            // up again from the cell.
            if ( const Unit * unit = _arena.GetTroopBoard( cell ); unit != nullptr ) {
                Dialog::ArmyInfo( *unit, humanTurnArmyInfoFull, unit->isReflect() );
                _needRedraw = true;
            }
            break;
        case BoardClick::NOTHING:
            break;
    }
}

// A living unit hides the corpses under it; only on a cell without one is the topmost corpse
// shown, and a cell with neither shows nothing.
void Battle::BattleScreen::MousePressRightBoardAction( const int32_t cell ) const
{
    const Unit * unit = _arena.GetTroopBoard( cell );
    if ( unit == nullptr ) {
        unit = _arena.GraveyardLastTroop( cell );
    }
    if ( unit != nullptr ) {
        Dialog::ArmyInfo( *unit, humanTurnArmyInfoQuick, unit->isReflect() );
    }
}

// Carries out a choice from the hero window or from its hotkey. Since a hotkey bypasses the
// window, each choice is checked here in full before any command is appended. A refusal shows its
// reason or returns quietly, and the turn stays with the player.
void Battle::BattleScreen::ProcessingHeroDialogResult( const int result, Actions & actions )
{
    const Unit * acting = _focus.actingUnit;
    if ( acting == nullptr ) {
        return;
    }
    const int color = acting->GetCurrentOrArmyColor();
    const int32_t uid = static_cast<int32_t>( acting->GetUID() );

    switch ( result ) {
        case HERO_OPTIONS_CAST_SPELL: {
            const HeroBase * commander = acting->GetCurrentOrArmyCommander();
            if ( commander == nullptr ) {
                return;
            }
            if ( !commander->HaveSpellBook() ) {
                humanTurnMessage( "", Translation::gettext( "No spells to cast." ), Dialog::OK );
                return;
            }
            std::string reason;
            // Asked with no spell first, to learn whether casting is barred altogether before the
            // book opens. The same question follows for the chosen spell, which may be barred on
            // its own.
            if ( _arena.isDisableCastSpell( Spell( Spell::NONE ), &reason ) ) {
                humanTurnMessage( "", reason, Dialog::OK );
                return;
            }

            // Shows the book's hints in the battle's own status line. It is handed over by
            // address, so it has to live until the book closes.
            const SpellBook::StatusCallback hover = [this]( const std::string & status ) { _status.ShowHoverText( status ); };
            const Spell spell = commander->OpenSpellBook( static_cast<int>( SpellBook::Filter::CMBT ), true, &hover );
            // Set before the choice is examined, because the book covered the field even when it
            // is closed without a spell.
            _needRedraw = true;
            if ( !spell.isValid() ) {
                return;
            }
            reason.clear();
            if ( _arena.isDisableCastSpell( spell, &reason ) ) {
                humanTurnMessage( "", reason, Dialog::OK );
                return;
            }
            std::string error;
            // A refusal without a text ends the attempt with no message.
            if ( !commander->CanCastSpell( spell, &error ) ) {
                if ( !error.empty() ) {
                    humanTurnMessage( Translation::gettext( "Error" ), error, Dialog::OK );
                }
                return;
            }
            // A spell without a target is sent at once, with -1 in place of the cell, and
            // completes the turn.
            if ( spell.isApplyWithoutFocusObject() ) {
                actions.emplace_back( CommandType::SPELLCAST, spell.GetID(), -1, -1, -1 );
                _turnDone = true;
                return;
            }
            // Nothing is sent yet. The next pass of HumanTurn finds this spell valid and hands the
            // pointer to HumanCastSpellTurn until a target is clicked or the cast is cancelled.
            _focus.castSpell = spell;
            return;
        }
        case HERO_OPTIONS_RETREAT:
            if ( !_arena.CanRetreatOpponent( color ) ) {
                humanTurnMessage( "", Translation::gettext( "Retreat disabled" ), Dialog::OK );
                return;
            }
            // Only an explicit yes retreats; with any other answer the turn goes on, and just the
            // field is drawn again.
            if ( Dialog::Message( "", Translation::gettext( "Are you sure you want to retreat?" ), LegacyFont::NORMAL,
                                  Dialog::YES | Dialog::NO ) == Dialog::YES ) {
                // The retreat itself names no unit; the END_TURN behind it closes the action of
                // the acting one.
                actions.emplace_back( CommandType::RETREAT, -1, -1, -1, -1 );
                actions.emplace_back( CommandType::END_TURN, uid, -1, -1, -1 );
                _turnDone = true;
            }
            _needRedraw = true;
            return;
        case HERO_OPTIONS_SURRENDER: {
            if ( !_arena.CanSurrenderOpponent( color ) ) {
                humanTurnMessage( "", Translation::gettext( "Surrender disabled" ), Dialog::OK );
                return;
            }
            const HeroBase * enemy = _arena.getEnemyCommander( color );
            if ( enemy == nullptr ) {
                return;
            }
            // The price comes from the force that surrenders, and the window is given that side's
            // kingdom along with the enemy commander.
            const uint32_t cost = _arena.getForce( color ).GetSurrenderCost();
            if ( DialogBattleSurrender( *enemy, cost, world.GetKingdom( color ) ) ) {
                actions.emplace_back( CommandType::SURRENDER, -1, -1, -1, -1 );
                actions.emplace_back( CommandType::END_TURN, uid, -1, -1, -1 );
                _turnDone = true;
            }
            // The surrender window leaves what it covered for the scene to draw over.
            _needRedraw = true;
            return;
        }
        // A window closed without a choice ends up here and changes nothing.
        default:
            return;
    }
}

// Shared by the button and its hotkey. The command carries the unit's current colour and not its
// uid, because the switch concerns a whole side.
void Battle::BattleScreen::EventAutoSwitch( const Unit & unit, Actions & actions )
{
    norvane::Display & display = norvane::Display::instance();
    _buttonAuto.drawOnPress( display );
    if ( _arena.CanToggleAutoBattle() ) {
        actions.emplace_back( CommandType::AUTO_BATTLE, unit.GetCurrentColor(), -1, -1, -1 );
    }
    _needRedraw = true;
    _turnDone = true;
    _buttonAuto.drawOnRelease( display );
}

// Draws the button pressed while the window is open, so that the hotkey looks like a click on it.
// The turn continues afterwards.
void Battle::BattleScreen::EventShowOptions()
{
    norvane::Display & display = norvane::Display::instance();
    _buttonSettings.drawOnPress( display );
    DialogBattleSettings();
    _buttonSettings.drawOnRelease( display );
    _needRedraw = true;
}

// Runs in every pass, also while a spell waits for its target. Each animation has a delay of its
// own, so its speed does not depend on how fast the loop turns.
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
    CheckAutoBattleInterrupt( event );
}

void Battle::BattleScreen::CheckAutoBattleInterrupt( LocalEvent & event )
{
    // While the computer plays the acting side, the player may take it back.
    if ( _arena.AutoBattleInProgress() && _arena.CanToggleAutoBattle() ) {
        const int color = _arena.GetCurrentColor();
        if ( event.MouseClickLeft( _buttonAuto.area() ) || Game::HotKeyPressEvent( Game::EVENT_BATTLE_AUTOSWITCH ) ) {
            // No command list is at hand here, so the side's colour is only remembered;
            // getPendingActions turns it into a command later.
            _pendingAutoBattleColor = color;
        }
        else if ( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) &&
                  Dialog::Message( "", Translation::gettext( "Break auto battle?" ), LegacyFont::NORMAL, Dialog::YES | Dialog::NO ) ==
                      Dialog::YES ) {
            _pendingAutoBattleColor = color;
        }
    }
}

void Battle::BattleScreen::getPendingActions( Actions & actions )
{
    // Colour 0 means that no request is waiting. Clearing it after use sends each request once,
    // and several clicks before the list is collected still make a single command; two of them
    // would switch the mode back and forth.
    if ( _pendingAutoBattleColor != 0 ) {
        actions.emplace_back( CommandType::AUTO_BATTLE, _pendingAutoBattleColor, -1, -1, -1 );
        _pendingAutoBattleColor = 0;
    }
}
