/*
 * Lays out the hero and town columns of the adventure screen, fills them from the current kingdom
 * and turns list events into focus changes, dialogs and quick info. A layout first gives both
 * lists their row count, then places each column, which also loads its content through the shared
 * column templates. Each list keeps a pointer to the kingdom's own vector, and loading it clears
 * the selection. Selecting through the panel clears the other column, so that the highlight
 * follows a single focus. Input goes to the window, then the heroes, then the towns, and stops at
 * the first that handles it.
 */
#include "interface_icons.h"

#include <algorithm>
#include <string>
#include <vector>

#include "agg_image.h"
#include "castle.h"
#include "castle_ui.h"
#include "dialog_game.h"
#include "heroes.h"
#include "icn.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "players.h"
#include "screen.h"
#include "settings.h"
#include "ui_scrollbar.h"
#include "world.h"

namespace {
    constexpr int32_t panelWidth = 144;
    // The town column stands this far right of the hero column.
    constexpr int32_t townColumnOffset = 72;
    constexpr int32_t backgroundWidth = 72;

    // Visible rows and the panel's height for the display height and layout.
    void panelRows( const bool hidden, const int32_t displayHeight, int32_t & rows, int32_t & height )
    {
        // With the interface hidden the panel is a small window of two rows, whatever the display
        // height.
        if ( hidden ) {
            rows = 2;
            height = 64;
            return;
        }
        // The whole 32 pixel rows beyond a 480 pixel display decide the size. A height of 600
        // gives 120 / 32 = 3, so 7 rows; 608 gives 4, so 8 rows; 575 gives 2 and stays at 4 rows.
        // Each panel height is its row count times 32, and the two must change together.
        const int32_t extra = ( displayHeight - 480 ) / 32;
        if ( extra > 3 ) {
            rows = 8;
            height = 256;
        }
        else if ( extra == 3 ) {
            rows = 7;
            height = 224;
        }
        else {
            rows = 4;
            height = 128;
        }
    }

    int scrollSheet()
    {
        return Settings::Get().ExtGameEvilInterface() ? ICN::SCROLLE : ICN::SCROLL;
    }

    Kingdom & currentKingdom()
    {
        // This follows the player whose turn it is, so during a computer player's turn it is that
        // player's kingdom. ResetIcons tests for this before it reloads anything.
        return world.GetKingdom( Settings::Get().GetPlayers().getCurrentColor() );
    }

    // Places a column's buttons, track and rows; the list's content is loaded separately.
    template <class Item>
    void placeColumn( Interface::ListBox<Item> & list, const int32_t x, const int32_t y, const int32_t rows )
    {
        const int sheet = scrollSheet();
        const int32_t height = rows * Interface::IconsBar::slotHeight;
        list.SetScrollButtonUp( sheet, 0, 1, { x + 57, y + 1 } );
        list.SetScrollButtonDn( sheet, 2, 3, { x + 57, y + height - 15 } );
        // The track leaves 19 pixels free at each end for the buttons. In a column 128 high it
        // starts at y + 19, is 90 long and ends 19 above the bottom, while the down button stands
        // at y + 113.
        list.setScrollBarArea( { x + 59, y + 19, 10, height - 38 } );
        list.SetAreaItems( { x, y, Interface::IconsBar::slotWidth, height } );
        list.SetTopLeft( { x, y } );
        list.DisableHotkeys( true );
    }

    // A new content for a column: the slider sized for its count, nothing selected, the first item at the top.
    template <class Item>
    void loadColumn( Interface::ListBox<Item> & list, std::vector<Item> & content, const int32_t rows )
    {
        const norvane::Sprite & slider = norvane::AGG::GetICN( scrollSheet(), 4 );
        // The 38 must match the one placeColumn takes off the track, or the slider would be sized
        // for a track of another length.
        const int32_t track = rows * Interface::IconsBar::slotHeight - 38;
        list.setScrollBarImage( norvane::generateScrollbarSlider( slider, false, track, rows, static_cast<int32_t>( content.size() ),
                                                                  { 0, 0, slider.width(), 8 }, { 0, 7, slider.width(), 8 } ) );
        list.SetListContent( content );
        list.SetAreaMaxItems( rows );
    }

    // Selects the item and scrolls it into view; an item the list does not hold leaves nothing selected and the list at
    // its top.
    template <class Item>
    void selectInColumn( Interface::ListBox<Item> & list, const std::vector<Item> * content, const Item item )
    {
        // The content pointer may still be null when nothing has been loaded; the search is then
        // skipped and the list is reset below.
        if ( content != nullptr ) {
            const auto found = std::find( content->begin(), content->end(), item );
            if ( found != content->end() ) {
                // The distance from the start of the vector serves as the list index, which holds
                // because the list was loaded from this same vector.
                list.SetCurrent( static_cast<int32_t>( found - content->begin() ) );
                list.SetCurrentVisible();
                return;
            }
        }
        // Setting the unchanged row count again is done for its side effect: it drops the
        // selection and returns the list to its first item.
        list.SetAreaMaxItems( list.getMaxItems() );
    }
} // namespace

bool Interface::IconsBar::IsVisible()
{
    // The normal layout shows the columns whatever the icons setting says; that setting counts
    // only when the interface is hidden.
    const Settings & settings = Settings::Get();
    return !settings.ExtGameHideInterface() || settings.ShowIcons();
}

void Interface::IconsBar::redrawBackground( const norvane::Point & position ) const
{
    const bool evil = Settings::Get().ExtGameEvilInterface();
    const norvane::Sprite & border = norvane::AGG::GetICN( evil ? ICN::ADVBORDE : ICN::ADVBORD, 0 );
    // The source column is measured from the right edge of the border image, so it follows that
    // image's width.
    const int32_t sourceX = border.width() - 160;
    norvane::Display & display = norvane::Display::instance();

    // A top piece, middle pieces and a bottom piece make a column of any number of rows from two upward.
    int32_t y = position.y;
    norvane::Blit( border, sourceX, 176, display, position.x, y, backgroundWidth, slotHeight );
    y += slotHeight;
    // The top and bottom pieces take two rows, so 4 rows need two middle pieces and 2 rows need
    // none.
    for ( int32_t i = 0; i < _rows - 2; ++i ) {
        norvane::Blit( border, sourceX, 208, display, position.x, y, backgroundWidth, slotHeight );
        y += slotHeight;
    }
    norvane::Blit( border, sourceX, 272, display, position.x, y, backgroundWidth, slotHeight );

    const norvane::Sprite & emptySlot = norvane::AGG::GetICN( evil ? ICN::LOCATORE : ICN::LOCATORS, 1 );
    for ( int32_t row = 0; row < _rows; ++row ) {
        // The inset of 5 pixels is the one RedrawItem uses, so icons line up with the empty slots.
        norvane::Blit( emptySlot, display, position.x + 5, position.y + row * slotHeight + 5 );
    }
}

void Interface::RedrawHeroesIcon( const Heroes & hero, const int32_t x, const int32_t y )
{
    hero.PortraitRedraw( x, y, Heroes::PORT_SMALL, norvane::Display::instance() );
}

void Interface::RedrawCastleIcon( const Castle & castle, const int32_t x, const int32_t y )
{
    norvane::drawCastleIcon( castle, norvane::Display::instance(), { x, y } );
}

// The row count must be set before this call, because the buttons, the track and the slider are
// all sized from it. The reload at the end also drops the selection, so a caller that wants a hero
// highlighted has to select him again.
void Interface::HeroesIcons::SetPos( const int32_t x, const int32_t y )
{
    _x = x;
    _y = y;
    placeColumn( *this, x, y, _rows );
    reload();
}

void Interface::HeroesIcons::reload()
{
    // Only the address is kept, not a copy, so the kingdom's vector has to outlive its use here. A
    // switch to another kingdom shows only after the next reload.
    _content = &currentKingdom().GetHeroes();
    loadColumn<Heroes *>( *this, *_content, _rows );
}

void Interface::HeroesIcons::select( Heroes * hero )
{
    selectInColumn<Heroes *>( *this, _content, hero );
}

void Interface::HeroesIcons::RedrawItem( Heroes * const & item, const int32_t x, const int32_t y, const bool current )
{
    // After HideIcons the list still holds its items, but none of them is drawn.
    if ( item == nullptr || !_show ) {
        return;
    }
    RedrawHeroesIcon( *item, x + 5, y + 5 );
    // The marker is drawn after the portrait so that its frame ends up on top.
    if ( current ) {
        norvane::Blit( _marker, norvane::Display::instance(), x, y );
    }
}

void Interface::HeroesIcons::ActionCurrentUp()
{
    // GetCurrent is asked only when something is selected; otherwise the focus stays where it is.
    if ( isSelected() ) {
        _owner.SetFocus( GetCurrent() );
    }
}

void Interface::HeroesIcons::ActionCurrentDn()
{
    if ( isSelected() ) {
        _owner.SetFocus( GetCurrent() );
    }
}

void Interface::HeroesIcons::ActionListDoubleClick( Heroes *& item )
{
    if ( item == nullptr ) {
        return;
    }
    // A hero guarding a town opens that town's dialog instead of his own. The town is looked up by
    // the hero's position, and if none is found there no dialog opens at all.
    if ( item->Modes( Heroes::TOWN_GUARDIAN ) ) {
        Castle * castle = world.getCastle( item->GetCenter() );
        if ( castle != nullptr ) {
            Game::OpenCastleDialog( *castle, true );
        }
        return;
    }
    Game::OpenHeroesDialog( *item, false, true, false );
}

void Interface::HeroesIcons::ActionListSingleClick( Heroes *& item )
{
    if ( item == nullptr ) {
        return;
    }
    // The order matters: the focus moves first, then the route is calculated, and the redraw comes
    // last so that it works from both. The town version has no route to calculate.
    _owner.SetFocus( item );
    _owner.CalculateHeroPath( item, -1 );
    _owner.RedrawFocus();
}

void Interface::HeroesIcons::ActionListPressRight( Heroes *& item )
{
    if ( item != nullptr ) {
        // The info is placed from the column's corner, one pixel to its left, and not from the row
        // that was pressed.
        Dialog::QuickInfo( *item, {}, { _x - 1, _y } );
    }
}

void Interface::CastleIcons::SetPos( const int32_t x, const int32_t y )
{
    _x = x;
    _y = y;
    // As with the heroes, the row count must already be set, and the reload that follows leaves no
    // town selected.
    placeColumn( *this, x, y, _rows );
    reload();
}

void Interface::CastleIcons::reload()
{
    _content = &currentKingdom().GetCastles();
    loadColumn<Castle *>( *this, *_content, _rows );
}

void Interface::CastleIcons::select( Castle * castle )
{
    selectInColumn<Castle *>( *this, _content, castle );
}

void Interface::CastleIcons::RedrawItem( Castle * const & item, const int32_t x, const int32_t y, const bool current )
{
    if ( item == nullptr || !_show ) {
        return;
    }
    RedrawCastleIcon( *item, x + 5, y + 5 );
    if ( current ) {
        norvane::Blit( _marker, norvane::Display::instance(), x, y );
    }
}

void Interface::CastleIcons::ActionCurrentUp()
{
    if ( isSelected() ) {
        _owner.SetFocus( GetCurrent() );
    }
}

void Interface::CastleIcons::ActionCurrentDn()
{
    if ( isSelected() ) {
        _owner.SetFocus( GetCurrent() );
    }
}

void Interface::CastleIcons::ActionListDoubleClick( Castle *& item )
{
    if ( item != nullptr ) {
        Game::OpenCastleDialog( *item, true );
    }
}

void Interface::CastleIcons::ActionListSingleClick( Castle *& item )
{
    if ( item == nullptr ) {
        return;
    }
    _owner.SetFocus( item );
    _owner.RedrawFocus();
}

void Interface::CastleIcons::ActionListPressRight( Castle *& item )
{
    if ( item != nullptr ) {
        Dialog::QuickInfo( *item, {}, { _x - 1, _y } );
    }
}

// The 4 rows and the height of 128 are starting values only; SetPos replaces them with the ones
// that fit the display and layout.
Interface::IconsPanel::IconsPanel( Basic & owner )
    : BorderWindow( { 0, 0, panelWidth, 128 } ), _owner( owner ), _marker( IconsBar::slotWidth, IconsBar::slotHeight ),
      _castleIcons( owner, 4, _marker ), _heroesIcons( owner, 4, _marker )
{
    _marker.reset();
}

void Interface::IconsPanel::SetPos( const int32_t x, const int32_t y )
{
    // The panel lives for the whole run and may be built before the data set's palette is read: the marker takes
    // its colour when a screen lays the panel out.
    norvane::DrawBorder( _marker, norvane::GetColorId( 160, 224, 224 ) );

    int32_t rows = 4;
    int32_t height = 128;
    panelRows( Settings::Get().ExtGameHideInterface(), norvane::Display::instance().height(), rows, height );
    // Both lists need their new row count before their SetPos below, which sizes buttons, track
    // and slider from it.
    _heroesIcons.setRows( rows );
    _castleIcons.setRows( rows );

    SetPosition( x, y, panelWidth, height );
    // SetPosition has to come first, since the columns are placed from the window's _area and not
    // from x and y directly.
    _heroesIcons.SetPos( _area.x, _area.y );
    _castleIcons.SetPos( _area.x + townColumnOffset, _area.y );
}

void Interface::IconsPanel::SavePosition()
{
    const norvane::Rect rect = GetRect();
    Settings::Get().SetPosIcons( { rect.x, rect.y } );
}

void Interface::IconsPanel::ResetIcons( const int kind )
{
    // The turn loop and the rules read this line back.
    _owner.record( "IconsPanel::ResetIcons " + std::to_string( kind ) );

    // A computer player's turn keeps the human's lists as they were.
    if ( currentKingdom().isControlAI() ) {
        return;
    }
    // The kind is a bit set, so one call can reload both columns. A reloaded column has nothing
    // selected until Select is called again.
    if ( kind & ICON_HEROES ) {
        _heroesIcons.reload();
    }
    if ( kind & ICON_CASTLES ) {
        _castleIcons.reload();
    }
}

void Interface::IconsPanel::Select( Heroes * hero )
{
    _castleIcons.Unselect();
    _heroesIcons.select( hero );
}

void Interface::IconsPanel::Select( Castle * castle )
{
    _heroesIcons.Unselect();
    _castleIcons.select( castle );
}

bool Interface::IconsPanel::IsSelected( const int kind ) const
{
    // The first matching bit decides: with both bits set, the answer is that of the hero column
    // alone.
    if ( kind & ICON_HEROES ) {
        return _heroesIcons.isSelected();
    }
    if ( kind & ICON_CASTLES ) {
        return _castleIcons.isSelected();
    }
    return false;
}

void Interface::IconsPanel::HideIcons( const int kind )
{
    const bool visible = IconsBar::IsVisible();
    if ( kind & ICON_HEROES ) {
        // The show flag changes even while the panel is off the screen, so a later redraw respects
        // it. Only the scroll bar is left alone in that case.
        _heroesIcons.SetShow( false );
        if ( visible ) {
            _heroesIcons.getScrollbar().hide();
        }
    }
    if ( kind & ICON_CASTLES ) {
        _castleIcons.SetShow( false );
        if ( visible ) {
            _castleIcons.getScrollbar().hide();
        }
    }
}

void Interface::IconsPanel::ShowIcons( const int kind )
{
    const bool visible = IconsBar::IsVisible();
    if ( kind & ICON_HEROES ) {
        _heroesIcons.SetShow( true );
        if ( visible ) {
            _heroesIcons.getScrollbar().show();
        }
    }
    if ( kind & ICON_CASTLES ) {
        _castleIcons.SetShow( true );
        if ( visible ) {
            _castleIcons.getScrollbar().show();
        }
    }
}

void Interface::IconsPanel::SetCurrentVisible()
{
    // A column with a selection is redrawn at once, without going through the owner's redraw
    // flags; one without a selection is neither scrolled nor redrawn.
    if ( _heroesIcons.isSelected() ) {
        _heroesIcons.SetCurrentVisible();
        _heroesIcons.Redraw();
    }
    if ( _castleIcons.isSelected() ) {
        _castleIcons.SetCurrentVisible();
        _castleIcons.Redraw();
    }
}

void Interface::IconsPanel::RedrawIcons( const int kind )
{
    if ( kind & ICON_HEROES ) {
        _heroesIcons.Redraw();
    }
    if ( kind & ICON_CASTLES ) {
        _castleIcons.Redraw();
    }
}

void Interface::IconsPanel::SetRedraw( const int /* kind */ ) const
{
    SetRedraw();
}

void Interface::IconsPanel::SetRedraw() const
{
    // One list's change can move the other's selection, so both are always repainted together.
    if ( IconsBar::IsVisible() ) {
        _owner.SetRedraw( REDRAW_HEROES | REDRAW_CASTLES );
    }
}

void Interface::IconsPanel::Redraw()
{
    const Settings & settings = Settings::Get();
    if ( settings.ExtGameHideInterface() ) {
        if ( !settings.ShowIcons() ) {
            return;
        }
        // Only the hidden interface makes the panel a window of its own, so its border is drawn
        // only then, and before the icons.
        BorderWindow::Redraw();
    }
    _heroesIcons.Redraw();
    _castleIcons.Redraw();
}

void Interface::IconsPanel::QueueEventProcessing()
{
    // The window is asked first, and an event it handles never reaches the lists.
    if ( Settings::Get().ShowIcons() && BorderWindow::QueueEventProcessing() ) {
        _owner.RedrawFocus();
        SetRedraw();
        return;
    }

    if ( _heroesIcons.QueueEventProcessing() ) {
        // Handling an event does not prove that a hero is selected, so the town selection is
        // cleared only when the hero column really has one.
        if ( _heroesIcons.isSelected() ) {
            _castleIcons.Unselect();
        }
        SetRedraw();
        return;
    }

    // The towns get their turn only if the hero column did not handle the event, so one event
    // cannot change both lists.
    if ( _castleIcons.QueueEventProcessing() ) {
        if ( _castleIcons.isSelected() ) {
            _heroesIcons.Unselect();
        }
        SetRedraw();
    }
}
