#include "interface_list.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "element_screen.h"
#include "icn.h"

using element_test::click;

using element_test::poll;
using norvane::Point;
using norvane::Rect;

namespace {
    struct DrawnRow
    {
        int item;
        int32_t x;
        int32_t y;
        bool current;
    };

    // Records every hook the template calls.
    class RecordingList : public Interface::ListBox<int>
    {
    public:
        using ListBox::ListBox;

        void RedrawItem( const int & item, const int32_t x, const int32_t y, const bool current ) override
        {
            rows.push_back( { item, x, y, current } );
        }

        void RedrawBackground( const Point & point ) override
        {
            ++backgrounds;
            backgroundPoint = point;
        }

        void ActionCurrentUp() override { actions.emplace_back( "up" ); }
        void ActionCurrentDn() override { actions.emplace_back( "down" ); }
        void ActionListDoubleClick( int & item ) override { actions.push_back( "double " + std::to_string( item ) ); }
        void ActionListSingleClick( int & item ) override { actions.push_back( "single " + std::to_string( item ) ); }
        void ActionListPressRight( int & item ) override { actions.push_back( "right " + std::to_string( item ) ); }

        void ActionListSingleClick( int & item, const Point & cursor, const int32_t x, const int32_t y ) override
        {
            rowCorner = { x, y };
            lastCursor = cursor;
            ListBox::ActionListSingleClick( item, cursor, x, y );
        }

        std::vector<DrawnRow> rows;
        int backgrounds{ 0 };
        Point backgroundPoint;
        std::vector<std::string> actions;
        Point rowCorner;
        Point lastCursor;
    };

    // 20 items in 8 rows of 20 pixels at (100, 100); the buttons and the track beside them.
    constexpr Rect itemsArea{ 100, 100, 200, 160 };
    constexpr Rect track{ 312, 118, 12, 124 };
    constexpr Point upButton{ 310, 100 };
    constexpr Point downButton{ 310, 244 };

    class ListBoxTest : public element_test::ElementScreen
    {
    protected:
        void SetUp() override
        {
            ElementScreen::SetUp();
            for ( int i = 0; i < 20; ++i ) {
                items.push_back( 100 + i );
            }
        }

        void configure( RecordingList & list, std::vector<int> & content, const int32_t rows = 8 )
        {
            list.SetScrollButtonUp( ICN::LISTBOX, 3, 4, upButton );
            list.SetScrollButtonDn( ICN::LISTBOX, 5, 6, downButton );
            list.setScrollBarArea( track );
            list.setScrollBarImage( norvane::AGG::GetICN( ICN::LISTBOX, 10 ) );
            list.SetAreaItems( itemsArea );
            list.SetAreaMaxItems( rows );
            list.SetListContent( content );
        }

        // One poll of the owner's loop.
        static bool step( RecordingList & list, const std::vector<SDL_Event> & events )
        {
            poll( events );
            return list.QueueEventProcessing();
        }

        // Where the slider stands for a top index of 0 to 12 on the 124-pixel track.
        static int32_t sliderY( const int32_t top ) { return track.y + top * ( track.height - 20 ) / 12; }

        std::vector<int> items;
    };
} // namespace

TEST_F( ListBoxTest, PagesByWholeScreensAndStopsAtAFullLastPage )
{
    RecordingList list( { 10, 20 } );
    configure( list, items );
    ASSERT_EQ( list.getScrollbar().maxIndex(), 12 );
    EXPECT_EQ( list.getCurrentId(), 0 );

    struct Case
    {
        int32_t keyCode;
        int32_t top;
    };
    const Case cases[] = { { SDLK_PAGEDOWN, 8 }, { SDLK_PAGEDOWN, 12 }, { SDLK_PAGEUP, 4 }, { SDLK_PAGEUP, 0 } };
    for ( const Case & c : cases ) {
        EXPECT_TRUE( step( list, kit::keyStroke( c.keyCode ) ) );
        EXPECT_EQ( list.getTopId(), c.top );
        EXPECT_EQ( list.getScrollbar().currentIndex(), c.top );
        EXPECT_EQ( list.getScrollbar().y(), sliderY( c.top ) );
        EXPECT_TRUE( list.IsNeedRedraw() );
        list.Redraw();
        EXPECT_FALSE( list.IsNeedRedraw() );
    }

    // At either end the key does nothing and the poll is not used.
    EXPECT_FALSE( step( list, kit::keyStroke( SDLK_PAGEUP ) ) );
    EXPECT_EQ( list.getTopId(), 0 );
    // The selection never moved with the pages.
    EXPECT_EQ( list.getCurrentId(), 0 );
    EXPECT_TRUE( list.actions.empty() );

    // Redraw: the background at the list's point, then the eight visible rows at their row tops.
    list.rows.clear();
    list.Redraw();
    EXPECT_EQ( list.backgroundPoint, Point( 10, 20 ) );
    ASSERT_EQ( list.rows.size(), 8U );
    for ( size_t r = 0; r < 8; ++r ) {
        EXPECT_EQ( list.rows[r].item, 100 + static_cast<int>( r ) );
        EXPECT_EQ( list.rows[r].x, 100 );
        EXPECT_EQ( list.rows[r].y, 100 + static_cast<int32_t>( r ) * 20 );
        EXPECT_EQ( list.rows[r].current, r == 0 );
    }
}

TEST_F( ListBoxTest, ArrowKeysMoveTheSelectionAndKeepItVisible )
{
    RecordingList list;
    configure( list, items );

    // Nothing selected: the down arrow selects the first row.
    list.Unselect();
    EXPECT_TRUE( step( list, kit::keyStroke( SDLK_DOWN ) ) );
    EXPECT_EQ( list.getCurrentId(), 0 );
    EXPECT_EQ( list.actions, std::vector<std::string>{ "down" } );

    // The up arrow on the first row does nothing and the poll falls through to the mouse, which is not over the list.
    list.actions.clear();
    EXPECT_FALSE( step( list, kit::keyStroke( SDLK_UP ) ) );
    EXPECT_EQ( list.getCurrentId(), 0 );
    EXPECT_TRUE( list.actions.empty() );

    // From the last visible row the list scrolls by one and the slider follows.
    list.SetCurrent( 7 );
    EXPECT_TRUE( step( list, kit::keyStroke( SDLK_DOWN ) ) );
    EXPECT_EQ( list.getCurrentId(), 8 );
    EXPECT_EQ( list.getTopId(), 1 );
    EXPECT_EQ( list.getScrollbar().currentIndex(), 1 );
    EXPECT_EQ( list.getScrollbar().y(), sliderY( 1 ) );

    // A selection above the window brings the window up to it.
    list.SetCurrent( 1 );
    EXPECT_TRUE( step( list, kit::keyStroke( SDLK_UP ) ) );
    EXPECT_EQ( list.getCurrentId(), 0 );
    EXPECT_EQ( list.getTopId(), 0 );

    // The last item stays the last.
    list.SetCurrent( 19 );
    EXPECT_FALSE( step( list, kit::keyStroke( SDLK_DOWN ) ) );
    EXPECT_EQ( list.getCurrentId(), 19 );

    // With the keyboard off, no key acts.
    list.DisableHotkeys( true );
    EXPECT_FALSE( step( list, kit::keyStroke( SDLK_UP ) ) );
    EXPECT_EQ( list.getCurrentId(), 19 );
}

TEST_F( ListBoxTest, ASecondClickOnTheSelectedRowIsADoubleClick )
{
    RecordingList list;
    configure( list, items );

    // Row 3 spans y 160 to 179; the click's row corner is the area's left edge and the row top.
    EXPECT_TRUE( step( list, click( 150, 175 ) ) );
    EXPECT_EQ( list.getCurrentId(), 3 );
    EXPECT_EQ( list.rowCorner, Point( 100, 160 ) );
    EXPECT_EQ( list.lastCursor, Point( 150, 175 ) );
    EXPECT_TRUE( step( list, click( 280, 162 ) ) );
    EXPECT_EQ( list.getCurrentId(), 3 );

    // A right press explains a row without selecting it; it is asked as long as the button is held.
    EXPECT_TRUE( step( list, { kit::mouseMotion( 120, 245 ), kit::mouseDown( SDL_BUTTON_RIGHT, 120, 245 ) } ) );
    EXPECT_TRUE( step( list, {} ) );
    EXPECT_FALSE( step( list, { kit::mouseUp( SDL_BUTTON_RIGHT, 120, 245 ) } ) );
    EXPECT_EQ( list.getCurrentId(), 3 );
    EXPECT_EQ( list.actions, ( std::vector<std::string>{ "single 103", "double 103", "right 107", "right 107" } ) );

    // A click that began outside the rows is no click on them.
    EXPECT_FALSE( step( list, { kit::mouseDown( SDL_BUTTON_LEFT, 50, 50 ), kit::mouseUp( SDL_BUTTON_LEFT, 150, 120 ) } ) );
    EXPECT_EQ( list.getCurrentId(), 3 );
    EXPECT_FALSE( list.IsNeedRedraw() );

    // GetFromPosition agrees with the rows, and nothing lies outside them.
    ASSERT_NE( list.GetFromPosition( { 100, 259 } ), nullptr );
    EXPECT_EQ( *list.GetFromPosition( { 100, 259 } ), 107 );
    EXPECT_EQ( list.GetFromPosition( { 100, 260 } ), nullptr );
    EXPECT_EQ( list.GetFromPosition( { 99, 150 } ), nullptr );
}

TEST_F( ListBoxTest, AClickBelowTheLastItemSelectsNothing )
{
    // Five items in eight rows: rows 5 to 7 are empty.
    std::vector<int> few{ 1, 2, 3, 4, 5 };
    RecordingList list;
    configure( list, few );
    EXPECT_EQ( list.getScrollbar().maxIndex(), 0 );

    EXPECT_FALSE( step( list, click( 150, 215 ) ) );
    EXPECT_EQ( list.getCurrentId(), 0 );
    EXPECT_FALSE( list.IsNeedRedraw() );
    EXPECT_TRUE( list.actions.empty() );
    EXPECT_EQ( list.GetFromPosition( { 150, 215 } ), nullptr );

    // Dragging on the track of a list that fits does nothing either.
    EXPECT_FALSE( step( list, { kit::mouseMotion( 318, 200 ), kit::mouseDown( SDL_BUTTON_LEFT, 318, 200 ) } ) );
    EXPECT_EQ( list.getTopId(), 0 );
}

TEST_F( ListBoxTest, AnAreaWithoutHeightTakesNoMouseInput )
{
    RecordingList list;
    configure( list, items );
    list.SetAreaItems( { 100, 100, 200, 0 } );

    EXPECT_EQ( list.GetFromPosition( { 150, 100 } ), nullptr );
    EXPECT_FALSE( step( list, click( 150, 100 ) ) );
    EXPECT_EQ( list.getCurrentId(), 0 );
    EXPECT_TRUE( list.actions.empty() );

    // Without rows the list is not valid: nothing is drawn and no event is taken.
    list.SetAreaItems( itemsArea );
    list.SetAreaMaxItems( 0 );
    EXPECT_EQ( list.GetFromPosition( { 150, 150 } ), nullptr );
    EXPECT_FALSE( step( list, click( 150, 150 ) ) );
    EXPECT_FALSE( step( list, kit::keyStroke( SDLK_DOWN ) ) );
    list.rows.clear();
    list.Redraw();
    EXPECT_TRUE( list.rows.empty() );
}

TEST_F( ListBoxTest, AnEmptyListDrawsItsFrameButNoRow )
{
    std::vector<int> empty;
    RecordingList list;
    configure( list, empty );
    EXPECT_EQ( list.getCurrentId(), -1 );
    EXPECT_EQ( list.getTopId(), -1 );
    EXPECT_FALSE( list.isSelected() );

    list.Redraw();
    EXPECT_EQ( list.backgrounds, 1 );
    EXPECT_TRUE( list.rows.empty() );
    // Both buttons are on the display.
    EXPECT_EQ( widget_test::pixel( display(), upButton.x + 1, upButton.y + 1 ), 176 );
    EXPECT_EQ( widget_test::pixel( display(), downButton.x + 1, downButton.y + 1 ), 176 );

    for ( const std::vector<SDL_Event> & events :
          { click( 150, 150 ), kit::keyStroke( SDLK_DOWN ), kit::keyStroke( SDLK_PAGEDOWN ), click( 315, 105 ) } ) {
        EXPECT_FALSE( step( list, events ) );
    }
    EXPECT_EQ( list.getCurrentId(), -1 );
    EXPECT_EQ( list.getTopId(), -1 );

    list.SetCurrentVisible();
    EXPECT_EQ( list.getTopId(), -1 );
    EXPECT_EQ( list.getScrollbar().maxIndex(), 0 );
}

TEST_F( ListBoxTest, ButtonsAndTheWheelScrollByOneRow )
{
    RecordingList list;
    configure( list, items );

    EXPECT_TRUE( step( list, click( downButton.x + 8, downButton.y + 8 ) ) );
    EXPECT_EQ( list.getTopId(), 1 );
    EXPECT_TRUE( step( list, { kit::mouseMotion( 150, 150 ), kit::mouseWheel( 0, -1 ) } ) );
    EXPECT_EQ( list.getTopId(), 2 );
    EXPECT_TRUE( step( list, { kit::mouseMotion( 318, 200 ), kit::mouseWheel( 0, -1 ) } ) );
    EXPECT_EQ( list.getTopId(), 3 );
    EXPECT_EQ( list.getScrollbar().currentIndex(), 3 );
    EXPECT_TRUE( step( list, { kit::mouseMotion( 318, 200 ), kit::mouseWheel( 0, 1 ) } ) );
    EXPECT_TRUE( step( list, click( upButton.x + 8, upButton.y + 8 ) ) );
    EXPECT_EQ( list.getTopId(), 1 );
    EXPECT_EQ( list.getScrollbar().y(), sliderY( 1 ) );

    // The wheel elsewhere scrolls nothing.
    EXPECT_FALSE( step( list, { kit::mouseMotion( 20, 20 ), kit::mouseWheel( 0, -1 ) } ) );
    EXPECT_EQ( list.getTopId(), 1 );
    // The selection stays where it was.
    EXPECT_EQ( list.getCurrentId(), 0 );
}

TEST_F( ListBoxTest, AHeldButtonRepeatsAfterHalfASecondThenEveryTenth )
{
    uint64_t now = 0;
    RecordingList list( {}, [&now]() { return now; } );
    configure( list, items );

    const Point inside{ downButton.x + 8, downButton.y + 8 };
    EXPECT_FALSE( step( list, { kit::mouseMotion( inside.x, inside.y ), kit::mouseDown( SDL_BUTTON_LEFT, inside.x, inside.y ) } ) );
    EXPECT_TRUE( list.GetScrollButtonDn().isPressed() );
    EXPECT_EQ( list.getTopId(), 0 );

    now = 499;
    EXPECT_FALSE( step( list, {} ) );
    EXPECT_EQ( list.getTopId(), 0 );
    now = 500;
    EXPECT_TRUE( step( list, {} ) );
    EXPECT_EQ( list.getTopId(), 1 );
    now = 599;
    EXPECT_FALSE( step( list, {} ) );
    now = 600;
    EXPECT_TRUE( step( list, {} ) );
    EXPECT_EQ( list.getTopId(), 2 );

    // Until the last page, and no further.
    for ( int i = 0; i < 20; ++i ) {
        now += 100;
        step( list, {} );
    }
    EXPECT_EQ( list.getTopId(), 12 );

    // Released, the button stops repeating.
    step( list, { kit::mouseUp( SDL_BUTTON_LEFT, 0, 0 ) } );
    EXPECT_FALSE( list.GetScrollButtonDn().isPressed() );
    list.SetCurrent( 0 );
    list.SetCurrentVisible();
    EXPECT_EQ( list.getTopId(), 0 );
    now += 1000;
    EXPECT_FALSE( step( list, {} ) );
    EXPECT_EQ( list.getTopId(), 0 );
}

TEST_F( ListBoxTest, DraggingPastTheTrackEndStopsAtTheLastPageAndSnapsOnRelease )
{
    RecordingList list;
    configure( list, items );

    // Pressed on the track and dragged far below it.
    EXPECT_TRUE( step( list, { kit::mouseMotion( 318, 130 ), kit::mouseDown( SDL_BUTTON_LEFT, 318, 130 ) } ) );
    EXPECT_TRUE( step( list, { kit::mouseMotion( 318, 470 ) } ) );
    EXPECT_EQ( list.getTopId(), 12 );
    EXPECT_EQ( list.getScrollbar().y(), track.y + track.height - 20 );

    // Dragged back to a place between two indices: released, the slider snaps onto its index's own place.
    EXPECT_TRUE( step( list, { kit::mouseMotion( 318, 175 ) } ) );
    const int32_t top = list.getTopId();
    EXPECT_GT( top, 0 );
    EXPECT_LT( top, 12 );
    const int32_t draggedY = list.getScrollbar().y();
    const bool snaps = draggedY != sliderY( top );
    EXPECT_EQ( step( list, { kit::mouseUp( SDL_BUTTON_LEFT, 318, 175 ) } ), snaps );
    EXPECT_EQ( list.getScrollbar().y(), sliderY( top ) );
    EXPECT_EQ( list.getTopId(), top );

    // The next poll has no drag to end.
    EXPECT_FALSE( step( list, { kit::mouseMotion( 20, 20 ) } ) );
}

TEST_F( ListBoxTest, ASliderDraggedOffItsPlaceSnapsBackWhenReleased )
{
    RecordingList list;
    configure( list, items );
    // With 12 indices on 104 free pixels most positions lie between two indices: find one.
    int32_t mouseY = track.y + 10;
    for ( ; mouseY < track.y + track.height - 10; ++mouseY ) {
        step( list, { kit::mouseMotion( 318, mouseY ), kit::mouseDown( SDL_BUTTON_LEFT, 318, mouseY ) } );
        if ( list.getScrollbar().y() != sliderY( list.getTopId() ) ) {
            break;
        }
    }
    ASSERT_NE( list.getScrollbar().y(), sliderY( list.getTopId() ) );
    EXPECT_TRUE( step( list, { kit::mouseUp( SDL_BUTTON_LEFT, 318, mouseY ) } ) );
    EXPECT_EQ( list.getScrollbar().y(), sliderY( list.getTopId() ) );
    EXPECT_TRUE( list.IsNeedRedraw() );
}

TEST_F( ListBoxTest, ContentChangedBehindTheListIsBroughtBackIntoRange )
{
    RecordingList list;
    configure( list, items );
    list.SetCurrent( 15 );
    list.SetCurrentVisible();
    EXPECT_EQ( list.getTopId(), 8 );

    items.resize( 6 );
    list.rows.clear();
    list.Redraw();
    EXPECT_EQ( list.getCurrentId(), -1 );
    EXPECT_EQ( list.getTopId(), 0 );
    EXPECT_EQ( list.rows.size(), 6U );

    // Setting the rows shows the content from its start with nothing selected.
    list.SetAreaMaxItems( 4 );
    EXPECT_EQ( list.getCurrentId(), -1 );
    EXPECT_EQ( list.getTopId(), 0 );
    EXPECT_EQ( list.getScrollbar().maxIndex(), 2 );
}
