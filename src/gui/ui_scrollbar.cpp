/*
 * Turns list indices into slider places and mouse places back into indices. setArea() and
 * setImage() come before setRange(), which works out the slider's first place from both. Index
 * moves go through _indexPosition(), while moveToPos() sets index and place itself, so a dragged
 * slider can rest between two index places. Each placement ends in setPosition(), which draws.
 * generateScrollbarSlider() keeps no state and builds a picture that setImage() can take.
 */
#include "ui_scrollbar.h"

#include <algorithm>
#include <cmath>

namespace norvane {
    void Scrollbar::setImage( const Image & image )
    {
        Copy( image, *this );
    }

    void Scrollbar::setRange( const int32_t minIndex, const int32_t maxIndex )
    {
        _minIndex = minIndex;
        _maxIndex = maxIndex;
        _currentIndex = minIndex;

        const int32_t centreX = _track.x + ( _track.width - width() ) / 2;
        const int32_t centreY = _track.y + ( _track.height - height() ) / 2;
        if ( _minIndex == _maxIndex ) {
            setPosition( centreX, centreY );
        }
        else if ( isVertical() ) {
            setPosition( centreX, _track.y );
        }
        else {
            setPosition( _track.x, centreY );
        }
    }

    bool Scrollbar::moveToIndex( const int32_t index )
    {
        // Also keeps a zero range away from the division in _indexPosition().
        if ( _minIndex == _maxIndex ) {
            return false;
        }

        _currentIndex = std::max( _minIndex, std::min( index, _maxIndex ) );

        const Point position = _indexPosition( _currentIndex );
        // Neighbouring indices can share a pixel when the range is longer than the free track.
        // With 0 to 100 over 50 free pixels, going from 0 to 1 gives 1 * 50 / 100 = 0: the result
        // is false, yet the current index is already 1.
        if ( position.x == x() && position.y == y() ) {
            return false;
        }
        setPosition( position.x, position.y );
        return true;
    }

    void Scrollbar::forward()
    {
        if ( _minIndex != _maxIndex && _currentIndex < _maxIndex ) {
            moveToIndex( _currentIndex + 1 );
        }
    }

    void Scrollbar::backward()
    {
        if ( _minIndex != _maxIndex && _currentIndex > _minIndex ) {
            moveToIndex( _currentIndex - 1 );
        }
    }

    void Scrollbar::moveToPos( const Point & mouse )
    {
        if ( _minIndex == _maxIndex ) {
            return;
        }

        const bool vertical = isVertical();
        const int32_t sliderLength = vertical ? height() : width();
        const int32_t trackStart = vertical ? _track.y : _track.x;
        const int32_t freeLength = ( vertical ? _track.height : _track.width ) - sliderLength;
        const int32_t mousePos = vertical ? mouse.y : mouse.x;

        // The slider's centre line runs over the free length of the track, so that the slider can reach both ends
        // whatever the parity of its length.
        const int32_t first = trackStart + sliderLength / 2;
        const int32_t last = first + std::max( freeLength, 0 );

        // These defaults, the track's start and the minimum index, stand for a mouse before the
        // first centre and for a slider without room to move, which also keeps a free length of 0
        // out of the division.
        int32_t centre = first;
        int64_t offset = 0;
        if ( mousePos >= first && freeLength > 0 ) {
            centre = std::min( mousePos, last );
            // With a track from 20, 110 long, a slider of 20 and indices 0 to 9, the free length
            // is 90 and the first centre 30. A mouse at 76 gives 46 * 9 / 90 = 4.6, so index 5.
            // The subtraction is done in double because the range may not fit 32 bits.
            const double exact = static_cast<double>( centre - first ) * ( static_cast<double>( _maxIndex ) - _minIndex ) / freeLength;
            offset = std::lround( exact );
        }

        _currentIndex = static_cast<int32_t>( _minIndex + offset );
        // The slider stays under the mouse instead of snapping to its index: in that example it
        // starts at 66, where _indexPosition( 5 ) gives 70.
        if ( vertical ) {
            setPosition( _track.x + ( _track.width - width() ) / 2, centre - sliderLength / 2 );
        }
        else {
            setPosition( centre - sliderLength / 2, _track.y + ( _track.height - height() ) / 2 );
        }
    }

    Point Scrollbar::_indexPosition( const int32_t index ) const
    {
        // Needs a range that is not zero, which moveToIndex() checks first. The 64-bit values keep
        // offset times free length from overflowing. Division drops the fraction, but the last
        // index still lands exactly on the end: 0 to 3 over 100 free pixels gives 0, 33, 66 and
        // 100.
        const int64_t offset = int64_t{ index } - _minIndex;
        const int64_t range = int64_t{ _maxIndex } - _minIndex;
        if ( isVertical() ) {
            return { _track.x + ( _track.width - width() ) / 2,
                     static_cast<int32_t>( _track.y + offset * ( _track.height - height() ) / range ) };
        }
        return { static_cast<int32_t>( _track.x + offset * ( _track.width - width() ) / range ),
                 _track.y + ( _track.height - height() ) / 2 };
    }

    Image generateScrollbarSlider( const Image & slider, const bool horizontal, const int32_t trackLength, const int32_t visibleCount,
                                   const int32_t totalCount, const Rect & startSlice, const Rect & middleSlice )
    {
        if ( slider.empty() ) {
            return slider;
        }

        const int32_t length = horizontal ? slider.width() : slider.height();
        const int32_t middleLength = horizontal ? middleSlice.width : middleSlice.height;
        // Taking the larger count caps the slider at the track's length when the whole list fits:
        // 10 visible of 5 on a track of 200 gives 200 * 10 / 10 = 200.
        const int64_t shownCount = std::max( totalCount, visibleCount );
        // Nothing to show (or a count below zero) keeps the smallest slider rather than dividing by nothing.
        if ( middleLength < 1 || trackLength < length || shownCount < 1 ||
             int64_t{ trackLength } * visibleCount < int64_t{ totalCount } * length ) {
            return slider;
        }

        // A track of 200 showing 10 of 40 gives 50; a slider of 30 then has 20 extra pixels to
        // fill. The checks above keep the extra from going below zero.
        const auto newLength = static_cast<int32_t>( int64_t{ trackLength } * visibleCount / shownCount );
        const int32_t extra = newLength - length;

        Image result( horizontal ? newLength : slider.width(), horizontal ? slider.height() : newLength );
        result.reset();

        Copy( slider, startSlice.x, startSlice.y, result, startSlice.x, startSlice.y, startSlice.width, startSlice.height );

        // The middle slice repeats from the end of the start slice, the last copy cut to what is left.
        const int32_t middleStart = horizontal ? startSlice.x + startSlice.width : startSlice.y + startSlice.height;
        // With a middle slice of 8, 20 extra pixels are filled by pieces of 8, 8 and 4.
        for ( int32_t done = 0; done < extra; done += middleLength ) {
            const int32_t piece = std::min( middleLength, extra - done );
            if ( horizontal ) {
                Copy( slider, middleSlice.x, middleSlice.y, result, middleStart + done, startSlice.y, piece, middleSlice.height );
            }
            else {
                Copy( slider, middleSlice.x, middleSlice.y, result, startSlice.x, middleStart + done, middleSlice.width, piece );
            }
        }

        // The slider's own end follows the stretched middle.
        if ( horizontal ) {
            Copy( slider, middleStart, startSlice.y, result, middleStart + extra, startSlice.y, slider.width() - startSlice.width,
                  startSlice.height );
        }
        else {
            Copy( slider, startSlice.x, middleStart, result, startSlice.x, middleStart + extra, startSlice.width,
                  slider.height() - startSlice.height );
        }
        return result;
    }
} // namespace norvane
