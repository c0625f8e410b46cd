// Walking a computer hero along the route the opponent stored in the hero's path.
// Main thread only.
#pragma once

class Heroes;

namespace AI {
    // Walks the hero's stored route until it is used up, the hero cannot go on or is lost on the way;
    // the object at the end is visited by the hero's own step code.
    void HeroesMove( Heroes & hero );
} // namespace AI
