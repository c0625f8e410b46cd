// How a computer kingdom develops its towns and strengthens the heroes that stand in them.
//
// The building policy is a handful of fixed lists: the income buildings, the defensive
// buildings and one build order per race. Each entry carries a wealth factor p: the
// building is bought only while the kingdom holds about p times its price, so that cheap
// essentials go first and luxuries wait for a full treasury. A capital pays only the plain
// price whatever the factor. A town buys at most one building a day.
//
// The lists live for the whole run; everything else works on the town, kingdom and army
// passed in. Random choices come from the thread's generator. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class Castle;
class Funds;
class Heroes;

namespace AI {
    struct BuildOrder
    {
        // One building bit of a town.
        uint32_t building;
        // The wealth factor, 1 or more.
        int priority;
    };

    const std::vector<BuildOrder> & GetIncomeStructures( int race );
    const std::vector<BuildOrder> & GetDefensiveStructures();
    const std::vector<BuildOrder> & GetBuildOrder( int race );

    // Buys the building when the town's rules and the kingdom's funds allow it; false for one already built.
    bool BuildIfAvailable( Castle & castle, uint32_t building );
    // Buys the building only while the kingdom holds the multiplier (1 to 99) times its price.
    bool BuildIfEnoughResources( Castle & castle, uint32_t building, uint32_t multiplier );
    // 1 for the kingdom's capital, else a draw from min to max.
    uint32_t GetResourceMultiplier( const Castle & castle, uint32_t min, uint32_t max );

    // At most one building step of the town's day; true when something was built.
    bool CastleDevelopment( Castle & castle );

    // Gives the hero in the town a spell book, upgrades, recruits within the budget and the
    // town's best troops, in battle order.
    void ReinforceHeroInCastle( Heroes & hero, Castle & castle, const Funds & budget );
} // namespace AI
