/*
 * Checks how a town's buildings turn into the strength of its battle towers and into the text that
 * describes them. The first test fixes the rule on plain numbers, where a count of buildings
 * becomes a count of Archers. The second puts the rule behind a Castle, whose counted buildings
 * give the Archers and whose mage guild gives the bonus. The third checks the sentences made from
 * those two figures. The tests share no state.
 */
#include "battle_tower.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "race.h"

// The main tower takes the building count, held between 1 and 20. A turret has half of the main
// tower's figure, rounded down and raised to at least 1: 9 gives 4, and 25 gives 10, half of 20,
// not 12.
TEST( BattleTower, ArchersFollowTheBuildingCountWithTheirCaps )
{
    struct Case
    {
        uint32_t buildings;
        uint32_t mainTower;
        uint32_t turret;
    };
    const Case cases[] = {
        // Half of 1 is 0, and of 0 nothing: a tower still fires with one Archer.
        { 0, 1, 1 }, { 1, 1, 1 }, { 3, 3, 1 }, { 9, 9, 4 }, { 20, 20, 10 }, { 21, 20, 10 }, { 25, 20, 10 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Battle::GetTowerArcherCount( c.buildings, Battle::TOWER_MAIN ), c.mainTower ) << c.buildings;
        EXPECT_EQ( Battle::GetTowerArcherCount( c.buildings, Battle::TOWER_LEFT ), c.turret ) << c.buildings;
        EXPECT_EQ( Battle::GetTowerArcherCount( c.buildings, Battle::TOWER_RIGHT ), c.turret ) << c.buildings;
    }
}

TEST( BattleTower, StrengthCountsTheTownsBuildingsAndTheGuildGivesTheBonus )
{
    // Nine counted buildings: the guild's higher levels and the upgrades do not count.
    const uint32_t buildings = BUILD_CASTLE | BUILD_TAVERN | BUILD_WELL | BUILD_LEFTTURRET | BUILD_MOAT | BUILD_MAGEGUILD1 |
                               BUILD_MAGEGUILD2 | BUILD_MAGEGUILD3 | DWELLING_MONSTER1 | DWELLING_MONSTER2 | DWELLING_UPGRADE2 |
                               BUILD_THIEVESGUILD;
    const Castle town( Race::KNIGHT, Color::BLUE, "Keep", norvane::Point( 4, 4 ), buildings );
    // The figures below rest on this count, so a mismatch stops the test. The turret has 9 / 2 = 4
    // Archers but keeps the full bonus of 3, the highest guild level.
    ASSERT_EQ( town.CountBuildings(), 9u );

    const Battle::TowerStrength main = Battle::GetTowerStrength( town, Battle::TOWER_MAIN );
    EXPECT_EQ( main.count, 9u );
    EXPECT_EQ( main.bonus, 3u );
    const Battle::TowerStrength left = Battle::GetTowerStrength( town, Battle::TOWER_LEFT );
    EXPECT_EQ( left.count, 4u );
    EXPECT_EQ( left.bonus, 3u );
}

TEST( BattleTower, InfoDescribesTheBuiltTowersInOrder )
{
    EXPECT_EQ( Battle::Tower::GetNameOfType( Battle::TOWER_LEFT ), "Left Turret" );
    EXPECT_EQ( Battle::Tower::GetNameOfType( Battle::TOWER_RIGHT ), "Right Turret" );
    EXPECT_EQ( Battle::Tower::GetNameOfType( Battle::TOWER_MAIN ), "Ballista" );
    // A type that is neither turret gets the main tower's name.
    EXPECT_EQ( Battle::Tower::GetNameOfType( 7 ), "Ballista" );

    const norvane::Point center( 4, 4 );
    struct Case
    {
        uint32_t buildings;
        std::string info;
    };
    // The castle itself counts, so alone it gives 1 Archer. Without a guild the bonus clause is
    // left out of the sentence.
    const Case cases[] = {
        // No castle, no towers: even a built turret is not described.
        { BUILD_TENT | BUILD_LEFTTURRET, "" },
        { BUILD_CASTLE, "The Ballista fires with the strength of 1 Archers." },
        { BUILD_CASTLE | BUILD_RIGHTTURRET | BUILD_TAVERN | BUILD_WELL,
          "The Ballista fires with the strength of 4 Archers.\n \nThe Right Turret fires with the strength of 2 Archers." },
        // The left turret comes before the right one, after the main tower.
        { BUILD_CASTLE | BUILD_RIGHTTURRET | BUILD_LEFTTURRET | BUILD_MAGEGUILD1 | BUILD_MAGEGUILD2,
          "The Ballista fires with the strength of 4 Archers, each with a +2 bonus to their attack skill.\n \n"
          "The Left Turret fires with the strength of 2 Archers, each with a +2 bonus to their attack skill.\n \n"
          "The Right Turret fires with the strength of 2 Archers, each with a +2 bonus to their attack skill." },
    };
    for ( const Case & c : cases ) {
        const Castle town( Race::SORCERESS, Color::RED, "Glade", center, c.buildings );
        EXPECT_EQ( Battle::Tower::GetInfo( town ), c.info ) << std::hex << c.buildings;
    }
}
