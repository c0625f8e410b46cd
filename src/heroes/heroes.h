// An adventure-map hero as the spell and skill rules see it: a commander of type
// HEROES that can list what makes up each of its primary skills, with its id and the
// object its tile showed before it stepped there. The hero record, its statistics and
// its actions join it later; until then the rules and their tests reach a hero only
// through this interface.
//
// VecHeroes lists heroes it does not own (a kingdom's heroes); AllHeroes is the world's
// pool, which owns every hero it lists. Main thread only.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "heroes_base.h"
#include "maps.h"
#include "mp2.h"
#include "route.h"

namespace Maps {
    class Tiles;
}

class Heroes : public HeroBase
{
public:
    int GetType() const override { return HEROES; }

    using HeroBase::GetAttack;
    using HeroBase::GetDefense;
    using HeroBase::GetKnowledge;
    using HeroBase::GetPower;

    // The effective skill; with a list, one line per modifier is appended to it.
    virtual int GetAttack( std::string * list ) const = 0;
    virtual int GetDefense( std::string * list ) const = 0;
    virtual int GetPower( std::string * list ) const = 0;
    virtual int GetKnowledge( std::string * list ) const = 0;

    // 0..71; UNKNOWN for no hero.
    enum : int
    {
        UNKNOWN = 72
    };
    int GetID() const { return _id; }
    void SetID( const int id ) { _id = id; }

    // What the hero's tile showed before the hero stepped on it. A hero never records
    // another hero under itself.
    MP2::MapObjectType GetMapsObject() const { return static_cast<MP2::MapObjectType>( _objectTypeUnderHero ); }
    void SetMapsObject( const MP2::MapObjectType object ) { _objectTypeUnderHero = ( object == MP2::OBJ_HEROES ) ? MP2::OBJ_NONE : object; }

    // Statistics and visits
    // Move points left today; raising them saturates at the largest 32-bit value.
    uint32_t GetMovePoints() const { return _movePoints; }
    void IncreaseMovePoints( uint32_t point );
    void ResetMovePoints() { _movePoints = 0; }
    // Move points as thousandths of a full day; -1 when the full day is 0 points.
    static int32_t moveScaleFor( uint32_t movePoints, uint32_t maximum );
    // The Logistics and Navigation rule for a held skill; the points as given otherwise.
    uint32_t UpdateMovementPoints( uint32_t points, int skill ) const;
    // The radius the hero reveals around its tile, and the one of Visions and crystal balls.
    int GetScoute() const;
    void Scoute( int tileIndex ) const;
    uint32_t GetVisionsDistance() const;
    const Route::Path & GetPath() const { return _path; }
    Route::Path & GetPath() { return _path; }
    // Visits of the hero's own list (the object under a standing hero counts); an object
    // code of none is never recorded. Meetings are entries of OBJ_HEROES whose index is
    // the id of the hero met.
    bool isVisited( const Maps::Tiles & tile, Visit::type_t type = Visit::LOCAL ) const;
    bool isObjectTypeVisited( MP2::MapObjectType object, Visit::type_t type = Visit::LOCAL ) const;
    void SetVisited( int32_t tileIndex, Visit::type_t type = Visit::LOCAL );
    void SetVisitedWideTile( int32_t tileIndex, MP2::MapObjectType object, Visit::type_t type = Visit::LOCAL );
    void markHeroMeeting( int heroId );
    bool hasMetWithHero( int heroId ) const;
    const std::list<IndexObject> & getVisitedObjects() const { return _visitedObjects; }
    void ActionNewWeek();
    void ActionNewMonth();
    // Pays a step, never below 0.
    void ApplyPenaltyMovement( uint32_t penalty );
    // Whether the move points pay for leaving the hero's tile at this Pathfinding level.
    bool CanMove() const;
    // Puts the hero on another tile and reveals around it; its old tile is left only
    // when that tile shows this hero.
    void Move2Dest( int32_t destinationIndex );

private:
    uint32_t _movePoints{ 0 };
    std::list<IndexObject> _visitedObjects;
    Route::Path _path{ *this };
    int32_t _id{ UNKNOWN };
    int32_t _objectTypeUnderHero{ MP2::OBJ_NONE };
};

// Heroes owned elsewhere.
class VecHeroes : public std::vector<Heroes *>
{
public:
    // The listed hero of id 0..71, null for any other id or when it is not listed.
    Heroes * Get( const int id ) const;
    // The first listed hero standing at the point.
    Heroes * Get( const norvane::Point & point ) const;
};

// The world's hero pool: it owns every hero it lists and deletes them on clear.
class AllHeroes : public VecHeroes
{
public:
    AllHeroes() { reserve( Heroes::UNKNOWN + 1 ); }
    AllHeroes( const AllHeroes & ) = delete;
    AllHeroes & operator=( const AllHeroes & ) = delete;
    ~AllHeroes() { clear(); }

    // Takes the hero.
    void add( Heroes * hero ) { push_back( hero ); }
    // Deletes every hero; the hero records that refill the pool come with the heroes.
    void Init() { clear(); }
    void clear();

    // The hero standing in the town's entrance, and the one guarding it from the tile above.
    Heroes * GetGuest( const Castle & castle ) const;
    Heroes * GetGuard( const Castle & castle ) const;
};
