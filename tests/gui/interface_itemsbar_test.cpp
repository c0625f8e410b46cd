/*
 * Checks how an action bar lays out its cells, finds the one under the pointer and keeps its
 * selection, alone and paired with a second bar. Each test puts a click or drag into the shared
 * LocalEvent state, then calls QueueEventProcessing, which turns that state into calls of the
 * bar's hooks. A recording bar notes those calls and gives the answers the test has set, so both
 * the choice of hook and the effect of its answer can be checked. The input has to be set before
 * the bar processes it, and records are cleared where a test reuses a bar.
 */
#include "interface_itemsbar.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bar_screen.h"

using norvane::Point;
using norvane::Rect;

namespace {
    // A bar of numbered cells whose hooks record what they were called with and answer what the test sets.
    class RecordingBar : public Interface::ItemsActionBar<int>
    {
    public:
        using ItemsActionBar<int>::RedrawItem;
        using ItemsActionBar<int>::ActionBarCursor;
        using ItemsActionBar<int>::ActionBarLeftMouseSingleClick;
        using ItemsActionBar<int>::ActionBarLeftMouseRelease;

        void RedrawBackground( const Rect & cell, norvane::Image & /* dst */ ) override { backgrounds.push_back( cell ); }

        void RedrawItem( int & item, const Rect & /* cell */, const bool selected, norvane::Image & /* dst */ ) override
        {
            // A selected item is recorded with its sign turned, so 7 becomes -7. This needs items
            // above zero, as 0 would look the same either way.
            drawn.push_back( selected ? -item : item );
        }

        // Hovering is declined and not recorded, so the call list holds clicks and releases only.
        bool ActionBarCursor( int & /* item */, int & /* other */ ) override { return false; }

        bool ActionBarLeftMouseSingleClick( int & item ) override
        {
            calls.push_back( "click " + std::to_string( item ) );
            // The answer decides the selection: true keeps the clicked item selected, false clears
            // it.
            return clickAnswer;
        }

        bool ActionBarLeftMouseSingleClick( int & item, int & other ) override
        {
            // The first number is the item clicked in this bar, the second the one selected in the
            // other bar.
            calls.push_back( "click " + std::to_string( item ) + " with " + std::to_string( other ) );
            return clickAnswer;
        }

        bool ActionBarLeftMouseDoubleClick( int & item ) override
        {
            calls.push_back( "double " + std::to_string( item ) );
            return true;
        }

        bool ActionBarLeftMouseRelease( int & item, int & other ) override
        {
            // The first number is the item under the release, the second the item where the press
            // began.
            calls.push_back( "release " + std::to_string( item ) + " from " + std::to_string( other ) );
            return releaseAnswer;
        }

        Point cellAt( const size_t index ) const
        {
            const Rect & area = GetArea();
            // The index counts from 0 along the first row. The 6 repeats the spacing set in
            // layOut, and the 5 steps inside the cell: index 2 gives x = 20 + 2 * 86 + 5 = 197.
            return { area.x + static_cast<int32_t>( index ) * ( GetItemSize().width + 6 ) + 5, area.y + 5 };
        }

        std::vector<Rect> backgrounds;
        std::vector<int> drawn;
        std::vector<std::string> calls;
        bool clickAnswer{ true };
        bool releaseAnswer{ false };
    };

    class ItemsBarTest : public bar_test::BarScreen
    {
    protected:
        // Five cells of 80 x 90, 6 apart, at (20, 30).
        static void layOut( RecordingBar & bar, std::vector<int> & items )
        {
            bar.SetItemSize( 80, 90 );
            bar.SetGrid( 5, 1 );
            bar.SetHorizontalSpace( 6 );
            bar.SetPos( 20, 30 );
            bar.SetContent( items );
        }
    };
} // namespace

TEST_F( ItemsBarTest, AreaFollowsGridSpacesAndCellSize )
{
    RecordingBar bar;
    bar.SetItemSize( 80, 90 );
    bar.SetGrid( 5, 1 );
    bar.SetHorizontalSpace( 6 );
    // Spaces lie only between cells: 5 * 80 + 4 * 6 = 424.
    EXPECT_EQ( bar.GetArea().width, 424 );
    EXPECT_EQ( bar.GetArea().height, 90 );

    // An empty grid must give 0 and not the -6 that one space fewer than no cells would come to.
    bar.SetGrid( 0, 0 );
    EXPECT_EQ( bar.GetArea().width, 0 );
    EXPECT_EQ( bar.GetArea().height, 0 );

    bar.SetGrid( 2, 3 );
    bar.SetVerticalSpace( 4 );
    // The horizontal space set earlier still holds: 2 * 80 + 6 = 166 wide, and 3 * 90 + 2 * 4 =
    // 278 high.
    EXPECT_EQ( bar.GetArea().width, 166 );
    EXPECT_EQ( bar.GetArea().height, 278 );
}

TEST_F( ItemsBarTest, PointsFindCellsByTheirLeftEdgeNotTheRightOrTheGap )
{
    RecordingBar bar;
    std::vector<int> items{ 1, 2, 3, 4, 5 };
    layOut( bar, items );

    struct Case
    {
        int32_t x;
        const char * expected;
    };
    // Cell 1 spans x 20 to 99; the gap 100 to 105; cell 2 starts at 106.
    const Case cases[] = { { 20, "click 1" },  { 99, "click 1" },  { 100, nullptr }, { 105, nullptr },
                           { 106, "click 2" }, { 443, "click 5" }, { 444, nullptr } };
    for ( const Case & c : cases ) {
        bar.calls.clear();
        // Without this the click at 99 would land on the cell already selected at 20 and be
        // reported as a double click.
        bar.ClearSelection();
        bar_test::click( { c.x, 60 } );
        const bool taken = bar.QueueEventProcessing();
        if ( c.expected == nullptr ) {
            EXPECT_FALSE( taken ) << c.x;
            EXPECT_TRUE( bar.calls.empty() ) << c.x;
        }
        else {
            EXPECT_TRUE( taken ) << c.x;
            // Fatal, because front() on an empty list is undefined.
            ASSERT_EQ( bar.calls.size(), 1U ) << c.x;
            EXPECT_EQ( bar.calls.front(), c.expected ) << c.x;
        }
    }

    // Below the row (y = 30 + 90) there is no cell.
    bar.calls.clear();
    // x = 30 lies in the first cell's column, so only the height can rule the point out.
    bar_test::click( { 30, 120 } );
    EXPECT_FALSE( bar.QueueEventProcessing() );
    EXPECT_TRUE( bar.calls.empty() );
}

TEST_F( ItemsBarTest, ClickingTheSelectedItemIsTheDoubleClick )
{
    RecordingBar bar;
    std::vector<int> items{ 1, 2, 3, 4, 5 };
    layOut( bar, items );

    bar_test::click( bar.cellAt( 2 ) );
    EXPECT_TRUE( bar.QueueEventProcessing() );
    // Fatal, so that the pointer below is not followed when nothing is selected.
    ASSERT_TRUE( bar.isSelected() );
    EXPECT_EQ( *bar.GetSelectedItem(), 3 );

    // No timing is involved: a second click on the selected item is enough to reach the double
    // click hook.
    bar_test::click( bar.cellAt( 2 ) );
    EXPECT_TRUE( bar.QueueEventProcessing() );
    EXPECT_EQ( bar.calls, ( std::vector<std::string>{ "click 3", "double 3" } ) );

    // A declined click clears the selection.
    bar.clickAnswer = false;
    bar_test::click( bar.cellAt( 0 ) );
    // The click counts as taken although the hook answered false; the answer affects only the
    // selection.
    EXPECT_TRUE( bar.QueueEventProcessing() );
    EXPECT_FALSE( bar.isSelected() );
}

TEST_F( ItemsBarTest, TrailingCellsShowOnlyTheirBackgroundAndTakeNoEvents )
{
    RecordingBar bar;
    std::vector<int> items{ 7, 8 };
    layOut( bar, items );

    // Selects item 7, so that the redraw has one selected and one plain item to tell apart.
    bar_test::click( bar.cellAt( 0 ) );
    bar.QueueEventProcessing();

    bar.Redraw( display() );
    EXPECT_EQ( bar.backgrounds.size(), 5U );
    // The fourth cell has no item but still gets its background, at x = 20 + 3 * 86 = 278.
    EXPECT_EQ( bar.backgrounds[3], Rect( 278, 30, 80, 90 ) );
    // The selected item is drawn as selected.
    EXPECT_EQ( bar.drawn, ( std::vector<int>{ -7, 8 } ) );

    bar.calls.clear();
    bar_test::click( bar.cellAt( 3 ) );
    EXPECT_FALSE( bar.QueueEventProcessing() );
    EXPECT_TRUE( bar.calls.empty() );

    // The last click is still in the event state, so this also shows that a bar without items
    // ignores pending input.
    std::vector<int> none;
    bar.SetContent( none );
    EXPECT_TRUE( bar.isEmpty() );
    EXPECT_FALSE( bar.QueueEventProcessing() );
}

TEST_F( ItemsBarTest, ReleaseOverTheSecondBarIsTakenEvenWhenItsHookDeclines )
{
    RecordingBar first;
    RecordingBar second;
    std::vector<int> firstItems{ 1, 2, 3, 4, 5 };
    std::vector<int> secondItems{ 11, 12, 13, 14, 15 };
    layOut( first, firstItems );
    layOut( second, secondItems );
    // Moves the second bar clear of the first, which covers y 30 to 119, so that no point lies in
    // both.
    second.SetPos( 20, 200 );

    // The press is on item 2 of the first bar and the release on item 14 of the second. The bar
    // under the release does the processing and is handed the bar where the press began.
    bar_test::drag( first.cellAt( 1 ), second.cellAt( 3 ) );
    second.releaseAnswer = false;
    EXPECT_TRUE( second.QueueEventProcessing( first ) );
    EXPECT_EQ( second.calls, ( std::vector<std::string>{ "release 14 from 2" } ) );
    // A declined release keeps the press.
    EXPECT_EQ( LocalEvent::Get().GetMousePressLeft(), first.cellAt( 1 ) );

    second.calls.clear();
    second.releaseAnswer = true;
    bar_test::drag( first.cellAt( 1 ), second.cellAt( 3 ) );
    EXPECT_TRUE( second.QueueEventProcessing( first ) );
    // An accepted release resets the press position to (-1, -1), so the same drag is not acted on
    // again.
    EXPECT_EQ( LocalEvent::Get().GetMousePressLeft(), Point( -1, -1 ) );
}

TEST_F( ItemsBarTest, ClickWithASelectionInTheOtherBarClearsIt )
{
    RecordingBar first;
    RecordingBar second;
    std::vector<int> firstItems{ 1, 2, 3, 4, 5 };
    std::vector<int> secondItems{ 11, 12, 13, 14, 15 };
    layOut( first, firstItems );
    layOut( second, secondItems );
    second.SetPos( 20, 200 );

    bar_test::click( first.cellAt( 4 ) );
    // Nothing is selected in the second bar, so this is an ordinary click that selects item 5.
    EXPECT_TRUE( first.QueueEventProcessing( second ) );
    ASSERT_TRUE( first.isSelected() );

    second.clickAnswer = false;
    bar_test::click( second.cellAt( 0 ) );
    EXPECT_TRUE( second.QueueEventProcessing( first ) );
    EXPECT_EQ( second.calls, ( std::vector<std::string>{ "click 11 with 5" } ) );
    // The declined click leaves neither bar with a selection: the other bar's item 5 is let go and
    // item 11 is not kept.
    EXPECT_FALSE( first.isSelected() );
    EXPECT_FALSE( second.isSelected() );
}
