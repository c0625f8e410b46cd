// The experimental settings: the optional rule and interface switches of the four
// extended option sets as a scrolled column of check boxes, each toggled by a click.
//
// The dialog changes the options in Settings at once and keeps no copy, so there is
// nothing to cancel; it writes "norvane.bin" whenever it closes and leaves
// "norvane.cfg" alone. Opened from a running game, only the game set's options may
// change: the others are drawn grey and ignore clicks.
//
// The window draws onto the display and puts back what it covered when it returns,
// without presenting it. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"
#include "interface_list.h"
#include "math_base.h"

namespace Dialog {
    // The option ids the dialog lists, in their order on screen: sorted by their translated labels, byte by byte and
    // greatest first. The fade option is listed only at a video mode of exactly 640 x 480, the one size it works at.
    std::vector<uint32_t> ExtSettingsIds();

    // The list of the dialog, with its origin at the corner of the window's inner area, which must already show the
    // window: the list's background (all but the scroll column's track) is taken from the display at construction
    // and put back before every redraw, and once more when the list goes.
    class SettingsListBox : public Interface::ListBox<uint32_t>
    {
    public:
        SettingsListBox( const norvane::Point & origin, bool inGame );

        SettingsListBox( const SettingsListBox & ) = delete;
        SettingsListBox & operator=( const SettingsListBox & ) = delete;

        ~SettingsListBox() override = default;

        // The check box with its mark when the option is on, and the label beside it, wrapped at 250 pixels; a label
        // of two lines starts higher, so that both lines keep to the row. No row is highlighted.
        void RedrawItem( const uint32_t & id, int32_t x, int32_t y, bool current ) override;

        // The saved background and the scroll column's track.
        void RedrawBackground( const norvane::Point & origin ) override;

        void ActionCurrentUp() override {}
        void ActionCurrentDn() override {}

        // Both toggle: the list calls a click on the current row a double click, and every click is one toggle.
        void ActionListDoubleClick( uint32_t & id ) override { toggle( id ); }
        void ActionListSingleClick( uint32_t & id ) override { toggle( id ); }

        // The options have no help texts.
        void ActionListPressRight( uint32_t & /* id */ ) override {}

        using Interface::ListBox<uint32_t>::ActionListDoubleClick;
        using Interface::ListBox<uint32_t>::ActionListSingleClick;
        using Interface::ListBox<uint32_t>::ActionListPressRight;

    private:
        // Whether the option is drawn grey and ignores clicks.
        bool isLocked( uint32_t id ) const;

        void toggle( uint32_t id ) const;

        const bool _inGame;
        norvane::ImageRestorer _background;
    };

    // Runs the dialog; with `inGame` only the options that may change during a game can be toggled.
    void ExtSettings( bool inGame );
} // namespace Dialog
