/*
 * Turns raw bytes into zlib data, puts the header in front and joins the finished blocks into one
 * buffer for a single write. Values the caller set in a Block take the place of the computed ones
 * without any check that they agree. A failure to compress throws, while a failure to write is
 * returned as false.
 */
#include "kit_block.h"

#include <algorithm>
#include <stdexcept>

#include <zlib.h>

#include "kit_bytes.h"
#include "kit_files.h"

namespace kit {

    std::vector<uint8_t> zlibData( const std::vector<uint8_t> & raw, const int level )
    {
        // The buffer starts at zlib's worst-case size; `produced` goes in as that capacity and
        // comes back as the length used, to which the buffer is then trimmed.
        std::vector<uint8_t> out( compressBound( static_cast<uLong>( raw.size() ) ) );
        uLongf produced = static_cast<uLongf>( out.size() );
        if ( compress2( out.data(), &produced, raw.data(), static_cast<uLong>( raw.size() ), level ) != Z_OK ) {
            throw std::runtime_error( "zlib compression failed" );
        }
        out.resize( produced );
        return out;
    }

    std::vector<uint8_t> zlibZeros( uint64_t count )
    {
        z_stream stream{};
        if ( deflateInit( &stream, Z_BEST_COMPRESSION ) != Z_OK ) {
            throw std::runtime_error( "zlib init failed" );
        }
        const std::vector<uint8_t> zeros( 1 << 20, 0 );
        std::vector<uint8_t> out;
        std::vector<uint8_t> chunk( 1 << 16 );
        int flush = Z_NO_FLUSH;
        // The slice that brings `count` to 0 carries Z_FINISH: 2500000 zeros go in as 1048576,
        // 1048576 and 402848. A count of 0 still makes one pass with an empty slice, which gives a
        // complete stream of no data.
        do {
            const uint64_t slice = std::min<uint64_t>( count, zeros.size() );
            count -= slice;
            flush = ( count == 0 ) ? Z_FINISH : Z_NO_FLUSH;
            stream.next_in = const_cast<Bytef *>( zeros.data() );
            stream.avail_in = static_cast<uInt>( slice );
            // A full chunk may mean that more output waits, so the same slice is continued until a
            // chunk has room left.
            do {
                stream.next_out = chunk.data();
                stream.avail_out = static_cast<uInt>( chunk.size() );
                deflate( &stream, flush );
                out.insert( out.end(), chunk.data(), chunk.data() + ( chunk.size() - stream.avail_out ) );
            } while ( stream.avail_out == 0 );
        } while ( flush != Z_FINISH );
        deflateEnd( &stream );
        return out;
    }

    std::vector<uint8_t> blockBytes( const Block & block )
    {
        const std::vector<uint8_t> payload = block.payload ? *block.payload : zlibData( block.raw );

        std::vector<uint8_t> out;
        appendBE32( out, block.rawSize.value_or( static_cast<uint32_t>( block.raw.size() ) ) );
        // The size is taken from the payload in use, so a replaced payload still gets a true size
        // unless one was set.
        appendBE32( out, block.compressedSize.value_or( static_cast<uint32_t>( payload.size() ) ) );
        appendBE32( out, block.reserved );
        out.insert( out.end(), payload.begin(), payload.end() );
        // A cut of 20 keeps the 12 header bytes and 8 of the payload; a cut beyond the end changes
        // nothing, as resize would otherwise add zeros.
        if ( block.cut && *block.cut < out.size() ) {
            out.resize( *block.cut );
        }
        return out;
    }

    std::vector<uint8_t> blockBytes( const std::vector<uint8_t> & raw )
    {
        return blockBytes( Block( raw ) );
    }

    bool writeBlockFile( const std::string & path, const std::vector<Block> & blocks, const std::vector<uint8_t> & prefix )
    {
        std::vector<uint8_t> bytes = prefix;
        for ( const Block & block : blocks ) {
            const std::vector<uint8_t> one = blockBytes( block );
            bytes.insert( bytes.end(), one.begin(), one.end() );
        }
        return writeFile( path, bytes );
    }
} // namespace kit
