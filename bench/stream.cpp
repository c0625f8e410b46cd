// StreamBuf's hot paths, 1 MiB of 32-bit values written and read in both byte
// orders, beside a plain memcpy of the same 1 MiB. The writers reuse one buffer
// (reset) so that the loop measures the byte path, not the allocator; a fresh
// buffer that grows from nothing is measured on its own.
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "serialize.h"

namespace {
    constexpr size_t bytesPerRun = 1 << 20;
    // 1,048,576 bytes make 262,144 values of four bytes.
    constexpr size_t valuesPerRun = bytesPerRun / 4;

    void Memcpy1MiB( benchmark::State & state )
    {
        const std::vector<uint8_t> source( bytesPerRun, 0x5A );
        std::vector<uint8_t> target( bytesPerRun );
        for ( auto _ : state ) {
            // Passing the pointers through DoNotOptimize, with the clobber after the copy, keeps
            // the compiler from dropping a copy whose result nobody reads.
            benchmark::DoNotOptimize( source.data() );
            std::memcpy( target.data(), source.data(), bytesPerRun );
            benchmark::DoNotOptimize( target.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * bytesPerRun ) );
    }

    void StreamBufWrite32( benchmark::State & state )
    {
        StreamBuf buf( bytesPerRun );
        // The argument comes from the registrations at the end of the file: 0 runs little-endian,
        // 1 big-endian.
        buf.setbigendian( state.range( 0 ) != 0 );
        for ( auto _ : state ) {
            // Without this, each iteration would append another 1 MiB to the last one's output.
            buf.reset();
            // The counter is uint32_t because its type decides what << writes; the byte count
            // below relies on four bytes per value.
            for ( uint32_t i = 0; i < valuesPerRun; ++i ) {
                buf << i;
            }
            benchmark::DoNotOptimize( buf.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * bytesPerRun ) );
    }

    void StreamBufRead32( benchmark::State & state )
    {
        StreamBuf buf( bytesPerRun );
        buf.setbigendian( state.range( 0 ) != 0 );
        // Filled once outside the timed loop, and after the byte order is set, so that the values
        // are written in the order in which they are read back.
        for ( uint32_t i = 0; i < valuesPerRun; ++i ) {
            buf << i;
        }
        for ( auto _ : state ) {
            // Rewinds to the first value; the previous iteration left the read position after the
            // last one.
            buf.seek( 0 );
            uint32_t sum = 0;
            for ( size_t i = 0; i < valuesPerRun; ++i ) {
                uint32_t value = 0;
                buf >> value;
                // The sum only keeps the reads from being optimised away. It passes 32 bits and
                // wraps, which is well defined for unsigned values and does no harm.
                sum += value;
            }
            benchmark::DoNotOptimize( sum );
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * bytesPerRun ) );
    }

    void StreamBufWrite8( benchmark::State & state )
    {
        StreamBuf buf( bytesPerRun );
        for ( auto _ : state ) {
            buf.reset();
            for ( size_t i = 0; i < bytesPerRun; ++i ) {
                // The cast keeps the low eight bits, so the values 0 to 255 repeat 4,096 times.
                buf.put8( static_cast<uint8_t>( i ) );
            }
            benchmark::DoNotOptimize( buf.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * bytesPerRun ) );
    }

    void StreamBufRead8( benchmark::State & state )
    {
        std::vector<uint8_t> bytes( bytesPerRun, 3 );
        for ( auto _ : state ) {
            // A new view per iteration starts reading at the first byte, so its construction is
            // part of the measured time. The sum reaches 3 * 1,048,576 = 3,145,728 and does not
            // wrap.
            StreamBuf view( bytes );
            uint32_t sum = 0;
            for ( size_t i = 0; i < bytesPerRun; ++i ) {
                sum += view.get8();
            }
            benchmark::DoNotOptimize( sum );
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * bytesPerRun ) );
    }

    void StreamBufWrite32Growing( benchmark::State & state )
    {
        for ( auto _ : state ) {
            // Declared inside the loop so that every iteration starts empty and pays for all
            // growth, and for releasing the buffer at the end.
            StreamBuf buf;
            for ( uint32_t i = 0; i < valuesPerRun; ++i ) {
                buf << i;
            }
            benchmark::DoNotOptimize( buf.data() );
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * bytesPerRun ) );
    }
} // namespace

BENCHMARK( Memcpy1MiB );
// Each Arg registers a separate run, shown with the label bigEndian.
BENCHMARK( StreamBufWrite32 )->ArgName( "bigEndian" )->Arg( 0 )->Arg( 1 );
BENCHMARK( StreamBufRead32 )->ArgName( "bigEndian" )->Arg( 0 )->Arg( 1 );
BENCHMARK( StreamBufWrite8 );
BENCHMARK( StreamBufRead8 );
BENCHMARK( StreamBufWrite32Growing );
