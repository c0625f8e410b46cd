// The main menu: the hub of the game-mode loop.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "game_mode.h"
#include "image.h"
#include "math_base.h"
#include "ui_button.h"

namespace Game {
    // Runs the main menu; `isFirstGameRun` leads a new user through the first-run choices. Returns the mode the
    // user chose.
    norvane::GameMode MainMenu( bool isFirstGameRun );

    // The menu's buttons, their hover state and the door, once the background is on the display. MainMenu runs one
    // pass after another until a pass names the next mode.
    class MainMenuScreen
    {
    public:
        // Draws the door and the buttons released over the background and presents the display.
        MainMenuScreen();
        MainMenuScreen( const MainMenuScreen & ) = delete;
        MainMenuScreen & operator=( const MainMenuScreen & ) = delete;

        // One poll and what it brings: GAME_NONE while the menu stays. Once an end signal was received
        // (end_signals.h) it is GAME_QUIT, without the quit question. `sleepWhenIdle` lets the poll sleep briefly
        // while the door is not due.
        norvane::GameMode runPass( bool sleepWhenIdle = true );

        // The door's area at the display's size.
        const norvane::Rect & settingsArea() const { return _settingsArea; }

    private:
        struct Shingle
        {
            norvane::Button button;
            uint32_t baseFrame{ 0 };
            bool isOver{ false };
            bool wasOver{ false };
        };

        // Lights and unlights the buttons under the pointer; true when one changed.
        bool updateHover();
        void showHelp() const;
        void animateDoor();

        std::array<Shingle, 5> _shingles;
        norvane::Rect _settingsArea;
        norvane::Sprite _litDoor;
        // The lit door's rows above this one stay the animation's.
        int32_t _litDoorSkip{ 0 };
        uint32_t _doorTick{ 0 };
    };

    // The door's area on a display of that size: the 640 x 480 layout's rectangle scaled in single precision and
    // truncated, as is the number of the lit door's rows that are left out.
    norvane::Rect mainMenuSettingsArea( int32_t displayWidth, int32_t displayHeight );
    int32_t mainMenuLitDoorSkip( int32_t displayHeight );
} // namespace Game
