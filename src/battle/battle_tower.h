// The towers of a besieged castle as the siege sees them: how many Archers each
// tower fires with and the attack bonus they get, and the text that describes the
// towers on the town and battle screens. The rule is a pure function of the town's
// counted buildings and mage guild level, so that the strength estimate of a siege
// and the battle's own tower units read the same numbers without any arena.
//
// Main thread only (the text passes through the translation catalogue).
#pragma once

#include <cstdint>
#include <string>

class Castle;

namespace Battle {
    // Tower types; they are also the bits the siege uses for each tower.
    enum : int
    {
        TOWER_LEFT = 1,
        // The central keep.
        TOWER_MAIN = 2,
        TOWER_RIGHT = 4
    };

    struct TowerStrength
    {
        // Archers the tower fires with; never 0.
        uint32_t count{ 1 };
        // Added to the Archers' attack.
        uint32_t bonus{ 0 };
    };

    // The tower count from the number of counted buildings: the main tower fires with
    // one Archer per building up to 20, a turret with half as many up to 10.
    uint32_t GetTowerArcherCount( uint32_t buildingCount, int type );
    // The count and bonus of the town's tower of that type.
    TowerStrength GetTowerStrength( const Castle & castle, int type );

    class Tower
    {
    public:
        // "Left Turret", "Right Turret", and "Ballista" for the main tower and any other type.
        static std::string GetNameOfType( int type );
        // One sentence per tower (main, left, right) of a town with a castle, empty text
        // for a town without one.
        static std::string GetInfo( const Castle & castle );
    };
} // namespace Battle
