// The drawbridge in front of a besieged castle's gate. It starts up and intact: the
// gate is closed to the attacker and opened per unit for the castle's own units; a
// lowered bridge lets everybody over; a destroyed one counts as lowered for good. Cell
// 49 lies in front of the gate and cell 50 is the gate. Only the castle's own units
// lower it, on their way out, and it rises again once nothing stands or lies on it.
// The arena of a siege owns the bridge; it reads the running battle's board, graveyard
// and town. Main thread only.
#pragma once

#include <cstdint>

namespace Battle {
    class Unit;

    class Bridge
    {
    public:
        static constexpr int frontIndex = 49;
        static constexpr int gateIndex = 50;

        bool isValid() const { return !_isDestroyed; }
        bool isDestroy() const { return _isDestroyed; }
        bool isDown() const { return _isDown || _isDestroyed; }
        void SetDown( const bool down ) { _isDown = down; }
        // For good: the gate stays open.
        void SetDestroy();

        // A unit stands on cell 49 or 50, or a corpse lies on top of either.
        bool isBridgeOccupied() const;
        // Whether the unit gets over cell 49: always while the bridge is down, else only a
        // unit of the castle's colour, and only while nothing lies on the bridge.
        bool isPassable( const Unit & unit ) const;

        // Intact, lowered and clear: it may rise.
        bool AllowUp() const;
        // Whether the castle's unit must lower the intact, raised and clear bridge to take
        // its head to the destination: a flyer only to land in the gate, a walker to step
        // into the gate from inside the castle or onto the bridge from the gate.
        bool NeedDown( const Unit & unit, int32_t destination ) const;
        // Opens the gate cell for the unit about to act when the bridge would let it over,
        // closes it otherwise.
        void SetPassable( const Unit & unit ) const;
        // Lowers the bridge when the unit's step needs it, else lets it rise: a bridge that
        // is down for a step stays down only while that step needs it. Never touches a
        // destroyed bridge.
        void Action( const Unit & unit, int32_t destination );

    private:
        bool _isDestroyed{ false };
        bool _isDown{ false };
    };
} // namespace Battle
