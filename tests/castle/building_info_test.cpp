#include "building_info.h"

#include <gtest/gtest.h>

#include "castle.h"
#include "race.h"

TEST( BuildingInfo, PricesComeFromTheFirstRowOpenToTheRace )
{
    struct Case
    {
        uint32_t building;
        int race;
        int32_t gold;
        int32_t wood;
    };
    const Case cases[] = {
        { BUILD_THIEVESGUILD, Race::NECROMANCER, 750, 5 },
        { BUILD_SPEC, Race::BARBARIAN, 2000, 10 },
        { BUILD_SPEC, Race::NECROMANCER, 1000, 0 },
        { DWELLING_MONSTER1, Race::WIZARD, 400, 0 },
        { DWELLING_MONSTER6, Race::WARLOCK, 15000, 0 },
        { DWELLING_UPGRADE7, Race::WARLOCK, 5000, 0 },
        // Race 0 takes the first row of the building; a mask of races the first row open to one of them.
        { DWELLING_MONSTER1, 0, 200, 0 },
        { BUILD_SPEC, 0, 1500, 5 },
        { BUILD_WEL2, Race::WARLOCK, 1000, 0 },
        { DWELLING_MONSTER2, Race::BARBARIAN | Race::SORCERESS, 800, 5 },
        // Buildings a race lacks, the tent, no bit and a mask of buildings cost nothing; a race value with stray bits
        // is matched by its race bits.
        { DWELLING_UPGRADE3, Race::BARBARIAN, 0, 0 },
        { BUILD_SHRINE, Race::KNIGHT, 0, 0 },
        { BUILD_TENT, Race::KNIGHT, 0, 0 },
        { BUILD_NOTHING, Race::KNIGHT, 0, 0 },
        { BUILD_WELL | BUILD_TAVERN, Race::KNIGHT, 0, 0 },
        { BUILD_WELL, 3000, 500, 0 },
    };
    for ( const Case & c : cases ) {
        const Funds cost = BuildingInfo::GetCost( c.building, c.race );
        EXPECT_EQ( cost.gold, c.gold ) << std::hex << c.building << " " << c.race;
        EXPECT_EQ( cost.wood, c.wood ) << std::hex << c.building << " " << c.race;
    }
}
