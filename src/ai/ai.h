// The computer opponent as the rest of the game sees it: one shared opponent (AI::Get)
// plays every computer kingdom, and the hero, town, kingdom and world code tell it what
// happens through the hooks below, which do nothing unless the opponent cares. Every
// player also owns an opponent object of its own that only carries the player's
// personality for saving and display.
//
// The opponent keeps its own adventure pathfinder; the world resets it with its own on
// every tile change. Main thread only.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ai_battle_planner.h"
#include "maps.h"
#include "mp2.h"
#include "world_pathfinding.h"

class Army;
class Castle;
class HeroBase;
class Heroes;
class Kingdom;
class StreamBase;
class VecHeroes;

namespace Maps {
    class Tiles;
}

namespace Battle {
    class Actions;
    class Arena;
    class Unit;
} // namespace Battle

namespace AI {
    // The computer opponent counts two values closer than this as equal, so that rounding
    // never decides between two choices of the same worth.
    inline constexpr double equalityMargin = 0.001;

    enum : int
    {
        NONE = 0,
        WARRIOR = 1,
        BUILDER = 2,
        EXPLORER = 3
    };

    // The kind of opponent asked for: every value gives the same one.
    enum AI_TYPE : int
    {
        NORMAL = 0
    };

    class Base
    {
    public:
        Base( const Base & ) = delete;
        Base & operator=( const Base & ) = delete;
        virtual ~Base() = default;

        // Kingdom and hero turns: the whole day of a computer kingdom, one move of a hero,
        // whether a hero may still move today and the hero's task (by default none: no route).
        virtual void KingdomTurn( Kingdom & kingdom );
        virtual void HeroTurn( Heroes & hero );
        virtual bool HeroesCanMove( const Heroes & hero );
        virtual void HeroesGetTask( Heroes & hero );

        virtual void CastleTurn( Castle & /* castle */, bool /* underThreat */ ) {}
        virtual bool HeroesTurn( VecHeroes & /* heroes */ ) { return true; }
        // The commands for a unit it plays in battle; by default the unit only ends its turn.
        virtual void BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions );

        // Told of each tile a computer kingdom is about to see, before its fog clears.
        virtual void revealFog( const Maps::Tiles & /* tile */ ) {}

        virtual void HeroesAdd( const Heroes & /* hero */ ) {}
        virtual void HeroesRemove( const Heroes & /* hero */ ) {}
        virtual void HeroesPreBattle( HeroBase & /* hero */, bool /* isAttacking */ ) {}
        virtual void HeroesAfterBattle( HeroBase & /* hero */, bool /* wasAttacking */ ) {}
        virtual void HeroesPostLoad( Heroes & /* hero */ ) {}
        virtual void HeroesActionComplete( Heroes & /* hero */ ) {}
        virtual void HeroesActionNewPosition( Heroes & /* hero */ ) {}
        virtual void HeroesClearTask( const Heroes & /* hero */ ) {}
        virtual void HeroesLevelUp( Heroes & /* hero */ ) {}
        virtual std::string HeroesString( const Heroes & /* hero */ ) { return {}; }

        virtual void CastleAdd( const Castle & /* castle */ ) {}
        virtual void CastleRemove( const Castle & /* castle */ ) {}
        virtual void CastlePreBattle( Castle & /* castle */ ) {}
        virtual void CastleAfterBattle( Castle & /* castle */, bool /* attackerWins */ ) {}

        virtual std::string Type() const { return "base"; }
        int GetPersonality() const { return _personality; }
        // The translated name of the personality; the untranslated Type() for a value that names none.
        std::string GetPersonalityString() const;

        virtual void Reset() {}
        // Makes the opponent's pathfinder search again on its next use.
        virtual void resetPathfinder() = 0;

    protected:
        Base() = default;

        int _personality{ NONE };

        friend StreamBase & operator<<( StreamBase & stream, const Base & ai );
        friend StreamBase & operator>>( StreamBase & stream, Base & ai );
    };

    // Kingdom turn: an enemy army the survey saw, on the tile it stands on.
    struct EnemyArmy
    {
        int32_t index;
        const Army * army;
    };

    // Kingdom turn: what one kingdom turn learnt of a region of the map.
    struct RegionStats
    {
        // The strongest enemy army (hero or town garrison) seen in the region.
        double highestThreat{ 0 };
        // All visible neutral monster stacks of the region together.
        double monsterStrength{ 0 };
        // Own heroes standing there that do not patrol.
        int friendlyHeroes{ 0 };
        int monsterCount{ 0 };
        // Objects worth visiting still under fog.
        int fogCount{ 0 };
        // Every object worth visiting, fogged or not, beaches left out.
        std::vector<IndexObject> validObjects;
    };

    // Hero turns: the queue of heroes to move (ai_hero_turn.h).
    struct HeroToMove;
    struct HeroMoveChoice;

    // The only opponent there is. Each one draws a personality of its own when built.
    class Normal : public Base
    {
    public:
        Normal();
        // An opponent of a known personality, for a saved player: nothing is drawn.
        explicit Normal( int personality );

        // Records the tile's object (a hero standing there included), duplicates and all.
        void revealFog( const Maps::Tiles & tile ) override;
        void resetPathfinder() override { _pathfinder.reset(); }

        // The commands of a unit the computer plays: a lone spell leaves the unit's turn
        // open, every other plan ends it.
        void BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) override;
        // An attacking commander's army is put in battle order; a defender's stays as it is.
        void HeroesPreBattle( HeroBase & hero, bool isAttacking ) override;

        // Object values.
        // What a visit of the object at the index is worth to the hero, by his AI role (0 for
        // any role but hunter and fighter). The ignore value marks an object worth nothing to
        // him; the distance is the path cost there, 0 for an object on the way elsewhere.
        double getObjectValue( const Heroes & hero, int index, double ignoreValue, uint32_t distanceToObject ) const;
        // Hunters gather resources, mines and small rewards.
        double getHunterObjectValue( const Heroes & hero, int index, double ignoreValue, uint32_t distanceToObject ) const;
        // Fighters go for monsters, enemy heroes and towns.
        double getFighterObjectValue( const Heroes & hero, int index, double ignoreValue, uint32_t distanceToObject ) const;

        // Town development and troops: a town under threat buys defences and recruits, any other develops.
        void CastleTurn( Castle & castle, bool underThreat ) override;

        // Objects the kingdom in play knows of: map index and object code.
        const std::vector<IndexObject> & GetMapObjects() const { return _mapObjects; }
        const AIWorldPathfinder & GetPathfinder() const { return _pathfinder; }
        AIWorldPathfinder & GetPathfinder() { return _pathfinder; }
        const BattlePlanner & GetBattlePlanner() const { return _battlePlanner; }

    private:
        std::vector<IndexObject> _mapObjects;
        AIWorldPathfinder _pathfinder;
        BattlePlanner _battlePlanner;

        // Kingdom turn.
    public:
        void KingdomTurn( Kingdom & kingdom ) override;
        // Hires the better of the two heroes on offer in the town; with buyArmy the town
        // takes its turn and then equips him from the whole treasury. False when nobody was hired.
        bool recruitHero( Castle & castle, bool buyArmy, bool underThreat );
        // The first step of the turn on its own: rebuilds the known objects and the region
        // statistics from what the kingdom sees today; gives the enemy armies it saw.
        std::vector<EnemyArmy> surveyMap( const Kingdom & kingdom );

        // Indexed by region id, rebuilt by every kingdom turn.
        const std::vector<RegionStats> & GetRegions() const { return _regions; }
        // The statistics of a region id; an empty region for an id this turn did not count,
        // which a map index's region can be once the map changed.
        const RegionStats & getRegionStats( uint32_t regionId ) const;
        // Whether (index, object) is among the known objects. The list itself stays in survey
        // order with fog reveals appended, so it is not sorted; this answers from a set kept beside it.
        bool isKnownObject( int32_t index, int32_t object ) const { return _knownObjects.count( { index, object } ) != 0; }

    private:
        // Appends to the known objects and their set.
        void addKnownObject( int32_t index, int32_t object );

        std::vector<RegionStats> _regions;
        std::set<std::pair<int32_t, int32_t>> _knownObjects;


        // Hero turns and target choice.
    public:
        // Moves the heroes one route at a time, best target first; false when heroes that
        // could still move were left without anything to do.
        bool HeroesTurn( VecHeroes & heroes ) override;
        // A hero that ends an action in a town is reinforced there.
        void HeroesActionComplete( Heroes & hero ) override;
        // The map index of the hero's best target, or -1 (a patrolling hero with nothing in
        // its range); priority gets the target's score. A hero that does not patrol and has
        // no target gets the tile that uncovers the most fog, scored as the ignore value.
        int getPriorityTarget( const Heroes & hero, double & priority, int patrolCentre, uint32_t patrolDistance );
        // One choice of the hero turn: the queued hero with the best target, with the
        // pathfinder made bolder about guards when nobody has one, and as a last resort a
        // hero that blocks a passage stepping aside. No hero: nothing left to do, and the
        // multiplier is back where it was.
        HeroMoveChoice chooseHeroToMove( const std::vector<HeroToMove> & heroes );
        // Walks the hero along a new route to the target, acting there. False when the move
        // changed nothing: the hero stands where it stood, with the move points and the
        // route it had, and acted nowhere (no route leads there, or it cannot be walked).
        bool moveHeroToTarget( Heroes & hero, int32_t target );
        // The most selections one HeroesTurn call needed since the program started.
        uint32_t getLargestHeroesTurnSelections() const { return _largestHeroesTurnSelections; }

    private:
        // One selection over the queue without relaxing; the choice's hero is null when no
        // hero has a target.
        HeroMoveChoice selectHeroToMove( const std::vector<HeroToMove> & heroes );

        // Object actions completed so far: tells a move that acted from one that did nothing.
        uint64_t _heroesActionsCompleted{ 0 };
        uint32_t _largestHeroesTurnSelections{ 0 };
    };

    // The one shared opponent, built on the first call with a personality of its own.
    Base & Get( AI_TYPE type = NORMAL );

    // The opponent that plays battles: the shared one unless a test installed another
    // (null gives the shared one back). The game itself never installs one.
    Base & GetBattleOpponent();
    void SetBattleOpponent( Base * opponent );

    // Puts the army in battle order: shooters in the outer slots, strongest first, then the
    // other troops, fastest (flyers before walkers, then strongest) first.
    void OptimizeTroopsOrder( Army & army );

    // The whole saved form of an opponent: its personality as one 32-bit integer.
    StreamBase & operator<<( StreamBase & stream, const Base & ai );
    StreamBase & operator>>( StreamBase & stream, Base & ai );

    // Object visits of computer heroes.
    // The visit of the object at the map index by a hero of a computer kingdom: the hero's
    // step code hands it here instead of running the dialogs of a human visit. Every call is
    // also recorded, so that tests can see which visits a walk made.
    void HeroesAction( Heroes & hero, int32_t index );

    struct HeroesActionCall
    {
        const Heroes * hero{ nullptr };
        int32_t index{ -1 };
    };

    // Every HeroesAction call since the last clear, oldest first.
    const std::vector<HeroesActionCall> & GetHeroesActionCalls();
    void ClearHeroesActionCalls();
} // namespace AI
