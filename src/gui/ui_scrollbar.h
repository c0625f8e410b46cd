// The slider of a scrollbar: a movable sprite that slides along a track rectangle
// (vertically when the track is taller than wide) and maps its place to an index
// range, and the builder of sliders whose length shows how much of a list is
// visible.
//
// Placing the slider draws it on the display (it is a movable sprite) but presents
// nothing: owners render after changes. A range whose minimum equals its maximum
// centres the slider and leaves every move without effect; a slider as long as its
// track (or longer) stays at the minimum whatever the mouse does.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "image.h"
#include "math_base.h"
#include "ui_movable_sprite.h"

namespace norvane {
    class Scrollbar : public MovableSprite
    {
    public:
        Scrollbar() = default;

        ~Scrollbar() override = default;

        // The slider's picture (size and both layers); nothing is drawn.
        void setImage( const Image & image );

        // Nothing is drawn.
        void setArea( const Rect & track ) { _track = track; }

        // Makes the minimum current and draws the slider at the track's start, centred across it (centred both ways for
        // an empty range).
        void setRange( int32_t minIndex, int32_t maxIndex );

        // Clamps the index into the range and makes it current; true when the slider moved (and was drawn).
        bool moveToIndex( int32_t index );

        void forward();
        void backward();

        // The slider follows the mouse along the track, clamped to it, and the nearest index becomes current.
        void moveToPos( const Point & mouse );

        bool isVertical() const { return _track.width < _track.height; }

        const Rect & getArea() const { return _track; }

        int32_t minIndex() const { return _minIndex; }

        int32_t maxIndex() const { return _maxIndex; }

        int32_t currentIndex() const { return _currentIndex; }

    private:
        Point _indexPosition( int32_t index ) const;
        void _setIndex( int32_t index );

        Rect _track;
        int32_t _minIndex{ 0 };
        int32_t _maxIndex{ 0 };
        int32_t _currentIndex{ 0 };
    };

    // A slider as long along the bar as trackLength x visibleCount / totalCount: the start slice, copies of the middle
    // slice and the given slider's end. The given slider itself when it is empty, when its middle slice is shorter than a
    // pixel, when the track is shorter than the slider, or when the proportional slider would be shorter than it (or
    // there is nothing to show).
    Image generateScrollbarSlider( const Image & slider, bool horizontal, int32_t trackLength, int32_t visibleCount, int32_t totalCount,
                                   const Rect & startSlice, const Rect & middleSlice );
} // namespace norvane
