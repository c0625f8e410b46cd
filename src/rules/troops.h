// An ordered set of troop slots: a hero's army, a town's garrison, the guards of a
// map object, a battle side's losses, or a scratch set that the computer player
// builds to value a meeting. The set owns its slot objects and deletes them with
// itself; slot positions are stable, so an emptied slot keeps its object (monster 0,
// count 0) and only PopBack and SortStrongest move objects. Every rule that moves
// creatures between slots or between sets lives here, and none of them ever loses a
// creature: a stack that finds no place stays where it was.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "troop.h"

class Castle;

class Troops
{
public:
    Troops() = default;
    // A deep copy: a plain troop for every slot, occupied or empty, in order.
    Troops( const Troops & troops );
    Troops( Troops && ) = default;
    Troops & operator=( const Troops & ) = delete;
    virtual ~Troops() = default;

    size_t Size() const { return _troops.size(); }
    // Null when the index is not below Size().
    Troop * GetTroop( const size_t index );
    const Troop * GetTroop( const size_t index ) const;

    // The number of occupied slots.
    uint32_t GetCount() const;
    bool isValid() const;
    bool HasMonster( const Monster & monster ) const;
    // The creatures of that monster over the occupied slots, held at 4294967295 when there are more.
    uint32_t GetCountMonsters( const Monster & monster ) const;
    // Both are true for a set without an occupied slot.
    bool AllTroopsAreUndead() const;
    bool AllTroopsAreTheSame() const;

    Troop * GetFirstValid();
    // On equal strength or speed the earliest slot wins; null without an occupied slot.
    Troop * GetWeakestTroop() const;
    Troop * GetSlowestTroop() const;

    virtual double GetStrength() const;

    bool CanJoinTroop( const Monster & monster ) const;
    // Whether every stack of the other set finds a place here; never for the set itself.
    bool CanJoinTroops( const Troops & troops ) const;

    // One plain stack per monster id in the order of first appearance, without empty slots.
    Troops GetOptimized() const;
    // The strength gained by keeping the five best stacks of both sets; nothing changes.
    double getReinforcementValue( const Troops & reinforcement ) const;

    // Copies valid troops slot by slot from the array and empties the rest; nothing on a
    // set without slots.
    void Assign( const Troop * begin, const Troop * end );
    void Assign( const Troops & troops );
    void Insert( const Troops & troops );
    void PushBack( const Monster & monster, const uint32_t count );
    void PopBack();
    void Clean();

    // Whether the creatures found a place: the stack of that monster, or an empty slot,
    // in the order the flag chooses.
    bool JoinTroop( const Monster & monster, const uint32_t count, const bool emptySlotFirst );
    bool JoinTroop( const Troop & troop );
    // Moves every stack of the other set that finds a place; a stack without one stays
    // in the other set. True when everything moved.
    bool JoinTroops( Troops & troops );
    // Moves stacks from the other set while it keeps one creature in its last stack.
    void MoveTroops( Troops & from );
    void MergeTroops();
    void UpgradeMonsters( const Monster & monster );
    // Upgrades, slot by slot, the stacks of the town's race that have an upgrade whose
    // dwelling the town has built, while the town's kingdom can pay.
    void UpgradeTroops( const Castle & castle );
    void SortStrongest();

    // Five-slot sets only. A single kind of creature is spread over the middle, three or
    // all five slots (its middle stack upgraded when asked); several kinds are packed
    // from slot 0.
    void ArrangeForBattle( const bool upgrade );
    void ArrangeForWhirlpool();

    // Fills this set with the strongest stacks of both sets and gives the rest back; with
    // keepOne, the giver keeps at least one creature.
    void JoinStrongest( Troops & giver, const bool keepOne );

    // Spreads the troop's creatures over that many empty slots, right of the anchor slot
    // first and then leftwards from it; the larger shares go first.
    void SplitTroopIntoFreeSlots( const Troop & troop, const Troop & anchor, const uint32_t slots );
    void AssignToFirstFreeSlot( const Troop & troop, const uint32_t count );
    // The troop must be one of this set's slot objects.
    void JoinAllTroopsOfType( const Troop & targetTroop );

    // One row of small monster pictures with their counts on the display: up to `count` occupied slots (0: all) after
    // skipping the first `first`, each in an equal share of the width; the counts as seen with the scouting level, or
    // through that many thieves' guilds when `scouting` is false. Drawing code: defined with the toolkit's widgets
    // (monster_lines.cpp), never called by the rules.
    void DrawMons32Line( int32_t x, int32_t y, uint32_t width, uint32_t first, uint32_t count, uint32_t level, bool compact,
                         bool scouting ) const;

protected:
    // For a derived set that makes its own slot objects.
    void pushSlot( std::unique_ptr<Troop> troop ) { _troops.push_back( std::move( troop ) ); }

    std::vector<std::unique_ptr<Troop>> _troops;
};
