#include "rand.h"

#include <algorithm>
#include <string>

#include "logging.h"

namespace Rand {
    Generator & CurrentThreadRandomDevice()
    {
        thread_local std::random_device device( "default" );
        thread_local Generator generator( static_cast<uint32_t>( device() ) );
        return generator;
    }

    uint32_t GetWithGen( const uint32_t from, const uint32_t to, Generator & gen )
    {
        return GetWithAnyGen( from, to, gen );
    }

    uint32_t Get( const uint32_t from, const uint32_t to )
    {
        return GetWithGen( from, to, CurrentThreadRandomDevice() );
    }

    uint32_t GetWithSeed( const uint32_t from, const uint32_t to, const uint32_t seed )
    {
        // One draw, rarely two, from a fresh generator: battles and level-ups make one for every luck, damage and skill
        // roll, and seeding and twisting the whole state was most of what a battle cost.
        LazyGenerator gen( seed );
        return GetWithAnyGen( from, to, gen );
    }

    void ShuffleWithSeed( std::vector<int> & values, const uint32_t seed )
    {
        // A shuffle of a few cells needs a few outputs of its own generator: seeding all of
        // its state would cost more than everything else the computer's battle turn does.
        LazyGenerator gen( seed );
        ShuffleWithGen( values, gen );
    }

    void ShuffleWithSeeds( const std::vector<std::pair<std::vector<int> *, uint32_t>> & shuffles )
    {
        size_t next = 0;
        for ( ; next + 1 < shuffles.size(); next += 2 ) {
            std::vector<int> & firstValues = *shuffles[next].first;
            std::vector<int> & secondValues = *shuffles[next + 1].first;
            LazyGenerator first( shuffles[next].second );
            LazyGenerator second( shuffles[next + 1].second );
            // A shuffle draws once for every two values; the generators seed further by themselves should it draw more.
            LazyGenerator::SeedTogether( first, second, std::max( firstValues.size(), secondValues.size() ) / 2 + 2 );
            ShuffleWithGen( firstValues, first );
            ShuffleWithGen( secondValues, second );
        }
        if ( next < shuffles.size() ) {
            ShuffleWithSeed( *shuffles[next].first, shuffles[next].second );
        }
    }

    Queue::Queue( const uint32_t size )
    {
        _entries.reserve( size );
    }

    void Queue::Push( const int32_t value, const uint32_t weight )
    {
        if ( weight == 0 ) {
            return;
        }
        _entries.emplace_back( value, weight );
    }

    int32_t Queue::Get()
    {
        return Get( []( const uint32_t total ) { return Rand::Get( 0, total ); } );
    }

    int32_t Queue::GetWithSeed( const uint32_t seed )
    {
        return Get( [seed]( const uint32_t total ) { return Rand::GetWithSeed( 0, total, seed ); } );
    }

    int32_t Queue::Get( const std::function<uint32_t( uint32_t )> & draw )
    {
        // The arithmetic is 32-bit unsigned on purpose: seeded picks must repeat exactly.
        uint32_t total = 0;
        for ( const auto & entry : _entries ) {
            total += entry.second;
        }

        if ( total != 0 ) {
            for ( auto & entry : _entries ) {
                entry.second = entry.second * 100 / total;
            }
        }

        total = 0;
        for ( const auto & entry : _entries ) {
            total += entry.second;
        }

        const uint32_t rand = draw( total );
        uint32_t sum = 0;
        for ( const auto & entry : _entries ) {
            sum += entry.second;
            if ( rand <= sum ) {
                return entry.first;
            }
        }

        ERROR_LOG( "weight not found, return 0" );
        return 0;
    }

    uint32_t DeterministicRandomGenerator::Get( const uint32_t from, const uint32_t to ) const
    {
        ++_currentSeed;
        return Rand::GetWithSeed( from, to, _currentSeed );
    }
} // namespace Rand
