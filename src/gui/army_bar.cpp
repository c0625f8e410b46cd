/*
 * Turns mouse events on a row of troop cells into changes of an army and draws the cells. Both
 * QueueEventProcessing methods clear _msg, let the base bar dispatch to the ActionBar handlers,
 * then hand out the status text those left. Handlers with one troop work inside _army; those with
 * two get the second troop from the other bar and ask that troop's own army whether a creature
 * must stay behind. Moves that let the player choose the shares go through RedistributeArmy, while
 * plain clicks merge or swap directly. The selection frame is hidden before a redraw and placed
 * again by RedrawItem.
 */
#include "army_bar.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "agg_image.h"
#include "castle.h"
#include "dialog.h"
#include "dialog_game.h"
#include "dialog_input.h"
#include "game_hotkeys.h"
#include "heroes_base.h"
#include "icn.h"
#include "kingdom.h"
#include "localevent.h"
#include "monster.h"
#include "race.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_text.h"
#include "world.h"

namespace {
    constexpr int32_t miniCellSize = 43;
    constexpr uint8_t miniFrameColour = 214;

    uint8_t miniBorderColour()
    {
        return norvane::GetColorId( 208, 192, 72 );
    }

    // The frame of "STRIP.ICN" behind a troop of the race.
    uint32_t raceBackgroundIndex( const int race )
    {
        switch ( race ) {
            case Race::KNIGHT:
                return 4;
            case Race::BARBARIAN:
                return 5;
            case Race::SORCERESS:
                return 6;
            case Race::WARLOCK:
                return 7;
            case Race::WIZARD:
                return 8;
            case Race::NECROMANCER:
                return 9;
            default:
                // A troop of a race outside the six above gets frame 10, so a lookup gives a
                // usable index for whatever race comes in.
                return 10;
        }
    }

    // What the editor offers first for an empty slot: the first-level creature of the commander's race.
    int firstLevelMonsterOfRace( const int race )
    {
        switch ( race ) {
            case Race::KNIGHT:
                return Monster::PEASANT;
            case Race::BARBARIAN:
                return Monster::GOBLIN;
            case Race::SORCERESS:
                return Monster::SPRITE;
            case Race::WARLOCK:
                return Monster::CENTAUR;
            case Race::WIZARD:
                return Monster::HALFLING;
            case Race::NECROMANCER:
                return Monster::SKELETON;
            default:
                // With UNKNOWN the monster dialog gets no particular creature to start from; the
                // caller passes the same value when the army has no commander.
                return Monster::UNKNOWN;
        }
    }

    // False as soon as either troop is empty, so two empty slots do not count as the same monster.
    // Callers that also accept an empty target have to test isEmpty() themselves.
    bool isSameMonster( const Troop & occupied, const Troop & other )
    {
        return occupied.isValid() && other.isValid() && occupied.GetID() == other.GetID();
    }

    // For an Army, GetCount() is the number of filled slots, not of creatures. The subtraction is
    // unsigned and relies on that number never exceeding Size(): 5 slots with 2 troops give 3.
    uint32_t emptySlots( const Army & army )
    {
        return static_cast<uint32_t>( army.Size() ) - army.GetCount();
    }

    std::string statusText( const char * text, const Troop & troop )
    {
        std::string message = Translation::gettext( text );
        StringReplace( message, "%{name}", troop.GetName() );
        return message;
    }

    std::string exchangeText( const Troop & troop, const Troop & other )
    {
        std::string message = Translation::gettext( "Exchange %{name2} with %{name}" );
        // The order of the two replacements does not matter: "%{name}" includes its closing brace
        // and therefore does not match inside "%{name2}". The first argument ends up after "with",
        // the second right after "Exchange".
        StringReplace( message, "%{name}", troop.GetName() );
        StringReplace( message, "%{name2}", other.GetName() );
        return message;
    }

    // Moves `count` creatures (at least 1, fewer than the troop holds) of the troop into the army's first empty slot.
    void moveIntoFirstFreeSlot( ArmyTroop & troop, Army & army, const uint32_t count )
    {
        army.AssignToFirstFreeSlot( troop, count );
        // The count drops by exactly what the new slot received, so the army's total stays the
        // same. As fewer creatures leave than the troop holds, at least one remains and the slot
        // needs no Reset().
        troop.SetCount( troop.GetCount() - count );
    }
} // namespace

// The cell size and the frame picture are set up before SetArmy fills the bar with content. A mini
// bar takes both from SetBackground, a large one from the STRIP sprites, so its cells are as big
// as the background picture.
ArmyBar::ArmyBar( Army * army, const bool mini, const bool readOnly, const bool canChange )
    : _isMini( mini ), _isReadOnly( readOnly ), _canChange( canChange )
{
    if ( _isMini ) {
        SetBackground( { miniCellSize, miniCellSize }, norvane::GetColorId( 0, 45, 0 ) );
    }
    else {
        const norvane::Sprite & background = norvane::AGG::GetICN( ICN::STRIP, 2 );
        SetItemSize( background.width(), background.height() );
        _spriteCursor = norvane::AGG::GetICN( ICN::STRIP, 1 );
    }

    SetArmy( army );
}

// Rebuilds the item list from the army's slots. The items are pointers into the army, so a
// selection made in the previous army is dropped first, before its pointers are cleared from the
// list. A null army leaves a bar without cells.
void ArmyBar::SetArmy( Army * army )
{
    if ( _army != nullptr && isSelected() ) {
        ResetSelected();
    }

    _army = army;
    _items.clear();
    if ( _army != nullptr ) {
        for ( size_t i = 0; i < _army->Size(); ++i ) {
            _items.push_back( dynamic_cast<ArmyTroop *>( _army->GetTroop( i ) ) );
        }
    }
    // Comes after the list is complete, also when it is empty, so that the base bar learns of the
    // new number of items.
    SetContentItems();
}

// Size, background picture and selection frame are replaced together because they must agree: a
// frame left at the old size would no longer fit around the cell.
void ArmyBar::SetBackground( const norvane::Size & cellSize, const uint8_t fill )
{
    if ( !_isMini ) {
        return;
    }

    SetItemSize( cellSize.width, cellSize.height );

    _backgroundMini.resize( cellSize.width, cellSize.height );
    _backgroundMini.fill( fill );
    norvane::DrawBorder( _backgroundMini, miniBorderColour() );

    makeMiniSelectionFrame( cellSize );
}

void ArmyBar::makeMiniSelectionFrame( const norvane::Size & cellSize )
{
    norvane::Sprite frame( cellSize.width, cellSize.height );
    frame.reset();
    norvane::DrawBorder( frame, miniFrameColour );
    // The old frame is taken off the display while it still has its old picture and size; only
    // then is the sprite replaced.
    _spriteCursor.hide();
    _spriteCursor = frame;
}

// Clearing the selection alone would leave the frame standing on the display, as it is a sprite of
// its own and not part of a cell's picture.
void ArmyBar::ResetSelected()
{
    _spriteCursor.hide();
    ClearSelection();
}

void ArmyBar::Redraw( norvane::Image & dst )
{
    // The frame is placed anew by RedrawItem when it meets the selected troop. If no filled cell
    // is selected any more, it simply stays hidden.
    _spriteCursor.hide();
    ItemsActionBar<ArmyTroop>::Redraw( dst );
}

bool ArmyBar::QueueEventProcessing( std::string * msg )
{
    // Emptied first, so that a text from an earlier event is not reported again. When no handler
    // writes a text, the caller's string becomes empty too.
    _msg.clear();
    const bool result = ItemsActionBar<ArmyTroop>::QueueEventProcessing();
    if ( msg != nullptr ) {
        *msg = _msg;
    }
    return result;
}

bool ArmyBar::QueueEventProcessing( ArmyBar & other, std::string * msg )
{
    // A read-only bar on either side takes no part in moves between the armies.
    if ( _isReadOnly || other._isReadOnly ) {
        return QueueEventProcessing( msg );
    }

    _msg.clear();
    const bool result = ItemsActionBar<ArmyTroop>::QueueEventProcessing( other );
    if ( msg != nullptr ) {
        *msg = _msg;
    }
    return result;
}

// Tells whether a right click on the troop would redistribute the selected one onto it. A true
// result also guarantees that a selected item exists, which ActionBarRightMouseSingleClick relies
// on when it dereferences GetSelectedItem().
bool ArmyBar::AbleToRedistributeArmyOnRightMouseSingleClick( const ArmyTroop & troop )
{
    const ArmyTroop * selected = GetSelectedItem();
    if ( _isReadOnly || selected == nullptr || selected == &troop ) {
        return false;
    }
    return troop.isEmpty() || isSameMonster( troop, *selected );
}

// Each dimension is cut on its own, and only where the picture is larger than the cell. A picture
// 60 wide in a cell 43 wide starts at x = 17 / 2 = 8 and keeps 43 columns, losing 8 on the left
// and 9 on the right.
norvane::Rect ArmyBar::pictureMiddle( const norvane::Image & picture, const norvane::Size & cell )
{
    norvane::Rect source( 0, 0, picture.width(), picture.height() );
    if ( source.width > cell.width ) {
        source.x = ( source.width - cell.width ) / 2;
        source.width = cell.width;
    }
    if ( source.height > cell.height ) {
        source.y = ( source.height - cell.height ) / 2;
        source.height = cell.height;
    }
    return source;
}

void ArmyBar::RedrawBackground( const norvane::Rect & cell, norvane::Image & dst )
{
    if ( _isMini ) {
        norvane::Blit( _backgroundMini, dst, cell.x, cell.y );
    }
    else {
        norvane::Blit( norvane::AGG::GetICN( ICN::STRIP, 2 ), dst, cell.x, cell.y );
    }
}

void ArmyBar::RedrawItem( ArmyTroop & troop, const norvane::Rect & cell, const bool selected, norvane::Image & dst )
{
    // An empty slot shows the background alone, and because of this early return it never carries
    // the selection frame.
    if ( troop.isEmpty() ) {
        return;
    }

    const Text count( std::to_string( troop.GetCount() ), _isMini ? LegacyFont::SMALL : LegacyFont::NORMAL );

    if ( _isMini ) {
        const norvane::Sprite & picture = norvane::AGG::GetICN( ICN::MONS32, troop.GetSpriteIndex() );
        const norvane::Rect source = pictureMiddle( picture, { cell.width, cell.height } );
        // The cut picture is centred across the cell and stands near its bottom, one row above the
        // edge. In a 43 by 43 cell, a 33 by 30 picture is drawn 5 columns in and 12 rows down.
        norvane::Blit( picture, source.x, source.y, dst, cell.x + ( cell.width - source.width ) / 2,
                       cell.y + cell.height - source.height - 1, source.width, source.height );
    }
    else {
        // The race background covers the plain cell first; the portrait then goes on top at the
        // offset stored in its own sprite.
        norvane::Blit( norvane::AGG::GetICN( ICN::STRIP, raceBackgroundIndex( troop.GetRace() ) ), dst, cell.x, cell.y );
        const norvane::Sprite & portrait = norvane::AGG::GetICN( troop.ICNMonh(), 0 );
        norvane::Blit( portrait, dst, cell.x + portrait.x(), cell.y + portrait.y() );
    }

    count.Blit( cell.x + cell.width - count.w() - 3, cell.y + cell.height - count.h() - ( _isMini ? 0 : 1 ), dst );

    if ( selected ) {
        _spriteCursor.setPosition( cell.x, cell.y );
    }
}

// The result says that a key was held, not that something moved: with a full army or a single
// creature nothing changes, yet the caller must still not treat the click as an ordinary one. The
// keys are tested in a fixed order, so only the first one held takes effect.
bool ArmyBar::IsSplitHotkeyUsed( ArmyTroop & troop, Army * army )
{
    if ( Game::HotKeyHoldEvent( Game::EVENT_STACK_SPLIT_CTRL ) ) {
        if ( troop.GetCount() > 1 && !army->isFullHouse() ) {
            moveIntoFirstFreeSlot( troop, *army, 1 );
        }
        return true;
    }

    if ( Game::HotKeyHoldEvent( Game::EVENT_JOIN_STACKS ) ) {
        army->JoinAllTroopsOfType( troop );
        return true;
    }

    if ( Game::HotKeyHoldEvent( Game::EVENT_STACK_SPLIT_SHIFT ) ) {
        if ( troop.GetCount() >= 2 && !army->isFullHouse() ) {
            // Integer division leaves the larger half in place: of 7 creatures 3 move and 4 stay.
            // The check for at least 2 keeps the moved half from being 0.
            moveIntoFirstFreeSlot( troop, *army, troop.GetCount() / 2 );
        }
        return true;
    }

    return false;
}

// Settles the cases with only one possible outcome without a dialog, then asks for a number of
// stacks or an exact amount. Different monsters, an empty source, or a troop dropped on itself
// change nothing.
void ArmyBar::RedistributeArmy( ArmyTroop & from, ArmyTroop & to, Army * toArmy )
{
    if ( toArmy == nullptr || &from == &to || from.isEmpty() || ( to.isValid() && !isSameMonster( to, from ) ) ) {
        return;
    }

    const Army * fromArmy = from.GetArmy();
    // Holding back a creature matters only between two armies; within one army the creatures stay
    // in it wherever they go.
    const bool keepOne = fromArmy != toArmy && fromArmy != nullptr && fromArmy->SaveLastTroop();
    const bool same = to.isValid();
    // Summed in 64 bits, since two 32-bit counts added together may not fit in 32.
    const uint64_t total = static_cast<uint64_t>( from.GetCount() ) + ( same ? to.GetCount() : 0 );
    const Monster monster = from.GetMonster();

    // A single creature onto an empty slot.
    if ( total == 1 ) {
        if ( !keepOne ) {
            Army::SwapTroops( from, to );
        }
        return;
    }

    // Two creatures onto an empty slot can be shared out sensibly in one way, 1 and 1. One stays
    // behind, so keepOne is satisfied without a test.
    if ( !same && from.GetCount() == 2 ) {
        from.SetCount( 1 );
        to.Set( monster, 1 );
        return;
    }

    if ( same && from.GetCount() == 1 && to.GetCount() == 1 ) {
        if ( !keepOne ) {
            from.Reset();
            to.SetCount( 2 );
        }
        return;
    }

    // Counts the slots the creatures may end up in: the source, the target if it already holds the
    // monster, and the empty slots of the target army, which include an empty target. With 3 empty
    // slots, an empty target gives 4 and a filled one 5. The limit by total ensures that each
    // stack gets at least one creature.
    const uint32_t freeSlots = static_cast<uint32_t>( std::min<uint64_t>( total, emptySlots( *toArmy ) + ( same ? 2 : 1 ) ) );
    // Can be 0: the last creature an army must keep, dropped on a larger stack of its kind. An
    // exact move then ends at the count == 0 test below, while an even split is still possible
    // because it returns a share to the source.
    const uint32_t max = keepOne ? from.GetCount() - 1 : from.GetCount();
    uint32_t count = same ? 1 : from.GetCount() / 2;
    bool fastSplit = !same;

    const int result = Dialog::ArmySplitTroop( freeSlots, max, count, fastSplit );
    // Anything else is a cancel; a split into more stacks than there are slots would have nowhere to put them.
    if ( result < 2 || result > 6 || static_cast<uint32_t>( result ) > freeSlots ) {
        return;
    }

    // Two stacks without the fast split means that the player chose an exact amount, so count is
    // used here. In the other cases the creatures are divided evenly below and count is ignored.
    if ( result == 2 && !fastSplit ) {
        count = std::min( count, max );
        if ( count == 0 ) {
            return;
        }
        if ( same ) {
            to.SetCount( to.GetCount() + count );
        }
        else {
            to.Set( monster, count );
        }
        // All of them moved: the slot is empty, not a creature with a count of 0.
        if ( count == from.GetCount() ) {
            from.Reset();
        }
        else {
            from.SetCount( from.GetCount() - count );
        }
        return;
    }

    const uint64_t stacks = static_cast<uint64_t>( result );
    // Both divisions round up, so leftover creatures go to the source first and the target second.
    // For 11 creatures in 3 stacks the source gets 13 / 3 = 4, the target 12 / 3 = 4, and 3 remain
    // for the third stack. For 10 it is 4, 3 and 3.
    const uint64_t fromShare = ( total + stacks - 1 ) / stacks;
    const uint64_t toShare = ( total + stacks - 2 ) / stacks;
    const uint64_t rest = total - fromShare - toShare;

    from.SetCount( static_cast<uint32_t>( fromShare ) );
    to.Set( monster, static_cast<uint32_t>( toShare ) );
    // The source and target are two of the stacks, so the rest is spread over stacks - 2 free
    // slots. With two stacks the rest is 0 and no slot is needed.
    if ( rest > 0 ) {
        toArmy->SplitTroopIntoFreeSlots( Troop( monster, static_cast<uint32_t>( rest ) ), to, static_cast<uint32_t>( stacks - 2 ) );
    }
}

bool ArmyBar::ActionBarCursor( ArmyTroop & troop )
{
    // A middle click is a shortcut for splitting off one creature. It is tested before any status
    // text and returns true even when there is no room for the split.
    if ( troop.isValid() && !_isReadOnly && LocalEvent::Get().MouseClickMiddle() ) {
        if ( troop.GetCount() > 1 && !_army->isFullHouse() ) {
            moveIntoFirstFreeSlot( troop, *_army, 1 );
        }
        return true;
    }

    const ArmyTroop * selected = GetSelectedItem();
    if ( selected == nullptr ) {
        if ( troop.isValid() ) {
            _msg = statusText( "Select %{name}", troop );
        }
        return false;
    }

    // Must precede the comparison of monsters: a troop is the same monster as itself and would
    // otherwise be offered for combining.
    if ( selected == &troop ) {
        _msg = statusText( "View %{name}", troop );
    }
    else if ( !_isReadOnly ) {
        if ( troop.isEmpty() ) {
            _msg = statusText( "Move or right click to redistribute %{name}", *selected );
        }
        else if ( isSameMonster( troop, *selected ) ) {
            _msg = statusText( "Combine %{name} armies", troop );
        }
        else {
            _msg = exchangeText( troop, *selected );
        }
    }
    return false;
}

bool ArmyBar::ActionBarCursor( ArmyTroop & troop, ArmyTroop & selectedInOther )
{
    const Army * otherArmy = selectedInOther.GetArmy();
    const bool exchange = troop.isValid() && !isSameMonster( troop, selectedInOther );

    // The other army is down to its last creature and must keep it. An exchange still works
    // because a troop comes back in return, so only a move or a merge gets the refusal.
    if ( otherArmy != nullptr && otherArmy->getTotalCount() < 2 && otherArmy->SaveLastTroop() ) {
        _msg = exchange ? exchangeText( troop, selectedInOther ) : Translation::gettext( "Cannot move last troop" );
    }
    else if ( exchange ) {
        _msg = exchangeText( troop, selectedInOther );
    }
    else if ( troop.isValid() ) {
        _msg = statusText( "Combine %{name} armies", troop );
    }
    else {
        _msg = statusText( "Move or right click to redistribute %{name}", selectedInOther );
    }
    return false;
}

// Returns true only when nothing was selected and a filled cell was clicked without a split key
// taking effect. With a selection the click is a move: onto an empty slot or the same monster it
// moves or merges, onto another monster it swaps.
bool ArmyBar::ActionBarLeftMouseSingleClick( ArmyTroop & troop )
{
    ArmyTroop * selected = GetSelectedItem();

    if ( selected == nullptr ) {
        if ( troop.isValid() ) {
            if ( _isReadOnly ) {
                return true;
            }
            if ( IsSplitHotkeyUsed( troop, _army ) ) {
                return false;
            }
            _spriteCursor.hide();
            return true;
        }

        if ( _canChange && !_isReadOnly ) {
            const HeroBase * commander = _army->GetCommander();
            const Monster monster =
                Dialog::SelectMonster( commander != nullptr ? firstLevelMonsterOfRace( commander->GetRace() ) : Monster::UNKNOWN );
            uint32_t count = 1;
            // Cancelling either dialog leaves the slot empty; the troop is set only once both a
            // valid monster and a count of at least 1 are known.
            if ( monster.isValid() && Dialog::SelectCount( Translation::gettext( "Set Count" ), 1, 500000, count ) ) {
                troop.Set( monster, count );
            }
        }
        return false;
    }

    if ( _isReadOnly ) {
        return false;
    }

    if ( troop.isEmpty() || isSameMonster( troop, *selected ) ) {
        // Tested ahead of IsSplitHotkeyUsed, which would take the same key as an order to halve
        // the clicked troop instead of sharing out the selected one.
        if ( Game::HotKeyHoldEvent( Game::EVENT_STACK_SPLIT_SHIFT ) ) {
            RedistributeArmy( *selected, troop, _army );
        }
        else if ( !IsSplitHotkeyUsed( troop, _army ) ) {
            if ( troop.isValid() ) {
                // The selected count has to be added before Reset() clears it.
                troop.SetCount( troop.GetCount() + selected->GetCount() );
                selected->Reset();
            }
            else {
                Army::SwapTroops( troop, *selected );
            }
        }
    }
    else if ( !Game::HotKeyHoldEvent( Game::EVENT_STACK_SPLIT_SHIFT ) && !IsSplitHotkeyUsed( troop, _army ) ) {
        Army::SwapTroops( troop, *selected );
    }

    _spriteCursor.hide();
    return false;
}

bool ArmyBar::ActionBarLeftMouseSingleClick( ArmyTroop & troop, ArmyTroop & selectedInOther )
{
    const Army * otherArmy = selectedInOther.GetArmy();
    // Read once before anything moves, so the answer describes the other army as it was when the
    // click came.
    const bool otherKeepsOne = otherArmy != nullptr && otherArmy->SaveLastTroop();

    if ( Game::HotKeyHoldEvent( Game::EVENT_STACK_SPLIT_SHIFT ) ) {
        if ( troop.isEmpty() || isSameMonster( troop, selectedInOther ) ) {
            RedistributeArmy( selectedInOther, troop, _army );
            ResetSelected();
        }
        return false;
    }

    if ( troop.isValid() ) {
        if ( IsSplitHotkeyUsed( troop, _army ) ) {
            return false;
        }
        if ( isSameMonster( troop, selectedInOther ) ) {
            // When one must stay, a stack of 10 gives 9 and keeps 1. A stack of 1 gives 0, which
            // leaves both troops as they were.
            const uint32_t moved = otherKeepsOne ? selectedInOther.GetCount() - 1 : selectedInOther.GetCount();
            troop.SetCount( troop.GetCount() + moved );
            if ( otherKeepsOne ) {
                selectedInOther.SetCount( 1 );
            }
            else {
                selectedInOther.Reset();
            }
        }
        else {
            // No check for the last troop is needed: the other army receives a valid troop for the
            // one it gives.
            Army::SwapTroops( troop, selectedInOther );
        }
        return false;
    }

    if ( otherKeepsOne ) {
        // The hero keeps one creature; a last creature alone stays where it is.
        if ( selectedInOther.GetCount() > 1 ) {
            troop.Set( selectedInOther.GetMonster(), selectedInOther.GetCount() - 1 );
            selectedInOther.SetCount( 1 );
        }
    }
    else {
        Army::SwapTroops( troop, selectedInOther );
    }
    return false;
}

bool ArmyBar::ActionBarLeftMouseDoubleClick( ArmyTroop & troop )
{
    // On a read-only bar the split keys are not even asked, because asking carries out the split.
    // Elsewhere a held key does its work and the dialog is skipped.
    if ( troop.isValid() && !( !_isReadOnly && IsSplitHotkeyUsed( troop, _army ) ) ) {
        int flags = Dialog::ARMYINFO_FULL;
        if ( _isReadOnly || _army->SaveLastTroop() ) {
            flags |= Dialog::ARMYINFO_DISMISS_DISABLED;
        }

        const Castle * castle = _army->inCastle();
        const Monster upgrade = troop.GetUpgrade();
        // An upgrade is offered only inside a castle of the troop's own race where the dwelling of
        // the upgraded creature is built. Lack of funds does not hide the offer but adds a second
        // flag, which is checked again before any payment.
        if ( troop.isAllowUpgrade() && castle != nullptr && castle->GetRace() == troop.GetRace() &&
             castle->isBuild( upgrade.GetDwelling() ) ) {
            flags |= Dialog::ARMYINFO_UPGRADE;
            if ( !world.GetKingdom( _army->GetColor() ).AllowPayment( troop.GetUpgradeCost() ) ) {
                flags |= Dialog::ARMYINFO_CANNOT_AFFORD;
            }
        }

        const int result = Dialog::ArmyInfo( troop, flags, false );
        if ( result == Dialog::DISMISS && !_isReadOnly ) {
            troop.Reset();
        }
        else if ( result == Dialog::UPGRADE && !_isReadOnly && ( flags & Dialog::ARMYINFO_CANNOT_AFFORD ) == 0 ) {
            // The price is taken while the troop is still the old monster, since GetUpgradeCost()
            // is asked of the troop that Upgrade() is about to change.
            world.GetKingdom( _army->GetColor() ).OddFundsResource( troop.GetUpgradeCost() );
            troop.Upgrade();
        }
    }

    ResetSelected();
    return true;
}

bool ArmyBar::ActionBarLeftMouseRelease( ArmyTroop & troop )
{
    if ( _isReadOnly ) {
        return true;
    }

    // A drag counts only from a filled cell to a different one that is empty or holds the same
    // monster; released elsewhere, it changes nothing and keeps the selection.
    ArmyTroop * pressed = GetItemAtPressLeft();
    if ( pressed != nullptr && pressed != &troop && pressed->isValid() && ( troop.isEmpty() || isSameMonster( troop, *pressed ) ) ) {
        RedistributeArmy( *pressed, troop, _army );
        // The press is used up here, so that it does not serve as the start of another drag.
        LocalEvent::Get().ResetPressLeft();
        ResetSelected();
    }
    return true;
}

// The result tells whether the target could take the dragged troop, not whether creatures moved:
// it is also true when the player cancels the split dialog.
bool ArmyBar::ActionBarLeftMouseRelease( ArmyTroop & troop, ArmyTroop & pressedInOther )
{
    ResetSelected();
    if ( pressedInOther.isValid() && ( troop.isEmpty() || isSameMonster( troop, pressedInOther ) ) ) {
        RedistributeArmy( pressedInOther, troop, _army );
        return true;
    }
    return false;
}

bool ArmyBar::ActionBarRightMouseHold( ArmyTroop & troop )
{
    const ArmyTroop * selected = GetSelectedItem();
    if ( !_isReadOnly && selected != nullptr && ( troop.isEmpty() || isSameMonster( troop, *selected ) ) ) {
        return false;
    }
    if ( troop.isEmpty() ) {
        return true;
    }

    ResetSelected();
    if ( _canChange ) {
        if ( !_isReadOnly && !_army->SaveLastTroop() ) {
            troop.Reset();
        }
    }
    else {
        Dialog::ArmyInfo( troop, 0, false );
    }
    return true;
}

bool ArmyBar::ActionBarRightMouseSingleClick( ArmyTroop & troop )
{
    if ( !AbleToRedistributeArmyOnRightMouseSingleClick( troop ) ) {
        return false;
    }
    RedistributeArmy( *GetSelectedItem(), troop, _army );
    ResetSelected();
    return true;
}

bool ArmyBar::ActionBarRightMouseSingleClick( ArmyTroop & troop, ArmyTroop & selectedInOther )
{
    // A different monster can't be merged with, so the click is reported as handled while both
    // troops and the selection stay unchanged.
    if ( troop.isValid() && !isSameMonster( troop, selectedInOther ) ) {
        return true;
    }
    RedistributeArmy( selectedInOther, troop, _army );
    ResetSelected();
    return true;
}
