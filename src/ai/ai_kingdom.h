// The kingdom turn's own rules: how many heroes a computer kingdom wants and which of
// them fight rather than hunt. Main thread only.
#pragma once

#include <vector>

#include "heroes.h"

namespace AI {
    // Hero roles, as Heroes::getAIRole holds them.
    enum : int
    {
        HERO_HUNTER = 0,
        HERO_FIGHTER = 1
    };

    // How many heroes a kingdom wants on a map of that width. A kingdom with a single town in
    // the first four days wants two whatever the map, so that it does not spend its first gold on heroes.
    int kingdomHeroLimit( int mapWidth, int personality, bool earlySingleTown );

    // The roles of armies of these strengths: a fighter is more than three times as strong
    // as the median army; a lone hero hunts.
    std::vector<int> heroRolesByStrength( const std::vector<double> & strengths );

    // Gives every hero of the list its role by army strength.
    void setHeroRoles( VecHeroes & heroes );

    // Whether the tavern's second hero is hired rather than the first: only when he is worth
    // clearly more; values within the opponent's margin of equality leave the first.
    bool prefersSecondRecruit( double firstValue, double secondValue );
} // namespace AI
