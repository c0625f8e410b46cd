// The computer's towns and the troops its heroes take from them. Main thread only.
#pragma once

class Castle;
class Heroes;
class Funds;

namespace AI {
    void ReinforceHeroInCastle( Heroes & hero, Castle & castle, const Funds & budget );
}
