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

#include <algorithm>
#include <array>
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

    // A uniform draw over [min(from, to), max(from, to)] from any generator of 32-bit
    // outputs; even equal bounds consume an output.
    template <typename Gen>
    uint32_t GetWithAnyGen( uint32_t from, uint32_t to, Gen & gen )
    {
        if ( from > to ) {
            std::swap( from, to );
        }

        const uint32_t range = to - from;
        if ( range == UINT32_MAX ) {
            return from + static_cast<uint32_t>( gen() );
        }

        const uint32_t buckets = range + 1;
        const uint32_t scaling = UINT32_MAX / buckets;
        const uint32_t limit = buckets * scaling;
        uint32_t value = 0;
        do {
            value = static_cast<uint32_t>( gen() );
        } while ( value >= limit );
        return from + value / scaling;
    }

    uint32_t GetWithGen( uint32_t from, uint32_t to, Generator & gen );

    uint32_t Get( uint32_t from, uint32_t to );
    uint32_t GetWithSeed( uint32_t from, uint32_t to, uint32_t seed );

    // The outputs of a Generator seeded alike, with only as much of the state worked out as
    // the outputs drawn so far need. Output n twists state word n out of words n, n + 1 and
    // n + 397 (counted round the state), so the first few draws take some 400 seeding steps,
    // where a Generator seeds all 624 words and twists every one of them before its first
    // output. Worth it where a fresh generator serves only a few draws.
    class LazyGenerator
    {
    public:
        using result_type = uint32_t;

        static constexpr result_type min() { return 0; }
        static constexpr result_type max() { return UINT32_MAX; }

        explicit LazyGenerator( const uint32_t seed ) { _state[0] = seed; }

        result_type operator()()
        {
            if ( _next == stateSize ) {
                _next = 0;
            }
            const size_t word = _next++;
            const size_t following = word + 1 == stateSize ? 0 : word + 1;
            const size_t distant = word + shift < stateSize ? word + shift : word + shift - stateSize;
            seedUpTo( std::max( following, distant ) );

            const uint32_t joined = ( _state[word] & upperMask ) | ( _state[following] & lowerMask );
            uint32_t value = _state[distant] ^ ( joined >> 1 ) ^ ( ( joined & 1 ) != 0 ? twistMask : 0 );
            _state[word] = value;

            value ^= value >> 11;
            value ^= ( value << 7 ) & 0x9d2c5680u;
            value ^= ( value << 15 ) & 0xefc60000u;
            value ^= value >> 18;
            return value;
        }

        // Seeds what the first draws of two fresh generators read, side by side. Each seeding
        // step waits for the one before it and leaves the processor mostly idle; the steps of
        // a second generator fill those gaps, so two take hardly longer than one.
        static void SeedTogether( LazyGenerator & first, LazyGenerator & second, const size_t draws )
        {
            const size_t last = std::min( shift + draws, stateSize - 1 );
            if ( first._seeded != 1 || second._seeded != 1 ) {
                first.seedUpTo( last );
                second.seedUpTo( last );
                return;
            }
            uint32_t firstWord = first._state[0];
            uint32_t secondWord = second._state[0];
            for ( size_t word = 1; word <= last; ++word ) {
                firstWord = 1812433253u * ( firstWord ^ ( firstWord >> 30 ) ) + static_cast<uint32_t>( word );
                secondWord = 1812433253u * ( secondWord ^ ( secondWord >> 30 ) ) + static_cast<uint32_t>( word );
                first._state[word] = firstWord;
                second._state[word] = secondWord;
            }
            first._seeded = last + 1;
            second._seeded = last + 1;
        }

    private:
        static constexpr size_t stateSize = 624;
        static constexpr size_t shift = 397;
        static constexpr uint32_t upperMask = 0x80000000u;
        static constexpr uint32_t lowerMask = 0x7fffffffu;
        static constexpr uint32_t twistMask = 0x9908b0dfu;

        void seedUpTo( const size_t last )
        {
            for ( ; _seeded <= last; ++_seeded ) {
                const uint32_t previous = _state[_seeded - 1];
                _state[_seeded] = 1812433253u * ( previous ^ ( previous >> 30 ) ) + static_cast<uint32_t>( _seeded );
            }
        }

        // Words from _seeded on are not seeded yet, so they are left unset.
        std::array<uint32_t, stateSize> _state;
        size_t _seeded{ 1 };
        size_t _next{ 0 };
    };

    // Swaps elements two at a time while n * n fits in 32 bits, so that one draw serves two places.
    template <typename T, typename Gen>
    void ShuffleWithGen( std::vector<T> & values, Gen & gen )
    {
        const size_t count = values.size();
        if ( count == 0 ) {
            return;
        }

        using std::swap;
        if ( static_cast<uint64_t>( count ) * count <= UINT32_MAX ) {
            size_t i = 1;
            if ( count % 2 == 0 ) {
                swap( values[1], values[GetWithAnyGen( 0, 1, gen )] );
                i = 2;
            }
            for ( ; i < count; i += 2 ) {
                const uint32_t choices = static_cast<uint32_t>( i + 2 );
                const uint32_t x = GetWithAnyGen( 0, static_cast<uint32_t>( ( i + 1 ) * ( i + 2 ) - 1 ), gen );
                swap( values[i], values[x / choices] );
                swap( values[i + 1], values[x % choices] );
            }
            return;
        }

        for ( size_t i = 1; i < count; ++i ) {
            swap( values[i], values[GetWithAnyGen( 0, static_cast<uint32_t>( i ), gen )] );
        }
    }

    template <typename T>
    void Shuffle( std::vector<T> & values )
    {
        ShuffleWithGen( values, CurrentThreadRandomDevice() );
    }

    void ShuffleWithSeed( std::vector<int> & values, uint32_t seed );
    // ShuffleWithSeed for each list with its seed, the generators seeded two at a time (see
    // LazyGenerator::SeedTogether): for callers that know several shuffles in advance.
    void ShuffleWithSeeds( const std::vector<std::pair<std::vector<int> *, uint32_t>> & shuffles );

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
