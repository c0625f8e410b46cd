// The battle screen's small widgets that tell the player what happens: the two-line
// status bar, the battle log that keeps every logged line, the turn-order strip across
// the top of the field and the pop-up with the expected damage of an attack.
//
// They draw and remember what they show; none of them changes the battle. The bar, the
// log and the pop-up draw on the display, the strip into the battle surface. Main
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle_dialogs.h"
#include "dialog_frame.h"
#include "image.h"
#include "interface_list.h"
#include "math_base.h"
#include "text.h"

namespace Battle {
    class Cell;
    class StatusListBox;
    class Unit;
    class Units;

    // Two lines between the left and right buttons: the last logged message above and
    // the human turn's hover text below.
    class Status : public StatusLine
    {
    public:
        Status();

        void SetPosition( int32_t x, int32_t y );

        // Top: the upper line shows the text and the attached log keeps it. Otherwise the
        // text becomes the hover line unless it is that already; true when a line changed.
        bool SetMessage( const std::string & text, bool top );
        const std::string & GetMessage() const override { return _message; }
        void ShowHoverText( const std::string & text ) override;

        // Empties the upper line only.
        void clear();
        // Empties the lower line and the message.
        void clearHover();

        void Redraw() const;

        // Not owned; may be null.
        void SetLogs( StatusListBox * log ) { _log = log; }
        StatusListBox * GetLogs() const { return _log; }

        norvane::Rect area() const { return { _x, _y, _width, _height }; }
        const Text & upperLine() const { return _upperLine; }
        const Text & lowerLine() const { return _lowerLine; }

    private:
        int32_t _x{ 0 };
        int32_t _y{ 0 };
        int32_t _width{ 0 };
        int32_t _height{ 0 };
        Text _upperLine;
        Text _lowerLine;
        std::string _message;
        StatusListBox * _log{ nullptr };
    };

    // The battle log: every logged line of the battle, the newest six shown in a window
    // over the field while the player keeps it open.
    class StatusListBox : public ::Interface::ListBox<std::string>
    {
    public:
        static constexpr int32_t innerWidth = 608;
        static constexpr int32_t innerHeight = 90;
        static constexpr int32_t visibleLines = 6;

        StatusListBox();

        // Lays the window out with its inner area's top-left corner there.
        void SetPosition( int32_t x, int32_t y );

        void AddMessage( const std::string & text );

        void RedrawItem( const std::string & text, int32_t x, int32_t y, bool current ) override;
        void RedrawBackground( const norvane::Point & point ) override;

        // A log line is only read: no item actions.
        void ActionCurrentUp() override {}
        void ActionCurrentDn() override {}
        void ActionListDoubleClick( std::string & /* text */ ) override {}
        void ActionListSingleClick( std::string & /* text */ ) override {}
        void ActionListPressRight( std::string & /* text */ ) override {}

        void SetOpenLog( bool open );
        bool isOpenLog() const { return _open; }

        const std::vector<std::string> & messages() const { return _messages; }
        const norvane::Rect & innerArea() const { return _frame.GetArea(); }
        const norvane::Rect & outerArea() const { return _frame.GetRect(); }

    private:
        void updateSlider();

        Dialog::FrameBorder _frame{ 16 };
        std::vector<std::string> _messages;
        bool _open{ false };
    };

    // The palette index of a side's colour in the turn-order strip.
    uint8_t GetArmyOrderColor( int color );

    // The units in acting order across the top of the field, one 43 x 43 cell each.
    class ArmiesOrder
    {
    public:
        static constexpr int32_t cellSize = 43;

        void Set( const norvane::Rect & bounds, const Units * units, int defenderColor );

        // Lays out and draws the strip into the image (battle-area coordinates).
        void Redraw( const Unit * acting, uint8_t outlineColor, norvane::Image & output );

        // While the mouse is over the strip: the hover text, and the troop window on a left
        // click or while the right button is held. The offset is the battle area's place on
        // the display.
        void QueueEventProcessing( std::string & text, const norvane::Point & offset ) const;

        const norvane::Rect & area() const { return _area; }
        const std::vector<std::pair<const Unit *, norvane::Rect>> & cells() const { return _cells; }

    private:
        void RedrawUnit( const norvane::Rect & rect, const Unit & unit, bool mirrored, bool acting, uint8_t outlineColor,
                         norvane::Image & output ) const;

        norvane::Rect _area;
        const Units * _orders{ nullptr };
        int _defenderColor{ 0 };
        norvane::Rect _bounds;
        std::vector<std::pair<const Unit *, norvane::Rect>> _cells;
    };

    // The two lines of the damage pop-up for an attacker against a defender.
    struct DamageInfoText
    {
        std::string damage;
        std::string perish;
    };

    DamageInfoText GetDamageInfoText( const Unit & attacker, const Unit & defender );

    // The expected damage of an attack, shown beside the target once the cursor has
    // rested on it.
    class PopupDamageInfo
    {
    public:
        // Only after the pop-up's delay has passed since the last Reset, with the damage
        // setting on and all three given. The offset is the battle area's place on the display.
        void SetInfo( const Cell * cell, const Unit * attacker, const Unit * defender, const norvane::Point & offset );

        // Hides it, putting back what it covered, and restarts its delay.
        void Reset();

        // Draws it on the display when shown, inside the display.
        void Redraw( int32_t limitX, int32_t limitY );

        bool isShown() const { return _shown; }
        // The window's outer rectangle on the display; empty while hidden.
        norvane::Rect area() const;

    private:
        std::unique_ptr<Dialog::FrameBorder> _frame;
        const Cell * _cell{ nullptr };
        const Unit * _attacker{ nullptr };
        const Unit * _defender{ nullptr };
        // The target cell's rectangle on the display.
        norvane::Rect _cellArea;
        bool _shown{ false };
    };
} // namespace Battle
