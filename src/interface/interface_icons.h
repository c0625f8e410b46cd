// The icons panel of the adventure screen: the current player's heroes and towns as two
// scrollable columns of small icons, heroes on the left, towns on the right. A click
// focuses a hero or town, a click on the selected icon opens its screen, a right press
// shows its quick information. The lists point into the current kingdom's own vectors
// and are reloaded at every turn start and whenever the kingdom gains a hero or town.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"
#include "interface_border.h"
#include "interface_list.h"
#include "math_base.h"

class Castle;
class Heroes;

namespace Interface {
    // The icon lists: heroes, towns, or both.
    enum icons_t : int
    {
        ICON_HEROES = 0x01,
        ICON_CASTLES = 0x02,
        ICON_ANY = ICON_HEROES | ICON_CASTLES
    };

    class Basic;

    // The part both columns share: their geometry, their background and whether icons show.
    class IconsBar
    {
    public:
        IconsBar( const int32_t rows, const norvane::Image & marker )
            : _marker( marker ), _rows( rows )
        {}

        static constexpr int32_t GetItemWidth() { return 46; }
        static constexpr int32_t GetItemHeight() { return 22; }
        // Every icon sits in a slot of this size, 5 pixels in from its top-left corner.
        static constexpr int32_t slotWidth = 56;
        static constexpr int32_t slotHeight = 32;

        // False only while the hidden interface keeps the icons panel away.
        static bool IsVisible();

        void SetShow( const bool show ) { _show = show; }
        bool IsShow() const { return _show; }

        int32_t getRows() const { return _rows; }
        void setRows( const int32_t rows ) { _rows = rows; }

        // The column's stone background with an empty slot in every row.
        void redrawBackground( const norvane::Point & position ) const;

    protected:
        const norvane::Image & _marker;
        int32_t _rows;
        bool _show{ true };
        int32_t _x{ 0 };
        int32_t _y{ 0 };
    };

    // Draws onto the display; other screens show heroes and towns with the same icons.
    void RedrawHeroesIcon( const Heroes & hero, int32_t x, int32_t y );
    void RedrawCastleIcon( const Castle & castle, int32_t x, int32_t y );

    class HeroesIcons : public ListBox<Heroes *>, public IconsBar
    {
    public:
        HeroesIcons( Basic & owner, const int32_t rows, const norvane::Image & marker )
            : IconsBar( rows, marker ), _owner( owner )
        {}

        // Places the column and loads the current kingdom's heroes with nothing selected.
        void SetPos( int32_t x, int32_t y );
        // Reloads the heroes: nothing selected, the first at the top.
        void reload();
        // Selects the hero and scrolls it into view.
        void select( Heroes * hero );

        void RedrawItem( Heroes * const & item, int32_t x, int32_t y, bool current ) override;
        void RedrawBackground( const norvane::Point & position ) override { redrawBackground( position ); }

        void ActionCurrentUp() override;
        void ActionCurrentDn() override;
        void ActionListDoubleClick( Heroes *& item ) override;
        void ActionListSingleClick( Heroes *& item ) override;
        void ActionListPressRight( Heroes *& item ) override;

        using ListBox<Heroes *>::ActionListDoubleClick;
        using ListBox<Heroes *>::ActionListSingleClick;
        using ListBox<Heroes *>::ActionListPressRight;

    private:
        Basic & _owner;
        std::vector<Heroes *> * _content{ nullptr };
    };

    class CastleIcons : public ListBox<Castle *>, public IconsBar
    {
    public:
        CastleIcons( Basic & owner, const int32_t rows, const norvane::Image & marker )
            : IconsBar( rows, marker ), _owner( owner )
        {}

        void SetPos( int32_t x, int32_t y );
        void reload();
        // Selects the castle and scrolls it into view.
        void select( Castle * castle );

        void RedrawItem( Castle * const & item, int32_t x, int32_t y, bool current ) override;
        void RedrawBackground( const norvane::Point & position ) override { redrawBackground( position ); }

        void ActionCurrentUp() override;
        void ActionCurrentDn() override;
        void ActionListDoubleClick( Castle *& item ) override;
        void ActionListSingleClick( Castle *& item ) override;
        void ActionListPressRight( Castle *& item ) override;

        using ListBox<Castle *>::ActionListDoubleClick;
        using ListBox<Castle *>::ActionListSingleClick;
        using ListBox<Castle *>::ActionListPressRight;

    private:
        Basic & _owner;
        std::vector<Castle *> * _content{ nullptr };
    };

    class IconsPanel : public BorderWindow
    {
    public:
        explicit IconsPanel( Basic & owner );
        ~IconsPanel() override = default;

        void SetPos( int32_t x, int32_t y ) override;
        void SavePosition() override;

        // Rebuilds the named lists from the current kingdom, unless the computer plays it.
        void ResetIcons( int kind );
        void Select( Heroes * hero );
        void Select( Castle * castle );
        bool IsSelected( int kind ) const;
        void HideIcons( int kind );
        void ShowIcons( int kind );
        void SetCurrentVisible();
        void RedrawIcons( int kind );
        void SetRedraw( int kind ) const;
        void SetRedraw() const;

        void Redraw();
        void QueueEventProcessing();

        HeroesIcons & getHeroesIcons() { return _heroesIcons; }
        CastleIcons & getCastleIcons() { return _castleIcons; }

    private:
        Basic & _owner;
        norvane::Image _marker;
        CastleIcons _castleIcons;
        HeroesIcons _heroesIcons;
    };
} // namespace Interface
