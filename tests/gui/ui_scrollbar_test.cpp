#include "ui_scrollbar.h"

#include <vector>

#include <gtest/gtest.h>

#include "kit_generated_icn.h"
#include "kit_image.h"
#include "widget_screen.h"

using norvane::Image;
using norvane::Point;
using norvane::Rect;
using norvane::Scrollbar;

namespace {
    class ScrollbarTest : public widget_test::WidgetScreen
    {
    protected:
        // A vertical bar: track (0, 0, 16, 100) and a 16 x 20 slider, or the same turned on its side.
        void makeBar( Scrollbar & bar, const bool vertical, const int32_t sliderLength, const int32_t minIndex,
                      const int32_t maxIndex ) const
        {
            bar.setImage( vertical ? kit::patternSprite( 16, sliderLength, 3 ) : kit::patternSprite( sliderLength, 16, 3 ) );
            bar.setArea( vertical ? Rect( 0, 0, 16, 100 ) : Rect( 0, 0, 100, 16 ) );
            bar.setRange( minIndex, maxIndex );
        }

        // The slider's place along the bar.
        static int32_t along( const Scrollbar & bar ) { return bar.isVertical() ? bar.y() : bar.x(); }

        static Point at( const bool vertical, const int32_t position ) { return vertical ? Point( 8, position ) : Point( position, 8 ); }
    };

    // A slider whose every row (or column) has its own colour, 100 + its number.
    Image numberedSlider( const bool horizontal, const int32_t length )
    {
        Image slider( horizontal ? length : 6, horizontal ? 6 : length );
        for ( int32_t y = 0; y < slider.height(); ++y ) {
            for ( int32_t x = 0; x < slider.width(); ++x ) {
                const size_t pixel = static_cast<size_t>( y ) * static_cast<size_t>( slider.width() ) + static_cast<size_t>( x );
                slider.image()[pixel] = static_cast<uint8_t>( 100 + ( horizontal ? x : y ) );
                slider.transform()[pixel] = 0;
            }
        }
        return slider;
    }

    // The colours along the middle of a slider.
    std::vector<uint8_t> lengthwise( const Image & slider, const bool horizontal )
    {
        std::vector<uint8_t> colours;
        const int32_t length = horizontal ? slider.width() : slider.height();
        for ( int32_t i = 0; i < length; ++i ) {
            colours.push_back( horizontal ? widget_test::pixel( slider, i, 3 ) : widget_test::pixel( slider, 3, i ) );
        }
        return colours;
    }
} // namespace

TEST_F( ScrollbarTest, IndexesPlaceTheSliderAlongTheFreeTrack )
{
    for ( const bool vertical : { true, false } ) {
        Scrollbar bar;
        makeBar( bar, vertical, 20, 0, 8 );
        EXPECT_EQ( bar.isVertical(), vertical );
        EXPECT_FALSE( bar.isHidden() );
        EXPECT_EQ( along( bar ), 0 );
        EXPECT_EQ( vertical ? bar.x() : bar.y(), 0 );

        EXPECT_TRUE( bar.moveToIndex( 4 ) );
        EXPECT_EQ( along( bar ), 40 );
        EXPECT_TRUE( bar.moveToIndex( 8 ) );
        EXPECT_EQ( along( bar ), 80 );
        EXPECT_FALSE( bar.moveToIndex( 8 ) );
        EXPECT_FALSE( bar.moveToIndex( 12 ) );
        EXPECT_EQ( bar.currentIndex(), 8 );
        EXPECT_TRUE( bar.moveToIndex( -3 ) );
        EXPECT_EQ( bar.currentIndex(), 0 );

        bar.forward();
        EXPECT_EQ( bar.currentIndex(), 1 );
        EXPECT_EQ( along( bar ), 10 );
        bar.backward();
        bar.backward();
        EXPECT_EQ( bar.currentIndex(), 0 );
        EXPECT_EQ( along( bar ), 0 );
    }
}

TEST_F( ScrollbarTest, TheMouseSetsTheNearestIndexAndTheSliderFollowsItWithinTheTrack )
{
    Scrollbar bar;
    makeBar( bar, true, 20, 0, 8 );

    struct Case
    {
        int32_t mouseY;
        int32_t index;
        int32_t sliderY;
    };

    // The centre line runs from 10 to 90; the mouse past either end holds the slider at that end.
    const Case cases[] = { { 5, 0, 0 },   { 10, 0, 0 },  { 14, 0, 4 },  { 15, 1, 5 },
                           { 50, 4, 40 }, { 89, 8, 79 }, { 90, 8, 80 }, { 200, 8, 80 } };
    for ( const Case & c : cases ) {
        bar.moveToPos( { 300, c.mouseY } );
        EXPECT_EQ( bar.currentIndex(), c.index ) << c.mouseY;
        EXPECT_EQ( bar.y(), c.sliderY ) << c.mouseY;
        EXPECT_EQ( bar.x(), 0 ) << c.mouseY;
    }
}

TEST_F( ScrollbarTest, DraggingToEitherEndReachesTheFirstAndTheLastIndex )
{
    struct Case
    {
        int32_t sliderLength;
        int32_t maxIndex;
    };

    // Even and odd sliders, with fewer and with many more indexes than free pixels.
    const Case cases[] = { { 20, 8 }, { 20, 292 }, { 21, 292 }, { 20, 79 }, { 20, 1 }, { 99, 5 } };
    for ( const bool vertical : { true, false } ) {
        for ( const Case & c : cases ) {
            Scrollbar bar;
            makeBar( bar, vertical, c.sliderLength, 0, c.maxIndex );

            bar.moveToPos( at( vertical, 1000 ) );
            EXPECT_EQ( bar.currentIndex(), c.maxIndex ) << vertical << " " << c.sliderLength << " " << c.maxIndex;
            EXPECT_EQ( along( bar ), 100 - c.sliderLength );

            bar.moveToPos( at( vertical, -1000 ) );
            EXPECT_EQ( bar.currentIndex(), 0 );
            EXPECT_EQ( along( bar ), 0 );

            // Index to place and back: the slider's centre points at its own index at both ends.
            for ( const int32_t index : { 0, c.maxIndex } ) {
                bar.moveToIndex( index );
                bar.moveToPos( at( vertical, along( bar ) + c.sliderLength / 2 ) );
                EXPECT_EQ( bar.currentIndex(), index ) << vertical << " " << c.sliderLength << " " << c.maxIndex;
            }
        }
    }

    // With at least two free pixels per index every index survives the round trip.
    Scrollbar bar;
    makeBar( bar, true, 20, 3, 43 );
    for ( int32_t index = 3; index <= 43; ++index ) {
        bar.moveToIndex( index );
        bar.moveToPos( { 8, bar.y() + 10 } );
        EXPECT_EQ( bar.currentIndex(), index );
    }
}

TEST_F( ScrollbarTest, AnEmptyRangeOrASliderThatFillsItsTrackStaysPut )
{
    Scrollbar empty;
    empty.setImage( kit::patternSprite( 10, 20, 3 ) );
    empty.setArea( { 0, 0, 16, 100 } );
    empty.setRange( 5, 5 );
    EXPECT_EQ( empty.x(), 3 );
    EXPECT_EQ( empty.y(), 40 );
    EXPECT_FALSE( empty.moveToIndex( 7 ) );
    empty.forward();
    empty.backward();
    empty.moveToPos( { 8, 90 } );
    EXPECT_EQ( empty.currentIndex(), 5 );
    EXPECT_EQ( empty.x(), 3 );
    EXPECT_EQ( empty.y(), 40 );

    for ( const int32_t length : { 100, 120 } ) {
        Scrollbar full;
        makeBar( full, true, length, 0, 10 );
        for ( const int32_t mouseY : { -5, 0, 50, 99, 300 } ) {
            full.moveToPos( { 8, mouseY } );
            EXPECT_EQ( full.currentIndex(), 0 ) << length << " " << mouseY;
            EXPECT_EQ( full.y(), 0 ) << length << " " << mouseY;
        }
    }
}

TEST_F( ScrollbarTest, TheSliderIsDrawnWhereItStandsAndErasedWhereItLeft )
{
    const std::vector<uint8_t> before = kit::imageLayer( display() );
    {
        Scrollbar bar;
        bar.setImage( kit::makeUniformImage( 16, 20, 7, 0 ) );
        bar.setArea( { 300, 100, 16, 100 } );
        bar.setRange( 0, 8 );
        EXPECT_EQ( widget_test::pixel( display(), 300, 100 ), 7 );

        bar.moveToIndex( 8 );
        EXPECT_EQ( widget_test::pixel( display(), 300, 180 ), 7 );
        EXPECT_NE( widget_test::pixel( display(), 300, 100 ), 7 );
        EXPECT_EQ( widget_test::presentations, 0 );
    }
    EXPECT_EQ( kit::imageLayer( display() ), before );
}

TEST( ScrollbarSlider, ProportionalSlidersRepeatTheMiddleSliceBetweenStartAndEnd )
{
    for ( const bool horizontal : { false, true } ) {
        const Image slider = numberedSlider( horizontal, 20 );
        const Rect start = horizontal ? Rect( 0, 0, 4, 6 ) : Rect( 0, 0, 6, 4 );
        const Rect middle = horizontal ? Rect( 4, 0, 3, 6 ) : Rect( 0, 4, 6, 3 );

        // Five of fifty would be shorter than the slider itself, and zero of zero shows nothing at all.
        for ( const auto & counts : { std::pair<int32_t, int32_t>{ 5, 50 }, { 0, 0 }, { 0, 10 }, { 10, 0 } } ) {
            const Image same = norvane::generateScrollbarSlider( slider, horizontal, 100, counts.first, counts.second, start, middle );
            if ( counts.first == 10 ) {
                // More visible than there are: the slider fills the track.
                EXPECT_EQ( lengthwise( same, horizontal ).size(), 100U );
                continue;
            }
            EXPECT_EQ( kit::imageLayer( same ), kit::imageLayer( slider ) ) << counts.first << " of " << counts.second;
        }

        // Five of ten: 50 long; 4 rows of start, 30 of middle (ten copies), then the slider's 16 rows after its start.
        const Image longer = norvane::generateScrollbarSlider( slider, horizontal, 100, 5, 10, start, middle );
        std::vector<uint8_t> expected{ 100, 101, 102, 103 };
        for ( int i = 0; i < 30; ++i ) {
            expected.push_back( static_cast<uint8_t>( 104 + i % 3 ) );
        }
        for ( int i = 4; i < 20; ++i ) {
            expected.push_back( static_cast<uint8_t>( 100 + i ) );
        }
        EXPECT_EQ( lengthwise( longer, horizontal ), expected );
        EXPECT_EQ( horizontal ? longer.height() : longer.width(), 6 );

        // Seven of sixteen: 43 long, so the middle ends with the first two rows of a last copy.
        const Image cut = norvane::generateScrollbarSlider( slider, horizontal, 100, 7, 16, start, middle );
        const std::vector<uint8_t> cutColours = lengthwise( cut, horizontal );
        ASSERT_EQ( cutColours.size(), 43U );
        EXPECT_EQ( cutColours[4 + 21], 104 );
        EXPECT_EQ( cutColours[4 + 22], 105 );
        EXPECT_EQ( cutColours[4 + 23], 104 );

        // Unusable slices or a track shorter than the slider leave the slider as it is.
        const Rect noMiddle = horizontal ? Rect( 4, 0, 0, 6 ) : Rect( 0, 4, 6, 0 );
        EXPECT_EQ( kit::imageLayer( norvane::generateScrollbarSlider( slider, horizontal, 100, 5, 10, start, noMiddle ) ),
                   kit::imageLayer( slider ) );
        EXPECT_EQ( kit::imageLayer( norvane::generateScrollbarSlider( slider, horizontal, 19, 5, 5, start, middle ) ),
                   kit::imageLayer( slider ) );
    }

    EXPECT_TRUE( norvane::generateScrollbarSlider( Image(), false, 100, 5, 10, {}, {} ).empty() );
}
