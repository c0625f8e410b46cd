// A day of the running world as the game's day loop plays it for computer players: the
// calendar step (World::NewDay), then, in turn order (people first, then by colour), the
// turn of every computer kingdom still in play: its colour becomes the current one, its
// fog clears, its heroes drop their routes and the shared opponent plays the kingdom.
// Human players' turns are passed over; the current colour is -1 afterwards.
#pragma once

#include <functional>

class Kingdom;

namespace kit {
    // `afterKingdomTurn` (optional) is called after each computer kingdom's turn.
    void runComputerDay( const std::function<void( const Kingdom & )> & afterKingdomTurn = {} );

    // The same without the calendar step: the turns of a day that has already begun.
    void runComputerTurns( const std::function<void( const Kingdom & )> & afterKingdomTurn = {} );
} // namespace kit
