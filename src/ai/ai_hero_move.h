// Walking a computer hero along the route the opponent stored in the hero's path, and who
// watches it: the colours of the human players and their allies, and whether one of them
// could see the hero where it stands or is about to step. Main thread only.
#pragma once

#include <cstdint>

class Heroes;

namespace AI {
    // Walks the hero's stored route until it is used up, the hero cannot go on or is lost on the way;
    // the object at the end is visited by the hero's own step code.
    void HeroesMove( Heroes & hero );
} // namespace AI

// The colours (a bit set) from which a computer hero's moves may be seen; 0 when no human
// player watches.
int AIGetAllianceColors();

// Whether the hero's moves and fades are to be shown to the observer colours: never with
// the computer's speed at 0 or without observers.
bool AIHeroesShowAnimation( const Heroes & hero, uint32_t observerColours );
