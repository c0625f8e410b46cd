// A human player for headless runs on the adventure map: it gives a hero a destination,
// has the world's pathfinder plan the route, walks the hero fast (a whole step per call)
// or animated (one frame per tick of the hero movement delay), casts adventure spells
// and ends days. Everything the run would wait on is scripted:
// - the delay clock moves on by a fixed step each time it is read, so every animation,
//   fade and movement delay comes due after a few reads and nothing sleeps;
// - the toolkit's boxes and windows read their input from a kit::DialogEvents script;
//   once the script runs out every box is closed (Escape, then Enter);
// - game dialogs ask the answerer given (the cancelling one without);
// - battles are decided by a list of outcomes, the attacker winning past its end.
// What the run showed is kept: the texts the boxes echoed in text support mode and the
// requests the adventure screen recorded, each taken by the test when it wants them.
//
// One player at a time, on the main thread; it installs its seams when made and puts the
// defaults back when destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL_events.h>

#include "dialog_game.h"
#include "kit_dialogs.h"

class Army;
class Heroes;
class Spell;

namespace Battle {
    struct Result;
}

namespace kit {
    enum class WalkMode
    {
        fast,
        animated
    };

    // A tile the hero stood on after a step, with what its ground was.
    struct WalkedTile
    {
        int32_t index{ -1 };
        int ground{ 0 };
        bool road{ false };
        bool water{ false };
    };

    struct BattleRecord
    {
        int32_t mapIndex{ -1 };
        bool attackerWon{ false };
    };

    class ScriptedPlayer
    {
    public:
        explicit ScriptedPlayer( std::unique_ptr<Dialog::Answerer> answerer = nullptr );
        ScriptedPlayer( const ScriptedPlayer & ) = delete;
        ScriptedPlayer & operator=( const ScriptedPlayer & ) = delete;
        ~ScriptedPlayer();

        // Polls for the next boxes and windows, played one per poll.
        void addPolls( const std::vector<std::vector<SDL_Event>> & polls ) { _events.addPolls( polls ); }
        // The outcomes of the next battles: true lets the attacker win (the defender loses every creature).
        void scriptBattles( const std::vector<bool> & attackerWins );

        // Plans the hero's route to the tile; true when the hero has one.
        bool setDestination( Heroes & hero, int32_t index ) const;

        // Sets the hero moving along its route and walks until it stops: at the route's end, where its move points
        // run out, or where a visit or a guard stops it. Returns the tiles it stood on after each step, teleports
        // and landings included.
        std::vector<WalkedTile> walk( Heroes & hero, WalkMode mode );

        // Casts the spell from the map; true when it took effect.
        bool cast( Heroes & hero, const Spell & spell );

        // The next day, then the turn of the colour's kingdom begins.
        static void endDay( int color );

        // The texts the boxes echoed since the last call.
        std::string takeShown();
        // The requests the adventure screen recorded since the last call.
        static std::vector<std::string> takeRequests();

        // The real windows' walk: an action of the player's own (a town building clicked, a menu chosen) run with the
        // texts the boxes echo kept as a walk keeps them; the polls the windows began after the script ran out, and in all.
        void act( const std::function<void()> & action );
        size_t overrun() const { return _events.overrun(); }
        size_t polls() const { return _events.polls(); }

        const std::vector<BattleRecord> & battles() const { return _battles; }
        // How many movement ticks the walks took: calls of Heroes::Move.
        size_t moveTicks() const { return _moveTicks; }

    private:
        void resolveBattle( Army & attacker, Army & defender, int32_t mapIndex, Battle::Result & result );

        // A walk longer than this is a hero that never stops.
        static constexpr size_t _maximumReadingsPerWalk = 1000000;

        uint64_t _now{ 0 };
        DialogEvents _events;
        std::deque<bool> _battleScript;
        std::vector<BattleRecord> _battles;
        std::string _shown;
        size_t _moveTicks{ 0 };
    };
} // namespace kit
