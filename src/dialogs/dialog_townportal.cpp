/*
 * Runs a modal window listing towns by map index and returns the index the player settles on, or
 * -1. The list box draws the rows and the window's background, looking up the castle behind an
 * index each time it needs one, while the function below it owns the window, the buttons and the
 * event loop. The two share one result variable: the list holds a reference to it and writes OK on
 * a double click, and the loop runs until it is no longer zero. Set-up order matters, because the
 * buttons capture what is already on the display.
 */
#include "dialog_townportal.h"

#include <cstdint>
#include <vector>

#include "agg_image.h"
#include "castle.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_game.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "icn_derived.h"
#include "image.h"
#include "interface_icons.h"
#include "interface_list.h"
#include "localevent.h"
#include "maps.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_scrollbar.h"
#include "ui_text.h"
#include "ui_window.h"
#include "world.h"

namespace {
    constexpr int32_t windowWidth = 290;
    constexpr int32_t windowHeight = 252;
    // Five rows of 32 pixels make the 160-pixel height that SetAreaItems receives as a plain
    // number, and the scroll bar offsets are plain numbers too, so a change here has to be carried
    // through to them.
    constexpr int32_t visibleRows = 5;
    constexpr int32_t rowHeight = 32;

    // The program's own OK and CANCEL button sheets of the good and of the evil interface,
    // sprite 0 released and 1 pressed.
    constexpr int okButtonSheetGood = 891;
    constexpr int cancelButtonSheetGood = 892;
    constexpr int okButtonSheetEvil = 894;
    constexpr int cancelButtonSheetEvil = 895;
    // Where the buttons' drop shadow falls.
    constexpr norvane::Point buttonShadowOffset{ -4, 6 };

    // Each item is only a map index, so the list stores no castle pointers. The art sheets are
    // picked once in the constructor and stay the same for as long as the window is open.
    class CastleIndexListBox : public Interface::ListBox<int32_t>
    {
    public:
        CastleIndexListBox( const norvane::Point & topLeft, int & result )
            : Interface::ListBox<int32_t>( topLeft ), _result( result ),
              _rowFrameSheet( Settings::Get().ExtGameEvilInterface() ? ICN::ADVBORDE : ICN::ADVBORD ),
              _listSheet( Settings::Get().ExtGameEvilInterface() ? static_cast<int>( norvane::AGG::EVIL_LISTBOX )
                                                                 : static_cast<int>( ICN::LISTBOX ) )
        {}

        void RedrawItem( const int32_t & index, const int32_t x, const int32_t y, const bool current ) override
        {
            // An index with no castle leaves its row blank, but the row stays in the list and can
            // still be chosen.
            const Castle * castle = world.getCastleEntrance( Maps::GetPoint( index ) );
            if ( castle == nullptr ) {
                return;
            }
            norvane::Display & display = norvane::Display::instance();
            const norvane::Sprite & frame = norvane::AGG::GetICN( _rowFrameSheet, 0 );
            norvane::Blit( frame, 481, 177, display, x, y, 54, 30 );
            Interface::RedrawCastleIcon( *castle, x + 4, y + 4 );

            Text name( castle->GetName(), current ? LegacyFont::YELLOW_NORMAL : LegacyFont::NORMAL );
            // Centres the name on the 30-pixel frame piece: a text 13 pixels high starts (31 - 13)
            // / 2 = 9 pixels below the row's top.
            name.Blit( x + 60, y + ( 31 - name.h() ) / 2, 196, display );
        }

        void RedrawBackground( const norvane::Point & topLeft ) override
        {
            norvane::Display & display = norvane::Display::instance();

            Text title( Translation::gettext( "Town Portal" ), LegacyFont::YELLOW_NORMAL );
            // 145 is half of windowWidth, so a title 80 pixels wide starts at 105. The prompt is
            // centred the same way.
            title.Blit( topLeft.x + 145 - title.w() / 2, topLeft.y + 5, display );
            Text prompt( Translation::gettext( "Select town to port to." ), LegacyFont::NORMAL );
            prompt.Blit( topLeft.x + 145 - prompt.w() / 2, topLeft.y + 25, display );

            // The list frame spans the rows plus 6 pixels; its middle piece is repeated.
            const int32_t frameBottom = topLeft.y + 45 + visibleRows * rowHeight + 6;
            // With five rows the bottom edge is 45 + 160 + 6 = 211 pixels below the window's top.
            drawColumn( 0, 1, 2, topLeft.x + 7, topLeft.y + 45, frameBottom, display );

            // The scroll track between the two scroll buttons.
            const int32_t upHeight = norvane::AGG::GetICN( _listSheet, 3 ).height();
            // The track starts right under the up button, hence the height of sprite 3, and ends
            // at 190, where SelectTownPortal puts the down button.
            drawColumn( 7, 8, 9, topLeft.x + 262, topLeft.y + 45 + upHeight, topLeft.y + 190, display );
        }

        void ActionCurrentUp() override {}
        void ActionCurrentDn() override {}
        // Only records the choice; the event loop sees the changed result at its next test and
        // ends.
        void ActionListDoubleClick( int32_t & /* index */ ) override { _result = Dialog::OK; }
        void ActionListSingleClick( int32_t & /* index */ ) override {}
        void ActionListPressRight( int32_t & index ) override
        {
            const Castle * castle = world.getCastleEntrance( Maps::GetPoint( index ) );
            if ( castle != nullptr ) {
                const norvane::Display & display = norvane::Display::instance();
                Dialog::QuickInfo( *castle, { 0, 0, display.width(), display.height() }, {} );
            }
        }

    private:
        // A column of a top sprite, a repeated middle sprite and a bottom sprite from y to bottom.
        void drawColumn( const uint32_t top, const uint32_t middle, const uint32_t bottom, const int32_t x, const int32_t y,
                         const int32_t bottomY, norvane::Image & display ) const
        {
            const norvane::Sprite & topSprite = norvane::AGG::GetICN( _listSheet, top );
            const norvane::Sprite & middleSprite = norvane::AGG::GetICN( _listSheet, middle );
            const norvane::Sprite & bottomSprite = norvane::AGG::GetICN( _listSheet, bottom );
            norvane::Blit( topSprite, display, x, y );
            const int32_t middleEnd = bottomY - bottomSprite.height();
            // A middle piece without height would never advance.
            if ( middleSprite.height() > 0 ) {
                // The last middle piece may run past middleEnd, so the bottom sprite is drawn
                // afterwards, over the excess. For a column from 0 to 100 with sprites 15, 20 and
                // 30 high, middleEnd is 70, the pieces start at 15, 35 and 55, and the bottom
                // sprite covers the last 5 pixels.
                for ( int32_t rowY = y + topSprite.height(); rowY < middleEnd; rowY += middleSprite.height() ) {
                    norvane::Blit( middleSprite, display, x, rowY );
                }
            }
            norvane::Blit( bottomSprite, display, x, middleEnd );
        }

        // Refers to a local variable of SelectTownPortal, which must outlive the list.
        int & _result;
        const int _rowFrameSheet;
        const int _listSheet;
    };
} // namespace

int32_t Dialog::SelectTownPortal( std::vector<int32_t> & townIndexes )
{
    // Declared first, so it is destroyed last, after the buttons, the list and the window frame.
    const CursorRestorer cursorRestorer( true, 0x1000 );
    norvane::Display & display = norvane::Display::instance();
    const norvane::StandardWindow frame( windowWidth, windowHeight, display );
    const norvane::Rect & area = frame.activeArea();

    int result = Dialog::ZERO;
    CastleIndexListBox list( { area.x, area.y }, result );
    list.SetScrollButtonUp( ICN::LISTBOX, 3, 4, { area.x + 262, area.y + 45 } );
    list.SetScrollButtonDn( ICN::LISTBOX, 5, 6, { area.x + 262, area.y + 190 } );
    // The track covers 68 to 187, which leaves 3 pixels before the down button at 190.
    const norvane::Rect track{ area.x + 266, area.y + 68, 14, 119 };
    list.setScrollBarArea( track );
    list.setScrollBarImage( norvane::generateScrollbarSlider( norvane::AGG::GetICN( ICN::LISTBOX, 10 ), false, track.height, visibleRows,
                                                              static_cast<int32_t>( townIndexes.size() ), { 0, 0, track.width, 4 },
                                                              { 0, 4, track.width, 8 } ) );
    list.SetAreaItems( { area.x + 11, area.y + 49, 250, 160 } );
    list.SetAreaMaxItems( visibleRows );
    list.SetListContent( townIndexes );
    // Nothing is chosen until the player clicks a row.
    list.Unselect();
    list.Redraw();

    // The buttons carry their shadow and the piece of the window under it, so they are made
    // once the window and the list stand on the display.
    const bool evil = Settings::Get().ExtGameEvilInterface();
    const int okSheet = evil ? okButtonSheetEvil : okButtonSheetGood;
    const int cancelSheet = evil ? cancelButtonSheetEvil : cancelButtonSheetGood;
    const norvane::Sprite & okSprite = norvane::AGG::GetICN( okSheet, 0 );
    const norvane::Sprite & cancelSprite = norvane::AGG::GetICN( cancelSheet, 0 );
    // Both buttons are placed from the bottom edge by their released sprite's height: in an area
    // 252 pixels high, a sprite of 25 starts at 217, below the list frame's end at 211.
    norvane::ButtonSprite buttonOk = norvane::makeButtonWithShadow( area.x + 10, area.y + area.height - 10 - okSprite.height(), okSprite,
                                                                    norvane::AGG::GetICN( okSheet, 1 ), display, buttonShadowOffset );
    norvane::ButtonSprite buttonCancel =
        norvane::makeButtonWithShadow( area.x + area.width - 10 - cancelSprite.width(), area.y + area.height - 10 - cancelSprite.height(),
                                       cancelSprite, norvane::AGG::GetICN( cancelSheet, 1 ), display, buttonShadowOffset );
    buttonOk.draw( display );
    buttonCancel.draw( display );
    display.render();

    LocalEvent & le = LocalEvent::Get();
    // The result is tested first, so after a double click no further events are awaited.
    while ( result == Dialog::ZERO && le.HandleEvents( true, false ) ) {
        le.MousePressLeft( buttonOk.area() ) ? buttonOk.drawOnPress( display ) : buttonOk.drawOnRelease( display );
        le.MousePressLeft( buttonCancel.area() ) ? buttonCancel.drawOnPress( display ) : buttonCancel.drawOnRelease( display );

        if ( le.MouseClickLeft( buttonOk.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
            result = Dialog::OK;
            break;
        }
        if ( le.MouseClickLeft( buttonCancel.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ) {
            result = Dialog::CANCEL;
            break;
        }

        // Reached only when neither button nor hotkey ended the loop, so an input that closes the
        // window is not also handed to the list.
        list.QueueEventProcessing();
        if ( list.IsNeedRedraw() ) {
            list.Redraw();
            buttonOk.draw( display );
            buttonCancel.draw( display );
            display.render();
        }
    }

    // OK alone is not enough, since the button and its hotkey work with no row selected. A loop
    // ended by HandleEvents leaves the result at zero and also gives -1.
    if ( result != Dialog::OK || !list.isSelected() ) {
        return -1;
    }
    return list.GetCurrent();
}
