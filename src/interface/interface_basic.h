// The adventure screen as the rules reach it. The map view and its panels are drawn by
// the adventure interface; until then this object keeps what the rules ask of it: the
// pending redraw flags, the focus it was told to set, and every panel request (radar,
// icons, status window) and every screen opened from the map, each as one recorded line
// that tests read back. The dimension door target comes from an answerer that tests
// install; without one the pick is cancelled (-1). A quit asked for during a computer turn
// waits here for the day loop.
//
// One object for the whole run, reached through Interface::Basic::Get. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "interface_gamearea.h"
#include "interface_icons.h"
#include "interface_radar.h"
#include "interface_status.h"
#include "math_base.h"

class Castle;
class Heroes;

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

        // Adds flags to the pending ones.
        void SetRedraw( const int32_t flags ) { _redraw |= flags; }
        int32_t GetRedrawMask() const { return _redraw; }
        // Redraws what is forced or pending, then nothing is pending.
        void Redraw( int32_t force = 0 );

        void SetFocus( Heroes * hero );
        void SetFocus( Castle * castle );
        Heroes * GetFocusHeroes() const { return _focusHero; }
        Castle * GetFocusCastle() const { return _focusCastle; }
        void ResetFocus( int kind );
        void RedrawFocus();

        // Stops the hero and plans its route to the destination; a negative destination plans anew to the route's own.
        void CalculateHeroPath( Heroes * hero, int32_t destinationIdx );

        // The tile the player picks within the distance, -1 when the pick is cancelled.
        int32_t GetDimensionDoorDestination( int32_t from, int32_t distance, bool water );
        using DimensionDoorAnswerer = std::function<int32_t( int32_t from, int32_t distance, bool water )>;
        void SetDimensionDoorAnswerer( DimensionDoorAnswerer answerer ) { _dimensionDoorAnswerer = std::move( answerer ); }

        Radar & GetRadar() { return _radar; }
        const Radar & GetRadar() const { return _radar; }
        IconsPanel & GetIconsPanel() { return _iconsPanel; }
        StatusWindow & GetStatusWindow() { return _statusWindow; }

        // What was asked of the screen, one line per request in order; tests read and clear it.
        void record( std::string request ) { _requests.push_back( std::move( request ) ); }
        const std::vector<std::string> & requests() const { return _requests; }
        void clearRequests() { _requests.clear(); }

        // The map view
        GameArea & getGameArea() { return _gameArea; }
        const GameArea & getGameArea() const { return _gameArea; }

        // A quit the player asked for while the computer played. The computer's walks stop at once and leave it
        // here, since only the day loop may end the game; it answers the request after the computer's turn.
        void SetQuitPending( const bool pending ) { _quitPending = pending; }
        bool isQuitPending() const { return _quitPending; }

    private:
        Basic() = default;

        GameArea _gameArea{ *this };
        Radar _radar{ *this };
        IconsPanel _iconsPanel{ *this };
        StatusWindow _statusWindow{ *this };
        int32_t _redraw{ 0 };
        Heroes * _focusHero{ nullptr };
        Castle * _focusCastle{ nullptr };
        DimensionDoorAnswerer _dimensionDoorAnswerer;
        std::vector<std::string> _requests;
        bool _quitPending{ false };
    };

    // The current player's focused hero, or null (no current player, or the focus is not a hero).
    Heroes * GetFocusHeroes();
} // namespace Interface

namespace Game {
    // Opens the town screen; from the map when asked from the adventure map.
    void OpenCastleDialog( Castle & castle, bool fromMap = true );
    // Opens the hero screen from the map.
    void OpenHeroesDialog( Heroes & hero, bool updateFocus, bool windowAnimation, bool disableDismiss );
} // namespace Game

namespace ViewWorld {
    // The whole-map view: 1 artifacts, 2 mines, 3 resources, 4 heroes, 5 towns, 6 all.
    void ViewWorldWindow( int color, int mode, Interface::Basic & interface );
} // namespace ViewWorld
