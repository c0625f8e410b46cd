/*
 * Runs a modal window in which a hero and a guard exchange troops and the guard's split is picked.
 * SetGuardian() copies the opening guard, runs the window, then compares the two. A move takes two
 * clicks: the first selects an army troop or the guard cell, the second hands it over through
 * MoveToGuard() or MoveToArmy(). Selecting on one side drops the selection on the other. Moves
 * write straight into the caller's troop and the hero's army, so closing the window undoes
 * nothing. A turn that changed something answers true, and the window then repaints its changing
 * parts.
 */
#include "dialog_guardian.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "agg_image.h"
#include "army.h"
#include "army_bar.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_game.h"
#include "dialog_message.h"
#include "heroes.h"
#include "heroes_indicator.h"
#include "icn.h"
#include "image.h"
#include "image_tool.h"
#include "localevent.h"
#include "screen.h"
#include "text.h"
#include "translations.h"
#include "ui_button_group.h"
#include "ui_text.h"
#include "ui_window.h"
#include "world.h"

// Named, so that the unity build keeps these apart from the other dialogs' helpers.
namespace GuardianWindowParts {
    namespace {
        constexpr int32_t windowWidth = 230;
        constexpr int32_t windowHeight = 160;

        // This is also the size of the piece cropped from the SWAPWIN picture to wipe the cell, so
        // changing it changes that crop too.
        constexpr int32_t cellWidth = 43;
        constexpr int32_t cellHeight = 53;
        // The monster's feet and the count's top lie this far above the cell's bottom.
        constexpr int32_t cellFooter = 11;

        struct SplitBox
        {
            int split;
            norvane::Point offset;
            const char * label;
        };

        // The boxes start 14 rows apart and are 10 high, so 4 rows separate their click areas. A
        // split number that SplitAllowed() does not list can be drawn here but never chosen.
        constexpr std::array<SplitBox, 3> splitBoxes{ { { 1, { 140, 19 }, "/1" }, { 3, { 140, 33 }, "/3" }, { 5, { 140, 47 }, "/5" } } };
        constexpr int32_t splitBoxWidth = 20;
        constexpr int32_t splitBoxHeight = 10;

        // Called after a move has returned false, when both troops are still as they were.
        void showArmyTooBig()
        {
            Dialog::Message( "", Translation::gettext( "Your army too big!" ), LegacyFont::NORMAL, Dialog::BUTTONS_OK );
        }

        // The hero's row of troops, which also tells which troop lies under a point.
        class GuardianArmyBar final : public ArmyBar
        {
        public:
            using ArmyBar::ArmyBar;

            // Null between cells and outside the bar.
            ArmyTroop * troopAt( const norvane::Point & point )
            {
                // The iterator is dereferenced only after isItem() has accepted it, because a
                // point that hits no cell gives one without a troop behind it.
                const ItemIterPos found = GetItemIterPos( point );
                return isItem( found.first ) ? *found.first : nullptr;
            }
        };

        // The order of the fields matters. C++ initialises them as declared, whatever order the
        // initialiser list has: _origin reads _window, and _cell reads _origin. The hero, the
        // guard and the object are held by reference and must outlive the window.
        class GuardianWindow
        {
        public:
            GuardianWindow( Heroes & hero, Troop & guard, CapturedObject & object, const bool readOnly )
                : _display( norvane::Display::instance() ),
                  _cursor( true, Cursor::POINTER ),
                  _window( windowWidth, windowHeight, _display ),
                  _origin( _window.activeArea().x, _window.activeArea().y ),
                  _hero( hero ),
                  _guard( guard ),
                  _object( object ),
                  _readOnly( readOnly ),
                  _cell{ _origin.x + 93, _origin.y + 17, cellWidth, cellHeight },
                  _cellBackground( norvane::Crop( norvane::AGG::GetICN( ICN::SWAPWIN, 0 ), 36, 267, cellWidth, cellHeight ) ),
                  _selectionFrame( cellWidth, cellWidth ),
                  _morale( &hero ),
                  _luck( &hero ),
                  _armyBar( &hero.GetArmy(), true, false, false ),
                  _buttons( _window.activeArea(), Dialog::BUTTONS_OK )
            {
                // Only the four edges are filled, because the frame is laid over the monster. It
                // is a square of 43, so its lower edge falls on row 42 of the cell, where the
                // footer begins (53 - 11).
                _selectionFrame.reset();
                const uint8_t frameColour = norvane::GetColorId( 192, 44, 0 );
                norvane::Fill( _selectionFrame, 0, 0, cellWidth, 1, frameColour );
                norvane::Fill( _selectionFrame, 0, cellWidth - 1, cellWidth, 1, frameColour );
                norvane::Fill( _selectionFrame, 0, 0, 1, cellWidth, frameColour );
                norvane::Fill( _selectionFrame, cellWidth - 1, 0, 1, cellWidth, frameColour );

                norvane::Blit( norvane::AGG::GetICN( ICN::BRCREST, 6 ), _display, _origin.x + 3, _origin.y + 5 );
                const norvane::Image & portrait = hero.GetPortrait( Heroes::PORT_MEDIUM );
                if ( !portrait.empty() ) {
                    norvane::Blit( portrait, _display, _origin.x + 7, _origin.y + 9 );
                }
                const Text title( Translation::gettext( "Set Guardian" ), LegacyFont::SMALL );
                title.Blit( _origin.x + ( windowWidth - title.w() ) / 2, _origin.y + 3, _display );

                _morale.SetPos( { _origin.x + 185, _origin.y + 5 } );
                _luck.SetPos( { _origin.x + 185, _origin.y + 35 } );

                _armyBar.SetGrid( 5, 1 );
                _armyBar.SetHorizontalSpace( 2 );
                _armyBar.SetPos( _origin.x + 3, _origin.y + 73 );

                _buttons.draw( _display );
                // This comes last because the indicators and the bar must have their positions
                // first. Its render also shows the fixed parts drawn above, which are not painted
                // again.
                redraw();
            }

            GuardianWindow( const GuardianWindow & ) = delete;
            GuardianWindow & operator=( const GuardianWindow & ) = delete;
            ~GuardianWindow() = default;

            // Ends when a button answers or when the event loop itself stops. Both ends are alike
            // for the caller, since there is no cancel.
            void run()
            {
                LocalEvent & le = LocalEvent::Get();
                while ( le.HandleEvents( true, false ) ) {
                    if ( _buttons.processEvents() != 0 ) {
                        return;
                    }
                    if ( handleTurn() ) {
                        redraw();
                    }
                }
            }

        private:
            // True when the window must be drawn again.
            bool handleTurn()
            {
                // The areas are tried in turn. While the mouse is over the bar or an indicator the
                // turn ends there, so the cell and the split boxes are not asked.
                LocalEvent & le = LocalEvent::Get();

                if ( le.MouseCursor( _armyBar.GetArea() ) ) {
                    // This must precede the bar's own event processing, which would otherwise take
                    // the click as one on its troop. Here the click means "put the guard there".
                    if ( _cellSelected && le.MouseClickLeft( _armyBar.GetArea() ) ) {
                        ArmyTroop * cell = _armyBar.troopAt( le.GetMouseCursor() );
                        if ( cell != nullptr && !Dialog::Guardian::MoveToArmy( _guard, *cell ) ) {
                            showArmyTooBig();
                        }
                        // The selection is dropped after a move, after a refusal and after a click
                        // between cells alike.
                        _cellSelected = false;
                        return true;
                    }
                    // Whatever the bar handled, such as selecting a troop, ends the guard's
                    // selection, so that two sides are not selected together.
                    if ( _armyBar.QueueEventProcessing( nullptr ) ) {
                        _cellSelected = false;
                        return true;
                    }
                    return false;
                }

                if ( le.MouseCursor( _morale.GetArea() ) ) {
                    if ( le.MouseClickLeft( _morale.GetArea() ) || le.MousePressRight( _morale.GetArea() ) ) {
                        MoraleIndicator::QueueEventProcessing( _morale );
                    }
                    return false;
                }
                if ( le.MouseCursor( _luck.GetArea() ) ) {
                    if ( le.MouseClickLeft( _luck.GetArea() ) || le.MousePressRight( _luck.GetArea() ) ) {
                        LuckIndicator::QueueEventProcessing( _luck );
                    }
                    return false;
                }

                if ( le.MouseClickLeft( _cell ) ) {
                    return clickGuard();
                }
                if ( le.MousePressRight( _cell ) && _guard.isValid() ) {
                    _armyBar.ResetSelected();
                    Dialog::ArmyInfo( _guard, 0, false );
                    return true;
                }

                for ( const SplitBox & box : splitBoxes ) {
                    const norvane::Rect area{ _origin.x + box.offset.x, _origin.y + box.offset.y, splitBoxWidth, splitBoxHeight };
                    // Clicking the split already in force is ignored, which saves a repaint. A
                    // refused split leaves the old one standing.
                    if ( le.MouseClickLeft( area ) && box.split != _object.split && Dialog::Guardian::SplitAllowed( box.split, _guard ) ) {
                        _object.split = box.split;
                        return true;
                    }
                }
                return false;
            }

            // A click on the guard cell means one of three things, tried in this order: details of
            // an already selected guard, a move of the selected army troop, or selecting the
            // guard.
            bool clickGuard()
            {
                if ( _cellSelected ) {
                    Dialog::ArmyInfo( _guard, Dialog::ARMYINFO_DISMISS_DISABLED | Dialog::ARMYINFO_FULL, false );
                    return true;
                }

                ArmyTroop * selected = _armyBar.GetSelectedItem();
                // SaveLastTroop() blocks the move even when a swap would hand a troop back. The
                // click then falls through and selects the guard, if there is one.
                if ( selected != nullptr && !_readOnly && !_hero.GetArmy().SaveLastTroop() ) {
                    if ( !Dialog::Guardian::MoveToGuard( *selected, _guard ) ) {
                        showArmyTooBig();
                    }
                    // The slot may by now be empty or hold the former guard, so keeping it
                    // selected would point the next click at the wrong troop.
                    _armyBar.ResetSelected();
                    return true;
                }

                // This is the one place that selects the cell, so in a read-only window it is
                // never selected and MoveToArmy() is never reached.
                if ( _guard.isValid() && !_readOnly ) {
                    _armyBar.ResetSelected();
                    _cellSelected = true;
                    return true;
                }
                return false;
            }

            void drawGuardCell()
            {
                // The background goes first to wipe the previous monster, count and frame; an
                // empty guard leaves just that.
                norvane::Blit( _cellBackground, _display, _cell.x, _cell.y );
                if ( _guard.isValid() ) {
                    const norvane::Sprite & monster = norvane::AGG::GetICN( ICN::MONS32, _guard.GetSpriteIndex() );
                    // The monster is centred and stands on the footer: one 23 wide and 30 high
                    // starts 10 right of and 12 below the cell's corner.
                    norvane::Blit( monster, _display, _cell.x + ( cellWidth - monster.width() ) / 2,
                                   _cell.y + cellHeight - cellFooter - monster.height() );
                    if ( _readOnly ) {
                        norvane::Blit( norvane::AGG::GetICN( ICN::LOCATORS, 24 ), _display, _cell.x + 33, _cell.y + 5 );
                    }
                    const Text count( std::to_string( _guard.GetCount() ), LegacyFont::SMALL );
                    count.Blit( _cell.x + ( cellWidth - count.w() ) / 2, _cell.y + cellHeight - cellFooter, _display );
                }
                if ( _cellSelected ) {
                    norvane::Blit( _selectionFrame, _display, _cell.x, _cell.y );
                }
            }

            // Drawing also settles the split: an empty guard resets it to 1 in the caller's
            // object, even when the window has only just opened. SetGuardian() does not report
            // that.
            void drawSplitBoxes()
            {
                if ( !_guard.isValid() ) {
                    _object.split = 1;
                }
                for ( const SplitBox & box : splitBoxes ) {
                    const int32_t x = _origin.x + box.offset.x;
                    const int32_t y = _origin.y + box.offset.y;
                    norvane::Blit( norvane::AGG::GetICN( ICN::CAMPXTRG, 8 ), _display, x, y );
                    if ( _guard.isValid() && box.split == _object.split ) {
                        norvane::Blit( norvane::AGG::GetICN( ICN::CELLWIN, 5 ), _display, x + 1, y + 1 );
                    }
                    Text( box.label, LegacyFont::SMALL ).Blit( x + 14, y + 1, _display );
                }
            }

            void redraw()
            {
                drawGuardCell();
                _morale.Redraw();
                _luck.Redraw();
                _armyBar.Redraw( _display );
                drawSplitBoxes();
                _display.render();
            }

            norvane::Display & _display;
            const CursorRestorer _cursor;
            norvane::StandardWindow _window;
            const norvane::Point _origin;
            Heroes & _hero;
            Troop & _guard;
            CapturedObject & _object;
            const bool _readOnly;
            const norvane::Rect _cell;
            const norvane::Sprite _cellBackground;
            norvane::Image _selectionFrame;
            bool _cellSelected{ false };
            MoraleIndicator _morale;
            LuckIndicator _luck;
            GuardianArmyBar _armyBar;
            norvane::ButtonGroup _buttons;
        };
    } // namespace
} // namespace GuardianWindowParts

// Joining is tried before the size check, so a troop of 65535 or more can still join its own kind
// although it could not be swapped.
bool Dialog::Guardian::MoveToGuard( Troop & armyTroop, Troop & guard )
{
    if ( armyTroop.GetID() == guard.GetID() ) {
        // The sum is taken in 64 bits because two 32-bit counts could wrap. With 65000 on guard
        // and 1000 joining, 66000 is cut to 65535 and 465 stay in the army. A guard already at
        // 70000 stays at 70000 and takes nobody.
        const uint64_t sum = uint64_t{ guard.GetCount() } + armyTroop.GetCount();
        // A guard over the cap (from an old record) gives its surplus to the army rather than losing it.
        const uint64_t kept = std::min<uint64_t>( sum, std::max( maximumGuard, guard.GetCount() ) );
        guard.SetCount( static_cast<uint32_t>( kept ) );
        // When everyone fitted, the army slot is emptied rather than left as a monster with a
        // count of 0.
        if ( sum == kept ) {
            armyTroop.Reset();
        }
        else {
            armyTroop.SetCount( static_cast<uint32_t>( sum - kept ) );
        }
        return true;
    }
    // The whole army troop would become the guard in a swap, with no way to leave a rest behind,
    // so 65534 passes and 65535 is refused.
    if ( armyTroop.GetCount() > maximumSwap ) {
        return false;
    }
    Army::SwapTroops( armyTroop, guard );
    return true;
}

bool Dialog::Guardian::MoveToArmy( Troop & guard, Troop & armyCell )
{
    // An empty cell skips the joining whatever its id, and receives the guard through the swap
    // below.
    if ( armyCell.isValid() && armyCell.GetID() == guard.GetID() ) {
        // The army has no cap of its own, but a count cannot go past 32 bits: what does not fit stays on guard.
        const uint64_t sum = uint64_t{ armyCell.GetCount() } + guard.GetCount();
        // With 4294967290 in the cell and 10 on guard, the cell fills to 4294967295 and 5 stay on
        // guard.
        const uint64_t joined = std::min<uint64_t>( sum, std::numeric_limits<uint32_t>::max() );
        armyCell.SetCount( static_cast<uint32_t>( joined ) );
        if ( sum == joined ) {
            guard.Reset();
        }
        else {
            guard.SetCount( static_cast<uint32_t>( sum - joined ) );
        }
        return true;
    }
    // The cell's troop would become the guard, so the limit is on its count and not on the
    // guard's.
    if ( armyCell.GetCount() > maximumSwap ) {
        return false;
    }
    Army::SwapTroops( guard, armyCell );
    return true;
}

// The thresholds give every stack at least one creature: 3 creatures can make three stacks, 4
// still cannot make five.
bool Dialog::Guardian::SplitAllowed( const int split, const Troop & guard )
{
    switch ( split ) {
        case 1:
            return true;
        case 3:
            return guard.GetCount() > 2;
        case 5:
            return guard.GetCount() > 4;
        default:
            return false;
    }
}

// Only the end states are compared, so a guard taken away and put back in the same number counts
// as unchanged.
bool Dialog::Guardian::Changed( const Troop & before, const Troop & after )
{
    return before.GetID() != after.GetID() || before.GetCount() != after.GetCount();
}

bool Dialog::Windows::SetGuardian( Heroes & hero, Troop & troop, CapturedObject & object, const bool readOnly )
{
    // This must be a copy made before the window opens, because the window alters the troop
    // itself.
    const Troop opening( troop );
    {
        GuardianWindowParts::GuardianWindow window( hero, troop, object, readOnly );
        window.run();
    }
    // The inner block has destroyed the window by now, so this render shows the display as it was
    // restored.
    norvane::Display::instance().render();
    return Guardian::Changed( opening, troop );
}
