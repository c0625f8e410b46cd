// The row of troop cells through which a player looks at and rearranges an army:
// on the hero screen, in a town, at a meeting of two heroes, in the kingdom
// overview and in the battle-only set-up. Each cell shows a troop with its count
// and the selected troop carries a frame; the cell under the mouse writes a status
// text; clicks, drags and held keys select, exchange, merge, move, split and
// redistribute troops, dismiss and upgrade them, and in the editor fill empty slots
// by choice. Two bars on one screen work together, so that troops move between two
// armies under the same rules.
//
// Whatever the player does, no creature is lost: a move either finds its place or
// leaves the troops as they were, a hero never gives away its last creature, and no
// slot is left holding a monster with a count of 0. A read-only bar selects and
// explains but never changes the army.
//
// The bar does not own the army; the army must outlive the bar or be replaced with
// SetArmy first. The selection frame is drawn on the display. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "army.h"
#include "image.h"
#include "interface_itemsbar.h"
#include "ui_movable_sprite.h"

class ArmyBar : public Interface::ItemsActionBar<ArmyTroop>
{
public:
    ArmyBar( Army * army, bool mini, bool readOnly, bool canChange = false );
    ArmyBar( const ArmyBar & ) = delete;
    ArmyBar & operator=( const ArmyBar & ) = delete;
    ~ArmyBar() override = default;

    using ItemsActionBar<ArmyTroop>::RedrawItem;
    using ItemsActionBar<ArmyTroop>::ActionBarCursor;
    using ItemsActionBar<ArmyTroop>::ActionBarLeftMouseSingleClick;
    using ItemsActionBar<ArmyTroop>::ActionBarRightMouseHold;
    using ItemsActionBar<ArmyTroop>::ActionBarLeftMouseRelease;
    using ItemsActionBar<ArmyTroop>::ActionBarRightMouseSingleClick;

    void SetArmy( Army * army );
    bool isValid() const { return _army != nullptr; }

    // Mini bars only: another cell size and background colour, as the kingdom overview's rows use.
    void SetBackground( const norvane::Size & cellSize, uint8_t fill );

    void ResetSelected();
    void Redraw( norvane::Image & dst );

    // One event on this bar alone, or on this bar with `other` as the second bar of the screen; the status text goes
    // into `msg` when it is not null.
    bool QueueEventProcessing( std::string * msg );
    bool QueueEventProcessing( ArmyBar & other, std::string * msg );

    bool AbleToRedistributeArmyOnRightMouseSingleClick( const ArmyTroop & troop );

    void RedrawBackground( const norvane::Rect & cell, norvane::Image & dst ) override;
    void RedrawItem( ArmyTroop & troop, const norvane::Rect & cell, bool selected, norvane::Image & dst ) override;

    bool ActionBarCursor( ArmyTroop & troop ) override;
    bool ActionBarCursor( ArmyTroop & troop, ArmyTroop & selectedInOther ) override;

    bool ActionBarLeftMouseSingleClick( ArmyTroop & troop ) override;
    bool ActionBarLeftMouseSingleClick( ArmyTroop & troop, ArmyTroop & selectedInOther ) override;
    bool ActionBarLeftMouseDoubleClick( ArmyTroop & troop ) override;
    bool ActionBarLeftMouseRelease( ArmyTroop & troop ) override;
    bool ActionBarLeftMouseRelease( ArmyTroop & troop, ArmyTroop & pressedInOther ) override;
    bool ActionBarRightMouseHold( ArmyTroop & troop ) override;
    bool ActionBarRightMouseSingleClick( ArmyTroop & troop ) override;
    bool ActionBarRightMouseSingleClick( ArmyTroop & troop, ArmyTroop & selectedInOther ) override;

    const std::string & message() const { return _msg; }

protected:
    // For bars that draw their cells their own way but keep the selection frame's behaviour.
    norvane::MovableSprite & selectionSprite() { return _spriteCursor; }
    // The part of a picture that a cell of this size shows: all of it, or its middle where it is larger.
    static norvane::Rect pictureMiddle( const norvane::Image & picture, const norvane::Size & cell );

private:
    // Acts on the first held split key (move one, gather, halve) and says whether one was held.
    static bool IsSplitHotkeyUsed( ArmyTroop & troop, Army * army );
    // Moves creatures from `from` onto `to`, an empty troop or one of the same monster, in the army `toArmy`.
    static void RedistributeArmy( ArmyTroop & from, ArmyTroop & to, Army * toArmy );

    void makeMiniSelectionFrame( const norvane::Size & cellSize );

    norvane::MovableSprite _spriteCursor;
    Army * _army{ nullptr };
    norvane::Image _backgroundMini;
    bool _isMini;
    bool _isReadOnly;
    bool _canChange;
    std::string _msg;
};
