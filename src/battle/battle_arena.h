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

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "battle_army.h"
#include "battle_board.h"
#include "battle_bridge.h"
#include "battle_catapult.h"
#include "battle_command.h"
#include "battle_dialogs.h"
#include "battle_grave.h"
#include "battle_interface.h"
#include "battle_loader.h"
#include "battle_pathfinding.h"
#include "battle_target.h"
#include "spell_storage.h"

class Army;
class Artifact;
class Castle;
class HeroBase;

namespace Rand {
    class DeterministicRandomGenerator;
}

namespace Battle {
    class Tower;
    class Unit;

    // Castle target numbers: the four walls, the turrets, the bridge and the ballista.
    enum : int
    {
        CAT_WALL1 = 1,
        CAT_WALL2 = 2,
        CAT_WALL3 = 3,
        CAT_WALL4 = 4,
        CAT_TOWER1 = 5,
        CAT_TOWER2 = 6,
        CAT_BRIDGE = 7,
        CAT_CENTRAL_TOWER = 8
    };

    // How the acting unit gets next to another: the cell it steps to and the cost, or -1 and 65535.
    struct MoveToUnit
    {
        int32_t cell{ -1 };
        uint32_t cost{ 65535 };
    };

    class Arena
    {
    public:
        // What tests watch of a battle: every command as the arena applied it (its parameters
        // read), and the finished battle before the entry hands out the spoils and writes the
        // survivors back. The game installs none; a test installs one for its own lifetime.
        class Observer
        {
        public:
            virtual ~Observer() = default;
            virtual void commandApplied( const Arena & /* arena */, const Command & /* command */ ) {}
            virtual void battleEnded( const Arena & /* arena */ ) {}
        };
        // Null removes the installed observer.
        static void SetObserver( Observer * observer );
        static Observer * GetObserver();

        // The battle of the two armies at the map tile, running as soon as it is made: the
        // attacker's force, then the defender's, stand at their formations' start cells. A
        // town whose entrance is the tile makes a siege when it has a castle and not both of
        // its heroes are there; an open field gets the scenery the map seed and the tile
        // give. A battle asked to be shown is shown only when a screen can be made; without
        // one every human side is played by the artificial opponent. No rounds yet.
        Arena( Army & attacker, Army & defender, int32_t tileIndex, bool shown, Rand::DeterministicRandomGenerator & randomGenerator );
        Arena( const Arena & ) = delete;
        Arena & operator=( const Arena & ) = delete;
        ~Arena();

        // The parts of the running battle; null outside a battle, and for the bridge and
        // the town outside a siege.
        static Board * GetBoard();
        static Graveyard * GetGraveyard();
        static const Castle * GetCastle();
        static Bridge * GetBridge();
        static Interface * GetInterface();
        // The tower of type 1, 2 or 4, null when absent and for any other type.
        static Tower * GetTower( int type );
        static bool isAnyTowerPresent();

        // Both forces can still fight and neither side has a result yet.
        bool BattleValid() const;
        // One battle round.
        void Turns();
        const Result & GetResult() const { return _result; }

        // Applies one command of any type; anything it cannot apply changes nothing.
        void ApplyAction( Command & command );
        // The siege parts' shots at the start of a side's round (battle_siege_actions.cpp): each
        // built as one command and applied at once, outside any unit's batch and not folded
        // into the seed. The command is handed back as it was before it was read (nothing
        // without a catapult, or without a target for the tower), for a replay to record.
        std::optional<Command> CatapultAction();
        std::optional<Command> TowerAction( const Tower & tower );

        Force & GetCurrentForce();
        const HeroBase * GetCurrentCommander() const;
        int GetCurrentColor() const { return _currentColor; }
        uint32_t GetCurrentTurn() const { return _turnNumber; }
        int GetICNCovr() const { return _covrIcnId; }
        // Every spell cast in the battle in the order cast, a spell cast twice twice over.
        const std::vector<Spell> & GetUsageSpells() const { return _usageSpells; }
        // Passes the end of the battle to the screen, when there is one.
        void FadeArena( bool retreatOrSurrender ) const;
        // The end-of-battle window and the window of raised Skeletons. A human player sees
        // them after an automatically resolved battle too, so without a screen of its own
        // the arena makes one for the window; when none can be made, the summary asks for
        // no restart and the raised creatures go unannounced.
        bool DialogBattleSummary( const Result & result, const std::vector<Artifact> & spoils, bool allowToRestart );
        void DialogBattleNecromancy( uint32_t raised, int monster );
        // The hero options window of a commander (battle_dialogs.cpp): with buttons the full window,
        // whose actions are open only to the side whose turn it is; without, the view shown while the
        // right mouse button is held. The result is a HERO_OPTIONS_ code of battle_dialogs.h; a
        // hotkey gives its code even when its button is disabled, so the caller checks again.
        int DialogBattleHero( const HeroBase & hero, bool buttons, StatusLine & status ) const;

        // The first unit with the uid, the attacker's force first; towers are never found.
        Unit * GetTroopUID( uint32_t uid );
        const Unit * GetTroopUID( uint32_t uid ) const;
        // The unit on the cell; null for an index off the board.
        Unit * GetTroopBoard( int32_t index );
        const Unit * GetTroopBoard( int32_t index ) const;

        bool CanRetreatOpponent( int color ) const;
        bool CanSurrenderOpponent( int color ) const;
        bool isSpellcastDisabled() const;
        // Whether the current side's commander may not cast the spell now; the reason goes to message.
        bool isDisableCastSpell( const Spell & spell, std::string * message = nullptr );

        // The acting unit's paths, valid once the pathfinder was calculated for it.
        Indexes GetPath( const Unit & unit, const Position & position );
        uint32_t CalculateMoveDistance( int32_t index ) const;
        bool hexIsPassable( int32_t index ) const;
        Indexes getAllAvailableMoves( uint32_t moveRange ) const;
        Indexes CalculateTwoMoveOverlap( int32_t index, uint32_t moveRange ) const;
        MoveToUnit CalculateMoveToUnit( const Unit & target ) const;
        int32_t GetNearestReachableCell( const Unit & unit, int32_t destination ) const;

        Unit * GraveyardLastTroop( int32_t index ) const;
        // One entry per uid, oldest first; null where the uid names no unit.
        std::vector<Unit *> GetGraveyardTroops( int32_t index ) const;
        Indexes GraveyardClosedCells() const;
        bool GraveyardAllowResurrect( int32_t index, const Spell & spell ) const;

        int GetCastleTargetValue( int target ) const;
        void SetCastleTargetValue( int target, int value );
        std::vector<int> GetCastleTargets() const;

        // The first free cell beside the colour's commander, or -1.
        int32_t GetFreePositionNearHero( int color ) const;
        // A unit added to the current side; null when none can be made.
        Unit * CreateElemental( const Spell & spell );
        // The image of the unit, made at once on the position, which must be free of every
        // other unit (for a two-cell unit both its cells); null, with an error line, when it is not.
        Unit * CreateMirrorImage( Unit & unit, const Position & position );

        bool CanToggleAutoBattle() const;
        bool AutoBattleInProgress() const;

        Force & GetForce1() { return *_army1; }
        Force & GetForce2() { return *_army2; }
        const Force & GetForce1() const { return *_army1; }
        const Force & GetForce2() const { return *_army2; }
        Force & getForce( int color );
        Force & getEnemyForce( int color );
        const Force & getForce( int color ) const;
        const Force & getEnemyForce( int color ) const;

        const Force & GetCurrentForce() const;
        // The figures of the force built from the army; null for an army no force was built from.
        const Force::Figures * GetFiguresOf( const Army * army ) const;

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

        // Spell targets (battle_action_spells.cpp). The units the spell strikes at the cell,
        // each once, with their resistance draws made; sound, when given, tells whether a
        // resistance is heard (only for a single target). The chain of Chain Lightning
        // starts at the unit on the cell and is empty without one; each record's damage
        // holds its place in the chain.
        TargetsInfo GetTargetsForSpells( const HeroBase * hero, const Spell & spell, int32_t index, bool * playResistSound );
        TargetsInfo TargetsForChainLightning( const HeroBase * hero, int32_t index );
        std::vector<Unit *> FindChainLightningTargetIndexes( const HeroBase * hero, Unit * firstUnit );

    private:
        // Applying commands (battle_action.cpp).
        void ApplyActionMove( Command & command );
        void ApplyActionAttack( Command & command );
        void ApplyActionSpellCast( Command & command );
        void ApplyActionMorale( Command & command );
        void ApplyActionTower( Command & command );
        void ApplyActionSkip( Command & command );
        void ApplyActionEnd( Command & command );
        void ApplyActionCatapult( Command & command );
        void ApplyActionRetreat( const Command & command );
        void ApplyActionSurrender( const Command & command );
        void ApplyActionAutoBattle( Command & command );
        // Applying a commander's spell (battle_action_spells.cpp).
        void ApplyActionSpellDefaults( Command & command, const Spell & spell );
        void ApplyActionSpellTeleport( Command & command );
        void ApplyActionSpellMirrorImage( Command & command );
        void ApplyActionSpellEarthQuake( Command & command );
        void ApplyActionSpellSummonElemental( Command & command, const Spell & spell );
        // One strike with its effects; a target cell or direction of -1 is chosen here.
        void BattleProcess( Unit & attacker, Unit & defender, int32_t target = -1, int direction = -1 );

        // One unit's turn: asks for batches of commands until the unit has moved or started waiting.
        void TurnTroop( Unit * unit );
        void RemoteTurn( const Unit & unit, Actions & actions );
        void HumanTurn( const Unit & unit, Actions & actions );
        void decideOutcome();
        void updateOrderOfUnits( const Unit * currentUnit );
        bool towerStands( int type ) const;
        // Siege parts (battle_siege_actions.cpp): the built turrets and the ballista, then the
        // catapult when the attacker has a commander.
        void createSiegeParts();

        std::unique_ptr<Force> _army1;
        std::unique_ptr<Force> _army2;
        // The turn-order strip of a shown battle, else null.
        std::unique_ptr<Units> _orderOfUnits;
        // The units that acted this round, kept for the strip.
        Units _orderHistory;
        int _currentColor{ 0 };
        // The side that wins a tie of speed at the next pick.
        int _preferredColor{ -1 };
        // Null when the battle is not a siege.
        Castle * _castle{ nullptr };
        bool _isTown{ false };
        // Left turret, ballista, right turret.
        std::unique_ptr<Tower> _towers[3];
        // Null without a siege, and without an attacking commander.
        std::unique_ptr<Catapult> _catapult;
        std::unique_ptr<Bridge> _bridge;
        std::unique_ptr<Interface> _interface;
        Result _result;
        Graveyard _graveyard;
        std::vector<Spell> _usageSpells;
        Board _board;
        AIBattlePathfinder _globalAIPathfinder;
        int _covrIcnId{ 0 };
        uint32_t _turnNumber{ 0 };
        int _autoBattleColors{ 0 };
        bool _endOfTurn{ false };
        int32_t _tileIndex{ -1 };
        Rand::DeterministicRandomGenerator & _randomGenerator;
        TroopsUidGenerator _uidGenerator;
    };

    // The running battle, or null.
    Arena * GetArena();
} // namespace Battle
