// Item bars: a row or grid of equal cells, each showing one item of a container
// that the screen owns (the troops of an army, a hero's artifact slots, skills, a
// town's dwellings). The template lays the cells out, draws a background and the
// item of every cell, finds the cell under the mouse and turns the mouse events
// on a cell into calls of virtual hooks; a concrete bar says what a hook means.
// ItemsActionBar adds a selected item and the hooks for actions between two bars
// of the same kind, as between the armies of two heroes.
//
// A bar holds pointers to the items, never the items: they must outlive the bar's
// use of them, and SetContent must run again whenever the container changes its
// elements. A null pointer stands for a slot the bar cannot show; it is drawn as
// an empty cell and never dispatched. Every hook returns true when it handled the
// event, so that the screen redraws. Drawing goes into any image and presents
// nothing. Main thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "image.h"
#include "localevent.h"
#include "math_base.h"

namespace Interface {
    template <class Item>
    class ItemsBar
    {
    public:
        using ItemsIterator = typename std::vector<Item *>::iterator;
        using ItemIterPos = std::pair<ItemsIterator, norvane::Rect>;

        ItemsBar() = default;
        ItemsBar( const ItemsBar & ) = delete;
        ItemsBar & operator=( const ItemsBar & ) = delete;
        virtual ~ItemsBar() = default;

        virtual void RedrawBackground( const norvane::Rect & cell, norvane::Image & dst ) = 0;
        virtual void RedrawItem( Item & item, const norvane::Rect & cell, norvane::Image & dst ) = 0;

        virtual bool ActionBarLeftMouseSingleClick( Item & /* item */ ) { return false; }
        virtual bool ActionBarRightMouseHold( Item & /* item */ ) { return false; }
        virtual bool ActionBarCursor( Item & /* item */ ) { return false; }

        void SetGrid( const int32_t columns, const int32_t rows )
        {
            _columns = columns;
            _rows = rows;
            recalculateArea();
        }

        void SetHorizontalSpace( const int32_t space )
        {
            _horizontalSpace = space;
            recalculateArea();
        }

        void SetVerticalSpace( const int32_t space )
        {
            _verticalSpace = space;
            recalculateArea();
        }

        void SetItemSize( const int32_t width, const int32_t height )
        {
            _itemSize = { width, height };
            recalculateArea();
        }

        void SetPos( const int32_t x, const int32_t y )
        {
            _area.x = x;
            _area.y = y;
        }

        const norvane::Rect & GetArea() const { return _area; }
        const norvane::Size & GetItemSize() const { return _itemSize; }

        template <class Container>
        void SetContent( Container & container )
        {
            _items.clear();
            for ( auto & element : container ) {
                _items.push_back( &element );
            }
            SetContentItems();
        }

        bool isEmpty() const { return _items.empty(); }

        void Redraw( norvane::Image & dst )
        {
            for ( int32_t row = 0; row < _rows; ++row ) {
                for ( int32_t column = 0; column < _columns; ++column ) {
                    RedrawBackground( cellRect( column, row ), dst );
                }
            }

            ItemsIterator it = GetTopItemIter();
            for ( int32_t row = 0; row < _rows; ++row ) {
                for ( int32_t column = 0; column < _columns; ++column ) {
                    if ( it == _items.end() ) {
                        return;
                    }
                    if ( *it != nullptr ) {
                        RedrawItemIter( it, cellRect( column, row ), dst );
                    }
                    ++it;
                }
            }
        }

        bool QueueEventProcessing()
        {
            if ( _items.empty() ) {
                return false;
            }
            const norvane::Point & cursor = LocalEvent::Get().GetMouseCursor();
            return ActionCursorItemIter( cursor, GetItemIterPos( cursor ) );
        }

    protected:
        virtual void SetContentItems() {}
        virtual ItemsIterator GetTopItemIter() { return _items.begin(); }
        virtual ItemsIterator GetCurItemIter() { return _items.end(); }

        virtual void RedrawItemIter( ItemsIterator it, const norvane::Rect & cell, norvane::Image & dst ) { RedrawItem( **it, cell, dst ); }

        virtual bool ActionCursorItemIter( const norvane::Point & /* cursor */, ItemIterPos iterPos )
        {
            if ( !isItem( iterPos.first ) ) {
                return false;
            }

            Item & item = **iterPos.first;
            if ( ActionBarCursor( item ) ) {
                return true;
            }

            LocalEvent & le = LocalEvent::Get();
            if ( le.MouseClickLeft( iterPos.second ) ) {
                return ActionBarLeftMouseSingleClick( item );
            }
            if ( le.MousePressRight( iterPos.second ) ) {
                return ActionBarRightMouseHold( item );
            }
            return false;
        }

        // The item and cell at a point, rows top-down and cells left to right from the top item; the end of the list
        // and an all-zero cell when no cell with an item holds the point. A cell's right and bottom edges lie outside.
        ItemIterPos GetItemIterPos( const norvane::Point & point )
        {
            ItemsIterator it = GetTopItemIter();
            for ( int32_t row = 0; row < _rows; ++row ) {
                const int32_t rowTop = _area.y + row * ( _itemSize.height + _verticalSpace );
                if ( point.y >= rowTop + _itemSize.height ) {
                    for ( int32_t column = 0; column < _columns && it != _items.end(); ++column ) {
                        ++it;
                    }
                    continue;
                }

                for ( int32_t column = 0; column < _columns; ++column ) {
                    if ( it == _items.end() ) {
                        return { _items.end(), {} };
                    }
                    const norvane::Rect cell = cellRect( column, row );
                    if ( point.y >= rowTop && point.x >= cell.x && point.x < cell.x + cell.width ) {
                        return { it, cell };
                    }
                    ++it;
                }
            }
            return { _items.end(), {} };
        }

        bool isItem( const ItemsIterator it ) const { return it != _items.end() && *it != nullptr; }

        norvane::Rect cellRect( const int32_t column, const int32_t row ) const
        {
            return { _area.x + column * ( _itemSize.width + _horizontalSpace ), _area.y + row * ( _itemSize.height + _verticalSpace ),
                     _itemSize.width, _itemSize.height };
        }

        std::vector<Item *> _items;

    private:
        void recalculateArea()
        {
            _area.width = _columns > 0 ? _columns * _itemSize.width + ( _columns - 1 ) * _horizontalSpace : 0;
            _area.height = _rows > 0 ? _rows * _itemSize.height + ( _rows - 1 ) * _verticalSpace : 0;
        }

        norvane::Rect _area;
        norvane::Size _itemSize;
        int32_t _columns{ 0 };
        int32_t _rows{ 0 };
        int32_t _horizontalSpace{ 0 };
        int32_t _verticalSpace{ 0 };
    };

    template <class Item>
    class ItemsActionBar : public ItemsBar<Item>
    {
    public:
        using typename ItemsBar<Item>::ItemsIterator;
        using typename ItemsBar<Item>::ItemIterPos;

        ItemsActionBar() { resetSelection(); }

        // The plain bar's hooks stay visible beside the two-bar forms of the same names.
        using ItemsBar<Item>::ActionBarCursor;
        using ItemsBar<Item>::ActionBarLeftMouseSingleClick;
        using ItemsBar<Item>::ActionBarRightMouseHold;

        void RedrawItem( Item & /* item */, const norvane::Rect & /* cell */, norvane::Image & /* dst */ ) override {}

        virtual void RedrawItem( Item & item, const norvane::Rect & cell, bool selected, norvane::Image & dst ) = 0;
        virtual bool ActionBarCursor( Item & item, Item & selectedInOther ) = 0;
        virtual bool ActionBarLeftMouseSingleClick( Item & item, Item & selectedInOther ) = 0;
        virtual bool ActionBarLeftMouseDoubleClick( Item & item ) = 0;

        virtual bool ActionBarLeftMouseRelease( Item & /* item */ ) { return false; }
        virtual bool ActionBarLeftMouseRelease( Item & /* item */, Item & /* pressedInOther */ ) { return false; }
        virtual bool ActionBarRightMouseHold( Item & /* item */, Item & /* selectedInOther */ ) { return false; }
        virtual bool ActionBarLeftMouseHold( Item & /* item */ ) { return false; }
        virtual bool ActionBarLeftMouseHold( Item & /* item */, Item & /* other */ ) { return false; }
        virtual bool ActionBarRightMouseSingleClick( Item & /* item */ ) { return false; }
        virtual bool ActionBarRightMouseSingleClick( Item & /* item */, Item & /* selectedInOther */ ) { return false; }
        virtual bool ActionBarRightMouseRelease( Item & /* item */ ) { return true; }
        virtual bool ActionBarRightMouseRelease( Item & /* item */, Item & /* selectedInOther */ ) { return true; }

        bool isSelected() const { return _currentItem != this->_items.end(); }

        // Null without a selection.
        Item * GetSelectedItem() const { return isSelected() ? *_currentItem : nullptr; }

        const norvane::Rect & GetSelectedCell() const { return _currentItemCell; }

        void ClearSelection() { resetSelection(); }

        using ItemsBar<Item>::QueueEventProcessing;

        // For the bar under the mouse of a screen that shows two bars of one kind: drags and clicks carry the other
        // bar's pressed or selected item over to this one.
        bool QueueEventProcessing( ItemsActionBar<Item> & other )
        {
            if ( this->_items.empty() && other._items.empty() ) {
                return false;
            }

            LocalEvent & le = LocalEvent::Get();
            const norvane::Point & cursor = le.GetMouseCursor();

            // A drag that began on the other bar.
            const ItemIterPos pressed = other.GetItemIterPos( le.GetMousePressLeft() );
            if ( other.isItem( pressed.first ) ) {
                const ItemIterPos target = this->GetItemIterPos( cursor );
                if ( this->isItem( target.first ) ) {
                    if ( le.MousePressLeft( target.second ) ) {
                        if ( ActionBarLeftMouseHold( **target.first, **pressed.first ) ) {
                            return true;
                        }
                    }
                    else if ( le.MouseReleaseLeft( target.second ) ) {
                        if ( ActionBarLeftMouseRelease( **target.first, **pressed.first ) ) {
                            le.ResetPressLeft();
                            other.ClearSelection();
                        }
                        return true;
                    }
                }
            }

            if ( !other.isSelected() ) {
                return this->ActionCursorItemIter( cursor, this->GetItemIterPos( cursor ) );
            }

            Item & selected = **other._currentItem;
            const ItemIterPos iterPos = this->GetItemIterPos( cursor );
            if ( !this->isItem( iterPos.first ) ) {
                return false;
            }
            Item & item = **iterPos.first;

            if ( ActionBarCursor( item, selected ) ) {
                return true;
            }
            if ( le.MouseClickLeft( iterPos.second ) ) {
                if ( ActionBarLeftMouseSingleClick( item, selected ) ) {
                    select( iterPos );
                }
                else {
                    ClearSelection();
                }
                other.ClearSelection();
                return true;
            }
            if ( le.MousePressLeft( iterPos.second ) ) {
                return ActionBarLeftMouseHold( item, selected );
            }
            if ( le.MouseClickRight( iterPos.second ) ) {
                ActionBarRightMouseSingleClick( item, selected );
                other.ClearSelection();
                return true;
            }
            if ( le.MousePressRight( iterPos.second ) ) {
                return ActionBarRightMouseHold( item, selected );
            }
            if ( le.MouseReleaseRight( iterPos.second ) ) {
                return ActionBarRightMouseRelease( item, selected );
            }
            return false;
        }

    protected:
        void SetContentItems() override { resetSelection(); }
        ItemsIterator GetTopItemIter() override { return _topItem; }
        ItemsIterator GetCurItemIter() override { return _currentItem; }

        void RedrawItemIter( ItemsIterator it, const norvane::Rect & cell, norvane::Image & dst ) override
        {
            RedrawItem( **it, cell, it == _currentItem, dst );
        }

        bool ActionCursorItemIter( const norvane::Point & /* cursor */, ItemIterPos iterPos ) override
        {
            if ( !this->isItem( iterPos.first ) ) {
                return false;
            }

            Item & item = **iterPos.first;
            if ( ActionBarCursor( item ) ) {
                return true;
            }

            LocalEvent & le = LocalEvent::Get();
            if ( le.MouseClickLeft( iterPos.second ) ) {
                // A click on the selected item is the bar's double click: there is no timing.
                if ( iterPos.first == _currentItem ) {
                    return ActionBarLeftMouseDoubleClick( item );
                }
                if ( ActionBarLeftMouseSingleClick( item ) ) {
                    select( iterPos );
                }
                else {
                    ClearSelection();
                }
                return true;
            }
            if ( le.MousePressLeft( iterPos.second ) ) {
                return ActionBarLeftMouseHold( item );
            }
            if ( le.MouseReleaseLeft( iterPos.second ) ) {
                return ActionBarLeftMouseRelease( item );
            }
            if ( le.MouseClickRight( iterPos.second ) ) {
                return ActionBarRightMouseSingleClick( item );
            }
            if ( le.MousePressRight( iterPos.second ) ) {
                return ActionBarRightMouseHold( item );
            }
            if ( le.MouseReleaseRight( iterPos.second ) ) {
                return ActionBarRightMouseRelease( item );
            }
            return false;
        }

        // The item in the cell where the left button went down last, or null.
        Item * GetItemAtPressLeft()
        {
            const ItemIterPos pressed = this->GetItemIterPos( LocalEvent::Get().GetMousePressLeft() );
            return this->isItem( pressed.first ) ? *pressed.first : nullptr;
        }

    private:
        void select( const ItemIterPos & iterPos )
        {
            _currentItem = iterPos.first;
            _currentItemCell = iterPos.second;
        }

        void resetSelection()
        {
            _topItem = this->_items.begin();
            _currentItem = this->_items.end();
            _currentItemCell = {};
        }

        ItemsIterator _topItem;
        ItemsIterator _currentItem;
        norvane::Rect _currentItemCell;
    };
} // namespace Interface
