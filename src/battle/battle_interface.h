// What the battle rules ask of the battle screen. Interface::Create makes the game's own
// screen (BattleScreen, battle_scene.h) for every shown battle, unless a test has installed
// a screen of its own through SetMaker (rules tests record the calls instead of drawing).
// A battle without a screen talks to none: these no-op members are what it gets. Every
// call only draws or reports, except HumanTurn and getPendingActions, which answer with
// commands. The arena owns the screen of a shown battle. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle_command.h"
#include "battle_target.h"
#include "math_base.h"

class Artifact;
class HeroBase;
class Spell;

namespace Battle {
    class Arena;
    struct Result;
    class Position;
    class Tower;
    class Unit;
    class Units;

    class Interface
    {
    public:
        Interface() = default;
        Interface( const Interface & ) = delete;
        Interface & operator=( const Interface & ) = delete;
        virtual ~Interface() = default;

        // How a unit itself moves while a sprite sheet plays over it.
        enum CreatueSpellAnimation : int
        {
            SPELL_ANIM_NONE = 0,
            SPELL_ANIM_WINCE = 1,
            // Its death played backwards, rising, then standing.
            SPELL_ANIM_RESURRECT = 2
        };

        // The screen of a shown battle at the tile: the installed maker's, else the game's own.
        static std::unique_ptr<Interface> Create( Arena & arena, int32_t tileIndex );

        // Tests install a screen of their own this way; an empty maker removes it.
        using Maker = std::function<std::unique_ptr<Interface>( Arena & arena, int32_t tileIndex )>;
        static void SetMaker( Maker maker );

        virtual norvane::Rect GetArea() const { return {}; }
        // The turn-order strip: a list the arena owns and rebuilds.
        virtual void SetArmiesOrder( const Units * /* units */ ) {}
        virtual void fullRedraw() {}
        virtual void RedrawActionNewTurn() {}
        virtual void FadeArena( bool /* retreatOrSurrender */ ) {}
        virtual void RedrawBridgeAnimation( bool /* down */ ) {}
        virtual void SetStatus( const std::string & /* text */, bool /* immediate */ ) {}
        virtual void RedrawActionMorale( Unit & /* unit */, bool /* good */ ) {}
        // An attack: part 1 after its targets are chosen and before any damage (luck, the
        // blow or the shot), part 2 after the damage (the return, winces, deaths, message).
        virtual void RedrawActionAttackPart1( Unit & /* attacker */, const Unit & /* defender */, const TargetsInfo & /* targets */ ) {}
        virtual void RedrawActionAttackPart2( Unit & /* attacker */, const TargetsInfo & /* targets */ ) {}
        // A castle tower's shot: part 1 before its damage, part 2 after.
        virtual void RedrawActionTowerPart1( const Tower & /* tower */, const Unit & /* defender */ ) {}
        virtual void RedrawActionTowerPart2( const Tower & /* tower */, const TargetInfo & /* target */ ) {}
        // One catapult shot at the castle target, hit or missed.
        virtual void RedrawActionCatapult( int /* target */, bool /* hit */ ) {}
        virtual void RedrawActionSkipStatus( const Unit & /* unit */ ) {}
        virtual void RedrawActionSpellCastStatus( const Spell & /* spell */, int32_t /* cell */, const std::string & /* caster */,
                                                  const TargetsInfo & /* targets */ )
        {}
        virtual void RedrawActionSpellCastPart1( const Spell & /* spell */, int32_t /* cell */, const HeroBase * /* hero */, const TargetsInfo & /* targets */ )
        {}
        virtual void RedrawActionSpellCastPart2( const Spell & /* spell */, const TargetsInfo & /* targets */ ) {}
        virtual void RedrawActionMonsterSpellCastStatus( const Unit & /* attacker */, const TargetInfo & /* target */ ) {}
        virtual void RedrawActionResistSpell( const Unit & /* unit */, bool /* sound */ ) {}
        virtual void RedrawActionSummonElementalSpell( Unit & /* unit */ ) {}
        virtual void RedrawActionTeleportSpell( Unit & /* unit */, int32_t /* cell */ ) {}
        virtual void RedrawActionMirrorImageSpell( const Unit & /* unit */, const Position & /* position */ ) {}
        virtual void RedrawActionEarthQuakeSpell( const std::vector<int> & /* targets */ ) {}
        // The mirror images fade out before they are removed.
        virtual void RedrawActionRemoveMirrorImage( const std::vector<Unit *> & /* images */ ) {}
        // A unit's walk along the path and its flight to the position. The animation
        // operates the drawbridge as the unit passes (down in front of it, up behind it),
        // just as the move handler does itself when there is no screen; the handler then
        // puts the unit where the move ends.
        virtual void RedrawActionMove( Unit & /* unit */, const std::vector<int32_t> & /* path */ ) {}
        virtual void RedrawActionFly( Unit & /* unit */, const Position & /* position */ ) {}

        // The end-of-battle window; true only when restart was allowed and the player asked
        // to fight the battle again on screen.
        virtual bool DialogBattleSummary( const Result & /* result */, const std::vector<Artifact> & /* spoils */, bool /* allowToRestart */ )
        {
            return false;
        }
        // Tells the player how many creatures of the monster rose after the battle.
        virtual void DialogBattleNecromancy( uint32_t /* raised */, int /* monster */ ) {}

        // Commands asked for outside any unit's turn (the automatic combat switch).
        virtual void getPendingActions( Actions & /* actions */ ) {}
        // The player's commands for the unit, normally ending with its end of turn.
        virtual void HumanTurn( const Unit & /* unit */, Actions & /* actions */ ) {}
    };
} // namespace Battle
