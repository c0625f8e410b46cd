// Battles built in memory for rule tests, a picture of the board for failure messages,
// and the invariants every battle keeps.
//
// BattleBuilder puts the stacks of two armies into a running arena: each side's stacks
// fill its army's slots in order, led by a kit::HeroStub or by nobody, and the forces
// stand where the formation puts them unless a stack names the cell of its unit's head.
// A castle with the castle building makes the battle a siege (bridge up, siege cells
// set). The battle owns the armies it made, the generator and the arena; a commander and
// a castle belong to the test and must outlive the battle.
//
// checkBattleInvariants lists what is wrong with the running battle: a cell and its
// unit that disagree about where the unit stands, two living units on one cell, a dead
// unit still on a cell after a board reset, hit points that do not fit the count, more
// dead than the unit started with, repeated uids, a timed effect bit held by two
// entries, and a graveyard entry that names no dead unit of the battle lying there.
// Empty when all hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "army.h"
#include "battle_arena.h"
#include "battle_troop.h"
#include "color.h"
#include "rand.h"

class Castle;

namespace kit {
    class HeroStub;

    class TestBattle
    {
    public:
        TestBattle( const TestBattle & ) = delete;
        TestBattle & operator=( const TestBattle & ) = delete;
        ~TestBattle();

        Battle::Arena & arena() { return *_arena; }
        Battle::Board & board() { return *Battle::Arena::GetBoard(); }
        Rand::DeterministicRandomGenerator & generator() { return _generator; }

        // The units of each side in force order (one per valid stack).
        Battle::Unit & attacker( size_t index ) { return *_arena->GetForce1().at( index ); }
        Battle::Unit & defender( size_t index ) { return *_arena->GetForce2().at( index ); }

    private:
        friend class BattleBuilder;

        explicit TestBattle( uint32_t seed );

        Army _attackerArmy;
        Army _defenderArmy;
        Rand::DeterministicRandomGenerator _generator;
        std::unique_ptr<Battle::Arena> _arena;
    };

    class BattleBuilder
    {
    public:
        // The attacker's stacks for slots 0, 1, ...; a cell of -1 leaves the unit where its
        // formation puts it, any other cell takes its head there (its tail behind it).
        BattleBuilder & attacker( int monster, uint32_t count, int32_t headCell = -1 );
        BattleBuilder & defender( int monster, uint32_t count, int32_t headCell = -1 );

        // The hero leads the side: its army is emptied and takes the side's stacks and colour.
        BattleBuilder & attackerCommander( HeroStub & hero );
        BattleBuilder & defenderCommander( HeroStub & hero );

        BattleBuilder & attackerColor( int color );
        BattleBuilder & defenderColor( int color );
        // Spread by default.
        BattleBuilder & attackerGrouped();
        BattleBuilder & defenderGrouped();

        BattleBuilder & castle( Castle & town );
        BattleBuilder & seed( uint32_t value );

        // A new running battle; only one may exist at a time.
        std::unique_ptr<TestBattle> build() const;

    private:
        struct Stack
        {
            int monster;
            uint32_t count;
            int32_t headCell;
        };

        struct Side
        {
            std::vector<Stack> stacks;
            HeroStub * commander{ nullptr };
            int color{ Color::NONE };
            bool spread{ true };
        };

        static Army & fillArmy( const Side & side, Army & own );
        static void placeUnits( const Side & side, Battle::Force & force );

        Side _attacker{ {}, nullptr, Color::BLUE, true };
        Side _defender{ {}, nullptr, Color::RED, true };
        Castle * _castle{ nullptr };
        uint32_t _seed{ 1 };
    };

    // Nine rows of eleven cells, odd rows shifted left as on the screen: a unit's head is
    // its uid after "A" (attacker) or "D" (defender), its tail the same in lower case; a
    // blocked cell shows its object code after "#"; then one line per unit.
    std::string printBoard( const Battle::Arena & arena );

    // With boardReset, dead units must no longer stand on any cell.
    std::vector<std::string> checkBattleInvariants( const Battle::Arena & arena, bool boardReset = false );
} // namespace kit
