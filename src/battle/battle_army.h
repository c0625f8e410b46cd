// The sides of a battle and the lists of units that forces, turn orders and working
// copies use.
//
// A unit list holds pointers it does not own. A force is one side built from one army:
// it owns the units it made from the army's slots (and those added to it later) and
// deletes them with itself; the army it was built from outlives it. Unit uids come from
// one counter per battle, so they are unique in it and never 0. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "players.h"

class Army;
class HeroBase;
class Monster;

namespace Rand {
    class DeterministicRandomGenerator;
}

namespace Battle {
    class Unit;

    class Units : public std::vector<Unit *>
    {
    public:
        // Room for 16 units.
        Units();
        Units( const Units & ) = default;
        Units & operator=( const Units & ) = default;
        virtual ~Units() = default;
    };

    // Issues uids 1, 2, 3, ... in the order units are made.
    class TroopsUidGenerator
    {
    public:
        uint32_t GetUniqueId() { return _id++; }

    private:
        uint32_t _id{ 1 };
    };

    class Force : public Units, public BitModes
    {
    public:
        // One unit per valid slot, in slot order, at the formation's start cell: the
        // attacker on the left edge, the defender (reflect) on the right edge facing left.
        Force( Army & army, bool reflect, Rand::DeterministicRandomGenerator & randomGenerator, TroopsUidGenerator & uidGenerator );
        Force( const Force & ) = delete;
        Force & operator=( const Force & ) = delete;
        ~Force() override;

        HeroBase * GetCommander();
        const HeroBase * GetCommander() const;
        int GetColor() const;
        int GetControl() const;

        Units & getUnits() { return *this; }
        const Units & getUnits() const { return *this; }

        // Any unit of the force, alive or not, is of that monster.
        bool HasMonster( const Monster & monster ) const;

    private:
        Army & _army;
        // The uid of the unit made from each army slot, 0 for a slot without a valid troop.
        std::vector<uint32_t> _uids;
    };
} // namespace Battle
