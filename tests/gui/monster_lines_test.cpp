#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "army.h"
#include "bar_screen.h"

using widget_test::pixel;

namespace {
    class MonsterLinesTest : public bar_test::BarScreen
    {
    protected:
        void SetUp() override
        {
            BarScreen::SetUp();
            display().fill( 0 );
        }

        void fill( const std::vector<uint32_t> & counts )
        {
            for ( size_t i = 0; i < _army.Size(); ++i ) {
                _army.GetTroop( i )->Reset();
                if ( i < counts.size() && counts[i] > 0 ) {
                    _army.GetTroop( i )->Set( Monster( Monster::PEASANT + static_cast<int>( i ) ), counts[i] );
                }
            }
        }

        // Whether a picture stands on the wide layout's base line at the pen: the small pictures sit 2 pixels higher
        // than the line and reach 1 pixel right of the pen's centre.
        bool pictureAt( const int32_t pen, const int32_t rowY ) const { return pixel( display(), pen + 1, rowY + 24 ) != 0; }

        // The columns with anything drawn on the picture line of a row.
        std::vector<int32_t> drawnColumns( const int32_t rowY ) const
        {
            std::vector<int32_t> columns;
            for ( int32_t x = 0; x < display().width(); ++x ) {
                if ( pixel( display(), x, rowY + 24 ) != 0 ) {
                    columns.push_back( x );
                }
            }
            return columns;
        }

        Army _army;
    };
} // namespace

TEST_F( MonsterLinesTest, NothingDrawnWithoutStacksOrPastTheLastOne )
{
    fill( {} );
    Army::DrawMonsterLines( _army, 0, 100, 240, 3, false, true );
    _army.getTroops().DrawMons32Line( 0, 100, 240, 0, 0, 3, false, true );
    fill( { 5, 0, 7 } );
    _army.getTroops().DrawMons32Line( 0, 100, 240, 2, 0, 3, false, true );
    _army.getTroops().DrawMons32Line( 0, 100, 240, 5, 1, 3, true, false );
    EXPECT_TRUE( drawnColumns( 100 ).empty() );
    for ( int32_t y = 0; y < display().height(); y += 7 ) {
        for ( int32_t x = 0; x < display().width(); x += 5 ) {
            ASSERT_EQ( pixel( display(), x, y ), 0 ) << x << ", " << y;
        }
    }
}

TEST_F( MonsterLinesTest, TwoStacksShareTheMiddleTwoThirds )
{
    // Width 240 at x 0: chunks of 80 from x 40, the row 26 pixels down.
    fill( { 5, 0, 7 } );
    Army::DrawMonsterLines( _army, 0, 100, 240, 3, false, true );
    EXPECT_TRUE( pictureAt( 80, 126 ) );
    EXPECT_TRUE( pictureAt( 160, 126 ) );
    const std::vector<int32_t> columns = drawnColumns( 126 );
    ASSERT_FALSE( columns.empty() );
    EXPECT_GT( columns.front(), 40 );
    EXPECT_LT( columns.back(), 200 );

    // One stack alone takes a chunk of 160, centred on 120.
    display().fill( 0 );
    fill( { 0, 0, 0, 9 } );
    Army::DrawMonsterLines( _army, 0, 100, 240, 3, false, true );
    EXPECT_TRUE( pictureAt( 120, 126 ) );
}

TEST_F( MonsterLinesTest, FiveStacksMakeTwoThenThreeAndFourStacksTwoAndTwo )
{
    fill( { 1, 2, 3, 4, 5 } );
    Army::DrawMonsterLines( _army, 0, 100, 240, 3, false, true );
    EXPECT_TRUE( pictureAt( 80, 100 ) );
    EXPECT_TRUE( pictureAt( 160, 100 ) );
    // The second row: three chunks of 80 over the full width, 50 pixels lower.
    for ( const int32_t pen : { 40, 120, 200 } ) {
        EXPECT_TRUE( pictureAt( pen, 150 ) ) << pen;
    }

    // Four stacks: the second row spans the middle two thirds like the first.
    display().fill( 0 );
    fill( { 1, 2, 3, 4 } );
    Army::DrawMonsterLines( _army, 0, 100, 240, 3, false, true );
    for ( const int32_t pen : { 80, 160 } ) {
        EXPECT_TRUE( pictureAt( pen, 150 ) ) << pen;
    }
    EXPECT_FALSE( pictureAt( 40, 150 ) );
    const std::vector<int32_t> columns = drawnColumns( 150 );
    ASSERT_FALSE( columns.empty() );
    EXPECT_GT( columns.front(), 40 );
}
