// Battles built in memory for rule tests, a picture of the board for failure messages,
// and the invariants every battle keeps.
//
// BattleBuilder puts the stacks of two armies into a running arena, made by the arena's
// one constructor, the one the battle entry uses: each side's stacks fill its army's slots
// in order, led by a kit::HeroStub or by nobody, and the forces stand where the formation
// puts them unless a stack names the cell of its unit's head. The battle owns the armies
// it made, the generator and the arena; a commander given by reference belongs to the test
// and must outlive the battle, while the commanders the builder makes from a description
// belong to the battle.
//
// The arena reads its town and its field from the world, so build() makes a new world
// each time (the old one, with its kingdoms, heroes and towns, is gone; a test sets up its
// kingdoms after build()), and the battle takes it away again when it ends. The map is a
// square of grass just large enough for the battle's tile: tile (1, 1) of a 3 x 3 map for
// a battle in the open, the town's entrance for a battle at a town. A town given by
// reference (castle()) is not put into the world itself: the world holds a town of the
// same race, colour, name, place and buildings, and that is the town the arena fights for
// (TestBattle::town()). A town with its castle built makes the battle a siege (bridge up,
// siege cells set, the turrets the town has built, the ballista, and the catapult when the
// attacker has a commander); a town without one is fought for in the open in front of its
// gate, still counting as a town's entrance. The world's heroes are never at the town, so
// the rule that a town with both its guest and its guard is fought for in the open does
// not apply to a built battle.
//
// An open field gets the scenery the map seed and the tile give. By default the builder
// takes the first map seed from 0 up for which that scenery is nothing at all, so the field
// is clear, as the rule tests want; scenery( mapSeed ) names the map seed instead, and the
// field gets whatever cover or obstacles it gives. A battle is not shown unless shown() asks
// for it; a shown battle gets the screen of the test's maker (Battle::Interface::SetMaker,
// kit::RecordingScreenInstaller) or else the game's own screen, which needs a video session
// and scripted input. Unshown, every side whose commander (or, without one, whose
// player) a person controls is played by the artificial opponent, as the game's own
// battles are.
//
// A battle can be described in one compact text (the constructor that takes a text):
//
//   attacker: 10 Archers, 3 Griffins spread, commander attack 2 power 3, spell Bless,
//   artifact Gold Watch, skill Ballistics 3; defender: 5 Goblins grouped;
//   castle: moat, towers, bridge down
//
// Parts are separated by ';' and start with "attacker:", "defender:" or "castle:"; the
// items of a part are separated by ','. A side's items are stacks ("<count> <monster>",
// the monster's singular or plural name as the monster table gives it, a count up to
// 4294967295, 0 for an empty slot, optionally followed by the formation), a formation
// ("spread", the default, or "grouped"), "commander" optionally followed by "attack",
// "defense", "power" and "knowledge" with their values (0 to 255; power 1 to 255 and 1
// by default), "spell <name>", "artifact <name>" and "skill <name> <level>" (names as
// their tables give them, a secondary skill's level 1 basic, 2 advanced or 3 expert; any
// of them gives the side a commander, and a spell also a spell book; a commander carries
// one spell book however often it is named). The castle, a knight's town of the
// defender's colour with its castle built, takes "moat", "fortification", "left turret",
// "right turret", "towers" (both turrets), "bridge down" and "bridge destroyed"; the
// turrets are built in the town, so the arena makes their tower units. Text the builder
// cannot read throws std::invalid_argument naming the item and the reason.
//
// checkBattleInvariants lists what is wrong with the running battle: a cell and its
// unit that disagree about where the unit stands, two living units on one cell, a dead
// unit still on a cell after a board reset, hit points that do not fit the count, more
// dead than the unit started with and gained since (see GainedCreatures), repeated uids, a timed effect bit held by two
// entries, and a graveyard entry that names no dead unit of the battle lying there.
// Empty when all hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "army.h"
#include "battle_arena.h"
#include "battle_troop.h"
#include "color.h"
#include "kit_hero.h"
#include "rand.h"

class Castle;

namespace kit {
    class HeroStub;

    // A secondary skill at a level: 1 basic, 2 advanced, 3 expert.
    struct SkillSpec
    {
        int skill{ 0 };
        int level{ 0 };
    };

    // A commander the battle makes and owns: a kit::HeroStub of the side's colour with
    // these primary skills, a spell book holding the spells (when there are any), the
    // artifacts in its bag, counted as heroes count them, and the secondary skills learnt
    // as heroes learn them (a skill named twice keeps its last level).
    struct CommanderSpec
    {
        int attack{ 0 };
        int defense{ 0 };
        int power{ 1 };
        int knowledge{ 0 };
        std::vector<int> spells;
        std::vector<int> artifacts;
        std::vector<SkillSpec> skills;
    };

    // A besieged town the battle makes and owns: a knight's town of the defender's colour
    // with its castle and these further buildings, and the bridge as it stands when the
    // battle begins.
    struct SiegeSpec
    {
        uint32_t buildings{ 0 };
        bool bridgeDown{ false };
        bool bridgeDestroyed{ false };
    };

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

        // The commanders the battle made for a CommanderSpec (null for a side led by the
        // test's own commander or by nobody), and the town the world holds at the battle's
        // tile (made for a SiegeSpec or as a copy of a town given by reference; null for a
        // battle away from towns).
        HeroStub * attackerCommander() { return _commanders[0].get(); }
        HeroStub * defenderCommander() { return _commanders[1].get(); }
        Castle * town() { return _town; }
        // The map tile the battle is fought on.
        int32_t tileIndex() const { return _tileIndex; }

    private:
        friend class BattleBuilder;

        explicit TestBattle( uint32_t seed );

        // Declared before the arena, which reads them until it is gone.
        std::unique_ptr<HeroStub> _commanders[2];
        // Held by the world.
        Castle * _town{ nullptr };
        int32_t _tileIndex{ -1 };
        Army _attackerArmy;
        Army _defenderArmy;
        Rand::DeterministicRandomGenerator _generator;
        std::unique_ptr<Battle::Arena> _arena;
    };

    class BattleBuilder
    {
    public:
        BattleBuilder() = default;
        // The battle the compact text describes; throws std::invalid_argument for text it cannot read.
        explicit BattleBuilder( const std::string & text );

        // The attacker's stacks for slots 0, 1, ...; a cell of -1 leaves the unit where its
        // formation puts it, any other cell takes its head there (its tail behind it).
        BattleBuilder & attacker( int monster, uint32_t count, int32_t headCell = -1 );
        BattleBuilder & defender( int monster, uint32_t count, int32_t headCell = -1 );

        // The hero leads the side: its army is emptied and takes the side's stacks and colour.
        BattleBuilder & attackerCommander( HeroStub & hero );
        BattleBuilder & defenderCommander( HeroStub & hero );
        // A commander the battle makes; it replaces a commander given by reference, and the reverse.
        BattleBuilder & attackerCommander( const CommanderSpec & spec );
        BattleBuilder & defenderCommander( const CommanderSpec & spec );

        BattleBuilder & attackerColor( int color );
        BattleBuilder & defenderColor( int color );
        // Spread by default.
        BattleBuilder & attackerGrouped();
        BattleBuilder & defenderGrouped();

        // The battle is fought at a town like this one: the world holds a copy of it (see above).
        BattleBuilder & castle( Castle & town );
        // A siege of a town the battle makes; it replaces a town given by reference, and the reverse.
        BattleBuilder & siege( const SiegeSpec & spec );
        BattleBuilder & seed( uint32_t value );
        // The map seed the open field's scenery comes from, in place of one that leaves it clear.
        BattleBuilder & scenery( uint32_t mapSeed );
        // Asks for the battle to be shown, as the battle entry does for a person's battle.
        BattleBuilder & shown();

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
            std::optional<CommanderSpec> ownCommander;
            int color{ Color::NONE };
            bool spread{ true };
        };

        static Army & fillArmy( const Side & side, Army & own );
        static void placeUnits( const Side & attacker, Battle::Force & attackers, const Side & defender, Battle::Force & defenders );
        static std::unique_ptr<HeroStub> makeCommander( const CommanderSpec & spec );
        // The town the world will hold for the battle, null for a battle away from towns.
        std::unique_ptr<Castle> makeTown( int defenderColor ) const;
        // A new world for the battle, holding the town at its tile; the battle's tile.
        int32_t makeWorld( std::unique_ptr<Castle> town ) const;

        void readPart( const std::string & part, bool & attackerRead, bool & defenderRead );
        void readSideItem( const std::string & item, Side & side );
        void readCastleItem( const std::string & item, SiegeSpec & siege );

        Side _attacker{ {}, nullptr, std::nullopt, Color::BLUE, true };
        Side _defender{ {}, nullptr, std::nullopt, Color::RED, true };
        Castle * _castle{ nullptr };
        std::optional<SiegeSpec> _siege;
        uint32_t _seed{ 1 };
        std::optional<uint32_t> _mapSeed;
        bool _shown{ false };
    };

    // Nine rows of eleven cells, odd rows shifted left as on the screen: a unit's head is
    // its uid after "A" (attacker) or "D" (defender), its tail the same in lower case; a
    // blocked cell shows its object code after "#"; then one line per unit.
    std::string printBoard( const Battle::Arena & arena );

    // The creatures each unit (by uid) gained in a battle beyond the losses they made good
    // and the initial count they raised. A temporary resurrection brings creatures back
    // without taking them off the losses, so once they fall again the losses pass the
    // initial count by that much. Noting the battle after every step that may raise
    // creatures (blows too: the drain rides on them) gives the invariants their allowance;
    // blows alone move creatures from the count to the losses and gain nothing.
    class GainedCreatures
    {
    public:
        // Compares every unit with the last note and records it; the first note only records.
        void note( const Battle::Arena & arena );

        const std::map<uint32_t, uint64_t> & byUid() const { return _gained; }

    private:
        struct Tally
        {
            uint64_t countAndDead;
            uint64_t initial;
        };

        std::map<uint32_t, Tally> _last;
        std::map<uint32_t, uint64_t> _gained;
    };

    // With boardReset, dead units must no longer stand on any cell. A unit's losses may pass
    // its initial count by what gained names for its uid; without it, not at all.
    std::vector<std::string> checkBattleInvariants( const Battle::Arena & arena, bool boardReset = false,
                                                    const std::map<uint32_t, uint64_t> & gained = {} );
    // Two commanders the computer plays, Blue attacking and Red defending, so that every unit turn of a battle
    // between them goes to the opponent.
    struct ComputerCommanders
    {
        ComputerCommanders()
        {
            attacker.control = CONTROL_AI;
            defender.control = CONTROL_AI;
            attacker.color = Color::BLUE;
            defender.color = Color::RED;
        }
        HeroStub attacker;
        HeroStub defender;
    };

    // While it lives, a battle that would be shown gets no screen: a person's side is played by the battle
    // opponent, as when no screen can be made. For tests that fight a person's battle without any input to give.
    class UnshownBattles
    {
    public:
        UnshownBattles();
        UnshownBattles( const UnshownBattles & ) = delete;
        UnshownBattles & operator=( const UnshownBattles & ) = delete;
        ~UnshownBattles();
    };
} // namespace kit
