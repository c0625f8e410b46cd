// The walk of a computer hero along the route stored in its path. Main thread only.
#pragma once

class Heroes;

namespace AI {
    void HeroesMove( Heroes & hero );
}
