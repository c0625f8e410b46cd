// Paths on any battle board: the bytes choose a field or a siege (moat, bridge), up to
// five stacks a side with their cells and speed spells, and object codes for any cells.
// For every unit on the board the reachability scan, the walking path to every cell in
// reach and the computer's pathfinder run. Every path is a chain of neighbouring cells the
// unit may stand on, ending on its destination; every cell the scan marks is one the unit
// may stand on; every from chain of the pathfinder is finite and ends on the unit's cells;
// and for speeds up to 6 the board's path equals the plain search of the test kit.
//
// Layout: a flags byte (bits 0-1 the field: 1 a siege without a moat, 2 with one; bit 2
// bridge down, bit 3 bridge destroyed), a byte of stack counts (bits 0-2 the attacker's,
// bits 3-5 the defender's, each taken modulo 5 plus 1), three bytes per stack (monster,
// head cell, spell bits: 1 Haste, 2 Slow, 4 moved, 8 blind), then pairs of cell and
// object code until the bytes run out.
#include <cstdlib>
#include <memory>
#include <vector>

#include "battle_arena.h"
#include "battle_board.h"
#include "battle_bridge.h"
#include "battle_cell.h"
#include "battle_pathfinding.h"
#include "battle_troop.h"
#include "castle.h"
#include "color.h"
#include "fuzz_target.h"
#include "kit_battle.h"
#include "kit_battle_paths.h"
#include "monster.h"
#include "race.h"

namespace fuzz_battle_paths {
    namespace {
        // The plain search tries every path within the budget on a crowded board; keep it to
        // what a run can afford.
        constexpr uint32_t plainSearchSpeedLimit = 6;

        void check( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }

        struct StackBytes
        {
            uint8_t monster;
            uint8_t head;
            uint8_t spells;
        };

        std::vector<uint8_t> encode( const uint8_t flags, const std::vector<StackBytes> & attackers,
                                     const std::vector<StackBytes> & defenders, const std::vector<std::pair<uint8_t, uint8_t>> & objects )
        {
            std::vector<uint8_t> bytes{ flags, static_cast<uint8_t>( ( attackers.size() - 1 ) | ( ( defenders.size() - 1 ) << 3 ) ) };
            for ( const std::vector<StackBytes> * side : { &attackers, &defenders } ) {
                for ( const StackBytes & stack : *side ) {
                    bytes.insert( bytes.end(), { stack.monster, stack.head, stack.spells } );
                }
            }
            for ( const auto & [cell, code] : objects ) {
                bytes.insert( bytes.end(), { cell, code } );
            }
            return bytes;
        }

        bool standsOrOwn( const Battle::Unit & unit, const Battle::Cell & cell )
        {
            return unit.GetPosition().contains( cell.GetIndex() ) || cell.isPassable1( true );
        }

        void checkPaths( Battle::Board & board, const Battle::Unit & unit )
        {
            const int32_t head = unit.GetHeadIndex();

            board.SetScanPassability( unit );
            check( board.cellAt( head )->isReachableForHead() );
            for ( const Battle::Cell & cell : board ) {
                if ( cell.isReachableForHead() || cell.isReachableForTail() ) {
                    check( standsOrOwn( unit, cell ) );
                }
            }
            if ( unit.isFlying() ) {
                return;
            }

            for ( const int32_t index : Battle::Board::GetDistanceIndexes( head, unit.GetSpeed() ) ) {
                const Battle::Position destination = Battle::Position::GetPositionWhenMoved( unit, index );
                for ( Battle::Cell & cell : board ) {
                    cell.resetReachability();
                }
                const Battle::Indexes path = board.GetPath( unit, destination );

                int32_t previous = head;
                for ( const int32_t step : path ) {
                    check( Battle::Board::isNearIndexes( previous, step ) );
                    check( standsOrOwn( unit, *board.cellAt( step ) ) );
                    previous = step;
                }
                check( path.empty() || path.back() == destination.GetHead()->GetIndex() );
                for ( const Battle::Cell & cell : board ) {
                    if ( cell.isReachableForTail() ) {
                        check( unit.isWide() && standsOrOwn( unit, cell ) );
                    }
                }

                if ( unit.GetSpeed() <= plainSearchSpeedLimit ) {
                    check( path == kit::plainBoardPath( unit, destination ).heads );
                }
            }
        }

        void checkPathfinder( const Battle::Unit & unit )
        {
            Battle::AIBattlePathfinder pathfinder;
            pathfinder.calculate( unit );
            const int32_t head = unit.GetHeadIndex();
            // A chain ends on the unit's own cells, as the path builder walks it: a flyer's head
            // is reached from itself.
            for ( int32_t index = 0; index < Battle::Board::sizeInCells; ++index ) {
                int32_t current = index;
                int links = 0;
                while ( !unit.GetPosition().contains( current ) && pathfinder.getNode( current )._from != -1 &&
                        links <= Battle::Board::sizeInCells ) {
                    current = pathfinder.getNode( current )._from;
                    check( Battle::Board::isValidIndex( current ) );
                    ++links;
                }
                check( links <= Battle::Board::sizeInCells );
                check( links == 0 || unit.GetPosition().contains( current ) );

                const Battle::Indexes path = pathfinder.buildPath( index );
                check( path.empty() || path.back() == index );
                for ( const int32_t step : path ) {
                    check( Battle::Board::isValidIndex( step ) && step != head );
                }
                static_cast<void>( pathfinder.findTwoMovesOverlap( index, unit.GetSpeed() ) );
            }
            static_cast<void>( pathfinder.getAllAvailableMoves( unit.GetSpeed() ) );
        }
    } // namespace

    FuzzSeeds seeds()
    {
        // Monsters by id: 1 peasant, 6 swordsman, 8 cavalry, 9 champion, 11 crusader, 29 phoenix, 32 griffin.
        return {
            // An open field, a few units and obstacles.
            encode( 0, { { 6, 49, 0 }, { 9, 23, 1 }, { 29, 66, 0 } }, { { 1, 52, 0 }, { 8, 32, 2 } },
                    { { 26, 128 }, { 38, 132 }, { 39, 64 } } ),
            // A siege with its moat, the bridge down, a wall breached.
            encode( 6, { { 6, 27, 0 }, { 8, 47, 1 }, { 11, 60, 1 } }, { { 1, 31, 0 }, { 32, 54, 0 } }, { { 29, 0 } } ),
            // A free cell ringed by units within a hasted walker's reach.
            encode( 0, { { 11, 46, 1 }, { 1, 40, 0 }, { 1, 41, 0 }, { 1, 50, 0 }, { 1, 52, 0 } }, { { 1, 62, 0 }, { 1, 63, 0 } }, {} ),
        };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size < 2 ) {
            return 0;
        }
        const uint8_t flags = data[0];
        const size_t attackerCount = ( data[1] & 0x07 ) % 5 + 1;
        const size_t defenderCount = ( ( data[1] >> 3 ) & 0x07 ) % 5 + 1;
        size_t position = 2;
        if ( size < position + 3 * ( attackerCount + defenderCount ) ) {
            return 0;
        }

        // Only the real creatures: the random placeholders would draw from the ordinary generator.
        const auto monsterOf = []( const uint8_t byte ) { return byte % Monster::WATER_ELEMENTAL + 1; };
        kit::BattleBuilder builder;
        std::vector<StackBytes> stacks;
        for ( size_t i = 0; i < attackerCount + defenderCount; ++i ) {
            const StackBytes stack{ data[position], data[position + 1], data[position + 2] };
            position += 3;
            stacks.push_back( stack );
            if ( i < attackerCount ) {
                builder.attacker( monsterOf( stack.monster ), 10 );
            }
            else {
                builder.defender( monsterOf( stack.monster ), 10 );
            }
        }

        const int field = flags & 0x03;
        const uint32_t buildings = field == 2 ? BUILD_CASTLE | BUILD_MOAT : BUILD_CASTLE;
        Castle town( Race::KNIGHT, Color::RED, "Keep", norvane::Point( 4, 4 ), buildings );
        if ( field == 1 || field == 2 ) {
            builder.castle( town );
        }
        std::unique_ptr<kit::TestBattle> battle = builder.build();
        Battle::Board & board = battle->board();
        if ( Battle::Bridge * bridge = Battle::Arena::GetBridge(); bridge != nullptr ) {
            bridge->SetDown( ( flags & 0x04 ) != 0 );
            if ( ( flags & 0x08 ) != 0 ) {
                bridge->SetDestroy();
            }
        }

        std::vector<Battle::Unit *> units;
        for ( size_t i = 0; i < attackerCount; ++i ) {
            units.push_back( &battle->attacker( i ) );
        }
        for ( size_t i = 0; i < defenderCount; ++i ) {
            units.push_back( &battle->defender( i ) );
        }
        for ( Battle::Unit * unit : units ) {
            unit->SetPosition( -1 );
        }

        for ( ; position + 1 < size; position += 2 ) {
            if ( Battle::Cell * cell = board.cellAt( data[position] ); cell != nullptr ) {
                cell->SetObject( data[position + 1] );
            }
        }

        for ( size_t i = 0; i < units.size(); ++i ) {
            Battle::Unit & unit = *units[i];
            kit::placeUnitIfFree( unit, stacks[i].head );
            const uint8_t spells = stacks[i].spells;
            if ( ( spells & 0x01 ) != 0 ) {
                unit.SetModes( Battle::SPELL_HASTE );
            }
            if ( ( spells & 0x02 ) != 0 ) {
                unit.SetModes( Battle::SPELL_SLOW );
            }
            if ( ( spells & 0x04 ) != 0 ) {
                unit.SetModes( Battle::MODE_MOVED );
            }
            if ( ( spells & 0x08 ) != 0 ) {
                unit.SetModes( Battle::SPELL_BLIND );
            }
        }

        for ( const Battle::Unit * unit : units ) {
            if ( unit->GetHeadIndex() < 0 ) {
                continue;
            }
            checkPaths( board, *unit );
            checkPathfinder( *unit );
        }
        return 0;
    }
} // namespace fuzz_battle_paths
