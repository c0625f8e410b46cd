// The scrollable list of the game: a column of equally tall rows over a vector of
// items that the list does not own, with an up button, a down button and a
// scrollbar beside it, a current (selected) row, keyboard paging and mouse
// selection. A subclass draws the background and the rows and says what a click,
// a click on the current row (the list's double click, with no timing), a right
// press and the arrow keys mean; the template keeps the geometry, the scrolling
// and the input.
//
// The content vector must outlive the list, or be replaced with SetListContent
// before it changes size; a size changed behind the list's back is tolerated,
// since every operation brings the indices back into the content first. Row r
// (from 0) starts at area y + r x area height / rows, truncated. Configuration
// draws nothing except where the scrollbar's slider is placed (on the display,
// not presented); Redraw draws everything but presents nothing.
//
// Main thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "image.h"
#include "localevent.h"
#include "math_base.h"
#include "screen.h"
#include "ui_button.h"
#include "ui_scrollbar.h"
#include "ui_timed_event.h"

namespace Interface {
    class ListBasic
    {
    public:
        ListBasic() = default;
        ListBasic( const ListBasic & ) = delete;
        ListBasic & operator=( const ListBasic & ) = delete;
        virtual ~ListBasic() = default;
    };

    template <class Item>
    class ListBox : public ListBasic
    {
    public:
        // Nothing selected or shown, no content, no rows, keyboard handling on. The held arrow buttons repeat on the
        // steady clock unless another clock of milliseconds is given.
        explicit ListBox( const norvane::Point & redrawPoint = {}, norvane::TimedEventValidator::Clock clock = {} )
            : _redrawPoint( redrawPoint ), _timedButtonUp( [this]() { return _buttonUp.isPressed(); }, 500, 100, clock ),
              _timedButtonDown( [this]() { return _buttonDown.isPressed(); }, 500, 100, std::move( clock ) )
        {
            _buttonUp.subscribe( &_timedButtonUp );
            _buttonDown.subscribe( &_timedButtonDown );
        }

        ~ListBox() override = default;

        virtual bool IsNeedRedraw() const { return _needRedraw; }

        virtual void Redraw()
        {
            _needRedraw = false;

            RedrawBackground( _redrawPoint );
            norvane::Display & display = norvane::Display::instance();
            _buttonUp.draw( display );
            _buttonDown.draw( display );
            _scrollbar.redraw();

            if ( !_normalise() ) {
                return;
            }
            const int32_t size = _size();
            for ( int32_t i = _topId; i < size && i < _topId + _maxItems; ++i ) {
                RedrawItem( ( *_content )[static_cast<size_t>( i )], _areaItems.x, _rowTop( i - _topId ), i == _currentId );
            }
        }

        // Once per poll of the owner's loop; true when the input was used.
        virtual bool QueueEventProcessing()
        {
            LocalEvent & le = LocalEvent::Get();
            norvane::Display & display = norvane::Display::instance();

            for ( norvane::Button * button : { &_buttonUp, &_buttonDown } ) {
                if ( le.MousePressLeft( button->area() ) ) {
                    button->drawOnPress( display );
                }
                else {
                    button->drawOnRelease( display );
                }
            }

            if ( !_normalise() ) {
                return false;
            }

            if ( _useHotkeys && _processKeys() ) {
                _needRedraw = true;
                return true;
            }

            const int32_t size = _size();
            const norvane::Rect & track = _scrollbar.getArea();

            // Each condition is asked in turn and only while the ones before it fail: a click is consumed by asking,
            // and a repeat validator restarts its wait when it answers true.
            if ( ( le.MouseClickLeft( _buttonUp.area() ) || le.MouseWheelUp( _areaItems ) || le.MouseWheelUp( track ) ||
                   _timedButtonUp.isDelayPassed() ) &&
                 _topId > 0 ) {
                --_topId;
                _scrollbar.backward();
                _needRedraw = true;
                return true;
            }

            if ( ( le.MouseClickLeft( _buttonDown.area() ) || le.MouseWheelDn( _areaItems ) || le.MouseWheelDn( track ) ||
                   _timedButtonDown.isDelayPassed() ) &&
                 _topId + _maxItems < size ) {
                ++_topId;
                _scrollbar.forward();
                _needRedraw = true;
                return true;
            }

            if ( le.MousePressLeft( track ) && size > _maxItems ) {
                _updateScrollbarRange();
                _scrollbar.moveToPos( le.GetMouseCursor() );
                _isDragging = true;
                _topId = _scrollbar.currentIndex();
                _needRedraw = true;
                return true;
            }

            if ( _isDragging ) {
                _isDragging = false;
                // The slider followed the mouse freely: it now snaps onto the place of the index it stands for.
                if ( _scrollbar.moveToIndex( _scrollbar.currentIndex() ) ) {
                    _needRedraw = true;
                    return true;
                }
            }

            // An area without height (or width) contains no point, so the row below is never divided by zero.
            if ( !le.MouseCursor( _areaItems ) ) {
                return false;
            }

            _needRedraw = true;
            const norvane::Point & mouse = le.GetMouseCursor();
            const int32_t row = static_cast<int32_t>( int64_t{ mouse.y - _areaItems.y } * _maxItems / _areaItems.height );
            const int32_t index = _topId + row;
            if ( index < size ) {
                Item & item = ( *_content )[static_cast<size_t>( index )];
                const int32_t rowY = _rowTop( row );

                if ( ActionListCursor( item, mouse ) ) {
                    return true;
                }
                if ( le.MouseClickLeft( _areaItems ) ) {
                    if ( index == _currentId ) {
                        ActionListDoubleClick( item, mouse, _areaItems.x, rowY );
                    }
                    else {
                        _currentId = index;
                        ActionListSingleClick( item, mouse, _areaItems.x, rowY );
                    }
                    return true;
                }
                if ( le.MousePressRight( _areaItems ) ) {
                    ActionListPressRight( item, mouse, _areaItems.x, rowY );
                    return true;
                }
            }

            _needRedraw = false;
            return false;
        }

        virtual void RedrawItem( const Item & item, int32_t x, int32_t y, bool current ) = 0;
        virtual void RedrawBackground( const norvane::Point & point ) = 0;

        // The reactions to the up and the down arrow key, after the selection moved.
        virtual void ActionCurrentUp() = 0;
        virtual void ActionCurrentDn() = 0;

        virtual void ActionListDoubleClick( Item & item ) = 0;
        virtual void ActionListSingleClick( Item & item ) = 0;
        virtual void ActionListPressRight( Item & item ) = 0;

        // The mouse position and the top-left corner of the item's row.
        virtual void ActionListDoubleClick( Item & item, const norvane::Point & /* cursor */, int32_t /* x */, int32_t /* y */ )
        {
            ActionListDoubleClick( item );
        }

        virtual void ActionListSingleClick( Item & item, const norvane::Point & /* cursor */, int32_t /* x */, int32_t /* y */ )
        {
            ActionListSingleClick( item );
        }

        virtual void ActionListPressRight( Item & item, const norvane::Point & /* cursor */, int32_t /* x */, int32_t /* y */ )
        {
            ActionListPressRight( item );
        }

        // The hover hook: true ends the handling of the poll.
        virtual bool ActionListCursor( Item & /* item */, const norvane::Point & /* cursor */ ) { return false; }

        // --- Configuration: each sets its part and draws nothing. ---
        void SetTopLeft( const norvane::Point & point ) { _redrawPoint = point; }

        void SetScrollButtonUp( const int icnId, const uint32_t releasedIndex, const uint32_t pressedIndex,
                                const norvane::Point & position )
        {
            _buttonUp.setICNInfo( icnId, releasedIndex, pressedIndex );
            _buttonUp.setPosition( position.x, position.y );
        }

        void SetScrollButtonDn( const int icnId, const uint32_t releasedIndex, const uint32_t pressedIndex,
                                const norvane::Point & position )
        {
            _buttonDown.setICNInfo( icnId, releasedIndex, pressedIndex );
            _buttonDown.setPosition( position.x, position.y );
        }

        void setScrollBarArea( const norvane::Rect & track ) { _scrollbar.setArea( track ); }

        // Screens make the slider with norvane::generateScrollbarSlider.
        void setScrollBarImage( const norvane::Image & slider ) { _scrollbar.setImage( slider ); }

        void SetAreaItems( const norvane::Rect & area ) { _areaItems = area; }

        // Also shows the present content from its start with nothing selected.
        void SetAreaMaxItems( const int32_t maxItems )
        {
            _maxItems = maxItems;
            _currentId = -1;
            _topId = _size() > 0 ? 0 : -1;
            _scrollbar.setRange( 0, _rangeMaximum() );
        }

        void DisableHotkeys( const bool disable ) { _useHotkeys = !disable; }

        // A new list starts at its first item, which is selected.
        void SetListContent( std::vector<Item> & list )
        {
            _content = &list;
            _currentId = -1;
            _topId = list.empty() ? -1 : 0;
            _scrollbar.setRange( 0, _rangeMaximum() );
            if ( _isValid() ) {
                _currentId = 0;
            }
        }

        // Scrolls so that the current row is visible: a row above the first visible one becomes the first, a row below
        // the last visible one becomes the last.
        void SetCurrentVisible()
        {
            if ( !_normalise() ) {
                if ( _content != nullptr && !_content->empty() ) {
                    _currentId = -1;
                    _topId = 0;
                }
                _scrollbar.setRange( 0, _rangeMaximum() );
                return;
            }

            if ( _currentId >= 0 && ( _currentId < _topId || _currentId >= _topId + _maxItems ) ) {
                _topId = _currentId < _topId ? _currentId : _currentId - _maxItems + 1;
            }
            _updateScrollbarRange();
            _scrollbar.moveToIndex( _topId );
        }

        // The item under a point, or null outside the rows.
        Item * GetFromPosition( const norvane::Point & point )
        {
            if ( !_normalise() || !_areaItems.contains( point ) ) {
                return nullptr;
            }
            const int32_t index = _topId + static_cast<int32_t>( int64_t{ point.y - _areaItems.y } * _maxItems / _areaItems.height );
            return index < _size() ? &( *_content )[static_cast<size_t>( index )] : nullptr;
        }

        // --- Trivial accessors of the owner. ---
        int32_t getCurrentId() const { return _currentId; }

        int32_t getTopId() const { return _topId; }

        void SetCurrent( const int32_t index ) { _currentId = index; }

        bool isSelected() const { return _content != nullptr && _currentId >= 0 && _currentId < _size(); }

        // Only while isSelected().
        Item & GetCurrent() { return ( *_content )[static_cast<size_t>( _currentId )]; }

        void Unselect() { _currentId = -1; }

        void SetRedraw() { _needRedraw = true; }

        int32_t getMaxItems() const { return _maxItems; }

        const norvane::Rect & getAreaItems() const { return _areaItems; }

        norvane::Button & GetScrollButtonUp() { return _buttonUp; }

        norvane::Button & GetScrollButtonDn() { return _buttonDown; }

        const norvane::Scrollbar & getScrollbar() const { return _scrollbar; }

        // For owners that hide or show the slider.
        norvane::Scrollbar & getScrollbar() { return _scrollbar; }

    private:
        int32_t _size() const
        {
            if ( _content == nullptr ) {
                return 0;
            }
            return static_cast<int32_t>( std::min<size_t>( _content->size(), std::numeric_limits<int32_t>::max() ) );
        }

        int32_t _rangeMaximum() const { return std::max( 0, _size() - _maxItems ); }

        // Moves the range only when its end changes, so that the slider does not jump back to the start.
        void _updateScrollbarRange()
        {
            const int32_t maximum = _rangeMaximum();
            if ( _scrollbar.maxIndex() != maximum || _scrollbar.minIndex() != 0 ) {
                _scrollbar.setRange( 0, maximum );
            }
        }

        int32_t _rowTop( const int32_t row ) const
        {
            return _areaItems.y + static_cast<int32_t>( int64_t{ row } * _areaItems.height / _maxItems );
        }

        bool _isValid() const
        {
            const int32_t size = _size();
            return size > 0 && _topId >= 0 && _topId < size && _currentId < size && _maxItems > 0;
        }

        // Brings both indices back into the content; true when the list is valid.
        bool _normalise()
        {
            const int32_t size = _size();
            if ( size == 0 ) {
                _currentId = -1;
                _topId = -1;
                return false;
            }
            if ( _currentId >= size ) {
                _currentId = -1;
            }
            if ( _topId < 0 || _topId >= size ) {
                _topId = 0;
            }
            return _isValid();
        }

        bool _processKeys()
        {
            const LocalEvent & le = LocalEvent::Get();
            const int32_t size = _size();

            if ( le.KeyPress( KEY_PAGE_UP ) && _topId > 0 ) {
                _topId = std::max( 0, _topId - _maxItems );
                _updateScrollbarRange();
                _scrollbar.moveToIndex( _topId );
                return true;
            }
            if ( le.KeyPress( KEY_PAGE_DOWN ) && _topId + _maxItems < size ) {
                _topId += _maxItems;
                // The last page is always a full one.
                if ( _topId + _maxItems >= size ) {
                    _topId = size - _maxItems;
                }
                _updateScrollbarRange();
                _scrollbar.moveToIndex( _topId );
                return true;
            }
            if ( le.KeyPress( KEY_UP ) && _currentId > 0 ) {
                --_currentId;
                SetCurrentVisible();
                ActionCurrentUp();
                return true;
            }
            // A list without a selection selects its first row.
            if ( le.KeyPress( KEY_DOWN ) && _currentId + 1 < size ) {
                ++_currentId;
                SetCurrentVisible();
                ActionCurrentDn();
                return true;
            }
            return false;
        }

        int32_t _currentId{ -1 };
        int32_t _topId{ -1 };
        bool _needRedraw{ false };
        norvane::Rect _areaItems;
        norvane::Button _buttonUp;
        norvane::Button _buttonDown;
        norvane::Scrollbar _scrollbar;
        std::vector<Item> * _content{ nullptr };
        int32_t _maxItems{ 0 };
        norvane::Point _redrawPoint;
        bool _useHotkeys{ true };
        bool _isDragging{ false };
        // Last, so that they are destroyed first: they are subscribed to the buttons.
        norvane::TimedEventValidator _timedButtonUp;
        norvane::TimedEventValidator _timedButtonDown;
    };
} // namespace Interface
