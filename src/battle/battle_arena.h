// The running battle: the two forces, the board, the graveyard, the besieged town with
// its bridge, and the one repeatable generator every draw of the battle comes from.
//
// One arena exists at a time; while it lives, Battle::GetArena finds it, and the units,
// cells and board rules reach the other side through it. The arena owns its forces, its
// bridge, its board and its graveyard; it never owns the armies, the town or the
// generator, which outlive it. The colour rule: every query that takes a colour means
// the attacker's side for the attacker's colour and the defender's side for any other.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "battle_army.h"
#include "battle_board.h"
#include "battle_bridge.h"
#include "battle_catapult.h"
#include "battle_command.h"
#include "battle_grave.h"
#include "battle_tower.h"

class Army;
class Castle;
class HeroBase;

namespace Rand {
    class DeterministicRandomGenerator;
}

namespace Battle {
    class Unit;

    class Arena
    {
    public:
        // A battle of the two armies, running as soon as it is made: the attacker's force,
        // then the defender's, stand at their formations' start cells. A town with a castle
        // makes it a siege, with the bridge up and the siege cells of the board set; any
        // other town, or none, gives an open field without scenery. No screen, no rounds.
        Arena( Army & attacker, Army & defender, Rand::DeterministicRandomGenerator & randomGenerator, Castle * castle = nullptr );
        Arena( const Arena & ) = delete;
        Arena & operator=( const Arena & ) = delete;
        ~Arena();

        // The parts of the running battle; null outside a battle, and for the bridge and
        // the town outside a siege.
        static Board * GetBoard();
        static Graveyard * GetGraveyard();
        static const Castle * GetCastle();
        static Bridge * GetBridge();

        Force & GetForce1() { return *_army1; }
        Force & GetForce2() { return *_army2; }
        const Force & GetForce1() const { return *_army1; }
        const Force & GetForce2() const { return *_army2; }
        Force & getForce( int color );
        Force & getEnemyForce( int color );
        const Force & getForce( int color ) const;
        const Force & getEnemyForce( int color ) const;

        HeroBase * GetCommander1() { return _army1->GetCommander(); }
        HeroBase * GetCommander2() { return _army2->GetCommander(); }
        const HeroBase * getCommander( int color ) const;
        const HeroBase * getEnemyCommander( int color ) const;

        int GetArmyColor1() const { return _army1->GetColor(); }
        int GetArmyColor2() const { return _army2->GetColor(); }
        // The defender's colour for the attacker's, the attacker's for any other.
        int GetOppositeColor( int color ) const;

        Rand::DeterministicRandomGenerator & GetRandomGenerator() const { return _randomGenerator; }

        // Whether the castle walls halve the shot: only in a siege, for a shot from outside
        // the walls at a unit inside, by a commander without the artifact or skill that
        // lifts it, and only when the line of fire misses every breach.
        bool IsShootingPenalty( const Unit & attacker, const Unit & defender ) const;

        // Siege parts (battle_siege_actions.cpp): the towers, the catapult and the castle
        // targets they and the earthquake batter.

        // The running battle's tower of type 1, 2 or 4; null for an absent tower or any other type.
        static Tower * GetTower( int type );
        // Any tower still standing.
        static bool isAnyTowerPresent();
        // A wall's remaining strength; 1 for a standing tower or bridge; 0 for anything else.
        int32_t GetCastleTargetValue( int target ) const;
        // A wall takes the value, never below 0; a tower or the bridge is destroyed whatever
        // the value; any other number changes nothing.
        void SetCastleTargetValue( int target, int32_t value );
        // The walls still standing, then the turrets still standing: what an earthquake may hit.
        std::vector<int> GetCastleTargets() const;

        // The catapult's shots of this round and one tower's shot, each built as one command
        // and applied at once, outside any unit's batch and not folded into the seed. The
        // applied command is handed back as it was before it was read (nothing when there is
        // no catapult, or no target for the tower), so that a replay can record it.
        std::optional<Command> CatapultAction();
        std::optional<Command> TowerAction( const Tower & tower );
        // The handlers of the two commands. Commands are outside input: the catapult's reads
        // no more shots than the command holds, and a tower or unit that is not there is ignored.
        void ApplyActionCatapult( Command & command );
        void ApplyActionTower( Command & command );

    private:
        // Siege parts: made in the order left turret, main tower, right turret, catapult, after
        // both forces, so that they take the next uids.
        void createSiegeParts();
        // The siege's own commands go straight to their handlers, until the round loop's
        // ApplyAction takes every command.
        void applySiegeCommand( Command & command );

        std::array<std::unique_ptr<Tower>, 3> _towers;
        std::unique_ptr<Catapult> _catapult;

    private:
        std::unique_ptr<Force> _army1;
        std::unique_ptr<Force> _army2;
        // Null when the battle is not a siege.
        Castle * _castle{ nullptr };
        std::unique_ptr<Bridge> _bridge;
        Graveyard _graveyard;
        Board _board;
        Rand::DeterministicRandomGenerator & _randomGenerator;
        TroopsUidGenerator _uidGenerator;
    };

    // The running battle, or null.
    Arena * GetArena();
} // namespace Battle
