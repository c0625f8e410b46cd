// The sides of a battle and the lists of units that forces, turn orders and working
// copies use.
//
// A unit list holds pointers it does not own. A force is one side built from one army:
// it owns the units it made from the army's slots (and those added to it later) and
// deletes them with itself; the army it was built from outlives it. Unit uids come from
// one counter per battle, so they are unique in it and never 0. The sorts of a list
// decide the order of turns, so every one of them keeps the list order among equals:
// a seeded battle plays the same with every standard library. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "players.h"

class Army;
class Troops;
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
        // A working copy with room for 16 units at least; with onlyValid, without the dead.
        Units( const Units & list, bool onlyValid );
        Units & operator=( const Units & ) = default;
        virtual ~Units() = default;

        // By current speed, fastest or slowest first; equal speeds keep their order.
        void SortFastest();
        void SortSlowest();
        // Shooters with shots left ahead of the rest, each group in its old order.
        void SortArchers();

        // The first unit in list order with that uid, or with any of the mode bits; null without one.
        Unit * FindUID( uint32_t uid ) const;
        Unit * FindMode( uint32_t mask ) const;

    private:
        void sortBySpeed( bool fastestFirst );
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
        // The uid of the unit made from each army slot, 0 for a slot without one.
        const std::vector<uint32_t> & getSlotUids() const { return _uids; }

        // Whether the side can still fight. During the battle any living unit counts,
        // summoned elementals and mirror images included; for the outcome (wholeForce
        // false) only a unit made from the army that has creatures left.
        bool isValid( bool wholeForce = true ) const;

        // The gold the side pays to leave the battle: the price of its living creatures,
        // cut by the commander's surrender artifact or by half, then by Diplomacy; at
        // least 1, and never more than a treasury can hold.
        uint32_t GetSurrenderCost() const;

        // What the side's units add to their own figures: the commander's attack and defence,
        // and the army's morale and luck.
        struct Figures
        {
            int attack{ 0 };
            int defense{ 0 };
            int morale{ 0 };
            int luck{ 0 };
        };

        // The figures as they stood when first asked for in the round: every strike and every
        // unit's turn asks for them, and working them out reads the commander's whole bag and
        // the army's troops each time. A battle changes neither its commanders' artifacts,
        // skills and town nor its armies' troops (the survivors are written back when it
        // ends), so they hold until the next round starts and they are worked out again.
        const Figures & GetFigures() const;
        bool isBuiltFrom( const Army & army ) const { return &_army == &army; }

        // The start of a round: the commander may cast again, the figures are to be worked out
        // again, and every unit starts its round.
        void NewTurn();

        // The dead of every unit in list order, an entry for a unit without losses too.
        Troops GetKilledTroops() const;
        // Any unit of the force, alive or not, is of that monster.
        bool HasMonster( const Monster & monster ) const;
        // Creatures lost and the hit points they had; 64-bit, as the losses of several
        // huge stacks add up beyond 32 bits.
        uint64_t GetDeadCounts() const;
        uint64_t GetDeadHitPoints() const;

        // Writes the survivors of every unit made from the army back into its slot; the
        // creatures added during the battle never join the army.
        void SyncArmyCount();

        // The idle animation of standing units, for the battle screen: whether any unit
        // changed its picture.
        bool animateIdleUnits();
        void resetIdleAnimation();

    private:
        Army & _army;
        // The uid of the unit made from each army slot, 0 for a slot without a valid troop.
        std::vector<uint32_t> _uids;
        // Worked out on the first question of a round (GetFigures).
        mutable std::optional<Figures> _figures;
    };
} // namespace Battle
