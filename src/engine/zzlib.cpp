/*
 * Converts between raw bytes and zlib blocks, and builds images from bare zlib data. A block
 * starts with two big-endian 32-bit sizes, raw then compressed, and its deflated bytes follow the
 * header. Loading cuts a block out of a file and passes it to the in-memory parser, which leaves
 * the inflated bytes in the stream, rewound to the start. Both ways of saving meet in one writer,
 * which assembles the complete file as a pending one and commits it last. Failure shows as false
 * or as an empty vector or image.
 */
#include "zzlib.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/stat.h>

#include <zlib.h>

#include "logging.h"
#include "pending_file.h"

namespace {
    // Deflate cannot expand one byte of input to more than about 1032 bytes of
    // output, so a raw size beyond that is a lie and gets no room up front.
    constexpr uint64_t deflateMaxRatio = 1032;

    // An expected size of 0 means unknown. The size is only a first guess at the room, since the
    // result is cut to what was really produced. Empty output stands for failure as well as for
    // empty input.
    std::vector<uint8_t> zlibDecompress( const uint8_t * source, const size_t length, const size_t expected )
    {
        if ( source == nullptr || length == 0 ) {
            return {};
        }

        // With 100 compressed bytes and no expected size the first try gets 700 bytes, then 1400,
        // then 2800. A claimed size of 4 billion for the same input is held to 100 * 1032 + 1024 =
        // 104224 bytes at first, or to zlibMaxRawSize if that is less.
        uint64_t room = ( expected > 0 ) ? expected : uint64_t{ 7 } * length;
        const uint64_t possible = ( length > ( UINT64_MAX - 1024 ) / deflateMaxRatio ) ? UINT64_MAX : length * deflateMaxRatio + 1024;
        room = std::min<uint64_t>( { room, possible, zlibMaxRawSize } );

        std::vector<uint8_t> output( static_cast<size_t>( room ) );
        while ( true ) {
            // uncompress takes the capacity in this variable and returns the byte count in it, so
            // it is set anew on each try.
            uLongf produced = static_cast<uLongf>( output.size() );
            const int result = uncompress( output.data(), &produced, source, static_cast<uLong>( length ) );
            if ( result == Z_OK ) {
                output.resize( produced );
                return output;
            }
            if ( result != Z_BUF_ERROR ) {
                ERROR_LOG( "zlib error: " << result );
                return {};
            }
            // Doubling is capped at the limit, so the last try runs with exactly zlibMaxRawSize
            // bytes before the data are refused.
            if ( output.size() >= zlibMaxRawSize ) {
                ERROR_LOG( "the data inflate beyond " << zlibMaxRawSize << " bytes" );
                return {};
            }

            // The raw size was understated: start over with twice the room. The
            // old output is dropped first so that only one buffer is ever held.
            const size_t doubled = std::min<size_t>( output.size() * 2, zlibMaxRawSize );
            output.clear();
            output.shrink_to_fit();
            output.resize( doubled );
        }
    }

    std::vector<uint8_t> zlibCompress( const uint8_t * source, const size_t length )
    {
        if ( source == nullptr || length == 0 ) {
            return {};
        }

        // compressBound gives the worst case, which can exceed the input for data that do not
        // shrink, so one call to compress is enough.
        std::vector<uint8_t> output( compressBound( static_cast<uLong>( length ) ) );
        uLongf produced = static_cast<uLongf>( output.size() );
        const int result = compress( output.data(), &produced, source, static_cast<uLong>( length ) );
        if ( result != Z_OK ) {
            ERROR_LOG( "zlib error: " << result );
            return {};
        }
        output.resize( produced );
        return output;
    }

    // The caller guarantees four readable bytes. The bytes 0, 0, 1, 2 give 258. The casts come
    // before the shifts because a plain byte would be promoted to a signed int, which a shift by
    // 24 can overflow.
    uint32_t readBE32( const uint8_t * bytes )
    {
        return ( static_cast<uint32_t>( bytes[0] ) << 24 ) | ( static_cast<uint32_t>( bytes[1] ) << 16 ) |
               ( static_cast<uint32_t>( bytes[2] ) << 8 ) | bytes[3];
    }

    // The inverse of readBE32; the bytes are stored by shifts, so the result does not depend on
    // the machine's byte order.
    void storeBE32( uint8_t * bytes, const uint32_t value )
    {
        bytes[0] = static_cast<uint8_t>( value >> 24 );
        bytes[1] = static_cast<uint8_t>( value >> 16 );
        bytes[2] = static_cast<uint8_t>( value >> 8 );
        bytes[3] = static_cast<uint8_t>( value );
    }

    bool fileExists( const std::string & path )
    {
        struct stat info;
        return stat( path.c_str(), &info ) == 0;
    }

    // Copies the whole file at `path` into `target` in slices, so that a large
    // file never has to fit in memory at once.
    bool copyFileInto( const std::string & path, norvane::PendingFile & target )
    {
        StreamFile source;
        if ( !source.open( path, "rb" ) ) {
            return false;
        }
        constexpr size_t slice = 1 << 20;
        for ( size_t left = source.size(); left > 0; ) {
            const std::vector<uint8_t> bytes = source.getRaw( std::min( left, slice ) );
            if ( bytes.empty() ) {
                ERROR_LOG( "cannot read " << path );
                return false;
            }
            if ( !target.write( bytes.data(), bytes.size() ) ) {
                return false;
            }
            // Counting what was really read lets a short slice be followed by another; an empty
            // one ends the loop above as an error.
            left -= bytes.size();
        }
        return true;
    }
} // namespace

bool ZStreamFile::read( const std::string & path, const size_t offset )
{
    StreamFile file;
    file.setbigendian( true );
    if ( !file.open( path, "rb" ) ) {
        return false;
    }

    const size_t fileSize = file.size();
    // This check also keeps the subtraction of the offset below from wrapping around.
    if ( offset > fileSize ) {
        ERROR_LOG( "block offset " << offset << " lies beyond the end of " << path << " (" << fileSize << " bytes)" );
        return false;
    }
    file.seek( offset );

    // The header, then as many of the compressed bytes as the file holds: the
    // block parser decides what a short block means.
    const size_t left = fileSize - offset;
    std::vector<uint8_t> block = file.getRaw( std::min( left, zlibBlockHeaderSize ) );
    // A size field of 0 refuses the block before any of its data are read.
    if ( block.size() < 8 || readBE32( block.data() ) == 0 || readBE32( block.data() + 4 ) == 0 ) {
        return false;
    }
    const size_t compressedSize = readBE32( block.data() + 4 );
    // The size field is untrusted input: the read is bounded by what remains after the header, so
    // a huge claim asks for no more than the file holds.
    const std::vector<uint8_t> payload = file.getRaw( std::min( compressedSize, left - block.size() ) );
    block.insert( block.end(), payload.begin(), payload.end() );

    return readBlock( block.data(), block.size() );
}

// The size is checked in two steps, so the raw size is read only from 4 bytes on and the
// compressed size only from 8.
bool ZStreamFile::readBlock( const uint8_t * data, const size_t size )
{
    if ( data == nullptr || size < 4 ) {
        return false;
    }
    const uint32_t rawSize = readBE32( data );
    if ( rawSize == 0 || size < 8 ) {
        return false;
    }
    const uint32_t compressedSize = readBE32( data + 4 );
    if ( compressedSize == 0 ) {
        return false;
    }

    // A block of 8 bytes or more may still end inside the header; it then counts as having no data
    // instead of wrapping to a huge number.
    const size_t left = ( size > zlibBlockHeaderSize ) ? size - zlibBlockHeaderSize : 0;
    if ( compressedSize > left ) {
        ERROR_LOG( "the block is cut short: " << left << " of " << compressedSize << " compressed bytes" );
    }
    else {
        const std::vector<uint8_t> raw = zlibDecompress( data + zlibBlockHeaderSize, compressedSize, rawSize );
        putRaw( reinterpret_cast<const char *>( raw.data() ), raw.size() );
    }

    // Rewinds so that the caller reads the inflated bytes from the first one.
    seek( 0 );
    return !fail();
}

bool ZStreamFile::write( const std::string & path, const bool append ) const
{
    return writeFile( path, append, {} );
}

// Replaces the file with the head bytes, uncompressed, followed by one block.
bool ZStreamFile::writeAfter( const std::string & path, const std::vector<uint8_t> & head ) const
{
    return writeFile( path, false, head );
}

bool ZStreamFile::writeFile( const std::string & path, const bool append, const std::vector<uint8_t> & head ) const
{
    // A block that could not be read back is not written.
    if ( size() > zlibMaxRawSize ) {
        ERROR_LOG( "a block holds at most " << zlibMaxRawSize << " bytes, not " << size() );
        return false;
    }
    // An empty stream compresses to nothing and so is refused here, before a pending file is
    // created.
    const std::vector<uint8_t> compressed = zlibCompress( data(), size() );
    if ( compressed.empty() ) {
        return false;
    }

    norvane::PendingFile file( path );
    if ( !file.isOpen() ) {
        ERROR_LOG( "cannot create a file beside " << path << ": " << std::strerror( errno ) );
        return false;
    }

    // Appending rewrites the old contents first, so that the old file stays
    // whole until the new one is complete.
    uint8_t header[zlibBlockHeaderSize] = {};
    storeBE32( header, static_cast<uint32_t>( size() ) );
    storeBE32( header + 4, static_cast<uint32_t>( compressed.size() ) );
    // The order is the file's layout: old contents, head, block header, compressed data. The chain
    // stops at the first failure, so commit runs only after every write has succeeded. Appending
    // to a path that does not exist simply starts a new file.
    const bool written = ( !append || !fileExists( path ) || copyFileInto( path, file ) ) &&
                         ( head.empty() || file.write( head.data(), head.size() ) ) && file.write( header, sizeof( header ) ) &&
                         file.write( compressed.data(), compressed.size() ) && file.commit();
    if ( !written ) {
        ERROR_LOG( "cannot write " << path << ", which is left as it was: " << std::strerror( errno ) );
        return false;
    }
    return true;
}

norvane::Image CreateImageFromZlib( const int32_t width, const int32_t height, const uint8_t * data, const size_t size,
                                    const bool hasTransformLayer )
{
    if ( data == nullptr || size == 0 || width <= 0 || height <= 0 ) {
        return {};
    }
    // Checked before inflating, so that a wrong size costs no work.
    if ( !norvane::isValidImageSize( width, height ) ) {
        ERROR_LOG( "Refused image size " << width << " x " << height );
        return {};
    }

    // No raw size is stored with this data, so inflating starts from the guess. The exact
    // comparison below then protects the copies: a 10 x 10 image needs 100 bytes, or 200 with a
    // transform layer, and a failed inflate yields 0 and is refused.
    const std::vector<uint8_t> layers = zlibDecompress( data, size, 0 );
    const size_t pixels = static_cast<size_t>( width ) * static_cast<size_t>( height );
    if ( layers.size() != ( hasTransformLayer ? 2 * pixels : pixels ) ) {
        return {};
    }

    norvane::Image image( width, height );
    if ( image.empty() ) {
        return {};
    }
    std::memcpy( image.image(), layers.data(), pixels );
    if ( hasTransformLayer ) {
        // The transform layer follows the whole image layer, one byte per pixel in each.
        std::memcpy( image.transform(), layers.data() + pixels, pixels );
    }
    else {
        std::memset( image.transform(), 0, pixels );
    }
    return image;
}
