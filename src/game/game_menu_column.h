// The behaviour the menus of one button column share (the new-game, multi-player,
// player-count and load menus): their key listing in text-support mode, their choices
// and the input loop that runs them. Their place is given by game_newgame_menus.h.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui_button.h"

class LocalEvent;

namespace norvane::Menu {
    // The listing that text-support mode writes as a menu opens, between two separator lines.
    class MenuListing
    {
    public:
        MenuListing();
        MenuListing( const MenuListing & ) = delete;
        MenuListing & operator=( const MenuListing & ) = delete;
        ~MenuListing();

        void title( const char * text ) const;
        // "Press " with the name of the hotkey event's key, then the ending.
        void key( int hotkeyEvent, const char * ending ) const;

    private:
        const bool _enabled;
    };

    // One choice of a menu: its button, how it is chosen and what it explains.
    struct MenuChoice
    {
        std::unique_ptr<ButtonBase> button;
        // A hotkey event, or a key code tested directly when `isKeyCode` is set.
        int key;
        bool isKeyCode;
        int result;
        const char * helpHeader;
        const char * helpText;
        // Asked when the choice is made: false keeps the menu open (the choice has said why).
        std::function<bool()> isPossible{};
    };

    // A button of the column's slot.
    std::unique_ptr<ButtonBase> makeMenuColumnButton( int32_t slot, int sheet, uint32_t released, uint32_t pressed );

    void drawMenuColumn( const std::vector<MenuChoice> & choices );

    // Runs a menu whose buttons are drawn already; `testOrder` lists the choices (indices into `choices`) in the order
    // they are tested, `choices` itself is in the order of their help. The result of the choice made, or `closed` when
    // input ends. Closing the window is not a way out.
    int runMenuColumn( std::vector<MenuChoice> & choices, const std::vector<size_t> & testOrder, int closed );
} // namespace norvane::Menu
