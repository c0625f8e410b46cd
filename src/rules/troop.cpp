/*
 * Turns the statistics of one monster into those of a stack by scaling them with the count, and
 * stores, resolves and serializes the monster id. Whether a placeholder id becomes a creature
 * depends on the way in: Set builds a Monster from the id, while the constructor, SetMonster and
 * the stream reader store it untouched.
 */
#include "troop.h"

#include "serialize.h"
#include "speed.h"

// The base starts as UNKNOWN and the id is assigned afterwards, because building the base from the
// id would resolve a placeholder.
Troop::Troop( const Monster & monster, const uint32_t count ) : Monster( UNKNOWN ), _count( count )
{
    _id = monster.GetID();
}

Monster Troop::GetMonster() const
{
    return Monster( _id );
}

void Troop::Set( const Troop & troop )
{
    _id = Monster( troop.GetID() ).GetID();
    _count = troop.GetCount();
}

void Troop::Set( const Monster & monster, const uint32_t count )
{
    _id = Monster( monster.GetID() ).GetID();
    _count = count;
}

void Troop::SetMonster( const Monster & monster )
{
    _id = monster.GetID();
}

void Troop::Reset()
{
    _id = UNKNOWN;
    _count = 0;
}

const char * Troop::GetName() const
{
    return GetPluralName( _count );
}

uint64_t Troop::GetHitPoints() const
{
    // Widened before multiplying: 300 hit points times 20000000 creatures is 6000000000, beyond 32
    // bits.
    return static_cast<uint64_t>( Monster::GetHitPoints() ) * _count;
}

uint64_t Troop::GetDamageMin() const
{
    return static_cast<uint64_t>( Monster::GetDamageMin() ) * _count;
}

uint64_t Troop::GetDamageMax() const
{
    return static_cast<uint64_t>( Monster::GetDamageMax() ) * _count;
}

Funds Troop::GetCost() const
{
    return Monster::GetCost() * _count;
}

Funds Troop::GetUpgradeCost() const
{
    return Monster::GetUpgradeCost() * _count;
}

std::string Troop::GetAttackString() const
{
    return std::to_string( static_cast<uint32_t>( GetAttack() ) );
}

std::string Troop::GetDefenseString() const
{
    return std::to_string( static_cast<uint32_t>( GetDefense() ) );
}

std::string Troop::GetShotString() const
{
    return std::to_string( GetShots() );
}

std::string Troop::GetSpeedString() const
{
    return Speed::String( static_cast<int>( GetSpeed() ) );
}

double Troop::GetStrength() const
{
    return GetMonsterStrength( -1, -1 ) * _count;
}

double Troop::GetStrengthWithBonus( const int attack, const int defense ) const
{
    return GetMonsterStrength( Monster::GetAttack() + attack, Monster::GetDefense() + defense ) * _count;
}

StreamBase & operator<<( StreamBase & stream, const Troop & troop )
{
    return stream << troop._id << troop._count;
}

StreamBase & operator>>( StreamBase & stream, Troop & troop )
{
    // Read into locals first, so a record that fails either check leaves the troop unchanged.
    int id = 0;
    uint32_t count = 0;
    stream >> id >> count;
    if ( count > Troop::maxCount ) {
        stream.setfail( true );
        return stream;
    }
    if ( stream.fail() ) {
        return stream;
    }
    troop._id = id;
    troop._count = count;
    return stream;
}
