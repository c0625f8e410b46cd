// Fixed rule numbers shared by the adventure rules, towns, heroes and the computer
// players, and the two texts of the experience dialog element. Pure lookups over
// constant data.
#pragma once

#include <cstdint>

#include "mp2.h"

namespace GameStatic {
    // Percent of a troop lost when a hero passes a whirlpool.
    uint32_t GetLostOnWhirlpoolPercent();
    // Days a kingdom without towns survives.
    uint32_t GetGameOverLostDays();
    // Spell points every hero regains per day.
    uint32_t GetHeroesRestoreSpellPointsPerDay();
    // The most heroes one kingdom may hold.
    uint32_t GetKingdomMaxHeroes();
    // Creatures the well adds to the weekly growth of every dwelling.
    uint32_t GetCastleGrownWell();
    // Creatures the race's growth building adds to the weekly growth of the first dwelling.
    uint32_t GetCastleGrownWel2();
    // Creatures added to a dwelling in the week of its creature.
    uint32_t GetCastleGrownWeekOf();
    // Percent of the present stock added in the month of a creature.
    uint32_t GetCastleGrownMonthOf();
    // Defence lost by a troop standing in the moat.
    uint32_t GetBattleMoatReduceDefense();

    // The fog-clearing radius in tiles of a viewer kind: 1 a town, 2 a hero, 3 what each
    // telescope adds, 4 an observation tower, 5 an eye of the magi; 0 for unknown kinds.
    uint32_t GetOverViewDistance( uint32_t kind );

    // Percent of its maximum spell points a hero regains per day in a town whose mage
    // guild has that level (1 to 5); 0 otherwise.
    uint32_t GetMageGuildRestoreSpellPointsPercentDay( int level );

    // The luck or morale change for having visited an object of that type (its action
    // form); 0 for every other type. Which of the two it counts in is for the caller.
    int32_t ObjectVisitedModifiers( MP2::MapObjectType type );
} // namespace GameStatic

namespace norvane {
    // The translated title and help text of the experience dialog element.
    const char * getExperienceName();
    const char * getExperienceDescription();
} // namespace norvane
