// The adventure screen: the map view and the five panels around it (radar, icons, buttons,
// status window and, with the interface hidden, the control panel), laid out either as a
// column beside the map or floating over a full-screen map. It collects which parts need
// redrawing in one word and repaints them together.
//
// Its methods are the whole adventure interface: the day loop and the human turn, the
// commands of the buttons and hotkeys, the focus and the map cursor. Every request the
// rules make of it (a redraw, a panel change, a screen opened from the map) is also kept
// as one recorded line that tests read back, in a program that keeps them. The dimension
// door target comes from an answerer that tests may install instead of the picker. A quit
// asked for during a computer turn waits here for the day loop.
//
// One object for the whole run, built on first use and reached through Interface::Basic::Get. Main thread
// only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game_mode.h"
#include "interface_buttons.h"
#include "interface_gamearea.h"
#include "interface_icons.h"
#include "interface_radar.h"
#include "interface_status.h"
#include "math_base.h"

class Castle;
class Heroes;

namespace Maps {
    class Tiles;
} // namespace Maps

namespace Interface {
    enum redraw_t : int32_t
    {
        REDRAW_RADAR = 0x01,
        REDRAW_HEROES = 0x02,
        REDRAW_CASTLES = 0x04,
        REDRAW_BUTTONS = 0x08,
        REDRAW_STATUS = 0x10,
        REDRAW_BORDER = 0x20,
        REDRAW_GAMEAREA = 0x40,
        REDRAW_ALL = 0xFF
    };

    class Basic
    {
    public:
        Basic( const Basic & ) = delete;
        Basic & operator=( const Basic & ) = delete;

        static Basic & Get();

        // Ends the object; the next Get builds a new one. For tests, each of which must start from a screen that no
        // earlier test has touched; the game never calls it.
        static void Release();

        struct Deleter
        {
            void operator()( Basic * basic ) const { delete basic; }
        };

        // ---- The screen ----

        // Lays the panels out again for the display size and the hide-interface option.
        void Reset();
        // Switches between the fixed layout and the floating panels over a full-screen map.
        void SetHideInterface( bool hide );

        // Adds flags to the pending ones.
        void SetRedraw( const int32_t flags ) { _redraw |= flags; }
        int32_t GetRedrawMask() const { return _redraw; }
        // Redraws what is forced or pending, then nothing is pending.
        void Redraw( int32_t force = 0 );

        // The tile the player picks within the distance, -1 when the pick is cancelled.
        int32_t GetDimensionDoorDestination( int32_t from, int32_t distance, bool water );
        using DimensionDoorAnswerer = std::function<int32_t( int32_t from, int32_t distance, bool water )>;
        // Tests answer the pick instead of the picker; an empty answerer puts the picker back.
        void SetDimensionDoorAnswerer( DimensionDoorAnswerer answerer ) { _dimensionDoorAnswerer = std::move( answerer ); }

        GameArea & getGameArea() { return _gameArea; }
        const GameArea & getGameArea() const { return _gameArea; }
        Radar & GetRadar() { return _radar; }
        const Radar & GetRadar() const { return _radar; }
        IconsPanel & GetIconsPanel() { return _iconsPanel; }
        const IconsPanel & GetIconsPanel() const { return _iconsPanel; }
        ButtonsArea & GetButtonsArea() { return _buttonsArea; }
        const ButtonsArea & GetButtonsArea() const { return _buttonsArea; }
        StatusWindow & GetStatusWindow() { return _statusWindow; }
        const StatusWindow & GetStatusWindow() const { return _statusWindow; }
        ControlPanel & GetControlPanel() { return _controlPanel; }
        const ControlPanel & GetControlPanel() const { return _controlPanel; }

        // The 16-pixel strips along the display's edges where the mouse scrolls the map.
        const norvane::Rect & scrollLeft() const { return _scrollLeft; }
        const norvane::Rect & scrollRight() const { return _scrollRight; }
        const norvane::Rect & scrollTop() const { return _scrollTop; }
        const norvane::Rect & scrollBottom() const { return _scrollBottom; }

        // ---- The day loop and the human turn ----

        // Builds the screen and runs days until a game mode ends the game.
        norvane::GameMode StartGame();
        // One human player's turn; 22 when the turn ends normally.
        norvane::GameMode HumanTurn( bool isLoadedGame );

        // ---- Commands ----

        norvane::GameMode EventEndTurn();
        norvane::GameMode EventExit();
        norvane::GameMode EventNewGame();
        norvane::GameMode EventLoadGame();
        norvane::GameMode EventSaveGame();
        norvane::GameMode EventFileDialog();
        norvane::GameMode EventSystemDialog();
        norvane::GameMode EventAdventureDialog();
        norvane::GameMode EventGameInfo();
        void EventPuzzleMaps();
        void EventKingdomInfo();
        void EventViewWorld();
        void EventNextHero();
        void EventNextTown();
        void EventContinueMovement();
        void EventCastSpell();
        void EventSwitchHeroSleeping();
        norvane::GameMode EventDefaultAction( norvane::GameMode mode );
        void EventOpenFocus();
        norvane::GameMode EventDigArtifact();
        // A Direction bit: moves the focused hero one tile that way, or scrolls the map without one.
        void EventKeyArrowPress( int direction );
        void EventSwitchShowRadar();
        void EventSwitchShowButtons();
        void EventSwitchShowStatus();
        void EventSwitchShowIcons();
        void EventSwitchShowControlPanel();

        // Stops the hero and plans its route to the destination; a negative destination plans anew to the route's own.
        void CalculateHeroPath( Heroes * hero, int32_t destinationIdx );
        // Plans the route, or starts walking when the route's destination is chosen again.
        void ShowPathOrStartMoveHero( Heroes * hero, int32_t destinationIdx );
        void MoveHeroFromArrowKeys( Heroes & hero, int direction );

        // ---- Focus and map cursor ----

        void SetFocus( Heroes * hero );
        void SetFocus( Castle * castle );
        // 1 hero, 2 town, 3 the first awake hero.
        void ResetFocus( int priority );
        void RedrawFocus();
        // The current player's focused hero or town, or null.
        Heroes * GetFocusHeroes() const;
        Castle * GetFocusCastle() const;

        // The cursor theme over a map tile for the current focus.
        static int GetCursorTileIndex( int32_t index );
        static int GetCursorFocusHeroes( const Heroes & hero, const Maps::Tiles & tile );
        static int GetCursorFocusShipmaster( const Heroes & hero, const Maps::Tiles & tile );
        static int GetCursorFocusCastle( const Castle & castle, const Maps::Tiles & tile );

        void MouseCursorAreaClickLeft( int32_t index );
        void MouseCursorAreaPressRight( int32_t index ) const;

        // ---- Recorded requests ----

        // What was asked of the screen, one line per request in order, for tests to read and clear. Only a program that
        // switches the keeping on has it (the test programs do at their start): the game keeps nothing, so a long game
        // does not grow with its redraws. The switch is the process's, whatever becomes of the screen object.
        static void KeepRequests( bool keep );
        static bool isKeepingRequests();
        void record( std::string request );
        const std::vector<std::string> & requests() const { return _requests; }
        void clearRequests() { _requests.clear(); }

    private:
        Basic();
        ~Basic() = default;

        void setScrollRects();

        GameArea _gameArea{ *this };
        Radar _radar{ *this };
        IconsPanel _iconsPanel{ *this };
        ButtonsArea _buttonsArea{ *this };
        StatusWindow _statusWindow{ *this };
        ControlPanel _controlPanel{ *this };
        int32_t _redraw{ 0 };
        norvane::Rect _scrollLeft;
        norvane::Rect _scrollRight;
        norvane::Rect _scrollBottom;
        norvane::Rect _scrollTop;

        DimensionDoorAnswerer _dimensionDoorAnswerer;
        std::vector<std::string> _requests;
    };

    // The quit question: GAME_QUIT when the player confirms, else GAME_NONE. It draws nothing but the question, so
    // screens without the adventure screen ask it without building that screen.
    norvane::GameMode AskQuit();

    // The kind of the current player's focus: 1 hero, 2 town, 0 none (also without a current player).
    int GetFocusType();
    // The current player's focused hero or town, or null.
    Heroes * GetFocusHeroes();
    Castle * GetFocusCastle();
    // The focused hero's or town's map position, the map's middle without a focus.
    norvane::Point GetFocusCenter();
} // namespace Interface

namespace Game {
    // The town screen from the map, stepping through the kingdom's towns as the screen asks.
    void OpenCastleDialog( Castle & castle, bool updateFocus = true );
    // The hero screen from the map, stepping through the kingdom's heroes as the screen asks.
    void OpenHeroesDialog( Heroes & hero, bool updateFocus, bool windowAnimation, bool disableDismiss );
} // namespace Game
