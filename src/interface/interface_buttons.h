// The command buttons of the adventure screen and, with the interface hidden, the row of
// five translucent icons that show or hide the floating panels and end the turn. Every
// click becomes a command of the adventure screen; a right press shows a button's help.
// Both live in the adventure screen. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "game_mode.h"
#include "image.h"
#include "interface_border.h"
#include "math_base.h"
#include "ui_button.h"

namespace Interface {
    class Basic;

    class ButtonsArea final : public BorderWindow
    {
    public:
        // In the order the panel lays them out: first row, then second row.
        enum : int
        {
            BUTTON_NEXT_HERO = 0,
            BUTTON_CONTINUE_MOVEMENT = 1,
            BUTTON_KINGDOM_SUMMARY = 2,
            BUTTON_CAST_SPELL = 3,
            BUTTON_END_TURN = 4,
            BUTTON_ADVENTURE_OPTIONS = 5,
            BUTTON_FILE_OPTIONS = 6,
            BUTTON_SYSTEM_OPTIONS = 7,
            BUTTON_COUNT = 8
        };

        explicit ButtonsArea( Basic & owner );

        void SetPos( int32_t x, int32_t y ) override;
        void SavePosition() override;

        // Enables continue movement, cast spell and next hero by the focus and the kingdom.
        void SetButtonStatus();

        void Redraw();
        void SetRedraw() const;
        // Every button drawn released; the held left button is forgotten.
        void ResetButtons();

        norvane::GameMode QueueEventProcessing();

        // The screen area of a button.
        const norvane::Rect & buttonArea( int button ) const { return _rects[static_cast<size_t>( button )]; }
        const norvane::Button & button( int button ) const { return _buttons[static_cast<size_t>( button )]; }

    private:
        Basic & _interface;
        std::array<norvane::Button, BUTTON_COUNT> _buttons;
        std::array<norvane::Rect, BUTTON_COUNT> _rects;
    };

    class ControlPanel
    {
    public:
        explicit ControlPanel( Basic & owner );
        ControlPanel( const ControlPanel & ) = delete;
        ControlPanel & operator=( const ControlPanel & ) = delete;

        // Loads the icons anew for the current interface theme.
        void ResetTheme();

        const norvane::Rect & GetArea() const { return _area; }
        void SetPos( int32_t x, int32_t y );

        void Redraw() const;
        norvane::GameMode QueueEventProcessing();

        // The icons in order: radar, icons, buttons, status, end turn.
        enum : int
        {
            ICON_RADAR = 0,
            ICON_ICONS = 1,
            ICON_BUTTONS = 2,
            ICON_STATUS = 3,
            ICON_END_TURN = 4,
            ICON_COUNT = 5
        };
        const norvane::Rect & iconArea( int icon ) const { return _rects[static_cast<size_t>( icon )]; }

    private:
        norvane::Rect _area;
        Basic & _interface;
        // Copies, not references into the sprite store: the panel lives as long as the program, longer than a
        // store that is reloaded.
        std::array<norvane::Sprite, ICON_COUNT> _icons;
        std::array<norvane::Rect, ICON_COUNT> _rects;
    };
} // namespace Interface
