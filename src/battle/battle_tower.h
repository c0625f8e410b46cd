// The towers of a besieged castle: how many Archers each tower fires with and the
// attack bonus they get, the text that describes the towers on the town and battle
// screens, and the tower as a shooting unit of the siege. The rule is a pure function of
// the town's counted buildings and mage guild level, so that the strength estimate of a
// siege, the town screens and the battle's own tower units read the same numbers; only
// the unit needs a running battle.
//
// A tower unit stands on no cell and belongs to neither force; the arena of a siege owns
// it. Main thread only (the text passes through the translation catalogue).
#pragma once

#include <cstdint>
#include <string>

#include "battle_troop.h"
#include "math_base.h"

class Castle;

namespace Rand {
    class DeterministicRandomGenerator;
}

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

    // A castle tower as a unit of Archers that shoots at the town's enemies: the count and
    // the bonus are the town's rule above, fixed when the siege begins.
    class Tower : public Unit
    {
    public:
        Tower( const Castle & castle, int type, Rand::DeterministicRandomGenerator & randomGenerator, uint32_t uid );
        Tower( const Tower & ) = delete;
        Tower & operator=( const Tower & ) = delete;
        ~Tower() override = default;

        int GetType() const { return _towerType; }
        uint32_t GetBonus() const { return _attackBonus; }

        // The Archers' attack with the town's bonus.
        int GetAttack() const override;
        // The town's colour: a tower has no army.
        int GetColor() const override { return _color; }
        // Until the tower is destroyed, whatever its count.
        bool isValid() const override { return _isValid; }

        std::string GetName() const { return GetNameOfType( _towerType ); }
        // Where the tower's shot leaves the screen picture.
        norvane::Point GetPortPosition() const;
        // For good; a turret leaves rubble on its foundation cell, the main tower none.
        void SetDestroy();

        // "Left Turret", "Right Turret", and "Ballista" for the main tower and any other type.
        static std::string GetNameOfType( int type );
        // One sentence per tower (main, left, right) of a town with a castle, empty text
        // for a town without one.
        static std::string GetInfo( const Castle & castle );

    private:
        int _towerType;
        int _color;
        uint32_t _attackBonus;
        bool _isValid{ true };
    };
} // namespace Battle
