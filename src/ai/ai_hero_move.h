// How a computer hero walks the route the opponent stored in it, and who may watch.
//
// A walk is drawn only when a human player, or an ally of one, can see the hero and the
// computer's moves are not set to be hidden (AI speed 0); every other walk jumps from tile
// to tile without a single drawing call, redraw request or sleep, so that headless runs
// and unwatched turns cost only the rules. The input is still polled on every step so that
// the window stays responsive: a quit asked for during a walk ends the walk where the hero
// stands and stays pending on the adventure screen, whose day loop answers it once the
// computer's turn is over.
//
// Main thread only.
#pragma once

class Heroes;

namespace AI {
    // Walks the hero along its stored route until the route is used up, the hero cannot go
    // on today or it was lost on the way; the visit at the end is the hero's own step code's.
    void HeroesMove( Heroes & hero );
} // namespace AI

// The player colours that watch computer moves: the human players and their allies. 0 when
// no human player watches.
int AIGetAllianceColors();

// Whether a hero's move is to be shown to the observers: it stands on a tile one of them
// sees, or its next step leads onto a tile whose surroundings they partly see.
bool AIHeroesShowAnimation( const Heroes & hero, unsigned observerColours );
