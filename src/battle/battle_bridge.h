// The drawbridge in front of a besieged castle's gate. It starts up and intact: the
// gate is closed to the attacker and opened per unit for the castle's own units; a
// lowered bridge lets everybody over; a destroyed one counts as lowered for good. Cell
// 49 lies in front of the gate and cell 50 is the gate. The arena of a siege owns the
// bridge; it reads the running battle's board and graveyard. Main thread only.
#pragma once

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

    private:
        bool _isDestroyed{ false };
        bool _isDown{ false };
    };
} // namespace Battle
