// The players of the current map as two rows of icons, one column per player: the
// colour row (who plays the colour, with the player's name under it) and the race row
// (with the race's name), optionally with arrows that swap two neighbouring players.
// The new-game setup makes them interactive; the game information window only draws
// them.
//
// The rows hold pointers to the players of the settings, not copies: whatever rebuilds
// the player list (another map, a remembered setup) must be followed by UpdateInfo
// before the rows are drawn or asked again. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "math_base.h"

class Player;
class Players;

namespace Game {
    // The x offset of column `index` of `count` from a row's anchor: the row is six icons wide, split into `count`
    // equal slots, each icon centred in its slot (six icons touch). Integer arithmetic, truncating.
    int GetStep4Player( int index, int iconWidth, int count );
} // namespace Game

namespace Interface {
    struct PlayerInfo
    {
        // Not owned: the settings own their players.
        Player * player{ nullptr };
        norvane::Rect opponentRect;
        norvane::Rect classRect;
        // Between this column's race icon and the next one's; empty for the last column.
        norvane::Rect swapRect;
    };

    class PlayersInfo
    {
    public:
        // A player's name typed in the setup is cut to this many characters: it goes into saved games and into
        // messages shown to the other players.
        static constexpr size_t nameLimit = 20;

        PlayersInfo( bool showName, bool showRace, bool showSwap );

        // One column per player, in the players' order, laid out from the two row anchors.
        void UpdateInfo( Players & players, const norvane::Point & opponentAnchor, const norvane::Point & classAnchor );

        // Draws every column on the display. In a running game a race icon is bright while its player still plays;
        // during the setup while the map lets that colour choose its race.
        void RedrawInfo( bool inGame ) const;

        void resetSelection() { _selectedPlayer = nullptr; }
        const Player * selectedPlayer() const { return _selectedPlayer; }

        // Handles the current mouse event (a right press, a wheel turn, or a left click the caller has found inside
        // its window) against the columns. True when it hit a column, so that the caller redraws.
        bool QueueEventProcessing();

        // The player of the first column whose colour icon, name area (as wide as the colour icon, 10 pixels high,
        // right under it), race icon or swap arrow holds the point; null for none.
        Player * GetFromOpponentClick( const norvane::Point & point ) const;
        Player * GetFromOpponentNameClick( const norvane::Point & point ) const;
        Player * GetFromClassClick( const norvane::Point & point ) const;
        Player * GetFromOpponentChangeClick( const norvane::Point & point ) const;

        // Exchanges who plays the two colours, their races when both may choose one, and their custom names. The
        // colours, and so the starting places, stay. False, changing nothing, when a human would move to a colour
        // that is not open to both humans and the computer.
        bool SwapPlayers( Player & first, Player & second ) const;

        const std::vector<PlayerInfo> & columns() const { return _columns; }

    private:
        // The column after the one of `player`; null for the last column or a player without one.
        Player * nextPlayer( const Player * player ) const;

        void showHelp( const norvane::Point & point ) const;
        void clickColour( Player & player );
        void renamePlayer( Player & player ) const;

        std::vector<PlayerInfo> _columns;
        Player * _selectedPlayer{ nullptr };
        const bool _showName;
        const bool _showRace;
        const bool _showSwap;
    };
} // namespace Interface
