// The saved-game records of heroes, the pool and hero lists.
#include <set>

#include "heroes.h"
#include "logging.h"
#include "serialize.h"
#include "world.h"

namespace {
    // A visit entry is two 32-bit values, a list entry one.
    constexpr uint64_t heroVisitBytes = 8;
    constexpr uint64_t heroListEntryBytes = 4;
    // Positions run from 0 to UNKNOWN inclusive.
    constexpr uint32_t heroPoolSize = Heroes::UNKNOWN + 1;
} // namespace

// The order and width of these fields are the save format: the reading operator below takes them
// in the same sequence, so a change to one needs the same change in the other.
StreamBase & operator<<( StreamBase & stream, const Heroes & hero )
{
    stream << static_cast<const HeroBase &>( hero );
    stream << hero._name << static_cast<const ColorBase &>( hero ) << hero._killerColor << hero._experience << hero._movePointsScale
           << hero._secSkills << hero._army << hero._id << hero._portrait << hero._race << hero._objectTypeUnderHero << hero._path
           << hero._direction << hero._spriteIndex;
    // Stored as 16-bit values, which the reader must take as int16_t before rebuilding the point.
    stream << static_cast<int16_t>( hero._patrolCenter.x ) << static_cast<int16_t>( hero._patrolCenter.y ) << hero._patrolDistance;
    stream.put32( static_cast<uint32_t>( hero._visitedObjects.size() ) );
    for ( const IndexObject & visit : hero._visitedObjects ) {
        stream << visit;
    }
    return stream << hero._lastGroundRegion;
}

StreamBase & operator>>( StreamBase & stream, Heroes & hero )
{
    stream >> static_cast<HeroBase &>( hero );
    stream >> hero._name >> static_cast<ColorBase &>( hero ) >> hero._killerColor >> hero._experience >> hero._movePointsScale >>
        hero._secSkills >> hero._army >> hero._id >> hero._portrait >> hero._race >> hero._objectTypeUnderHero >> hero._path >>
        hero._direction >> hero._spriteIndex;

    int16_t patrolX = 0;
    int16_t patrolY = 0;
    stream >> patrolX >> patrolY >> hero._patrolDistance;
    hero._patrolCenter = norvane::Point( patrolX, patrolY );

    hero._visitedObjects.clear();
    const uint32_t visits = stream.get32();
    // Checks the claimed count before looping on it. The constant makes the product 64-bit:
    // 0x20000000 visits times 8 would wrap to 0 in 32 bits and pass.
    if ( visits * heroVisitBytes > stream.sizeg() ) {
        ERROR_LOG( "A saved hero claims " << visits << " visits, more than its record holds." );
        // Reading goes on after this so that the unsaved fields below are still set; the pool's
        // reader finds the failure through stream.fail().
        stream.setfail( true );
    }
    else {
        for ( uint32_t i = 0; i < visits; ++i ) {
            IndexObject visit;
            stream >> visit;
            hero._visitedObjects.push_back( visit );
        }
    }
    stream >> hero._lastGroundRegion;

    // What the record does not hold starts afresh.
    hero._offset = norvane::Point();
    hero._alphaValue = 255;
    hero._redrawIndex = Heroes::RedrawIndex();
    // The link from army to commander is not in the record, so it is set again with this hero's
    // address.
    hero._army.SetCommander( &hero );
    return stream;
}

// Lists hold pointers, so ids are written instead, with UNKNOWN standing for an empty entry.
StreamBase & operator<<( StreamBase & stream, const VecHeroes & heroes )
{
    stream.put32( static_cast<uint32_t>( heroes.size() ) );
    for ( const Heroes * hero : heroes ) {
        stream << static_cast<int32_t>( hero != nullptr ? hero->GetID() : Heroes::UNKNOWN );
    }
    return stream;
}

// Turns ids back into pointers through the world's pool, so the pool must be loaded before any
// list.
StreamBase & operator>>( StreamBase & stream, VecHeroes & heroes )
{
    heroes.clear();
    const uint32_t count = stream.get32();
    if ( count * heroListEntryBytes > stream.sizeg() ) {
        ERROR_LOG( "A saved hero list claims " << count << " heroes, more than its record holds." );
        stream.setfail( true );
        return stream;
    }

    // Catches an id listed twice. Empty entries skip this check, so a list may hold several of
    // them.
    std::set<int32_t> listed;
    for ( uint32_t i = 0; i < count; ++i ) {
        int32_t id = Heroes::UNKNOWN;
        stream >> id;
        if ( id == Heroes::UNKNOWN ) {
            // An empty entry stays; every loop over a list skips it.
            heroes.push_back( nullptr );
            continue;
        }
        Heroes * hero = world.GetHeroes( id );
        if ( hero == nullptr || !listed.insert( id ).second ) {
            ERROR_LOG( "A saved hero list names hero " << id << ", which is not a hero of the pool or is listed twice." );
            stream.setfail( true );
            // A refused list is left empty rather than half filled.
            heroes.clear();
            return stream;
        }
        heroes.push_back( hero );
    }
    return stream;
}

// Every entry is dereferenced, so the pool must hold no null pointer when it is saved.
StreamBase & operator<<( StreamBase & stream, const AllHeroes & heroes )
{
    stream.put32( static_cast<uint32_t>( heroes.size() ) );
    for ( const Heroes * hero : heroes ) {
        stream << *hero;
    }
    return stream;
}

StreamBase & operator>>( StreamBase & stream, AllHeroes & heroes )
{
    heroes.clear();

    // Lookups by id rely on every hero standing at the position of its id, so a pool of
    // another size, or a record out of place, refuses the save.
    const uint32_t count = stream.get32();
    if ( count != heroPoolSize ) {
        ERROR_LOG( "A saved hero pool holds " << count << " heroes instead of " << heroPoolSize << "." );
        stream.setfail( true );
        return stream;
    }
    for ( uint32_t position = 0; position < count; ++position ) {
        Heroes * hero = new Heroes();
        // Added before it is read, so that the pool already holds the new hero when a failure
        // below returns early.
        heroes.add( hero );
        stream >> *hero;
        if ( stream.fail() ) {
            return stream;
        }
        // Position 5 must carry id 5; the one exception is UNKNOWN, which is accepted at any
        // position.
        if ( hero->GetID() != static_cast<int>( position ) && hero->GetID() != Heroes::UNKNOWN ) {
            ERROR_LOG( "The saved hero at position " << position << " carries id " << hero->GetID() << "." );
            stream.setfail( true );
            return stream;
        }
    }
    return stream;
}
