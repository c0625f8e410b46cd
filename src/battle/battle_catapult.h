// The attacker's catapult in a siege: how many shots it fires each round, how hard
// and how surely they hit, which castle target each shot goes to, and where it lands
// on the screen. Its strength is fixed from the commander when the siege begins; every
// draw comes from the battle's generator in the order target, damage, hit, so that a
// battle replays from its seed. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "math_base.h"

class HeroBase;

namespace Rand {
    class DeterministicRandomGenerator;
}

namespace Battle {
    // The current value of every castle target by its number (Battle::CAT_WALL1 and on);
    // slot 0 is unused. A wall holds its remaining strength, any other target 1 while it
    // stands and 0 after.
    using CastleTargetValues = std::array<int32_t, 9>;

    class Catapult
    {
    public:
        Catapult( const HeroBase & commander, Rand::DeterministicRandomGenerator & randomGenerator );
        Catapult( const Catapult & ) = delete;
        Catapult & operator=( const Catapult & ) = delete;

        uint32_t GetShots() const { return _shots; }

        // 1 or 2; draws unless every shot does double damage.
        uint32_t GetDamage() const;
        // Draws only for a catapult that may miss.
        bool IsNextShotHit() const;
        // The next shot's target: a wall still standing, else a turret, else the bridge, else
        // the main tower; 0 when nothing is left. Draws once whenever there is
        // something to shoot at.
        int GetTarget( const CastleTargetValues & values ) const;

        // Where a shot at the target lands on the screen, hit or missed; the origin for any
        // other target.
        static norvane::Point GetTargetPosition( int target, bool hit );

    private:
        uint32_t _shots{ 1 };
        uint32_t _doubleDamageChance{ 25 };
        bool _canMiss{ true };
        Rand::DeterministicRandomGenerator & _randomGenerator;
    };
} // namespace Battle
