// A stack of creatures: a monster with a count. Troop sets own their troops; the
// army troop (army.h) is a troop that knows its army, and the battle unit builds on
// that and overrides most of the virtual operations.
//
// A troop is valid while its monster id is not 0 and its count is not 0; an emptied
// slot keeps its object. A troop keeps whatever id was stored into it (a saved game
// may hold a random-monster placeholder), while every statistic is read through the
// table's clamped row access, so a stored id outside the table reads the empty row.
// Prices and hit point totals are worked out wide enough that no count wraps them.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "monster.h"
#include "resource.h"

class StreamBase;

class Troop : public Monster
{
public:
    // Counts the saved-game reader takes: anything that reads as a negative number
    // when seen as signed 32 bits is a damaged record.
    static constexpr uint32_t maxCount = 0x7FFFFFFF;

    Troop() : Monster( UNKNOWN ) {}
    // The monster id is copied as it is: no placeholder is resolved.
    Troop( const Monster & monster, const uint32_t count );
    Troop( const Troop & ) = default;
    Troop & operator=( const Troop & ) = default;
    ~Troop() override = default;

    bool operator==( const Monster & monster ) const { return _id == monster.GetID(); }
    bool isMonster( const int monsterId ) const { return _id == monsterId; }

    // A monster rebuilt from the stored id, so a stored placeholder becomes a creature.
    Monster GetMonster() const;

    // Both resolve placeholders through Monster( id ).
    void Set( const Troop & troop );
    void Set( const Monster & monster, const uint32_t count );
    // Keeps the id as it is and the count.
    void SetMonster( const Monster & monster );
    void SetCount( const uint32_t count ) { _count = count; }
    void Reset();

    // The singular name for one creature, the plural otherwise.
    const char * GetName() const;

    // The monster's value times the count.
    uint64_t GetHitPoints() const;
    uint64_t GetDamageMin() const;
    uint64_t GetDamageMax() const;

    // The monster's price times the count, each amount held at the 32-bit limit.
    Funds GetCost() const;
    Funds GetUpgradeCost() const;

    virtual uint32_t GetCount() const { return _count; }
    virtual bool isValid() const { return Monster::isValid() && _count > 0; }
    virtual bool isEmpty() const { return !isValid(); }
    virtual bool isBattle() const { return false; }
    virtual bool isModes( const uint32_t /* mask */ ) const { return false; }
    virtual std::string GetAttackString() const;
    virtual std::string GetDefenseString() const;
    virtual std::string GetShotString() const;
    virtual std::string GetSpeedString() const;
    virtual uint32_t GetHitPointsLeft() const { return 0; }
    virtual uint32_t GetSpeed() const { return Monster::GetSpeed(); }
    virtual uint32_t GetAffectedDuration( const uint32_t /* mode */ ) const { return 0; }
    // The strength of one creature with the virtual attack and defense, times the count.
    virtual double GetStrength() const;
    // The strength of one creature with the table's attack and defense raised by the
    // bonuses, times the count.
    virtual double GetStrengthWithBonus( const int attack, const int defense ) const;

protected:
    uint32_t _count{ 0 };

    friend StreamBase & operator<<( StreamBase & stream, const Troop & troop );
    friend StreamBase & operator>>( StreamBase & stream, Troop & troop );
};

// Saved-game record: the monster id as a signed 32-bit integer and the count as an
// unsigned 32-bit integer, in the stream's byte order. The reader keeps the id as
// stored; a count above maxCount sets the fail bit and leaves the troop as it was.
StreamBase & operator<<( StreamBase & stream, const Troop & troop );
StreamBase & operator>>( StreamBase & stream, Troop & troop );
