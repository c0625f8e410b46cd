// The cheapest way to every cell of the battle board for the unit whose turn it is: a
// move cost and the cell each is reached from. Walkers spread cell by cell (two-cell
// units turn on the spot for nothing, a moat swallows the rest of the move, a raised
// bridge stays shut to those it does not let over); flyers reach every cell they can
// stand on at its board distance. A cell holding another unit is never a place to end
// a move, but it gets the cost and the cell from which the unit would strike it.
//
// The arena keeps one pathfinder for the whole battle and calculates it at the start of
// every unit's turn; the answers describe that unit and the board as it stood then. All
// storage (the 99 nodes, the neighbour tables, the queue) is made in the constructor and
// reused, so a calculation allocates nothing. Every query accepts any index: outside the
// board it answers an unreached cell or an empty list. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "battle_board.h"
#include "battle_cell.h"
#include "world_pathfinding.h"

namespace Battle {
    class Unit;

    struct BattleNode final : public PathfindingNode<uint16_t>
    {
        // An unreached cell: no from, cost 99, open.
        BattleNode();

        void resetNode() override;

        // The unit can end its move here; false for blocked cells and cells that hold a unit.
        bool _isOpen{ true };
        // A two-cell unit faces left on arriving here.
        bool _isLeftDirection{ false };
    };

    class AIBattlePathfinder : public Pathfinder<BattleNode>
    {
    public:
        // The cost that stands for a cell no move reaches.
        static constexpr uint32_t unreachedCost = 99;

        AIBattlePathfinder();

        // Every cell unreached, no start.
        void reset() override;

        // Everything again for the unit as it stands now.
        void calculate( const Unit & unit );

        // The cost and node of a cell; an unreached node for an index outside the board.
        uint32_t getDistance( int targetIndex ) const override;
        const BattleNode & getNode( int targetIndex ) const override;

        // Open with a from (the tail of a two-cell unit included), or the unit's own head;
        // never a cell that holds another unit, even one struck without a move.
        static bool nodeIsPassable( const BattleNode & node );
        bool hexIsPassable( int targetIndex ) const;

        // In ascending order: the unit's own cells and every open cell it reaches within the range.
        Indexes getAllAvailableMoves( uint32_t moveRange ) const;

        // The cells from the unit to the target, the unit's own cells left out, ending with
        // the target; empty for a cell of cost 0, a cell never reached, or a broken chain.
        Indexes buildPath( int targetIndex ) const;

        // The cells on the way to the target where the unit can stop this turn and still
        // reach the target next turn, nearest to the unit first; empty when the target is
        // the unit's own, unreached, or two turns or more away.
        Indexes findTwoMovesOverlap( int targetIndex, uint32_t moveRange ) const;

    private:
        // The neighbour of each cell in each of the six directions, in the board's direction
        // order; -1 off the board.
        using Neighbours = std::array<int8_t, 6>;

        void calculateFlying( const Unit & unit, const Board & board, bool isPassableBridge );
        void calculateWalking( const Unit & unit, const Board & board, bool isPassableBridge, bool isMoatBuilt );
        // calculateWalking for a one-cell unit without a moat or a closed bridge, from the queue as it starts.
        void walkPlainly( const Cell * cells );

        // The board's fixed geometry, worked out once for every pathfinder: each arena makes
        // its own pathfinder, and filling these per arena cost more than a short battle.
        struct Geometry
        {
            Geometry();

            std::array<Neighbours, Board::sizeInCells> neighbours{};
            // Whether a two-cell unit faces left after the step to each neighbour, having faced
            // right (0) or left (1) before.
            std::array<std::array<std::array<bool, 2>, 6>, Board::sizeInCells> facesLeft{};
            // The board distance between every two cells, for flyers.
            std::array<std::array<uint8_t, Board::sizeInCells>, Board::sizeInCells> distances{};
        };
        static const Geometry & geometry();

        Position _start;
        const std::array<Neighbours, Board::sizeInCells> & _neighbours;
        const std::array<std::array<std::array<bool, 2>, 6>, Board::sizeInCells> & _facesLeft;
        const std::array<std::array<uint8_t, Board::sizeInCells>, Board::sizeInCells> & _distances;
        // Walked front to back while it grows; kept between calculations.
        std::vector<int32_t> _queue;
        // What a query outside the board answers.
        const BattleNode _outside;
    };
} // namespace Battle
