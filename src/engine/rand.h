// All randomness of the program. Free draws come from a Mersenne Twister (MT19937)
// that each thread owns, seeded once from the system's random source; seeded draws
// build their own MT19937 from the given seed, so that the same seed gives the same
// result on every run and every machine (battles, week types, rumours, level-ups).
//
// How a number in a range is made from the generator's output is fixed below and
// must not change: saved battles and seeded results depend on it. No lock is used:
// the free generator is per thread, and a Queue or DeterministicRandomGenerator
// belongs to one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

namespace Rand {
    using Generator = std::mt19937;

    // The calling thread's generator, created and seeded on first use.
    Generator & CurrentThreadRandomDevice();

    // A uniform draw over [min(from, to), max(from, to)]; even equal bounds consume an output.
    uint32_t GetWithGen( uint32_t from, uint32_t to, Generator & gen );

    uint32_t Get( uint32_t from, uint32_t to );
    uint32_t GetWithSeed( uint32_t from, uint32_t to, uint32_t seed );

    // Swaps elements two at a time while n * n fits in 32 bits, so that one draw serves two places.
    template <typename T>
    void ShuffleWithGen( std::vector<T> & values, Generator & gen )
    {
        const size_t count = values.size();
        if ( count == 0 ) {
            return;
        }

        using std::swap;
        if ( static_cast<uint64_t>( count ) * count <= UINT32_MAX ) {
            size_t i = 1;
            if ( count % 2 == 0 ) {
                swap( values[1], values[GetWithGen( 0, 1, gen )] );
                i = 2;
            }
            for ( ; i < count; i += 2 ) {
                const uint32_t choices = static_cast<uint32_t>( i + 2 );
                const uint32_t x = GetWithGen( 0, static_cast<uint32_t>( ( i + 1 ) * ( i + 2 ) - 1 ), gen );
                swap( values[i], values[x / choices] );
                swap( values[i + 1], values[x % choices] );
            }
            return;
        }

        for ( size_t i = 1; i < count; ++i ) {
            swap( values[i], values[GetWithGen( 0, static_cast<uint32_t>( i ), gen )] );
        }
    }

    template <typename T>
    void Shuffle( std::vector<T> & values )
    {
        ShuffleWithGen( values, CurrentThreadRandomDevice() );
    }

    void ShuffleWithSeed( std::vector<int> & values, uint32_t seed );

    // Values with weights, picked with a chance in proportion to the weight.
    class Queue
    {
    public:
        explicit Queue( uint32_t size = 0 );

        // A weight of 0 is not stored.
        void Push( int32_t value, uint32_t weight );
        size_t Size() const { return _entries.size(); }

        // Rescales the stored weights to whole percentages of their total, then picks.
        int32_t Get();
        int32_t GetWithSeed( uint32_t seed );
        int32_t Get( const std::function<uint32_t( uint32_t )> & draw );

    private:
        std::vector<std::pair<int32_t, uint32_t>> _entries;
    };

    // The repeatable generator of a battle: every Get advances the seed by one.
    class DeterministicRandomGenerator
    {
    public:
        explicit DeterministicRandomGenerator( const uint32_t seed ) : _currentSeed( seed ) {}

        uint32_t GetSeed() const { return _currentSeed; }
        void UpdateSeed( const uint32_t seed ) { _currentSeed = seed; }

        uint32_t Get( uint32_t from, uint32_t to ) const;

        // An element of a non-empty list.
        template <typename T>
        const T & Get( const std::vector<T> & values ) const
        {
            ++_currentSeed;
            Generator gen( _currentSeed );
            return values[GetWithGen( 0, static_cast<uint32_t>( values.size() - 1 ), gen )];
        }

    private:
        // Drawing is const for the battle that reads it, yet it moves the seed on.
        mutable uint32_t _currentSeed;
    };
} // namespace Rand
